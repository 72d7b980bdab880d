#include "tests/scores/ScoreClass.h"
#include "store/ClassXml.h"

#include "classdata/DocumentAccess.h"
#include "platform/xml/XPathText.h"
#include "settings/UnitTables.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

#include <gtest/gtest.h>

namespace tests {

namespace {

QString n(int value) {
    return QString::number(value);
}

using settings::flagText;

// Positions of the unit row's fields in the writers' layout.
settings::UnitRowValues unitRow(const ScoreUnit& u) {
    settings::UnitRowValues v;
    v[store::classxml::kUnitCodeAt] = u.code;
    v[store::classxml::kUnitBaseCodeAt] = u.code;
    v[store::classxml::kUnitNameAt] = u.name.isEmpty() ? u"単元"_qs + u.code : u.name;
    v[store::classxml::kUnitSubjectAt] = n(u.subject);
    v[store::classxml::kUnitSubTestAt] = flagText(u.subTest);
    v[store::classxml::kUnitPrintAt] = u"1"_qs;
    v[store::classxml::kUnitTestCodeAt] = u"T"_qs + n(u.subject);
    v[store::classxml::kUnitThreeTermAt] = n(u.term);
    v[store::classxml::kUnitTwoTermAt] = n(u.half);
    v[store::classxml::kUnitCountAt] = u.count;
    v[store::classxml::kUnitOrderAt] = n(u.order);
    v[store::classxml::kUnitWeightAt] = u"100"_qs;
    v[store::classxml::kUnitThresholdAAt] = u"80"_qs;
    v[store::classxml::kUnitThresholdAAt + 1] = u"60"_qs;
    v[store::classxml::kUnitThresholdAAt + 2] = u"0"_qs;
    v[store::classxml::kUnitThresholdDAt] = u"0"_qs;
    v[store::classxml::kUnitUsedAt] = flagText(u.used);
    v[store::classxml::kUnitSelfMadeAt] = u"0"_qs;
    v[store::classxml::kUnitScoreLockAt] = flagText(u.scoreLock);
    v[store::classxml::kUnitAttitudeLockAt] = u"0"_qs;
    v[store::classxml::kUnitScoresEnteredAt] = u"0"_qs;
    v[store::classxml::kUnitAttitudeEnteredAt] = u"0"_qs;
    v[store::classxml::kUnitTalliedAt] = u"1"_qs;
    v[store::classxml::kUnitPointsLockAt] = u"0"_qs;
    return v;
}

settings::UnitViewpointRowValues viewpointRow(const ScoreViewpoint& p) {
    settings::UnitViewpointRowValues v;
    v[store::classxml::kCriteriaUnitAt] = p.unit;
    v[store::classxml::kCriteriaViewpointAt] = n(p.viewpoint);
    v[store::classxml::kCriteriaBackAt] = flagText(p.back);
    v[store::classxml::kCriteriaRankAt] = n(p.rank);
    v[store::classxml::kCriteriaThresholdAAt] = n(p.fullMarks * 8 / 10);
    v[store::classxml::kCriteriaThresholdAAt + 1] = n(p.fullMarks * 6 / 10);
    v[store::classxml::kCriteriaThresholdAAt + 2] = u"0"_qs;
    v[store::classxml::kCriteriaThresholdDAt] = u"0"_qs;
    v[store::classxml::kCriteriaFullMarksAt] = n(p.fullMarks);
    v[store::classxml::kCriteriaExpectedAt] = QString();
    v[store::classxml::kCriteriaSubjectAt] = n(p.subject);
    v[store::classxml::kCriteriaNameAt] = p.name;
    v[store::classxml::kCriteriaColourAt] = QString::number(p.colour);
    return v;
}

void addPupil(store::XmlTableCursor& c, const ScorePupil& p) {
    const QString order = n(p.order);
    c.AddAttributeInt(u"児童管理番号"_qs, p.id);
    c.AddAttribute(u"得点入力順"_qs, order);
    c.AddAttribute(u"転出フラグ"_qs, flagText(p.transferred));
    c.AddFieldInt(u"児童管理番号"_qs, p.id);
    c.AddFieldInt(u"出席番号"_qs, p.number);
    c.AddField(u"得点入力順"_qs, order);
    c.AddField(u"氏名"_qs, p.name);
    c.AddField(u"ふりがな"_qs, QString());
    c.AddField(u"性別コード"_qs, u"1"_qs);
    c.AddField(u"転出フラグ"_qs, flagText(p.transferred));
    c.AddField(u"生徒管理番号"_qs, QString());
    c.AddRow();
}

// The key fields as child elements and as attributes, then the attribute 教科コード.
void addKeyedRow(store::XmlTableCursor& c, const std::vector<std::pair<QString, QString>>& fields, int subject) {
    for (const auto& [name, value] : fields) {
        c.AddField(name, value);
    }
    for (const auto& [name, value] : fields) {
        c.AddAttribute(name, value);
    }
    c.AddAttributeInt(u"教科コード"_qs, subject);
    c.AddRow();
}

void addScore(store::XmlTableCursor& c, const StoredScore& s, int subject) {
    addKeyedRow(c,
                {{u"児童管理番号"_qs, n(s.pupil)},
                 {u"単元コード"_qs, s.unit},
                 {u"観点コード"_qs, n(s.viewpoint)},
                 {u"ランク"_qs, n(s.rank)},
                 {u"得点"_qs, n(s.score)}},
                subject);
}

void addAbsence(store::XmlTableCursor& c, const StoredAbsence& a, int subject) {
    addKeyedRow(c, {{u"児童管理番号"_qs, n(a.pupil)}, {u"単元コード"_qs, a.unit}, {u"欠席フラグ"_qs, a.flag}}, subject);
}

int subjectOf(const ScoreClassData& data, const QString& unit) {
    for (const ScoreUnit& u : data.units) {
        if (u.code == unit) {
            return u.subject;
        }
    }
    return 10;
}

}  // namespace

void WriteScoreData(const QString& archive, const ScoreClassData& data) {
    store::XmlTableCursor c;
    ASSERT_TRUE(classdata::OpenDocument(c, archive, u"class.xml"_qs));
    for (const QString& table : {u"名簿"_qs, u"単元情報"_qs, u"単元観点評価"_qs, u"単元別得点"_qs, u"単元別出欠"_qs}) {
        ASSERT_TRUE(c.DeleteRows(table, {}));
    }
    for (const ScorePupil& p : data.pupils) {
        addPupil(c, p);
    }
    if (!data.pupils.empty()) {
        ASSERT_TRUE(c.InsertRows({}, {}, u"名簿"_qs));
    }
    for (const ScoreUnit& u : data.units) {
        settings::AddUnitRow(c, unitRow(u));
    }
    if (!data.units.empty()) {
        ASSERT_TRUE(c.InsertRows({}, {}, u"単元情報"_qs));
    }
    for (const ScoreViewpoint& p : data.viewpoints) {
        settings::AddUnitViewpointRow(c, viewpointRow(p));
    }
    if (!data.viewpoints.empty()) {
        ASSERT_TRUE(c.InsertRows({}, {}, u"単元観点評価"_qs));
    }
    for (const StoredScore& s : data.scores) {
        addScore(c, s, subjectOf(data, s.unit));
    }
    if (!data.scores.empty()) {
        ASSERT_TRUE(c.InsertRows({}, {}, u"単元別得点"_qs));
    }
    for (const StoredAbsence& a : data.absences) {
        addAbsence(c, a, subjectOf(data, a.unit));
    }
    if (!data.absences.empty()) {
        ASSERT_TRUE(c.InsertRows({}, {}, u"単元別出欠"_qs));
    }
    EXPECT_TRUE(c.Update(u"欠席の扱い"_qs, flagText(data.absentCountsAsZero), u"アプリケーション状態"_qs, {}));
    EXPECT_TRUE(c.Update(u"音声再生"_qs, flagText(data.soundOn), u"アプリケーション状態"_qs, {}));
    EXPECT_TRUE(c.Update(u"言語と漢字言葉"_qs, flagText(data.languageMerged), u"アプリケーション状態"_qs, {}));
    EXPECT_TRUE(c.Update(u"カレントセルカラム"_qs, data.currentCellColumn, u"アプリケーション状態"_qs, {}));
    EXPECT_TRUE(c.Update(u"カレントセル行"_qs, n(data.currentCellRow), u"アプリケーション状態"_qs, {}));
    ASSERT_TRUE(c.Save());
    c.Close();
    store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
}

std::vector<ScoreViewpoint> JapaneseViewpoints(const QString& unit, int fullMarks) {
    return {
        {unit, 101, 1, u"関意態"_qs, 0, false, 10, 0xFFC0C0},
        {unit, 102, 2, u"話・聞"_qs, fullMarks, false, 10, 0xC0FFC0},
        {unit, 103, 3, u"書く"_qs, fullMarks, true, 10, 0xC0C0FF},
        {unit, 105, 4, u"言語"_qs, fullMarks * 2, false, 10, 0xFFFFC0},
        {unit, 151, 5, u"漢字"_qs, fullMarks, false, 10, 0xFFE0C0},
        {unit, 152, 6, u"言葉"_qs, fullMarks, false, 10, 0xE0C0FF},
    };
}

std::vector<ScorePupil> FivePupils() {
    return {{10, 1, 3, u"青木 一郎"_qs},
            {11, 2, 1, u"石田 花子"_qs},
            {12, 3, 2, u"上野 次郎"_qs},
            {13, 4, 4, u"江口 三郎"_qs},
            {14, 5, 5, u"大野 四郎"_qs, true}};
}

}  // namespace tests
