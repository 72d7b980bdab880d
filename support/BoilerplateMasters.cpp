/*
 * Reads the boilerplate sentence masters for three uses: the picker's item list, the sentences
 * under one item, and a flat list for the workbook. Each call opens its own cursor, narrows a
 * table with an XPath condition and walks the rows, so nothing is kept between calls. Opening and
 * selecting throw on failure, which lets the loops treat a cursor without rows as an honest empty
 * result. The grade is tested in two ways: the integrated-study table carries it as an attribute
 * in the condition, while the sentence examples carry one flag per grade that is checked row by
 * row.
 */
#include "support/BoilerplateMasters.h"

#include "common/ConfigPaths.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/BaseXml.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"
#include "support/PupilOpinions.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace support {
namespace {

namespace base = store::basexml;
namespace cls = store::classxml;
using platform::xml::attributeCondition;
using platform::xml::attributeEquals;

// Sentences of this subject code are named by their moral item instead of by a viewpoint.
constexpr int kMoralSubject = 99;
// Indexed by BoilerplateCategory, so the order must follow that enum. The first three entries are
// placeholders: those categories are selected by viewpoint or by theme and never look up a kind
// here.
constexpr std::array<int, kBoilerplateCategories> kContentKinds = {
    0, 0, 0, base::kSpecialActivitySentenceKind, base::kBehaviourSentenceKind, base::kOtherActivitySentenceKind};
// 教科種類 and 観点種類 read by position: the code, then the name.
constexpr int kKindCodeAt = 0;
constexpr int kKindNameAt = 1;

[[noreturn]] void throwUnreadable() {
    throw store::CExceptionAppDb{false, store::kXmlMissingLogoutMessage};
}

// The cursor is ready for select() on return; a failed open leaves by exception, so callers need
// no check.
void openMasters(store::XmlTableCursor& cursor) {
    if (!cursor.Open(common::GetBaseArchivePath(), base::kDocument)) {
        throwUnreadable();
    }
}

// Passes true for the cursor's fast mode, which contentItems depends on to see every row of a
// kind. An empty condition is used where a whole table is wanted.
void select(store::XmlTableCursor& cursor, const QString& table, const QString& condition) {
    if (!cursor.Select(table, condition, true)) {
        throwUnreadable();
    }
}

// The six grade flags of a sentence example stand in consecutive columns, so grade 3 reads
// kExampleGradeFlagAt + 2. The range test comes first: a grade outside 1-6 would otherwise read a
// column that is no grade flag.
bool offeredInGrade(store::XmlTableCursor& cursor, int grade) {
    return grade >= 1 && grade <= 6 && cursor.GetStringAt(base::kExampleGradeFlagAt + grade - 1) == u"1"_qs;
}

// A missing or non-numeric attribute gives 0.
int viewpointAttribute(const store::XmlTableCursor& cursor) {
    return cursor.GetAttribute(cls::kViewpointCodeField).value_or(QString()).toInt();
}

QString ofText(const QString& first, const QString& second) {
    return first + u'の' + second;
}

// Derives the items from the sentences themselves: a viewpoint is listed once if at least one of
// its sentences is offered in the grade. The map removes the repeats and puts the items in
// ascending order of viewpoint code.
std::vector<BoilerplateItem> subjectItems(int grade) {
    store::XmlTableCursor cursor;
    openMasters(cursor);
    // Every subject's sentences but those of 外国語活動, which has a category of its own.
    const QString condition = u"[@"_qs + cls::kSubjectCodeField + u"!=\"\"][@"_qs + cls::kSubjectCodeField +
                              u"!=\"%1\"]"_qs.arg(base::kForeignLanguageSubject);
    // Both bracketed tests must hold, so rows with an empty subject code are left out as well.
    select(cursor, base::kSentenceExampleTable, condition);
    std::map<int, QString> names;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        if (!offeredInGrade(cursor, grade)) {
            continue;
        }
        // Rows sharing a viewpoint code overwrite each other, so the last offered row supplies the
        // name.
        names[viewpointAttribute(cursor)] = cursor.GetIntAt(base::kExampleSubjectAt) == kMoralSubject
                                                ? u"道徳の"_qs + cursor.GetStringAt(base::kExampleMoralItemNameAt)
                                                : ofText(cursor.GetStringAt(base::kExampleSubjectNameAt),
                                                         cursor.GetStringAt(base::kExampleViewpointNameAt));
    }
    std::vector<BoilerplateItem> items;
    for (const auto& [key, name] : names) {
        items.push_back({key, -1, -1, platform::text::cutCharacters(name, kBoilerplateTextLength), 0});
    }
    return items;
}

