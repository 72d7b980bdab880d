// The moral outputs of the generated classes against the teacher's working (tests/support/TeacherMoral.h): the class
// analysis's rates, 総合評価, comments and chart on screen, paper and workbook, the marks of its list, the per-pupil
// sheet's tendencies and lessons on screen, paper and workbook, and the questionnaire's answers as the screen shows
// them.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classdata/DisplayTables.h"
#include "moral/MoralAnalysis.h"
#include "moral/reports/CReportMoralClass.h"
#include "moral/reports/CReportMoralPersonal.h"
#include "moral/screens/CMoralReportClass.h"
#include "moral/screens/CMoralReportPersonal.h"
#include "moral/screens/MoralScreenIds.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/paint/PaintContext.h"
#include "platform/spreadsheet/Sheet.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportOwner.h"
#include "reports/engine/CExReport.h"
#include "tests/moral/screens/MoralScreenFrame.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/ClassArchiveCache.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/FullClassKey.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SealFramePictures.h"
#include "tests/support/TeacherMoral.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

namespace moral::screens {
namespace moral_figures {

const QString kOutputs = u"moral_figures"_qs;

// The class's textbook publisher: none for some seeds, each of the masters' for others.
int PublisherOf(quint64 seed) {
    return static_cast<int>(seed % 5) - 1;
}

QString ClassName(quint64 seed) {
    return u"Seed%1"_qs.arg(seed);
}

// The cells of a page as a teacher reads them, by (column, row).
using Cells = std::function<QString(int, int)>;

class MoralFiguresTest : public testing::TestWithParam<quint64> {
protected:
    void SetUp() override {
        static tests::FullClassFolder folder;
        folder.Use();
        ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
        const quint64 seed = GetParam();
        tests::FullClassOptions options = tests::GeneratedClass(seed);
        // Every seed's class its own file, so that one process may open them all.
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
        // The sheets show the pictures the installation puts beside the program (copied once per process).
        tests::installMoralPictures(platform::fs::programFolder());
        ASSERT_TRUE(QFile::exists(classdata::MoralImagePath(u"heartcheckTitle.jpg"_qs)));
        m_frame = tests::OpenClassAfterLogin(m_archive, PublisherOf(seed), error);
        ASSERT_TRUE(m_frame) << error.toStdString();
        m_book = std::make_unique<tests::TeacherGradebook>(m_archive);
        ASSERT_TRUE(m_book->ok());
        m_moral =
            std::make_unique<tests::TeacherMoral>(*m_book, m_archive, tests::ShippedMasterArchive(), PublisherOf(seed));
        ASSERT_TRUE(m_moral->ok());
    }
    void TearDown() override {
        m_frame.reset();
        tests::ForgetProgramFrameServices();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
        EXPECT_TRUE(m_dialogs.allAnswersUsed());
    }

    // The screen of the moral page's button; null when it did not open. A first grade answers no questionnaire: its
    // buttons stay disabled, and the test has nothing more to compare (`offered` false).
    platform::ui::Dialog* open(int button, bool* offered = nullptr) {
        app::CMainBase* menu = m_frame->ShellState().mainMenu();
        (void)QTest::qWaitFor(
            [&] {
                menu->SwitchScreen(app::kMoralPage);
                tests::SettleEvents();
                return menu->currentPage() == app::kMoralPage && m_frame->ShellState().subScreen() != nullptr;
            },
            10000);
        if (!menu->moralPage()) {
            ADD_FAILURE() << "no moral page: page " << menu->currentPage();
            return nullptr;
        }
        if (offered) {
            *offered = m_book->grade() != 1;
            if (!*offered) {
                EXPECT_FALSE(menu->moralPage()->item(button)->isEnabled()) << "a first grade's questionnaire";
                return nullptr;
            }
        }
        if (!tests::PressButton(*menu->moralPage(), button)) {
            ADD_FAILURE() << "the moral page's button " << button << " does not open its screen";
            return nullptr;
        }
        tests::SettleEvents();
        return m_frame->ShellState().subScreen();
    }
    // The class analysis; false when the class answers no questionnaire or the screen did not open (a failure then).
    bool openAnalysis(CMoralReportClass*& screen) {
        bool offered = false;
        screen = dynamic_cast<CMoralReportClass*>(open(app::kMoralClassReport, &offered));
        EXPECT_TRUE(!offered || screen);
        return screen != nullptr;
    }
    void press(platform::ui::Dialog& dialog, int id) const {
        ASSERT_TRUE(tests::PressButton(dialog, id)) << id;
        tests::SettleEvents();
    }

