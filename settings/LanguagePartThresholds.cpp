/*
 * Gives the kanji and words viewpoints of Japanese their own term-end rows where they are missing,
 * with the thresholds of the language viewpoint in the same grade and period. The existing rows
 * are first grouped by period, then the missing ones are added; the repair function wraps this in
 * a document change and saves only if there is something to save.
 */
#include "settings/LanguagePartThresholds.h"

#include "platform/xml/XPathText.h"
#include "settings/TestDataNames.h"
#include "store/ClassValues.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

#include <array>
#include <map>
#include <utility>

namespace settings {

namespace {

constexpr int kJapanese = 10;
constexpr std::array kLanguageParts = {store::classxml::kKanjiViewpoint, store::classxml::kWordsViewpoint};

// Reading and writing both go through this order, so index i means the same threshold in
// PeriodRows::language.
const std::array<const QString*, 4> kThresholds = {&kThresholdAField, &kThresholdBField, &kThresholdCField,
                                                   &kThresholdDField};

struct PeriodRows {
    std::array<QString, 4> language;  // 言語's thresholds as stored
    bool hasLanguage = false;
    // Only the presence of a key counts.
    std::map<int, bool> parts;
};

}  // namespace

// Returns the number of rows added, 0 if none was missing and -1 if the insert failed. A period
// with language and kanji rows gets one new row, one with the language row alone gets two.
int AddLanguagePartThresholds(store::XmlTableCursor& classCursor) {
    if (!classCursor.Select(kTermEndViewpointTable, platform::xml::attributeCondition(kSubjectCodeField, kJapanese))) {
        return 0;
    }
    std::map<std::pair<QString, QString>, PeriodRows> periods;  // (学年, 期コード)
    for (; classCursor.HasRow(); classCursor.MoveNext()) {
        PeriodRows& rows = periods[{classCursor.GetString(kGradeField), classCursor.GetString(kPeriodCodeField)}];
        const int viewpoint = classCursor.GetInt(kViewpointCodeField);
        if (viewpoint == store::classxml::kLanguageViewpoint) {
            rows.hasLanguage = true;
            for (size_t i = 0; i < kThresholds.size(); ++i) {
                rows.language[i] = classCursor.GetString(*kThresholds[i]);
            }
        } else {
            rows.parts[viewpoint] = true;
        }
    }
    int added = 0;
    for (const auto& [key, rows] : periods) {
        // Without a language row there are no thresholds to copy.
        if (!rows.hasLanguage) {
            continue;
        }
        for (const int part : kLanguageParts) {
            if (rows.parts.count(part)) {
                continue;
            }
            for (const auto& [field, value] :
                 {std::pair{&kGradeField, key.first}, std::pair{&kPeriodCodeField, key.second},
                  std::pair{&kSubjectCodeField, QString::number(kJapanese)},
                  std::pair{&kViewpointCodeField, QString::number(part)}}) {
                // The keys are stored as attributes too, since the selection above looks for the
                // subject code in an attribute.
                classCursor.AddAttribute(*field, value);
                classCursor.AddField(*field, value);
            }
            for (size_t i = 0; i < kThresholds.size(); ++i) {
                classCursor.AddField(*kThresholds[i], rows.language[i]);
            }
            classCursor.AddRow();
            ++added;
        }
    }
    if (added > 0 && !classCursor.InsertRows({}, {}, kTermEndViewpointTable)) {
        return -1;
    }
    return added;
}

// Can be run repeatedly: once the rows exist, nothing is added and the archive is not saved again.
bool RepairLanguagePartThresholds(const QString& archive) {
    store::XmlTableCursor cursor;
    if (!cursor.Open(archive, kClassXmlName)) {
        return false;
    }
    // A save that failed leaves nothing of the addition in the loaded document.
    store::DocumentChange change(archive, kClassXmlName);
    const int added = AddLanguagePartThresholds(cursor);
    if (added == 0) {
        change.Keep();
        return true;
    }
    return change.Save(added > 0);
}

}  // namespace settings
