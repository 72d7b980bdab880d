// The attitude entry screen on classes of the sizes a school has (45 and 50 pupils, three and five levels, two
// and three terms), every unit of every subject: each active pupil is shown once in the order of entry, what is
// shown is what the class holds, and the overall evaluations recomputed by 全評価自動再算出 and saved equal a
// computation of the rule done here apart from the program's.
#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CScoreEvalBase.h"
#include "app/CScoreEvalSetBase.h"
#include "app/CShellState.h"
#include "app/ClientArea.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "evalscreens/CEvaluationSetClass.h"
#include "evalscreens/EvaluationSetIds.h"
#include "platform/ui/Notifications.h"
#include "platform/xml/XPathText.h"
#include "program/ProgramScreens.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

namespace tests {

namespace {

// This one id both opens the page from the menu and finds its page object in the main menu
// afterwards.
constexpr int kEvaluationPage = 119;
// Added to the client height when the frame is resized, so that the status bar does not take its
// strip out of the screen's own area.
constexpr int kStatusBarHeight = 24;

// One 名簿 row. The id joins a pupil to the evaluation rows, the number is what the grid shows, and
// entryOrder decides the grid row. Pupils who have transferred out are read as well and dropped
// only when the test makes its list of active pupils.
struct Pupil {
    int id = 0;
    int number = 0;
    int entryOrder = 0;
    QString name;
    bool transferred = false;
};

// One 評価項目 row. The array t holds the thresholds of A, B, C and D at 0 to 3. A numeric item has
// its number stored directly; for the others the number is worked out from the mark through t.
struct Item {
    int code = 0;
    bool used = false;
    bool numeric = false;
    int rank = 0;
    std::array<int, 4> t{};
};

// A number of -1 means that there is none, which keeps it apart from an entered 0.
struct ItemValue {
    QString mark;
    int number = -1;
};

// The default value, an empty mark with -1, is also what the test expects for a pupil without a
// stored row and for an absent one.
struct Overall {
    QString mark;
    int number = -1;
    bool locked = false;
    bool absent = false;
};

// What the class holds, read from its "class.xml" as rows.
struct ClassRows {
    std::vector<Pupil> pupils;                                     // by 得点入力順
    std::map<int, std::vector<Item>> itemsOf;                      // by 教科コード, in ランク order
    std::map<QString, std::array<int, 4>> criteriaOf;              // the attitude row's A to D by 単元コード
    std::map<std::pair<QString, int>, Overall> overall;            // by unit and pupil
    std::map<std::tuple<QString, int, int>, ItemValue> itemValue;  // by unit, pupil and item
};

// Reads the tables with a cursor of its own, so that the expectations do not pass through the
// screen. If the document does not open, the failure is recorded and the rows come back empty, and
// the pupil count check then stops the test. Of two evaluation rows with the same key the later
// one is kept.
ClassRows readClass(const QString& archive) {
    ClassRows c;
    store::XmlTableCursor x;
    if (!classdata::OpenDocument(x, archive, u"class.xml"_qs)) {
        ADD_FAILURE() << "class.xml";
        return c;
    }
    if (x.Select(u"名簿"_qs)) {
        for (; x.HasRow(); x.MoveNext()) {
            // A row with an empty 得点入力順 has no place in the order of entry, so it must not count
            // as a pupil of the grid.
            if (x.GetString(u"得点入力順"_qs).isEmpty()) {
                continue;
            }
            c.pupils.push_back({x.GetInt(u"児童管理番号"_qs), x.GetInt(u"出席番号"_qs), x.GetInt(u"得点入力順"_qs),
                                x.GetString(u"氏名"_qs), x.GetInt(u"転出フラグ"_qs) != 0});
        }
    }
    // The position in this order becomes the grid row, so the sort has to come before anything
    // indexes the pupils. Equal orders keep the order of the document.
    std::stable_sort(c.pupils.begin(), c.pupils.end(),
                     [](const Pupil& a, const Pupil& b) { return a.entryOrder < b.entryOrder; });
    if (x.Select(u"評価項目"_qs)) {
        for (; x.HasRow(); x.MoveNext()) {
            // The values fill Item by position, so their order here must follow the order of its
            // fields.
            c.itemsOf[x.GetInt(u"教科コード"_qs)].push_back(
                {x.GetInt(u"評価項目コード"_qs),
                 x.GetString(u"使用フラグ"_qs) == u"1",
                 x.GetInt(u"入力形式フラグ"_qs) != 0,
                 x.GetInt(u"ランク"_qs),
                 {x.GetInt(u"A評価"_qs), x.GetInt(u"B評価"_qs), x.GetInt(u"C評価"_qs), x.GetInt(u"D評価"_qs)}});
        }
    }
    // After this sort the n-th used item of a subject belongs to the grid column named n.
    for (auto& [subject, items] : c.itemsOf) {
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.rank < b.rank; });
    }
    if (x.Select(u"単元観点評価"_qs)) {
        for (; x.HasRow(); x.MoveNext()) {
            const QString name = x.GetString(u"観点名"_qs);
            // Subject 50 names its attitude row 態度, the other subjects 関意態. Rows of other
            // viewpoints are passed over, so a unit without an attitude row gets no entry in
            // criteriaOf, and the test leaves such a unit out.
            const bool english = x.GetInt(u"教科コード"_qs) == 50;
            if (name == (english ? u"態度"_qs : u"関意態"_qs)) {
                c.criteriaOf[x.GetString(u"単元コード"_qs)] = {x.GetInt(u"A評価"_qs), x.GetInt(u"B評価"_qs),
                                                               x.GetInt(u"C評価"_qs), x.GetInt(u"D評価"_qs)};
            }
        }
    }
    if (x.Select(u"単元別関意態総評価"_qs)) {
        for (; x.HasRow(); x.MoveNext()) {
            c.overall[{x.GetString(u"単元コード"_qs), x.GetInt(u"児童管理番号"_qs)}] = {
                x.GetString(u"総評価"_qs), x.GetInt(u"数値総評価"_qs), x.GetString(u"ロックフラグ"_qs) == u"1",
                x.GetString(u"欠席フラグ"_qs) == u"1"};
        }
    }
    if (x.Select(u"単元別関意態"_qs)) {
        for (; x.HasRow(); x.MoveNext()) {
            c.itemValue[{x.GetString(u"単元コード"_qs), x.GetInt(u"児童管理番号"_qs), x.GetInt(u"評価項目コード"_qs)}] =
                {x.GetString(u"評価"_qs), x.GetInt(u"数値評価"_qs)};
        }
    }
    x.Close();
    return c;
}