    // One figure: counted into the suite's table, and a failure when it is not the teacher's.
    void same(const QString& output, const QString& hand, const QString& shown, const QString& where) {
        tests::CountFigure(tests::kFigureSuite, output, ClassName(GetParam()), hand, shown);
        ++m_compared[output];
        EXPECT_EQ(shown, hand) << output.toStdString() << ": " << where.toStdString();
    }
    void said(const QString& output) {
        std::cout << "compared " << m_compared[output] << " figures of " << output.toStdString() << " on seed "
                  << GetParam() << "\n";
    }

    // The pupils with a row of the list, in 得点入力順.
    std::vector<tests::TeacherGradebook::Pupil> listed() const {
        std::vector<tests::TeacherGradebook::Pupil> pupils = m_book->activePupils();
        std::sort(pupils.begin(), pupils.end(),
                  [](const auto& a, const auto& b) { return a.entryOrder < b.entryOrder; });
        return pupils;
    }

    // The graph page: each item's rates, the three comments and the viewpoints' comment.
    void compareGraph(const QString& output, const Cells& cell, bool lineFeedsAsIs = true) {
        const auto& items = m_moral->items();
        for (size_t k = 0; k < items.size(); ++k) {
            const int item = items[k].number;
            const int row = 4 + 2 * static_cast<int>(k);
            const std::array<int, 2> rates = m_moral->rates(item);
            same(output, QString::number(rates[0]) + u'%', cell(1, row), u"item %1 理解"_qs.arg(item));
            same(output, item == tests::kUnderstandingOnlyItem ? QString() : QString::number(rates[1]) + u'%',
                 cell(1, row + 1), u"item %1 行動"_qs.arg(item));
        }
        const auto text = [&](QString t) { return lineFeedsAsIs ? t : t.replace(u"\r\n"_qs, u"\n"_qs); };
        same(output, text(m_moral->HighComment()), text(cell(20, 26)), u"良いところ"_qs);
        same(output, text(m_moral->LowComment()), text(cell(20, 33)), u"課題"_qs);
        same(output, text(m_moral->GapComment()), text(cell(20, 40)), u"理解と行動の不一致"_qs);
        same(output, m_moral->ViewpointComment(), cell(20, 47), u"４つの視点から"_qs);
    }

    // The list page: each pupil's number, name and marks.
    void compareList(const QString& output, const Cells& cell) {
        const auto& items = m_moral->items();
        int row = 5;
        for (const tests::TeacherGradebook::Pupil& p : listed()) {
            same(output, QString::number(p.number), cell(0, row), p.name);
            same(output, p.name, cell(1, row), p.name);
            for (size_t k = 0; k < items.size(); ++k) {
                const std::array<QString, 2> marks = m_moral->Marks(p.id, items[k].number);
                const int column = 2 + 2 * static_cast<int>(k);
                same(output, marks[0], cell(column, row), u"%1 item %2 理解"_qs.arg(p.name).arg(items[k].number));
                // Item 21's action lies under its merged pair: nothing a teacher reads.
                if (items[k].number != tests::kUnderstandingOnlyItem) {
                    same(output, marks[1], cell(column + 1, row),
                         u"%1 item %2 行動"_qs.arg(p.name).arg(items[k].number));
                }
            }
            ++row;
        }
    }

    static Cells pageCells(const reports::CReportPage* page) {
        return [page](int c, int r) {
            const reports::CReportCell* cell = page ? page->cellAt(c, r) : nullptr;
            return cell ? cell->text : QString();
        };
    }

