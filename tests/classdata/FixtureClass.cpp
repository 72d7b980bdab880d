/*
 * Builds a small school class as XML text, packs it into an archive and loads it into a
 * CClassContext for the tests. The row functions turn their arguments into R_ elements,
 * FixtureClassXml joins these into tables according to the options, and writeFixtureClass stores
 * the document. Reload then calls FixtureLoaders, which notes each call before filling its part of
 * the context. Several loaders depend on earlier ones: terms need the class setting, and units
 * need the assigned subjects. ClassFixtureTest prepares the surroundings, and OpenClassTest adds a
 * context that is already loaded.
 */
#include "tests/classdata/FixtureClass.h"

#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "classdata/CDbNameList.h"
#include "classdata/ClassRows.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "platform/xml/XPathText.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tests {

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// Also turns a double quote into an entity, which row() needs because it puts attribute values
// between double quotes.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// One R_ row: the key attributes, then every field as a child element.
QString row(const QString& table, const Pairs& attributes, const Pairs& fields) {
    // For 期種類 with the attribute 期コード 0 and the fields 期コード 0 and 期名 年間 this gives <R_期種類
    // 期コード="0"><期コード>0</期コード><期名>年間</期名></R_期種類>. Names go in unescaped, so they must be valid XML
    // names.
    QString out = u"<R_"_qs + table;
    for (const auto& [name, value] : attributes) {
        out += u' ' + name + u"=\""_qs + escaped(value) + u'"';
    }
    out += u'>';
    // Fields keep their order and may repeat a name; the mini class relies on both, since its
    // subject codes are read by position.
    for (const auto& [name, value] : fields) {
        out += u'<' + name + u'>' + escaped(value) + u"</"_qs + name + u'>';
    }
    return out + u"</R_"_qs + table + u">\n"_qs;
}

// With no rows the result is still a table, only an empty one, which differs from leaving the
// table out of the document.
QString table(const QString& name, const QString& rows) {
    return u"<T_"_qs + name + u">\n"_qs + rows + u"</T_"_qs + name + u">\n"_qs;
}

// Short because it stands in nearly every row below.
QString n(int value) {
    return QString::number(value);
}

}  // namespace

QString PupilRow(int id, int number, const QString& order, const QString& name, bool transferred,
                 bool withOrderAttribute) {
    const QString out = transferred ? u"1"_qs : u"0"_qs;
    // The order of the pairs matters: the erase below removes the second one by its position.
    Pairs attributes = {{u"児童管理番号"_qs, n(id)}, {u"得点入力順"_qs, order}, {u"転出フラグ"_qs, out}};
    if (!withOrderAttribute) {
        // Takes away only the 得点入力順 attribute; the field of that name is still written, so a row
        // can have the one without the other.
        attributes.erase(attributes.begin() + 1);
    }
    return row(u"名簿"_qs, attributes,
               {{u"児童管理番号"_qs, n(id)},
                {u"出席番号"_qs, n(number)},
                {u"得点入力順"_qs, order},
                {u"氏名"_qs, name},
                {u"ふりがな"_qs, u"ふりがな"_qs},
                {u"性別コード"_qs, u"1"_qs},
                {u"転出フラグ"_qs, out},
                {u"生徒管理番号"_qs, u"S"_qs + n(id)}});
}

// A score with viewpoint 101, rank 1 and subject 10 fixed; ScoreRow takes these as arguments.
QString UnitScoreRow(int pupilId, const QString& unitCode, int score) {
    const Pairs fields = {{u"児童管理番号"_qs, n(pupilId)},
                          {u"単元コード"_qs, unitCode},
                          {u"観点コード"_qs, u"101"_qs},
                          {u"ランク"_qs, u"1"_qs},
                          {u"得点"_qs, n(score)}};
    // The subject is added to the copy only, so it appears as an attribute but not as a field of
    // this row.
    Pairs attributes = fields;
    attributes.emplace_back(u"教科コード"_qs, u"10"_qs);
    return row(u"単元別得点"_qs, attributes, fields);
}

// The short form of an overall mark, without number, flags or subject; AttitudeOverallRow writes
// the same table with those.
QString OverallRow(int pupilId, const QString& unitCode, const QString& mark) {
    return row(u"単元別関意態総評価"_qs,
               {{u"児童管理番号"_qs, n(pupilId)}, {u"単元コード"_qs, unitCode}, {u"総評価"_qs, mark}},
               {{u"児童管理番号"_qs, n(pupilId)}, {u"単元コード"_qs, unitCode}, {u"総評価"_qs, mark}});
}

// Unlike UnitScoreRow, the attributes and the fields are the same six pairs, so the subject is
// found in both places.
QString ScoreRow(int pupilId, const QString& unitCode, int viewpoint, int rank, int score, int subject) {
    const Pairs fields = {{u"児童管理番号"_qs, n(pupilId)}, {u"単元コード"_qs, unitCode},
                          {u"観点コード"_qs, n(viewpoint)}, {u"ランク"_qs, n(rank)},
                          {u"得点"_qs, n(score)},           {u"教科コード"_qs, n(subject)}};
    return row(u"単元別得点"_qs, fields, fields);
}

// These rows reach the document through options.absenceRows; while that is unset there is no such
// table at all.
QString AbsenceRow(int pupilId, const QString& unitCode, int subject, bool absent) {
    const Pairs fields = {{u"児童管理番号"_qs, n(pupilId)},
                          {u"単元コード"_qs, unitCode},
                          {u"欠席フラグ"_qs, absent ? u"1"_qs : u"0"_qs},
                          {u"教科コード"_qs, n(subject)}};
    return row(u"単元別出欠"_qs, fields, fields);
}

// The thresholds go from A to D. Only the unit and the viewpoint are attributes, so a condition on
// attributes cannot pick these rows by subject or rank.
QString CriteriaRow(const QString& unitCode, int viewpoint, int rank, const QString& name, int subject, int fullMarks,
                    std::array<int, 4> thresholds, int expected) {
    return row(u"単元観点評価"_qs, {{u"単元コード"_qs, unitCode}, {u"観点コード"_qs, n(viewpoint)}},
               {{u"単元コード"_qs, unitCode},
                {u"観点コード"_qs, n(viewpoint)},
                {u"裏フラグ"_qs, u"0"_qs},
                {u"ランク"_qs, n(rank)},
                {u"A評価"_qs, n(thresholds[0])},
                {u"B評価"_qs, n(thresholds[1])},
                {u"C評価"_qs, n(thresholds[2])},
                {u"D評価"_qs, n(thresholds[3])},
                {u"満点"_qs, n(fullMarks)},
                {u"期待得点"_qs, n(expected)},
                {u"教科コード"_qs, n(subject)},
                {u"観点名"_qs, name},
                {u"背景色"_qs, u"16777215"_qs}});
}

