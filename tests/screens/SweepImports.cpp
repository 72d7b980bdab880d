/*
 * Makes the files that imports are tried with. One half takes an existing CSV apart into lines and
 * fields, alters some of them and writes the result beside the source with the same encoding, byte
 * order mark and line breaks. TextColumns finds the column numbers that MakeVariant then takes one
 * at a time for LongTexts. The other half reads the class document's records from an archive and
 * builds a questionnaire CSV or a workbook of pupils from them. An empty path tells the caller
 * that no file is there to import.
 */
#include "tests/screens/SweepImports.h"

#include "gridloom/CGridloomBuilder.h"
#include "moral/HeartCheckAnswers.h"
#include "platform/text/Cp932.h"
#include "store/ClassXml.h"
#include "tests/screens/ArchiveTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace tests {

namespace {

namespace cls = store::classxml;

// Longer than any text field of the class (a name or a reading takes 40).
constexpr int kLongText = 50;
// A kana that CP932 can encode, so the added text survives when the file is written back in that
// encoding.
const QChar kLengthening = u'あ';

// The fields of a CSV line, each with its quotes as written.
QStringList csvFields(const QString& line) {
    QStringList fields;
    QString field;
    // A comma splits only outside quotes. A doubled quote inside a field flips the flag twice and
    // so leaves it as it was. The quotes stay in the field, so joining the fields with commas
    // gives the line back: "a,b",3 becomes two fields, and an empty line one empty field.
    bool quoted = false;
    for (const QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
        }
        if (c == u',' && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

QString unquoted(const QString& field) {
    QString text = field.trimmed();
    // The length check keeps a lone quote from being taken for both an opening and a closing one.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) {
        text = text.mid(1, text.size() - 2).replace(u"\"\""_qs, u"\""_qs);
    }
    return text;
}

// Takes signs, decimals and exponents too, such as -1.5 or 1e3; an empty text is no number.
bool isNumeric(const QString& text) {
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

QString fullWidthDigits(QString text) {
    for (QChar& c : text) {
        if (c >= u'0' && c <= u'9') {
            // Shifts the digit by its distance from '0' onto the full-width row that starts at
            // U+FF10, so '7' becomes U+FF17. Signs and decimal points stay as they are.
            c = QChar(c.unicode() - u'0' + 0xFF10);
        }
    }
    return text;
}

// Length is counted without the quotes, so a quoted single letter is no text, and neither is a
// quoted number.
bool isText(const QString& field) {
    const QString text = unquoted(field);
    return text.size() >= 2 && !isNumeric(text);
}

// Pads a text up to kLongText, so one of 4 letters gains 46, and puts it in quotes. A number, a
// single letter or an empty field comes back untouched, quotes included.
QString lengthened(const QString& field) {
    const QString text = unquoted(field);
    if (!isText(field)) {
        return field;
    }
    QString longer = text;
    while (longer.size() < kLongText) {
        longer += kLengthening;
    }
    return u'"' + longer + u'"';
}

// A heading names its columns: none of its fields is a number.
bool isHeading(const QString& line) {
    // An empty line passes as a heading too, as would a first line of data without a single
    // number.
    const QStringList fields = csvFields(line);
    return std::none_of(fields.begin(), fields.end(), [](const QString& f) { return isNumeric(unquoted(f)); });
}

const QByteArray kBom("\xEF\xBB\xBF");

// A text file as it came: its lines, the break between them, and its encoding.
struct TextFile {
    QStringList lines;
    QString lineBreak;
    bool bom = false;
    bool cp932 = false;
};

std::optional<TextFile> readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    TextFile text;
    QByteArray bytes = file.readAll();
    // The mark is taken off before decoding and only remembered, so that it does not become part
    // of the first field; MakeVariant puts it back.
    text.bom = bytes.startsWith(kBom);
    if (text.bom) {
        bytes.remove(0, kBom.size());
    }
    const std::optional<QString> decoded = platform::text::decodeUtf8OrCp932(bytes, &text.cp932);
    // A NUL character marks a file that is not plain text, such as a workbook, even where its
    // bytes could be decoded.
    if (!decoded || decoded->contains(QChar(0))) {
        return std::nullopt;
    }
    // One CRLF anywhere makes CRLF the break for the whole file. Splitting and joining by the same
    // break gives the text back exactly, with a break at the end kept as a last empty line.
    text.lineBreak = decoded->contains(u"\r\n"_qs) ? u"\r\n"_qs : u"\n"_qs;
    text.lines = decoded->split(text.lineBreak);
    return text;
}

// The pointer belongs to the documents of texts, so the caller keeps texts alive while using it.
// Null when the archive has no class document.
const ArchiveTexts::Records* classRecords(const ArchiveTexts& texts) {
    const auto it = texts.documents().find(cls::kDocument);
    return it == texts.documents().end() ? nullptr : it->second.get();
}

// Child elements come before attributes, and the first match wins. A missing field and an empty
// one both give an empty string.
QString leaf(const ArchiveTexts::Record& record, const QString& name) {
    for (const auto& [field, value] : record.leaves) {
        if (field == name) {
            return value;
        }
    }
    for (const auto& [field, value] : record.attributes) {
        if (field == name) {
            return value;
        }
    }
    return {};
}

}  // namespace

// MakeVariant puts these words into the name of the file it writes, so two variants with the same
// words would overwrite each other.
QString describe(FileVariant variant) {
    switch (variant) {
        case FileVariant::AsMade:
            return u"そのまま"_qs;
        case FileVariant::FullWidthDigits:
            return u"全角数字"_qs;
        case FileVariant::FullWidthFigures:
            return u"氏名の後の数字を全角"_qs;
        case FileVariant::LongTexts:
            return u"長すぎる文字"_qs;
    }
    return {};
}

const DeclaredImport* FindImport(int window, int control) {
    for (const DeclaredImport& declared : DeclaredImports()) {
        if (declared.window == window && declared.control == control) {
            return &declared;
        }
    }
    return nullptr;
}

// The columns count from 0, as MakeVariant expects them.
std::vector<int> TextColumns(const QString& path) {
    std::vector<int> columns;
    const std::optional<TextFile> file = readText(path);
    if (!file) {
        return columns;
    }
    for (qsizetype i = 0; i < file->lines.size(); ++i) {
        if ((i == 0 && isHeading(file->lines[i])) || file->lines[i].trimmed().isEmpty()) {
            continue;
        }
        const QStringList fields = csvFields(file->lines[i]);
        for (qsizetype f = 0; f < fields.size(); ++f) {
            if (isText(fields[f])) {
                columns.push_back(static_cast<int>(f));
            }
        }
        // Only the first line that is neither heading nor blank is looked at, even if it yields no
        // column.
        break;
    }
    return columns;
}

QString MakeVariant(const QString& path, FileVariant variant, int column) {
    // This is the given path itself, not a copy.
    if (variant == FileVariant::AsMade) {
        return path;
    }
    const std::optional<TextFile> file = readText(path);
    if (!file) {
        return {};
    }
    QStringList lines = file->lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 0 && isHeading(lines[i])) {
            continue;
        }
        QStringList fields = csvFields(lines[i]);
        bool afterName = false;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const bool figure = isNumeric(unquoted(fields[f]));
            // With the default column of -1 no field matches, so LongTexts changes nothing and the
            // result is an empty path.
            if (variant == FileVariant::LongTexts && f == column) {
                fields[f] = lengthened(fields[f]);
            } else if (figure && (variant == FileVariant::FullWidthDigits ||
                                  (variant == FileVariant::FullWidthFigures && afterName))) {
                fields[f] = fullWidthDigits(fields[f]);
            }
            afterName = afterName || isText(fields[f]);
        }
        lines[i] = fields.join(u',');
    }
    const QString changed = lines.join(file->lineBreak);
    // Compared before anything is written, so a variant without effect leaves no file behind.
    if (changed == file->lines.join(file->lineBreak)) {
        return {};
    }
    const QFileInfo info(path);
    // The column is counted from 1 in the name, so each lengthened column gets a file of its own:
    // for "a.csv" and column 3 the name ends in 4.
    const QString out =
        info.dir().filePath(info.completeBaseName() + u'-' + describe(variant) +
                            (column >= 0 ? QString::number(column + 1) : QString()) + u'.' + info.suffix());
    QFile written(out);
    if (!written.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return {};
    }
    written.write((file->bom ? kBom : QByteArray()) +
                  (file->cp932 ? platform::text::toCp932Replacing(changed) : changed.toUtf8()));
    return out;
}

