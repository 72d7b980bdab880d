// Changed tests saved into the awkward class as the test settings save does: what the class holds of the subjects
// whose tests stayed is as it was, their figures included (worked out a second time from the tables before and
// after); of the changed subjects only what belonged to the old tests goes; every subject's units run 1, 2, 3 ….

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/class/beans/CClsRepPointBean.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/screens/CClsRepPoint.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "sentences/PupilSentenceStore.h"
#include "settings/CTestSettings.h"
#include "store/XmlTableCursor.h"
#include "tests/reports/class/awkward/TallyLayouts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TermResultsByHand.h"

#include <QComboBox>

#include <algorithm>
#include <map>
#include <set>

namespace tests::awkward {
namespace {

using namespace reports::classscreens;

constexpr int kSocialStudies = 20;
constexpr int kScience = 40;

// The tables whose rows belong to a unit (by 単元コード) and those that belong to a subject (by 教科コード).
const QStringList kUnitTables = {u"単元情報"_qs,          u"単元観点評価"_qs,       u"標準単元所見文"_qs,
                                 u"個別単元所見文1例"_qs, u"個別単元所見文2例"_qs,  u"単元別関意態"_qs,
                                 u"単元別出欠"_qs,        u"単元別関意態総評価"_qs, u"単元別得点"_qs};
const QStringList kSubjectTables = {u"個別期末所見文1例"_qs, u"個別期末所見文2例"_qs, u"学習の記録ロック"_qs,
                                    u"学習の記録評価"_qs,    u"標準期末所見文"_qs,    u"期末観点評価"_qs,
                                    u"期末教科評価"_qs,      u"評価の観点"_qs,        u"評価項目"_qs,
                                    u"テスト設定"_qs};

QString rowText(const ClassTableRow& row) {
    QStringList fields;
    for (auto it = row.begin(); it != row.end(); ++it) {
        fields << it.key() + u'=' + it.value();
    }
    fields.sort();
    return fields.join(u';');
}

// What the class holds, table by table, per subject: each row as text.
struct ClassRows {
    std::map<QString, int> subjectOfUnit;
    // table → subject (-1: a unit the class does not have) → rows
    std::map<QString, std::map<int, std::multiset<QString>>> rows;

