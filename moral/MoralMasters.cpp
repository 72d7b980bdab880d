/*
 * Reads the moral master tables of the base archive into plain structs, one table per loader. A
 * loader selects its rows through selectMaster, narrowed where needed by publisher, grade or the
 * grade's band, and copies the columns by position, so the position constants must agree with the
 * tables. The publisher comes first in the chain: his number leads to his name, and the name is
 * the key to materials and lesson sentences. Failures are not reported; an unreadable archive and
 * a table without matching rows both give an empty result.
 */
#include "moral/MoralMasters.h"

#include "classcontext/CClassContext.h"
#include "common/ConfigPaths.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/BaseXml.h"
#include "store/XmlTableCursor.h"

#include <algorithm>

namespace moral {
namespace {

namespace base = store::basexml;
namespace cls = store::classxml;
using platform::xml::attributeCondition;

// Selects the rows of a master table in fast mode; false when there are none to read.
bool selectMaster(store::XmlTableCursor& cursor, const QString& table, const QString& condition = {}) {
    return cursor.Open(common::GetBaseArchivePath(), base::kDocument) && cursor.Select(table, condition, true);
}

QString publisherAndGrade(const QString& publisherName, int grade) {
    return attributeCondition(base::kPublisherAttribute, publisherName) + attributeCondition(cls::kGradeField, grade);
}

// Grades 1 and 2 give 0, grades 3 and 4 give 1, and 5 and 6 give 2. The result is used as an array
// index and as a column offset, so it must stay within 0 to 2; a grade outside 1 to 6 falls into
// the nearest band.
int bandOf(int grade) {
    return grade <= 2 ? 0 : grade <= 4 ? 1 : 2;
}

// Flag "1" asks for the items the band has, "0" for those it leaves out. An item whose attribute
// holds neither value turns up in neither list.
QString bandCondition(int grade, const QString& flag) {
    return attributeCondition(base::kBandAttributes[static_cast<size_t>(bandOf(grade))], flag);
}

}  // namespace

std::vector<MoralPublisherEntry> LoadMoralPublishers() {
    std::vector<MoralPublisherEntry> publishers;
    store::XmlTableCursor cursor;
    if (selectMaster(cursor, cls::kMoralPublisherTable)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            publishers.push_back({cursor.GetIntAt(0), cursor.GetStringAt(1)});
        }
    }
    // The sort is stable, so publishers sharing a number keep their order in the master.
    std::stable_sort(publishers.begin(), publishers.end(),
                     [](const MoralPublisherEntry& a, const MoralPublisherEntry& b) { return a.number < b.number; });
    return publishers;
}

std::optional<MoralPublisherEntry> FindMoralPublisher(int number) {
    store::XmlTableCursor cursor;
    // A negative number is turned away before the archive is opened, since the || stops at the
    // first true part.
    if (number < 0 ||
        !selectMaster(cursor, cls::kMoralPublisherTable, attributeCondition(cls::kPublisherIdField, number)) ||
        !cursor.HasRow()) {
        return std::nullopt;
    }
    // The condition already matched the number, so only the name is read, from the first row
    // found.
    return MoralPublisherEntry{number, cursor.GetStringAt(1)};
}

std::optional<MoralPublisherEntry> ChosenMoralPublisher(const classcontext::CClassContext& context) {
    return FindMoralPublisher(context.screen().values.Number(classcontext::kRowMoralTextbook));
}

// The empty name is the sign for no publisher. The loaders of materials and lesson sentences, and
// the count, return at once on it without opening the archive.
QString ReadMoralPublisherName(const classcontext::CClassContext& context) {
    const std::optional<MoralPublisherEntry> publisher = ChosenMoralPublisher(context);
    return publisher ? publisher->name : QString();
}