QString HeartCheckCsvOfClass(const QString& archive, const QString& folder) {
    const ArchiveTexts texts = ArchiveTexts::read(archive);
    const ArchiveTexts::Records* records = classRecords(texts);
    if (!records) {
        return {};
    }
    QString grade;
    QString className;
    // Gathered in a first pass, so that the answers find their pupil whatever the order of the
    // records in the archive. Pupils marked as transferred are not entered, which also drops their
    // answers below.
    std::map<QString, std::pair<QString, QString>> pupils;  // 児童管理番号: 出席番号, 氏名
    for (const ArchiveTexts::Record& record : *records) {
        if (record.element == u"R_"_qs + cls::kClassSettingTable) {
            grade = leaf(record, cls::kGradeField);
            className = leaf(record, cls::kClassNameField);
        } else if (record.element == u"R_"_qs + cls::kRosterTable && leaf(record, cls::kTransferredField) != u"1"_qs) {
            pupils[leaf(record, cls::kPupilIdField)] = {leaf(record, cls::kAttendanceField),
                                                        leaf(record, cls::kPupilNameField)};
        }
    }
    // The heading names only the first answer column. With n sub-questions a line of data has 4 +
    // 18n + 1 + n fields.
    QStringList lines{u"学年,組,番号,氏名,問1_1"_qs};
    for (const ArchiveTexts::Record& record : *records) {
        if (record.element != u"R_"_qs + cls::kPortfolioTable) {
            continue;
        }
        const auto pupil = pupils.find(leaf(record, cls::kPupilIdField));
        if (pupil == pupils.end()) {
            continue;
        }
        QStringList fields{grade, className, pupil->second.first, pupil->second.second};
        const auto answer = [&](int question, int sub) {
            // A stored value that is missing or not a valid answer becomes an empty field, not a
            // dropped one, so the later answers keep their columns.
            const int stored = leaf(record, cls::HeartCheckAnswerField(question, sub)).toInt();
            return moral::IsAnswer(stored) ? QString::number(stored) : QString();
        };
        for (int question = 1; question <= 18; ++question) {
            for (int sub = 1; sub <= moral::kHeartCheckSubQuestions; ++sub) {
                fields << answer(question, sub);
            }
        }
        // Question 19 has a single answer and therefore stands outside the loops over the
        // sub-questions.
        fields << answer(19, 1);
        for (int sub = 1; sub <= moral::kHeartCheckSubQuestions; ++sub) {
            fields << answer(20, sub);
        }
        lines << fields.join(u',');
    }
    const QString path = QDir(folder).filePath(u"こころのチェック.csv"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return {};
    }
    // Written in CP932 with a break after the last line too; a file of that name already in the
    // folder is replaced.
    file.write(platform::text::toCp932Replacing(lines.join(u"\r\n"_qs) + u"\r\n"_qs));
    return path;
}

