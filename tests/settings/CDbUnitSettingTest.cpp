// The unit settings data of a class made with the shared third-grade tests: the default units and viewpoints of
// a subject's used slots, the save of a subject's units with the pupils' data of deleted units, and the re-grade
// of overall attitude evaluations when the attitude thresholds change.

#include "classcontext/CClassContext.h"
#include "platform/xml/XPathText.h"
#include "settings/CDbUnitSetting.h"
#include "store/MyXmlRWApp.h"
#include "tests/settings/ClassFromTemplate.h"

#include <algorithm>

using namespace settings;
using classcontext::_stClassUnit;
using platform::xml::attributeCondition;
using tests::TableRow;

namespace {

constexpr int kArithmetic = 30;
// The loaded defaults leave the attitude viewpoint's code at 0, and loadDefaults() puts this one
// in.
constexpr int kArithmeticAttitude = 301;

QString fieldAt(const TableRow& row, const QString& field) {
    const auto found = row.find(field);
    return found == row.end() ? u"<none>"_qs : found->second;
}

class UnitSettingsData : public tests::ClassFromTemplate {
protected:
    // The order matters: the base class sets up the class first, the tests are then applied to it,
    // and only then is the context prepared on the finished class.
    void SetUp() override {
        ClassFromTemplate::SetUp();
        applyThirdGradeClass(m_model, 3);
        prepareThirdGradeContext(m_context);
        m_context.screen().currentSubjectCode = kArithmetic;
    }

    QStringList unitCodesInOrder(int subject) {
        std::vector<TableRow> units = rows(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, subject));
        // The order numbers are compared as numbers, since as text "10" would come before "2".
        std::sort(units.begin(), units.end(), [](const TableRow& a, const TableRow& b) {
            return fieldAt(a, u"実施順"_qs).toInt() < fieldAt(b, u"実施順"_qs).toInt();
        });
        QStringList codes;
        for (const TableRow& u : units) {
            codes << fieldAt(u, u"単元コード"_qs);
        }
        return codes;
    }

    // The defaults of a subject, with each unit's empty first viewpoint made its attitude viewpoint.
    void loadDefaults(int subject) {
        CDbUnitSetting service(&m_context);
        // An ASSERT in a helper leaves only the helper. The test that called it goes on, with
        // lists that may be incomplete, and is still reported as failed.
        ASSERT_TRUE(LoadMasterUnits(m_lists, service, subject, m_units));
        for (UnitViewpointList& list : m_lists) {
            // The first entry of each list arrives without a code, so the unit code is taken from
            // the last entry, which is filled from the master.
            _stUnitViewpoint& attitude = list.front();
            attitude.unitCode = list.back().unitCode;
            attitude.viewpointCode = kArithmeticAttitude;
            attitude.viewpointName = u"関意態"_qs;
            attitude.subjectCode = subject;
            attitude.thresholdA = 80;
            attitude.thresholdB = 60;
            // -1 stands for no expected score, and the save writes it as an empty value.
            attitude.expectedScore = -1;
        }
    }

    CTestSettings m_model;
    classcontext::CClassContext m_context;
    std::vector<_stClassUnit> m_units;
    std::vector<UnitViewpointList> m_lists;
};

