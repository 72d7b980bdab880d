/*
 * Creates, completes and trims a special-subject teacher's file inside a class archive. A new file
 * is a copy of the template's "class.xml" that then gets its default state and the class's
 * thresholds; subject rows are afterwards copied in or deleted through an XPath condition. Both
 * directions build that condition from the codes in the class list, companions included, so the
 * class list must be up to date before either is called.
 */
#include "accounts/AccountNames.h"
#include "accounts/ApplicationState.h"
#include "accounts/SubjectTeachers.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "platform/xml/XPathText.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

namespace accounts {

namespace {

using platform::xml::attributeCondition;
using platform::xml::attributeEquals;

}  // namespace

bool CopyTemplateAsSpecialFile(const QString& archive, int teacherId) {
    const QString classTemplate = common::GetClassTemplateArchivePath();
    store::XmlTableCursor cursor;
    // A template that cannot be read or has no class setting table is refused before the archive
    // is touched.
    if (!classdata::OpenDocument(cursor, classTemplate, documents::kClassXml) ||
        !cursor.Select(tables::kClassSetting)) {
        return false;
    }
    return store::MyXmlRWApp::CopyFileZipToZip(classTemplate, documents::kClassXml, archive,
                                               SpecialSubjectFileName(teacherId));
}

bool PrepareSpecialSubjectFile(int teacherId, store::XmlTableCursor& file) {
    const QString archive = file.GetArchivePath();
    // A failed selection is taken to mean that the file has not been made yet; after the copy the
    // selection is repeated on the new file.
    if (!file.Select(tables::kApplicationState) &&
        (!CopyTemplateAsSpecialFile(archive, teacherId) || !file.Select(tables::kApplicationState))) {
        return false;
    }
    // The state row marks a file as set up, so a later call skips this block and keeps the
    // thresholds already there.
    if (!file.HasRow()) {
        // The teacher's grades are the class's: the thresholds are those the class keeps, not the master's defaults
        // it may have changed since it was made.
        store::XmlTableCursor classXml;
        if (!InsertDefaultApplicationState(file) || !classdata::OpenDocument(classXml, archive, documents::kClassXml) ||
            !file.CopyTable(classXml, tables::kRecordLevels, {})) {
            return false;
        }
    }
    // Only the subjects the file has no test settings of yet are copied.
    QString condition = u'[' + attributeEquals(fields::kSubjectCode, store::classxml::kNoSingleSubject);
    for (const int code : GetAssignedSubjectCodes(archive, teacherId, true)) {
        if (!file.Exists(tables::kTestSettings, attributeCondition(fields::kSubjectCode, code))) {
            condition += u" or "_qs + attributeEquals(fields::kSubjectCode, code);
        }
    }
    condition += u']';
    return store::MyXmlRWApp::SetSpecialSubjectXml(archive, file.GetXmlName(), condition);
}

bool PruneSpecialSubjectFile(int teacherId, const QString& archive) {
    const std::vector<int> kept = GetAssignedSubjectCodes(archive, teacherId, true);
    QString condition;
    if (!kept.empty()) {
        QStringList terms;
        for (const int code : kept) {
            // The terms are joined with "and" because a row to delete must differ from every kept
            // code: keeping 10 and 20 gives not(10) and not(20).
            terms << u"not("_qs + attributeEquals(fields::kSubjectCode, code) + u')';
        }
        condition = u'[' + terms.join(u" and "_qs) + u']';
    }
    return store::MyXmlRWApp::DeleteSpecialSubjectXml(archive, SpecialSubjectFileName(teacherId), condition);
}

}  // namespace accounts
