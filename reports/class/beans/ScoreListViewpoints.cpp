#include "reports/class/beans/ScoreListViewpoints.h"

#include "classdata/DocumentAccess.h"
#include "platform/text/WholeCharacters.h"
#include "reports/class/achievement/AchievementNames.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <algorithm>

namespace reports {

namespace {

constexpr int kEnglish = 50;
constexpr int kAttitudeFallbackCode = 101;
using store::classxml::kViewpointNameLength;
constexpr int kFirstLeftOut = 501;
constexpr int kLastLeftOut = 503;

const QString& attitudeNameOf(int subject) {
    return subject == kEnglish ? classxml::kEnglishAttitudeName : classxml::kAttitudeName;
}

}  // namespace

int ViewpointKinds::AttitudeCode(int subject) const {
    const auto found = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) {
        return k.subject == subject && (k.name == classxml::kAttitudeName || k.name == classxml::kEnglishAttitudeName);
    });
    return found != kinds.end() ? found->code : kAttitudeFallbackCode;
}

ViewpointKinds LoadViewpointKinds(const QString& archive) {
    using namespace store::classxml;
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive, kDocument) || !c.Select(kSubjectKindsTable)) {
        throw store::CExceptionAppDb{};
    }
    ViewpointKinds result;
    c.SortByKeys({{store::SortKind::Number, kRankField}});
    for (; c.HasRow(); c.MoveNext()) {
        result.subjects.push_back(c.GetInt(kSubjectCodeField));
    }
    if (!c.Select(kViewpointKindTable)) {
        throw store::CExceptionAppDb{};
    }
    for (; c.HasRow(); c.MoveNext()) {
        result.kinds.push_back({c.GetInt(kSubjectCodeField), c.GetInt(kViewpointCodeField),
                                platform::text::cutCharacters(c.GetString(kViewpointNameField), kViewpointNameLength),
                                c.GetInt(kRankField)});
    }
    return result;
}

std::vector<_stViewpointListEntry> MergeViewpointLists(const std::vector<_stViewpointListEntry>& cached,
                                                       const ViewpointKinds& kinds) {
    std::vector<ViewpointKinds::Kind> ranked = kinds.kinds;
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
    std::vector<_stViewpointListEntry> result;
    size_t at = 0;
    for (const int subject : kinds.subjects) {
        std::vector<_stViewpointListEntry> run;
        for (const ViewpointKinds::Kind& k : ranked) {
            if (k.subject == subject && k.name != attitudeNameOf(subject)) {
                run.push_back({subject, k.code, k.name});
            }
        }
        if (run.empty()) {
            continue;
        }
        if (at < cached.size() && cached[at].subject == subject) {
            while (at < cached.size() && (cached[at].subject == subject || cached[at].subject == kPrintJapanese ||
                                          cached[at].subject == kPrintArithmetic)) {
                result.push_back(cached[at++]);
            }
        } else {
            result.insert(result.end(), run.begin(), run.end());
        }
    }
    return result;
}

std::vector<int> FirstRunOf(const std::vector<_stViewpointListEntry>& list, int subject) {
    std::vector<int> run;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].subject == subject) {
            run.push_back(static_cast<int>(i));
        } else if (!run.empty()) {
            break;
        }
    }
    return run;
}

bool IsLeftOutViewpoint(int code) {
    return code >= kFirstLeftOut && code <= kLastLeftOut;
}

}  // namespace reports
