#include "accounts/ClassArchiveCheck.h"

#include "accounts/AccountNames.h"
#include "accounts/LoginScreenIds.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "common/PathNames.h"
#include "store/ArchiveBounds.h"
#include "store/GetDocument.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

namespace accounts {

ClassArchiveCheck CheckClassArchive(const QString& archive) {
    if (!common::FileExists(archive) || !common::HasZipExtension(archive)) {
        return ClassArchiveCheck::Unreadable;
    }
    // A damaged entry the class does not need is no reason to refuse it: the reads below decide.
    if (store::CheckArchive(archive) == platform::archive::ArchiveCheck::TooLarge) {
        return ClassArchiveCheck::TooLarge;
    }
    if (classdata::ReadDbCode(archive) != login::kClassDbCode) {
        return ClassArchiveCheck::Unreadable;
    }
    // The login reads the class for what it holds now: a save refused after another copy's is refused no more.
    store::ReadAgainAtLogin();
    store::MyXmlRWApp::ReLoadXML(archive, documents::kClassXml);
    store::XmlTableCursor cursor;
    return classdata::OpenDocument(cursor, archive, documents::kClassXml) && cursor.Select(tables::kClassSetting) &&
                   cursor.HasRow()
               ? ClassArchiveCheck::Readable
               : ClassArchiveCheck::Unreadable;
}

QString ClassArchiveRefusalMessage(ClassArchiveCheck check, const QString& archive) {
    return check == ClassArchiveCheck::TooLarge ? store::ArchiveTooLargeMessage(archive)
                                                : QString::fromUtf16(login::kClassUnreadableMessage);
}

}  // namespace accounts
