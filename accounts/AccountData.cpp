/*
 * Reads and changes the account rows of the configuration and keeps the copies in the class lists
 * in step. A write opens a cursor, changes rows in the open document and passes the outcome to
 * saveConfiguration, which either saves or drops the changes. For a teacher, fieldsOfItem yields
 * matching values for both kinds of document. The class lists are then saved one at a time and the
 * configuration last, with WrittenClass keeping the old values so that a later failure can be
 * rolled back.
 */
#include "accounts/AccountData.h"

#include "accounts/AccountNames.h"
#include "accounts/StoredSecret.h"
#include "accounts/SubjectTeachers.h"
#include "accounts/TransientDocument.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/xml/XPathText.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

#include <optional>
#include <utility>
#include <vector>

namespace accounts {

namespace {

using FieldValues = std::vector<std::pair<QString, QString>>;

// What an item writes: the fields of the teacher's class rows and of the account, with their new values.
struct ItemFields {
    // Field names as the class list spells them; for a rename they differ from those of the
    // account row.
    FieldValues classRow;
    FieldValues account;
};

// Turns one item into field and value pairs for both documents. It gives nothing for a
// registration, an unknown item or a secret without a stored form, and the callers then write
// nothing.
std::optional<ItemFields> fieldsOfItem(const _stClassInfo& account, int item) {
    switch (item) {
        case kAccountName:
            return ItemFields{{{fields::kTeacherName, account.teacherName}},
                              {{fields::kSpecialTeacherName, account.teacherName}}};
        case kAccountPassword: {
            const std::optional<QString> password = StoredSecretForm(account.password);
            if (!password) {
                return std::nullopt;
            }
            // Both documents use the same field name and the same stored form, so one list serves
            // for both.
            const FieldValues values = {{fields::kPassword, *password}};
            return ItemFields{values, values};
        }
        case kAccountSecret: {
            const std::optional<QString> answer = StoredSecretForm(account.secretAnswer);
            if (!answer) {
                return std::nullopt;
            }
            // The question code is turned into text because FieldValues holds only strings.
            const FieldValues values = {
                {fields::kSecretQuestionCode,
                 QString::number(StoredQuestionCode(account.secretQuestionCode, account.secretAnswer))},
                {fields::kSecretAnswer, *answer}};
            return ItemFields{values, values};
        }
        default:
            return std::nullopt;
    }
}

// A class whose teacher rows were written, with what they held before.
struct WrittenClass {
    QString archive;
    QString teacherName;  // the rows' name after the write
    // Old values under the same field names as the write, so the list can be handed back to
    // writeTeacherRows as it stands.
    FieldValues before;
};

// Writes the values into the teacher's rows of the class's list and saves it; what the rows held goes into
// `before`. A class that cannot be saved is left as its archive holds it.
bool writeTeacherRows(const QString& archive, const QString& teacherName, const FieldValues& values,
                      FieldValues& before) {
    store::XmlTableCursor cursor;
    // Each update finds the rows again through this condition on the name. A value list that
    // changes the name must therefore hold nothing after it that relies on the old name; a rename
    // holds just the one field.
    const QString rows = SpecialTeacherRows(teacherName);
    if (!classdata::OpenDocument(cursor, archive, documents::kMiniClassXml) ||
        !cursor.Select(tables::kClassInfo, rows)) {
        return false;
    }
    // The old values must be read before the first update, or the rollback would write the new
    // ones back.
    before.clear();
    for (const auto& [field, value] : values) {
        before.emplace_back(field, cursor.GetString(field));
    }
    bool written = true;
    for (const auto& [field, value] : values) {
        // Update stands left of && so that the remaining fields are still tried after one fails,
        // while a single failure keeps the result false.
        written = cursor.Update(field, value, tables::kClassInfo, rows) && written;
    }
    if (!written || !cursor.Save()) {
        store::UndoDocumentChanges(archive, documents::kMiniClassXml);
        return false;
    }
    return true;
}

// Goes backwards so that an archive listed twice ends with its oldest values: changing A to B
// twice records A, then B, and undoing writes B, then A. A class that cannot be restored does not
// stop the others.
void restoreClasses(const std::vector<WrittenClass>& written) {
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
        FieldValues ignored;
        writeTeacherRows(it->archive, it->teacherName, it->before, ignored);
    }
}

QString configXml() {
    return documents::kConfigXml;
}

// The writers pass the record's own archive path; the readers rely on the default, the current
// configuration archive.
bool openConfiguration(store::XmlTableCursor& cursor, const QString& archive = common::GetConfigArchivePath()) {
    return classdata::OpenDocument(cursor, archive, configXml());
}

// Saves the configuration when every write landed; what could not be saved is dropped again.
bool saveConfiguration(store::XmlTableCursor& cursor, bool written = true) {
    // After a failed write no save is tried; control falls through to the undo.
    if (written && cursor.Save()) {
        return true;
    }
    // The path comes from the cursor, so the undo reaches the archive that was opened, even when
    // it is not the default one.
    store::UndoDocumentChanges(cursor.GetArchivePath(), configXml());
    return false;
}

// Selects by the row's attribute, not by its field of the same name. InsertSpecialTeacherRow sets
// both, which is what lets this key find a new row.
QString teacherKey(const QString& teacherName) {
    return platform::xml::attributeCondition(fields::kSpecialTeacherName, teacherName);
}

}  // namespace

