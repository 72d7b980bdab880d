// 国語 in every class report, with 「『漢字』と『言葉』を『言語』にまとめる」 unchecked (a new class's default) and
// checked, over a class made by class creation from the shipped masters: unchecked the reports show 言葉 and 漢字 in
// place of 言語, checked the reverse, and every total is the sum of the columns shown, on screen, in the CSV and in
// the workbook.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/ControlClasses.h"
#include "platform/xml/XPathText.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportPage.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/class/screens/CClsRepDistribution.h"
#include "reports/class/screens/CClsRepPoint.h"
#include "reports/class/screens/CClsRepScore.h"
#include "reports/class/screens/CClsRepUnit.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "reports/class/screens/DistributionScreenIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/class/screens/UnitTotalsIds.h"
#include "reports/engine/CExReport.h"
#include "store/XmlTableCursor.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/FullClass.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tests {
namespace {

using namespace reports::classscreens;
using Table = std::vector<QStringList>;

constexpr int kJapanese = 10;
constexpr int kLanguage = 105;
const QString kJapaneseLanguagePartsSuite = u"class_reports"_qs;
const QString kWords = u"言葉"_qs;
const QString kKanji = u"漢字"_qs;
const QString kLanguageName = u"言語"_qs;
const QString kAttitude = u"関意態"_qs;

// The score screens keep 言語 the sum of its parts 言葉 and 漢字, which follow it on the next two ranks of the unit's
// test; the made class scores every part on its own, so 言語 is set from its parts here.
QString keepLanguageTheSumOfItsParts(const QString& archive) {
    store::XmlTableCursor c;
    if (!c.Open(archive, u"class.xml"_qs) ||
        !c.Select(u"単元別得点"_qs, platform::xml::attributeCondition(u"教科コード"_qs, kJapanese))) {
        return u"the scores cannot be read"_qs;
    }
    struct Score {
        int viewpoint;
        int rank;
        int points;
    };
    std::map<std::pair<QString, QString>, std::vector<Score>> byPupilAndUnit;
    for (; c.HasRow(); c.MoveNext()) {
        byPupilAndUnit[{c.GetString(u"児童管理番号"_qs), c.GetString(u"単元コード"_qs)}].push_back(
            {c.GetInt(u"観点コード"_qs), c.GetInt(u"ランク"_qs), c.GetInt(u"得点"_qs)});
    }
    for (const auto& [key, scores] : byPupilAndUnit) {
        for (const Score& language : scores) {
            if (language.viewpoint != kLanguage) {
                continue;
            }
            int sum = -1;
            for (const Score& part : scores) {
                const bool isPart = (part.viewpoint == 151 || part.viewpoint == 152) && part.rank > language.rank &&
                                    part.rank <= language.rank + 2;
                if (isPart && part.points >= 0) {
                    sum = std::max(sum, 0) + part.points;
                }
            }
            const QString row = platform::xml::attributeCondition(u"児童管理番号"_qs, key.first) +
                                platform::xml::attributeCondition(u"単元コード"_qs, key.second) +
                                platform::xml::attributeCondition(u"観点コード"_qs, kLanguage) +
                                platform::xml::attributeCondition(u"ランク"_qs, language.rank);
            if (!c.Update(u"得点"_qs, QString::number(sum), u"単元別得点"_qs, row)) {
                return u"a score cannot be written"_qs;
            }
        }
    }
    return c.Save() ? QString() : u"the class cannot be saved"_qs;
}

// The class, made once for the test program.
struct MadeClass {
    MadeClass() {
        FullClassOptions options;
        options.pupils = 8;
        const std::optional<FullClassContents> contents = folder.ok() ? folder.MakeClass(options) : std::nullopt;
        if (!contents) {
            error = u"the class cannot be made: "_qs + folder.lastError();
            return;
        }
        archive = contents->archive;
        error = keepLanguageTheSumOfItsParts(archive);
    }
    FullClassFolder folder;
    QString archive;
    QString error;
};
MadeClass& madeClass() {
    static MadeClass made;
    return made;
}

int number(const QString& cell) {
    return cell.toInt();  // empty, 欠 and marks count 0
}

// The rows of the per-viewpoint totals (観点別得点集計表) from the pupils' first row on, up to the class average.
Table pupilRows(const Table& table, int first) {
    Table rows;
    for (size_t r = static_cast<size_t>(first); r < table.size() && table[r].value(0) != u"学級平均"_qs; ++r) {
        rows.push_back(table[r]);
    }
    return rows;
}

// 観点別得点集計表: the viewpoint groups named in row 2; the subject's 総得点 (column 2) of the full marks (row 5) and
// of every pupil is the sum of the groups' 観点合計, the attitude aside.
void expectViewpointTotalsAddUp(const Table& table, const QString& where, std::set<QString>& groups) {
    ASSERT_GT(table.size(), 6u) << where.toStdString();
    std::vector<int> totals;
    QString group;
    for (int c = 5; c < table[3].size(); ++c) {
        if (!table[2].value(c).isEmpty()) {
            group = table[2].value(c);
            groups.insert(group);
        }
        if (table[3].value(c) == u"観点合計"_qs && group != kAttitude) {
            totals.push_back(c);
        }
    }
    ASSERT_FALSE(totals.empty()) << where.toStdString();
    Table rows = pupilRows(table, 6);
    rows.insert(rows.begin(), table[5]);
    ASSERT_GT(rows.size(), 1u) << where.toStdString();
    for (const QStringList& row : rows) {
        int sum = 0;
        for (const int c : totals) {
            sum += number(row.value(c));
        }
        EXPECT_EQ(number(row.value(2)), sum) << where.toStdString() << ": " << row.join(u'|').toStdString();
    }
}

// 単元別得点集計表: in every unit block the 合計 is the sum of the viewpoint columns before it, and the 総得点
// (column 2) the sum of the blocks' 合計, for the full marks and every pupil.
void expectUnitTotalsAddUp(const Table& table, const QString& where, std::set<QString>& viewpoints) {
    ASSERT_GT(table.size(), 6u) << where.toStdString();
    const QStringList& labels = table[4];
    const std::set<QString> notViewpoints = {u"合計"_qs, u"到達度"_qs, u"評価"_qs, kAttitude, QString()};
    Table rows = pupilRows(table, 6);
    rows.insert(rows.begin(), table[5]);
    for (const QStringList& row : rows) {
        int block = 0;
        int whole = 0;
        int units = 0;
        for (int c = 6; c < labels.size(); ++c) {
            if (labels[c] == u"合計"_qs) {
                EXPECT_EQ(number(row.value(c)), block)
                    << where.toStdString() << " column " << c << ": " << row.join(u'|').toStdString();
                whole += number(row.value(c));
                block = 0;
                ++units;
            } else if (!notViewpoints.count(labels[c])) {
                block += number(row.value(c));
                viewpoints.insert(labels[c]);
            }
        }
        EXPECT_GT(units, 0) << where.toStdString();
        EXPECT_EQ(number(row.value(2)), whole) << where.toStdString() << ": " << row.join(u'|').toStdString();
    }
}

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

// The parameter: whether the class merges 漢字 and 言葉 into 言語.
class JapaneseLanguageParts : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!madeClass().error.isEmpty()) {
            GTEST_FAIL() << madeClass().error.toStdString();
        }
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
        classcontext::CClassContext& context = m_frame->ClassContext();
        context.applicationState().languageAndKanji = merged();
        classcontext::ClassScreenSettings& screen = context.screen();
        for (size_t i = 0; i < screen.classSubjects.size(); ++i) {
            if (screen.classSubjects[i].subjectCode == kJapanese) {
                screen.setCurrentSubjectPosition(static_cast<int>(i));
            }
        }
        screen.setCurrentTermPosition(0);
    }
    void TearDown() override {
        m_frame.reset();
        ForgetProgramFrameServices();
    }

    static bool merged() { return GetParam(); }
    // What the reports name in place of 言語 when the class does not merge, and the reverse.
    static void expectLanguageShownAsTheClassChose(const std::set<QString>& names, const QString& where) {
        EXPECT_EQ(names.count(kWords), merged() ? 0u : 1u) << where.toStdString();
        EXPECT_EQ(names.count(kKanji), merged() ? 0u : 1u) << where.toStdString();
        EXPECT_EQ(names.count(kLanguageName), merged() ? 1u : 0u) << where.toStdString();
    }
    QString variant() const { return merged() ? u"merged"_qs : u"parts"_qs; }

    // A screen of the class-report page, opened by its button as the user does.
    template <class Screen>
    Screen* openFromPage(int button) {
        app::CMainBase& menu = *m_frame->ShellState().mainMenu();
        EXPECT_TRUE(PressButton(menu, app::kClassReportButton));
        SettleEvents();
        EXPECT_TRUE(PressButton(*menu.page(classcontext::MainMenuPage::ClassReport), button));
        SettleEvents();
        return dynamic_cast<Screen*>(m_frame->ShellState().subScreen());
    }
    // The screen's CSV written where the test says, read back by a standard parser.
    Table exportCsv(platform::ui::Dialog& screen, int button, const QString& name) {
        const QString path =
            testOutputFolder(kJapaneseLanguagePartsSuite) + u'/' + name + u'-' + variant() + u".csv"_qs;
        QFile::remove(path);
        m_prompts.answerFile(path);
        EXPECT_TRUE(PressButton(screen, button));
        SettleEvents();
        return readWithPythonCsv(path);
    }

    ScriptedPrompter m_prompts;
    std::unique_ptr<app::CMainFrame> m_frame;
};

