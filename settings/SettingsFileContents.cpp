/*
 * Defines which tables and class-setting fields a settings file carries and copies them between
 * archives. The curriculum tables stand in a list of their own, which SettingsFileList extends, so
 * both uses share one definition.
 */
#include "settings/SettingsFileContents.h"

#include "store/ClassXml.h"
#include "store/ConfigXml.h"

namespace settings {

namespace {

namespace classxml = store::classxml;

}  // namespace

// A table added here reaches the whole-file import into an open class as well as the settings
// file. The tables appended in SettingsFileList reach the settings file alone.
const QStringList kSettingsFileCurriculumTables = {
    classxml::kTestInfoTable,
    classxml::kTestSettingTable,
    classxml::kTestKindTable,
    classxml::kViewpointKindTable,
    classxml::kTermKindsTable,
    classxml::kSubjectKindsTable,
    classxml::kTextbookPublisherTable,
    classxml::kTermViewpointTable,
    classxml::kTermSubjectTable,
    classxml::kRecordLevelsTable,
    classxml::kCriteriaTable,
    classxml::kUnitTable,
    classxml::kEvaluationViewpointTable,
    classxml::kEvalItemTable,
};

const classdata::ClassArchiveList& SettingsFileList() {
    // Of the thirteen class-setting fields in the second list, the third names nine again as those
    // to hold back. What remains is the id, the grade, the term division and the evaluation
    // levels. Built once, on the first call.
    static const classdata::ClassArchiveList list{
        kSettingsFileCurriculumTables + QStringList{classxml::kMoralTextbookTable, classxml::kHeartCheckTable,
                                                    classxml::kMoralUnitsTable, classxml::kMoralPublisherTable,
                                                    classxml::kClassTotalDisplayTable},
        {classxml::kIdField, classxml::kGradeField, classxml::kClassNameField, classxml::kTeacherNameField,
         classxml::kPasswordField, classxml::kSecretQuestionCodeField, classxml::kSecretAnswerField,
         classxml::kTermDivisionField, classxml::kEvaluationLevelsField, store::configxml::kDefaultSaveField,
         classxml::kAutoBackupField, store::configxml::kAutoBackupFolderField,
         store::configxml::kExternalClassFolderField},
        // Nothing of the class's login, and nothing of this computer: where it saves, backs up and keeps other
        // classes' files.
        {classxml::kClassNameField, classxml::kTeacherNameField, classxml::kPasswordField,
         classxml::kSecretQuestionCodeField, classxml::kSecretAnswerField, store::configxml::kDefaultSaveField,
         classxml::kAutoBackupField, store::configxml::kAutoBackupFolderField,
         store::configxml::kExternalClassFolderField},
        {},
    };
    return list;
}

bool CopySettingsFileContents(const QString& sourceArchive, const QString& targetArchive) {
    return classdata::CopyListedClassContents(sourceArchive, targetArchive, SettingsFileList());
}

}  // namespace settings
