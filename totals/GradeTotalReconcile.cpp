// Keeping the rows of this installation's classes in step with the class archives of the data folder.
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/GradeClassScan.h"
#include "common/CConfig.h"
#include "common/RelativePaths.h"
#include "platform/fs/StoredPath.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/GradeTotalNames.h"

#include <algorithm>

namespace totals {

using namespace names;

namespace {

struct ClassPlace {
    QString className;
    QString archive;  // native
};

}  // namespace

ReconcileResult CDbGradeTotalSetting::Reconcile(int grade, bool firstOpening) {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive(), kDocument) ||
        !c.Select(kGradeTotalTable, platform::xml::attributeCondition(kSamePcField, 1))) {
        return ReconcileResult::Unreadable;
    }
    std::vector<ClassPlace> registered;
    for (; c.HasRow(); c.MoveNext()) {
        registered.push_back({platform::text::cutCharacters(c.GetString(kClassNameField), kClassNameLength),
                              common::ResolveExeRelativePath(
                                  platform::text::cutCharacters(c.GetString(kOtherArchiveField), kArchivePathLength))});
    }

    // Without a scan nothing is known of the data folder: no row is taken for a class gone.
    const std::optional<std::vector<classdata::GradeClassArchive>> scanned = classdata::ScanGradeClasses(grade);
    if (!scanned) {
        return ReconcileResult::Done;
    }

    const bool admin = common::GetConfig().adminMode();
    std::vector<ClassPlace> added;
    std::vector<ClassPlace> changed;
    for (const classdata::GradeClassArchive& found : *scanned) {
        const ClassPlace place{platform::text::cutCharacters(found.className, kClassNameLength), found.archivePath};
        const auto row = std::find_if(registered.begin(), registered.end(),
                                      [&](const ClassPlace& r) { return r.className == place.className; });
        if (row == registered.end()) {
            added.push_back(place);
            continue;
        }
        if (!SamePathOf(row->archive, place.archive) || (firstOpening && admin)) {
            changed.push_back(place);
        }
        registered.erase(row);
    }

    store::DocumentChange change(c.GetArchivePath(), c.GetXmlName());
    bool touched = !registered.empty() || !changed.empty() || (firstOpening && admin);
    bool written = true;
    // Only rows of this installation's classes are ever touched here: an imported class may share a 組.
    for (const ClassPlace& gone : registered) {
        written = c.Delete(kGradeTotalTable, GradeTotalRowCondition(gone.className, true)) && written;
    }
    for (const ClassPlace& place : changed) {
        const QString condition = GradeTotalRowCondition(place.className, true);
        if (!c.Update(kOtherArchiveField, platform::fs::toStoredPath(place.archive), kGradeTotalTable, condition)) {
            added.push_back(place);
            continue;
        }
        if (admin) {
            written = c.UpdateBool(kUsedField, true, kGradeTotalTable, condition) && written;
        }
    }
    // An empty table has no row to use.
    if (firstOpening && admin && c.Exists(kGradeTotalTable, {})) {
        written = c.UpdateBool(kUsedField, true, kGradeTotalTable, {}) && written;
    }

    // New classes start at the highest ランク, so the first of them shares it until the ordering below.
    int rank = std::max(HighestRank(c), 1);
    const QString ownName = context().screen().classSetting.className;
    for (const ClassPlace& place : added) {
        GradeTotalClassRow row;
        row.className = place.className;
        row.used = true;
        row.rank = rank++;
        row.ownClass = place.className == ownName;
        row.samePc = true;
        row.archivePath = place.archive;
        AppendRow(c, row);
    }
    if (!added.empty()) {
        touched = true;
        written = c.InsertRows({}, {}, kGradeTotalTable) && written;
    }

    if (written && c.Select(kGradeTotalTable)) {
        c.Sort({kRankField, kOwnClassField, kUsedField, kClassNameField});
        std::vector<std::pair<QString, int>> order;
        for (; c.HasRow(); c.MoveNext()) {
            order.emplace_back(GradeTotalRowCondition(c.GetString(kClassNameField), c.GetBool(kSamePcField)),
                               c.GetInt(kRankField));
        }
        for (size_t i = 0; i < order.size(); ++i) {
            const int numbered = static_cast<int>(i) + 1;
            if (order[i].second != numbered) {
                touched = true;
                written = c.UpdateInt(kRankField, numbered, kGradeTotalTable, order[i].first) && written;
            }
        }
    } else {
        written = false;
    }
    // A table already in step is left as it is: opening the settings costs no save then.
    if (!touched && written) {
        change.Keep();
        return ReconcileResult::Done;
    }
    return EndChange(change, written) ? ReconcileResult::Done : ReconcileResult::NotSaved;
}

}  // namespace totals
