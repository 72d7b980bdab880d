// Every workbook a screen of the program writes, from every registered screen whose dialog has an Excel output
// button, reached through the menu as the teacher reaches it: its sheets carry the names the screen gives its pages,
// never the name of a page made without one ("未記名シート0"), whatever the export builds again before writing; and
// each sheet prints as the screen's paper does: its orientation, the title rows repeated on every page, the
// print date and the page number; and every figure of a page (a cell whose text reads as a number) shows in its
// sheet as the screen shows it, read back by LibreOffice as shown ("95.0", never "95").

#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "common/RunMode.h"
#include "moral/MoralEvaluations.h"
#include "platform/spreadsheet/CsvTable.h"
#include "platform/spreadsheet/Sheet.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompts.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportTexts.h"
#include "reports/engine/CExReport.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"
#include "tests/screens/EditWalk.h"
#include "tests/screens/WalkedClass.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>
#include <set>

#include <gtest/gtest.h>

namespace tests {
namespace {

const QString kSuite = u"workbook_sheet_names"_qs;

// An Excel output button's caption ("Excel形式で出力", "児童名簿\nExcel出力"); an import or a paste is none.
bool isWorkbookOutput(const QString& caption) {
    QString flat = caption;
    flat.remove(u'\n').remove(u'\r');
    return flat.contains(u"Excel"_qs) && flat.contains(u"出力"_qs);
}

// The registered screens whose dialog has such a button, with the buttons.
std::map<int, std::vector<int>> exportingScreens() {
    std::map<int, std::vector<int>> screens;
    for (const int id : app::RegisteredScreenIds()) {
        const std::optional<platform::ui::DialogTemplate> t = platform::ui::DialogTemplate::load(id);
        if (!t) {
            continue;
        }
        for (const platform::ui::ControlTemplate& c : t->controls) {
            if ((c.kind == u"button"_qs || c.kind == u"defbutton"_qs) && isWorkbookOutput(c.text)) {
                screens[id].push_back(c.id);
            }
        }
    }
    return screens;
}

// Answers as a teacher who wants the file: every question yes or OK, every file asked for given a path in the
// suite's folder under the name the program proposes; the files asked for are kept.
class ExportingTeacher final : public platform::ui::Prompter {
public:
    explicit ExportingTeacher(QString folder) : m_folder(std::move(folder)), m_previous(&platform::ui::prompter()) {
        platform::ui::installPrompter(this);
    }
    ~ExportingTeacher() override { platform::ui::installPrompter(m_previous); }
    ExportingTeacher(const ExportingTeacher&) = delete;
    ExportingTeacher& operator=(const ExportingTeacher&) = delete;

    void name(const QString& prefix) { m_prefix = prefix; }
    QStringList takeFiles() { return std::exchange(m_files, {}); }
    QStringList takeMessages() { return std::exchange(m_messages, {}); }

    int messageBox(const platform::ui::MessageBoxRequest& request) override {
        m_messages << request.text;
        using platform::notices::MessageButtons;
        return request.buttons == MessageButtons::YesNo || request.buttons == MessageButtons::YesNoCancel
                   ? platform::ui::IDYES
                   : platform::ui::IDOK;
    }
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const platform::ui::FileRequest& request) override {
        if (!request.save) {
            return std::nullopt;
        }
        const QString suffix = QFileInfo(request.fileName).suffix().isEmpty()
                                   ? (request.filter.contains(u"xlsx"_qs) ? u"xlsx"_qs : u"xls"_qs)
                                   : QFileInfo(request.fileName).suffix();
        const QString path = m_folder + u'/' + m_prefix + u'.' + suffix;
        QFile::remove(path);
        m_files << path;
        return path;
    }
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override { return std::nullopt; }

private:
    QString m_folder;
    QString m_prefix;
    QStringList m_files;
    QStringList m_messages;
    platform::ui::Prompter* m_previous;
};

QStringList sheetNames(const QString& path) {
    QStringList names;
    if (path.endsWith(u".xlsx"_qs)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return names;
        }
        const std::unique_ptr<platform::spreadsheet::Workbook> book = platform::spreadsheet::readXlsx(file.readAll());
        for (int i = 0; book && i < book->sheetCount(); ++i) {
            names << book->sheet(i).name();
        }
        return names;
    }
    for (const QJsonValue sheet : readWithXlrd(path).value(u"sheets"_qs).toArray()) {
        names << sheet.toObject().value(u"name"_qs).toString();
    }
    return names;
}

// How a sheet or a report page prints, as the teacher sees it on paper.
struct PrintSetup {
    QString orientation;
    int titleRows = 0;
    bool date = false;
    bool pageNumber = false;