    QString m_archive;
    std::unique_ptr<app::CMainFrame> m_frame;
    std::unique_ptr<tests::TeacherGradebook> m_book;
    std::unique_ptr<tests::TeacherMoral> m_moral;
    std::map<QString, int> m_compared;
    tests::InstalledPdfPrinter m_printer;
    tests::ScriptedPrompter m_prompts;
    tests::ScriptedDialogs m_dialogs;
};

TEST_P(MoralFiguresTest, TheClassAnalysisOnScreen) {
    CMoralReportClass* screen = nullptr;
    if (!openAnalysis(screen)) {
        return;
    }
    if (screen->shownPage() != kMoralGraphPage) {
        press(*screen, analysis::kToggle);
    }
    ASSERT_EQ(screen->shownPage(), kMoralGraphPage);
    tests::keepPicture(*screen, u"figures-graph-%1"_qs.arg(GetParam()));
    const QString graph = u"moral class analysis graph (screen)"_qs;
    compareGraph(graph, pageCells(screen->sheet()->book()->pageAt(kMoralGraphPage)));
    // The viewpoint chart as drawn: each viewpoint's mean rates.
    const auto chart = screen->sheet()->analysis().chart();
    const auto averages = m_moral->ChartAverages();
    for (size_t v = 0; v < 4; ++v) {
        for (size_t kind = 0; kind < 2; ++kind) {
            const tests::Fraction exact = averages[v][kind];
            const double drawn = kind == 0 ? chart[v].understanding : chart[v].action;
            const double hand = static_cast<double>(exact.num()) / static_cast<double>(exact.den());
            same(graph + u" chart"_qs, QString::number(hand, 'f', 6), QString::number(drawn, 'f', 6),
                 u"viewpoint %1 kind %2"_qs.arg(v).arg(kind));
        }
    }
    said(graph);
    said(graph + u" chart"_qs);
    // Each item's bars and its 総合評価 diamond as drawn, at 10 device units a millimetre: the bars reach their rates
    // of the cell's width, the diamond stands where the teacher's 総合評価 puts it.
    const QString bars = u"moral class analysis graph (screen) bars and 総合評価"_qs;
    constexpr double s = 10;
    for (const tests::TeacherMoral::Item& item : m_moral->items()) {
        QImage image(832, 72, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            platform::paint::PaintContext context(painter);
            reports::ReportGraphDrawRequest request;
            request.graphId = item.number;
            request.rect = image.rect();
            request.pixelsPerMm = s;
            request.context = &context;
            screen->sheet()->DrawGraph(request);
        }
        const std::array<int, 2> rates = m_moral->rates(item.number);
        const int v = m_moral->combined(item.number);
        const double w = image.width();
        const auto percentAt = [&](double x) { return QString::number(std::lround(x * 100 / w)); };
        const QRect upper(0, 0, image.width(), image.height() / 2);
        const QRect lower(0, image.height() / 2 + 1, image.width(), image.height() / 2 - 1);
        const QRect understanding = tests::pixelsWhere(
            image, upper, [](QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 60; });
        const QRect action = tests::pixelsWhere(image, lower, [](QColor c) { return c.green() > 150 && c.red() < 60; });
        const QString where = u"item %1"_qs.arg(item.number);
        same(bars, QString::number(rates[0]), understanding.isEmpty() ? u"0"_qs : percentAt(understanding.right() + 1),
             where + u" 理解"_qs);
        if (item.number != tests::kUnderstandingOnlyItem) {
            same(bars, QString::number(rates[1]), action.isEmpty() ? u"0"_qs : percentAt(action.right() + 1),
                 where + u" 行動"_qs);
        }
        const QRect diamond = tests::pixelsWhere(
            image, image.rect(), [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; });
        const double shift = v < 25 ? -0.66 : v < 50 ? -0.4 : v == 50 ? 0 : v <= 75 ? 0.4 : 0.66;
        const double centre = 0.7 * s + (w - 1.4 * s) * v / 100 + shift * s;
        const bool none = rates[0] == 0 && (item.number == tests::kUnderstandingOnlyItem || rates[1] == 0);
        // The diamond's place read back as the 総合評価 it stands for.
        const auto valueAt = [&](double x) {
            return QString::number(std::lround((x - 0.7 * s - shift * s) * 100 / (w - 1.4 * s)));
        };
        same(bars, none ? QString() : QString::number(v),
             diamond.isEmpty() ? QString() : valueAt((diamond.left() + diamond.right() + 1) / 2.0),
             where + u" 総合評価"_qs);
        if (!diamond.isEmpty()) {
            EXPECT_NEAR((diamond.left() + diamond.right() + 1) / 2.0, centre, 2.0) << where.toStdString();
        }
    }
    said(bars);

    press(*screen, analysis::kToggle);
    ASSERT_EQ(screen->shownPage(), kMoralListPage);
    tests::keepPicture(*screen, u"figures-list-%1"_qs.arg(GetParam()));
    const QString list = u"moral class analysis list (screen)"_qs;
    compareList(list, pageCells(screen->sheet()->book()->pageAt(kMoralListPage)));
    said(list);
}

// The rows of a printed table, top to bottom, each its texts left to right: a printer draws the cells in an order of
// its own, a character at a time, so the texts are gathered by height (those closer than half a row are one row).
QStringList RowsOf(const tests::PrintedSheet& sheet) {
    constexpr double kHalfRowMm = 1.2;
    std::vector<platform::paint::DrawnText> texts;
    for (const platform::paint::DrawnText& t : sheet.texts) {
        if (!t.ink.isEmpty()) {
            texts.push_back(t);
        }
    }
    std::sort(texts.begin(), texts.end(),
              [](const auto& a, const auto& b) { return a.ink.center().y() < b.ink.center().y(); });
    QStringList rows;
    std::vector<platform::paint::DrawnText> row;
    const auto close = [&] {
        std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.ink.left() < b.ink.left(); });
        QString line;
        for (const auto& t : row) {
            line += t.text;
        }
        rows << line;
        row.clear();
    };
    for (const platform::paint::DrawnText& t : texts) {
        if (!row.empty() && t.ink.center().y() - row.back().ink.center().y() > kHalfRowMm * sheet.dotsPerMm) {
            close();
        }
        row.push_back(t);
    }
    if (!row.empty()) {
        close();
    }
    return rows;
}