std::vector<MoralMaterialEntry> LoadMoralMaterials(const QString& publisherName, int grade) {
    std::vector<MoralMaterialEntry> materials;
    store::XmlTableCursor cursor;
    if (publisherName.isEmpty() ||
        !selectMaster(cursor, base::kMoralMaterialTable, publisherAndGrade(publisherName, grade))) {
        return materials;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        MoralMaterialEntry entry;
        entry.number = cursor.GetIntAt(base::kMaterialNumberAt);
        entry.keptText =
            platform::text::cutCharacters(cursor.GetStringAt(base::kMaterialKeptTextAt), kMaterialTextLength);
        entry.name = platform::text::cutCharacters(cursor.GetStringAt(base::kMaterialNameAt), kMaterialTextLength);
        entry.relatedItems =
            platform::text::cutCharacters(cursor.GetStringAt(base::kMaterialItemsAt), kMaterialTextLength);
        entry.itemNumber = cursor.GetIntAt(base::kMaterialItemNumberAt);
        materials.push_back(entry);
    }
    return materials;
}

// Selects the same rows as LoadMoralMaterials but reads none of them. Callers take the count as
// the highest material number, which holds only while the master numbers the materials of a
// publisher and grade from 1 without gaps.
int CountMoralMaterials(const QString& publisherName, int grade) {
    store::XmlTableCursor cursor;
    if (publisherName.isEmpty() ||
        !selectMaster(cursor, base::kMoralMaterialTable, publisherAndGrade(publisherName, grade))) {
        return 0;
    }
    // A negative row count becomes 0, so that a range test against the result accepts no material.
    return std::max(cursor.GetRowCount(), 0);
}

std::vector<MoralSentenceTemplate> LoadMoralSentenceTemplates(int grade) {
    std::vector<MoralSentenceTemplate> templates;
    // Grade 3 requires "1" in the flag attribute at index 2. A grade outside 1 to 6 has no such
    // attribute, so the condition stays empty and all templates are loaded;
    // MoralSentenceRule::SelectTemplate then picks none of them.
    const QString condition =
        grade >= 1 && grade <= 6
            ? attributeCondition(base::kGradeFlagAttributes[static_cast<size_t>(grade - 1)], u"1"_qs)
            : QString();
    store::XmlTableCursor cursor;
    if (!selectMaster(cursor, base::kPortfolioTemplateTable, condition)) {
        return templates;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        MoralSentenceTemplate entry;
        for (int g = 0; g < 6; ++g) {
            // The six flags lie in neighbouring columns, grade 1 at offset 0 and grade 6 at offset
            // 5. They are kept because SelectTemplate tests the grade's flag once more.
            entry.grades[static_cast<size_t>(g)] = cursor.GetBoolAt(base::kTemplateGradeFlagAt + g);
        }
        entry.keyA = cursor.GetIntAt(base::kTemplateKeyAAt);
        entry.keyB = cursor.GetIntAt(base::kTemplateKeyAAt + 1);
        entry.keyC = cursor.GetIntAt(base::kTemplateKeyAAt + 2);
        entry.shortSentence = cursor.GetStringAt(base::kTemplateShortAt);
        entry.longSentence = cursor.GetStringAt(base::kTemplateLongAt);
        templates.push_back(entry);
    }
    return templates;
}

std::vector<MoralLessonSentence> LoadMoralLessonSentences(const QString& publisherName, int grade) {
    std::vector<MoralLessonSentence> lessons;
    store::XmlTableCursor cursor;
    if (publisherName.isEmpty() ||
        !selectMaster(cursor, base::kMoralLessonSentenceTable, publisherAndGrade(publisherName, grade))) {
        return lessons;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        MoralLessonSentence entry;
        // Publisher and grade are stored in the entry although the selection already fixed them,
        // because MoralSentenceRule::LessonPart compares both again.
        entry.publisher = cursor.GetStringAt(base::kLessonPublisherAt);
        entry.grade = cursor.GetIntAt(base::kLessonGradeAt);
        entry.material = cursor.GetIntAt(base::kLessonMaterialAt);
        entry.mark = cursor.GetIntAt(base::kLessonMarkAt);
        entry.sentence = cursor.GetStringAt(base::kLessonSentenceAt);
        entry.lead = cursor.GetStringAt(base::kLessonLeadAt);
        lessons.push_back(entry);
    }
    return lessons;
}

