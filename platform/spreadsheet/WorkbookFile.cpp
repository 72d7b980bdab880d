#include "platform/spreadsheet/WorkbookFile.h"

#include "platform/fs/AtomicFile.h"
#include "platform/spreadsheet/CompoundFile.h"
#include "platform/spreadsheet/LegacyConverter.h"
#include "platform/spreadsheet/Limits.h"
#include "platform/spreadsheet/XlsWriter.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/spreadsheet/XlsxWriter.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace platform::spreadsheet {

namespace {

const QByteArray kZipMagic("PK\x03\x04", 4);
// The parts a save left out that its message lists by name; the rest are counted.
constexpr qsizetype kLeftOutLinesShown = 10;

std::optional<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPackageBytes) {
        return std::nullopt;
    }
    return file.readAll();
}

FileProblem fromConverter(LegacyConverter::Status status) {
    switch (status) {
        case LegacyConverter::Status::NoConverter:
            return FileProblem::NeedsConverter;
        case LegacyConverter::Status::TimedOut:
            return FileProblem::ConversionTimedOut;
        default:
            return FileProblem::ConversionFailed;
    }
}

QString problemSentence(FileProblem problem, const QString& name) {
    switch (problem) {
        case FileProblem::None:
            return {};
        case FileProblem::Missing:
            return QStringLiteral("ファイル「%1」が見つかりません。").arg(name);
        case FileProblem::NotWorkbook:
            return QStringLiteral("ファイル「%1」はブックではありません。").arg(name);
        case FileProblem::Damaged:
            return QStringLiteral("ファイル「%1」は壊れているか、大きすぎるため読み込めません。").arg(name);
        case FileProblem::NeedsConverter:
            return QStringLiteral(
                "xls形式のファイルを読み込むにはLibreOffice（パッケージ libreoffice-calc-nogui）が必要です。");
        case FileProblem::ConversionFailed:
            return QStringLiteral("LibreOfficeでファイル「%1」を変換できませんでした。").arg(name);
        case FileProblem::ConversionTimedOut:
            return QStringLiteral("LibreOfficeによるファイル「%1」の変換が時間内に終わりませんでした。").arg(name);
        case FileProblem::HeldOpen:
            return QStringLiteral("ファイル「%1」は他のプログラムで開かれています。").arg(name);
        case FileProblem::WriteFailed:
            return QStringLiteral("ファイル「%1」を書き込めませんでした。").arg(name);
        case FileProblem::BeyondXlsLimits:
            return QStringLiteral("ファイル「%1」はxls形式では保存できません。").arg(name);
        case FileProblem::NoSheets:
            return QStringLiteral("ブックにシートが一つもないため、ファイル「%1」を保存できません。").arg(name);
    }
    return {};
}

}  // namespace

LoadOutcome loadWorkbookFile(const QString& path) {
    LoadOutcome outcome;
    if (!QFileInfo(path).isFile()) {
        outcome.problem = FileProblem::Missing;
        return outcome;
    }
    const auto bytes = readWhole(path);
    if (!bytes) {
        outcome.problem = FileProblem::Damaged;
        return outcome;
    }
    if (bytes->startsWith(kZipMagic)) {
        outcome.workbook = readXlsx(*bytes);
        outcome.problem = outcome.workbook ? FileProblem::None : FileProblem::Damaged;
        return outcome;
    }
    if (!holdsLegacyWorkbook(*bytes)) {
        outcome.problem = FileProblem::NotWorkbook;
        return outcome;
    }
    LegacyConverter converter;
    const QString staged = converter.workFile(QStringLiteral("book.xls"));
    if (!platform::fs::writeFileAtomically(staged, *bytes)) {
        outcome.problem = FileProblem::ConversionFailed;
        return outcome;
    }
    const LegacyConverter::Result converted = converter.convert(staged, QStringLiteral("xlsx"));
    if (converted.status != LegacyConverter::Status::Converted) {
        outcome.problem = fromConverter(converted.status);
        return outcome;
    }
    const auto xlsx = readWhole(converted.output);
    outcome.workbook = xlsx ? readXlsx(*xlsx) : nullptr;
    outcome.problem = outcome.workbook ? FileProblem::None : FileProblem::ConversionFailed;
    return outcome;
}

EncodedWorkbook encodeWorkbook(const Workbook& workbook, SaveFormat format) {
    if (workbook.sheetCount() == 0) {
        return {{}, FileProblem::NoSheets, {}, {}};
    }
    QByteArray bytes;
    QStringList leftOut;
    if (format == SaveFormat::Xls) {
        XlsEncoding xls = writeXls(workbook);
        if (xls.breach) {
            return {{}, FileProblem::BeyondXlsLimits, describeXlsLimitBreach(*xls.breach), {}};
        }
        bytes = std::move(xls.bytes);
        leftOut = std::move(xls.leftOut);
    } else {
        bytes = writeXlsx(workbook);
    }
    if (bytes.isEmpty()) {
        return {{}, FileProblem::WriteFailed, {}, {}};
    }
    return {std::move(bytes), FileProblem::None, {}, std::move(leftOut)};
}

FileProblem writeEncodedWorkbook(const QByteArray& bytes, const QString& path) {
    if (isHeldOpen(path)) {
        return FileProblem::HeldOpen;
    }
    return platform::fs::writeFileAtomically(path, bytes) ? FileProblem::None : FileProblem::WriteFailed;
}

FileProblem saveWorkbookFile(const Workbook& workbook, const QString& path, SaveFormat format) {
    if (isHeldOpen(path)) {
        return FileProblem::HeldOpen;
    }
    const EncodedWorkbook encoded = encodeWorkbook(workbook, format);
    if (encoded.problem != FileProblem::None) {
        return encoded.problem;
    }
    return writeEncodedWorkbook(encoded.bytes, path);
}

bool isHeldOpen(const QString& path) {
    const QFileInfo info(path);
    return QFileInfo::exists(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + u'#');
}

QString describeProblem(FileProblem problem, const QString& path, const QString& detail) {
    const QString name = QFileInfo(path).fileName();
    const QString said = problemSentence(problem, name);
    return detail.isEmpty() || said.isEmpty() ? said : said + u'\n' + detail;
}

QString describeLeftOut(const QString& path, const QStringList& leftOut) {
    QString said =
        QStringLiteral("ファイル「%1」を保存しました。\n次のものはxls形式では保存できないため、含まれていません。")
            .arg(QFileInfo(path).fileName());
    for (qsizetype i = 0; i < std::min<qsizetype>(leftOut.size(), kLeftOutLinesShown); ++i) {
        said += u'\n' + leftOut[i];
    }
    if (leftOut.size() > kLeftOutLinesShown) {
        said += u'\n' + QStringLiteral("ほか%1件").arg(leftOut.size() - kLeftOutLinesShown);
    }
    return said;
}

}  // namespace platform::spreadsheet
