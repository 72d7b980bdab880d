// The three score screens on classes of the sizes a school has (45 and 50 pupils, the latter numbered up to 100,
// two and three terms, 欠席の扱い on and off) and on the awkward class (pupils numbered out of order, a transferred
// pupil, absences, a part not entered, a unit evaluated before its test is scored, a unit weighted 200, 言語 merged
// and apart): every subject, term and unit. What each screen shows is compared with a computation of the rules done
// here from the class's rows, apart from the program's, and with what a teacher expects of a gradebook: every pupil
// once, no score above its full marks, totals that add up, averages between the smallest and the largest value, the
// same figure alike on every screen.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CScoreEvalBase.h"
#include "app/CShellState.h"
#include "app/ClientArea.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "scores/CScorePoint.h"
#include "scores/CScoreSubject.h"
#include "scores/ScoreScreenIds.h"
#include "scores/TallyHeading.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <tuple>

namespace tests {

namespace {

// Works out from the rows of a generated class what the three score screens must show, then drives
// the program's frame and compares. readClass turns the archive into rows; the helpers after it
// build on each other, from the columns of a unit to those of a tally, its cells and its class
// figures. In the parameterised test the per-unit-test screen comes first, because the texts it
// showed are kept and the tallies are held against them. The second test enters one score and one
// absence on each screen, saves, and compares the archive before and after.
constexpr int kStatusBarHeight = 24;
// Compared with subject codes; the three constants below are compared with viewpoint codes, so the
// two kinds must not be mixed.
constexpr int kJapanese = 10;
constexpr int kLanguage = 105;
constexpr int kKanji = 151;
constexpr int kWords = 152;
// What a tally shows in the cell of an absent pupil. The per-unit-test screen leaves such cells
// blank, so comparisons between the screens step over this text.
const QString kAbsent = u"欠"_qs;

// readClass fills this by position, as it does Unit and Column, so a member moved or put in
// between shifts the values without an error where the types agree.
struct Pupil {
    int id = 0;
    int number = 0;
    int entryOrder = 0;
    QString name;
    bool transferred = false;
};

// Both term numbers are kept, one for each division of the year; termUnits reads the one that fits
// the case and ignores the other.
struct Unit {
    QString code;
    QString name;
    QString count;  // 回数
    int subject = 0;
    int order = 0;  // 実施順
    int threeTerm = 0;
    int twoTerm = 0;
    bool used = false;
    bool subTest = false;
};

// A scored viewpoint column of a unit.
struct Column {
    // Unit, viewpoint and rank together name a column. With the pupil's id in front they form the
    // key of ClassRows::scores and of the maps in which the test keeps what the screens showed.
    QString unit;
    int viewpoint = 0;
    int rank = 0;
    bool back = false;
    int fullMarks = 0;
    QString name;
};

// What the class holds, read from its "class.xml" as rows.
struct ClassRows {
    // The index in this vector is the row expected on every screen, so its order is part of what
    // is tested.
    std::vector<Pupil> listed;  // active pupils by 得点入力順, 出席番号, 児童管理番号
    std::vector<Unit> units;
    std::map<QString, std::vector<Column>> columnsOf;  // by unit, in ランク order, the attitude viewpoint left out
    // A negative value is a row that holds no score. score() gives the same blank for it as for a
    // missing row, while the save test tells the two apart.
    std::map<std::tuple<int, QString, int, int>, int> scores;  // pupil, unit, viewpoint, rank
    std::set<std::pair<int, QString>> absent;                  // pupil, unit
    // Affects the class average alone: classTotals then counts an absent pupil in the divisor, and
    // the class total stays as it was.
    bool absentCountsAsZero = false;
    bool merged = false;