MoralPointsTable LoadMoralPoints(int grade) {
    // All entries start without a value, so a grade with no rows gives a table of the full size
    // that has no points in it.
    MoralPointsTable table;
    store::XmlTableCursor cursor;
    if (!selectMaster(cursor, base::kMoralPointsTable, attributeCondition(cls::kGradeField, grade))) {
        return table;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        MoralQuestionPoints row;
        row.question = cursor.GetIntAt(base::kPointsQuestionAt);
        // The question number becomes the index into the table, so a number outside 1 to 20 must
        // be skipped before it is used. The loop's MoveNext still runs on continue.
        if (row.question < 1 || row.question > kMoralQuestions) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            row.items[static_cast<size_t>(i)] = cursor.GetIntAt(base::kPointsItemAt + i);
        }
        for (int i = 0; i < 9; ++i) {
            row.points[static_cast<size_t>(i)] = cursor.GetDoubleAt(base::kPointsValueAt + i);
        }
        table[static_cast<size_t>(row.question)] = row;
    }
    return table;
}

// The band picks the rows and the band text, while the topic column goes by the grade itself:
// offset 0 for grade 2, offset 4 for grade 6. Grades 3 and 4 thus share items and band text but
// read their topics from different columns.
std::vector<MoralContentItemRow> LoadMoralContentItems(int grade) {
    std::vector<MoralContentItemRow> items;
    store::XmlTableCursor cursor;
    if (!selectMaster(cursor, base::kMoralItemTable, bandCondition(grade, u"1"_qs))) {
        return items;
    }
    // Grade 1 has no topic of its own: it reads the item's name.
    const int gradeTextAt = grade <= 1 ? base::kMoralItemNameAt : base::kMoralItemGradeTextAt + grade - 2;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        MoralContentItemRow row;
        row.number = cursor.GetIntAt(base::kMoralItemNumberAt);
        row.name = platform::text::cutCharacters(cursor.GetStringAt(base::kMoralItemNameAt), kMaterialTextLength);
        row.bandText = platform::text::cutCharacters(cursor.GetStringAt(base::kMoralItemBandTextAt + bandOf(grade)),
                                                     kMaterialTextLength);
        row.gradeText = platform::text::cutCharacters(cursor.GetStringAt(gradeTextAt), kMaterialTextLength);
        items.push_back(row);
    }
    return items;
}

// An empty list can mean that the band leaves nothing out or that the master could not be read.
std::vector<int> LoadExcludedMoralItems(int grade) {
    std::vector<int> numbers;
    store::XmlTableCursor cursor;
    if (selectMaster(cursor, base::kMoralItemTable, bandCondition(grade, u"0"_qs))) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            numbers.push_back(cursor.GetIntAt(base::kMoralItemNumberAt));
        }
    }
    return numbers;
}

std::vector<HeartCheckWording> LoadHeartCheckWording() {
    std::vector<HeartCheckWording> wording;
    store::XmlTableCursor cursor;
    if (!selectMaster(cursor, base::kHeartCheckWordingTable)) {
        return wording;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        HeartCheckWording row;
        row.understanding = cursor.GetIntAt(base::kWordingUnderstandingAt);
        row.action = cursor.GetIntAt(base::kWordingActionAt);
        // left counts UTF-16 units, unlike cutCharacters below, which goes by whole characters.
        row.code = cursor.GetStringAt(base::kWordingCodeAt).left(5);
        row.picture = platform::text::cutCharacters(cursor.GetStringAt(base::kWordingPictureAt), kMaterialTextLength);
        row.comment = platform::text::cutCharacters(cursor.GetStringAt(base::kWordingCommentAt), kMaterialTextLength);
        wording.push_back(row);
    }
    return wording;
}

// The values are a, b, c and d in that order and add up to 19, 20 and 22 items for the three
// bands. In the first band singleValueIndex is 5 + 4 + 7 + 2 = 18. The counts are fixed here and
// not read from the item table, so a master with other band flags needs a matching change.
MoralViewpointCounts MoralViewpointCountsOfGrade(int grade) {
    switch (bandOf(grade)) {
        case 0:
            return {5, 4, 7, 3};
        case 1:
            return {5, 5, 7, 3};
        default:
            return {6, 5, 7, 4};
    }
}

}  // namespace moral
