#pragma once

#include "moral/HeartCheckAnswers.h"
#include "moral/LessonCodes.h"
#include "moral/MoralMasters.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace moral {

// A content item as the per-pupil sheet shows it: the name broken for its column, the band's text and the grade's.
struct MoralContentItem {
    int number = 0;
    QString name;
    QString bandText;
    QString gradeText;
};

// The related lessons of an item: up to three materials of the class's textbook, one a line.
struct ItemLessonText {
    int itemNumber = 0;
    QString text;
};

// An item's two values from the pupil's answers: understanding (理解) and action (行動), -1 for none.
using ItemScore = LessonCodes;

// The tendency an item's values select: a picture of the moral picture folder and a comment.
struct ItemTendency {
    QString picture;
    QString comment;
};

// What the per-pupil sheet reads of the masters, for the class's grade and publisher at that time.
struct PersonalSheetMasters {
    MoralPointsTable points;
    std::vector<MoralContentItem> items;
    std::vector<HeartCheckWording> wording;
    std::vector<ItemLessonText> lessons;
    MoralViewpointCounts counts;

    // The lessons text of the item; empty when it has none.
    QString LessonTextOf(int itemNumber) const;
};

PersonalSheetMasters LoadPersonalSheetMasters(int grade, int publisherNumber);
// The lesson texts of the items from the publisher's materials: the first three of each item, "%d「title」".
std::vector<ItemLessonText> BuildItemLessonTexts(const std::vector<MoralContentItem>& items,
                                                 const std::vector<MoralMaterialEntry>& materials);

// Every item's values from the record: a later question overwrites an earlier one of the same item, and item 21
// takes its action value from question 19.
std::map<int, ItemScore> ComputeItemScores(const HeartCheckRecord& record, const MoralPointsTable& points);

// The tendency of the item at that place of the band's list: none without values (at the single-value place one
// value is enough); empty picture and comment when no wording has the pair.
std::optional<ItemTendency> FindItemTendency(const std::map<int, ItemScore>& scores, const MoralContentItem& item,
                                             int itemIndex, const MoralViewpointCounts& counts,
                                             const std::vector<HeartCheckWording>& wording);

// A name longer than 14 characters breaks after its first "、" (before its first character when it has none).
QString BreakItemName(const QString& name);
// A title longer than 20 characters becomes its first 19 and "…".
QString ShortenLessonTitle(const QString& title);

}  // namespace moral
