#include "tests/reports/print/ExportedTexts.h"

#include "platform/clipboard/Clipboard.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompts.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/print/PrintTableClass.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/ProgramFrame.h"

#include <QAbstractButton>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

namespace tests {

namespace {

enum class Way { Workbook, Csv, Clipboard };

QString WithoutBlanks(QString caption) {
    return caption.remove(QRegularExpression(u"\\s"_qs));
}

// A button's caption read with the caption of the group box it stands in: "クリップボード出力" over "全体".
QString CaptionOf(const platform::ui::ControlTemplate& button, const platform::ui::DialogTemplate& layout) {
    QString caption;
    for (const platform::ui::ControlTemplate& group : layout.controls) {
        if (group.kind == u"group"_qs && group.rect.contains(button.rect)) {
            caption += WithoutBlanks(group.text) + u' ';
        }
    }
    return caption + WithoutBlanks(button.text);
}

// The way a button's caption offers, if it offers one: "Excel形式で出力", "児童名簿\nExcel出力", "CSV形式で出力",
// "CSV\n書き出し", "クリップボードにコピー", a button of the group "クリップボード出力". Importing and pasting captions
// offer none, nor a copy of anything but the report (a folder's path).
std::optional<Way> WayOf(const platform::ui::ControlTemplate& control, const QString& caption) {
    if (control.kind != u"button"_qs && control.kind != u"defbutton"_qs) {
        return std::nullopt;
    }
    const bool out = caption.contains(u"出力"_qs) || caption.contains(u"書き出し"_qs);
    if (caption.contains(u"Excel"_qs) && out) {
        return Way::Workbook;
    }
    if (caption.contains(u"CSV"_qs) && out) {
        return Way::Csv;
    }
    if (caption.contains(u"クリップボード"_qs)) {
        return Way::Clipboard;
    }
    return std::nullopt;
}

// Answers the export's questions as a teacher who writes the file: the file named, every message taken with OK or
// Yes (a retry is not taken). The messages are kept to be told.
class ExportPrompter final : public platform::ui::Prompter {
public:
    explicit ExportPrompter(platform::ui::Prompter& previous) : m_previous(previous) {
        platform::ui::installPrompter(this);
    }
    ~ExportPrompter() override { platform::ui::installPrompter(&m_previous); }
    ExportPrompter(const ExportPrompter&) = delete;
    ExportPrompter& operator=(const ExportPrompter&) = delete;

    QString file;          // the path the next file question is answered with, its extension set from the filter
    QString filter;        // the last file question's filter
    QStringList messages;  // every message shown

