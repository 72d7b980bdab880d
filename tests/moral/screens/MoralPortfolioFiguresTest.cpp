// The moral portfolio of the generated classes against the teacher's working (tests/support/TeacherPortfolio.h):
// every term's rows on the screen, on the sheet printed from its preview and in the workbook it writes.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/PrintPreviewPanel.h"
#include "controls/grid/CExGrid.h"
#include "moral/screens/MoralPortfolio.h"
#include "moral/screens/MoralScreenIds.h"
#include "platform/spreadsheet/Sheet.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/ui/Notifications.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/ClassArchiveCache.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/FullClassKey.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherMoral.h"
#include "tests/support/TeacherPortfolio.h"
#include "tests/support/TestOutput.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace moral::screens {
namespace portfolio_figures {

const QString kOutputs = u"moral_portfolio_figures"_qs;
constexpr int kWaitMs = 10000;
constexpr int kFirstPupilRow = 5;  // of the sheet

// The class's textbook publisher: none for some seeds, each of the masters' for others (as MoralFiguresTest).
int PublisherOf(quint64 seed) {
    return static_cast<int>(seed % 5) - 1;
}

// A row's nine cells as the sheet and the workbook hold them, left to right.
std::array<QString, 9> SheetCells(const tests::TeacherPortfolio::Row& r) {
    return {r.number, r.name, r.markA, r.markB, r.markC, r.material, r.markD, r.sentence, r.length};
}
const char16_t* const kCellNames[9] = {u"番号", u"氏名", u"A", u"B", u"C", u"教材番号", u"D", u"所見文例", u"文字数"};

class MoralPortfolioFiguresTest : public testing::TestWithParam<quint64> {
protected:
    void SetUp() override {
        static tests::FullClassFolder folder;
        folder.Use();
        ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
        const quint64 seed = GetParam();
        tests::FullClassOptions options = tests::GeneratedClass(seed);
        const auto& seeds = tests::FigureSeeds();
        options.className = QString::number(std::find(seeds.begin(), seeds.end(), seed) - seeds.begin() + 1);
        QString error;
        const auto archives = tests::CachedClassArchives(
            tests::FullClassKey(options), folder.dataFolder(),
            [&]() -> std::optional<QStringList> {
                const auto made = folder.MakeClass(options);
                return made ? std::optional<QStringList>{QStringList{made->archive}} : std::nullopt;
            },
            error);
        ASSERT_TRUE(archives) << error.toStdString() << folder.lastError().toStdString();
        m_archive = archives->front();
        app::InstallPrintPreviewFactory({});
        m_frame = tests::OpenClassAfterLogin(m_archive, PublisherOf(seed), error);
        ASSERT_TRUE(m_frame) << error.toStdString();
        m_book = std::make_unique<tests::TeacherGradebook>(m_archive);
        ASSERT_TRUE(m_book->ok());
        m_hand = std::make_unique<tests::TeacherPortfolio>(*m_book, m_archive, tests::ShippedMasterArchive(),
                                                           PublisherOf(seed));
        ASSERT_TRUE(m_hand->ok());
        m_screen = open();
        ASSERT_NE(m_screen, nullptr);
    }
    void TearDown() override {
        m_screen = nullptr;
        m_frame.reset();
        tests::ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }

    MoralPortfolio* open() {
        app::CMainBase* menu = m_frame->ShellState().mainMenu();
        (void)QTest::qWaitFor(
            [&] {
                menu->SwitchScreen(app::kMoralPage);
                tests::SettleEvents();
                return menu->currentPage() == app::kMoralPage && m_frame->ShellState().subScreen() != nullptr;
            },
            kWaitMs);
        if (!menu->moralPage() || !tests::PressButton(*menu->moralPage(), app::kMoralPortfolio)) {
            ADD_FAILURE() << "the moral page does not open the portfolio";
            return nullptr;
        }
        tests::SettleEvents();
        return dynamic_cast<MoralPortfolio*>(m_frame->ShellState().subScreen());
    }
    // Shows each term of the class in turn and calls `each` with its code.
    void everyTerm(const std::function<void(int)>& each) {
        auto* terms = m_screen->itemAs<QComboBox>(portfolio::kTermCombo);
        ASSERT_NE(terms, nullptr);
        const std::vector<int> codes = m_book->termCodes();
        ASSERT_EQ(terms->count(), static_cast<int>(codes.size()));
        for (int t = 0; t < terms->count(); ++t) {
            terms->setCurrentIndex(t);
            m_screen->notifyCommand(portfolio::kTermCombo, platform::ui::CBN_SELCHANGE);
            tests::SettleEvents();
            each(codes[static_cast<size_t>(t)]);
        }
    }

    // Without a publisher the class has no materials to name and the screen offers no sheet: its print and export
    // buttons stay disabled, and there is nothing more to compare.
    bool sheetOffered() {
        if (PublisherOf(GetParam()) >= 0) {
            return true;
        }
        EXPECT_FALSE(m_screen->item(portfolio::kPrint)->isEnabled());
        EXPECT_FALSE(m_screen->item(portfolio::kWorkbook)->isEnabled());
        return false;
    }