// One viewpoint with a use flag for each of the grades 1 to 6, of which only grade 3 can be
// switched off.
QString ViewpointKindRow(int code, const QString& name, int subject, bool usedInGrade3) {
    Pairs fields = {{u"観点コード"_qs, n(code)}, {u"観点名"_qs, name}, {u"教科コード"_qs, n(subject)}};
    for (int grade = 1; grade <= 6; ++grade) {
        // The || binds tighter than the ?:, so with usedInGrade3 false only 使用区分3年 becomes 0 and
        // the other five stay 1.
        fields.emplace_back(u"使用区分%1年"_qs.arg(grade), grade != 3 || usedInGrade3 ? u"1"_qs : u"0"_qs);
    }
    // The rank simply repeats the code, so viewpoints sort by code.
    fields.emplace_back(u"ランク"_qs, n(code));
    fields.emplace_back(u"背景色"_qs, u"16777215"_qs);
    // Leaves out the last two fields, rank and colour, which makes nine attributes. A field added
    // after them would shift what is left out.
    Pairs attributes(fields.begin(), fields.end() - 2);
    return row(u"観点種類"_qs, attributes, fields);
}

// Thresholds of one viewpoint in one term, with the grade fixed at 3. The four keys are written
// both as attributes and as the first fields.
QString TermViewpointRow(int term, int subject, int viewpoint, std::array<int, 4> thresholds) {
    const Pairs keys = {{u"学年"_qs, u"3"_qs},
                        {u"期コード"_qs, n(term)},
                        {u"教科コード"_qs, n(subject)},
                        {u"観点コード"_qs, n(viewpoint)}};
    Pairs fields = keys;
    fields.insert(fields.end(), {{u"A評価"_qs, n(thresholds[0])},
                                 {u"B評価"_qs, n(thresholds[1])},
                                 {u"C評価"_qs, n(thresholds[2])},
                                 {u"D評価"_qs, n(thresholds[3])}});
    return row(u"期末観点評価"_qs, keys, fields);
}

// The same shape as TermViewpointRow but for a whole subject, so there is no viewpoint among the
// keys.
QString TermSubjectRow(int term, int subject, std::array<int, 4> thresholds) {
    const Pairs keys = {{u"学年"_qs, u"3"_qs}, {u"期コード"_qs, n(term)}, {u"教科コード"_qs, n(subject)}};
    Pairs fields = keys;
    fields.insert(fields.end(), {{u"A評価"_qs, n(thresholds[0])},
                                 {u"B評価"_qs, n(thresholds[1])},
                                 {u"C評価"_qs, n(thresholds[2])},
                                 {u"D評価"_qs, n(thresholds[3])}});
    return row(u"期末教科評価"_qs, keys, fields);
}

// The own-class flag and the stored archive are fields only, and 同PC登録 is always 1. One text
// serves the used flag in both places, so attribute and field cannot differ.
QString GradeTotalRow(const QString& className, int rank, bool ownClass, const QString& storedArchive,
                      bool takingPart) {
    const QString used = takingPart ? u"1"_qs : u"0"_qs;
    return row(u"学年集計設定"_qs,
               {{u"組"_qs, className}, {u"使用フラグ"_qs, used}, {u"ランク"_qs, n(rank)}, {u"同PC登録"_qs, u"1"_qs}},
               {{u"組"_qs, className},
                {u"使用フラグ"_qs, used},
                {u"ランク"_qs, n(rank)},
                {u"自クラス"_qs, ownClass ? u"1"_qs : u"0"_qs},
                {u"同PC登録"_qs, u"1"_qs},
                {u"外部クラスDBファイル名"_qs, storedArchive}});
}

// The subject is an attribute only, and the mark comes first among the fields; comparisons by
// field position, as in ClassTableRows, depend on this order.
QString AttitudeItemRow(const AttitudeItem& r) {
    const auto flag = [](bool on) { return on ? u"1"_qs : u"0"_qs; };
    return row(u"単元別関意態"_qs,
               {{u"児童管理番号"_qs, n(r.pupilId)},
                {u"単元コード"_qs, r.unitCode},
                {u"評価項目コード"_qs, n(r.itemCode)},
                {u"教科コード"_qs, n(r.subjectCode)}},
               {{u"評価"_qs, r.mark},
                {u"児童管理番号"_qs, n(r.pupilId)},
                {u"単元コード"_qs, r.unitCode},
                {u"評価項目コード"_qs, n(r.itemCode)},
                {u"数値評価"_qs, n(r.number)},
                {u"評価入力有無フラグ"_qs, flag(r.markEntered)},
                {u"数値評価入力有無フラグ"_qs, flag(r.numberEntered)}});
}

// Mark and number each have their own entered flag, so a row can hold a value that does not count
// as entered. The subject is again an attribute only.
QString AttitudeOverallRow(const AttitudeOverall& r) {
    const auto flag = [](bool on) { return on ? u"1"_qs : u"0"_qs; };
    return row(u"単元別関意態総評価"_qs,
               {{u"児童管理番号"_qs, n(r.pupilId)},
                {u"単元コード"_qs, r.unitCode},
                {u"総評価"_qs, r.mark},
                {u"教科コード"_qs, n(r.subjectCode)}},
               {{u"児童管理番号"_qs, n(r.pupilId)},
                {u"単元コード"_qs, r.unitCode},
                {u"総評価"_qs, r.mark},
                {u"数値総評価"_qs, n(r.number)},
                {u"総評価入力有無フラグ"_qs, flag(r.markEntered)},
                {u"数値総評価入力有無フラグ"_qs, flag(r.numberEntered)},
                {u"ロックフラグ"_qs, flag(r.locked)},
                {u"欠席フラグ"_qs, flag(r.absent)}});
}