    int messageBox(const platform::ui::MessageBoxRequest& r) override {
        messages << r.text;
        switch (r.buttons) {
            case platform::ui::MessageButtons::YesNo:
            case platform::ui::MessageButtons::YesNoCancel:
                return platform::ui::IDYES;
            case platform::ui::MessageButtons::RetryCancel:
                return platform::ui::IDCANCEL;
            default:
                return platform::ui::IDOK;
        }
    }
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const platform::ui::FileRequest& r) override {
        filter = r.filter;
        return file;
    }
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override { return std::nullopt; }

private:
    platform::ui::Prompter& m_previous;
};

// Every text of an .xlsx workbook's sheets, read with Python's own zip and XML: the shared strings and the inline
// ones, a line between cells.
QString ReadXlsx(const QString& path, QString& problem) {
    QProcess python;
    python.start(requiredTool(u"python3"_qs),
                 {u"-c"_qs,
                  u"import sys, zipfile, xml.etree.ElementTree as E\n"
                  "ns = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
                  "z = zipfile.ZipFile(sys.argv[1])\n"
                  "out = []\n"
                  "for name in z.namelist():\n"
                  "    if name == 'xl/sharedStrings.xml':\n"
                  "        for si in E.fromstring(z.read(name)).iter(ns + 'si'):\n"
                  "            out.append(''.join(t.text or '' for t in si.iter(ns + 't')))\n"
                  "    elif name.startswith('xl/worksheets/') and name.endswith('.xml'):\n"
                  "        for c in E.fromstring(z.read(name)).iter(ns + 'c'):\n"
                  "            for i in c.iter(ns + 'is'):\n"
                  "                out.append(''.join(t.text or '' for t in i.iter(ns + 't')))\n"
                  "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n"_qs,
                  path});
    python.waitForFinished();
    if (python.exitCode() != 0) {
        problem = QString::fromUtf8(python.readAllStandardError());
    }
    return QString::fromUtf8(python.readAllStandardOutput());
}

QString ReadXls(const QString& path) {
    QStringList texts;
    for (const QJsonValue sheet : readWithXlrd(path).value(u"sheets"_qs).toArray()) {
        for (const QJsonValue cell : sheet.toObject().value(u"cells"_qs).toArray()) {
            texts << cell.toObject().value(u"value"_qs).toVariant().toString();
        }
    }
    return texts.join(u'\n');
}

QString ReadCsv(const QString& path) {
    QStringList texts;
    for (const QStringList& row : readWithPythonCsv(path)) {
        texts << row;
    }
    return texts.join(u'\n');
}

// The formats the file question's filter offers, "Excel ブック (*.xlsx)|…": their extensions, first as listed.
QStringList ExtensionsOf(const QString& filter) {
    QStringList extensions;
    static const QRegularExpression pattern(u"\\*\\.(\\w+)"_qs);
    for (auto match = pattern.globalMatch(filter); match.hasNext();) {
        const QString extension = match.next().captured(1).toLower();
        if (!extensions.contains(extension)) {
            extensions << extension;
        }
    }
    return extensions;
}

}  // namespace

std::vector<ExportedText> ExportEveryWay(PrintTableClass& table, platform::ui::Dialog& screen, const QString& folder,
                                         const QString& stem) {
    std::vector<ExportedText> out;
    const platform::ui::DialogTemplate* layout = screen.dialogTemplate();
    if (!layout) {
        return out;
    }
    for (const platform::ui::ControlTemplate& control : layout->controls) {
        const QString caption = CaptionOf(control, *layout);
        const std::optional<Way> way = WayOf(control, caption);
        auto* button = screen.itemAs<QAbstractButton>(control.id);
        if (!way || !button || !button->isVisible()) {
            continue;
        }
        const auto press = [&](const QString& kind) {
            ExportedText read{caption, kind, {}, {}};
            ExportPrompter prompter(table.prompts());
            prompter.file = folder + u'/' + stem + u'-' + QString::number(control.id) + u'.' + kind;
            QFile::remove(prompter.file);
            if (*way == Way::Clipboard) {
                platform::clipboard::setText(QString());
            }
            if (!PressButton(screen, control.id)) {
                read.problem = u"the button is disabled"_qs;
                out.push_back(read);
                return QString();
            }
            SettleEvents();
            if (*way == Way::Clipboard) {
                read.text = platform::clipboard::text().value_or(QString());
                if (read.text.isEmpty()) {
                    read.problem = u"nothing on the clipboard; "_qs + prompter.messages.join(u" / "_qs);
                }
            } else if (!QFile::exists(prompter.file)) {
                read.problem = u"no file written; "_qs + prompter.messages.join(u" / "_qs);
            } else if (kind == u"xlsx"_qs) {
                read.text = ReadXlsx(prompter.file, read.problem);
            } else if (kind == u"xls"_qs) {
                read.text = ReadXls(prompter.file);
            } else {
                read.text = ReadCsv(prompter.file);
            }
            out.push_back(read);
            return prompter.filter;
        };
        if (*way == Way::Clipboard) {
            press(u"clipboard"_qs);
        } else if (*way == Way::Csv) {
            press(u"csv"_qs);
        } else {
            // The workbook once as .xlsx, then in every other format its file question offers.
            const QStringList offered = ExtensionsOf(press(u"xlsx"_qs));
            for (const QString& extension : offered) {
                if (extension != u"xlsx"_qs && (extension == u"xls"_qs || extension == u"csv"_qs)) {
                    press(extension);
                }
            }
        }
    }
    return out;
}

}  // namespace tests