// Groups the grade's sentences into one item per theme and viewpoint pair. Theme and viewpoint are
// stored in the item because LoadBoilerplateSentences queries by them, not by the key.
std::vector<BoilerplateItem> integratedItems(int grade) {
    store::XmlTableCursor cursor;
    openMasters(cursor);
    select(cursor, base::kIntegratedSentenceTable, attributeCondition(cls::kGradeField, grade));
    std::map<QString, BoilerplateItem> byPair;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        BoilerplateItem item;
        item.theme = cursor.GetIntAt(base::kIntegratedThemeAt);
        item.viewpoint = cursor.GetIntAt(base::kIntegratedViewpointAt);
        // The digits are written side by side, not added: theme 2 with viewpoint 3 gives 23.
        item.key = (QString::number(item.theme) + QString::number(item.viewpoint)).toInt();
        item.name = ofText(cursor.GetStringAt(base::kIntegratedThemeNameAt),
                           cursor.GetStringAt(base::kIntegratedViewpointNameAt))
                        .left(kBoilerplateTextLength);
        // The slash keeps pairs distinct whose joined digits agree: 1 with 12 and 11 with 2 both
        // read 112. The map compares this text, so the items come out in text order, with "10/1"
        // before "2/1".
        byPair[QString::number(item.theme) + u'/' + QString::number(item.viewpoint)] = item;
    }
    std::vector<BoilerplateItem> items;
    for (const auto& entry : byPair) {
        items.push_back(entry.second);
    }
    return items;
}

// Starts from the viewpoint table and keeps a viewpoint only when some sentence of it is offered
// in the grade. The items stay in the order of that table.
std::vector<BoilerplateItem> foreignLanguageItems(int grade) {
    store::XmlTableCursor viewpoints;
    openMasters(viewpoints);
    select(viewpoints, base::kForeignViewpointTable, {});
    std::vector<BoilerplateItem> items;
    for (; viewpoints.HasRow(); viewpoints.MoveNext()) {
        const int code = viewpoints.GetIntAt(base::kForeignCodeAt);
        // A second cursor is needed because selecting on the outer one would lose its place in the
        // viewpoint rows.
        store::XmlTableCursor sentences;
        openMasters(sentences);
        select(sentences, base::kSentenceExampleTable, attributeCondition(cls::kViewpointCodeField, code));
        bool offered = false;
        // One offered sentence is enough, so the search ends at the first.
        for (; sentences.HasRow() && !offered; sentences.MoveNext()) {
            offered = offeredInGrade(sentences, grade);
        }
        if (offered) {
            items.push_back(
                {code, -1, -1,
                 platform::text::cutCharacters(viewpoints.GetStringAt(base::kForeignNameAt), kBoilerplateTextLength),
                 0});
        }
    }
    return items;
}

// Serves only the three categories that have an entry in kContentKinds. The item key is the
// content code, and the rank read here decides the order of the list.
std::vector<BoilerplateItem> contentItems(int category, int grade) {
    store::XmlTableCursor cursor;
    openMasters(cursor);
    // Read by element name in fast mode: the rows of a kind share their attributes, by which normal mode would find
    // only the first of them.
    select(cursor, base::kSentenceContentTable,
           attributeCondition(base::kSentenceKindCodeField, kContentKinds[static_cast<size_t>(category)]));
    std::vector<BoilerplateItem> items;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        // その他の活動 lists its items in every grade.
        if (category != kOtherActivities &&
            (grade < 1 || grade > 6 ||
             cursor.GetStringByTag(base::kContentGradeFields[static_cast<size_t>(grade - 1)]) != u"1"_qs)) {
            // The range test before this also guards the index grade - 1 into the grade field
            // names.
            continue;
        }
        items.push_back({cursor.GetIntByTag(base::kSentenceContentCodeField), -1, -1,
                         platform::text::cutCharacters(cursor.GetStringByTag(base::kSentenceContentNameField),
                                                       kBoilerplateTextLength),
                         cursor.GetIntByTag(cls::kRankField)});
    }
    // Items of equal rank keep their document order: ranks 2, 1, 2 come out as the second, first
    // and third row.
    std::stable_sort(items.begin(), items.end(),
                     [](const BoilerplateItem& a, const BoilerplateItem& b) { return a.rank < b.rank; });
    return items;
}