TEST_F(UnitSettingsData, TheDefaultsAreTheUnitsOfTheUsedSlots) {
    CDbUnitSetting service(&m_context);
    ASSERT_TRUE(LoadMasterUnits(m_lists, service, kArithmetic, m_units));
    // The same units, in the same order, as the tests brought into the class.
    QStringList codes;
    for (const _stClassUnit& unit : m_units) {
        codes << unit.unitCode;
        EXPECT_EQ(unit.baseUnitCode, unit.unitCode);
        EXPECT_FALSE(unit.selfMade);
        EXPECT_TRUE(unit.pointsLocked);
        // A sub-test unit is in the list but switched off, just as it is in the class after the
        // tests were applied.
        EXPECT_EQ(unit.used, !unit.subTest) << unit.unitCode.toStdString();
        // The class has three levels, so C has no threshold, which the unit structure holds as 0.
        EXPECT_EQ(unit.thresholdC, 0);
    }
    // The codes are compared as lists, so the order has to agree and not only the set of units.
    EXPECT_EQ(codes, unitCodesInOrder(kArithmetic));

    ASSERT_EQ(m_lists.size(), m_units.size());
    const UnitViewpointList& first = m_lists.front();
    // One empty entry for the attitude viewpoint and the unit's two own viewpoints make three.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].viewpointCode, 0);  // for the attitude viewpoint
    EXPECT_EQ(first[1].viewpointName, u"知識・技能"_qs);
    EXPECT_EQ(first[2].viewpointName, u"思・判・表"_qs);
    EXPECT_EQ(first[1].unitCode, m_units.front().unitCode);
    EXPECT_EQ(first[1].fullMarks, 50);
    EXPECT_EQ(first[1].expectedScore, 40);

    // A yearly test gives the units of every term; a subject without used slots none.
    std::vector<_stClassUnit> japanese;
    std::vector<UnitViewpointList> japaneseLists;
    ASSERT_TRUE(LoadMasterUnits(japaneseLists, service, 10, japanese));
    EXPECT_EQ(japanese.size(), 15u);
    std::vector<_stClassUnit> social;
    // The viewpoint lists still hold the previous subject's data here. That they end up empty
    // shows that the call clears them even when it finds no unit.
    ASSERT_TRUE(LoadMasterUnits(japaneseLists, service, 20, social));
    EXPECT_TRUE(social.empty());
    EXPECT_TRUE(japaneseLists.empty());
}

