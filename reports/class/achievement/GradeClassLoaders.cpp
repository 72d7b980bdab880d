// The cache's loaders of the grade total: which classes take part, and each class read again when its archive
// changed.
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/RelativePaths.h"
#include "platform/fs/FileVersion.h"
#include "reports/class/achievement/AchievementNames.h"
#include "reports/class/achievement/AchievementNotices.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/CExceptionAppDb.h"
#include "store/XmlTableCursor.h"

namespace reports {

using namespace classxml;

void CDbClassAchievement::LoadGradeTotalSettings() {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, context().archivePath(), kDocument) || !c.Select(kGradeTotalTable, kTakingPart)) {
        TellAchievementMessage(QString::fromUtf16(kDatabaseOpenFailedMessage));
        throw store::CExceptionAppDb{.logoutTold = true};
    }
    c.Sort({kRankField});
    std::vector<_stGradeClassEntry> classes;
    for (int position = 0; c.HasRow(); c.MoveNext(), ++position) {
        const QString name = c.GetString(kClassNameField).left(kClassNameLength);
        int bean = 0;
        if (!c.GetBool(kOwnClassField)) {
            // A class of this installation and an imported one may share a 組: their archives tell them apart.
            const QString archive =
                common::ResolveExeRelativePath(c.GetString(kOtherArchiveField).left(kArchivePathLength));
            bean = -1;
            for (size_t i = 1; i < m_beans.size() && bean < 0; ++i) {
                if (m_beans[i].className() == name && m_beans[i].archivePath() == archive) {
                    bean = static_cast<int>(i);
                }
            }
            if (bean < 0) {
                CClsRepAchievementBean other(name, archive, m_absenceFlag);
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
// report, once more, since the marker it carries then is no real time.
void CDbClassAchievement::LoadGradeClasses() {
    for (const _stGradeClassEntry& entry : m_gradeTotals.classList()) {
        if (entry.beanIndex < 0 || static_cast<size_t>(entry.beanIndex) >= m_beans.size()) {
            continue;
        }
        CClsRepAchievementBean& bean = m_beans[static_cast<size_t>(entry.beanIndex)];
        if (!bean.dataAvailable) {
            continue;
        }
        const std::optional<platform::fs::FileVersion> version = platform::fs::ReadFileVersion(bean.archivePath());
        if (!version) {
            bean.dataAvailable = false;
            continue;
        }
        const bool fresh = entry.beanIndex == 0 && bean.archiveTime == 0;
        if (!fresh && version->modifiedNs == bean.archiveTime && version->size == bean.archiveSize) {
            continue;
        }
        CClsRepAchievementBean reread(bean.className(), bean.archivePath(), m_absenceFlag);
        // Another class keeps its own units' weights, tally flags and thresholds: its pupils' figures are those its
        // own reports show. Without a readable model the scores cannot be read either, and the class is left out.
        ClassDataModel* model = &m_model;
        if (entry.beanIndex != 0) {
            auto own = std::make_unique<ClassDataModel>();
            if (readClassDataModel(bean.archivePath(), context().screen().classSetting.termDivision == 3, *own)) {
                std::unique_ptr<ClassDataModel>& kept = m_otherModels[bean.archivePath()];
                kept = std::move(own);
                model = kept.get();
            }
        }
        reread.SetModel(model);
        m_beans[static_cast<size_t>(entry.beanIndex)] = std::move(reread);
        LoadScores(entry.beanIndex);
        CClsRepAchievementBean& loaded = m_beans[static_cast<size_t>(entry.beanIndex)];
        loaded.archiveTime = version->modifiedNs;
        loaded.archiveSize = version->size;
    }
}

}  // namespace reports