    explicit ClassRows(const QString& archive) {
        for (const ClassTableRow& unit : ReadClassTable(archive, u"単元情報"_qs)) {
            subjectOfUnit[unit.value(u"単元コード"_qs)] = unit.value(u"教科コード"_qs).toInt();
        }
        for (const QString& table : kUnitTables) {
            for (const ClassTableRow& row : ReadClassTable(archive, table)) {
                const auto found = subjectOfUnit.find(row.value(u"単元コード"_qs));
                rows[table][found == subjectOfUnit.end() ? -1 : found->second].insert(rowText(row));
            }
        }
        for (const QString& table : kSubjectTables) {
            for (const ClassTableRow& row : ReadClassTable(archive, table)) {
                rows[table][row.value(u"教科コード"_qs).toInt()].insert(rowText(row));
            }
        }
    }
    std::multiset<QString> of(const QString& table, int subject) const {
        const auto t = rows.find(table);
        if (t == rows.end()) {
            return {};
        }
        const auto s = t->second.find(subject);
        return s == t->second.end() ? std::multiset<QString>{} : s->second;
    }
    size_t count(const QString& table, int subject) const { return of(table, subject).size(); }
    std::set<int> subjects() const {
        std::set<int> codes;
        for (const auto& [table, subjects] : rows) {
            for (const auto& [subject, texts] : subjects) {
                codes.insert(subject);
            }
        }
        codes.erase(-1);
        return codes;
    }
};

QString rateText(const std::optional<HandRate>& r) {
    return r ? u"%1/%2 %3/%4 %5"_qs.arg(r->score).arg(r->fullMarks).arg(r->rate.num()).arg(r->rate.den()).arg(r->level)
             : u"-"_qs;
}
QString meanText(const std::optional<HandMean>& m) {
    return m ? u"%1 %2/%3 %4/%5"_qs.arg(m->counted)
                   .arg(m->mean.num())
                   .arg(m->mean.den())
                   .arg(m->percentage.num())
                   .arg(m->percentage.den())
             : u"-"_qs;
}

// The figures of a subject the class reports print, worked out from the tables: per pupil and per class, every
// term and the year, the subject, its viewpoints, the attitude and each unit.
QStringList figuresOf(const TalliesByHand& hand, int subject) {
    QStringList figures;
    std::vector<int> periods = hand.termCodes();
    periods.push_back(0);
    for (const TalliesByHand::Pupil& pupil : hand.activePupils()) {
        const QString who = QString::number(pupil.id) + u' ';
        for (const int term : periods) {
            const QString at = who + QString::number(term) + u' ';
            figures << at + rateText(term == 0 ? hand.yearResult(pupil.id, subject)
                                               : hand.termResult(pupil.id, subject, term));
            for (const auto& [viewpoint, name] : hand.viewpoints(subject)) {
                figures << at + name + u' ' + rateText(hand.viewpointResult(pupil.id, subject, term, viewpoint));
            }
            if (const auto a = hand.attitude(pupil.id, subject, term)) {
                figures << at + u"関意態 %1 %2 %3 %4"_qs.arg(a->count).arg(a->sum).arg(a->rate).arg(a->level);
            }
            if (term != 0) {
                for (const TalliesByHand::Unit* unit : hand.units(subject, term)) {
                    figures << at + unit->code + u' ' + rateText(hand.unitResult(pupil.id, unit->code));
                }
            }
        }
    }
    for (const int term : periods) {
        figures << u"class "_qs + QString::number(term) + u' ' +
                       meanText(term == 0 ? hand.classYear(subject) : hand.classTerm(subject, term));
        const std::array<int, 5> levels = hand.levelCounts(subject, term);
        figures << u"levels %1: %2 %3 %4 %5 %6"_qs.arg(term)
                       .arg(levels[0])
                       .arg(levels[1])
                       .arg(levels[2])
                       .arg(levels[3])
                       .arg(levels[4]);
    }
    return figures;
}

bool chooseMakerTest(settings::_stTestTerm& slot, const QString& testCode) {
    slot.registered = true;
    slot.chosenPublisher = settings::kMakerPublisher;
    const settings::_stTestPublisher* maker = slot.GetPublisher(slot.FindPublisher(settings::kMakerPublisher));
    for (size_t k = 0; maker && k < maker->kinds.size(); ++k) {
        for (size_t t = 0; t < maker->kinds[k].tests.size(); ++t) {
            if (maker->kinds[k].tests[t].testCode == testCode) {
                slot.SelectKind(static_cast<int>(k));
                slot.SelectTextbook(static_cast<int>(t));
                return true;
            }
        }
    }
    return false;
}

// The tests of the period slots 理科 takes: volumes in a class of three terms, a test per term in a class of two.
std::map<int, QString> scienceSlots(int termDivision) {
    return termDivision == 3 ? std::map<int, QString>{{4, u"1340105"_qs}, {5, u"1340205"_qs}}
                             : std::map<int, QString>{{1, u"1340103"_qs}, {2, u"1340203"_qs}, {3, u"1340103"_qs}};
}

// The variant's awkward class of its own, made under another name: the tests change it.
QString ownArchive(const Variant& variant, const QString& prefix, QString& error) {
    Variant own = variant;
    const QByteArray name = (prefix + QString::fromLatin1(variant.name)).toLatin1();
    own.name = name.constData();
    return AwkwardArchive(own, error);
}

// 社会 takes another textbook's test for the year; 理科 the tests of the other term system per period. Saved into
// the class as the save of the test settings does; an empty text when it was, else why not.
QString saveChangedTests(const QString& archive, const Variant& variant) {
    settings::CTestSettings model;
    model.SetTermDivision(variant.termDivision);
    model.SetEvaluationLevels(variant.levels);
    model.LoadTestMaster(3);
    model.LoadClassChoices(archive);
    settings::_stTestSubject* social = model.GetSubjectByCode(kSocialStudies);
    settings::_stTestSubject* science = model.GetSubjectByCode(kScience);
    if (!social || !science || !chooseMakerTest(*social->GetTermByCode(settings::kYearlySlot), u"1320203"_qs)) {
        return u"no 社会 or 理科 to choose"_qs;
    }
    science->SetMode(variant.termDivision == 3 ? settings::kVolumeMode : settings::kTermMode);
    for (const auto& [slot, test] : scienceSlots(variant.termDivision)) {
        if (!chooseMakerTest(*science->GetTermByCode(slot), test)) {
            return u"no test "_qs + test;
        }
    }
    const std::vector<settings::_stTestInfo> changes = model.CollectChanges();
    if (changes.empty() || !model.CheckSelections()) {
        return u"nothing to save"_qs;
    }
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, u"class.xml"_qs) ||
        !model.ApplyChanges(changes, cursor, 3, variant.levels, variant.termDivision) || !cursor.Save()) {
        return u"not saved"_qs;
    }
    return {};
}