TEST_F(UnitSettingsData, SavingReplacesTheSubjectsUnitsAndTakesTheDeletedUnitsData) {
    loadDefaults(kArithmetic);
    // The last unit is deleted for good. The first is also named as deleted but stays in the list,
    // like a unit that was removed and then added again.
    const QString dropped = m_units.back().unitCode;
    const QString readded = m_units.front().unitCode;
    // Only the unit goes, and its viewpoint list stays in m_lists. The save must not write
    // viewpoints for a unit that is not in the unit list.
    m_units.pop_back();
    // Both units claim entered scores. The re-added one loses its pupils' data in the save and so
    // must lose the flag, while the second unit keeps it.
    m_units.front().scoresEntered = true;
    m_units[1].scoresEntered = true;
    // These values test the conversion on saving: full marks of -1 become 0, an expected score of
    // -1 becomes empty, and a C threshold of 55 becomes 0 because the class has three levels.
    m_lists[1][1].fullMarks = -1;
    m_lists[1][1].expectedScore = -1;
    m_lists[1][1].thresholdC = 55;
    const QString japaneseUnit = u"131010100100"_qs;
    // The unit of the other subject gets the same rows as a control. They have to survive the
    // save.
    for (const QString& unit : {dropped, readded, japaneseUnit}) {
        addPupilRow(u"単元別得点"_qs, {{u"児童管理番号"_qs, u"1"_qs}, {u"単元コード"_qs, unit}});
        addPupilRow(u"単元別出欠"_qs, {{u"児童管理番号"_qs, u"1"_qs}, {u"単元コード"_qs, unit}});
    }
    const int japaneseViewpoints = count(u"単元観点評価"_qs, attributeCondition(u"教科コード"_qs, 10));

    CDbUnitSetting service(&m_context);
    ASSERT_TRUE(SaveUnitSettings(kArithmetic, m_lists, service, m_units, {dropped, readded}));
    service.CloseClass();

    // What was saved is what the archive holds now.
    ASSERT_TRUE(store::MyXmlRWApp::ReleaseXML(classArchive(), u"class.xml"_qs));
    QStringList codes;
    for (const _stClassUnit& unit : m_units) {
        codes << unit.unitCode;
    }
    QStringList stored;
    for (const TableRow& u : rows(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, kArithmetic))) {
        stored << fieldAt(u, u"単元コード"_qs);
    }
    // The stored rows are compared without sorting, so the save has to write the units in the
    // order of the list.
    EXPECT_EQ(stored, codes);
    const auto unitRow = [&](const QString& code) {
        return rows(u"単元情報"_qs, attributeCondition(u"単元コード"_qs, code)).at(0);
    };
    EXPECT_EQ(fieldAt(unitRow(readded), u"@得点入力フラグ"_qs), u"0"_qs);
    EXPECT_EQ(fieldAt(unitRow(m_units[1].unitCode), u"@得点入力フラグ"_qs), u"1"_qs);

    EXPECT_EQ(count(u"単元観点評価"_qs, attributeCondition(u"単元コード"_qs, dropped)), 0);
    // The attitude viewpoint and the two others, written once although the unit was both deleted
    // and saved.
    EXPECT_EQ(count(u"単元観点評価"_qs, attributeCondition(u"単元コード"_qs, readded)), 3);
    const TableRow changed =
        rows(u"単元観点評価"_qs, attributeCondition(u"単元コード"_qs, m_units[1].unitCode) +
                                     attributeCondition(u"観点コード"_qs, m_lists[1][1].viewpointCode))
            .at(0);
    EXPECT_EQ(fieldAt(changed, u"満点"_qs), u"0"_qs);
    EXPECT_EQ(fieldAt(changed, u"@期待得点"_qs), QString());
    EXPECT_EQ(fieldAt(changed, u"C評価"_qs), u"0"_qs);  // a three-level class
    EXPECT_EQ(count(u"単元観点評価"_qs, attributeCondition(u"教科コード"_qs, 10)), japaneseViewpoints);

    for (const QString& table : {u"単元別得点"_qs, u"単元別出欠"_qs}) {
        EXPECT_EQ(count(table, attributeCondition(u"単元コード"_qs, dropped)), 0) << table.toStdString();
        EXPECT_EQ(count(table, attributeCondition(u"単元コード"_qs, readded)), 0) << table.toStdString();
        EXPECT_EQ(count(table, attributeCondition(u"単元コード"_qs, japaneseUnit)), 1) << table.toStdString();
    }

    // An empty list takes every unit of the subject and its viewpoints.
    ASSERT_TRUE(SaveUnitSettings(kArithmetic, {}, service, {}, {}));
    // The subject's rows go because none of its units is in the list any more, not because they
    // were named as deleted: that list is empty too.
    EXPECT_EQ(count(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, kArithmetic)), 0);
    EXPECT_EQ(count(u"単元観点評価"_qs, attributeCondition(u"教科コード"_qs, kArithmetic)), 0);
}