    bool operator==(const PrintSetup&) const = default;
    QString text() const {
        return u"%1 見出し%2行%3%4"_qs.arg(orientation)
            .arg(titleRows)
            .arg(date ? u" 日付"_qs : QString(), pageNumber ? u" ページ番号"_qs : QString());
    }
};

// How each sheet of a workbook prints, read through another program's reading of it (its document keeps the page
// setup).
std::vector<PrintSetup> sheetSetups(const QString& path, const QString& folder) {
    std::vector<PrintSetup> setups;
    QXmlStreamReader xml(gnumericDocument(path, folder));
    QString inName;
    QString nameText;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView element = xml.name();
        if (xml.isStartElement()) {
            if (element == u"Sheet"_qs) {
                setups.push_back({u"portrait"_qs, 0, false, false});
            } else if (setups.empty()) {
                continue;
            } else if (element == u"orientation"_qs) {
                setups.back().orientation = xml.readElementText();
            } else if (element == u"Header"_qs) {
                setups.back().date = xml.attributes().value(u"Right"_qs).contains(u"&[DATE]"_qs);
            } else if (element == u"Footer"_qs) {
                setups.back().pageNumber = xml.attributes().value(u"Middle"_qs).contains(u"&[PAGE]/&[PAGES]"_qs);
            } else if (element == u"name"_qs) {
                inName = xml.readElementText();
            } else if (element == u"value"_qs && inName == u"Print_Titles"_qs) {
                // ('シート'!$A$1:$C$65536,'シート'!$A$1:$IV$4): the rows area runs over every column.
                for (const QString& area : xml.readElementText().remove(u'(').remove(u')').split(u',')) {
                    const QString range = area.section(u'!', -1);
                    if (range.startsWith(u"$A$1:$IV$"_qs)) {
                        setups.back().titleRows = range.mid(9).toInt();
                    }
                }
                inName.clear();
            }
        }
    }
    return setups;
}

// Each output page of the screen's reports, with the book it is in.
template <typename Visit>
void forEachOutputPage(platform::ui::Dialog& screen, Visit visit) {
    for (QWidget* child : screen.findChildren<QWidget*>()) {
        auto* report = dynamic_cast<reports::CExReport*>(child);
        const reports::CReportBook* book = report ? report->book() : nullptr;
        if (!book) {
            continue;
        }
        for (const int page : book->outputPages) {
            if (const reports::CReportPage* p = book->pageAt(page)) {
                visit(*book, *p);
            }
        }
    }
}

// How the screen's report prints each output page.
std::vector<PrintSetup> pageSetups(platform::ui::Dialog& screen) {
    std::vector<PrintSetup> setups;
    forEachOutputPage(screen, [&](const reports::CReportBook& book, const reports::CReportPage& page) {
        setups.push_back({book.orientation == reports::kLandscape ? u"landscape"_qs : u"portrait"_qs, page.titleRows,
                          book.printDate, book.printPageNumber});
    });
    return setups;
}

// The names the screen's report gives its output pages, as they stand after the export.
QStringList pageNames(platform::ui::Dialog& screen) {
    QStringList names;
    forEachOutputPage(screen,
                      [&](const reports::CReportBook&, const reports::CReportPage& page) { names << page.sheetName; });
    return names;
}

// A figure of an output page: its place (0-based) and its text as the screen shows it.
struct PageFigure {
    int row = 0;
    int column = 0;
    QString text;
};

// The figures of each output page: every cell whose text reads as a plain number, which a workbook holds as one.
std::vector<std::vector<PageFigure>> pageFigures(platform::ui::Dialog& screen) {
    static const QRegularExpression number(u"^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d{1,3})?\\s*$"_qs);
    std::vector<std::vector<PageFigure>> pages;
    forEachOutputPage(screen, [&](const reports::CReportBook&, const reports::CReportPage& page) {
        std::vector<PageFigure>& figures = pages.emplace_back();
        for (int r = 0; r <= page.lastUsedRow; ++r) {
            for (int c = 0; c <= page.lastUsedColumn; ++c) {
                const reports::CReportCell* cell = page.cellAt(c, r);
                if (cell && !cell->isCovered() && !cell->object && number.match(cell->text).hasMatch()) {
                    figures.push_back({r, c, cell->text.trimmed()});
                }
            }
        }
    });
    return pages;
}

// A written workbook and the figures of the pages its sheets were written from, in sheet order.
struct WrittenFigures {
    QString file;
    QStringList sheets;
    std::vector<std::vector<PageFigure>> pages;
};