namespace {

// For the 関意態 criteria; the other criteria rows take the default of criteriaRow.
constexpr std::array<int, 4> kAttitudeThresholds = {80, 60, 40, 20};

// One unit as the fixture's list gives it. Term holds the term code in a three-term class and half
// the one in a two-term class: a unit with 1 and 4 belongs to 1学期 or to 前期, depending on the
// class.
struct FixtureUnit {
    const char16_t* code;
    int subject;
    int order;
    int term;
    int half;
    bool used;
    bool scoreLock;
    bool attitudeLock;
};

// The 30 fields of 単元情報 in the order the class writes them.
QString unit(const FixtureUnit& u, bool entered) {
    // The code also serves as the base code and, after 単元, as the name: U10-1 is called 単元U10-1.
    // ClassRowsTest replaces exactly that text to give a unit another name.
    const QString code = QString::fromUtf16(u.code);
    const auto flag = [](bool on) { return on ? u"1"_qs : u"0"_qs; };
    // The test code is T and the subject, so the units of subject 10 point to T10, which testInfo
    // writes. The entered argument sets the score flag and the attitude flag together.
    return row(u"単元情報"_qs,
               {{u"単元コード"_qs, code}, {u"教科コード"_qs, n(u.subject)}, {u"使用フラグ"_qs, flag(u.used)}},
               {{u"単元コード"_qs, code},
                {u"BaseDB単元コード"_qs, code},
                {u"単元名"_qs, u"単元"_qs + code},
                {u"教科コード"_qs, n(u.subject)},
                {u"サブテスト"_qs, u"0"_qs},
                {u"プリント"_qs, u"1"_qs},
                {u"テストコード"_qs, u"T"_qs + n(u.subject)},
                {u"実施時期三学期制"_qs, n(u.term)},
                {u"実施時期前後期制"_qs, n(u.half)},
                {u"回数"_qs, u"1"_qs},
                {u"実施順"_qs, n(u.order)},
                {u"画像保存先ファイル名共通"_qs, {}},
                {u"画像保存先ファイル名A"_qs, {}},
                {u"画像保存先ファイル名B"_qs, {}},
                {u"画像保存先ファイル名C"_qs, {}},
                {u"画像保存先ファイル名D"_qs, {}},
                {u"画像保存先ファイル名E"_qs, {}},
                {u"重み"_qs, u"100"_qs},
                {u"A評価"_qs, u"80"_qs},
                {u"B評価"_qs, u"60"_qs},
                {u"C評価"_qs, u"0"_qs},
                {u"D評価"_qs, u"0"_qs},
                {u"使用フラグ"_qs, flag(u.used)},
                {u"自作フラグ"_qs, u"0"_qs},
                {u"得点ロックフラグ"_qs, flag(u.scoreLock)},
                {u"関意態ロックフラグ"_qs, flag(u.attitudeLock)},
                {u"得点入力フラグ"_qs, flag(entered)},
                {u"関意態入力フラグ"_qs, flag(entered)},
                {u"集計使用フラグ"_qs, u"1"_qs},
                {u"配点ロックフラグ"_qs, u"0"_qs}});
}

// The registered flag is always 1, so in these rows only the used flag decides whether
// LoadClassTestInfo takes the setting.
QString testSetting(bool used, const QString& code, int subject, int term, int kind) {
    const QString u = used ? u"1"_qs : u"0"_qs;
    return row(u"テスト設定"_qs,
               {{u"使用フラグ"_qs, u},
                {u"登録フラグ"_qs, u"1"_qs},
                {u"テストコード"_qs, code},
                {u"教科コード"_qs, n(subject)},
                {u"期コード"_qs, n(term)}},
               {{u"使用フラグ"_qs, u},
                {u"登録フラグ"_qs, u"1"_qs},
                {u"テスト発行会社"_qs, u"1"_qs},
                {u"テストコード"_qs, code},
                {u"教科コード"_qs, n(subject)},
                {u"期コード"_qs, n(term)},
                {u"教科名"_qs, u"教科"_qs},
                {u"テスト種類コード"_qs, n(kind)}});
}

// One row for each test, while testSetting gives one for each term it is used in: T10 has one row
// here and two there.
QString testInfo(const QString& code, int subject, int kind) {
    return row(u"テスト情報"_qs, {{u"テストコード"_qs, code}},
               {{u"テストコード"_qs, code},
                {u"学年"_qs, u"3"_qs},
                {u"教科コード"_qs, n(subject)},
                {u"テスト種類コード"_qs, n(kind)},
                {u"教科書出版社コード"_qs, u"1"_qs},
                {u"テスト発行会社コード"_qs, u"1"_qs},
                {u"教科書出版社名"_qs, u"翠嶺書院"_qs},
                {u"サブテスト"_qs, u"0"_qs},
                {u"サブテスト名称"_qs, {}},
                {u"自作テストテンプレート"_qs, u"0"_qs},
                {u"テスト種類名"_qs, u"単元テスト"_qs}});
}

// Only 音楽 (60) gets input form 1. The grade3 argument decides whether the subject belongs to the
// fixture's usual grade, and 生活 is the one written with it off.
QString subjectRow(int code, const QString& name, int rank, bool grade3) {
    return row(u"教科種類"_qs, {{u"教科コード"_qs, n(code)}},
               {{u"教科コード"_qs, n(code)},
                {u"教科名"_qs, name},
                {u"ランク"_qs, n(rank)},
                {u"入力形式フラグ"_qs, code == 60 ? u"1"_qs : u"0"_qs},
                {u"使用区分1年"_qs, u"1"_qs},
                {u"使用区分2年"_qs, u"1"_qs},
                {u"使用区分3年"_qs, grade3 ? u"1"_qs : u"0"_qs},
                {u"使用区分4年"_qs, u"1"_qs},
                {u"使用区分5年"_qs, u"1"_qs},
                {u"使用区分6年"_qs, u"1"_qs}});
}

// The fixture's own criteria have 50 full marks and an expected score of 40; the default
// thresholds 40 and 30 fit that scale, while kAttitudeThresholds goes up to 80.
QString criteriaRow(const QString& unitCode, int viewpoint, int rank, const QString& name, int subject,
                    std::array<int, 4> thresholds = {40, 30, 0, 0}) {
    return CriteriaRow(unitCode, viewpoint, rank, name, subject, 50, thresholds, 40);
}

// Leaves usedInGrade3 at its default.
QString viewpointKind(int code, const QString& name, int subject) {
    return ViewpointKindRow(code, name, subject);
}

// Indexed by main menu page, which is also the ID of the screen row holding the value: rows 0 to
// kMainMenuPages - 1.
constexpr std::array<int, classcontext::kMainMenuPages> kStoredPages = {1149, 5867, 10235, 1157, 1165, -1,
                                                                        1161, 1168, 1162,  -1,   9980};

}  // namespace

// An extra unit that is used and has no locks of its own. The pointer taken from code stays valid
// for the whole call, because unit() copies the text at once.
QString UnitRow(const QString& code, int subject, int order, int term, int half, bool entered) {
    return unit({reinterpret_cast<const char16_t*>(code.utf16()), subject, order, term, half, true, false, false},
                entered);
}