// The rule, as a teacher would work it out: an item's mark stands for a number (A 100, B the item's B, C half of B
// with three levels and the item's C with five, D the item's D, E half of D); the overall number is the mean of the
// numbers, cut to a whole one; its mark is the first of A to E whose threshold it reaches (three levels: A, B, else
// C).
int numberOfMark(const QString& mark, const std::array<int, 4>& t, int levels) {
    if (mark == u"A") {
        return 100;
    }
    if (mark == u"B") {
        return t[1];
    }
    if (mark == u"C") {
        // Half of B is a whole-number division: with thresholds 80, 60, 40 and 20 a C is 30 on
        // three levels and 40 on five, and a B of 55 would make it 27.
        return levels == 3 ? t[1] / 2 : t[2];
    }
    // D and E exist on five levels only; on three they fall through to -1 like any unknown text.
    if (levels == 5 && mark == u"D") {
        return t[3];
    }
    if (levels == 5 && mark == u"E") {
        return t[3] / 2;
    }
    // An empty or unknown mark has no number. byHand leaves a -1 out of the mean instead of
    // counting it as 0.
    return -1;
}

// A number on a threshold gets the better mark. With 80, 60, 40 and 20, a 60 is B and a 59 is C;
// on five levels 39 is D and 19 is E. A negative number means nothing was evaluated and gives an
// empty mark, while 0 still gets the lowest mark.
QString markOfNumber(int number, const std::array<int, 4>& t, int levels) {
    if (number < 0) {
        return {};
    }
    if (number >= t[0]) {
        return u"A"_qs;
    }
    if (number >= t[1]) {
        return u"B"_qs;
    }
    // On three levels C has no lower limit, so the thresholds of C and D are not looked at.
    if (levels == 3 || number >= t[2]) {
        return u"C"_qs;
    }
    return number >= t[3] ? u"D"_qs : u"E"_qs;
}