// The standard sentences of a unit belong to that unit: a unit the save takes out of the subject takes them along,
// and a self-made unit new to the class starts without any, also where an earlier deletion left some under its code.
// The sentences of the units that stay, and of another subject, are kept.
TEST_F(UnitSettingsData, AUnitsStandardSentencesGoWithTheUnit) {
    loadDefaults(kArithmetic);
    const auto selfMade = [&](int serial) {
        _stClassUnit unit = m_units.front();
        // The serial is padded to three digits, so serial 1 gives "003003000101" and serial 2
        // "003003000201".
        unit.unitCode = QStringLiteral("0030030%1").arg(serial, 3, 10, QChar(u'0')) + u"01"_qs;
        // A self-made unit comes from no master unit and no test, so both codes copied from the
        // model unit are cleared.
        unit.baseUnitCode.clear();
        unit.testCode.clear();
        unit.selfMade = true;
        UnitViewpointList list = m_lists.front();
        // The copied viewpoints still carry the original unit's code. Left so, they would be saved
        // for the wrong unit.
        for (_stUnitViewpoint& v : list) {
            v.unitCode = unit.unitCode;
        }
        return std::pair{unit, list};
    };
    const auto addSentence = [&](const QString& unit, int subject, const QString& text) {
        store::XmlTableCursor& c = classCursor();
        for (const auto& [field, value] :
             {std::pair{u"単元コード"_qs, unit}, std::pair{u"ランク"_qs, u"1"_qs},
              std::pair{u"観点コード"_qs, u"302"_qs}, std::pair{u"評価区分"_qs, u"A"_qs}}) {
            // These four values are stored twice, as attribute and as field. The count below finds
            // a sentence by the attribute form of the unit code.
            c.AddAttribute(field, value);
            c.AddField(field, value);
        }
        c.AddAttribute(u"教科コード"_qs, QString::number(subject));
        c.AddField(u"所見"_qs, text);
        ASSERT_TRUE(c.Insert({}, {}, u"標準単元所見文"_qs));
    };
    const auto sentencesOf = [&](const QString& unit) {
        return count(u"標準単元所見文"_qs, attributeCondition(u"単元コード"_qs, unit));
    };
    // The first unit is saved and later deleted. The second is not in the class yet, and the
    // sentence added under its code plays the leftover of an earlier unit.
    const auto [own, ownList] = selfMade(1);
    const auto [later, laterList] = selfMade(2);
    const QString kept = m_units[1].unitCode;
    const QString japaneseUnit = u"131010100100"_qs;

    // Copies are extended, so m_units and m_lists stay without the self-made unit and can be used
    // later to save its deletion.
    std::vector<_stClassUnit> units = m_units;
    std::vector<UnitViewpointList> lists = m_lists;
    units.push_back(own);
    lists.push_back(ownList);
    {
        // Each save has a service of its own that ends with its block, before the test works on
        // the class through its own cursor again.
        CDbUnitSetting service(&m_context);
        ASSERT_TRUE(SaveUnitSettings(kArithmetic, lists, service, units, {}));
    }
    // The sentence is added after the first save, when the unit is already in the class. Added
    // before, it would count as a leftover under a new unit's code and be removed.
    addSentence(own.unitCode, kArithmetic, u"自作単元の所見"_qs);
    addSentence(later.unitCode, kArithmetic, u"前に消した単元の所見"_qs);
    addSentence(kept, kArithmetic, u"残る単元の所見"_qs);
    addSentence(japaneseUnit, 10, u"国語の所見"_qs);
    // Both counts are taken after the additions, as these units may have sentences from the master
    // as well.
    const int keptBefore = sentencesOf(kept);
    const int japaneseBefore = sentencesOf(japaneseUnit);

    // The first save keeps the self-made unit and its sentences; the second deletes the unit.
    {
        CDbUnitSetting service(&m_context);
        ASSERT_TRUE(SaveUnitSettings(kArithmetic, lists, service, units, {}));
    }
    // The unit was in the class before this save and is still in the list, so its sentence is
    // kept.
    EXPECT_EQ(sentencesOf(own.unitCode), 1);
    {
        CDbUnitSetting service(&m_context);
        ASSERT_TRUE(SaveUnitSettings(kArithmetic, m_lists, service, m_units, {own.unitCode}));
    }
    EXPECT_EQ(sentencesOf(own.unitCode), 0) << "a deleted unit's sentences";

    // A new self-made unit under the code of a unit deleted long ago.
    units = m_units;
    lists = m_lists;
    units.push_back(later);
    lists.push_back(laterList);
    {
        CDbUnitSetting service(&m_context);
        ASSERT_TRUE(SaveUnitSettings(kArithmetic, lists, service, units, {}));
    }
    // The unit was not named as deleted in this save. Its leftover sentence goes because the code
    // is new to the class.
    EXPECT_EQ(sentencesOf(later.unitCode), 0) << "another unit's sentences under a new unit's code";
    EXPECT_EQ(sentencesOf(kept), keptBefore);
    EXPECT_EQ(sentencesOf(japaneseUnit), japaneseBefore);
}