// What the fixture stores in one screen row, also used by the tests as the value to expect. It
// goes from the page rows to the rows with a meaning of their own and then to a value made from
// the row's kind, so a row added to the switch changes both sides together.
QString StoredScreenValue(int id) {
    if (id < classcontext::kMainMenuPages) {
        return n(kStoredPages[static_cast<size_t>(id)]);
    }
    switch (id) {
        // A position in the selectable terms, not a term code: 1 is the second term.
        case classcontext::kRowCurrentTerm:
            return u"1"_qs;
        // Also a position: 1 is the second subject of the class, 社会.
        case classcontext::kRowCurrentSubject:
            return u"1"_qs;
        case classcontext::kRowCurrentUnitCode:
            return u"U10-2"_qs;
        // Differs from the 3 in the moral textbook table, so a test can tell which of the two was
        // read.
        case classcontext::kRowMoralTextbook:
            return u"2"_qs;
        case classcontext::kRowScorePreTest:
        case classcontext::kRowEvaluationPreTest:
            return u"1"_qs;
        case classcontext::kRowPupilRangeTo:
            return u"3"_qs;
        case classcontext::kRowPupilRangeFrom:
            return u"1"_qs;
        // A subject code, unlike the current subject above, so it can name a subject the class
        // does not have.
        case classcontext::kRowReselectSubject:
            return u"30"_qs;
        // The kind row says how its variant row is read: the first variant is a text, the second,
        // with kind 0, the number 42.
        case classcontext::kRowVariantKind1:
            return n(classcontext::kVariantKindText);
        case classcontext::kRowVariantKind2:
            return u"0"_qs;
        case classcontext::kRowVariant1:
            return u"見出し"_qs;
        case classcontext::kRowVariant2:
            return u"42"_qs;
        case classcontext::kRowSealFontFace:
            return u"IPAゴシック"_qs;
        default:
            break;
    }
    // Values unlike the start values, so that reading them shows.
    switch (classcontext::screenRowShape(id).kind) {
        case classcontext::ScreenValueKind::Flag:
            // Row 99 gives 1 and row 100 gives 0.
            return id % 2 ? u"1"_qs : u"0"_qs;
        case classcontext::ScreenValueKind::Text:
            return u"テキスト"_qs;
        default:
            // The ID is part of the number, so a value read from the wrong row shows at once: row
            // 78 holds 1078.
            return n(1000 + id);
    }
}

// The minimums are given from the lowest grade up, minimums[0] for grade 2 and minimums[3] for
// grade 5, but written from 5 down. Grade 1 has no minimum. They are texts, so a minimum can be
// left empty.
QString GuideLevelRow(int levels, const std::array<QString, 4>& minimums, bool selected) {
    return row(u"指導要録評価段階"_qs, {{u"評価段階"_qs, n(levels)}},
               {{u"評価段階"_qs, n(levels)},
                {u"評定5最小値"_qs, minimums[3]},
                {u"評定4最小値"_qs, minimums[2]},
                {u"評定3最小値"_qs, minimums[1]},
                {u"評定2最小値"_qs, minimums[0]},
                {u"選択フラグ"_qs, selected ? u"1"_qs : u"0"_qs}});
}

// Subject, pupil and term together are the key; the grade itself is a field only.
QString GuideGradeRow(int subject, int pupilId, int termCode, int grade) {
    return row(u"指導要録評定"_qs,
               {{u"教科コード"_qs, n(subject)}, {u"児童管理番号"_qs, n(pupilId)}, {u"期コード"_qs, n(termCode)}},
               {{u"教科コード"_qs, n(subject)},
                {u"児童管理番号"_qs, n(pupilId)},
                {u"期コード"_qs, n(termCode)},
                {u"評定"_qs, n(grade)}});
}

// Gives tests outside this file the table wrapper, for instance for options.extraTables.
QString FixtureTable(const QString& name, const QString& rows) {
    return table(name, rows);
}

