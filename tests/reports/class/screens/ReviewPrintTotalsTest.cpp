// ＜形成プリント＞, the review prints of 国語 (15) and 算数 (35), in the per-viewpoint and per-unit totals of a class
// made by class creation from the shipped masters, with a year of scores: every term and the year show the scores
// entered, each figure worked out again from the class's stored scores.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/ControlClasses.h"
#include "platform/xml/XPathText.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportPage.h"
#include "reports/class/screens/CClsRepPoint.h"
#include "reports/class/screens/CClsRepUnit.h"
#include "reports/engine/CExReport.h"
#include "store/XmlTableCursor.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace tests::reviewprints {
namespace {

using Table = std::vector<QStringList>;

// Both used bounds are inclusive, and a position without a cell becomes an empty string. Every row
// therefore has the same width, so a column index means the same column in the heading rows and in
// the pupils' rows.
Table pageTable(const reports::CReportPage& page) {
    Table table;
    for (int r = 0; r <= page.lastUsedRow; ++r) {
        QStringList cells;
        for (int c = 0; c <= page.lastUsedColumn; ++c) {
            const reports::CReportCell* cell = page.cellAt(c, r);
            cells << (cell ? cell->text : QString());
        }
        table.push_back(cells);
    }
    return table;
}

// One line per row with the cells joined by a bar. The tests append it to their failure messages,
// so a wrong figure is reported together with the whole table it stands in.
QString dump(const Table& table) {
    QStringList lines;
    for (const QStringList& row : table) {
        lines << row.join(u'|');
    }
    return lines.join(u'\n');
}

// The class, made once for the test program.
struct MadeClass {
    // A constructor cannot report failure to gtest, so the outcome is left in error. Empty means
    // the class was made, and SetUp fails each test with the text otherwise.
    MadeClass() {
        FullClassOptions options;
        options.pupils = 6;
        const std::optional<FullClassContents> contents = folder.ok() ? folder.MakeClass(options) : std::nullopt;
        if (!contents) {
            error = u"the class cannot be made: "_qs + folder.lastError();
            return;
        }
        archive = contents->archive;
        // The subject codes the made class holds. The viewpoint test looks 15 and 35 up here
        // before it selects them.
        subjects = contents->subjects;
    }
    FullClassFolder folder;
    QString archive;
    QString error;
    std::vector<int> subjects;
};
// The local static is built on the first call, which comes from SetUp, and later tests get the
// same archive. A class that could not be made is not tried again; its error stays for every test.
MadeClass& madeClass() {
    static MadeClass made;
    return made;
}

// The scores of one subject as the class stores them, and the figures the totals must show worked out from them:
// a unit's figure for a viewpoint is the pupil's points of the viewpoint's parts (those entered) times the unit's
// weight / 100, "欠" when the pupil was absent, empty when no part is entered; a viewpoint's total in a term is the
// sum of its units' figures; the subject's total the sum of the viewpoints'.
class StoredScores {
public:
    // Reads everything once into maps, and the other methods only look things up in them. A table
    // that cannot be selected leaves its map empty, while m_ok tells only whether the archive was
    // opened.
    StoredScores(const QString& archive, int subject) : m_subject(subject) {
        store::XmlTableCursor c;
        m_ok = c.Open(archive, u"class.xml"_qs);
        const QString ofSubject = platform::xml::attributeCondition(u"教科コード"_qs, subject);
        if (m_ok && c.Select(u"単元情報"_qs, ofSubject)) {
            for (; c.HasRow(); c.MoveNext()) {
                // Units not in use are left out here only. Their full marks and scores still enter
                // the maps below, but the figures are reached through m_units, so they count
                // nowhere.
                if (c.GetInt(u"使用フラグ"_qs) == 1) {
                    m_units.push_back({c.GetString(u"単元コード"_qs), c.GetString(u"単元名"_qs),
                                       c.GetInt(u"実施時期三学期制"_qs), c.GetInt(u"重み"_qs)});
                }
            }
        }
        // Selected without a subject condition, so the units of every subject are loaded; the unit
        // code in the key keeps them apart. Several rows for one unit and viewpoint add up to its
        // full marks.
        if (m_ok && c.Select(u"単元観点評価"_qs)) {
            for (; c.HasRow(); c.MoveNext()) {
                m_fullMarks[{c.GetString(u"単元コード"_qs), c.GetInt(u"観点コード"_qs)}] += c.GetInt(u"満点"_qs);
            }
        }
        if (m_ok && c.Select(u"単元別得点"_qs, ofSubject)) {
            for (; c.HasRow(); c.MoveNext()) {
                const int points = c.GetInt(u"得点"_qs);
                // Indexing creates the entry with 0 even when the only score is negative, so an
                // entry in m_points does not prove that a score was entered. m_entered records
                // that.
                int& sum =
                    m_points[{c.GetInt(u"児童管理番号"_qs), c.GetString(u"単元コード"_qs), c.GetInt(u"観点コード"_qs)}];
                // A negative score marks a part without points and must not lower the sum. Parts
                // of 20, -1 and 15 give 35; a lone -1 leaves 0 and no entry in m_entered, so the
                // figure is empty and not 0.
                sum = points < 0 ? sum : sum + points;
                if (points >= 0) {
                    m_entered.insert(
                        {c.GetInt(u"児童管理番号"_qs), c.GetString(u"単元コード"_qs), c.GetInt(u"観点コード"_qs)});
                }
            }
        }
        // The presence of a row is enough to count the pupil absent for the whole unit; no column
        // beyond the two keys is read.
        if (m_ok && c.Select(u"単元別出欠"_qs)) {
            for (; c.HasRow(); c.MoveNext()) {
                m_absent.insert({c.GetInt(u"児童管理番号"_qs), c.GetString(u"単元コード"_qs)});
            }
        }
        if (m_ok && c.Select(u"名簿"_qs)) {
            for (; c.HasRow(); c.MoveNext()) {
                // The reports print the 出席番号 while the scores are stored under the 児童管理番号, so this
                // map is needed to get from a table row to the pupil's scores.
                m_pupilOfNumber[c.GetInt(u"出席番号"_qs)] = c.GetInt(u"児童管理番号"_qs);
            }
        }
        // The review prints name their viewpoints as the subject they review does.
        const int kindSubject = subject == 15 ? 10 : 30;
        if (m_ok && c.Select(u"観点種類"_qs, platform::xml::attributeCondition(u"教科コード"_qs, kindSubject))) {
            for (; c.HasRow(); c.MoveNext()) {
                m_viewpointOfName[c.GetString(u"観点名"_qs)] = c.GetInt(u"観点コード"_qs);
            }
        }
    }
    // Also false when the subject has no unit in use. Without that check the expected totals would
    // all be empty and there would be no units to compare.
    bool ok() const { return m_ok && !m_units.empty(); }