    const Unit* unit(const QString& code) const {
        for (const Unit& u : units) {
            if (u.code == code) {
                return &u;
            }
        }
        return nullptr;
    }
    // The text a screen shows for a pupil's score: "" when none was entered.
    QString score(int pupil, const Column& c) const {
        // Only a negative value or a missing row gives a blank: a stored -1 shows "", a stored 0
        // shows "0" and counts as a score in the totals.
        const auto s = scores.find({pupil, c.unit, c.viewpoint, c.rank});
        return s == scores.end() || s->second < 0 ? QString() : QString::number(s->second);
    }
    // Absence is kept per unit and not per column, so one entry covers all the unit's viewpoints.
    bool isAbsent(int pupil, const QString& unitCode) const { return absent.contains({pupil, unitCode}); }
};

// Passes one cursor over the tables in turn; a table that cannot be selected leaves its part of
// the result empty. A document that does not open is recorded as a non-fatal failure and gives
// empty rows, since a function returning a value cannot use the ASSERT macros; the checks in the
// tests then stop on the missing pupils or settings.
ClassRows readClass(const QString& archive) {
    ClassRows c;
    store::XmlTableCursor x;
    if (!classdata::OpenDocument(x, archive, u"class.xml"_qs)) {
        ADD_FAILURE() << "class.xml";
        return c;
    }
    if (x.Select(u"名簿"_qs)) {
        for (; x.HasRow(); x.MoveNext()) {
            // A pupil without a 得点入力順 is left out as well as one who has left. Both must go before
            // the sort, or every row below them would be compared with the wrong pupil.
            if (!x.GetString(u"得点入力順"_qs).isEmpty() && x.GetInt(u"転出フラグ"_qs) == 0) {
                c.listed.push_back({x.GetInt(u"児童管理番号"_qs), x.GetInt(u"出席番号"_qs), x.GetInt(u"得点入力順"_qs),
                                    x.GetString(u"氏名"_qs), false});
            }
        }
    }
    std::stable_sort(c.listed.begin(), c.listed.end(), [](const Pupil& a, const Pupil& b) {
        return std::tie(a.entryOrder, a.number, a.id) < std::tie(b.entryOrder, b.number, b.id);
    });
    if (x.Select(u"単元情報"_qs)) {
        for (; x.HasRow(); x.MoveNext()) {
            c.units.push_back({x.GetString(u"単元コード"_qs), x.GetString(u"単元名"_qs), x.GetString(u"回数"_qs),
                               x.GetInt(u"教科コード"_qs), x.GetInt(u"実施順"_qs), x.GetInt(u"実施時期三学期制"_qs),
                               x.GetInt(u"実施時期前後期制"_qs), x.GetString(u"使用フラグ"_qs) == u"1",
                               x.GetString(u"サブテスト"_qs) == u"1"});
        }
    }
    if (x.Select(u"単元観点評価"_qs)) {
        for (; x.HasRow(); x.MoveNext()) {
            const QString name = x.GetString(u"観点名"_qs);
            // The name of the attitude viewpoint depends on the subject, so the code is looked at
            // first. Skipping the row here keeps it out of every expected column, full mark and
            // total at once.
            if (name == (x.GetInt(u"教科コード"_qs) == 50 ? u"態度"_qs : u"関意態"_qs)) {
                continue;
            }
            c.columnsOf[x.GetString(u"単元コード"_qs)].push_back(
                {x.GetString(u"単元コード"_qs), x.GetInt(u"観点コード"_qs), x.GetInt(u"ランク"_qs),
                 x.GetString(u"裏フラグ"_qs) == u"1", x.GetInt(u"満点"_qs), name});
        }
    }
    // The screens' columns are matched by index, so the rank order settled here decides which
    // score is expected where. Columns of equal rank keep the order of their rows.
    for (auto& [unit, columns] : c.columnsOf) {
        std::stable_sort(columns.begin(), columns.end(),
                         [](const Column& a, const Column& b) { return a.rank < b.rank; });
    }
    if (x.Select(u"単元別得点"_qs)) {
        for (; x.HasRow(); x.MoveNext()) {
            // Should the same pupil, unit, viewpoint and rank occur twice, the first row counts
            // and the later one is ignored.
            c.scores.try_emplace({x.GetInt(u"児童管理番号"_qs), x.GetString(u"単元コード"_qs),
                                  x.GetInt(u"観点コード"_qs), x.GetInt(u"ランク"_qs)},
                                 x.GetInt(u"得点"_qs));
        }
    }
    if (x.Select(u"単元別出欠"_qs)) {
        for (; x.HasRow(); x.MoveNext()) {
            // Only rows flagged "1" are kept, so a pupil with no row and a pupil with another flag
            // both count as present.
            if (x.GetString(u"欠席フラグ"_qs) == u"1") {
                c.absent.emplace(x.GetInt(u"児童管理番号"_qs), x.GetString(u"単元コード"_qs));
            }
        }
    }
    // Without this table both settings stay false. The parameterised test checks them against its
    // case before it uses them, because every expected figure for 言語 and for absences depends on
    // them.
    if (x.Select(u"アプリケーション状態"_qs)) {
        c.absentCountsAsZero = x.GetString(u"欠席の扱い"_qs) == u"1";
        c.merged = x.GetString(u"言語と漢字言葉"_qs) == u"1";
    }
    x.Close();
    return c;
}

// The rules of the screens, worked out apart from the program's.

// 国語 shows 言語 in place of 漢字 and 言葉 while they are merged, the parts in place of 言語 while they are not; what
// a unit lacks has nothing to stand in for it.
bool shown(const ClassRows& c, int subject, const Column& column) {
    if (subject != kJapanese) {
        return true;
    }
    // Both flags describe the whole unit, since whether one column is shown depends on which
    // others the unit has. The lookup with at() needs a unit that has columns; shownColumns passes
    // a column out of that very list.
    bool language = false;
    bool parts = false;
    for (const Column& other : c.columnsOf.at(column.unit)) {
        language = language || other.viewpoint == kLanguage;
        parts = parts || other.viewpoint == kKanji || other.viewpoint == kWords;
    }
    // A unit with 105, 151 and 152 shows 105 alone while merged, and 151 and 152 while apart. A
    // unit with only 151 shows it even when merged, because language is false; a unit with only
    // 105 shows it even when apart, because parts is false.
    if (column.viewpoint == kKanji || column.viewpoint == kWords) {
        return !c.merged || !language;
    }
    return column.viewpoint != kLanguage || c.merged || !parts;
}

// The subject's used units of the term (pre-tests left out), by 実施順.
std::vector<const Unit*> termUnits(const ClassRows& c, int subject, int term, int termDivision) {
    // The pointers lead into c.units, so the result is good only as long as the ClassRows it came
    // from lives and its units are not changed.
    std::vector<const Unit*> units;
    for (const Unit& u : c.units) {
        // A division of 3 reads the three-term number and any other value the two-term number. The
        // same unit can therefore belong to different terms in different cases.
        if (u.subject == subject && u.used && !u.subTest && (termDivision == 3 ? u.threeTerm : u.twoTerm) == term) {
            units.push_back(&u);
        }
    }
    // Units with the same 実施順 are ordered by code, which gives a fixed order to compare with the
    // entries of the unit choice index by index.
    std::stable_sort(units.begin(), units.end(), [](const Unit* a, const Unit* b) {
        return std::tie(a->order, a->code) < std::tie(b->order, b->code);
    });
    return units;
}

// Keeps the rank order of columnsOf and returns copies. A unit with no scored viewpoint has no
// entry in the map and gives an empty vector, which callers take as a unit without columns.
std::vector<Column> shownColumns(const ClassRows& c, int subject, const QString& unit) {
    std::vector<Column> columns;
    const auto all = c.columnsOf.find(unit);
    if (all == c.columnsOf.end()) {
        return columns;
    }
    for (const Column& column : all->second) {
        if (shown(c, subject, column)) {
            columns.push_back(column);
        }
    }
    return columns;
}

// A column of a tally: a unit's viewpoint column, or the total of the group before it.
struct TallyColumn {
    // Decides which members count: a score column fills column and leaves group empty, a total
    // does the reverse. Code that loops over group therefore does nothing for a score column.
    bool total = false;
    Column column;           // a score column
    std::vector<int> group;  // a total: the indexes of its group's score columns
    QString unitCode;        // the unit (a unit tally's total: the unit it closes)
};

// Each index is taken from out.size() just before its column is added, so it is the column's final
// place. By unit, A with two columns and B with one give A1, A2, total of {0, 1}, B1, total of
// {3}. By viewpoint, if A has viewpoints 1 and 2 and B has 1, the order is A/1, B/1, total of {0,
// 1}, A/2, total of {3}.
std::vector<TallyColumn> tallyColumns(const ClassRows& c, int subject, const std::vector<const Unit*>& units,
                                      bool byUnit) {
    std::vector<TallyColumn> out;
    // An empty group gets no total, so a unit without shown columns leaves no trace in the tally.
    // The group is emptied after its total is added; otherwise the next total would take in these
    // columns too.
    const auto close = [&out](std::vector<int>& group, const QString& unit) {
        if (!group.empty()) {
            out.push_back({true, {}, group, unit});
            group.clear();
        }
    };
    std::vector<int> group;
    if (byUnit) {
        for (const Unit* u : units) {
            for (const Column& column : shownColumns(c, subject, u->code)) {
                group.push_back(static_cast<int>(out.size()));
                out.push_back({false, column, {}, u->code});
            }
            close(group, u->code);
        }
        return out;
    }
    // The set puts the viewpoints in ascending order and holds each once, however many units share
    // it; both decide the order of the groups.
    std::set<int> viewpoints;
    for (const Unit* u : units) {
        for (const Column& column : shownColumns(c, subject, u->code)) {
            viewpoints.insert(column.viewpoint);
        }
    }
    for (const int viewpoint : viewpoints) {
        for (const Unit* u : units) {
            for (const Column& column : shownColumns(c, subject, u->code)) {
                if (column.viewpoint == viewpoint) {
                    group.push_back(static_cast<int>(out.size()));
                    out.push_back({false, column, {}, u->code});
                }
            }
        }
        // The total of a viewpoint runs over several units, so it carries no unit code. Only the
        // totals of the unit tally are looked up by unit later.
        close(group, {});
    }
    return out;
}

// What a tally shows in a pupil's cell of a column.
QString tallyCell(const ClassRows& c, const std::vector<TallyColumn>& columns, size_t at, const Pupil& pupil,
                  bool byUnit) {
    const TallyColumn& t = columns[at];
    if (!t.total) {
        // Absence goes before the score: a score still stored for an absent pupil is not expected
        // on the screen.
        return c.isAbsent(pupil.id, t.column.unit) ? kAbsent : c.score(pupil.id, t.column);
    }
    int sum = 0;
    bool any = false;
    bool absent = false;
    // The calls go one level deep, because a group lists score columns and no totals.
    for (const int i : t.group) {
        const QString cell = tallyCell(c, columns, static_cast<size_t>(i), pupil, byUnit);
        if (cell == kAbsent) {
            absent = true;
        } else if (!cell.isEmpty()) {
            sum += cell.toInt();
            any = true;
        }
    }
    // A number wins over an absence: cells of 8, 欠 and blank give "8". Without any number, an
    // absence gives 欠 on the unit tally but a blank on the viewpoint tally, and cells that are all
    // blank give a blank on both.
    return any ? QString::number(sum) : (byUnit && absent ? kAbsent : QString());
}

// The class total and average of a column: the numbers shown, each counting one pupil, and with 欠席の扱い an absent
// pupil (of a total: absent in some column of the group) counting as 0.
std::pair<QString, QString> classTotals(const ClassRows& c, const std::vector<TallyColumn>& columns, size_t at,
                                        bool byUnit) {
    // With shown cells of 8, 7 and 欠 the sum is 15. If absences count as zero the divisor is 3 and
    // the average 5; if not, the divisor is 2 and the integer division cuts 7.5 down to 7. A pupil
    // with a blank cell and no absence is in neither figure.
    int sum = 0;
    int count = 0;
    bool any = false;
    for (const Pupil& pupil : c.listed) {
        const QString cell = tallyCell(c, columns, at, pupil, byUnit);
        if (!cell.isEmpty() && cell != kAbsent) {
            sum += cell.toInt();
            ++count;
            any = true;
            continue;
        }
        // On the viewpoint tally the total of a pupil who was absent and has no score is blank, so
        // the text alone does not tell the absence. The group's own cells are asked as well; for a
        // score column the group is empty and the cell decides.
        bool absent = cell == kAbsent;
        for (const int i : columns[at].group) {
            absent = absent || tallyCell(c, columns, static_cast<size_t>(i), pupil, byUnit) == kAbsent;
        }
        if (absent && c.absentCountsAsZero) {
            ++count;
        }
    }
    // A column without a single number shows no class figures, even when absent pupils have raised
    // count. This also keeps the division below from a count of zero, since any is set only
    // together with an increment.
    if (!any) {
        return {};
    }
    return {QString::number(sum), QString::number(sum / count)};
}

// One class to build and the settings it must come out with. The name also goes into the picture
// files and, without its hyphens, into the name of the test.
struct SizeCase {
    const char* name;
    int pupils;  // 0: the awkward class
    int terms;
    bool absentCountsAsZero;
    bool merged;
    // Stands last with a default, so a case that does not care about the levels can leave it out.
    int levels = 3;
};

class ScoreClassSizesTest : public ::testing::TestWithParam<SizeCase> {
protected:
    // The frame goes before the services it was made with are forgotten. Since m_prompts is
    // declared after m_frame it would be destroyed first; the reset here ends the frame while the
    // prompter still exists. It does nothing when a test has already dropped its frame.
    void TearDown() override {
        m_frame.reset();
        ForgetProgramFrameServices();
    }