TEST_P(JapaneseLanguageParts, ViewpointTotalsShowThePartsChosenAndAddUp) {
    auto* screen = openFromPage<CClsRepPoint>(app::kClassPointReport);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->itemAs<QAbstractButton>(clspoint::kLanguageCheck)->isChecked(), merged());
    std::set<QString> groups;
    expectViewpointTotalsAddUp(pageTable(*screen->report()->book()->GetPage(0)), u"screen"_qs, groups);
    expectLanguageShownAsTheClassChose(groups, u"screen"_qs);

    std::set<QString> csvGroups;
    expectViewpointTotalsAddUp(exportCsv(*screen, clspoint::kCsvButton, u"japanese-viewpoint-totals"_qs), u"CSV"_qs,
                               csvGroups);
    EXPECT_EQ(csvGroups, groups);

    ASSERT_FALSE(tests::requiredTool(u"soffice"_qs).isEmpty());
    const QString workbook =
        testOutputFolder(kJapaneseLanguagePartsSuite) + u"/japanese-viewpoint-totals-"_qs + variant() + u".xls"_qs;
    QFile::remove(workbook);
    m_prompts.answerFile(workbook);
    screen->showItem(clspoint::kWorkbookButton, true);
    ASSERT_TRUE(PressButton(*screen, clspoint::kWorkbookButton));
    SettleEvents();
    TempFolder converted;
    const QStringList sheets = convertWithOffice(workbook, kCsvPerSheetFilter, converted.path());
    ASSERT_EQ(sheets.size(), 1);
    std::set<QString> bookGroups;
    expectViewpointTotalsAddUp(readWithPythonCsv(sheets.front()), u"workbook"_qs, bookGroups);
    EXPECT_EQ(bookGroups, groups);
}