    // The term is compared with 1 to 3, and the weight is a percentage applied to points and full
    // marks alike.
    struct Unit {
        QString code;
        QString name;
        int term;
        int weight;
    };
    // The units of a term, 0 the year.
    std::vector<Unit> unitsOf(int term) const {
        std::vector<Unit> out;
        for (const Unit& u : m_units) {
            if (term == 0 || u.term == term) {
                out.push_back(u);
            }
        }
        return out;
    }
    // Here 0 does not stand for the year: the unit's stored term must equal the one given. The
    // pointer goes into m_units, which is not changed after construction, so it holds as long as
    // this object does.
    const Unit* unitNamed(int term, const QString& name) const {
        for (const Unit& u : m_units) {
            if (u.term == term && u.name == name) {
                return &u;
            }
        }
        return nullptr;
    }
    // Gives -1 for an unknown name, which the tests assert against, so a heading that is not a
    // viewpoint of the subject fails there.
    int viewpointNamed(const QString& name) const {
        const auto found = m_viewpointOfName.find(name);
        return found == m_viewpointOfName.end() ? -1 : found->second;
    }
    // Gives -1 for a number not in the roster. Unless scores or absences are stored under -1, such
    // a row is expected to be blank.
    int pupilOfNumber(int number) const {
        const auto found = m_pupilOfNumber.find(number);
        return found == m_pupilOfNumber.end() ? -1 : found->second;
    }
    // Asks whether the unit has a row for the viewpoint, not whether its marks are above 0. A
    // viewpoint with full marks of 0 still counts as carried.
    bool carries(const Unit& u, int viewpoint) const { return m_fullMarks.count({u.code, viewpoint}) > 0; }
    int fullMarks(const Unit& u, int viewpoint) const {
        const auto found = m_fullMarks.find({u.code, viewpoint});
        // Multiplied before dividing, in whole numbers, so the fraction is dropped: 25 marks at
        // weight 50 give 1250 / 100 = 12. Dividing the weight first would turn every weight below
        // 100 into 0.
        return found == m_fullMarks.end() ? 0 : found->second * u.weight / 100;
    }
    // The unit's figure for the pupil: nullopt when absent or nothing entered.
    std::optional<int> figure(int pupil, const Unit& u, int viewpoint) const {
        if (m_absent.count({pupil, u.code}) || !m_entered.count({pupil, u.code, viewpoint})) {
            return std::nullopt;
        }
        // The at() finds its key because the constructor creates the m_points entry before it adds
        // the same key to m_entered. The weight is applied to the summed parts, so rounding
        // happens once per unit and viewpoint.
        return m_points.at({pupil, u.code, viewpoint}) * u.weight / 100;
    }
    // Absence is tested first, so it wins over points that are stored for the same unit. figure()
    // gives nullopt in both cases and could not tell 欠 from a blank cell.
    QString cell(int pupil, const Unit& u, int viewpoint) const {
        if (m_absent.count({pupil, u.code})) {
            return u"欠"_qs;
        }
        const std::optional<int> f = figure(pupil, u, viewpoint);
        return f ? QString::number(*f) : QString();
    }
    // A viewpoint's total over the term's units (0: the year); nullopt when no unit gives a figure.
    std::optional<int> total(int pupil, int term, int viewpoint) const {
        // Stays empty until a unit gives a figure, which keeps an earned total of 0 apart from no
        // total at all. Each figure is already rounded down: two units of 45 points at weight 50
        // give 22 + 22 = 44, not 45.
        std::optional<int> sum;
        for (const Unit& u : unitsOf(term)) {
            if (const std::optional<int> f = figure(pupil, u, viewpoint)) {
                sum = sum.value_or(0) + *f;
            }
        }
        return sum;
    }
    // Unlike total() this gives 0 when no unit carries the viewpoint, since full marks do not
    // depend on what a pupil entered.
    int fullTotal(int term, int viewpoint) const {
        int sum = 0;
        for (const Unit& u : unitsOf(term)) {
            sum += fullMarks(u, viewpoint);
        }
        return sum;
    }
    // The viewpoints the term's units carry.
    std::set<int> viewpointsOf(int term) const {
        // Only codes named in 観点種類 are tried, so a viewpoint without a name there is not expected
        // as a group. The set holds a viewpoint once however many units carry it.
        std::set<int> out;
        for (const Unit& u : unitsOf(term)) {
            for (const auto& [name, code] : m_viewpointOfName) {
                if (carries(u, code)) {
                    out.insert(code);
                }
            }
        }
        return out;
    }

private:
    int m_subject;
    bool m_ok = false;
    std::vector<Unit> m_units;
    // Keyed by unit code and viewpoint, before the weight is applied.
    std::map<std::pair<QString, int>, int> m_fullMarks;
    // Keyed by pupil, unit code and viewpoint; the sums are unweighted.
    std::map<std::tuple<int, QString, int>, int> m_points;
    std::set<std::tuple<int, QString, int>> m_entered;
    std::set<std::pair<int, QString>> m_absent;
    std::map<int, int> m_pupilOfNumber;
    std::map<QString, int> m_viewpointOfName;
};

// An empty total becomes the empty text of a blank cell, while a total of 0 becomes "0", so the
// comparison tells the two apart.
QString numberOr(const std::optional<int>& value) {
    return value ? QString::number(*value) : QString();
}

// Every test gets its own frame over the shared class. A test calls choose() first and
// openFromPage() after it, because the screen takes its subject and term from the settings when it
// opens.
class ReviewPrintTotals : public testing::Test {
protected:
    void SetUp() override {
        if (!madeClass().error.isEmpty()) {
            // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on
            // m_frame. TearDown still runs, with m_frame null, and its reset then does nothing.
            GTEST_FAIL() << madeClass().error.toStdString();
        }
        // The registration outlives the single test, so it is made only when an earlier test has
        // not already done it.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        program::RegisterProgramScreens();
        m_frame = MakeProgramFrame();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*m_frame, madeClass().archive));
        SetupMenuAfterLogin(*m_frame);
        m_frame->resize(app::kClientWidth, app::kClientHeight + 24);
        m_frame->show();
        SettleEvents();
    }
    void TearDown() override {
        m_frame.reset();
        ForgetProgramFrameServices();
    }

    // The subject and the term (0: the year) the screens open on.
    void choose(int subject, int term) {
        // The setting is a position in classSubjects, not a subject code, so the code is searched
        // for. A subject the class lacks leaves the former position in place without any error.
        classcontext::ClassScreenSettings& screen = m_frame->ClassContext().screen();
        for (size_t i = 0; i < screen.classSubjects.size(); ++i) {
            if (screen.classSubjects[i].subjectCode == subject) {
                screen.setCurrentSubjectPosition(static_cast<int>(i));
            }
        }
        // The period is 0 for the year and 1 for a term, and the term position counts from 0. Term
        // 3 sets 1 and 2; the year sets 0 and 0.
        screen.values.SetNumber(classcontext::kRowClassReportPeriod, term == 0 ? 0 : 1);
        screen.setCurrentTermPosition(term == 0 ? 0 : term - 1);
    }
    template <class Screen>
    Screen* openFromPage(int button) {
        // Called again and again in one frame, so it presses the settings button before the
        // class-report button each time and does not depend on which screen the last round left
        // open.
        app::CMainBase& menu = *m_frame->ShellState().mainMenu();
        // EXPECT and not ASSERT, because gtest's fatal assertions work only in functions returning
        // void. A failed press is reported and the function goes on.
        EXPECT_TRUE(PressButton(menu, app::kSettingButton));
        SettleEvents();
        EXPECT_TRUE(PressButton(menu, app::kClassReportButton));
        SettleEvents();
        EXPECT_TRUE(PressButton(*menu.page(classcontext::MainMenuPage::ClassReport), button));
        SettleEvents();
        // The cast gives null when another kind of screen is open, or none; the callers assert on
        // that.
        return dynamic_cast<Screen*>(m_frame->ShellState().subScreen());
    }

    ScriptedPrompter m_prompts;
    std::unique_ptr<app::CMainFrame> m_frame;
};