// Holds every figure against its cell as LibreOffice shows it, all files converted in one run; a line of the
// table per file that has figures.
void compareFigures(const std::vector<WrittenFigures>& written, const QString& folder, QStringList& table) {
    static const QRegularExpression padding(u"^[+-]?(0\\d|\\d*\\.\\d*0$)"_qs);
    QStringList files;
    for (const WrittenFigures& w : written) {
        files << w.file;
    }
    const std::vector<QStringList> converted =
        convertWithOffice(files, kCsvAsShownPerSheetFilter, folder + u"/figures"_qs);
    ASSERT_EQ(converted.size(), written.size());
    for (size_t f = 0; f < written.size(); ++f) {
        const WrittenFigures& w = written[f];
        int compared = 0;
        // Figures a cell without a number format would show otherwise: "95.0", "0.50", "007".
        int padded = 0;
        QStringList differing;
        for (size_t s = 0; s < w.pages.size() && s < size_t(w.sheets.size()); ++s) {
            // LibreOffice names each sheet's file after the book and the sheet.
            const QString suffix = u'-' + w.sheets[qsizetype(s)] + u".csv"_qs;
            const auto csv = std::find_if(converted[f].begin(), converted[f].end(),
                                          [&](const QString& path) { return path.endsWith(suffix); });
            ASSERT_NE(csv, converted[f].end()) << w.file.toStdString() << ": no sheet " << suffix.toStdString();
            const std::optional<platform::spreadsheet::CsvTable> cells = platform::spreadsheet::readCsvFile(*csv);
            ASSERT_TRUE(cells) << csv->toStdString();
            for (const PageFigure& figure : w.pages[s]) {
                const std::vector<QString>* row =
                    size_t(figure.row) < cells->size() ? &(*cells)[size_t(figure.row)] : nullptr;
                const QString shown =
                    row && size_t(figure.column) < row->size() ? (*row)[size_t(figure.column)] : QString();
                ++compared;
                padded += padding.match(figure.text).hasMatch() ? 1 : 0;
                EXPECT_EQ(shown, figure.text) << QFileInfo(w.file).fileName().toStdString() << " sheet " << s + 1
                                              << " row " << figure.row + 1 << " column " << figure.column + 1;
                if (shown != figure.text) {
                    differing << u"%1:%2,%3 %4→%5"_qs.arg(s + 1)
                                     .arg(figure.row + 1)
                                     .arg(figure.column + 1)
                                     .arg(figure.text, shown.isEmpty() ? u"(空)"_qs : shown);
                }
            }
        }
        if (compared > 0) {
            table << u"| %1 | %2 | %3 | %4 | %5 |"_qs.arg(QFileInfo(w.file).fileName())
                         .arg(compared)
                         .arg(padded)
                         .arg(differing.size())
                         .arg(differing.mid(0, 5).join(u"; "_qs));
        }
    }
}

class WorkbookSheetNames : public WalkedClassTest {};

