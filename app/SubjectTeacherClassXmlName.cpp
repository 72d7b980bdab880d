#include "app/SubjectTeacherClassXmlName.h"

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "store/MyXmlRWApp.h"

namespace app {

QString GetSpecialClassXmlName(const QString& archive) {
    const int id = store::MyXmlRWApp::getSpecialID(archive, common::GetConfig().specialTeacherName());
    // A teacher without a row would otherwise name a file that belongs to nobody.
    return id < 0 ? QString() : QStringLiteral("class_s_%1.xml").arg(id);
}

QString GetSpecialClassXmlName() {
    CMainFrame* frame = GetMainFrame();
    return frame ? GetSpecialClassXmlName(frame->ClassContext().archivePath()) : QString();
}

}  // namespace app
