/*
 * Turns a pupil's questionnaire answers into values per content item, and those values into the
 * picture and comment of the per-pupil sheet. LoadPersonalSheetMasters gathers the tables for one
 * grade and publisher; ComputeItemScores works from its points, and FindItemTendency then needs
 * those scores with its counts and wording. Nothing is kept here between calls: the results of one
 * step are the arguments of the next.
 */
#include "moral/TendencyScoring.h"

#include "platform/text/WholeCharacters.h"

namespace moral {
namespace {

constexpr int kItemNameBreakLength = 14;
constexpr int kLessonTitleLength = 20;
constexpr int kLessonsPerItem = 3;
// The question whose first sub-question alone asks about the single-value item.
constexpr int kSingleValueQuestion = 19;

}  // namespace

QString PersonalSheetMasters::LessonTextOf(int itemNumber) const {
    for (const ItemLessonText& lesson : lessons) {
        if (lesson.itemNumber == itemNumber) {
            return lesson.text;
        }
    }
    return {};
}

QString BreakItemName(const QString& name) {
    if (platform::text::countCharacters(name) <= kItemNameBreakLength) {
        return name;
    }
    // Without a comma indexOf gives -1 and the break goes in at 0, so the name starts on the
    // second line. With the first comma at index 6 the break goes in at 7, leaving the comma on
    // the upper line.
    const qsizetype comma = name.indexOf(u'、');
    QString broken = name;
    broken.insert(comma < 0 ? 0 : comma + 1, u'\n');
    return broken;
}

QString ShortenLessonTitle(const QString& title) {
    // 21 characters become 19 and the ellipsis, so the result is at most 20 long; a title of
    // exactly 20 stays whole.
    return platform::text::countCharacters(title) > kLessonTitleLength
               ? platform::text::cutCharacters(title, kLessonTitleLength - 1) + u'…'
               : title;
}

std::vector<ItemLessonText> BuildItemLessonTexts(const std::vector<MoralContentItem>& items,
                                                 const std::vector<MoralMaterialEntry>& materials) {
    std::vector<ItemLessonText> lessons;
    for (const MoralContentItem& item : items) {
        QString text;
        int found = 0;
        for (const MoralMaterialEntry& material : materials) {
            if (material.itemNumber != item.number) {
                continue;
            }
            // Each line ends in a line break, and trimmed() below takes off the last one.
            text += QString::number(material.number) + u'「' + ShortenLessonTitle(material.name) + u"」\n"_qs;
            if (++found == kLessonsPerItem) {
                break;
            }
        }
        // An item without materials gets no entry, which LessonTextOf answers with an empty text.
        if (found > 0) {
            lessons.push_back({item.number, text.trimmed()});
        }
    }
    return lessons;
}

PersonalSheetMasters LoadPersonalSheetMasters(int grade, int publisherNumber) {
    PersonalSheetMasters masters;
    masters.counts = MoralViewpointCountsOfGrade(grade);
    masters.points = LoadMoralPoints(grade);
    for (const MoralContentItemRow& row : LoadMoralContentItems(grade)) {
        QString name = row.name;
        // The masters may write a line break as the two characters backslash and n.
        name.replace(u"\\n"_qs, u"\n"_qs);
        masters.items.push_back({row.number, BreakItemName(name), row.bandText, row.gradeText});
    }
    masters.wording = LoadHeartCheckWording();
    // An unknown publisher leaves the lessons empty; the other tables are loaded all the same.
    if (const std::optional<MoralPublisherEntry> publisher = FindMoralPublisher(publisherNumber)) {
        masters.lessons = BuildItemLessonTexts(masters.items, LoadMoralMaterials(publisher->name, grade));
    }
    return masters;
}

std::map<int, ItemScore> ComputeItemScores(const HeartCheckRecord& record, const MoralPointsTable& points) {
    std::map<int, ItemScore> scores;
    for (int question = 1; question <= kMoralQuestions; ++question) {
        const std::optional<MoralQuestionPoints>& row = points[static_cast<size_t>(question)];
        const auto answer = [&](int sub) { return record.answers[static_cast<size_t>(HeartCheckSlot(question, sub))]; };
        // Computed even for a question without a points row, with zeros for points, because the
        // single-value question below needs the action code either way.
        const LessonCodes codes =
            ComputeLessonCodes(row ? row->points : std::array<double, 9>{}, answer(1), answer(2), answer(3));
        if (row) {
            for (size_t i = 0; i < 2; ++i) {
                if (row->items[i] != -1) {
                    scores[row->items[i]] = codes;
                }
            }
        }
        if (question == kSingleValueQuestion) {
            // An entry that a points row already made keeps its understanding; only the action is
            // replaced.
            auto [entry, created] = scores.try_emplace(kSingleValueItem, ItemScore{0, -1});
            entry->second.action = codes.action;
        }
    }
    return scores;
}

std::optional<ItemTendency> FindItemTendency(const std::map<int, ItemScore>& scores, const MoralContentItem& item,
                                             int itemIndex, const MoralViewpointCounts& counts,
                                             const std::vector<HeartCheckWording>& wording) {
    const auto found = scores.find(item.number);
    if (found == scores.end()) {
        return std::nullopt;
    }
    const ItemScore& score = found->second;
    const bool understood = score.understanding != -1;
    const bool acted = score.action != -1;
    // With understanding 3 and action -1 the item passes at the single-value place and is refused
    // at any other.
    if (itemIndex == counts.singleValueIndex() ? !understood && !acted : !understood || !acted) {
        return std::nullopt;
    }
    for (const HeartCheckWording& row : wording) {
        if (row.understanding == score.understanding && row.action == score.action) {
            return ItemTendency{row.picture, row.comment};
        }
    }
    return ItemTendency{};
}

}  // namespace moral