// Maps the code in the first column to the name in the second; if a code repeats, the last row
// wins.
std::map<int, QString> kindNames(const QString& table) {
    store::XmlTableCursor cursor;
    openMasters(cursor);
    select(cursor, table, {});
    std::map<int, QString> names;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        names[cursor.GetIntAt(kKindCodeAt)] = cursor.GetStringAt(kKindNameAt);
    }
    return names;
}

// Joins the tests with "or" inside a single bracket, since separate brackets would demand that all
// codes match at once. The list must not be empty, as "[]" is no valid condition.
QString viewpointsCondition(const std::vector<int>& keys) {
    QStringList tests;
    for (const int key : keys) {
        tests << attributeEquals(cls::kViewpointCodeField, key);
    }
    return u'[' + tests.join(u" or "_qs) + u']';
}

}  // namespace

// An unknown category gives an empty list without opening the masters.
std::vector<BoilerplateItem> LoadBoilerplateItems(int category, int grade) {
    switch (category) {
        case kSubjectLearning:
            return subjectItems(grade);
        case kIntegratedStudy:
            return integratedItems(grade);
        case kForeignLanguage:
            return foreignLanguageItems(grade);
        case kSpecialActivities:
        case kBehaviour:
        case kOtherActivities:
            return contentItems(category, grade);
        default:
            return {};
    }
}

// Integrated study finds its sentences by theme, viewpoint and grade in the condition, so its rows
// need no flag test. The other categories share the sentence example table.
std::vector<BoilerplateSentence> LoadBoilerplateSentences(int category, const BoilerplateItem& item, int grade) {
    store::XmlTableCursor cursor;
    openMasters(cursor);
    std::vector<BoilerplateSentence> sentences;
    if (category == kIntegratedStudy) {
        select(cursor, base::kIntegratedSentenceTable,
               attributeCondition(base::kIntegratedThemeCodeField, item.theme) +
                   attributeCondition(base::kIntegratedViewpointCodeField, item.viewpoint) +
                   attributeCondition(cls::kGradeField, grade));
        for (; cursor.HasRow(); cursor.MoveNext()) {
            sentences.push_back({cursor.GetIntAt(base::kIntegratedCodeAt),
                                 StoredOpinionText(cursor.GetStringAt(base::kIntegratedSentenceAt))});
        }
        return sentences;
    }
    // For these categories item.key is matched against the viewpoint code attribute, including the
    // content codes that contentItems stores as keys.
    select(cursor, base::kSentenceExampleTable, attributeCondition(cls::kViewpointCodeField, item.key));
    for (; cursor.HasRow(); cursor.MoveNext()) {
        if (offeredInGrade(cursor, grade)) {
            sentences.push_back({cursor.GetIntAt(base::kExampleCodeAt),
                                 StoredOpinionText(cursor.GetStringAt(base::kExampleSentenceAt))});
        }
    }
    return sentences;
}