class AppliedTestsTest : public testing::TestWithParam<Variant> {
protected:
    void SetUp() override {
        QString error;
        m_archive = ownArchive(GetParam(), u"Applied"_qs, error);
        ASSERT_FALSE(m_archive.isEmpty()) << error.toStdString();
    }

    QString m_archive;
};

TEST_P(AppliedTestsTest, ChangedTestsTakeOnlyTheirOwnDataAndTheUnitsRunInOrder) {
    const Variant& v = GetParam();
    // A pupil's own sentences of a unit of each kind: kept 国語, the weighted 算数 unit, changed 社会.
    {
        const TalliesByHand hand(m_archive);
        ASSERT_TRUE(hand.ok());
        const int pupil = hand.activePupils().front().id;
        const int first = hand.termCodes().front();
        const std::vector<std::pair<int, QString>> units = {
            {kJapaneseCode, hand.units(kJapaneseCode, first).at(0)->code},
            {kArithmeticCode, hand.units(kArithmeticCode, first).at(1)->code},
            {kSocialStudies, hand.units(kSocialStudies, first).at(0)->code}};
        for (const auto& [subject, unit] : units) {
            sentences::SentenceSave s;
            s.oneExample = sentences::UnitSentence{pupil, unit, subject, u"よくできました。"_qs + unit, false};
            s.twoExamples = sentences::UnitSentence{pupil, unit, subject, u"がんばりました。"_qs + unit, true};
            ASSERT_TRUE(sentences::SaveSentences(m_archive, s));
        }
    }
    const TalliesByHand handBefore(m_archive);
    const ClassRows before(m_archive);
    const QString weighted = handBefore.units(kArithmeticCode, handBefore.termCodes().front()).at(1)->code;
    ASSERT_EQ(handBefore.unit(weighted)->weight, GetParam().weight);
    ASSERT_GT(before.count(u"単元別得点"_qs, kSocialStudies), 0u);
    ASSERT_GT(before.count(u"単元別得点"_qs, kScience), 0u);
    for (const int subject : {kJapaneseCode, kArithmeticCode, kSocialStudies}) {
        ASSERT_EQ(before.count(u"個別単元所見文1例"_qs, subject), 1u) << subject;
        ASSERT_EQ(before.count(u"個別単元所見文2例"_qs, subject), 1u) << subject;
    }

    ASSERT_EQ(saveChangedTests(m_archive, v), QString());
    const std::map<int, QString> science = scienceSlots(v.termDivision);

    const ClassRows after(m_archive);
    const TalliesByHand handAfter(m_archive);
    ASSERT_TRUE(handAfter.ok());

    // The subjects whose tests stayed hold every row they held.
    for (const int subject : before.subjects()) {
        if (subject == kSocialStudies || subject == kScience) {
            continue;
        }
        for (const QString& table : kUnitTables + kSubjectTables) {
            EXPECT_TRUE(before.of(table, subject) == after.of(table, subject))
                << table.toStdString() << " of " << subject << ": " << before.of(table, subject).size() << " rows, "
                << after.of(table, subject).size() << " after";
        }
    }
    EXPECT_EQ(handAfter.unit(weighted)->weight, GetParam().weight);
    // No row is left of a unit the class no longer has.
    for (const QString& table : kUnitTables) {
        EXPECT_EQ(after.count(table, -1), before.count(table, -1)) << table.toStdString();
    }

    // The changed subjects: the new tests' units, no pupil's data of the old ones, term-end rows only the masters'.
    for (const int subject : {kSocialStudies, kScience}) {
        for (const QString& table :
             {u"個別単元所見文1例"_qs, u"個別単元所見文2例"_qs, u"単元別関意態"_qs, u"単元別出欠"_qs,
              u"単元別関意態総評価"_qs, u"単元別得点"_qs, u"個別期末所見文1例"_qs, u"個別期末所見文2例"_qs,
              u"学習の記録ロック"_qs, u"学習の記録評価"_qs}) {
            EXPECT_EQ(after.count(table, subject), 0u) << table.toStdString() << " of " << subject;
        }
        EXPECT_GT(after.count(u"単元情報"_qs, subject), 0u) << subject;
        EXPECT_GT(after.count(u"期末教科評価"_qs, subject), 0u) << subject;
    }
    for (const ClassTableRow& unit : ReadClassTable(m_archive, u"単元情報"_qs)) {
        const int subject = unit.value(u"教科コード"_qs).toInt();
        if (subject == kSocialStudies) {
            EXPECT_EQ(unit.value(u"テストコード"_qs), u"1320203"_qs);
        }
        if (subject == kScience) {
            EXPECT_TRUE(std::any_of(science.begin(), science.end(), [&](const auto& s) {
                return s.second == unit.value(u"テストコード"_qs);
            })) << unit.value(u"単元コード"_qs).toStdString();
        }
    }

    // Every subject's units run 1, 2, 3 … without two alike, and in the class's own term order.
    const QString timing = v.termDivision == 3 ? u"実施時期三学期制"_qs : u"実施時期前後期制"_qs;
    std::map<int, std::map<int, int>> orders;  // subject → 実施順 → timing
    for (const ClassTableRow& unit : ReadClassTable(m_archive, u"単元情報"_qs)) {
        const int subject = unit.value(u"教科コード"_qs).toInt();
        const int order = unit.value(u"実施順"_qs).toInt();
        EXPECT_TRUE(orders[subject].emplace(order, unit.value(timing).toInt()).second)
            << "実施順 " << order << " twice in " << subject;
    }
    for (const auto& [subject, units] : orders) {
        EXPECT_EQ(units.begin()->first, 1) << subject;
        EXPECT_EQ(units.rbegin()->first, static_cast<int>(units.size())) << subject;
        if (subject == kScience) {
            std::vector<int> timings;
            for (const auto& [order, period] : units) {
                timings.push_back(period);
            }
            EXPECT_TRUE(std::is_sorted(timings.begin(), timings.end()));
        }
    }

    // The figures the reports print of the subjects that kept their tests are those of before.
    int compared = 0;
    int differences = 0;
    for (const int subject : {kJapaneseCode, kArithmeticCode}) {
        const QStringList was = figuresOf(handBefore, subject);
        const QStringList is = figuresOf(handAfter, subject);
        EXPECT_EQ(was, is) << subject;
        compared += static_cast<int>(was.size());
        for (qsizetype i = 0; i < was.size(); ++i) {
            differences += was[i] == is.value(i) ? 0 : 1;
        }
    }
    CountFigures(u"テスト設定の適用"_qs, u"残した教科の集計"_qs, compared, differences);
}