QString PupilCodeWorkbookOfClass(const QString& archive, const QString& folder) {
    const ArchiveTexts texts = ArchiveTexts::read(archive);
    const ArchiveTexts::Records* records = classRecords(texts);
    if (!records) {
        return {};
    }
    const QChar space = u'\u3000';
    // Splits at the first full-width space, which goes to neither half. A name without one stands
    // whole in the first half and leaves the second empty.
    const auto halves = [&](const QString& whole) {
        const qsizetype at = whole.indexOf(space);
        return at < 0 ? std::pair{whole, QString()} : std::pair{whole.left(at), whole.mid(at + 1)};
    };
    std::vector<QStringList> rows{
        {u"生徒管理コード"_qs, u"番号"_qs, u"姓"_qs, u"名"_qs, u"姓ふりがな"_qs, u"名ふりがな"_qs, u"性別"_qs}};
    for (const ArchiveTexts::Record& record : *records) {
        if (record.element != u"R_"_qs + cls::kRosterTable || leaf(record, cls::kTransferredField) == u"1"_qs) {
            continue;
        }
        const auto [family, given] = halves(leaf(record, cls::kPupilNameField));
        const auto [familyReading, givenReading] = halves(leaf(record, cls::kReadingField));
        const QString sex = leaf(record, cls::kSexField);
        // The order must match the title row above. A sex other than 1 or 2 leaves its cell empty.
        rows.push_back({leaf(record, cls::kSchoolNoField), leaf(record, cls::kAttendanceField), family, given,
                        familyReading, givenReading,
                        sex == u"1"_qs   ? u"男"_qs
                        : sex == u"2"_qs ? u"女"_qs
                                         : QString()});
    }
    gridloom::CGridloomBuilder builder;
    builder.SelectSheet(1u);
    for (size_t row = 0; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < rows[row].size(); ++column) {
            // Rows and columns are passed counting from 1, so the title row at index 0 lands in
            // row 1.
            builder.SelectCells(static_cast<unsigned>(row) + 1, static_cast<unsigned>(column) + 1, 1, 1);
            builder.SetText(rows[row][column]);
        }
    }
    const QString path = QDir(folder).filePath(u"生徒情報.xlsx"_qs);
    // The path is returned only when the save reports success.
    return builder.Save(path, true) ? path : QString();
}

}  // namespace tests