// 観点別得点集計表 of both review prints in every term and the year: a group for every viewpoint the period's units
// carry, each unit's figure, each viewpoint's 観点合計 and the subject's 総得点, for the full marks and every pupil.
TEST_F(ReviewPrintTotals, ViewpointTotalsShowTheScoresOfEveryPeriod) {
    for (const int subject : {15, 35}) {
        // choose() would silently keep the former subject if this one were missing, so its
        // presence is checked before anything is compared.
        ASSERT_TRUE(std::count(madeClass().subjects.begin(), madeClass().subjects.end(), subject)) << subject;
        const StoredScores stored(madeClass().archive, subject);
        ASSERT_TRUE(stored.ok()) << subject;
        for (const int term : {1, 2, 3, 0}) {
            choose(subject, term);
            auto* screen = openFromPage<reports::classscreens::CClsRepPoint>(app::kClassPointReport);
            ASSERT_NE(screen, nullptr);
            const Table table = pageTable(*screen->report()->book()->GetPage(0));
            const std::string where =
                std::to_string(subject) + " term " + std::to_string(term) + "\n" + dump(table).toStdString();
            ASSERT_GT(table.size(), 7u) << where;
            // The groups: row 2 names each at its first column; row 3 labels its columns.
            std::set<int> shown;
            std::map<int, int> totalColumn;  // viewpoint -> its 観点合計 column
            int viewpoint = -1;
            for (int c = 5; c < table[3].size(); ++c) {
                if (!table[2].value(c).isEmpty()) {
                    // The name stands only over the group's first column, so viewpoint keeps its
                    // value across the columns to the right until the next name appears.
                    viewpoint = stored.viewpointNamed(table[2].value(c));
                    ASSERT_GE(viewpoint, 0) << table[2].value(c).toStdString() << "\n" << where;
                    shown.insert(viewpoint);
                }
                if (table[3].value(c) == u"観点合計"_qs) {
                    totalColumn[viewpoint] = c;
                    continue;
                }
                if (viewpoint < 0 || table[3].value(c) == u"到達度"_qs || table[3].value(c) == u"評価"_qs ||
                    table[3].value(c).isEmpty()) {
                    continue;
                }
                // A unit's column; the year's term columns are checked with the totals below.
                if (term == 0) {
                    continue;
                }
                const StoredScores::Unit* unit = stored.unitNamed(term, table[4].value(c));
                ASSERT_NE(unit, nullptr) << table[4].value(c).toStdString() << "\n" << where;
                EXPECT_EQ(table[5].value(c), QString::number(stored.fullMarks(*unit, viewpoint))) << where;
                // Row 5 holds the full marks and the pupils start at row 6. The class average ends
                // them, and the size check ends the loop if that row is absent.
                for (int r = 6; r < static_cast<int>(table.size()) && table[r].value(0) != u"学級平均"_qs; ++r) {
                    const int pupil = stored.pupilOfNumber(table[r].value(0).toInt());
                    EXPECT_EQ(table[r].value(c), stored.cell(pupil, *unit, viewpoint))
                        << "pupil " << r - 5 << " column " << c << "\n"
                        << where;
                }
            }
            // Comparing whole sets catches a group that is missing as well as one that none of the
            // period's units carries.
            EXPECT_EQ(shown, stored.viewpointsOf(term)) << where;
            int fullSum = 0;
            for (const auto& [v, c] : totalColumn) {
                fullSum += stored.fullTotal(term, v);
                EXPECT_EQ(table[5].value(c), QString::number(stored.fullTotal(term, v))) << where;
            }
            EXPECT_EQ(table[5].value(2), QString::number(fullSum)) << where;
            int pupils = 0;
            for (int r = 6; r < static_cast<int>(table.size()) && table[r].value(0) != u"学級平均"_qs; ++r) {
                const int pupil = stored.pupilOfNumber(table[r].value(0).toInt());
                std::optional<int> subjectTotal;
                for (const auto& [v, c] : totalColumn) {
                    const std::optional<int> t = stored.total(pupil, term, v);
                    EXPECT_EQ(table[r].value(c), numberOr(t)) << "pupil " << r - 5 << "\n" << where;
                    // Stays empty while no viewpoint has a total, so a pupil without any score
                    // must have a blank 総得点, not 0.
                    subjectTotal = t ? subjectTotal.value_or(0) + *t : subjectTotal;
                    if (term == 0) {
                        for (int t3 = 1; t3 <= 3; ++t3) {
                            // The three terms stand directly left of the 観点合計. With the total in
                            // column 8 this reads columns 5, 6 and 7 for terms 1, 2 and 3.
                            EXPECT_EQ(table[r].value(c - 4 + t3), numberOr(stored.total(pupil, t3, v)))
                                << "pupil " << r - 5 << " term " << t3 << "\n"
                                << where;
                        }
                    }
                }
                EXPECT_EQ(table[r].value(2), numberOr(subjectTotal)) << "pupil " << r - 5 << "\n" << where;
                // Only that a mark is present is checked; its value is not worked out here.
                EXPECT_FALSE(table[r].value(4).isEmpty()) << "the subject's mark, pupil " << r - 5 << "\n" << where;
                ++pupils;
            }
            // The number of pupils the class was made with. Without this, a table with no pupil
            // rows would pass the loops above without comparing anything.
            EXPECT_EQ(pupils, 6) << where;
        }
    }
}

