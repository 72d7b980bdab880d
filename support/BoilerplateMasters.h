#pragma once

#include <QString>

#include <array>
#include <vector>

namespace support {

// The six groups of the boilerplate sentences, in the order of the picker's buttons.
enum BoilerplateCategory {
    kSubjectLearning = 0,    // 教科などの学習: the subjects' viewpoints
    kIntegratedStudy = 1,    // 総合的な学習: theme and viewpoint pairs
    kForeignLanguage = 2,    // 外国語活動
    kSpecialActivities = 3,  // 特別活動
    kBehaviour = 4,          // 行動
    kOtherActivities = 5,    // その他の活動
};
inline constexpr int kBoilerplateCategories = 6;
inline constexpr std::array<const char16_t*, kBoilerplateCategories> kBoilerplateCaptions = {
    u"教科などの学習", u"総合的な学習", u"外国語活動", u"特別活動", u"行動", u"その他の活動"};
// Master sentences and item names are kept to this length.
inline constexpr int kBoilerplateTextLength = 255;

// One line of the picker's item list. In 総合的な学習 the key is the number written as theme then viewpoint, and
// the theme and viewpoint are kept apart.
struct BoilerplateItem {
    int key = -1;
    int viewpoint = -1;
    int theme = -1;
    QString name;
    int rank = 0;
};

struct BoilerplateSentence {
    int code = 0;
    QString text;
};

// One row of the boilerplate workbook.
struct BoilerplateExportRecord {
    int code = 0;
    QString itemName;
    QString sentence;
    int contentNumber = 0;
    int subject = 0;  // the theme in 総合的な学習
    int viewpoint = 0;
};

// The masters of "BaseXML.xml" in the data folder's master archive. Each throws store::CExceptionAppDb when the
// document or a table cannot be read.

// The items of the category offered in the grade (1-6), in the list's order.
std::vector<BoilerplateItem> LoadBoilerplateItems(int category, int grade);
// The sentences of one item offered in the grade, in document order, with CR LF line breaks as opinions keep them.
std::vector<BoilerplateSentence> LoadBoilerplateSentences(int category, const BoilerplateItem& item, int grade);
// Every sentence of the category offered in the grade, for the workbook: in 教科などの学習 those of the listed
// items, sorted stably by the category's keys.
std::vector<BoilerplateExportRecord> BuildBoilerplateExportList(int category, int grade,
                                                                const std::vector<BoilerplateItem>& items);

}  // namespace support