// The mean is taken over the items that have a number, not over all used items. With B at 60 on
// three levels, marks A, B and C give 100 + 60 + 30 = 190, cut to 63 by the division by 3; if the
// C is missing, 160 / 2 gives 80.
Overall byHand(const ClassRows& c, const QString& unit, int pupil, const std::vector<const Item*>& used, int levels) {
    int sum = 0;
    int count = 0;
    for (const Item* item : used) {
        const auto v = c.itemValue.find({unit, pupil, item->code});
        if (v == c.itemValue.end()) {
            continue;
        }
        // A numeric item's stored number counts as it is, without the item's thresholds.
        const int number = item->numeric ? v->second.number : numberOfMark(v->second.mark, item->t, levels);
        if (number >= 0) {
            sum += number;
            ++count;
        }
    }
    // Without a single number there is no mean: the default Overall comes back, and the division
    // by zero below is avoided.
    if (count == 0) {
        return {};
    }
    const int mean = sum / count;
    // at() throws for a unit without attitude thresholds, so callers must have checked criteriaOf
    // first.
    return {markOfNumber(mean, c.criteriaOf.at(unit), levels), mean};
}

// One class to build. The name serves for the test's own name, the figure record and the picture,
// so it must differ between cases.
struct SizeCase {
    const char* name;
    int pupils;  // 0: the awkward class
    int levels;
    int terms;
};

class AttitudeClassSizesTest : public ::testing::TestWithParam<SizeCase> {
protected:
    // The frame is destroyed first, so that no part of it is still alive when its services are
    // forgotten.
    void TearDown() override {
        m_frame.reset();
        ForgetProgramFrameServices();
    }
    std::unique_ptr<app::CMainFrame> m_frame;
    // Collects the messages the program gives; the test expects none by its end.
    ScriptedPrompter m_prompts;
};

}  // namespace

