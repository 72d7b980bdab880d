/*
 * Replaces a class's curriculum with that of a settings file. Both documents are opened and their
 * settings compared first, so that a refusal comes before the first write. From there a
 * DocumentChange covers the class's document while tables are deleted, copied and rebuilt. A
 * failed step throws CExceptionAppDb, which the entry function turns into a result with its
 * default outcome. The archive itself is written at the end, by the change's Save.
 */
#include "accounts/classpages/ClassSettingsFileImport.h"

#include "accounts/CDbClassCreate.h"
#include "accounts/ContextLoaders.h"
#include "accounts/MasterImports.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "settings/SettingsFileContents.h"
#include "store/BaseXml.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace accounts {

namespace {

namespace classxml = store::classxml;
using store::XmlTableCursor;

// The class's curriculum and every pupil's data that hangs on it.
const QStringList kReplacedTables = {
    classxml::kTestInfoTable,
    classxml::kTestSettingTable,
    classxml::kPupilTermSentence1Table,
    classxml::kPupilTermSentence2Table,
    classxml::kPupilUnitSentence1Table,
    classxml::kPupilUnitSentence2Table,
    classxml::kTestKindTable,
    classxml::kViewpointKindTable,
    classxml::kTermKindsTable,
    classxml::kSubjectKindsTable,
    classxml::kTextbookPublisherTable,
    classxml::kRecordLockTable,
    classxml::kRecordEvaluationTable,
    classxml::kGradeTotalTable,
    classxml::kTermViewpointTable,
    classxml::kTermSubjectTable,
    classxml::kRecordLevelsTable,
    classxml::kRecordMarksTable,
    classxml::kTakeOutTable,
    classxml::kCriteriaTable,
    classxml::kUnitTable,
    classxml::kAttitudeItemTable,
    classxml::kAttitudeOverallTable,
    classxml::kUnitAbsenceTable,
    classxml::kUnitScoreTable,
    classxml::kTermSentenceTable,
    classxml::kUnitSentenceTable,
    classxml::kEvaluationViewpointTable,
    classxml::kEvalItemTable,
};

// What the class takes from the file.
const QStringList& kCopiedTables = settings::kSettingsFileCurriculumTables;

// Tables of the pupils' entries per term that the import keeps.
const QStringList kPupilTermTables = {classxml::kMoralOverallTable, classxml::kPupilOpinionTable};

using store::classxml::kFiveLevels;
using store::classxml::kThreeLevels;
using store::classxml::kThreeTerms;
using store::classxml::kTwoTerms;

// Holds the settings that decide whether file and class fit together. In spite of its name it is
// filled from the class's own document too.
struct FileSetting {
    int grade = 0;
    int termDivision = 0;
    int evaluationLevels = 0;
};

// Gives nothing when the class setting table cannot be selected or has no row, so callers can tell
// a missing setting from one whose numbers are 0.
std::optional<FileSetting> readSetting(store::XmlTableCursor& cursor) {
    if (!cursor.Select(classxml::kClassSettingTable) || !cursor.HasRow()) {
        return std::nullopt;
    }
    return FileSetting{cursor.GetInt(classxml::kGradeField), cursor.GetInt(classxml::kTermDivisionField),
                       cursor.GetInt(classxml::kEvaluationLevelsField)};
}

// The file's document leaves the store whichever way the import ends.
struct ReleasedAtEnd {
    QString archive;
    // Runs on the early returns as well. After a completed copy it is the second release of the
    // same document, since replaceCurriculum releases it once the tables are over.
    ~ReleasedAtEnd() { store::MyXmlRWApp::ReleaseXML(archive, classxml::kDocument); }
};

// Any failure throws; the caller's change then undoes what was written.
void replaceCurriculum(store::XmlTableCursor& classCursor, store::XmlTableCursor& fileCursor, const FileSetting& file,
                       const QString& classArchive, const QString& filePath) {
    // Emptying comes first so that the copied rows do not land beside old ones. The list also
    // holds scores and sentences, which would otherwise point at units and tests that are gone.
    if (!store::DeleteAllRowsOfTables(kReplacedTables, classCursor)) {
        throw store::CExceptionAppDb{};
    }
    for (const QString& table : kCopiedTables) {
        if (!classCursor.CopyTable(fileCursor, table, {})) {
            throw store::CExceptionAppDb{};
        }
    }
    // The file is not read after the copy. Its cursor is closed before the document is released,
    // so that it does not outlive what it reads.
    fileCursor.Close();
    store::MyXmlRWApp::ReleaseXML(filePath, classxml::kDocument);
    // Term division and evaluation levels are the settings written here. The grade needs no
    // update, because the caller lets a file through only when its grade equals the class's.
    if (!classCursor.UpdateInt(classxml::kTermDivisionField, file.termDivision, classxml::kClassSettingTable) ||
        !classCursor.UpdateInt(classxml::kEvaluationLevelsField, file.evaluationLevels, classxml::kClassSettingTable)) {
        throw store::CExceptionAppDb{};
    }
    store::XmlTableCursor termEnd;
    store::XmlTableCursor unitSentences;
    // The sentence document depends on the grade, and there may be no name for it. The condition
    // below tests the name before dereferencing it, and a missing name or document fails the whole
    // import.
    const std::optional<QString> sentenceMaster = common::GetUnitSentenceMasterFileName(file.grade);
    if (!classdata::OpenDocument(termEnd, common::GetBaseArchivePath(), store::basexml::kTermEndDocument) ||
        !sentenceMaster || !classdata::OpenDocument(unitSentences, common::GetBaseArchivePath(), *sentenceMaster)) {
        throw store::CExceptionAppDb{};
    }
    // Checked, unlike the sentence imports that follow: without the take-out state the import is
    // given up.
    if (!accounts::InitTakeOutState(classCursor)) {
        throw store::CExceptionAppDb{};
    }
    // Without standard sentences the class still works: the teacher can write them later.
    accounts::ImportTermEndOpinions(classArchive, file.termDivision, file.grade, file.evaluationLevels, termEnd);
    // The class setting is read through the class cursor, thus after the tables and the two
    // settings were replaced. Nothing reads the record after that call; the service goes on to the
    // unit sentences.
    accounts::CDbClassCreate service;
    accounts::_stClassCreateInfo record;
    record.evaluationLevels = file.evaluationLevels;
    service.ReadSettingsFileClassSetting(record, classCursor);
    accounts::ImportUnitOpinions(classCursor, service, unitSentences, file.evaluationLevels);
}

}  // namespace