    // Gives null when no subscreen is open or when the open one is not a score screen, so callers
    // need only the one check.
    scores::CScoreSubjectBase* shownScreen() const {
        return dynamic_cast<scores::CScoreSubjectBase*>(m_frame->ShellState().subScreen());
    }
    // The screen of the mode for the subject, on the score page as the teacher reaches it.
    scores::CScoreSubjectBase* openScreen(int subject, scores::EntryMode mode) {
        // The subject is set in the class context before the page opens, because the button
        // pressed further down is the one of the current subject.
        m_frame->ClassContext().SelectSubject(subject);
        if (!OpenMenuScreen(*m_frame, app::kScorePage)) {
            return nullptr;
        }
        auto* page = dynamic_cast<app::CScoreEvalBase*>(m_frame->ShellState().mainMenu()->pageOfId(app::kScorePage));
        if (!page) {
            return nullptr;
        }
        page->SelectCurrentSubjectButton();
        SettleEvents();
        scores::CScoreSubjectBase* screen = shownScreen();
        if (screen && screen->entryMode() != mode) {
            // The entries of the choice count from 0 and the modes from 1. After the switch the
            // screen is looked up again, so the pointer taken before it is not used any more.
            screen->itemAs<QComboBox>(scores::kInputModeChoice)->setCurrentIndex(mode - 1);
            SettleEvents();
            screen = shownScreen();
        }
        // Subject and mode are both checked, so a screen left open for another subject is not
        // taken for the one asked for. The caller gets null and decides whether to pass over the
        // subject or to fail.
        return screen && screen->subjectCode() == subject && screen->entryMode() == mode ? screen : nullptr;
    }