TEST_F(WorkbookSheetNames, EverySheetAScreenWritesCarriesTheNameTheScreenGivesIt) {
    ASSERT_TRUE(loginForTheWalk());
    // The class chose its textbook, without which the portfolio offers no output.
    classcontext::CClassContext& context = m_frame->ClassContext();
    context.screen().values.SetNumber(classcontext::kRowMoralTextbook, 0);
    store::XmlTableCursor cursor;
    ASSERT_TRUE(moral::SaveMoralPublisherSetting(context) && cursor.Open(m_class.archive, store::classxml::kDocument) &&
                cursor.Save());
    const std::map<int, std::vector<int>> expected = exportingScreens();
    ASSERT_FALSE(expected.empty());
    const QString folder = testOutputFolder(kSuite);
    ExportingTeacher teacher(folder);
    const QString unnamed = QString::fromUtf16(reports::kUnnamedSheetFormat).arg(QString());
    QStringList table{u"| 画面 | ボタン | ダイアログ | ファイル | シート名 | 表のページ名 | 印刷設定 |"_qs,
                      u"|---|---|---|---|---|---|---|"_qs};
    // Files whose sheets were compared with the screen's pages: their names, and how each prints.
    int namesChecked = 0;
    int setupsChecked = 0;
    std::set<int> exported;
    std::vector<WrittenFigures> written;
    // Files written from no page of the screen's reports: their figures have nothing on the screen to meet.
    QStringList unpaged;
    // The grade-list variant of the program offers a screen of its own.
    for (const common::Variant variant : {common::Variant::Standard, common::Variant::GradeList}) {
        common::runMode().variant = variant;
        std::vector<ScreenRoute> routes;
        {
            EditWalk walk(walkFixture());
            routes = walk.menuScreens();
            ASSERT_TRUE(walk.leave());
        }
        std::vector<int> modals;
        platform::ui::Dialog::setModalRunner([&](platform::ui::Dialog& dialog) {
            modals.push_back(dialog.templateId());
            return platform::ui::IDOK;
        });
        for (const ScreenRoute& route : routes) {
            const auto buttons = expected.find(route.templateId);
            if (buttons == expected.end() || exported.contains(route.templateId)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << route.templateId << " " << route.name.toStdString());
            for (const int button : buttons->second) {
                const QPointer<platform::ui::Dialog> screen = openScreen(route.band, route.pageButton);
                ASSERT_NE(screen, nullptr);
                ASSERT_EQ(screen->templateId(), route.templateId);
                auto* control = screen->itemAs<QAbstractButton>(button);
                ASSERT_TRUE(control && control->isEnabled()) << "button " << button;
                teacher.name(u"%1-%2"_qs.arg(route.templateId).arg(button));
                modals.clear();
                ASSERT_TRUE(PressButton(*screen, button));
                settle();
                const QStringList files = teacher.takeFiles();
                const QString told = teacher.takeMessages().join(u" / "_qs);
                ASSERT_FALSE(files.isEmpty())
                    << "no file asked for by button " << button << "; told: " << told.toStdString();
                QStringList dialogs;
                for (const int id : modals) {
                    dialogs << QString::number(id);
                }
                for (const QString& file : files) {
                    ASSERT_TRUE(QFile::exists(file)) << file.toStdString() << "; told: " << told.toStdString();
                    const QStringList names = sheetNames(file);
                    ASSERT_FALSE(names.isEmpty()) << file.toStdString();
                    const QStringList pages = screen ? pageNames(*screen) : QStringList();
                    for (const QString& name : names) {
                        EXPECT_FALSE(name.startsWith(unnamed)) << file.toStdString() << ": " << name.toStdString();
                    }
                    if (!pages.isEmpty()) {
                        EXPECT_EQ(names, pages) << file.toStdString();
                        ++namesChecked;
                    }
                    if (screen && !pages.isEmpty() && names.size() == pages.size()) {
                        written.push_back({file, names, pageFigures(*screen)});
                    } else {
                        unpaged << QFileInfo(file).fileName();
                    }
                    QStringList printed;
                    if (screen) {
                        const std::vector<PrintSetup> sheets = sheetSetups(file, folder);
                        const std::vector<PrintSetup> paper = pageSetups(*screen);
                        if (!paper.empty()) {
                            ASSERT_EQ(sheets.size(), paper.size()) << file.toStdString();
                            ++setupsChecked;
                        }
                        for (size_t i = 0; i < sheets.size(); ++i) {
                            if (i < paper.size()) {
                                EXPECT_EQ(sheets[i].text(), paper[i].text())
                                    << file.toStdString() << " sheet " << i + 1;
                            }
                            printed << sheets[i].text();
                        }
                    }
                    table << u"| %1 %2 | %3 | %4 | %5 | %6 | %7 | %8 |"_qs.arg(route.templateId)
                                 .arg(route.name.simplified())
                                 .arg(button)
                                 .arg(dialogs.join(u", "_qs), QFileInfo(file).fileName(), names.join(u", "_qs),
                                      pages.join(u", "_qs), printed.join(u"; "_qs));
                }
            }
            exported.insert(route.templateId);
        }
        platform::ui::Dialog::setModalRunner({});
    }
    common::runMode() = common::RunMode{};
    EXPECT_GT(namesChecked, 0) << "no screen's pages were held against its workbook's sheet names";
    EXPECT_GT(setupsChecked, 0) << "no screen's pages were held against its workbook's print setup";
    for (const auto& [id, buttons] : expected) {
        EXPECT_TRUE(exported.contains(id)) << "screen " << id << " has an Excel output and was not reached";
    }
    table << QString()
          << u"画面登録簿の Excel 出力のある画面: %1、書き出した画面: %2"_qs.arg(expected.size()).arg(exported.size());
    QFile out(folder + u"/sheet-names.md"_qs);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(table.join(u'\n').toUtf8());
    out.close();

    QStringList figures{
        u"| ファイル | 数値のセル | うち 0 で終わる小数・0 始まり | 表示の違うセル | 例（シート:行,列 画面→ブック） |"_qs,
        u"|---|---|---|---|---|"_qs};
    compareFigures(written, folder, figures);
    EXPECT_GT(figures.size(), 2) << "no workbook's figures were held against its screen";
    figures << QString()
            << u"画面の表のページから書かれていないため比べなかったファイル: %1"_qs.arg(unpaged.join(u", "_qs));
    QFile figuresOut(folder + u"/figures.md"_qs);
    ASSERT_TRUE(figuresOut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    figuresOut.write(figures.join(u'\n').toUtf8());
}

}  // namespace
}  // namespace tests