// The default outcome stands for a document that did not open, settings that are missing or
// unknown, a class without a grade and a failed replacement. A different grade, a clash of term
// divisions, a failed save and success set outcomes of their own.
settings::WholeImportResult ImportClassSettingsFile(const QString& classArchive, const QString& file) {
    settings::WholeImportResult result;
    store::XmlTableCursor classCursor;
    store::XmlTableCursor fileCursor;
    const ReleasedAtEnd fileDocument{file};
    if (!classdata::OpenDocument(classCursor, classArchive, classxml::kDocument) ||
        !classdata::OpenDocument(fileCursor, file, classxml::kDocument)) {
        return result;
    }
    const std::optional<FileSetting> fileSetting = readSetting(fileCursor);
    const std::optional<FileSetting> classSetting = readSetting(classCursor);
    // The file's values decide the class's term system: only those the program knows are taken.
    const bool known = fileSetting &&
                       (fileSetting->termDivision == kTwoTerms || fileSetting->termDivision == kThreeTerms) &&
                       (fileSetting->evaluationLevels == kThreeLevels || fileSetting->evaluationLevels == kFiveLevels);
    // A class grade of 0 is turned away here because the comparison below would let it pass with a
    // file whose grade is 0 too.
    if (!known || !classSetting || classSetting->grade == 0) {
        return result;
    }
    // A file of grade 5 for a class of grade 4 ends here, with nothing written.
    if (fileSetting->grade != classSetting->grade) {
        result.outcome = settings::WholeImportOutcome::OtherGrade;
        return result;
    }
    // The pupils' moral evaluations and opinions stay with the class, filed by the terms of its term division.
    if (fileSetting->termDivision != classSetting->termDivision &&
        std::any_of(kPupilTermTables.begin(), kPupilTermTables.end(),
                    [&](const QString& table) { return classCursor.Exists(table, {}); })) {
        // One filled table of the two is enough to refuse. A class of two terms with opinions
        // entered cannot take a file of three terms; with both tables empty it can.
        result.outcome = settings::WholeImportOutcome::OtherTermDivision;
        return result;
    }
    // Made after the last refusal, so the returns above have nothing to undo.
    store::DocumentChange change(classArchive, classxml::kDocument);
    try {
        replaceCurriculum(classCursor, fileCursor, *fileSetting, classArchive, file);
    } catch (const store::CExceptionAppDb&) {
        // Leaving here ends the change without a save, which takes back the tables already deleted
        // or copied.
        return result;
    }
    // The save routine says why it could not save.
    if (!change.Save()) {
        result.outcome = settings::WholeImportOutcome::NotSaved;
        return result;
    }
    result.outcome = settings::WholeImportOutcome::Imported;
    result.externalWork = accounts::IsExternalWork();
    return result;
}

}  // namespace accounts