    std::unique_ptr<app::CMainFrame> m_frame;
    ScriptedPrompter m_prompts;
};

// The last row and the last column of the grid can be brought into its view.
void expectReachable(controls::CExGrid& grid, const QString& lastColumn, int rows, const char* what) {
    // Without rows there is no last cell to look for, and rows - 1 would be -1.
    if (rows == 0) {
        return;
    }
    grid.EnsureCellVisibleByName(lastColumn, rows - 1);
    const controls::GridCell* cell = grid.GetCell(lastColumn, rows - 1);
    ASSERT_NE(cell, nullptr) << what;
    const QPoint at = grid.GetCellOrigin(cell);
    // The whole height of the row must be in view, with one pixel to spare: with a row of 20 in a
    // grid of 400, y may be 381 but not 382. Across, only the left edge of the cell has to lie
    // inside the grid.
    EXPECT_TRUE(at.y() >= 0 && at.y() + grid.rowHeight() <= grid.height() + 1 && at.x() >= 0 && at.x() < grid.width())
        << what << ": the last cell is out of view at " << at.x() << "," << at.y();
}

}  // namespace

TEST_P(ScoreClassSizesTest, EveryScreenShowsEveryPupilOnceWithTheFiguresOfTheRules) {
    const SizeCase& size = GetParam();
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    // A count of 0 takes the awkward class, whose options come complete from AwkwardClass. The
    // other cases start from the defaults and are filled in below.
    FullClassOptions options = size.pupils == 0
                                   ? AwkwardClass(size.terms, size.levels, size.absentCountsAsZero, size.merged)
                                   : FullClassOptions{};
    if (size.pupils != 0) {
        options.pupils = size.pupils;
        options.termDivision = size.terms;
        options.evaluationLevels = size.levels;
        options.absentCountsAsZero = size.absentCountsAsZero;
        options.languageMerged = size.merged;
        if (size.pupils == 50) {
            // The last two carry the numbers 99 and 100.
            for (int i = 1; i <= 48; ++i) {
                options.attendanceNumbers.push_back(i);
            }
            options.attendanceNumbers.insert(options.attendanceNumbers.end(), {99, 100});
        }
    }
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    // Read before the frame opens the archive, so the expected figures rest on the class as it was
    // made and not on anything the program might write.
    const ClassRows c = readClass(made->archive);
    // If the settings did not reach the archive, all that follows would be worked out for another
    // case than the one named, so the test stops here.
    ASSERT_EQ(c.absentCountsAsZero, size.absentCountsAsZero);
    ASSERT_EQ(c.merged, size.merged);
    program::RegisterProgramScreens();
    m_frame = MakeProgramFrame();
    ASSERT_TRUE(m_frame && OpenClassInFrame(*m_frame, made->archive));
    SetupMenuAfterLogin(*m_frame);
    // The size decides what the grids have in view, and with it the result of expectReachable and
    // the pictures.
    m_frame->resize(app::kClientWidth, app::kClientHeight + kStatusBarHeight);
    m_frame->show();
    SettleEvents();

    const int rows = static_cast<int>(c.listed.size());
    // The rows readClass dropped must be just the transferred pupils. The loops below use rows as
    // the bound for c.listed and for the grids alike.
    ASSERT_EQ(rows, size.pupils == 0 ? options.pupils - static_cast<int>(options.transferred.size()) : size.pupils);

    // Figures compared per screen, and what each screen showed by pupil, unit and column for the others.
    std::map<QString, int> figures;
    // Holds the texts the screen showed, not the expected ones, so that the tallies are later
    // compared with the screen itself. The key uses the pupil's id, which does not depend on the
    // row.
    std::map<std::tuple<int, QString, int, int>, QString> perTestCells;  // pupil, unit, viewpoint, rank
    std::map<std::pair<int, QString>, QString> perTestTotals;            // pupil, unit
    std::map<std::tuple<int, QString, int, int>, QString> tallyCells;
    int unitsSeen = 0;

    // ---- the per-unit-test screen, unit by unit
    for (const int subject : made->subjects) {
        scores::CScoreSubjectBase* base = openScreen(subject, scores::kPerTestMode);
        if (!base) {
            continue;  // a subject the page has no button for
        }
        auto* screen = dynamic_cast<scores::CScoreSubject*>(base);
        ASSERT_NE(screen, nullptr);
        auto* terms = screen->itemAs<QComboBox>(app::kTermChoice);
        ASSERT_EQ(terms->count(), size.terms);
        for (int term = 0; term < terms->count(); ++term) {
            terms->setCurrentIndex(term);
            SettleEvents();
            // The term is asked of the screen instead of being derived from the index in the
            // choice, so the expected units belong to the term it really shows.
            const std::vector<const Unit*> units = termUnits(c, subject, screen->termCode(), size.terms);
            auto* unitChoice = screen->itemAs<QComboBox>(app::kUnitChoice);
            // Has to stop the test on a difference, because the loop below uses the index in the
            // choice to reach into units.
            ASSERT_EQ(unitChoice->count(), static_cast<int>(units.size())) << subject << " term " << term;
            for (int u = 0; u < unitChoice->count(); ++u) {
                unitChoice->setCurrentIndex(u);
                SettleEvents();
                const Unit& unit = *units[static_cast<size_t>(u)];
                ASSERT_EQ(screen->currentUnitCode(), unit.code);
                ++unitsSeen;
                std::vector<Column> columns = shownColumns(c, subject, unit.code);
                // The screen has five score columns, so a unit with seven is compared by its first
                // five, and the sums below cover those alone. Taking the minimum means the vector
                // is only shortened, never filled up with empty columns.
                columns.resize(std::min<size_t>(columns.size(), 5));
                const std::string where = unit.code.toStdString();
                // The headings: names, full marks and their sum.
                int fullMarks = 0;
                // Runs over all five places and expects blanks past the last column, so a heading
                // left over from the unit shown before is found.
                for (size_t i = 0; i < 5; ++i) {
                    const bool has = i < columns.size();
                    EXPECT_EQ(screen->itemText(scores::kNameLabels[i]), has ? columns[i].name : QString()) << where;
                    EXPECT_EQ(screen->itemText(scores::kPointsLabels[i]),
                              has ? QString::number(columns[i].fullMarks) : QString())
                        << where;
                    fullMarks += has ? columns[i].fullMarks : 0;
                    figures[u"per-unit-test"_qs] += 2;
                }
                EXPECT_EQ(screen->itemText(scores::kTotalPointsLabel),
                          columns.empty() ? QString() : QString::number(fullMarks))
                    << where;
                ++figures[u"per-unit-test"_qs];

                const controls::CExGrid& grid = screen->grid();
                ASSERT_EQ(grid.GetRowCount(), rows) << where;
                for (int r = 0; r < rows; ++r) {
                    const Pupil& pupil = c.listed[static_cast<size_t>(r)];
                    const auto text = [&](const QString& column) {
                        return grid.GetCellText(column, r).value_or(u"<none>"_qs);
                    };
                    EXPECT_EQ(text(u"番号"_qs), QString::number(pupil.number)) << where << " row " << r;
                    EXPECT_EQ(text(u"氏名"_qs), pupil.name) << where << " row " << r;
                    const bool absent = c.isAbsent(pupil.id, unit.code);
                    EXPECT_EQ(text(u"欠席"_qs).left(1), absent ? u"1"_qs : u"0"_qs) << where << " row " << r;
                    int sum = 0;
                    bool any = false;
                    for (size_t i = 0; i < 5; ++i) {
                        const QString name = u"観点%1"_qs.arg(i + 1);
                        // On this screen an absent pupil's scores are blank, where the tallies
                        // show 欠. The total stays blank too, as any is then never set.
                        const QString want = i >= columns.size() || absent ? QString() : c.score(pupil.id, columns[i]);
                        EXPECT_EQ(text(name), want) << where << " row " << r << " " << name.toStdString();
                        if (!want.isEmpty()) {
                            sum += want.toInt();
                            any = true;
                            EXPECT_LE(want.toInt(), columns[i].fullMarks) << "above its full marks: " << where;
                        }
                        if (i < columns.size()) {
                            perTestCells[{pupil.id, unit.code, columns[i].viewpoint, columns[i].rank}] = text(name);
                        }
                    }
                    const QString total = any ? QString::number(sum) : QString();
                    EXPECT_EQ(text(u"合計"_qs), total) << where << " row " << r;
                    EXPECT_LE(sum, fullMarks) << where << " row " << r;
                    // Absence is noted as 欠 and not as the blank shown here. A unit tally that
                    // gave a number for this pupil would therefore not match.
                    perTestTotals[std::make_pair(pupil.id, unit.code)] = absent ? kAbsent : total;
                    figures[u"per-unit-test"_qs] += 8;
                }
            }
        }
        if (subject == made->subjects.front()) {
            expectReachable(screen->grid(), u"合計"_qs, rows, "the per-unit-test grid");
            saveTestPicture(m_frame->grab().toImage(), u"score_sizes"_qs,
                            QString::fromLatin1(size.name) + u"-per-unit-test"_qs);
        }
    }
    // Subjects without a screen are passed over above, so without this check a run that opened
    // nothing would still succeed.
    EXPECT_GT(unitsSeen, 10);

    // ---- the two tallies, term by term
    for (const scores::EntryMode mode : {scores::kUnitTallyMode, scores::kViewpointTallyMode}) {
        const bool byUnit = mode == scores::kUnitTallyMode;
        const QString name = byUnit ? u"unit tally"_qs : u"viewpoint tally"_qs;
        size_t widest = 0;
        int widestSubject = 0;
        for (const int subject : made->subjects) {
            auto* screen = dynamic_cast<scores::CScorePoint*>(openScreen(subject, mode));
            if (!screen) {
                continue;
            }
            auto* terms = screen->itemAs<QComboBox>(app::kTermChoice);
            for (int term = 0; term < terms->count(); ++term) {
                terms->setCurrentIndex(term);
                SettleEvents();
                const std::vector<const Unit*> units = termUnits(c, subject, screen->termCode(), size.terms);
                const std::vector<TallyColumn> columns = tallyColumns(c, subject, units, byUnit);
                const std::string where = name.toStdString() + " of " + std::to_string(subject) + ", term " +
                                          std::to_string(screen->termCode());
                ASSERT_EQ(screen->columns().size(), columns.size()) << where;
                controls::CExGrid& grid = screen->grid();
                ASSERT_EQ(screen->pupilGrid().GetRowCount(), rows) << where;
                // A term without columns leaves the score grid with no rows at all, while the
                // pupil grid beside it still lists everyone.
                ASSERT_EQ(grid.GetRowCount(), columns.empty() ? 0 : rows) << where;
                if (columns.size() > widest) {
                    widest = columns.size();
                    widestSubject = subject;
                }
                for (int r = 0; r < rows; ++r) {
                    const Pupil& pupil = c.listed[static_cast<size_t>(r)];
                    // Despite its name, this column of the pupil grid is expected to show the
                    // attendance number and not the id.
                    EXPECT_EQ(screen->pupilGrid().GetCellText(u"児童管理番号"_qs, r).value_or(QString()),
                              QString::number(pupil.number))
                        << where;
                    EXPECT_EQ(screen->pupilGrid().GetCellText(u"児童名"_qs, r).value_or(QString()), pupil.name)
                        << where;
                    figures[name] += 2;
                }
                reports::CReportBook* book = screen->heading().book();
                for (size_t at = 0; at < columns.size(); ++at) {
                    const TallyColumn& t = columns[at];
                    const scores::_stTallyColumn& shownColumn = screen->columns()[at];
                    // Before any figure is read, the column's kind, unit, viewpoint and rank are
                    // compared, so that equal numbers in swapped columns do not hide the swap.
                    EXPECT_EQ(shownColumn.total, t.total) << where << " column " << at;
                    if (!t.total) {
                        EXPECT_EQ(shownColumn.unit.unitCode, t.column.unit) << where << " column " << at;
                        EXPECT_EQ(shownColumn.criteria.viewpointCode, t.column.viewpoint) << where << " column " << at;
                        EXPECT_EQ(shownColumn.criteria.rank, t.column.rank) << where << " column " << at;
                    }
                    // The full marks heading: the column's, or its group's sum.
                    int fullMarks = t.total ? 0 : t.column.fullMarks;
                    // A total starts from 0 and adds up its group: columns 0 and 1 with full marks
                    // of 50 and 30 give 80. For a score column the group is empty and its own full
                    // marks stand.
                    for (const int i : t.group) {
                        fullMarks += columns[static_cast<size_t>(i)].column.fullMarks;
                    }
                    const reports::CReportCell* head = book->GetCell(0, static_cast<int>(at), 4, false);
                    EXPECT_EQ(head ? head->text : QString(), QString::number(fullMarks)) << where << " column " << at;
                    ++figures[name];
                    int sum = 0;
                    int counted = 0;
                    // These start values give way to the first number found. They are used further
                    // down only when counted is above 0.
                    int smallest = INT_MAX;
                    int largest = INT_MIN;
                    for (int r = 0; r < rows; ++r) {
                        const Pupil& pupil = c.listed[static_cast<size_t>(r)];
                        const QString want = tallyCell(c, columns, at, pupil, byUnit);
                        const QString shownText = grid.GetCellTextAt(static_cast<int>(at), r).value_or(u"<none>"_qs);
                        EXPECT_EQ(shownText, want) << where << " column " << at << " row " << r;
                        ++figures[name];
                        if (!want.isEmpty() && want != kAbsent) {
                            EXPECT_LE(want.toInt(), fullMarks) << "above its full marks: " << where;
                            sum += want.toInt();
                            ++counted;
                            smallest = std::min(smallest, want.toInt());
                            largest = std::max(largest, want.toInt());
                        }
                        if (!t.total) {
                            tallyCells[{pupil.id, t.column.unit, t.column.viewpoint, t.column.rank}] = shownText;
                            const auto perTest =
                                perTestCells.find({pupil.id, t.column.unit, t.column.viewpoint, t.column.rank});
                            // A column past the fifth of its unit has no entry from the
                            // per-unit-test screen, hence the lookup with find. An absent cell is
                            // left out, since that screen shows a blank for it.
                            if (perTest != perTestCells.end() && shownText != kAbsent) {
                                EXPECT_EQ(shownText, perTest->second)
                                    << "the same score differs on the per-unit-test screen: " << where;
                            }
                        } else if (byUnit && shownText != kAbsent) {
                            EXPECT_EQ(shownText, perTestTotals[std::make_pair(pupil.id, t.unitCode)])
                                << "the unit total differs from the per-unit-test screen's: " << where;
                        }
                    }
                    const auto [total, average] = classTotals(c, columns, at, byUnit);
                    const QString shownTotal =
                        screen->totalsGrid().GetCellTextAt(static_cast<int>(at), 0).value_or(QString());
                    const QString shownAverage =
                        screen->totalsGrid().GetCellTextAt(static_cast<int>(at), 1).value_or(QString());
                    EXPECT_EQ(shownTotal, total) << where << " class total of column " << at;
                    EXPECT_EQ(shownAverage, average) << where << " class average of column " << at;
                    figures[name] += 2;
                    if (counted > 0) {
                        EXPECT_EQ(shownTotal.toInt(), sum) << "the class total adds up: " << where;
                        // Absent pupils counted as 0 can pull the average below the smallest score
                        // shown: 8, 7 and one absence give 5, though the smallest is 7. The lower
                        // limit is then 0.
                        const int lowest = c.absentCountsAsZero ? std::min(smallest, 0) : smallest;
                        EXPECT_GE(shownAverage.toInt(), lowest) << where << " column " << at;
                        EXPECT_LE(shownAverage.toInt(), largest) << where << " column " << at;
                    }
                }
                if (!columns.empty()) {
                    // The score columns of a tally are named by their index, so with five columns
                    // the last one is "4".
                    expectReachable(grid, QString::number(columns.size() - 1), rows, "the tally's score grid");
                }
            }
        }
        // The widest term of the subject with the most columns, in the picture.
        if (widestSubject != 0) {
            openScreen(widestSubject, mode);
            saveTestPicture(m_frame->grab().toImage(), u"score_sizes"_qs,
                            QString::fromLatin1(size.name) + (byUnit ? u"-unit-tally"_qs : u"-viewpoint-tally"_qs));
        }
    }
    // Both tallies show every score the per-unit-test screen shows, alike.
    for (const auto& [key, text] : perTestCells) {
        // The viewpoint tally ran last and wrote over the unit tally's entries with the same key,
        // so its texts are the ones met here. A score without an entry in the tallies is passed
        // over.
        const auto tally = tallyCells.find(key);
        if (tally != tallyCells.end() && tally->second != kAbsent) {
            EXPECT_EQ(tally->second, text);
        }
    }
    EXPECT_EQ(m_prompts.messageTexts(), QStringList()) << "nothing was told";
    int all = 0;
    for (const auto& [screen, count] : figures) {
        std::cout << size.name << ": " << screen.toStdString() << " " << count << " figures compared\n";
        RecordProperty((screen + u" figures"_qs).toStdString(), count);
        all += count;
    }
    std::cout << size.name << ": " << unitsSeen << " units, " << all << " figures in all\n";
}

// A full mark entered for the pupil numbered 100 and the pupil numbered 99 marked absent, on each screen of a class
// of 50, then saved: the archive holds both, and every other score of the class as it was.
TEST_F(ScoreClassSizesTest, ASaveOnAClassOfFiftyKeepsEveryPupilUpToNumberHundred) {
    // Every round makes its own folder, class and frame, so what one screen saves cannot reach the
    // next.
    for (const scores::EntryMode mode : {scores::kPerTestMode, scores::kUnitTallyMode, scores::kViewpointTallyMode}) {
        const std::string where = mode == scores::kPerTestMode     ? "per-unit-test"
                                  : mode == scores::kUnitTallyMode ? "unit tally"
                                                                   : "viewpoint tally";
        FullClassFolder folder;
        ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
        FullClassOptions options;
        options.pupils = 50;
        options.termDivision = 2;
        options.absentCountsAsZero = true;
        for (int i = 1; i <= 48; ++i) {
            options.attendanceNumbers.push_back(i);
        }
        options.attendanceNumbers.insert(options.attendanceNumbers.end(), {99, 100});
        const auto made = folder.MakeClass(options);
        ASSERT_TRUE(made) << folder.lastError().toStdString();
        // The state everything is measured against, so it must be read before the first entry is
        // made.
        const ClassRows before = readClass(made->archive);
        program::RegisterProgramScreens();
        m_frame = MakeProgramFrame();
        ASSERT_TRUE(m_frame && OpenClassInFrame(*m_frame, made->archive));
        SetupMenuAfterLogin(*m_frame);
        m_frame->resize(app::kClientWidth, app::kClientHeight + kStatusBarHeight);
        m_frame->show();
        SettleEvents();

        // The first subject other than 国語, its first term.
        const int subject =
            *std::find_if(made->subjects.begin(), made->subjects.end(), [](int s) { return s != kJapanese; });
        scores::CScoreSubjectBase* screen = openScreen(subject, mode);
        ASSERT_NE(screen, nullptr) << where;
        // The index found in listed serves as the row of the grid. A number that is not there
        // gives -1, which the checks below turn into a failure.
        const auto rowOf = [&](int number) {
            for (size_t r = 0; r < before.listed.size(); ++r) {
                if (before.listed[r].number == number) {
                    return static_cast<int>(r);
                }
            }
            return -1;
        };
        const int hundred = rowOf(100);
        const int ninetyNine = rowOf(99);
        // Numbers 1 to 48 take rows 0 to 47, so 99 stands in row 48 and 100 in row 49, although
        // neither number matches its place.
        ASSERT_EQ(hundred, 49);
        ASSERT_EQ(ninetyNine, 48);
        // The column entered: the first score column of the screen; the absence goes to its unit.
        Column entered;
        if (mode == scores::kPerTestMode) {
            auto* perTest = dynamic_cast<scores::CScoreSubject*>(screen);
            const std::vector<Column> columns = shownColumns(before, subject, perTest->currentUnitCode());
            ASSERT_FALSE(columns.empty());
            entered = columns.front();
        } else {
            const scores::_stTallyColumn& first = dynamic_cast<scores::CScorePoint*>(screen)->columns().front();
            ASSERT_FALSE(first.total);
            // The tally's own column is traced back to the row read from the archive, which also
            // gives the full marks expected later. If none fits, entered.unit stays empty and the
            // check below ends the test.
            for (const Column& column : shownColumns(before, subject, first.unit.unitCode)) {
                if (column.viewpoint == first.criteria.viewpointCode && column.rank == first.criteria.rank) {
                    entered = column;
                }
            }
        }
        ASSERT_FALSE(entered.unit.isEmpty()) << where;
        const int pupil100 = before.listed[static_cast<size_t>(hundred)].id;
        const int pupil99 = before.listed[static_cast<size_t>(ninetyNine)].id;
        controls::CExGrid& grid = screen->grid();
        // The calls that follow it take no row of the pupil, so they depend on the cell made
        // current here. A failed ASSERT inside leaves only the lambda, not the test.
        const auto choose = [&](int row) {
            controls::GridCell* cell =
                mode == scores::kPerTestMode ? grid.GetCell(u"観点1"_qs, row) : grid.GetCell(0, row);
            ASSERT_NE(cell, nullptr) << where;
            grid.SelectCell(cell);
            grid.SetCurrentCell(cell, true);
        };
        // ToggleAbsence turns the state round, so it is called only when the pupil is not yet in
        // the state wanted. Called without asking, it would mark the pupil numbered 100 absent in
        // a class where he was present.
        if (before.isAbsent(pupil100, entered.unit)) {
            choose(hundred);
            screen->ToggleAbsence();  // present again, to take the score
        }
        choose(hundred);
        screen->SetCellInput(-1, -1);  // 満点
        if (!before.isAbsent(pupil99, entered.unit)) {
            choose(ninetyNine);
            screen->ToggleAbsence();
        }
        SettleEvents();
        screen->itemAs<QAbstractButton>(app::kSaveButton)->click();
        SettleEvents();
        EXPECT_EQ(m_prompts.messageTexts(), QStringList()) << where;
        // The last rows as the teacher scrolls to them, the keyboard put away.
        if (auto* page =
                dynamic_cast<app::CScoreEvalBase*>(m_frame->ShellState().mainMenu()->pageOfId(app::kScorePage));
            page && page->isKeyboardShown()) {
            screen->ToggleKeyboard();
            SettleEvents();
        }
        // On a tally the last column is brought into view together with the last row, so the
        // picture shows the far corner of the grid.
        grid.EnsureCellVisible(hundred, mode == scores::kPerTestMode ? 0 : grid.columnCount() - 1, 0);
        SettleEvents();
        saveTestPicture(m_frame->grab().toImage(), u"score_sizes"_qs,
                        u"50-pupils-saved-"_qs + QString::fromStdString(where).replace(u' ', u'-'));

        ASSERT_TRUE(store::MyXmlRWApp::ReleaseXML(made->archive, u"class.xml"_qs));
        const ClassRows after = readClass(made->archive);
        // Keeps a missing row (-2) apart from a row without a score (-1), which ClassRows::score
        // would both show as blank.
        const auto scoreOf = [](const ClassRows& rows, int pupil, const Column& column) {
            const auto s = rows.scores.find({pupil, column.unit, column.viewpoint, column.rank});
            return s == rows.scores.end() ? -2 : s->second;  // -2: no row
        };
        for (const int pupil : {pupil99, pupil100}) {
            for (const Column& column : shownColumns(before, subject, entered.unit)) {
                const bool theCell = column.viewpoint == entered.viewpoint && column.rank == entered.rank;
                // What the pupil should still have where nothing was typed: the stored score, or
                // -1 when there was no row, no score or an absence. As this is never -2, the save
                // must have written a row for each of these columns.
                const int kept =
                    before.isAbsent(pupil, entered.unit) ? -1 : std::max(scoreOf(before, pupil, column), -1);
                // The absence leaves the pupil numbered 99 with -1 in every column of the unit.
                // For the pupil numbered 100 with 40 and 30 stored and full marks of 50 in the
                // first column, 50 and 30 are expected.
                const int want = pupil == pupil99 ? -1 : theCell ? entered.fullMarks : kept;
                EXPECT_EQ(scoreOf(after, pupil, column), want)
                    << where << ": pupil " << pupil << " " << column.name.toStdString();
            }
        }
        EXPECT_TRUE(after.isAbsent(pupil99, entered.unit)) << where << ": the absence of the pupil numbered 99";
        EXPECT_FALSE(after.isAbsent(pupil100, entered.unit)) << where;
        int kept = 0;
        // Every score outside the two pupils' rows of this unit must be there with the same value,
        // including those stored as -1.
        for (const auto& [key, score] : before.scores) {
            const auto& [pupil, unit, viewpoint, rank] = key;
            if (unit == entered.unit && (pupil == pupil99 || pupil == pupil100)) {
                continue;
            }
            const auto now = after.scores.find(key);
            ASSERT_NE(now, after.scores.end()) << where << ": a score was lost";
            EXPECT_EQ(now->second, score) << where << ": pupil " << pupil << " " << unit.toStdString();
            ++kept;
        }
        for (const auto& [key, score] : after.scores) {
            if (!before.scores.contains(key)) {
                // The save may add rows for scores not entered yet, but such a row must hold -1
                // and no number.
                EXPECT_EQ(score, -1) << where << ": a score written unasked, pupil " << std::get<0>(key) << " "
                                     << std::get<1>(key).toStdString();
            }
        }
        // The expected set is the old one with the two changes made by hand. Removing an entry
        // that is not there, or adding one that is, changes nothing, so this holds whatever the
        // two pupils were before.
        std::set<std::pair<int, QString>> absences = before.absent;
        absences.erase({pupil100, entered.unit});
        absences.emplace(pupil99, entered.unit);
        EXPECT_EQ(after.absent, absences) << where;
        // Null on the per-unit-test screen, which has no class totals to compare. The tally is
        // still the one entered on and was not opened again, so figures it failed to update would
        // show up here.
        if (auto* tally = dynamic_cast<scores::CScorePoint*>(screen)) {
            // The class totals the screen kept up while the teacher entered are those of the rule over what was saved.
            const bool byUnit = mode == scores::kUnitTallyMode;
            const std::vector<TallyColumn> columns =
                tallyColumns(after, subject, termUnits(after, subject, tally->termCode(), 2), byUnit);
            ASSERT_EQ(tally->columns().size(), columns.size()) << where;
            for (size_t at = 0; at < columns.size(); ++at) {
                const auto [total, average] = classTotals(after, columns, at, byUnit);
                EXPECT_EQ(tally->totalsGrid().GetCellTextAt(static_cast<int>(at), 0).value_or(QString()), total)
                    << where << " class total of column " << at;
                EXPECT_EQ(tally->totalsGrid().GetCellTextAt(static_cast<int>(at), 1).value_or(QString()), average)
                    << where << " class average of column " << at;
                // The two rows touched are compared cell by cell, totals included, with what the
                // rules give for the archive after the save.
                for (int r : {ninetyNine, hundred}) {
                    EXPECT_EQ(tally->grid().GetCellTextAt(static_cast<int>(at), r).value_or(QString()),
                              tallyCell(after, columns, at, after.listed[static_cast<size_t>(r)], byUnit))
                        << where << " column " << at << " row " << r;
                }
            }
        }
        // Shows that the loop over the old scores really went through a whole class; with an
        // almost empty map it would have succeeded without comparing anything.
        EXPECT_GT(kept, 1000) << where;
        // The same order as in TearDown, needed here because the next round makes a new frame.
        m_frame.reset();
        ForgetProgramFrameServices();
    }
}

// Covers both ways of numbering, both divisions of the year and both settings. Two of the awkward
// cases give 5 levels; the other cases take the default of 3.
INSTANTIATE_TEST_SUITE_P(Sizes, ScoreClassSizesTest,
                         ::testing::Values(SizeCase{"45-pupils-three-terms-absent-as-zero-merged", 45, 3, true, true},
                                           SizeCase{"50-pupils-two-terms-numbered-to-100-apart", 50, 2, false, false},
                                           SizeCase{"awkward-three-terms-absent-as-zero-merged", 0, 3, true, true, 5},
                                           SizeCase{"awkward-two-terms-apart", 0, 2, false, false},
                                           SizeCase{"awkward-three-terms-apart-absent-as-zero", 0, 3, true, false},
                                           SizeCase{"awkward-two-terms-merged", 0, 2, false, true, 5}),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the hyphens go: "awkward-two-terms-apart" becomes
                             // "awkwardtwotermsapart".
                             return name.remove(u'-').toStdString();
                         });

}  // namespace tests