// The whole class.xml as text. Rows passed in the options are inserted as they are, so they must
// already be escaped, as the row functions leave them.
QString FixtureClassXml(const FixtureClassOptions& options) {
    QString screenRows;
    // The IDs run from 0 without gaps, so 101 rows end at ID 100 and 0 rows give an empty table.
    for (int id = 0; id < options.screenRows; ++id) {
        // everyScreenValue replaces the values from kMainMenuPages on; the page rows before that
        // keep their stored numbers.
        screenRows += row(
            u"画面設定値"_qs, {{u"ID"_qs, n(id)}},
            {{u"ID"_qs, n(id)},
             {u"設定値"_qs, options.everyScreenValue && id >= classcontext::kMainMenuPages ? *options.everyScreenValue
                                                                                           : StoredScreenValue(id)}});
    }
    // Without the option the table is still written, but has no row.
    const QString moralRows = options.moralTextbookRow ? row(u"道徳教科書選択設定値"_qs, {{u"教科コード"_qs, u"99"_qs}},
                                                             {{u"設定値"_qs, u"3"_qs}, {u"教科コード"_qs, u"99"_qs}})
                                                       : QString();
    // Not in the order of subject and 実施順: U30-2 comes first in the document, so the sorted list
    // the tests expect shows that units.Sort() ran.
    const FixtureUnit units[] = {
        {u"U30-2", 30, 2, 1, 4, true, false, false},  {u"U10-2", 10, 2, 2, 5, true, true, false},
        {u"U10-1", 10, 1, 1, 4, true, false, true},   {u"U30-1", 30, 1, 1, 4, true, false, false},
        {u"U30-X", 30, 3, 2, 5, false, false, false}, {u"U60-1", 60, 1, 1, 4, true, false, false},
    };
    QString unitRows;
    for (const FixtureUnit& u : units) {
        unitRows += unit(u, options.unitsMarkedEntered);
    }
    // Extra units come after the fixture's own in the document, whatever their subject.
    unitRows += options.extraUnitRows;
    QString terms;
    // All six terms are written for any term division; LoadClassTerms picks the ones that fit the
    // class.
    const std::pair<int, const char16_t*> termRows[] = {{0, u"年間"},  {1, u"1学期"}, {2, u"2学期"},
                                                        {3, u"3学期"}, {4, u"前期"},  {5, u"後期"}};
    for (const auto& [code, name] : termRows) {
        terms += row(u"期種類"_qs, {{u"期コード"_qs, n(code)}},
                     {{u"期コード"_qs, n(code)}, {u"期名"_qs, QString::fromUtf16(name)}});
    }
    // Form and thresholds have defaults for the plain items; only ノート is given form 1 and four
    // thresholds of its own.
    const auto item = [](int code, int subject, bool used, const QString& name, int rank, int form = 0,
                         std::array<int, 4> thresholds = {80, 66, 0, 0}) {
        return row(u"評価項目"_qs, {{u"評価項目コード"_qs, n(code)}, {u"教科コード"_qs, n(subject)}},
                   {{u"評価項目コード"_qs, n(code)},
                    {u"教科コード"_qs, n(subject)},
                    {u"使用フラグ"_qs, used ? u"1"_qs : u"0"_qs},
                    {u"評価項目"_qs, name},
                    {u"ランク"_qs, n(rank)},
                    {u"入力形式フラグ"_qs, n(form)},
                    {u"A評価"_qs, n(thresholds[0])},
                    {u"B評価"_qs, n(thresholds[1])},
                    {u"C評価"_qs, n(thresholds[2])},
                    {u"D評価"_qs, n(thresholds[3])}});
    };
    // Here too only the subject is an attribute; date and path stay empty for a subject that is
    // not outside.
    const auto takeOut = [](int subject, bool outside, const QString& when, const QString& where) {
        return row(u"持出し状態"_qs, {{u"教科コード"_qs, n(subject)}},
                   {{u"教科コード"_qs, n(subject)},
                    {u"外部作業状態"_qs, outside ? u"1"_qs : u"0"_qs},
                    {u"持出し日時"_qs, when},
                    {u"持出し先パス"_qs, where}});
    };

    // Most options add rows to a table that is written in any case. Two work differently:
    // rosterRows replaces the four standard pupils instead of adding to them, and absenceRows
    // decides whether its table exists at all, since an empty text gives an empty table and an
    // unset option gives none.
    return u"<クラス>\n"_qs +
           table(u"クラス設定"_qs, row(u"クラス設定"_qs, {{u"ID"_qs, u"5"_qs}},
                                       {{u"ID"_qs, u"5"_qs},
                                        {u"学年"_qs, n(options.grade)},
                                        {u"組"_qs, options.className},
                                        {u"担任氏名"_qs, u"担任 太郎"_qs},
                                        {u"パスワード"_qs, options.password},
                                        {u"秘密の質問コード"_qs, u"2"_qs},
                                        {u"秘密の答え"_qs, options.secretAnswer},
                                        {u"期区分"_qs, n(options.termDivision)},
                                        {u"評価段階"_qs, n(options.evaluationLevels)},
                                        {u"デフォルトセーブフラグ"_qs, u"0"_qs},
                                        {u"自動バックアップフラグ"_qs, u"1"_qs},
                                        {u"自動バックアップフォルダパス"_qs, u".\\AutoBackUp"_qs},
                                        {u"外部クラスDB保存フォルダパス"_qs, {}}})) +
           table(u"アプリケーション状態"_qs, row(u"アプリケーション状態"_qs, {{u"ID"_qs, u"0"_qs}},
                                                 {{u"ID"_qs, u"0"_qs},
                                                  {u"学習の記録タイトル"_qs, u"学習のきろく"_qs},
                                                  {u"ミニ通知表タイトル"_qs, u"がんばりカード"_qs},
                                                  {u"欠席の扱い"_qs, options.absentCountsAsZero ? u"1"_qs : u"0"_qs},
                                                  {u"カレントダイアログ"_qs, u"106"_qs},
                                                  {u"カレントサブダイアログ"_qs, u"1149"_qs},
                                                  {u"カレントセルカラム"_qs, u"得点1"_qs},
                                                  {u"カレントセル行"_qs, u"2"_qs},
                                                  {u"カレント入力モード"_qs, u"1"_qs}})) +
           table(u"画面設定値"_qs, screenRows) + table(u"道徳教科書選択設定値"_qs, moralRows) +
           table(u"名簿"_qs, options.rosterRows.value_or(PupilRow(0, 1, u"1"_qs, u"青木 一郎"_qs, false) +
                                                         PupilRow(1, 2, u"3"_qs, u"石田 花子"_qs, true) +
                                                         PupilRow(2, 3, u"2"_qs, u"上野 次郎"_qs, false) +
                                                         PupilRow(3, 4, QString(), u"江口 三郎"_qs, false))) +
           table(u"期種類"_qs, terms) +
           table(u"教科種類"_qs, subjectRow(30, u"算数"_qs, 3, true) + subjectRow(10, u"国語"_qs, 1, true) +
                                     subjectRow(20, u"社会"_qs, 2, true) + subjectRow(40, u"理科"_qs, 4, true) +
                                     subjectRow(48, u"生活"_qs, 6, false) + subjectRow(60, u"音楽"_qs, 7, true)) +
           table(u"テスト情報"_qs, testInfo(u"T10"_qs, 10, 1) + testInfo(u"T30"_qs, 30, 3) +
                                       testInfo(u"T60"_qs, 60, 2) + testInfo(u"T20"_qs, 20, 99) +
                                       testInfo(u"T40"_qs, 40, 1)) +
           table(u"テスト設定"_qs, testSetting(true, u"T10"_qs, 10, 1, 1) + testSetting(true, u"T10"_qs, 10, 2, 1) +
                                       testSetting(true, u"T30"_qs, 30, 0, 3) + testSetting(true, u"T60"_qs, 60, 0, 2) +
                                       testSetting(true, u"T20"_qs, 20, 0, 99) +
                                       testSetting(false, u"T40"_qs, 40, 0, 1)) +
           table(u"単元情報"_qs, unitRows) +
           table(u"評価項目"_qs, item(1001, 10, true, u"話す"_qs, 1) + item(1002, 10, false, u"聞く"_qs, 2) +
                                     item(3001, 30, true, u"計算"_qs, 1) +
                                     item(3002, 30, true, u"ノート"_qs, 2, 1, {80, 60, 40, 20}) +
                                     item(3003, 30, false, u"発表"_qs, 3)) +
           table(u"単元観点評価"_qs, criteriaRow(u"U30-1"_qs, 301, 1, u"関意態"_qs, 30, kAttitudeThresholds) +
                                         criteriaRow(u"U10-1"_qs, 102, 2, u"話・聞"_qs, 10) +
                                         criteriaRow(u"U10-1"_qs, 101, 1, u"関意態"_qs, 10, kAttitudeThresholds) +
                                         options.extraCriteriaRows) +
           table(u"観点種類"_qs, viewpointKind(101, u"関意態"_qs, 10) + viewpointKind(102, u"話・聞"_qs, 10) +
                                     viewpointKind(301, u"関意態"_qs, 30) + viewpointKind(504, u"態度"_qs, 50) +
                                     options.extraViewpointKindRows) +
           table(u"持出し状態"_qs, takeOut(10, false, {}, {}) + takeOut(30, true, u"2019/06/01"_qs, u"/media/usb"_qs)) +
           table(u"単元別得点"_qs, options.unitScoreRows) + table(u"単元別関意態"_qs, options.attitudeItemRows) +
           table(u"単元別関意態総評価"_qs, options.overallRows) + table(u"期末観点評価"_qs, options.termViewpointRows) +
           table(u"期末教科評価"_qs, options.termSubjectRows) + table(u"学年集計設定"_qs, options.gradeTotalRows) +
           (options.absenceRows ? table(u"単元別出欠"_qs, *options.absenceRows) : QString()) + options.extraTables +
           u"</クラス>"_qs;
}