INSTANTIATE_TEST_SUITE_P(Awkward, AppliedTestsTest, testing::ValuesIn(kVariants), VariantName);

// The class reports of the class whose tests changed: the viewpoint totals of every subject, every term and the year
// on the screen, and the first term of the changed and the kept subjects on paper, against the tally rules.
class AppliedReportsTest : public AwkwardFrameTest {
protected:
    QString makeArchive(QString& error) override {
        static std::set<std::string> saved;
        const QString made = ownArchive(GetParam(), u"Reported"_qs, error);
        if (!made.isEmpty() && saved.insert(GetParam().name).second) {
            error = saveChangedTests(made, GetParam());
            if (!error.isEmpty()) {
                return {};
            }
        }
        return made;
    }
    CClsRepPoint* open() {
        classcontext::ClassScreenSettings& s = context().screen();
        s.values.SetNumber(classcontext::kRowClassReportPeriod, 1);
        s.values.SetFlag(classcontext::kRowPointViewpointsOnTop, true);
        chooseSubjectAndTerm(kJapaneseCode, 0);
        return dynamic_cast<CClsRepPoint*>(openClassReport(clspoint::kPageButton));
    }
    Table shown(const CClsRepPoint& screen) const { return PageTable(*screen.definition()->book()->GetPage(0)); }
};