TEST_P(JapaneseLanguageParts, UnitTotalsShowThePartsChosenAndAddUp) {
    auto* screen = openFromPage<CClsRepUnit>(app::kClassUnitReportButton);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->itemAs<QAbstractButton>(unittotals::kLanguageCheck)->isChecked(), merged());
    std::set<QString> viewpoints;
    expectUnitTotalsAddUp(pageTable(*screen->report()->book()->GetPage(0)), u"screen"_qs, viewpoints);
    expectLanguageShownAsTheClassChose(viewpoints, u"screen"_qs);

    std::set<QString> csvViewpoints;
    expectUnitTotalsAddUp(exportCsv(*screen, unittotals::kCsvButton, u"japanese-unit-totals"_qs), u"CSV"_qs,
                          csvViewpoints);
    EXPECT_EQ(csvViewpoints, viewpoints);
}

// The distribution lists the subject's viewpoints as 観点種類 has them, whatever the class chose: 言葉 and 漢字 are
// there to choose.
TEST_P(JapaneseLanguageParts, TheDistributionOffersThePartsChosen) {
    auto* screen = openFromPage<CClsRepDistribution>(app::kDistributionReport);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(PressButton(*screen, distribution::kViewpointRadio));
    SettleEvents();
    auto* combo = screen->itemAs<QComboBox>(distribution::kViewpointCombo);
    ASSERT_NE(combo, nullptr);
    std::set<QString> offered;
    for (int i = 0; i < combo->count(); ++i) {
        offered.insert(combo->itemText(i));
    }
    EXPECT_TRUE(offered.count(kWords));
    EXPECT_TRUE(offered.count(kKanji));
    EXPECT_TRUE(offered.count(kLanguageName));
}

// The score list of the school-support page lays 言葉 and 漢字 out unless the class merges them.
TEST_P(JapaneseLanguageParts, TheScoreListLaysThePartsOut) {
    platform::ui::Dialog owner{0, platform::ui::WindowKind::Screen};
    std::unique_ptr<platform::ui::Dialog> screen;
    auto* list = OpenScreenInFrame<CClsRepScore>(*m_frame, scorelist::kTemplate, owner, screen);
    ASSERT_NE(list, nullptr);
    const Table table = pageTable(*list->definition()->book()->pageAt(0));
    ASSERT_GT(table.size(), 3u);
    // The subject names stand in row 2 over their viewpoints in row 3.
    std::set<QString> japanese;
    QString subject;
    for (int c = 2; c < table[3].size(); ++c) {
        if (!table[2].value(c).isEmpty()) {
            subject = table[2].value(c);
        }
        if (subject == u"国語"_qs) {
            japanese.insert(table[3].value(c));
        }
    }
    EXPECT_EQ(japanese.count(kWords), merged() ? 0u : 1u);
    EXPECT_EQ(japanese.count(kKanji), merged() ? 0u : 1u);
    EXPECT_TRUE(japanese.count(kLanguageName));
    screen.reset();
}

INSTANTIATE_TEST_SUITE_P(, JapaneseLanguageParts, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Merged" : "Unmerged"; });

}  // namespace
}  // namespace tests