TEST_F(UnitSettingsData, NewAttitudeThresholdsRegradeTheUnitsOverallEvaluations) {
    loadDefaults(kArithmetic);
    const UnitViewpointList& list = m_lists.front();
    const QString unit = list.front().unitCode;
    // The context holds the thresholds in force, 80 and 60. New thresholds are measured against
    // these to decide whether a re-grade is due.
    classcontext::_stUnitPointEval held = list.front();
    m_context.criteria() = {held};

    struct Case {
        const char* name;
        int inputForm;
        int a, b;       // the attitude viewpoint's new thresholds
        QString mark;   // the first pupil's 総評価 afterwards
        QString value;  // and 数値総評価
    };
    // Case 1: the number 70 reaches the new A threshold of 70, so B becomes A. Case 2: the mark B
    // leads, and the number moves to B's new threshold, 50. Case 3: 80 and 60 are the thresholds
    // held already, so 70 and B stay.
    const Case cases[] = {
        {"numbers, A lowered", 1, 70, 50, u"A"_qs, u"70"_qs},
        {"marks, B lowered", 0, 80, 50, u"B"_qs, u"50"_qs},
        {"unchanged thresholds", 1, 80, 60, u"B"_qs, u"70"_qs},
    };
    for (const Case& c : cases) {
        // The rows are removed and written again for each case, so no case starts from the results
        // of the one before.
        ASSERT_TRUE(classCursor().DeleteRows(u"単元別関意態総評価"_qs, {}));
        // Pupil 1 open, pupil 2 locked, pupil 3 without a number.
        for (const auto& [pupil, locked, number] :
             {std::tuple{1, u"0"_qs, u"70"_qs}, std::tuple{2, u"1"_qs, u"70"_qs}, std::tuple{3, u"0"_qs, u"-1"_qs}}) {
            addPupilRow(u"単元別関意態総評価"_qs,
                        {{u"児童管理番号"_qs, QString::number(pupil)}, {u"単元コード"_qs, unit}},
                        {{u"総評価"_qs, u"B"_qs},
                         {u"数値総評価"_qs, number},
                         {u"総評価入力有無フラグ"_qs, u"1"_qs},
                         {u"数値総評価入力有無フラグ"_qs, u"0"_qs},
                         {u"ロックフラグ"_qs, locked},
                         {u"欠席フラグ"_qs, u"0"_qs}});
        }
        // The input form decides which value leads: with 1 the mark follows from the number, with
        // 0 the number follows from the mark.
        m_context.gradeSubjects() = {classcontext::SubjectInfo{-1, kArithmetic, u"算数"_qs, true, c.inputForm}};
        // The change is made on a copy, so each case starts from the original thresholds.
        UnitViewpointList changed = list;
        changed.front().thresholdA = c.a;
        changed.front().thresholdB = c.b;
        CDbUnitSetting service(&m_context);
        ASSERT_TRUE(WriteUnitViewpointRows(service, changed));

        const auto pupil = [&](int id) {
            return rows(u"単元別関意態総評価"_qs, attributeCondition(u"児童管理番号"_qs, id)).at(0);
        };
        EXPECT_EQ(fieldAt(pupil(1), u"総評価"_qs), c.mark) << c.name;
        EXPECT_EQ(fieldAt(pupil(1), u"数値総評価"_qs), c.value) << c.name;
        // The entered flag of the number becomes 1 only when the thresholds differ and numbers are
        // the input form. Case 1 gives 1, case 2 gives 0 because marks are entered, and case 3
        // gives 0 because nothing changed.
        const bool regraded = c.a != held.thresholdA || c.b != held.thresholdB;
        EXPECT_EQ(fieldAt(pupil(1), u"数値総評価入力有無フラグ"_qs), regraded && c.inputForm != 0 ? u"1"_qs : u"0"_qs)
            << c.name;
        // The locked pupil has the same 70 and B as the first one, so in case 1 the lock alone
        // keeps the mark from becoming A.
        EXPECT_EQ(fieldAt(pupil(2), u"数値総評価"_qs), u"70"_qs) << c.name;
        EXPECT_EQ(fieldAt(pupil(2), u"総評価"_qs), u"B"_qs) << c.name;
        // -1 means that there is no number. It has to stay so even in the marks case, where the
        // open pupil's number is set from the mark.
        EXPECT_EQ(fieldAt(pupil(3), u"数値総評価"_qs), u"-1"_qs) << c.name;
    }
}

}  // namespace