// The mini document that names the teacher's own subjects; writeFixtureClass writes it the same
// for each set of options.
QString FixtureMiniClassXml() {
    // Exactly eight fields come before the subject codes, at positions 0 to 7.
    // LoadAssignedSubjects starts at position 8, so adding or removing a field here breaks it.
    const auto info = [](int id, const QString& teacher, std::initializer_list<int> subjects) {
        Pairs fields = {
            {u"学年"_qs, u"3"_qs},        {u"組"_qs, u"1"_qs},    {u"担任氏名"_qs, teacher}, {u"パスワード"_qs, {}},
            {u"秘密の質問コード"_qs, {}}, {u"秘密の答え"_qs, {}}, {u"クラスDBパス"_qs, {}},  {u"ID"_qs, n(id)}};
        // One field for each subject, all with the same name, so they can be told apart only by
        // position.
        for (int s : subjects) {
            fields.emplace_back(u"担当教科コード"_qs, n(s));
        }
        return row(u"クラス情報"_qs, {{u"ID"_qs, n(id)}, {u"担任氏名"_qs, teacher}}, fields);
    };
    // ID 0 is the row LoadAssignedSubjects asks for.
    return u"<クラス>\n"_qs + table(u"クラス情報"_qs, info(0, u"担任 太郎"_qs, {10, 20, 30})) + u"</クラス>"_qs;
}

// ---- loaders

bool FixtureLoaders::note(const QString& call) {
    // Noted before the comparison, so a call that is made to fail still appears in the list.
    calls << call;
    return call != failAt;
}

bool FixtureLoaders::LoadRoster(classcontext::CClassContext& context) {
    if (!note(u"roster"_qs)) {
        return false;
    }
    classdata::CDbNameList names(&context);
    // A negative result is a failure; 0 or more goes on, even with no pupils.
    if (names.Load() < 0) {
        return false;
    }
    // Cleared only after the names were read, so a failed load leaves the roster as it was.
    context.roster().Clear();
    for (const classcontext::_stPupilInfo& p : names.pupils()) {
        context.roster().AddPupil(p);
    }
    return true;
}

bool FixtureLoaders::ReadApplicationState(classcontext::CClassContext& context) {
    if (!note(u"application state"_qs)) {
        return false;
    }
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, context.archivePath(), u"class.xml"_qs)) {
        return false;
    }
    // A class without this row is no error: the load succeeds and the state keeps what it had.
    if (!c.Select(u"アプリケーション状態"_qs) || !c.HasRow()) {
        return true;
    }
    classcontext::_stApplicationState& s = context.applicationState();
    // Everything is reset first, so the fields skipped for the administrator below have their
    // start values, not those of an earlier load.
    s = {};
    s.id = c.GetInt(u"ID"_qs);
    s.studyRecordTitle = c.GetString(u"学習の記録タイトル"_qs);
    s.miniReportTitle = c.GetString(u"ミニ通知表タイトル"_qs);
    s.absentCountsAsZero = c.GetBool(u"欠席の扱い"_qs);
    // The administrator does not return to the stored page, cell or input mode; titles and the
    // treatment of absences are read for everyone.
    if (!common::GetConfig().adminMode()) {
        s.currentPage = c.GetInt(u"カレントダイアログ"_qs);
        s.currentSubScreen = c.GetInt(u"カレントサブダイアログ"_qs);
        s.currentCellColumn = c.GetString(u"カレントセルカラム"_qs);
        s.currentCellRow = c.GetInt(u"カレントセル行"_qs);
        s.currentInputMode = c.GetInt(u"カレント入力モード"_qs);
    }
    s.loaded = true;
    return true;
}

bool FixtureLoaders::ReadClassSetting(const QString& archive, classcontext::_stClassSetting& setting) {
    if (!note(u"class setting"_qs)) {
        return false;
    }
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive, u"class.xml"_qs)) {
        return false;
    }
    // Without a row the caller's setting is left untouched and the result is still true; only an
    // unreadable document counts as a failure.
    if (c.Select(u"クラス設定"_qs) && c.HasRow()) {
        setting = {};
        setting.id = c.GetInt(u"ID"_qs);
        setting.grade = c.GetInt(u"学年"_qs);
        setting.className = c.GetString(u"組"_qs);
        setting.teacherName = c.GetString(u"担任氏名"_qs);
        setting.secretQuestionCode = c.GetInt(u"秘密の質問コード"_qs);
        setting.termDivision = c.GetInt(u"期区分"_qs);
        setting.evaluationLevels = c.GetInt(u"評価段階"_qs);
        setting.autoBackup = c.GetBool(u"自動バックアップフラグ"_qs);
    }
    return true;
}

bool FixtureLoaders::LoadAssignedSubjects(classcontext::CClassContext& context) {
    if (!note(u"assigned subjects"_qs)) {
        return false;
    }
    // Cleared before the administrator check, so an administrator ends up with no subjects, even
    // after a teacher's load into the same context.
    context.assignedSubjects().clear();
    if (common::GetConfig().adminMode()) {
        return true;
    }
    store::XmlTableCursor c;
    // An unreadable mini document or a missing row is no failure here; the set just stays empty.
    if (classdata::OpenDocument(c, context.archivePath(), u"mini_class.xml"_qs) &&
        c.Select(u"クラス情報"_qs, platform::xml::attributeCondition(u"ID"_qs, 0), true) && c.HasRow()) {
        // Reads until the field name changes or the fields end. With the subjects 10, 20 and 30 it
        // takes positions 8, 9 and 10 and stops at 11.
        for (int position = 8; c.GetFieldNameAt(position) == u"担当教科コード"; ++position) {
            context.assignedSubjects().insert(c.GetIntAt(position));
        }
    }
    return true;
}

