// A term in which a subject's only scored unit carries no 満点 (a 資料 part): nothing was measured, so the class has no
// 学級平均 and no mark for it, no pupil has a rate of it, his 総合 of the term is the mean of his other subjects, and
// the grade lines leave it out. The year is untouched.
//
// 算数: K1 (term 1, 知識 50), N2 (term 2, 資料 with 満点 0, every pupil 0). 国語: J2 (term 2, 読む 50).
// 青木 (0): K1 30, J2 40. 伊藤 (1): 31, 35. 上田 (2): 32, 45. 大野 (4): 34, 25. 江藤 (3) has left.
// By hand: 算数 term 1 and year 60, 62, 64, 68 %, the class 63 (127 of 200, or the mean of rates 63.5) B;
// 国語 term 2 80, 70, 90, 50 %, the class 72 (145 of 200, or 72.5) B; 総合 term 2 is 国語's, the grade's 72.5;
// 総合 年間 the mean of 国語 and 算数: 70.0, 66.0, 77.0, 59.0, the grade's 68.0.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/class/screens/ClassTallyScreen.h"
#include "reports/engine/CExReport.h"
#include "store/ClassXml.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/totals/GradeClasses.h"
#include "totals/screens/GradeTotalListScreen.h"

#include <QStringList>

#include <iostream>
#include <map>
#include <optional>

#include <gtest/gtest.h>

