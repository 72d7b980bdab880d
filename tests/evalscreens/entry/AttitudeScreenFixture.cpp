/*
 * Builds a class archive with attitude data, opens the evaluation page on it through the main
 * menu, and reads the stored rows back as text for comparison. The writers fill class.xml through
 * one cursor before login; subject settings are then changed in the logged-in context, before the
 * click that opens the page. The archive path kept in m_archive ties the two halves together: the
 * stored readers look at the class opened last. Ready-made class data for the tests stands at the
 * end.
 */
#include "tests/evalscreens/entry/AttitudeScreenFixture.h"

#include "app/CScoreEvalBase.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "platform/xml/XPathText.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

#include <gtest/gtest.h>

namespace tests {

namespace {

QString n(int value) {
    return QString::number(value);
}

QString flag(bool on) {
    return on ? u"1"_qs : u"0"_qs;
}

// Replaces the item table: the old rows go first, then AddRow gathers one row per item and a
// single InsertRows names the table they go to. The ASSERT macros need a void function, and a
// failure leaves only this helper, not its caller.
void writeItems(store::XmlTableCursor& c, const AttitudeClassData& data) {
    ASSERT_TRUE(c.DeleteRows(u"評価項目"_qs, {}));
    int rank = 0;
    for (const AttitudeItem& item : data.items) {
        c.AddAttributeInt(u"評価項目コード"_qs, item.code);
        c.AddAttributeInt(u"教科コード"_qs, data.subject);
        c.AddFieldInt(u"評価項目コード"_qs, item.code);
        c.AddFieldInt(u"教科コード"_qs, data.subject);
        c.AddField(u"使用フラグ"_qs, flag(item.used));
        c.AddField(u"評価項目"_qs, item.name);
        // Ranks start at 1 and follow the order of data.items.
        c.AddFieldInt(u"ランク"_qs, ++rank);
        c.AddField(u"入力形式フラグ"_qs, flag(item.numeric));
        c.AddFieldInt(u"A評価"_qs, item.a);
        c.AddFieldInt(u"B評価"_qs, item.b);
        c.AddFieldInt(u"C評価"_qs, item.c);
        c.AddFieldInt(u"D評価"_qs, item.d);
        c.AddRow();
    }
    if (!data.items.empty()) {
        ASSERT_TRUE(c.InsertRows({}, {}, u"評価項目"_qs));
    }
}

// Writes two tables: one row per graded item, then one overall row per pupil and unit.
void writeStored(store::XmlTableCursor& c, const AttitudeClassData& data) {
    for (const StoredAttitude& s : data.stored) {
        for (const evaluation::_stAttitudeItemValue& v : s.items) {
            c.AddField(u"評価"_qs, v.mark);
            c.AddFieldInt(u"児童管理番号"_qs, s.pupil);
            c.AddField(u"単元コード"_qs, s.unit);
            c.AddFieldInt(u"評価項目コード"_qs, v.itemCode);
            c.AddFieldInt(u"数値評価"_qs, v.number);
            c.AddField(u"評価入力有無フラグ"_qs, flag(v.markEntered));
            c.AddField(u"数値評価入力有無フラグ"_qs, flag(v.numberEntered));
            c.AddAttributeInt(u"児童管理番号"_qs, s.pupil);
            // The unit code is written as an attribute besides the field because storedItems and
            // storedOverall select by that attribute.
            c.AddAttribute(u"単元コード"_qs, s.unit);
            c.AddAttributeInt(u"評価項目コード"_qs, v.itemCode);
            c.AddAttributeInt(u"教科コード"_qs, data.subject);
            c.AddRow();
        }
    }
    // The item rows must be inserted before the overall rows are gathered, since the table is
    // named only here. The call also runs with nothing stored, and its result is then ignored.
    ASSERT_TRUE(c.InsertRows({}, {}, u"単元別関意態"_qs) || data.stored.empty());
    for (const StoredAttitude& s : data.stored) {
        c.AddFieldInt(u"児童管理番号"_qs, s.pupil);
        c.AddField(u"単元コード"_qs, s.unit);
        c.AddField(u"総評価"_qs, s.overall);
        c.AddFieldInt(u"数値総評価"_qs, s.overallNumber);
        c.AddField(u"総評価入力有無フラグ"_qs, flag(s.markEntered));
        c.AddField(u"数値総評価入力有無フラグ"_qs, flag(s.numberEntered));
        c.AddField(u"ロックフラグ"_qs, flag(s.locked));
        c.AddField(u"欠席フラグ"_qs, flag(s.absent));
        c.AddAttributeInt(u"児童管理番号"_qs, s.pupil);
        c.AddAttribute(u"単元コード"_qs, s.unit);
        c.AddAttribute(u"総評価"_qs, s.overall);
        c.AddAttributeInt(u"教科コード"_qs, data.subject);
        c.AddRow();
    }
    if (!data.stored.empty()) {
        ASSERT_TRUE(c.InsertRows({}, {}, u"単元別関意態総評価"_qs));
    }
}

void writeAttitudeData(const QString& archive, const AttitudeClassData& data) {
    store::XmlTableCursor c;
    ASSERT_TRUE(classdata::OpenDocument(c, archive, u"class.xml"_qs));
    writeItems(c, data);
    writeStored(c, data);
    // The condition names the viewpoint but no unit, so the same four criteria go to the matching
    // rows of all units.
    const QString attitude = u"[観点名=\"関意態\"]"_qs;
    const std::pair<const char16_t*, int> thresholds[] = {
        {u"A評価", data.criteriaA}, {u"B評価", data.criteriaB}, {u"C評価", data.criteriaC}, {u"D評価", data.criteriaD}};
    for (const auto& [field, value] : thresholds) {
        EXPECT_TRUE(c.Update(QString::fromUtf16(field), n(value), u"単元観点評価"_qs, attitude));
    }
    // Save must come before Close, and the document is released last, when this cursor no longer
    // works on it.
    ASSERT_TRUE(c.Save());
    c.Close();
    store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
}

}  // namespace

evalscreens::CEvaluationSetClass& AttitudeScreenTest::openAttitude(const AttitudeClassData& data) {
    return openAttitude(data, {});
}

evalscreens::CEvaluationSetClass& AttitudeScreenTest::openAttitude(const AttitudeClassData& data,
                                                                   const std::function<void()>& beforePage) {
    ClassOptions options;
    options.fullApplicationState = true;
    options.levels = data.levels;
    // The counter gives each class opened within a test its own name.
    options.className = QString::number(++m_classes);
    m_archive = makeClass(options);
    // Score data goes in before the attitude data, whose criteria are set with Update on viewpoint
    // rows rather than inserted.
    WriteScoreData(m_archive, data.scores);
    writeAttitudeData(m_archive, data);
    login(m_archive);
    m_frame->show();
    settle();
    // The input format is set on the context's subjects by reference, not in class.xml, so it has
    // to follow login and precede the click that opens the page.
    for (classcontext::SubjectInfo& subject : context().gradeSubjects()) {
        if (subject.subjectCode == data.subject) {
            subject.inputFormat = data.numericOverall ? 1 : 0;
        }
    }
    // The overload without a callback passes an empty function, and calling that would throw.
    if (beforePage) {
        beforePage();
    }
    click(menu(), app::kEvaluationButton);
    settle();
    return attitudeScreen();
}

app::CEvaluation& AttitudeScreenTest::evaluationPage() const {
    return *dynamic_cast<app::CEvaluation*>(menu().page(classcontext::MainMenuPage::Evaluation));
}

evalscreens::CEvaluationSetClass& AttitudeScreenTest::attitudeScreen() const {
    auto* screen = dynamic_cast<evalscreens::CEvaluationSetClass*>(shownScreen());
    EXPECT_NE(screen, nullptr) << "the attitude screen is not shown";
    return *screen;
}

// Gives one "pupil:mark/number" text per row, such as "3:B/66". Sorting makes the result
// independent of row order in the document, but it compares text, so pupil 10 comes before pupil
// 2. With no matching rows the list is empty.
QStringList AttitudeScreenTest::storedOverall(const QString& unit) const {
    store::XmlTableCursor c;
    EXPECT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
    QStringList rows;
    if (c.Select(u"単元別関意態総評価"_qs, platform::xml::attributeCondition(u"単元コード"_qs, unit))) {
        for (; c.HasRow(); c.MoveNext()) {
            rows << c.GetString(u"児童管理番号"_qs) + u':' + c.GetString(u"総評価"_qs) + u'/' +
                        c.GetString(u"数値総評価"_qs);
        }
    }
    rows.sort();
    return rows;
}

// Gives "pupil:item:mark/number/markEntered/numberEntered" per row: a B entered by the user with a
// derived 66 reads "3:1001:B/66/1/0". The two flags show which form was entered. Rows are sorted
// as text here too.
QStringList AttitudeScreenTest::storedItems(const QString& unit) const {
    store::XmlTableCursor c;
    EXPECT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
    QStringList rows;
    if (c.Select(u"単元別関意態"_qs, platform::xml::attributeCondition(u"単元コード"_qs, unit))) {
        for (; c.HasRow(); c.MoveNext()) {
            rows << c.GetString(u"児童管理番号"_qs) + u':' + c.GetString(u"評価項目コード"_qs) + u':' +
                        c.GetString(u"評価"_qs) + u'/' + c.GetString(u"数値評価"_qs) + u'/' +
                        c.GetString(u"評価入力有無フラグ"_qs) + u'/' + c.GetString(u"数値評価入力有無フラグ"_qs);
        }
    }
    rows.sort();
    return rows;
}

QString AttitudeScreenTest::storedUnitField(const QString& unit, const QString& field) const {
    store::XmlTableCursor c;
    EXPECT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
    if (!c.Select(u"単元情報"_qs, platform::xml::attributeCondition(u"単元コード"_qs, unit)) || !c.HasRow()) {
        return u"<none>"_qs;
    }
    return c.GetString(field);
}

// Sets up three units, K1 to K3, with five pupils and the mixed item list. Levels, criteria and
// stored grades keep the defaults of the struct, for a test to change before openAttitude.
AttitudeClassData TwoUnitClass() {
    AttitudeClassData d;
    d.scores.pupils = FivePupils();
    d.scores.units = {{u"K1"_qs, 10, 1}, {u"K2"_qs, 10, 2}, {u"K3"_qs, 10, 3, 2, 5}};
    // Viewpoints are made per unit, so a new unit must be added to this list as well as to the
    // units above.
    for (const QString& unit : {u"K1"_qs, u"K2"_qs, u"K3"_qs}) {
        for (const ScoreViewpoint& v : JapaneseViewpoints(unit)) {
            d.scores.viewpoints.push_back(v);
        }
    }
    d.scores.soundOn = true;
    d.items = MarkAndNumberItems();
    return d;
}

// Three items are graded by mark and the last by number, so one class exercises both directions of
// derivation. All share the thresholds 80, 66, 40 and 20, which makes expected values easy to work
// out: with five levels, B gives 66 and 45 gives C.
std::vector<AttitudeItem> MarkAndNumberItems() {
    return {{1001, u"関心"_qs, false, 80, 66, 40, 20},
            {1002, u"意欲"_qs, false, 80, 66, 40, 20},
            {1003, u"態度"_qs, false, 80, 66, 40, 20},
            {1004, u"発表"_qs, true, 80, 66, 40, 20}};
}

}  // namespace tests