bool FixtureLoaders::LoadClassSubjects(classcontext::CClassContext& context) {
    if (!note(u"class subjects"_qs)) {
        return false;
    }
    auto& subjects = context.screen().classSubjects;
    subjects.clear();
    store::XmlTableCursor c;
    // A second cursor for the lookups, so that c keeps its place in the subject table.
    store::XmlTableCursor settings;
    if (!classdata::OpenDocument(c, context.archivePath(), u"class.xml"_qs) ||
        !classdata::OpenDocument(settings, context.archivePath(), u"class.xml"_qs) || !c.Select(u"教科種類"_qs)) {
        // Nothing to read counts as success with an empty list, unlike the unit and criteria
        // loaders, which fail if the document cannot be opened.
        return true;
    }
    // The document has 算数 first; positions and buttons follow the rank, so the sorting must come
    // before the loop.
    c.Sort({u"ランク"_qs});
    for (; c.HasRow(); c.MoveNext()) {
        const int code = c.GetInt(u"教科コード"_qs);
        // One used setting in any term is enough. 理科 has a setting, but with the used flag 0, and
        // is skipped.
        if (settings.Exists(u"テスト設定"_qs, platform::xml::attributeCondition(u"使用フラグ"_qs, 1) +
                                                  platform::xml::attributeCondition(u"教科コード"_qs, code))) {
            classcontext::SubjectInfo s;
            s.subjectCode = code;
            s.subjectName = c.GetString(u"教科名"_qs);
            s.largestTestKind = 0;
            subjects.push_back(s);
        }
    }
    return true;
}

bool FixtureLoaders::LoadClassTerms(classcontext::CClassContext& context) {
    if (!note(u"terms"_qs)) {
        return false;
    }
    auto& terms = context.screen().fullTerms;
    terms.clear();
    store::XmlTableCursor c;
    // Uses the term division, so the class setting must be in the context already. Division 3
    // selects the codes 0 to 3, any other value 0, 4 and 5; code 0, the yearly slot, is in both.
    const QString condition =
        context.screen().classSetting.termDivision == 3 ? u"[@期コード<=3]"_qs : u"[@期コード=0 or @期コード>3]"_qs;
    if (classdata::OpenDocument(c, context.archivePath(), u"class.xml"_qs) && c.Select(u"期種類"_qs, condition)) {
        for (; c.HasRow(); c.MoveNext()) {
            terms.push_back({c.GetInt(u"期コード"_qs), c.GetString(u"期名"_qs)});
        }
    }
    return true;
}

bool FixtureLoaders::LoadSubjectsForGrade(classcontext::CClassContext& context) {
    // The one list that is filled by the inherited loader. The && keeps that loader from running
    // when the call is made to fail.
    return note(u"grade subjects"_qs) && ClassDataLoaders::LoadSubjectsForGrade(context);
}

bool FixtureLoaders::LoadClassUnits(classcontext::CClassContext& context) {
    if (!note(u"units"_qs)) {
        return false;
    }
    classcontext::CUnitList& units = context.units();
    // Cleared before the document is opened, so a failure leaves an empty list and not the units
    // of an earlier class.
    units.Clear();
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, context.archivePath(), u"class.xml"_qs)) {
        return false;
    }
    if (c.Select(u"単元情報"_qs, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            // The assigned subjects decide the locks, so they must be loaded before the units: 音楽
            // is not among them, and U60-1 ends up locked although its row has no lock.
            units.Add(classdata::ReadUnitRow(c, context.assignedSubjects()));
        }
    }
    // After the last Add, because the rows come in document order.
    units.Sort();
    return true;
}

bool FixtureLoaders::LoadEvaluationItems(classcontext::CClassContext& context, bool defaults) {
    if (!note(u"evaluation items"_qs)) {
        return false;
    }
    classcontext::CEvalItemList& items = context.evalItems();
    items.ClearItems();
    store::XmlTableCursor c;
    // With defaults set, the document is not even opened and the list stays empty. A document that
    // cannot be opened has the same result and is no failure either.
    if (!defaults && classdata::OpenDocument(c, context.archivePath(), u"class.xml"_qs) &&
        c.Select(u"評価項目"_qs, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            items.AddItem(classdata::ReadEvalItemRow(c));
        }
    }
    items.SortDefaults();
    return true;
}

bool FixtureLoaders::LoadUnitViewpointCriteria(classcontext::CClassContext& context) {
    if (!note(u"criteria"_qs)) {
        return false;
    }
    auto& rows = context.criteria();
    rows.clear();
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, context.archivePath(), u"class.xml"_qs)) {
        return false;
    }
    if (c.Select(u"単元観点評価"_qs, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            rows.push_back(classdata::ReadCriteriaRow(c));
        }
    }
    // Within a subject the rank decides, so 101 comes before 102 although it is written after it.
    // Rows equal in both, as from two units of one subject, have no fixed order, because std::sort
    // does not keep the original one.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.subjectCode != b.subjectCode ? a.subjectCode < b.subjectCode : a.rank < b.rank;
    });
    return true;
}

bool FixtureLoaders::LoadClassTestInfo(classcontext::CClassContext& context) {
    if (!note(u"tests"_qs)) {
        return false;
    }
    classcontext::ClassTestList& tests = context.tests();
    tests.Clear();
    store::XmlTableCursor info;
    store::XmlTableCursor settings;
    if (!classdata::OpenDocument(info, context.archivePath(), u"class.xml"_qs) ||
        !classdata::OpenDocument(settings, context.archivePath(), u"class.xml"_qs)) {
        return false;
    }
    // Both conditions must hold, so a registered but unused setting counts as no setting.
    const QString usedAndRegistered =
        platform::xml::attributeCondition(u"使用フラグ"_qs, 1) + platform::xml::attributeCondition(u"登録フラグ"_qs, 1);
    // Without tests the load ends here with success, and the settings are not added as slots
    // either.
    if (!info.Select(u"テスト情報"_qs, {}, true)) {
        return true;
    }
    for (; info.HasRow(); info.MoveNext()) {
        classcontext::_stClassTestInfo test = classdata::ReadTestRow(info);
        bool registered = false;
        // Selecting again for each test starts the settings from the first row.
        if (settings.Select(u"テスト設定"_qs, usedAndRegistered, true)) {
            for (; settings.HasRow(); settings.MoveNext()) {
                const classcontext::_stClassTestSlot slot = classdata::ReadTestSlotRow(settings);
                if (slot.testCode == test.testCode) {
                    // The same test object is changed and added once for each matching setting:
                    // T10 enters the list with term 1 and again with term 2.
                    test.termCode = slot.termCode;
                    tests.AddTest(test);
                    registered = true;
                }
            }
        }
        if (!registered) {
            // -1 marks a test without a usable setting, such as T40, and keeps it apart from term
            // 0, the yearly slot.
            test.termCode = -1;
            tests.AddTest(test);
        }
    }
    // A separate pass, so that each setting becomes a slot exactly once; inside the loop above it
    // would be repeated for each test.
    if (settings.Select(u"テスト設定"_qs, usedAndRegistered, true)) {
        for (; settings.HasRow(); settings.MoveNext()) {
            tests.AddSlot(classdata::ReadTestSlotRow(settings));
        }
    }
    return true;
}