    void same(const QString& output, const QString& hand, const QString& shown, const QString& where) {
        tests::CountFigure(tests::kFigureSuite, output, u"Seed%1"_qs.arg(GetParam()), hand, shown);
        ++m_compared[output];
        EXPECT_EQ(shown, hand) << output.toStdString() << ": " << where.toStdString();
    }
    void said(const QString& output) {
        std::cout << "compared " << m_compared[output] << " figures of " << output.toStdString() << " on seed "
                  << GetParam() << "\n";
    }
    // Every row of the term against a reading of its nine cells by (column, row from 0).
    void compareRows(const QString& output, int termCode, const std::function<QString(int, int)>& cell) {
        const std::vector<tests::TeacherPortfolio::Row> rows = m_hand->rows(termCode);
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::array<QString, 9> wanted = SheetCells(rows[i]);
            for (int c = 0; c < 9; ++c) {
                same(output, wanted[static_cast<size_t>(c)], cell(c, static_cast<int>(i)),
                     u"term %1 %2 %3"_qs.arg(termCode).arg(rows[i].name, QString::fromUtf16(kCellNames[c])));
            }
        }
        // No row beyond the pupils.
        same(output, QString(), cell(1, static_cast<int>(rows.size())), u"term %1 after the last"_qs.arg(termCode));
    }

    QString m_archive;
    std::unique_ptr<app::CMainFrame> m_frame;
    std::unique_ptr<tests::TeacherGradebook> m_book;
    std::unique_ptr<tests::TeacherPortfolio> m_hand;
    MoralPortfolio* m_screen = nullptr;
    std::map<QString, int> m_compared;
    tests::InstalledPdfPrinter m_printer;
    tests::ScriptedPrompter m_prompts;
};

// The grid of every term: 番号, 氏名, the marks, the material, and the sentence the class's 80/90 option chooses.
TEST_P(MoralPortfolioFiguresTest, EveryTermOnScreen) {
    const QString output = u"moral portfolio (screen)"_qs;
    everyTerm([&](int termCode) {
        controls::CExGrid& grid = m_screen->grid();
        compareRows(output, termCode, [&](int column, int row) {
            // The grid has no 文字数 column: the sentence's length is the sentence's.
            if (column == 8) {
                const auto text = grid.GetCellTextAt(7, row);
                return text ? QString::number(text->size()) : QString();
            }
            return grid.GetCellTextAt(column, row).value_or(QString());
        });
    });
    said(output);
}

// The sheet written to a workbook through the screen's button for every term: the rows from the sixth down. The
// offered .xls is read by a second reader for the first term; each term is also written as .xlsx and read in process.
TEST_P(MoralPortfolioFiguresTest, EveryTermInTheWorkbook) {
    if (!sheetOffered()) {
        return;
    }
    const QString output = u"moral portfolio (workbook)"_qs;
    const QString folder = tests::testOutputFolder(kOutputs);
    bool first = true;
    everyTerm([&](int termCode) {
        const QString xlsx = folder + u"/portfolio-%1-%2.xlsx"_qs.arg(GetParam()).arg(termCode);
        QFile::remove(xlsx);
        m_prompts.answerFile(xlsx);
        ASSERT_TRUE(tests::PressButton(*m_screen, portfolio::kWorkbook));
        tests::SettleEvents();
        QFile file(xlsx);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no workbook of term " << termCode;
        const std::shared_ptr<platform::spreadsheet::Workbook> book = platform::spreadsheet::readXlsx(file.readAll());
        ASSERT_TRUE(book && book->sheetCount() == 1);
        same(output, u"%1年%2組・%3"_qs.arg(m_book->grade()).arg(m_book->className(), m_book->termName(termCode)),
             book->sheet(0).name(), u"term %1 sheet name"_qs.arg(termCode));
        compareRows(output, termCode, [&](int column, int row) {
            const platform::spreadsheet::Cell* cell = book->sheet(0).find(kFirstPupilRow + row + 1, column + 1);
            return !cell                                                     ? QString()
                   : cell->kind == platform::spreadsheet::Cell::Kind::Number ? QString::number(cell->number, 'g', 15)
                                                                             : cell->text;
        });
        if (first) {
            first = false;
            const QString xls = folder + u"/portfolio-%1-%2.xls"_qs.arg(GetParam()).arg(termCode);
            QFile::remove(xls);
            m_prompts.answerFile(xls);
            ASSERT_TRUE(tests::PressButton(*m_screen, portfolio::kWorkbook));
            tests::SettleEvents();
            const QJsonArray sheets = tests::readWithXlrd(xls).value(u"sheets"_qs).toArray();
            ASSERT_EQ(sheets.size(), 1);
            std::map<std::pair<int, int>, QString> cells;
            for (const QJsonValue& v : sheets.at(0).toObject().value(u"cells"_qs).toArray()) {
                const QJsonObject cell = v.toObject();
                const QJsonValue value = cell.value(u"value"_qs);
                cells[{cell.value(u"c"_qs).toInt(), cell.value(u"r"_qs).toInt()}] =
                    value.isDouble() ? QString::number(value.toDouble()) : value.toString();
            }
            compareRows(output, termCode, [&](int column, int row) {
                const auto found = cells.find({column, kFirstPupilRow + row});
                return found == cells.end() ? QString() : found->second;
            });
        }
    });
    said(output);
}