TEST_P(AppliedReportsTest, TheViewpointTotalsOfEverySubjectFollowTheTallyRules) {
    const QString report = u"観点別得点集計表（テスト変更後）"_qs;
    const PointOptions o;
    CClsRepPoint* screen = open();
    ASSERT_NE(screen, nullptr);
    auto* subjects = screen->itemAs<QComboBox>(clspoint::kSubjectList);
    const std::vector<int> terms = hand->termCodes();
    std::set<int> seen;
    for (int s = 0; s < subjects->count(); ++s) {
        choose(*screen, clspoint::kSubjectList, s);
        int subject = 0;
        for (const int code : hand->subjects()) {
            if (hand->subjectName(code) == subjects->itemText(s)) {
                subject = code;
            }
        }
        if (subject == 0) {
            // The review prints: named for the subject they review.
            continue;
        }
        seen.insert(subject);
        for (size_t t = 0; t < terms.size(); ++t) {
            choose(*screen, clspoint::kTermList, static_cast<int>(t));
            ExpectPupilsDown(shown(*screen), ViewpointTotalsByHand(*hand, subject, terms[t], o), report, u"screen"_qs,
                             subjects->itemText(s) + u' ' + hand->termName(terms[t]));
        }
        click(*screen, clspoint::kYearRadio);
        ExpectPupilsDown(shown(*screen), ViewpointTotalsByHand(*hand, subject, 0, o), report, u"screen"_qs,
                         subjects->itemText(s) + u" 年間"_qs);
        click(*screen, clspoint::kTermRadio);
    }
    EXPECT_TRUE(seen.contains(kSocialStudies) && seen.contains(kScience) && seen.contains(kArithmeticCode));

    for (const int subject : {kArithmeticCode}) {
        for (int s = 0; s < subjects->count(); ++s) {
            if (subjects->itemText(s) == hand->subjectName(subject)) {
                choose(*screen, clspoint::kSubjectList, s);
            }
        }
        choose(*screen, clspoint::kTermList, 0);
        const QString name = u"applied_points_%1_%2"_qs.arg(GetParam().name).arg(subject);
        ExpectPrintedPupilsDown(printPreview(*screen, clspoint::kPreviewButton, name),
                                ViewpointTotalsByHand(*hand, subject, terms.front(), o), report,
                                hand->subjectName(subject) + u' ' + hand->termName(terms.front()));
    }
}

// A term of the changed subject with no unit counted yet: no pupil has a score, rate or mark in it, and the sheet
// would be the headings over the pupils' names. It is not handed out: no output is on, and the preview opens no
// page.
TEST_P(AppliedReportsTest, ATermWithNoCountedUnitOffersNoSheet) {
    CClsRepPoint* screen = open();
    ASSERT_NE(screen, nullptr);
    auto* subjects = screen->itemAs<QComboBox>(clspoint::kSubjectList);
    for (int s = 0; s < subjects->count(); ++s) {
        if (subjects->itemText(s) == hand->subjectName(kScience)) {
            choose(*screen, clspoint::kSubjectList, s);
        }
    }
    choose(*screen, clspoint::kTermList, 0);
    ASSERT_EQ(screen->bean()->subjects()[static_cast<size_t>(screen->bean()->currentSubjectIndex())].code, kScience);
    for (const int id : {clspoint::kPreviewButton, clspoint::kWorkbookButton, clspoint::kCsvButton}) {
        EXPECT_FALSE(screen->item(id)->isEnabled()) << id;
    }
    screen->notifyCommand(clspoint::kPreviewButton, platform::ui::BN_CLICKED);
    SettleEvents();
    app::PrintPreviewPanel* panel = frame->mainView()->previewPanel();
    EXPECT_TRUE(!panel || !panel->PanelWidget()->isVisible()) << "a preview of headings only";
}

INSTANTIATE_TEST_SUITE_P(Awkward, AppliedReportsTest, testing::ValuesIn(kVariants), VariantName);

}  // namespace
}  // namespace tests::awkward