// Builds the workbook rows in three steps: choose the condition for the category, copy the
// matching rows, then sort. The items argument matters only for subject learning; the other
// categories work out their rows from the masters.
std::vector<BoilerplateExportRecord> BuildBoilerplateExportList(int category, int grade,
                                                                const std::vector<BoilerplateItem>& items) {
    std::vector<BoilerplateExportRecord> records;
    if (category < 0 || category >= kBoilerplateCategories) {
        return records;
    }
    const std::map<int, QString> subjects = kindNames(cls::kSubjectKindsTable);
    const std::map<int, QString> viewpoints = kindNames(cls::kViewpointKindTable);
    // A code without a row in the kind table gives an empty name instead of failing.
    const auto nameOf = [](const std::map<int, QString>& names, int code) {
        const auto found = names.find(code);
        return found == names.end() ? QString() : found->second;
    };
    store::XmlTableCursor cursor;
    openMasters(cursor);
    if (category == kIntegratedStudy) {
        select(cursor, base::kIntegratedSentenceTable, attributeCondition(cls::kGradeField, grade));
        for (; cursor.HasRow(); cursor.MoveNext()) {
            BoilerplateExportRecord r;
            r.code = cursor.GetIntAt(base::kIntegratedCodeAt);
            r.itemName = ofText(cursor.GetStringAt(base::kIntegratedThemeNameAt),
                                cursor.GetStringAt(base::kIntegratedViewpointNameAt));
            r.sentence = StoredOpinionText(cursor.GetStringAt(base::kIntegratedSentenceAt));
            r.subject = cursor.GetIntAt(base::kIntegratedThemeAt);
            r.viewpoint = cursor.GetIntAt(base::kIntegratedViewpointAt);
            records.push_back(r);
        }
    } else {
        QString condition;
        if (category == kSubjectLearning || category == kForeignLanguage) {
            std::vector<int> keys;
            if (category == kSubjectLearning) {
                for (const BoilerplateItem& item : items) {
                    keys.push_back(item.key);
                }
            } else {
                // Takes the codes of all foreign-language viewpoints; those without a sentence in
                // the grade drop out at the flag test below.
                for (const auto& entry : kindNames(base::kForeignViewpointTable)) {
                    keys.push_back(entry.first);
                }
            }
            // No item: nothing to list, and no query to make of it.
            if (keys.empty()) {
                return records;
            }
            condition = viewpointsCondition(keys);
        } else {
            condition = attributeCondition(base::kSentenceKindCodeField, kContentKinds[static_cast<size_t>(category)]);
        }
        select(cursor, base::kSentenceExampleTable, condition);
        for (; cursor.HasRow(); cursor.MoveNext()) {
            // The flags apply to その他の活動 too, although contentItems lists its items whatever the
            // grade.
            if (!offeredInGrade(cursor, grade)) {
                continue;
            }
            BoilerplateExportRecord r;
            r.subject = cursor.GetIntAt(base::kExampleSubjectAt);
            r.viewpoint = viewpointAttribute(cursor);
            r.code = cursor.GetIntAt(base::kExampleCodeAt);
            r.sentence = StoredOpinionText(cursor.GetStringAt(base::kExampleSentenceAt));
            r.contentNumber = cursor.GetIntAt(base::kExampleItemOrderAt);
            if (category == kSubjectLearning) {
                // Names are looked up by code in the kind tables, except for the moral item, which
                // is read from the row. Unlike the picker's names, they are not cut to
                // kBoilerplateTextLength.
                r.itemName = ofText(nameOf(subjects, r.subject), r.subject == kMoralSubject
                                                                     ? cursor.GetStringAt(base::kExampleMoralItemNameAt)
                                                                     : nameOf(viewpoints, r.viewpoint));
            } else if (category == kForeignLanguage) {
                r.itemName = cursor.GetStringAt(base::kExampleForeignNameAt);
            } else {
                r.itemName = cursor.GetStringAt(base::kExampleItemNameAt);
            }
            records.push_back(r);
        }
    }
    // The sort key differs by category, but a lambda needs one return type, so the two-part keys
    // are padded with 0. Numbers are compared, not text: viewpoint 2 comes before viewpoint 10.
    const auto keyOf = [category](const BoilerplateExportRecord& r) {
        if (category == kIntegratedStudy) {
            return std::tuple(r.subject, r.viewpoint, r.code);
        }
        if (category == kSubjectLearning || category == kForeignLanguage) {
            return std::tuple(r.viewpoint, r.code, 0);
        }
        return std::tuple(r.contentNumber, r.code, 0);
    };
    // Rows with equal keys stay in document order.
    std::stable_sort(
        records.begin(), records.end(),
        [&](const BoilerplateExportRecord& a, const BoilerplateExportRecord& b) { return keyOf(a) < keyOf(b); });
    return records;
}

}  // namespace support
