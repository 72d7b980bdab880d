// The cache's loaders of the grade total: which classes take part, and each class read again when its archive
// changed.
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/RelativePaths.h"
#include "platform/fs/FileVersion.h"
#include "platform/text/WholeCharacters.h"
#include "reports/class/achievement/AchievementNames.h"
#include "reports/class/achievement/AchievementNotices.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

namespace reports {

using namespace classxml;

namespace {

// The grade total compares its classes over the units the teacher set for it: a unit the open class has counts in
// another class as the open class's tally range says; a unit it does not have keeps the other class's own flag.
// True when a flag changed.
bool applyTallyRange(const ClassDataModel& open, ClassDataModel& other) {
    TextMap<bool> counted;
    for (const _stUnitGroup& group : open.unitGroups()) {
        for (const _stUsedUnit& unit : group.units) {
            counted.try_emplace(unit.unitCode, unit.counted);
        }
    }
    bool changed = false;
    for (_stUnitGroup& group : other.unitGroups()) {
        for (_stUsedUnit& unit : group.units) {
            if (const auto found = counted.find(unit.unitCode);
                found != counted.end() && unit.counted != found->second) {
                unit.counted = found->second;
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace

bool CDbClassAchievement::countsAbsentAsZero(const QString& archive) const {
    if (archive == context().archivePath()) {
        return m_absenceFlag;
    }
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive, kDocument) || !c.Select(store::classxml::kApplicationStateTable) ||
        !c.HasRow()) {
        return m_absenceFlag;
    }
    return c.GetInt(store::classxml::kAbsentHandlingField) == 1;
}

void CDbClassAchievement::LoadGradeTotalSettings() {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, context().archivePath(), kDocument) || !c.Select(kGradeTotalTable, kTakingPart)) {
        throw store::CExceptionAppDb{.message = kDatabaseOpenFailedMessage};
    }
    c.Sort({kRankField});
    std::vector<_stGradeClassEntry> classes;
    for (int position = 0; c.HasRow(); c.MoveNext(), ++position) {
        const QString name = platform::text::cutCharacters(c.GetString(kClassNameField), kClassNameLength);
        int bean = 0;
        if (!c.GetBool(kOwnClassField)) {
            // A class of this installation and an imported one may share a 組: their archives tell them apart.
            const QString archive = common::ResolveExeRelativePath(
                platform::text::cutCharacters(c.GetString(kOtherArchiveField), kArchivePathLength));
            bean = -1;
            for (size_t i = 1; i < m_beans.size() && bean < 0; ++i) {
                if (m_beans[i].className() == name && m_beans[i].archivePath() == archive) {
                    bean = static_cast<int>(i);
                }
            }
            if (bean < 0) {
                CClsRepAchievementBean other(name, archive, countsAbsentAsZero(archive));
                other.SetModel(&m_model);
                m_beans.push_back(std::move(other));
                bean = static_cast<int>(m_beans.size()) - 1;
            }
        }
        classes.push_back({position, bean});
    }
    m_gradeTotals.SetClassList(std::move(classes));
}

int CDbClassAchievement::FindClassBean(const QString& className) const {
    for (size_t i = 1; i < m_beans.size(); ++i) {
        if (m_beans[i].className() == className) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A class is read again when its archive's modification time or size changed; the open class, loaded by a class
// report, once more, since the marker it carries then is no real time. A class left out by an earlier read is tried
// again: its archive may be back (a share mounted again) or another copy imported to the same path.
GradeClassesRead CDbClassAchievement::LoadGradeClasses() {
    GradeClassesRead read = GradeClassesRead::AllRead;
    for (const _stGradeClassEntry& entry : m_gradeTotals.classList()) {
        if (entry.beanIndex < 0 || static_cast<size_t>(entry.beanIndex) >= m_beans.size()) {
            continue;
        }
        CClsRepAchievementBean& bean = m_beans[static_cast<size_t>(entry.beanIndex)];
        // An archive that is gone (deleted, on a share not mounted) is one that cannot be read: the same failure.
        const std::optional<platform::fs::FileVersion> version = platform::fs::ReadFileVersion(bean.archivePath());
        if (!version) {
            failScores(entry.beanIndex);
            read = GradeClassesRead::ClassLeftOut;
            continue;
        }
        const bool fresh = (entry.beanIndex == 0 && bean.archiveTime == 0) || !bean.dataAvailable;
        if (!fresh && version->modifiedNs == bean.archiveTime && version->size == bean.archiveSize) {
            // The open class's tally range may have changed meanwhile.
            if (const auto kept = m_otherModels.find(bean.archivePath());
                entry.beanIndex != 0 && kept != m_otherModels.end() && applyTallyRange(m_model, *kept->second)) {
                bean.aggregationStamp = 0;
            }
            continue;
        }
        const bool absentAsZero = entry.beanIndex == 0 ? m_absenceFlag : countsAbsentAsZero(bean.archivePath());
        CClsRepAchievementBean reread(bean.className(), bean.archivePath(), absentAsZero);
        // Another class keeps its own units' weights, thresholds and absences: its pupils' figures are those its own
        // reports show, over the units the grade total's tally range counts. A class brought in from another
        // installation comes without its term-end settings, which are then read as the open class sets them. Without
        // a readable model the scores cannot be read either, and the class is left out.
        ClassDataModel* model = &m_model;
        if (entry.beanIndex != 0) {
            auto own = std::make_unique<ClassDataModel>();
            if (readClassDataModel(bean.archivePath(), readsThreeTerms(), absentAsZero, *own)) {
                applyTallyRange(m_model, *own);
                own->AdoptMissingTermSettings(m_model);
                std::unique_ptr<ClassDataModel>& kept = m_otherModels[bean.archivePath()];
                kept = std::move(own);
                model = kept.get();
            }
        }
        reread.SetModel(model);
        m_beans[static_cast<size_t>(entry.beanIndex)] = std::move(reread);
        if (!LoadScores(entry.beanIndex)) {
            read = GradeClassesRead::ClassLeftOut;
            continue;
        }
        CClsRepAchievementBean& loaded = m_beans[static_cast<size_t>(entry.beanIndex)];
        loaded.archiveTime = version->modifiedNs;
        loaded.archiveSize = version->size;
    }
    return read;
}

}  // namespace reports
