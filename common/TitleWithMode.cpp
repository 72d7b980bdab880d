/*
 * Builds window titles from the configured mode, the run mode and the open class.
 */
#include "common/TitleWithMode.h"

#include "common/CConfig.h"
#include "common/Product.h"
#include "common/RunMode.h"

namespace common {

namespace {

constexpr char16_t kAdminMode[] = u"[ 管理者モード ]";
constexpr char16_t kSpecialTeacherMode[] = u"[ 専科モード ]";

}  // namespace

QString TitleWithMode(const QString& text, const QString& separator) {
    const CConfig& config = GetConfig();
    // Administrator mode is asked first, so it wins when both modes are on.
    if (config.adminMode()) {
        return text + separator + QString::fromUtf16(kAdminMode);
    }
    if (config.specialTeacherMode()) {
        return text + separator + QString::fromUtf16(kSpecialTeacherMode);
    }
    return text;
}

QString ApplicationTitle() {
    return runMode().takeOut ? productTitle() + QString::fromUtf16(kTakeOutTitleSuffix) : productTitle();
}

QString ClassTitle(int grade, const QString& className, const QString& teacherName) {
    // Class and teacher name go in with one arg call, so a "%4" inside a class name is not taken
    // for the teacher's place.
    return QString::fromUtf16(kClassTitleFormat).arg(ApplicationTitle()).arg(grade).arg(className, teacherName);
}

}  // namespace common