bool FixtureLoaders::LoadTakeOutState(classcontext::CClassContext& context) {
    if (!note(u"take-out state"_qs)) {
        return false;
    }
    auto& records = context.takeOutStates();
    records.clear();
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, context.archivePath(), u"class.xml"_qs)) {
        return false;
    }
    if (c.Select(u"持出し状態"_qs)) {
        for (; c.HasRow(); c.MoveNext()) {
            // The values are matched by order: subject, outside flag, date, path.
            records.push_back({c.GetInt(u"教科コード"_qs), c.GetBool(u"外部作業状態"_qs), c.GetString(u"持出し日時"_qs),
                               c.GetString(u"持出し先パス"_qs)});
        }
    }
    return true;
}

bool FixtureLoaders::SaveScreenSettings(const classcontext::CClassContext&) {
    // The archive is not touched, so a test can check the call but not read the settings back.
    return note(u"save screen settings"_qs);
}

int FixtureLoaders::WriteClassSetting(const QString&, const classcontext::_stClassSetting&, const QString&, int) {
    // Also writes nothing; the answer is 1, or 0 when the test makes this call fail.
    return note(u"write class setting"_qs) ? 1 : 0;
}

// ---- the fixture

void ClassFixtureTest::SetUp() {
    StoreTest::SetUp();
    // The configuration outlives a test, so the mode is set here and again in TearDown.
    common::GetConfig().setAdminMode(false);
    shell = std::make_unique<app::CShellState>(nullptr);
    menu = std::make_unique<TestMenu>();
    // Shared between the fixture and the installed slot: the test goes on reading calls and
    // setting failAt while the context uses the same object.
    loaders = std::make_shared<FixtureLoaders>();
    classcontext::InstallClassContextLoaders(loaders);
    // A class with default options; a test that needs another one writes it over this before it
    // reloads.
    classArchive = writeFixtureClass();
}

void ClassFixtureTest::TearDown() {
    // Uninstalled first, so that nothing loads while the menu and the shell go, in the reverse
    // order of their creation.
    classcontext::InstallClassContextLoaders(nullptr);
    menu.reset();
    shell.reset();
    common::GetConfig().setAdminMode(false);
    StoreTest::TearDown();
}

QString ClassFixtureTest::writeFixtureClass(const FixtureClassOptions& options) {
    store::resetStoreState();
    // The name is the same for each call, so a new class replaces the old one and a context that
    // already has the path reads the new one at its next reload.
    const QString path = archive(u"class3_1.zip"_qs);
    // Nothing of an earlier class stays behind. On the first call there is no file, and the result
    // of the removal is not needed.
    QFile::remove(path);
    writeArchive(path, {{u"class.xml"_qs, FixtureClassXml(options)},
                        {u"mini_class.xml"_qs, FixtureMiniClassXml()},
                        {u"CommonXML.xml"_qs,
                         u"<共通><T_DBコード><R_DBコード><コード>11</コード></R_DBコード></T_DBコード></共通>"_qs}});
    return path;
}

void OpenClassTest::SetUp() {
    ClassFixtureTest::SetUp();
    context = std::make_unique<classcontext::CClassContext>();
    // Writes the default class once more and loads it, so a test body starts with a filled
    // context.
    openClass();
}

void OpenClassTest::TearDown() {
    // Before the base class removes the loaders and the shell.
    context.reset();
    ClassFixtureTest::TearDown();
}

void OpenClassTest::openClass(const FixtureClassOptions& options) {
    classArchive = writeFixtureClass(options);
    context->SetArchivePath(classArchive);
    // The path is the same as before, so a unit remembered from the class just replaced must be
    // dropped before the reload.
    context->ForgetRememberedUnit();
    // A failed ASSERT_TRUE only returns from this function; a test that calls it in its body would
    // carry on after the failure.
    ASSERT_TRUE(context->Reload(false));
}

// Each row becomes one text: the fields joined by commas, a bar, then the attributes joined by
// commas. Commas inside values are not escaped.
QStringList ClassTableRows(const QString& archive, const QString& table, const QString& condition) {
    QStringList rows;
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive, u"class.xml"_qs) || !c.Select(table, condition, true)) {
        // Reports the failure but does not end the test; the caller gets an empty list.
        ADD_FAILURE() << "cannot read " << table.toStdString();
        return rows;
    }
    for (; c.HasRow(); c.MoveNext()) {
        QStringList fields;
        // Ends at the first position without a field name. The name is tested and not the value,
        // so empty fields still count.
        for (int i = 0; !c.GetFieldNameAt(i).isEmpty(); ++i) {
            fields << c.GetStringAt(i);
        }
        QStringList attributes;
        // isNull and not isEmpty, because an attribute can be there with an empty text, as 得点入力順
        // is for the fourth pupil.
        for (int i = 0; !c.GetAttributeAt(i).isNull(); ++i) {
            attributes << c.GetAttributeAt(i);
        }
        rows << fields.join(u',') + u'|' + attributes.join(u',');
    }
    return rows;
}

// Reads class.xml without releasing it first, so this is the document as the store has it at that
// moment.
QStringList OpenClassTest::loadedRows(const QString& table, const QString& condition) {
    return ClassTableRows(classArchive, table, condition);
}

QStringList OpenClassTest::savedRows(const QString& table, const QString& condition) {
    // Released before reading, which is the difference from loadedRows: the rows are to come from
    // the archive, not from the document held so far.
    store::MyXmlRWApp::ReleaseXML(classArchive, u"class.xml"_qs);
    return loadedRows(table, condition);
}

}  // namespace tests