// 単元別得点集計表 of both review prints in every term: each unit's viewpoint figures and its 合計, and the subject's
// 総得点.
TEST_F(ReviewPrintTotals, UnitTotalsShowTheScoresOfEveryTerm) {
    for (const int subject : {15, 35}) {
        const StoredScores stored(madeClass().archive, subject);
        ASSERT_TRUE(stored.ok()) << subject;
        for (const int term : {1, 2, 3}) {
            choose(subject, term);
            auto* screen = openFromPage<reports::classscreens::CClsRepUnit>(app::kClassUnitReportButton);
            ASSERT_NE(screen, nullptr);
            const Table table = pageTable(*screen->report()->book()->GetPage(0));
            const std::string where =
                std::to_string(subject) + " term " + std::to_string(term) + "\n" + dump(table).toStdString();
            ASSERT_GT(table.size(), 7u) << where;
            // Row 3 names each unit at its block's first column; row 4 labels the block's columns.
            const StoredScores::Unit* unit = nullptr;
            int units = 0;
            std::vector<std::pair<int, int>> columns;  // (column, viewpoint) of the current block
            for (int c = 5; c < table[4].size(); ++c) {
                if (!table[3].value(c).isEmpty()) {
                    unit = stored.unitNamed(term, table[3].value(c));
                    ASSERT_NE(unit, nullptr) << table[3].value(c).toStdString() << "\n" << where;
                    // Each block starts with no columns, so its 合計 is compared with its own
                    // viewpoints and not with those of the units before it.
                    columns.clear();
                    ++units;
                }
                const QString label = table[4].value(c);
                if (label == u"合計"_qs) {
                    // The 合計 stands to the right of the block's viewpoint columns, so columns is
                    // complete when it is reached. The pupils' figures of the whole block are
                    // compared at this point too.
                    int full = 0;
                    for (const auto& [column, v] : columns) {
                        full += stored.fullMarks(*unit, v);
                    }
                    EXPECT_EQ(table[5].value(c), QString::number(full)) << where;
                    for (int r = 6; r < static_cast<int>(table.size()) && table[r].value(0) != u"学級平均"_qs; ++r) {
                        const int pupil = stored.pupilOfNumber(table[r].value(0).toInt());
                        std::optional<int> sum;
                        for (const auto& [column, v] : columns) {
                            EXPECT_EQ(table[r].value(column), stored.cell(pupil, *unit, v))
                                << "pupil " << r - 5 << " column " << column << "\n"
                                << where;
                            if (const std::optional<int> f = stored.figure(pupil, *unit, v)) {
                                sum = sum.value_or(0) + *f;
                            }
                        }
                        // Absence covers the whole unit, so the block's first viewpoint column
                        // tells whether the pupil was absent; the 合計 is then not compared. front()
                        // relies on at least one viewpoint column before the 合計.
                        if (!table[r].value(columns.front().first).startsWith(u"欠"_qs)) {
                            EXPECT_EQ(table[r].value(c), numberOr(sum)) << "pupil " << r - 5 << "\n" << where;
                        }
                    }
                } else if (label != u"到達度"_qs && label != u"評価"_qs && !label.isEmpty()) {
                    const int v = stored.viewpointNamed(label);
                    ASSERT_GE(v, 0) << label.toStdString() << "\n" << where;
                    EXPECT_EQ(table[5].value(c), QString::number(stored.fullMarks(*unit, v))) << where;
                    columns.emplace_back(c, v);
                }
            }
            // The blocks shown must be as many as the term's units in use, so a unit dropped from
            // the table is noticed even when the blocks shown are right.
            EXPECT_EQ(units, static_cast<int>(stored.unitsOf(term).size())) << where;
            for (int r = 6; r < static_cast<int>(table.size()) && table[r].value(0) != u"学級平均"_qs; ++r) {
                const int pupil = stored.pupilOfNumber(table[r].value(0).toInt());
                std::optional<int> whole;
                // Worked out from the stored viewpoints and not from the columns shown, so a
                // viewpoint missing from the table does not lower the expected total. A unit the
                // pupil was absent from adds nothing, while the other units still count.
                for (const int v : stored.viewpointsOf(term)) {
                    if (const std::optional<int> t = stored.total(pupil, term, v)) {
                        whole = whole.value_or(0) + *t;
                    }
                }
                EXPECT_EQ(table[r].value(2), numberOr(whole)) << "pupil " << r - 5 << "\n" << where;
            }
        }
    }
}

}  // namespace
}  // namespace tests::reviewprints