namespace tests {
namespace nothing_measured_term {
namespace {

constexpr int kJapanese = 10;
constexpr int kMaths = 30;
constexpr int kKnowledge = 302;
constexpr int kMaterial = 305;
constexpr int kReading = 106;

struct Pupil {
    int id;
    QString name;
    int k1;
    int j2;
};
const Pupil kPupils[] = {
    {0, u"青木"_qs, 30, 40}, {1, u"伊藤"_qs, 31, 35}, {2, u"上田"_qs, 32, 45}, {4, u"大野"_qs, 34, 25}};

// The class; `n2Scored` false leaves N2 without a score row: nothing measured either, by blanks.
FixtureClassOptions nothingMeasuredClass(bool absentAsZero, bool n2Scored) {
    FixtureClassOptions o;
    o.absentCountsAsZero = absentAsZero;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilRow(0, 1, u"1"_qs, u"青木"_qs, false) + PupilRow(1, 2, u"2"_qs, u"伊藤"_qs, false) +
                   PupilRow(2, 3, u"3"_qs, u"上田"_qs, false) + PupilRow(3, 4, u"4"_qs, u"江藤"_qs, true) +
                   PupilRow(4, 5, u"5"_qs, u"大野"_qs, false);
    o.extraViewpointKindRows = ViewpointKindRow(kKnowledge, u"知識"_qs, kMaths) +
                               ViewpointKindRow(kMaterial, u"資料"_qs, kMaths) +
                               ViewpointKindRow(kReading, u"読む"_qs, kJapanese);
    o.extraUnitRows = UnitRow(u"K1"_qs, kMaths, 11, 1, 4) + UnitRow(u"N2"_qs, kMaths, 12, 2, 5) +
                      UnitRow(u"J2"_qs, kJapanese, 13, 2, 5);
    o.extraCriteriaRows = CriteriaRow(u"K1"_qs, kKnowledge, 1, u"知識"_qs, kMaths, 50) +
                          CriteriaRow(u"N2"_qs, kMaterial, 1, u"資料"_qs, kMaths, 0, {80, 60, 40, 20}, 0) +
                          CriteriaRow(u"J2"_qs, kReading, 1, u"読む"_qs, kJapanese, 50);
    for (const int term : {0, 1, 2, 3}) {
        for (const int viewpoint : {kKnowledge, kMaterial}) {
            o.termViewpointRows += TermViewpointRow(term, kMaths, viewpoint);
        }
        o.termViewpointRows += TermViewpointRow(term, kJapanese, kReading);
        o.termSubjectRows += TermSubjectRow(term, kMaths) + TermSubjectRow(term, kJapanese);
    }
    for (const Pupil& p : kPupils) {
        o.unitScoreRows += ScoreRow(p.id, u"K1"_qs, kKnowledge, 1, p.k1, kMaths) +
                           ScoreRow(p.id, u"J2"_qs, kReading, 1, p.j2, kJapanese);
        if (n2Scored) {
            o.unitScoreRows += ScoreRow(p.id, u"N2"_qs, kMaterial, 1, 0, kMaths);
        }
    }
    o.gradeTotalRows = GradeTotalRow(u"1"_qs, 1, true, QString());
    o.extraTables = FixtureTable(store::classxml::kPupilUnitSentence1Table, {}) +
                    FixtureTable(store::classxml::kPupilUnitSentence2Table, {});
    return o;
}

using Table = std::vector<QStringList>;

Table TableOf(const reports::CReportPage& page) {
    Table rows;
    for (int r = 0; r <= page.lastUsedRow; ++r) {
        QStringList row;
        for (int c = 0; c <= page.lastUsedColumn; ++c) {
            const reports::CReportCell* cell = page.cellAt(c, r);
            row << (cell && cell->used ? cell->text.trimmed() : QString());
        }
        rows.push_back(row);
    }
    return rows;
}

QString At(const Table& t, int row, int column) {
    return row >= 0 && column >= 0 && row < static_cast<int>(t.size()) && column < t[static_cast<size_t>(row)].size()
               ? t[static_cast<size_t>(row)][column]
               : u"(no cell)"_qs;
}

int RowOf(const Table& t, int column, const QString& text, int from = 0) {
    for (int r = from; r < static_cast<int>(t.size()); ++r) {
        if (At(t, r, column) == text) {
            return r;
        }
    }
    return -1;
}

int ColumnOf(const Table& t, int row, const QString& text, int from = 0) {
    return row < 0 || row >= static_cast<int>(t.size())
               ? -1
               : static_cast<int>(t[static_cast<size_t>(row)].indexOf(text, from));
}

bool IsDash(const QString& text) {
    return text == u"-"_qs || text == u"－"_qs;
}

// A cell of rates or marks: its row's labels or the headings above it name a rate (到達度, ％) or a mark (評価).
bool OfRatesOrMarks(const Table& t, int row, int column) {
    const auto names = [](const QString& text) {
        return text.contains(u"到達度"_qs) || text.contains(u"評価"_qs) || text.contains(u'％') || text.contains(u'%');
    };
    for (int c = 0; c < std::min(column, 4); ++c) {
        if (names(At(t, row, c))) {
            return true;
        }
    }
    for (int r = 0; r < row; ++r) {
        if (names(At(t, r, column))) {
            return true;
        }
    }
    return false;
}

// A screen that shows a class tally or a grade list, as the registry makes it.
bool ShowsATally(int id) {
    platform::ui::Dialog asking{id, platform::ui::WindowKind::Screen};
    const std::unique_ptr<platform::ui::Dialog> made = app::MakeScreen(id, asking);
    return dynamic_cast<reports::classscreens::ClassTallyScreen*>(made.get()) ||
           dynamic_cast<totals::screens::GradeTotalListScreen*>(made.get());
}

class NothingMeasuredTermTest : public ClassFixtureTest {
protected:
    // Opens the class with the grade-total page shown, or only logged into.
    void openClass(bool absentAsZero, bool n2Scored, bool gradeTotalPage = true) {
        ClassFixtureTest::SetUp();
        const QString archive = writeFixtureClass(nothingMeasuredClass(absentAsZero, n2Scored));
        if (gradeTotalPage) {
            opened = totals::OpenGradeTotalPage(archive);
            ASSERT_NE(opened.frame, nullptr);
            return;
        }
        program::RegisterProgramScreens();
        opened.frame = MakeProgramFrame();
        ASSERT_NE(opened.frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*opened.frame, archive));
        SetupMenuAfterLogin(*opened.frame);
        opened.frame->resize(app::kClientWidth, app::kClientHeight + 24);
        opened.frame->show();
        SettleEvents();
    }
    void closeClass() {
        totals::CloseGradeTotalFrame(opened);
        ClassFixtureTest::TearDown();
    }
    // The page of a grade list as the grade-total page's button shows it.
    std::optional<Table> gradeList(int button) {
        app::CMenuPage* page = opened.frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::GradeTotal);
        if (!page || !PressButton(*page, button)) {
            return std::nullopt;
        }
        SettleEvents();
        auto* screen = dynamic_cast<totals::screens::GradeTotalListScreen*>(opened.frame->ShellState().subScreen());
        if (!screen || !screen->definition()) {
            return std::nullopt;
        }
        return TableOf(*screen->definition()->book()->pageAt(0));
    }
    totals::GradeTotalFrame opened;
};

TEST_F(NothingMeasuredTermTest, TheGradeListsShowNoFigureOfATermWithoutFullMarks) {
    for (const bool absentAsZero : {true, false}) {
        SCOPED_TRACE(absentAsZero ? "absences count 0" : "absences left out");
        openClass(absentAsZero, true);
        {
            const std::optional<Table> list = gradeList(app::kGradeClassList);
            ASSERT_TRUE(list);
            const Table& t = *list;
            // Columns: the subject's name over its viewpoints and 学級平均; rows: the class's terms, each a rate row
            // and a mark row below it, then the 学年平均 pair.
            const int subjects = RowOf(t, 0, u"クラス"_qs);
            const int japanese = ColumnOf(t, subjects, u"国語"_qs);
            const int maths = ColumnOf(t, subjects, u"算数"_qs);
            const int mathsAverage = ColumnOf(t, subjects + 1, u"学級平均"_qs, maths);
            const int japaneseAverage = ColumnOf(t, subjects + 1, u"学級平均"_qs, japanese);
            const int classRow = RowOf(t, 0, u"3年　1組"_qs);
            ASSERT_GE(mathsAverage, 0) << "no 算数 学級平均";
            ASSERT_GE(classRow, 0);
            const int term2 = RowOf(t, 1, u"2"_qs, classRow);
            const int year = RowOf(t, 1, u"年間"_qs, classRow);
            const int grade = RowOf(t, 0, u"学年平均"_qs);
            const struct {
                const char* what;
                int row;
                int column;
                QString rate;  // "-" for none
                QString mark;  // "－" for none
            } cells[] = {
                {"算数 term 2", term2, mathsAverage, u"-"_qs, u"－"_qs},
                {"算数 term 2 資料", term2, ColumnOf(t, subjects + 1, u"資料"_qs, maths), u"-"_qs, u"－"_qs},
                {"国語 term 2", term2, japaneseAverage, u"72"_qs, u"B"_qs},
                {"算数 year", year, mathsAverage, u"63"_qs, u"B"_qs},
                {"学年平均 算数 year", grade, mathsAverage, u"63"_qs, u"B"_qs},
            };
            for (const auto& c : cells) {
                EXPECT_EQ(At(t, c.row, c.column), c.rate) << c.what;
                EXPECT_EQ(At(t, c.row + 1, c.column), c.mark) << c.what;
            }
        }
        {
            const std::optional<Table> list = gradeList(app::kGradePupilList);
            ASSERT_TRUE(list);
            const Table& t = *list;
            const int heads = RowOf(t, 0, u"順位"_qs);
            ASSERT_GE(heads, 0);
            const int overall = ColumnOf(t, heads, u"総合"_qs);
            const int maths = ColumnOf(t, heads, u"算数"_qs);
            ASSERT_GE(overall, 0);
            ASSERT_GE(maths, 0);
            // Each group's columns: terms 1, 2, 3 and 年間.
            const int term2 = 1, year = 3;
            const struct {
                QString name;
                QString overall2, overallYear;
            } rows[] = {
                {u"青木"_qs, u"80.0"_qs, u"70.0"_qs},
                {u"伊藤"_qs, u"70.0"_qs, u"66.0"_qs},
                {u"上田"_qs, u"90.0"_qs, u"77.0"_qs},
                {u"大野"_qs, u"50.0"_qs, u"59.0"_qs},
            };
            for (const auto& r : rows) {
                const int row = RowOf(t, 1, r.name, heads);
                ASSERT_GE(row, 0) << r.name.toStdString();
                EXPECT_EQ(At(t, row, maths + term2), QString()) << r.name.toStdString();
                EXPECT_EQ(At(t, row, overall + term2), r.overall2) << r.name.toStdString();
                EXPECT_EQ(At(t, row, overall + year), r.overallYear) << r.name.toStdString();
            }
            // The grade line, above the pupils (below the headings) and again below them.
            const int gradeBelow = RowOf(t, 0, u"学年平均"_qs, heads);
            ASSERT_GE(gradeBelow, 0);
            for (const int row : {heads + 2, gradeBelow}) {
                SCOPED_TRACE(testing::Message() << "grade line on row " << row);
                EXPECT_EQ(At(t, row, maths + term2), QString());
                EXPECT_EQ(At(t, row, overall + term2), u"72.5"_qs);
                EXPECT_EQ(At(t, row, overall + year), u"68.0"_qs);
            }
        }
        closeClass();
    }
}

// The screens of the class-report, school-support and grade-total pages that show a tally, as their buttons open
// them on 算数 of term 2, for a class whose N2 has scores of 0 out of no 満点 and for the same class with N2 left
// blank: both measured nothing in 算数 term 2, so wherever the blank class prints nothing, the other prints no rate or
// mark either. Only a cell of points may read 0 there: 0 points out of 0 is what was entered.
TEST_F(NothingMeasuredTermTest, NoClassReportPrintsAFigureOfNothingMeasured) {
    const std::pair<classcontext::MainMenuPage, int> pages[] = {
        {classcontext::MainMenuPage::ClassReport, app::kClassReportPage},
        {classcontext::MainMenuPage::GradeTotal, app::kGradeTotalPage},
        // Last: the page opens its list of opinions first, which this class cannot save when left.
        {classcontext::MainMenuPage::SchoolSupport, app::kSchoolSupportPage},
    };
    QStringList faults;
    std::map<int, int> differences;  // screen → cells where the two classes differ
    int screens = 0;
    for (const bool absentAsZero : {true, false}) {
        std::map<int, Table> shown[2];  // [n2 scored] screen → its page
        for (const bool n2Scored : {false, true}) {
            openClass(absentAsZero, n2Scored, false);
            app::CMainBase* menu = opened.frame->ShellState().mainMenu();
            classcontext::ClassScreenSettings& s = opened.frame->ClassContext().screen();
            for (const auto& [slot, pageId] : pages) {
                for (const int id : app::RegisteredScreenIds()) {
                    app::CMenuPage* page = menu->page(slot);
                    if (!page) {
                        continue;
                    }
                    for (const app::CMenuPage::PageScreen& entry : page->screens()) {
                        if (entry.dialogId != id || !ShowsATally(id)) {
                            continue;
                        }
                        s.setCurrentTermPosition(1);
                        for (size_t i = 0; i < s.classSubjects.size(); ++i) {
                            if (s.classSubjects[i].subjectCode == kMaths) {
                                s.setCurrentSubjectPosition(static_cast<int>(i));
                            }
                        }
                        platform::ui::Dialog* screen = OpenMenuScreen(*opened.frame, pageId, entry.command);
                        const reports::CReportPage* sheet = nullptr;
                        if (auto* tally = dynamic_cast<reports::classscreens::ClassTallyScreen*>(screen);
                            tally && tally->report() && tally->report()->book()) {
                            sheet = tally->report()->book()->pageAt(0);
                        } else if (auto* list = dynamic_cast<totals::screens::GradeTotalListScreen*>(screen);
                                   list && list->definition()) {
                            sheet = list->definition()->book()->pageAt(0);
                        }
                        if (sheet) {
                            shown[n2Scored][id] = TableOf(*sheet);
                        }
                    }
                }
            }
            closeClass();
        }
        EXPECT_EQ(shown[0].size(), shown[1].size());
        for (const auto& [id, blank] : shown[0]) {
            ++screens;
            const auto other = shown[1].find(id);
            if (other == shown[1].end()) {
                faults << u"screen %1 shows no page with N2 scored"_qs.arg(id);
                continue;
            }
            const Table& scored = other->second;
            for (int r = 0; r < static_cast<int>(std::max(blank.size(), scored.size())); ++r) {
                const int columns =
                    std::max(r < static_cast<int>(blank.size()) ? blank[static_cast<size_t>(r)].size() : 0,
                             r < static_cast<int>(scored.size()) ? scored[static_cast<size_t>(r)].size() : 0);
                for (int c = 0; c < columns; ++c) {
                    const QString was = At(blank, r, c), is = At(scored, r, c);
                    if (was == is) {
                        continue;
                    }
                    ++differences[id];
                    const bool nothing = was.isEmpty() || was == u"(no cell)"_qs || IsDash(was);
                    if (nothing && (is != u"0"_qs || OfRatesOrMarks(scored, r, c))) {
                        faults << u"screen %1, absences as 0 %2, row %3 column %4: \"%5\" where nothing was measured"_qs
                                      .arg(id)
                                      .arg(absentAsZero)
                                      .arg(r)
                                      .arg(c)
                                      .arg(is);
                    }
                }
            }
        }
    }
    std::cout << "[ nothing measured term ] " << screens << " screen pages compared;";
    for (const auto& [id, n] : differences) {
        std::cout << " " << id << ": " << n << " cells differ";
    }
    std::cout << "\n";
    EXPECT_GE(screens, 2 * 5) << "the class reports and both grade lists, each absence setting";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

}  // namespace
}  // namespace nothing_measured_term
}  // namespace tests