// Both pages printed as the teacher prints them: the rates of the graph sheet top to bottom, its comments, and each
// pupil's line of the list sheet.
TEST_P(MoralFiguresTest, TheClassAnalysisOnPaper) {
    CMoralReportClass* screen = nullptr;
    if (!openAnalysis(screen)) {
        return;
    }
    tests::PaperTexts paper;
    m_dialogs.answer(analysisprint::kTemplate, [this](platform::ui::Dialog& dialog) {
        press(dialog, analysisprint::kList);
        press(dialog, analysisprint::kPrint);
        return platform::ui::IDOK;
    });
    press(*screen, analysis::kPrint);
    ASSERT_EQ(paper.sheets().size(), 2u) << "the graph sheet, then the list sheet";
    tests::keepOutput(m_printer.system.jobFiles().front(), u"moral-analysis-%1.pdf"_qs.arg(GetParam()));

    const QString graph = u"moral class analysis graph (paper)"_qs;
    // A printer draws a text a character at a time: the rates are read from the lines the characters make.
    QStringList printed;
    QString everything;
    static const QRegularExpression rate(u"\\d+%"_qs);
    for (const QString& line : tests::DrawnLines(paper.sheets()[0].texts)) {
        everything += line;
        for (const QRegularExpressionMatch& m : rate.globalMatch(tests::Squeezed(line))) {
            printed << m.captured();
        }
    }
    QStringList hand;
    for (const tests::TeacherMoral::Item& item : m_moral->items()) {
        hand << QString::number(m_moral->rates(item.number)[0]) + u'%';
        if (item.number != tests::kUnderstandingOnlyItem) {
            hand << QString::number(m_moral->rates(item.number)[1]) + u'%';
        }
    }
    ASSERT_EQ(printed.size(), hand.size()) << printed.join(u' ').toStdString();
    for (qsizetype i = 0; i < hand.size(); ++i) {
        same(graph, hand[i], printed[i], u"rate %1 from the top"_qs.arg(i + 1));
    }
    const QString squeezed = tests::Squeezed(everything);
    for (const QString& comment :
         {m_moral->HighComment(), m_moral->LowComment(), m_moral->GapComment(), m_moral->ViewpointComment()}) {
        const QString wanted = tests::Squeezed(comment);
        same(graph, wanted, squeezed.contains(wanted) ? wanted : QString(), u"a comment"_qs);
    }
    said(graph);

    const QString list = u"moral class analysis list (paper)"_qs;
    const QStringList lines = RowsOf(paper.sheets()[1]);
    for (const tests::TeacherGradebook::Pupil& p : listed()) {
        QStringList wanted;
        for (const tests::TeacherMoral::Item& item : m_moral->items()) {
            const std::array<QString, 2> marks = m_moral->Marks(p.id, item.number);
            wanted << marks[0];
            if (item.number != tests::kUnderstandingOnlyItem) {
                wanted << marks[1];
            }
        }
        wanted.removeAll(QString());
        const QString head = tests::Squeezed(QString::number(p.number) + p.name);
        std::optional<QString> line;
        for (const QString& l : lines) {
            if (tests::Squeezed(l).startsWith(head)) {
                line = tests::Squeezed(l).mid(head.size());
            }
        }
        same(list, head, line ? head : QString(), p.name);
        // The marks one after another: a mark's sign (+, 0, -) follows its symbol.
        QStringList printed;
        for (const QChar c : line.value_or(QString())) {
            if ((c == u'+' || c == u'0' || c == u'-') && !printed.isEmpty()) {
                printed.back() += c;
            } else {
                printed << QString(c);
            }
        }
        for (qsizetype i = 0; i < std::max(wanted.size(), printed.size()); ++i) {
            same(list, wanted.value(i), printed.value(i), u"%1 mark %2"_qs.arg(p.name).arg(i + 1));
        }
    }
    said(list);
}

