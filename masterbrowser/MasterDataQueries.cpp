#include "masterbrowser/MasterDataQueries.h"

#include "common/ConfigPaths.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/BaseXml.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <map>
#include <set>

namespace masterbrowser {

namespace {

namespace basexml = store::basexml;
using platform::xml::attributeCondition;

namespace cls = store::classxml;
// The masters share these tables and fields with "class.xml".
const QString& kSubjectKindTable = cls::kSubjectKindsTable;
const QString& kViewpointKindTable = cls::kViewpointKindTable;
const QString& kTestTable = cls::kTestInfoTable;
const QString& kUnitTable = cls::kUnitTable;
const QString& kSubjectCodeField = cls::kSubjectCodeField;
const QString& kSubjectNameField = cls::kSubjectNameField;
const QString& kGradeField = cls::kGradeField;
const QString& kRankField = cls::kRankField;
const QString& kPublisherCodeField = cls::kTextbookField;
const QString& kPublisherNameField = cls::kTextbookNameField;
const QString& kTestKindField = cls::kTestKindField;
const QString& kTestCodeField = cls::kTestCodeField;
const QString& kTermCodeField = cls::kTermCodeField;
const QString& kViewpointCodeField = cls::kViewpointCodeField;
const QString& kViewpointNameField = cls::kViewpointNameField;
const QString& kUnitCodeField = cls::kUnitCodeField;
const QString& kSubTestField = cls::kSubTestField;
const QString kAllShown = u"【全て表示】"_qs;

constexpr int kKindLength = 10;
constexpr int kSubjectNameLength = 4;
constexpr int kNameLength = 30;
constexpr int kViewpointLength = 12;
constexpr int kSentenceLength = 68;
constexpr int kFilterTextLength = 12;
constexpr int kCodeLength = 3;
using store::classxml::kUnitCodeLength;

// Positions of the children read in fast mode.
constexpr int kTestPublisherAt = 4;
constexpr int kUnitCodeAt = 0;
constexpr int kUnitNameAt = 6;
constexpr int kUnitOrderAt = 9;
constexpr int kTermEndTermAt = 5;
constexpr int kTermEndViewpointAt = 7;
constexpr int kTermEndMarkAt = 8;
constexpr int kTermEndSentenceAt = 9;
constexpr int kTermEndNameAt = 10;
constexpr int kTermEndViewpointNameAt = 11;
constexpr int kUnitSentenceRankAt = 1;
constexpr int kUnitSentenceMarkAt = 3;
constexpr int kUnitSentenceTextAt = 4;
constexpr int kUnitSentenceNameAt = 5;
constexpr int kUnitSentenceOrderAt = 6;
constexpr int kUnitSentenceViewpointAt = 7;
constexpr int kViewpointGradeFlagAt = 3;

const QString& masterDocument() {
    return basexml::kDocument;
}

QString quoted(const QString& name, int value) {
    return attributeCondition(name, value);
}

// A cursor on a master document: one that cannot be opened ends the session, as does a table it cannot select.
class MasterCursor {
public:
    explicit MasterCursor(const QString& xml) {
        const QString archive = common::GetBaseArchivePath();
        if (!store::MyXmlRWApp::LoadXML(archive, xml) || !m_cursor.Open(archive, xml)) {
            throw store::CExceptionAppDb{.message = store::kDatabaseOpenFailedLogoutMessage};
        }
    }
    ~MasterCursor() { m_cursor.Close(); }
    store::XmlTableCursor& select(const QString& table, const QString& condition = {}, bool fast = false) {
        if (!m_cursor.Select(table, condition, fast)) {
            throw store::CExceptionAppDb{.message = kMasterUnreadableMessage};
        }
        return m_cursor;
    }
    store::XmlTableCursor& cursor() { return m_cursor; }

private:
    store::XmlTableCursor m_cursor;
};

QString gradeUsageField(int grade) {
    return u"使用区分%1年"_qs.arg(grade);
}

bool exampleInGrade(store::XmlTableCursor& c, int grade) {
    return grade >= 1 && grade <= 6 && c.GetBoolAt(basexml::kExampleGradeFlagAt + grade - 1);
}

QString termEndSentenceTable(int levels) {
    return levels == 5 ? basexml::kTermSentence5Table : basexml::kTermSentence3Table;
}

QString unitSentenceTable(int levels) {
    return levels == 5 ? basexml::kUnitSentence5Table : basexml::kUnitSentence3Table;
}

// The code of the first test of the selection's grade, subject and kind by its publisher; empty without one.
QString testCode(const MasterDataSelection& s) {
    MasterCursor master(masterDocument());
    store::XmlTableCursor& c = master.select(
        kTestTable,
        quoted(kGradeField, s.grade) + quoted(kSubjectCodeField, s.subject) + quoted(kTestKindField, s.testKind), true);
    for (; c.HasRow(); c.MoveNext()) {
        if (c.GetIntAt(kTestPublisherAt) == s.publisher) {
            return c.GetStringAt(0);
        }
    }
    return {};
}

// The rows below a test's row of a per-grade master: its children of the table's name that match the condition.
void selectBelowTest(MasterCursor& master, const QString& table, const QString& code, const QString& condition) {
    store::XmlTableCursor& c = master.select(table, attributeCondition(kTestCodeField, code), true);
    if (c.HasRow() && !c.SelectFromCurrent(table + condition)) {
        throw store::CExceptionAppDb{.message = kMasterUnreadableMessage};
    }
}

QString unitCondition(const MasterDataSelection& s) {
    return attributeCondition(kSubTestField, u"0"_qs) + quoted(kSubjectCodeField, s.subject) +
           quoted(kGradeField, s.grade) + quoted(kPublisherCodeField, s.publisher) + quoted(kTestKindField, s.testKind);
}

std::vector<FilterItem> unitItems(const MasterDataSelection& s) {
    const QString code = testCode(s);
    if (code.isEmpty()) {
        return {};
    }
    MasterCursor units(u"BaseXML_tangen_%1.xml"_qs.arg(s.grade));
    selectBelowTest(units, kUnitTable, code, unitCondition(s));
    store::XmlTableCursor& c = units.cursor();
    // By the unit's order; a later unit of the same order replaces the earlier.
    std::map<int, FilterItem> byOrder;
    for (; c.HasRow(); c.MoveNext()) {
        byOrder[c.GetIntAt(kUnitOrderAt)] = {
            platform::text::cutCharacters(c.GetStringAt(kUnitNameAt), kNameLength),
            FilterValue::Text(platform::text::cutCharacters(c.GetStringAt(kUnitCodeAt), kUnitCodeLength))};
    }
    std::vector<FilterItem> items;
    for (auto& [order, item] : byOrder) {
        items.push_back(std::move(item));
    }
    return items;
}

// The subject's viewpoints of 観点種類 used in the grade, in document order; 言葉 and 漢字 left out when asked.
std::vector<ComboItem> viewpointsOfSubject(int subject, int grade, bool withoutLanguageParts, bool usedInGrade) {
    MasterCursor master(masterDocument());
    QString condition = quoted(kSubjectCodeField, subject);
    if (withoutLanguageParts) {
        condition += u"[not(@観点名=\"言葉\")][not(@観点名=\"漢字\")]"_qs;
    }
    store::XmlTableCursor& c = master.select(kViewpointKindTable, condition, true);
    std::vector<ComboItem> viewpoints;
    for (; c.HasRow(); c.MoveNext()) {
        if (!usedInGrade || (grade >= 1 && grade <= 6 && c.GetBoolAt(kViewpointGradeFlagAt + grade - 1))) {
            viewpoints.push_back({c.GetStringAt(1), c.GetIntAt(0)});
        }
    }
    return viewpoints;
}

struct ContentItem {
    int code = 0;
    QString name;
};

std::vector<ContentItem> contentItems(int type, int grade, bool everyGrade) {
    // Read live, by tag: the rows of a kind share their attributes, which cannot tell them apart.
    MasterCursor master(masterDocument());
    store::XmlTableCursor& c =
        master.select(basexml::kSentenceContentTable, quoted(basexml::kSentenceKindCodeField, type), true);
    std::vector<std::pair<int, ContentItem>> ranked;
    for (; c.HasRow(); c.MoveNext()) {
        if (everyGrade || (grade >= 1 && grade <= 6 && c.GetIntByTag(basexml::kContentGradeFields[grade - 1]) == 1)) {
            ranked.push_back({c.GetIntByTag(kRankField),
                              {c.GetIntByTag(basexml::kSentenceContentCodeField),
                               c.GetStringByTag(basexml::kSentenceContentNameField)}});
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ContentItem> items;
    for (auto& [rank, item] : ranked) {
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<ComboItem> rankedRows(const QString& table, const QString& codeField, const QString& nameField) {
    MasterCursor master(masterDocument());
    store::XmlTableCursor& c = master.select(table);
    c.SortByKeys({{store::SortKind::Number, kRankField}});
    std::vector<ComboItem> rows;
    for (; c.HasRow(); c.MoveNext()) {
        rows.push_back({c.GetString(nameField), c.GetInt(codeField)});
    }
    return rows;
}

FilterItem codeItem(const QString& text, int code, int codeLength = kCodeLength) {
    return {platform::text::cutCharacters(text, kFilterTextLength),
            FilterValue::Text(QString::number(code).left(codeLength))};
}

bool isSubjectKind(const MasterDataSelection& s) {
    return s.reference == kRecordReference && s.sentenceType == basexml::kSubjectSentenceKind;
}

SentenceRow sentenceRow(const QString& name, const QString& viewpoint, const QString& mark, const QString& sentence) {
    return {platform::text::cutCharacters(name, kNameLength),
            platform::text::cutCharacters(viewpoint, kViewpointLength), mark,
            platform::text::cutCharacters(sentence, kSentenceLength)};
}

// The 所見文例 rows of the condition in the grade (every grade when asked), each named by the child at namedAt.
void appendExamples(std::vector<SentenceRow>& rows, const QString& condition, int grade, bool everyGrade, int namedAt) {
    MasterCursor master(masterDocument());
    store::XmlTableCursor& c = master.select(basexml::kSentenceExampleTable, condition, true);
    for (; c.HasRow(); c.MoveNext()) {
        if (everyGrade || exampleInGrade(c, grade)) {
            rows.push_back(sentenceRow(c.GetStringAt(namedAt), {}, {}, c.GetStringAt(basexml::kExampleSentenceAt)));
        }
    }
}

struct TestSentence {
    int firstKey = 0;
    int secondKey = 0;
    QString mark;
    SentenceRow row;
};

std::vector<SentenceRow> sortedTestRows(std::vector<TestSentence> collected) {
    std::sort(collected.begin(), collected.end(), [](const TestSentence& a, const TestSentence& b) {
        if (a.firstKey != b.firstKey) {
            return a.firstKey < b.firstKey;
        }
        if (a.secondKey != b.secondKey) {
            return a.secondKey < b.secondKey;
        }
        return a.mark < b.mark;
    });
    std::vector<SentenceRow> rows;
    for (TestSentence& t : collected) {
        rows.push_back(std::move(t.row));
    }
    return rows;
}

std::vector<SentenceRow> termEndRows(const MasterDataSelection& s) {
    QString condition =
        quoted(kSubjectCodeField, s.subject) + quoted(kGradeField, s.grade) + quoted(kPublisherCodeField, s.publisher);
    if (s.filter1.number >= 0) {
        condition += quoted(kTermCodeField, s.filter1.number);
    } else if (s.termDivision == 2) {
        condition += u"[@期コード=\"4\" or @期コード=\"5\"]"_qs;
    } else {
        condition += u"[@期コード=\"1\" or @期コード=\"2\" or @期コード=\"3\"]"_qs;
    }
    if (s.filter2.isText && !s.filter2.text.isEmpty()) {
        condition += attributeCondition(kViewpointCodeField, s.filter2.text);
    }
    MasterCursor master(basexml::kTermEndDocument);
    store::XmlTableCursor& c = master.select(termEndSentenceTable(s.evaluationLevels), condition, true);
    std::vector<TestSentence> collected;
    for (; c.HasRow(); c.MoveNext()) {
        const QString mark = c.GetStringAt(kTermEndMarkAt).left(1);
        collected.push_back(
            {c.GetIntAt(kTermEndTermAt), c.GetIntAt(kTermEndViewpointAt), mark,
             sentenceRow(c.GetStringAt(kTermEndNameAt) + u"末"_qs, c.GetStringAt(kTermEndViewpointNameAt), mark,
                         c.GetStringAt(kTermEndSentenceAt))});
    }
    return sortedTestRows(std::move(collected));
}

std::vector<SentenceRow> unitRows(const MasterDataSelection& s) {
    const QString code = testCode(s);
    if (code.isEmpty()) {
        return {};
    }
    QString condition = unitCondition(s);
    if (!s.filter1.text.isEmpty()) {
        condition += attributeCondition(kUnitCodeField, s.filter1.text);
    }
    if (s.filter2.isText && !s.filter2.text.isEmpty()) {
        condition += attributeCondition(kViewpointCodeField, s.filter2.text);
    }
    MasterCursor master(u"BaseXML_tangensyoken_%1.xml"_qs.arg(s.grade));
    const QString table = unitSentenceTable(s.evaluationLevels);
    selectBelowTest(master, table, code, condition);
    store::XmlTableCursor& c = master.cursor();
    std::vector<TestSentence> collected;
    for (; c.HasRow(); c.MoveNext()) {
        const QString mark = c.GetStringAt(kUnitSentenceMarkAt).left(1);
        collected.push_back({c.GetIntAt(kUnitSentenceOrderAt), c.GetIntAt(kUnitSentenceRankAt), mark,
                             sentenceRow(c.GetStringAt(kUnitSentenceNameAt), c.GetStringAt(kUnitSentenceViewpointAt),
                                         mark, c.GetStringAt(kUnitSentenceTextAt))});
    }
    return sortedTestRows(std::move(collected));
}

std::vector<SentenceRow> integratedRows(const MasterDataSelection& s) {
    QString condition = quoted(kGradeField, s.grade);
    if (!s.filter1.text.isEmpty()) {
        condition += attributeCondition(basexml::kIntegratedThemeCodeField, s.filter1.text);
    }
    if (!s.filter2.text.isEmpty()) {
        condition += attributeCondition(basexml::kIntegratedViewpointCodeField, s.filter2.text);
    }
    MasterCursor master(masterDocument());
    store::XmlTableCursor& c = master.select(basexml::kIntegratedSentenceTable, condition, true);
    std::vector<SentenceRow> rows;
    for (; c.HasRow(); c.MoveNext()) {
        rows.push_back(sentenceRow(c.GetStringAt(basexml::kIntegratedThemeNameAt),
                                   c.GetStringAt(basexml::kIntegratedViewpointNameAt), {},
                                   c.GetStringAt(basexml::kIntegratedSentenceAt)));
    }
    return rows;
}

QString exampleCondition(int subject, int viewpoint) {
    return quoted(kSubjectCodeField, subject) + quoted(basexml::kSentenceKindCodeField, basexml::kSubjectSentenceKind) +
           quoted(kViewpointCodeField, viewpoint);
}

bool chosen(const FilterValue& filter, int code) {
    return filter.text.isEmpty() || filter.text == QString::number(code);
}

}  // namespace

int GetTestKind(int subject, int termDivision) {
    const bool threeTerms = termDivision != 2;
    switch (subject) {
        case 50:
            return threeTerms ? 10 : 11;
        case 20:
        case 30:
            return threeTerms ? 3 : 4;
        case 40:
            return threeTerms ? 3 : 5;
        default:
            return threeTerms ? 1 : 2;
    }
}

std::vector<ComboItem> SentenceTypes() {
    std::vector<ComboItem> kinds =
        rankedRows(basexml::kSentenceKindTable, basexml::kSentenceKindCodeField, basexml::kSentenceKindField);
    for (ComboItem& kind : kinds) {
        kind.text = platform::text::cutCharacters(kind.text, kKindLength);
    }
    return kinds;
}

std::vector<ComboItem> Subjects(int reference, int sentenceType) {
    if (reference == kRecordReference && sentenceType != basexml::kSubjectSentenceKind) {
        return {};
    }
    std::vector<ComboItem> subjects;
    std::set<int> seen;
    {
        MasterCursor master(masterDocument());
        store::XmlTableCursor& c = master.select(kSubjectKindTable);
        c.SortByKeys({{store::SortKind::Number, kRankField}});
        for (; c.HasRow(); c.MoveNext()) {
            const int code = c.GetInt(kSubjectCodeField);
            if (seen.insert(code).second) {
                subjects.push_back(
                    {platform::text::cutCharacters(c.GetString(kSubjectNameField), kSubjectNameLength), code});
            }
        }
    }
    MasterCursor sentences(reference == kTestReference ? basexml::kTermEndDocument : masterDocument());
    const QString table = reference == kTestReference ? basexml::kTermSentence3Table : basexml::kSentenceExampleTable;
    std::erase_if(subjects, [&](const ComboItem& subject) {
        return !sentences.cursor().Exists(table, quoted(kSubjectCodeField, subject.data));
    });
    if (reference == kRecordReference) {
        subjects.push_back({u"外国語活動"_qs, kForeignActivitySubject});
        subjects.push_back({u"総合的な学習の時間"_qs, kIntegratedStudySubject});
    }
    return subjects;
}

std::vector<int> Grades(int reference, int sentenceType, int subject) {
    if (reference == kRecordReference && sentenceType == basexml::kOtherActivitySentenceKind) {
        return {};
    }
    const bool subjectKind = reference == kRecordReference && sentenceType == basexml::kSubjectSentenceKind;
    if (subjectKind && subject == kIntegratedStudySubject) {
        return {3, 4, 5, 6};
    }
    if (reference == kRecordReference && !subjectKind) {
        return {1, 2, 3, 4, 5, 6};
    }
    std::vector<int> grades;
    MasterCursor master(masterDocument());
    if (subjectKind && subject == kForeignActivitySubject) {
        store::XmlTableCursor& c =
            master.select(basexml::kSentenceExampleTable, quoted(kSubjectCodeField, subject), true);
        std::set<int> offered;
        for (; c.HasRow(); c.MoveNext()) {
            for (int g = 1; g <= 6; ++g) {
                if (exampleInGrade(c, g)) {
                    offered.insert(g);
                }
            }
        }
        return {offered.begin(), offered.end()};
    }
    store::XmlTableCursor& c = master.select(kSubjectKindTable, quoted(kSubjectCodeField, subject));
    c.SortByKeys({{store::SortKind::Number, kRankField}});
    for (; c.HasRow(); c.MoveNext()) {
        for (int g = 1; g <= 6; ++g) {
            if (c.GetBool(gradeUsageField(g))) {
                grades.push_back(g);
            }
        }
    }
    return grades;
}

std::vector<ComboItem> Publishers(int subject, int grade, int testKind) {
    MasterCursor master(masterDocument());
    store::XmlTableCursor& c = master.select(
        kTestTable, quoted(kSubjectCodeField, subject) + quoted(kGradeField, grade) + quoted(kTestKindField, testKind));
    c.SortByKeys({{store::SortKind::Number, kPublisherCodeField}});
    std::vector<ComboItem> publishers;
    for (; c.HasRow(); c.MoveNext()) {
        publishers.push_back({c.GetString(kPublisherNameField), c.GetInt(kPublisherCodeField)});
    }
    if (publishers.empty()) {
        publishers.push_back({QString(), kNoPublisher});
    }
    return publishers;
}

ListLayout LayoutOf(const MasterDataSelection& s) {
    if (s.reference == kTestReference) {
        return ListLayout::Test;
    }
    return isSubjectKind(s) && s.subject == kIntegratedStudySubject ? ListLayout::Integrated : ListLayout::Plain;
}

bool HasFilter2(const MasterDataSelection& s) {
    return LayoutOf(s) != ListLayout::Plain;
}

QString Filter1Label(const MasterDataSelection& s) {
    if (s.reference == kTestReference) {
        return u"期末／単元"_qs;
    }
    if (isSubjectKind(s)) {
        return s.subject == kIntegratedStudySubject ? u"テーマ"_qs : u"観点"_qs;
    }
    return s.sentenceType == basexml::kBehaviourSentenceKind ? u"項目"_qs : u"内容"_qs;
}

QString Filter2Label(const MasterDataSelection& s) {
    return HasFilter2(s) ? u"観点"_qs : QString();
}

std::vector<FilterItem> Filter1Items(const MasterDataSelection& s) {
    std::vector<FilterItem> items;
    if (s.reference == kTestReference) {
        items.push_back({u"【期末を全て表示】"_qs, FilterValue::Number(-1)});
        if (s.termDivision == 2) {
            items.push_back({u"前期末"_qs, FilterValue::Number(4)});
            items.push_back({u"後期末"_qs, FilterValue::Number(5)});
        } else {
            items.push_back({u"１学期末"_qs, FilterValue::Number(1)});
            items.push_back({u"２学期末"_qs, FilterValue::Number(2)});
            items.push_back({u"３学期末"_qs, FilterValue::Number(3)});
        }
        items.push_back({u"【単元を全て表示】"_qs, FilterValue::Text({})});
        const std::vector<FilterItem> units = unitItems(s);
        items.insert(items.end(), units.begin(), units.end());
        return items;
    }
    items.push_back({kAllShown, FilterValue::Text({})});
    if (isSubjectKind(s) && s.subject == kForeignActivitySubject) {
        MasterCursor master(masterDocument());
        store::XmlTableCursor& c = master.select(basexml::kForeignViewpointTable, {}, true);
        for (; c.HasRow(); c.MoveNext()) {
            items.push_back(codeItem(c.GetStringAt(basexml::kForeignNameAt), c.GetIntAt(basexml::kForeignCodeAt)));
        }
    } else if (isSubjectKind(s) && s.subject == kIntegratedStudySubject) {
        for (const ComboItem& theme : rankedRows(basexml::kIntegratedThemeTable, basexml::kIntegratedThemeCodeField,
                                                 basexml::kIntegratedThemeNameField)) {
            items.push_back(codeItem(theme.text, theme.data, kUnitCodeLength));
        }
    } else if (isSubjectKind(s) && s.subject == 99) {
        MasterCursor master(masterDocument());
        store::XmlTableCursor& c = master.select(basexml::kSentenceExampleTable, quoted(kSubjectCodeField, 99), true);
        std::map<int, QString> viewpoints;
        for (; c.HasRow(); c.MoveNext()) {
            if (exampleInGrade(c, s.grade)) {
                viewpoints.emplace(c.GetAttribute(kViewpointCodeField).value_or(QString()).toInt(),
                                   c.GetStringAt(basexml::kExampleMoralItemNameAt));
            }
        }
        for (const auto& [code, name] : viewpoints) {
            items.push_back(codeItem(name, code));
        }
    } else if (isSubjectKind(s)) {
        for (const ComboItem& v : viewpointsOfSubject(s.subject, s.grade, true, true)) {
            items.push_back(codeItem(v.text, v.data));
        }
    } else {
        for (const ContentItem& item :
             contentItems(s.sentenceType, s.grade, s.sentenceType == basexml::kOtherActivitySentenceKind)) {
            items.push_back(codeItem(item.name, item.code));
        }
    }
    return items;
}

std::vector<FilterItem> Filter2Items(const MasterDataSelection& s) {
    if (!HasFilter2(s)) {
        return {};
    }
    std::vector<FilterItem> items = {{kAllShown, FilterValue::Text({})}};
    if (s.reference == kTestReference) {
        std::vector<ComboItem> viewpoints = viewpointsOfSubject(s.subject, s.grade, false, true);
        std::stable_sort(viewpoints.begin(), viewpoints.end(),
                         [](const ComboItem& a, const ComboItem& b) { return a.data < b.data; });
        for (const ComboItem& v : viewpoints) {
            items.push_back(codeItem(v.text, v.data));
        }
    } else {
        for (const ComboItem& v : rankedRows(basexml::kIntegratedViewpointTable, basexml::kIntegratedViewpointCodeField,
                                             basexml::kIntegratedViewpointNameField)) {
            items.push_back(codeItem(v.text, v.data));
        }
    }
    return items;
}

std::vector<SentenceRow> SentenceRows(const MasterDataSelection& s) {
    if (s.reference == kTestReference) {
        return s.filter1.isText ? unitRows(s) : termEndRows(s);
    }
    std::vector<SentenceRow> rows;
    if (isSubjectKind(s) && s.subject == kIntegratedStudySubject) {
        return integratedRows(s);
    }
    if (isSubjectKind(s) && s.subject == kForeignActivitySubject) {
        MasterCursor master(masterDocument());
        std::vector<int> viewpoints;
        store::XmlTableCursor& c = master.select(basexml::kForeignViewpointTable, {}, true);
        for (; c.HasRow(); c.MoveNext()) {
            viewpoints.push_back(c.GetIntAt(basexml::kForeignCodeAt));
        }
        for (const int v : viewpoints) {
            if (chosen(s.filter1, v)) {
                appendExamples(rows, exampleCondition(kForeignActivitySubject, v), s.grade, false,
                               basexml::kExampleForeignNameAt);
            }
        }
        return rows;
    }
    if (isSubjectKind(s) && s.subject == 99) {
        QString condition = quoted(kSubjectCodeField, 99);
        if (!s.filter1.text.isEmpty()) {
            condition += attributeCondition(kViewpointCodeField, s.filter1.text);
        }
        appendExamples(rows, condition, s.grade, false, basexml::kExampleMoralItemNameAt);
        return rows;
    }
    if (isSubjectKind(s)) {
        for (const ComboItem& v : viewpointsOfSubject(s.subject, s.grade, false, false)) {
            if (chosen(s.filter1, v.data)) {
                appendExamples(rows, exampleCondition(s.subject, v.data), s.grade, false,
                               basexml::kExampleViewpointNameAt);
            }
        }
        return rows;
    }
    const bool everyGrade = s.sentenceType == basexml::kOtherActivitySentenceKind;
    for (const ContentItem& item : contentItems(s.sentenceType, s.grade, true)) {
        if (chosen(s.filter1, item.code)) {
            appendExamples(rows,
                           quoted(basexml::kSentenceKindCodeField, s.sentenceType) +
                               quoted(basexml::kSentenceContentCodeField, item.code),
                           s.grade, everyGrade, basexml::kExampleItemNameAt);
        }
    }
    return rows;
}

}  // namespace masterbrowser
