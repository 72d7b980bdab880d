#pragma once

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {

// The logout's automatic backup of the open class's archive into the class's backup folder, as
// "_<archive name without .zip>_<yyyyMMddhhmmss>.zip", keeping the configured number of generations. Made only
// outside administrator mode, when the class's setting asks for it, not for an external-work copy, and only for an
// archive of at least 28709 bytes (a smaller one holds no work). False when the backup failed, after
// "自動バックアップに失敗しました。".
bool BackUpClassAtLogout(const classcontext::CClassContext& context);

inline constexpr long long kSmallestBackedUpArchive = 28709;
inline constexpr char16_t kAutoBackupFailed[] = u"自動バックアップに失敗しました。";

}  // namespace app