// The printed sheets of a term read back by the sheet's own measures. A printer draws a character at a time: each
// pupil's row is found by his name (a line of its own, in the middle of the row), and the characters within the row
// go to the columns their middles lie in, the columns measured from the name's left edge (1 mm into the 氏名
// column): 番号 to 5.5 mm, 氏名 to 38, A, B, C, 教材番号 and D 6.8 each to 72, 所見文例 to 177, 文字数 to 182.5.
class PrintedPortfolio {
public:
    explicit PrintedPortfolio(const std::vector<tests::PrintedSheet>& sheets) {
        for (const tests::PrintedSheet& sheet : sheets) {
            std::vector<platform::paint::DrawnText> texts;
            for (const platform::paint::DrawnText& t : sheet.texts) {
                if (!t.text.trimmed().isEmpty()) {
                    texts.push_back(t);
                }
            }
            m_sheets.push_back({std::move(texts), sheet.dotsPerMm});
        }
    }
    // The nine cells of the pupil's row; nullopt when no sheet has a line of the name.
    std::optional<std::array<QString, 9>> row(const QString& name) const {
        static constexpr double kEdges[] = {5.5, 38, 44.8, 51.6, 58.4, 65.2, 72, 177, 182.5};
        constexpr double kNameLeft = 6.5;
        constexpr double kHalfRow = 5.5;
        for (const Sheet& sheet : m_sheets) {
            const std::optional<QRectF> ink = tests::DrawnRun(sheet.texts, tests::Squeezed(name));
            if (!ink) {
                continue;
            }
            const double mm = sheet.dotsPerMm;
            std::array<std::vector<platform::paint::DrawnText>, 9> columns;
            for (const platform::paint::DrawnText& t : sheet.texts) {
                const QPointF c = t.ink.center();
                if (std::abs(c.y() - ink->center().y()) > kHalfRow * mm) {
                    continue;
                }
                const double x = kNameLeft + (c.x() - ink->left()) / mm;
                for (size_t k = 0; k < 9; ++k) {
                    if (x > (k == 0 ? 0 : kEdges[k - 1]) && x < kEdges[k]) {
                        columns[k].push_back(t);
                    }
                }
            }
            std::array<QString, 9> cells;
            for (size_t k = 0; k < 9; ++k) {
                cells[k] = tests::Squeezed(tests::DrawnLines(columns[k]).join(QString()));
            }
            return cells;
        }
        return std::nullopt;
    }

private:
    struct Sheet {
        std::vector<platform::paint::DrawnText> texts;
        double dotsPerMm = 0;
    };

    std::vector<Sheet> m_sheets;
};

// Every term printed from the sheet's preview: each pupil's row, its marks, material, sentence and length.
TEST_P(MoralPortfolioFiguresTest, EveryTermOnPaper) {
    if (!sheetOffered()) {
        return;
    }
    const QString output = u"moral portfolio (paper)"_qs;
    everyTerm([&](int termCode) {
        ASSERT_TRUE(tests::PressButton(*m_screen, portfolio::kPrint));
        tests::SettleEvents();
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_frame->mainView()->previewPanel());
        ASSERT_TRUE(preview && QTest::qWaitFor([&] { return preview->isVisible(); }, kWaitMs)) << "no preview";
        for (const int timer : {12, 13, 14}) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(timer); }, kWaitMs)) << timer;
        }
        tests::PaperTexts paper;
        const size_t jobs = m_printer.system.jobFiles().size();
        preview->OnPrint();
        tests::SettleEvents();
        ASSERT_EQ(m_printer.system.jobFiles().size(), jobs + 1) << "no print job";
        tests::keepOutput(m_printer.system.jobFiles().back(), u"portfolio-%1-%2.pdf"_qs.arg(GetParam()).arg(termCode));
        preview->OnClose();
        tests::SettleEvents();
        const PrintedPortfolio printed(paper.sheets());
        for (const tests::TeacherPortfolio::Row& r : m_hand->rows(termCode)) {
            const std::optional<std::array<QString, 9>> cells = printed.row(r.name);
            const std::array<QString, 9> wanted = SheetCells(r);
            for (size_t c = 0; c < 9; ++c) {
                same(output, tests::Squeezed(wanted[c]), cells ? (*cells)[c] : QString(),
                     u"term %1 %2 %3"_qs.arg(termCode).arg(r.name, QString::fromUtf16(kCellNames[c])));
            }
        }
    });
    said(output);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MoralPortfolioFiguresTest, testing::ValuesIn(tests::FigureSeeds()),
                         [](const testing::TestParamInfo<quint64>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace portfolio_figures
}  // namespace moral::screens