bool WriteAdminAccountItem(const _stClassInfo& account, int item) {
    store::XmlTableCursor cursor;
    if (!openConfiguration(cursor, account.archivePath) || !cursor.Select(tables::kAdmin)) {
        return false;
    }
    const QString& table = tables::kAdmin;
    bool written = true;
    switch (item) {
        case kAccountRegister: {
            // A data folder has one administrator: once one is registered (by another copy of the program, say),
            // only that one decides, and no second registration gets in beside it.
            if (cursor.HasRow()) {
                return false;
            }
            // Both secrets are converted before the first field is added, so a failed conversion
            // leaves no half-built row in the cursor.
            const std::optional<QString> password = StoredSecretForm(account.password);
            const std::optional<QString> answer = StoredSecretForm(account.secretAnswer);
            if (!password || !answer) {
                return false;
            }
            cursor.AddField(fields::kAdminName, account.teacherName);
            cursor.AddField(fields::kPassword, *password);
            cursor.AddFieldInt(fields::kSecretQuestionCode,
                               StoredQuestionCode(account.secretQuestionCode, account.secretAnswer));
            cursor.AddField(fields::kSecretAnswer, *answer);
            if (!cursor.Insert({}, {}, table)) {
                return false;
            }
            break;
        }
        // Handled here because fieldsOfItem names the teacher's field, while the administrator's
        // name has a field of its own.
        case kAccountName:
            written = cursor.Update(fields::kAdminName, account.teacherName, table);
            break;
        // Password and secret question take only the account half of the values; the class rows
        // are left alone. An unknown item ends here with false.
        default: {
            const std::optional<ItemFields> values = fieldsOfItem(account, item);
            if (!values) {
                return false;
            }
            for (const auto& [field, value] : values->account) {
                written = cursor.Update(field, value, table) && written;
            }
        }
    }
    return saveConfiguration(cursor, written);
}

// Serves both a registration with typed secrets and a restore from class rows; the origin decides
// how SecretFormOf treats them. Saving is left to the caller, so several rows can go into one
// save.
bool InsertSpecialTeacherRow(store::XmlTableCursor& config, const _stClassInfo& account, SecretOrigin origin) {
    const std::optional<QString> password = SecretFormOf(account.password, origin);
    const std::optional<QString> answer = SecretFormOf(account.secretAnswer, origin);
    if (!password || !answer) {
        return false;
    }
    // The name goes in twice: as the attribute teacherKey looks for and as the field
    // ReadSpecialTeacherNames reads.
    config.AddAttribute(fields::kSpecialTeacherName, account.teacherName);
    config.AddField(fields::kSpecialTeacherName, account.teacherName);
    config.AddField(fields::kPassword, *password);
    config.AddFieldInt(fields::kSecretQuestionCode, StoredQuestionCode(account.secretQuestionCode, *answer));
    config.AddField(fields::kSecretAnswer, *answer);
    return config.Insert({}, {}, tables::kSpecialTeacher);
}

bool WriteSpecialTeacherItem(const _stClassInfo& account, const ClassRecords& classes, int item,
                             const QString& currentName) {
    store::XmlTableCursor config;
    if (!openConfiguration(config, account.archivePath) || !config.Select(tables::kSpecialTeacher)) {
        return false;
    }
    // A registration touches no class list, so the classes and the current name play no part in
    // it.
    if (item == kAccountRegister) {
        return InsertSpecialTeacherRow(config, account, SecretOrigin::Typed) && saveConfiguration(config);
    }
    const std::optional<ItemFields> values = fieldsOfItem(account, item);
    if (!values) {
        return false;
    }
    // The rollback must look for the rows under the name they have by then. Renaming A to B leaves
    // rows called B, so restoreClasses searches for B and writes A back.
    const QString nameAfter = item == kAccountName ? account.teacherName : currentName;
    std::vector<WrittenClass> written;
    for (const _stClassInfo* record : classes) {
        WrittenClass done{record->archivePath, nameAfter, {}};
        if (!writeTeacherRows(record->archivePath, currentName, values->classRow, done.before)) {
            // The failing class has already dropped its own changes and is not in the list. If the
            // third of three classes fails, the first two are written back.
            restoreClasses(written);
            return false;
        }
        written.push_back(std::move(done));
    }
    bool accountWritten = true;
    for (const auto& [field, value] : values->account) {
        accountWritten =
            config.Update(field, value, tables::kSpecialTeacher, teacherKey(currentName)) && accountWritten;
    }
    // The configuration is saved last, so its failure can still be answered by restoring every
    // class written above.
    if (!saveConfiguration(config, accountWritten)) {
        restoreClasses(written);
        return false;
    }
    // The running session follows the rename only after everything is saved, and only if the
    // renamed teacher is the one logged in.
    common::CConfig& settings = common::GetConfig();
    if (item == kAccountName && settings.specialTeacherMode() && settings.specialTeacherName() == currentName) {
        settings.SetSpecialTeacherName(account.teacherName);
    }
    return true;
}