// Each page written to a workbook through the screen's button and read back.
TEST_P(MoralFiguresTest, TheClassAnalysisInTheWorkbook) {
    CMoralReportClass* screen = nullptr;
    if (!openAnalysis(screen)) {
        return;
    }
    for (const int page : {kMoralGraphPage, kMoralListPage}) {
        if (screen->shownPage() != page) {
            press(*screen, analysis::kToggle);
        }
        ASSERT_EQ(screen->shownPage(), page);
        const QString path =
            tests::testOutputFolder(kOutputs) + u"/analysis-%1-%2.xls"_qs.arg(GetParam()).arg(page + 1);
        QFile::remove(path);
        m_prompts.answerFile(path);
        press(*screen, analysis::kWorkbook);
        ASSERT_TRUE(QFile::exists(path));
        const QJsonArray sheets = tests::readWithXlrd(path).value(u"sheets"_qs).toArray();
        ASSERT_EQ(sheets.size(), 1);
        std::map<std::pair<int, int>, QString> cells;
        for (const QJsonValue& v : sheets.at(0).toObject().value(u"cells"_qs).toArray()) {
            const QJsonObject cell = v.toObject();
            const QJsonValue value = cell.value(u"value"_qs);
            cells[{cell.value(u"c"_qs).toInt(), cell.value(u"r"_qs).toInt()}] =
                value.isDouble() ? QString::number(value.toDouble()) : value.toString();
        }
        const Cells read = [&cells](int c, int r) {
            const auto found = cells.find({c, r});
            return found == cells.end() ? QString() : found->second;
        };
        if (page == kMoralGraphPage) {
            const QString output = u"moral class analysis graph (workbook)"_qs;
            compareGraph(output, read, false);
            said(output);
        } else {
            const QString output = u"moral class analysis list (workbook)"_qs;
            compareList(output, read);
            said(output);
        }
    }
}

// Moves the screen's pupil selector to its first pupil (by 出席番号); then `each` is called for every pupil in turn,
// with the pupil's 出席番号 as the selector shows it.
void EveryPupil(platform::ui::Dialog& screen, const std::function<void(int)>& each) {
    const int previous = kMoralPupilSelector.prevButton;
    const int next = kMoralPupilSelector.nextButton;
    for (int moves = 0; moves < 200 && screen.item(previous)->isEnabled(); ++moves) {
        ASSERT_TRUE(tests::PressButton(screen, previous));
        tests::SettleEvents();
    }
    for (int moves = 0; moves < 200; ++moves) {
        each(screen.itemText(kMoralPupilSelector.numberEdit).toInt());
        if (!screen.item(next)->isEnabled()) {
            return;
        }
        ASSERT_TRUE(tests::PressButton(screen, next));
        tests::SettleEvents();
    }
}