// The rows read before the screen opens are the reference throughout. Each unit is compared with
// them as stored, and only then is the first unit of a term recomputed and saved, so a comparison
// with stored values never meets recomputed ones. At the end the archive is read once more and
// compared with the same reference.
TEST_P(AttitudeClassSizesTest, EveryPupilOnceTheStoredMarksAndTheRecomputedOnesAsByHand) {
    const SizeCase& size = GetParam();
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    // The awkward class gets its terms and levels as arguments; a plain one starts from the
    // defaults and has its sizes set below.
    FullClassOptions options =
        size.pupils == 0 ? AwkwardClass(size.terms, size.levels, false, false) : FullClassOptions{};
    if (size.pupils != 0) {
        options.pupils = size.pupils;
        options.evaluationLevels = size.levels;
        options.termDivision = size.terms;
    }
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    program::RegisterProgramScreens();
    m_frame = MakeProgramFrame();
    ASSERT_TRUE(m_frame && OpenClassInFrame(*m_frame, made->archive));
    SetupMenuAfterLogin(*m_frame);
    m_frame->resize(app::kClientWidth, app::kClientHeight + kStatusBarHeight);
    m_frame->show();
    SettleEvents();
    classcontext::CClassContext& context = m_frame->ClassContext();

    const ClassRows before = readClass(made->archive);
    // The pointers lead into before.pupils, so before must stay unchanged for the rest of the
    // test.
    std::vector<const Pupil*> active;
    for (const Pupil& p : before.pupils) {
        if (!p.transferred) {
            active.push_back(&p);
        }
    }
    const int shownPupils = static_cast<int>(active.size());
    // The loops below index the active pupils by grid row, so a wrong count has to stop the test
    // here. For the awkward class the transferred pupils are taken off.
    ASSERT_EQ(shownPupils,
              size.pupils == 0 ? options.pupils - static_cast<int>(options.transferred.size()) : size.pupils);

    int unitsSeen = 0;
    int figures = 0;
    const FigureBlock counted(kFigureSuite, u"関意態入力 (screen)"_qs, QString::fromLatin1(size.name), figures);
    // The units whose overall rows may differ at the end; those of all other units must still
    // equal the reference.
    std::set<QString> recomputed;
    for (const int subject : made->subjects) {
        const auto items = before.itemsOf.find(subject);
        if (items == before.itemsOf.end()) {
            continue;
        }
        // The order by ランク is kept, as the index in this list is also the column name in the grid.
        std::vector<const Item*> used;
        for (const Item& item : items->second) {
            if (item.used) {
                used.push_back(&item);
            }
        }
        context.SelectSubject(subject);
        ASSERT_NE(OpenMenuScreen(*m_frame, kEvaluationPage), nullptr);
        auto* page = dynamic_cast<app::CScoreEvalBase*>(m_frame->ShellState().mainMenu()->pageOfId(kEvaluationPage));
        ASSERT_NE(page, nullptr);
        page->SelectCurrentSubjectButton();
        SettleEvents();
        auto* screen = dynamic_cast<evalscreens::CEvaluationSetClass*>(m_frame->ShellState().subScreen());
        ASSERT_NE(screen, nullptr) << subject;
        if (screen->subjectCode() != subject) {
            continue;  // a subject the page has no button for
        }
        auto* terms = screen->itemAs<QComboBox>(app::kTermChoice);
        for (int term = 0; term < terms->count(); ++term) {
            // The index is set in code and the change then sent as a command, as a user's choice
            // would send it. The unit list is fetched only afterwards, because it depends on the
            // term.
            terms->setCurrentIndex(term);
            screen->notifyCommand(app::kTermChoice, platform::ui::CBN_SELCHANGE);
            auto* units = screen->itemAs<QComboBox>(app::kUnitChoice);
            for (int u = 0; u < units->count(); ++u) {
                units->setCurrentIndex(u);
                screen->notifyCommand(app::kUnitChoice, platform::ui::CBN_SELCHANGE);
                const QString unit = screen->currentUnitCode();
                // Without thresholds no mark can be worked out by hand, so the unit is neither
                // compared nor recomputed.
                if (!before.criteriaOf.contains(unit)) {
                    continue;
                }
                ++unitsSeen;
                const controls::CExGrid& grid = screen->grid();
                ASSERT_EQ(grid.GetRowCount(), shownPupils) << unit.toStdString();
                ASSERT_EQ(screen->usedItems().size(), used.size());
                for (int row = 0; row < shownPupils; ++row) {
                    // The row count equals the number of active pupils and each row is matched
                    // with the pupil at that place, so nobody can be missing or shown twice.
                    const Pupil& pupil = *active[static_cast<size_t>(row)];
                    EXPECT_EQ(grid.GetCellText(u"番号"_qs, row).value_or(QString()), QString::number(pupil.number));
                    EXPECT_EQ(grid.GetCellText(u"氏名"_qs, row).value_or(QString()), pupil.name);
                    const auto stored = before.overall.find({unit, pupil.id});
                    const Overall shown{grid.GetCellText(u"総評価"_qs, row).value_or(QString()),
                                        screen->rows()[static_cast<size_t>(row)].overallNumber};
                    // An absent pupil is expected empty even if the stored row holds a mark or a
                    // number.
                    const Overall expected =
                        stored == before.overall.end() || stored->second.absent ? Overall{} : stored->second;
                    EXPECT_EQ(shown.mark, expected.mark) << unit.toStdString() << " row " << row;
                    EXPECT_EQ(shown.number, expected.number) << unit.toStdString() << " row " << row;
                    figures += 2;
                    // Item columns are named by their index, and at most the first 14 used items
                    // are compared.
                    for (size_t i = 0; i < used.size() && i < 14; ++i) {
                        const auto v = before.itemValue.find({unit, pupil.id, used[i]->code});
                        const bool absent = stored != before.overall.end() && stored->second.absent;
                        const QString want =
                            v == before.itemValue.end() || absent
                                ? QString()
                                : (used[i]->numeric ? QString::number(v->second.number) : v->second.mark);
                        EXPECT_EQ(grid.GetCellText(QString::number(i), row).value_or(QString()), want)
                            << unit.toStdString() << " row " << row << " item " << i;
                        ++figures;
                    }
                }
                // The first unit of each subject and term recomputed and saved.
                if (u == 0) {
                    ASSERT_TRUE(screen->item(evalscreens::kRecalcAllButton)->isEnabled());
                    screen->RecalcAllTotals();
                    for (int row = 0; row < shownPupils; ++row) {
                        const Pupil& pupil = *active[static_cast<size_t>(row)];
                        const auto stored = before.overall.find({unit, pupil.id});
                        const bool absent = stored != before.overall.end() && stored->second.absent;
                        // The item values come from the reference, since the test enters none
                        // itself. A locked row has no case of its own: its expected result is
                        // computed as for the others.
                        const Overall want = absent ? Overall{} : byHand(before, unit, pupil.id, used, size.levels);
                        EXPECT_EQ(grid.GetCellText(u"総評価"_qs, row).value_or(QString()), want.mark)
                            << unit.toStdString() << " row " << row;
                        EXPECT_EQ(screen->rows()[static_cast<size_t>(row)].overallNumber, want.number);
                        figures += 2;
                    }
                    PressButton(*screen, app::kSaveButton);
                    recomputed.insert(unit);
                    // The loop must not go on to the next unit with changes still pending.
                    ASSERT_TRUE(screen->HasNoUnsavedChanges());
                }
            }
        }
        // One picture for each class size is enough, taken when the first subject is done.
        if (subject == made->subjects.front()) {
            saveTestPicture(m_frame->grab().toImage(), u"attitude_sizes"_qs,
                            QString::fromLatin1(size.name) + u"-attitude"_qs);
        }
    }
    // Units and subjects can be skipped above, so this keeps the test from passing with hardly
    // anything compared.
    EXPECT_GT(unitsSeen, 10);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList()) << "nothing was told";

    // What was saved: each recomputed unit holds, for every active pupil, the overall evaluation by hand with its
    // mark following its number by the unit's thresholds; the other units are as they were.
    store::MyXmlRWApp::ReleaseXML(made->archive, u"class.xml"_qs);
    // The loaded document was released just before, so these rows come from the archive.
    const ClassRows after = readClass(made->archive);
    for (const QString& unit : recomputed) {
        for (const Pupil* pupil : active) {
            const auto saved = after.overall.find({unit, pupil->id});
            // A saved row is required even for a pupil with nothing evaluated.
            ASSERT_NE(saved, after.overall.end()) << unit.toStdString() << " pupil " << pupil->id;
            const auto stored = before.overall.find({unit, pupil->id});
            if (stored != before.overall.end() && stored->second.absent) {
                EXPECT_TRUE(saved->second.mark.isEmpty());
                continue;
            }
            EXPECT_TRUE(saved->second.number >= -1 && saved->second.number <= 100);
            // Here the saved mark is held against the saved number; that both equal the
            // computation by hand was checked on the screen before saving. A number of -1 has to
            // go with an empty mark.
            EXPECT_EQ(saved->second.mark, markOfNumber(saved->second.number, after.criteriaOf.at(unit), size.levels))
                << unit.toStdString() << " pupil " << pupil->id;
            figures += 2;
        }
    }
    // Goes through every stored row of the units left alone, whichever pupil it belongs to.
    for (const auto& [key, overall] : before.overall) {
        if (!recomputed.contains(key.first)) {
            const auto saved = after.overall.find(key);
            ASSERT_NE(saved, after.overall.end());
            EXPECT_EQ(saved->second.mark, overall.mark);
            EXPECT_EQ(saved->second.number, overall.number);
        }
    }
    RecordProperty("figures", figures);
    std::cout << size.name << ": " << unitsSeen << " units, " << figures << " figures compared\n";
}

// Both kinds of class are run with three and with five levels; 0 pupils selects the awkward one.
INSTANTIATE_TEST_SUITE_P(Sizes, AttitudeClassSizesTest,
                         ::testing::Values(SizeCase{"45-pupils-three-levels-three-terms", 45, 3, 3},
                                           SizeCase{"50-pupils-five-levels-two-terms", 50, 5, 2},
                                           SizeCase{"awkward-five-levels-three-terms", 0, 5, 3},
                                           SizeCase{"awkward-three-levels-two-terms", 0, 3, 2}),
                         [](const auto& info) {
                             // GoogleTest does not accept hyphens in test names, so
                             // "awkward-three-levels-two-terms" becomes
                             // "awkwardthreelevelstwoterms".
                             QString name = QString::fromLatin1(info.param.name);
                             return name.remove(u'-').toStdString();
                         });

}  // namespace tests