// Adds to the set without clearing it; when the configuration cannot be read, the set stays as it
// was.
bool ReadSpecialTeacherNames(std::set<QString>& out) {
    store::XmlTableCursor cursor;
    if (!openConfiguration(cursor) || !cursor.Select(tables::kSpecialTeacher)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        out.insert(cursor.GetString(fields::kSpecialTeacherName));
    }
    return true;
}

bool ReadSpecialTeacherAccount(_stClassInfo& out, const QString& teacherName) {
    store::XmlTableCursor cursor;
    if (!openConfiguration(cursor) || !cursor.Select(tables::kSpecialTeacher, teacherKey(teacherName)) ||
        !cursor.HasRow()) {
        return false;
    }
    // Cleared only once a row is found, so a failed lookup leaves the caller's record untouched.
    out = {};
    out.teacherName = cursor.GetString(fields::kSpecialTeacherName);
    out.password = cursor.GetString(fields::kPassword);
    out.secretQuestionCode = cursor.GetInt(fields::kSecretQuestionCode);
    out.secretAnswer = cursor.GetString(fields::kSecretAnswer);
    // Lets the record go straight to the write functions, which open the archive named in it.
    out.archivePath = common::GetConfigArchivePath();
    return true;
}

// Works as all or nothing for the configuration: the missing teachers are inserted through one
// cursor and saved together, and a failed insert drops them all.
bool RestoreSpecialTeacherAccounts(const ClassRecords& classes, std::set<QString>& added) {
    std::set<QString> known;
    store::XmlTableCursor config;
    if (!ReadSpecialTeacherNames(known) || !openConfiguration(config)) {
        return false;
    }
    std::set<QString> restored;
    for (const _stClassInfo* record : classes) {
        const TransientDocument classList(record->archivePath, documents::kMiniClassXml);
        store::XmlTableCursor rows;
        // Leaves out the class teacher's row, ID 0. A class whose list cannot be opened or
        // selected is skipped and does not fail the restore.
        if (!classList.Open(rows) ||
            !rows.Select(tables::kClassInfo,
                         u"[not("_qs + platform::xml::attributeEquals(fields::kId, kClassTeacherId) + u")]"_qs, true)) {
            continue;
        }
        for (; rows.HasRow(); rows.MoveNext()) {
            _stClassInfo teacher;
            teacher.teacherName = rows.GetStringAt(kClassInfoTeacherPosition);
            // A teacher named in three class lists is inserted once, with the values of the first
            // row met; `restored` catches the later ones.
            if (known.contains(teacher.teacherName) || restored.contains(teacher.teacherName)) {
                continue;
            }
            teacher.password = rows.GetStringAt(kClassInfoPasswordPosition);
            teacher.secretQuestionCode = rows.GetIntAt(kClassInfoQuestionPosition);
            teacher.secretAnswer = rows.GetStringAt(kClassInfoAnswerPosition);
            // Class rows already hold stored forms, not typed text, hence the Document origin.
            if (!InsertSpecialTeacherRow(config, teacher, SecretOrigin::Document)) {
                store::UndoDocumentChanges(config.GetArchivePath(), configXml());
                return false;
            }
            restored.insert(teacher.teacherName);
        }
    }
    // With nothing missing, the configuration is not saved at all.
    if (restored.empty()) {
        return true;
    }
    if (!saveConfiguration(config)) {
        return false;
    }
    // Names are reported only after the save, so on failure the caller's set gains nothing.
    added.insert(restored.begin(), restored.end());
    return true;
}

bool DeleteSpecialTeacherAccount(const QString& teacherName) {
    store::XmlTableCursor config;
    if (!openConfiguration(config)) {
        return false;
    }
    return saveConfiguration(config, config.DeleteRows(tables::kSpecialTeacher, teacherKey(teacherName)));
}

}  // namespace accounts