TEST_P(MoralFiguresTest, ThePerPupilSheetsTendencies) {
    bool offered = false;
    auto* screen = dynamic_cast<CMoralReportPersonal*>(open(app::kMoralPersonalReport, &offered));
    if (!offered) {
        return;
    }
    ASSERT_NE(screen, nullptr);
    const QString output = u"moral per-pupil sheet (screen)"_qs;
    const auto& items = m_moral->items();
    const std::array<int, 4> counts = m_moral->viewpointCounts();
    int shown = 0;
    EveryPupil(*screen, [&](int number) {
        const int id = m_book->PupilId(number);
        const tests::TeacherGradebook::Pupil* pupil = m_book->pupil(id);
        ASSERT_NE(pupil, nullptr) << number;
        ++shown;
        const reports::CReportPage* page = screen->sheet()->book()->pageAt(0);
        ASSERT_NE(page, nullptr);
        size_t k = 0;
        int row = 2;
        for (const int count : counts) {
            ++row;  // the viewpoint's heading
            for (int i = 0; i < count && k < items.size(); ++i, ++k, ++row) {
                const auto tendency = m_moral->TendencyOf(id, items[k].number);
                const reports::CReportCell* words = page->cellAt(3, row);
                const reports::CReportCell* picture = page->cellAt(2, row);
                const QString where = u"%1 item %2"_qs.arg(pupil->name).arg(items[k].number);
                same(output, tendency ? tendency->text : QString(), words ? words->text : QString(), where);
                const reports::CReportCell* lessons = page->cellAt(5, row);
                same(output, m_moral->LessonsOf(items[k].number), lessons ? lessons->text : QString(),
                     where + u" 教科書との関連"_qs);
                const bool drawn = picture && picture->object && !picture->object->picture.isNull();
                if (tendency && !tendency->picture.isEmpty()) {
                    const QImage file(classdata::MoralImagePath(tendency->picture));
                    EXPECT_TRUE(drawn && picture->object->picture == file) << where.toStdString();
                } else {
                    EXPECT_FALSE(drawn && tendency) << where.toStdString();
                }
            }
        }
    });
    EXPECT_EQ(shown, static_cast<int>(m_book->activePupils().size()));
    said(output);
}

// The per-pupil sheet as a printer drew it, a character at a time and under the page's clip only: its texts are
// placed back into the sheet's cells by the sheet's own measures. The centres of the headings "あなたの傾向" (over
// the columns from 130 to 235 mm) and "道徳の教科書との関連" (235 to 295 mm) give the scale and the table's left
// edge, the first heading's middle the top of the table; rows are 4.4, 4.4, then 3.4 for a heading and 8 for an item.
class PrintedPersonalSheet {
public:
    explicit PrintedPersonalSheet(const tests::PrintedSheet& sheet) {
        for (const platform::paint::DrawnText& t : sheet.texts) {
            if (!t.text.trimmed().isEmpty()) {
                m_texts.push_back(t);
            }
        }
        const auto first = tests::DrawnRun(m_texts, u"あなたの傾向"_qs);
        const auto second = tests::DrawnRun(m_texts, u"道徳の教科書との関連"_qs);
        if (!first || !second) {
            return;
        }
        m_scale = (second->center().x() - first->center().x()) / (265.0 - 182.5);
        m_left = first->center().x() - 182.5 * m_scale;
        m_tableTop = first->center().y() - 1.7 * m_scale;
        m_ok = m_scale > 0;
    }
    bool ok() const { return m_ok; }

    // The texts whose middles lie in the box (millimetres from the table's left edge and from the top of its row 2),
    // in reading order, squeezed.
    QString textIn(double left, double top, double right, double bottom) const {
        std::vector<platform::paint::DrawnText> inside;
        for (const platform::paint::DrawnText& t : m_texts) {
            const QPointF c = t.ink.center();
            if (c.x() > m_left + left * m_scale && c.x() < m_left + right * m_scale &&
                c.y() > m_tableTop + top * m_scale && c.y() < m_tableTop + bottom * m_scale) {
                inside.push_back(t);
            }
        }
        return tests::Squeezed(tests::DrawnLines(inside).join(QString()));
    }
    // The title block: the two rows above the table, right of the banner (from 130 mm).
    QString title() const { return textIn(130, -8.8, 295, 0); }

private:
    std::vector<platform::paint::DrawnText> m_texts;
    double m_scale = 0;
    double m_left = 0;
    double m_tableTop = 0;
    bool m_ok = false;
};

