#include "common/TitleWithMode.h"

#include "common/CConfig.h"

namespace common {

namespace {

constexpr char16_t kAdminMode[] = u"[ 管理者モード ]";
constexpr char16_t kSpecialTeacherMode[] = u"[ 専科モード ]";

}  // namespace

QString TitleWithMode(const QString& text, const QString& separator) {
    const CConfig& config = GetConfig();
    if (config.adminMode()) {
        return text + separator + QString::fromUtf16(kAdminMode);
    }
    if (config.specialTeacherMode()) {
        return text + separator + QString::fromUtf16(kSpecialTeacherMode);
    }
    return text;
}

}  // namespace common
