#pragma once

#include <QString>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {

// The logout's automatic backup of the open class's archive into the class's backup folder, as
// "_<archive name without .zip>_<yyyyMMddhhmmss>.zip", keeping the configured number of generations. Made only
// outside administrator mode, when the class's setting asks for it, not for an external-work copy, and only for a
// class that holds work (ClassHoldsWork). False when the backup failed, after "自動バックアップに失敗しました。".
bool BackUpClassAtLogout(const classcontext::CClassContext& context);

// The class archive's "class.xml" lists a pupil or keeps a score. A new class, whatever tests it was given, holds
// none: backing it up would only push a teacher's older backups out of the generations kept. The size of the
// archive cannot tell: it depends on the tests chosen and the compression, and a class of a few pupils is hardly
// larger than an empty one.
bool ClassHoldsWork(const QString& archive);

inline constexpr char16_t kAutoBackupFailed[] = u"自動バックアップに失敗しました。";

}  // namespace app