// The per-pupil sheet as printed for 全員: a sheet per pupil in 出席番号 order, each with its title and, on each
// item's row, the tendency's words where the item's answers give one and nothing where they do not, and the lessons.
TEST_P(MoralFiguresTest, ThePerPupilSheetsOnPaper) {
    bool offered = false;
    auto* screen = dynamic_cast<CMoralReportPersonal*>(open(app::kMoralPersonalReport, &offered));
    if (!offered) {
        return;
    }
    ASSERT_NE(screen, nullptr);
    tests::PaperTexts paper;
    m_dialogs.answer(personalprint::kTemplate, [this](platform::ui::Dialog& dialog) {
        press(dialog, personalprint::kEveryPupil);
        press(dialog, personalprint::kPrint);
        return platform::ui::IDOK;
    });
    press(*screen, personal::kPrint);
    std::vector<tests::TeacherGradebook::Pupil> pupils = m_book->activePupils();
    std::sort(pupils.begin(), pupils.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    ASSERT_EQ(paper.sheets().size(), pupils.size()) << "a sheet per pupil";
    ASSERT_FALSE(m_printer.system.jobFiles().empty());
    tests::keepOutput(m_printer.system.jobFiles().front(), u"moral-personal-%1.pdf"_qs.arg(GetParam()));
    const QString output = u"moral per-pupil sheet (paper)"_qs;
    const auto& items = m_moral->items();
    const std::array<int, 4> counts = m_moral->viewpointCounts();
    for (size_t s = 0; s < pupils.size(); ++s) {
        const tests::TeacherGradebook::Pupil& p = pupils[s];
        const PrintedPersonalSheet sheet(paper.sheets()[s]);
        ASSERT_TRUE(sheet.ok()) << "no table on the sheet of " << p.name.toStdString();
        same(output,
             tests::Squeezed(
                 u"%1年 %2組 %3番　%4"_qs.arg(m_book->grade()).arg(m_book->className()).arg(p.number).arg(p.name)),
             sheet.title(), p.name + u" title"_qs);
        // Item rows under their viewpoint's heading: the tendency in the columns from 145 to 235 mm.
        double top = 3.4;
        size_t k = 0;
        for (const int count : counts) {
            for (int i = 0; i < count && k < items.size(); ++i, ++k, top += 8) {
                const auto tendency = m_moral->TendencyOf(p.id, items[k].number);
                same(output, tendency ? tests::Squeezed(tendency->text) : QString(),
                     sheet.textIn(145, top, 235, top + 8), u"%1 item %2"_qs.arg(p.name).arg(items[k].number));
                same(output, tests::Squeezed(m_moral->LessonsOf(items[k].number)), sheet.textIn(235, top, 295, top + 8),
                     u"%1 item %2 教科書との関連"_qs.arg(p.name).arg(items[k].number));
            }
            top += 3.4;
        }
    }
    said(output);
}

// Every pupil's sheet written through the screen's button and read back: the title, and each item's tendency and
// lessons in its row. The workbook the button offers (.xls) is read with a second reader for the first pupil; every
// pupil's sheet is also written as .xlsx, which the engine fills from the same page, and read in process.
TEST_P(MoralFiguresTest, ThePerPupilSheetsInTheWorkbook) {
    bool offered = false;
    auto* screen = dynamic_cast<CMoralReportPersonal*>(open(app::kMoralPersonalReport, &offered));
    if (!offered) {
        return;
    }
    ASSERT_NE(screen, nullptr);
    const QString output = u"moral per-pupil sheet (workbook)"_qs;
    const auto& items = m_moral->items();
    const std::array<int, 4> counts = m_moral->viewpointCounts();
    const QString folder = tests::testOutputFolder(kOutputs);
    bool first = true;
    EveryPupil(*screen, [&](int number) {
        const int id = m_book->PupilId(number);
        const tests::TeacherGradebook::Pupil* pupil = m_book->pupil(id);
        ASSERT_NE(pupil, nullptr) << number;
        std::vector<std::pair<QString, Cells>> books;
        const QString xlsx = folder + u"/personal-%1-%2.xlsx"_qs.arg(GetParam()).arg(number);
        QFile::remove(xlsx);
        m_prompts.answerFile(xlsx);
        press(*screen, personal::kWorkbook);
        QFile file(xlsx);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no workbook written for " << number;
        const std::shared_ptr<platform::spreadsheet::Workbook> book = platform::spreadsheet::readXlsx(file.readAll());
        ASSERT_TRUE(book && book->sheetCount() == 1);
        const QString sheetName =
            u"%1年%2組%3番 %4"_qs.arg(m_book->grade()).arg(m_book->className()).arg(number).arg(pupil->name);
        same(output, sheetName.left(31), book->sheet(0).name(), pupil->name + u" sheet name"_qs);
        books.emplace_back(u".xlsx"_qs, [book](int c, int r) {
            const platform::spreadsheet::Cell* cell = book->sheet(0).find(r + 1, c + 1);
            return cell ? cell->text : QString();
        });
        if (first) {
            first = false;
            const QString xls = folder + u"/personal-%1-%2.xls"_qs.arg(GetParam()).arg(number);
            QFile::remove(xls);
            m_prompts.answerFile(xls);
            press(*screen, personal::kWorkbook);
            ASSERT_TRUE(QFile::exists(xls));
            const QJsonArray sheets = tests::readWithXlrd(xls).value(u"sheets"_qs).toArray();
            ASSERT_EQ(sheets.size(), 1);
            auto cells = std::make_shared<std::map<std::pair<int, int>, QString>>();
            for (const QJsonValue& v : sheets.at(0).toObject().value(u"cells"_qs).toArray()) {
                const QJsonObject cell = v.toObject();
                (*cells)[{cell.value(u"c"_qs).toInt(), cell.value(u"r"_qs).toInt()}] =
                    cell.value(u"value"_qs).toString();
            }
            books.emplace_back(u".xls"_qs, [cells](int c, int r) {
                const auto found = cells->find({c, r});
                return found == cells->end() ? QString() : found->second;
            });
        }
        for (const auto& [kind, cell] : books) {
            same(output,
                 u"%1年 %2組 %3番　%4"_qs.arg(m_book->grade()).arg(m_book->className()).arg(number).arg(pupil->name),
                 cell(2, 0), pupil->name + u" title "_qs + kind);
            size_t k = 0;
            int row = 2;
            for (const int count : counts) {
                ++row;  // the viewpoint's heading
                for (int i = 0; i < count && k < items.size(); ++i, ++k, ++row) {
                    const auto tendency = m_moral->TendencyOf(id, items[k].number);
                    same(output, tendency ? tendency->text : QString(), cell(3, row),
                         u"%1 item %2 %3"_qs.arg(pupil->name).arg(items[k].number).arg(kind));
                    same(output, m_moral->LessonsOf(items[k].number), cell(5, row),
                         u"%1 item %2 教科書との関連 %3"_qs.arg(pupil->name).arg(items[k].number).arg(kind));
                }
            }
        }
    });
    said(output);
}

TEST_P(MoralFiguresTest, TheQuestionnaireShowsTheAnswersAsRead) {
    bool offered = false;
    auto* screen = open(app::kMoralHeartCheck, &offered);
    if (!offered) {
        return;
    }
    ASSERT_NE(screen, nullptr);
    const QString output = u"moral questionnaire (screen)"_qs;
    EveryPupil(*screen, [&](int number) {
        const int id = m_book->PupilId(number);
        const std::array<int, 60> answers = m_moral->answers(id);
        for (int slot = 0; slot < 60; ++slot) {
            QString ticked;
            for (int box = 1; box <= 3; ++box) {
                const auto* button = screen->itemAs<QAbstractButton>(heartcheck::kFirstBox + 3 * slot + box - 1);
                ASSERT_NE(button, nullptr);
                ticked += button->isChecked() ? QString::number(box) : QString();
            }
            const int a = answers[static_cast<size_t>(slot)];
            same(output, a > 0 ? QString::number(a) : QString(), ticked, u"%1 slot %2"_qs.arg(number).arg(slot));
        }
    });
    said(output);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MoralFiguresTest, testing::ValuesIn(tests::FigureSeeds()),
                         [](const testing::TestParamInfo<quint64>& info) {
                             return ClassName(info.param).toStdString();
                         });

}  // namespace moral_figures
}  // namespace moral::screens
