/*
 * Checks typed passwords and secret answers against the values stored for a class, an
 * administrator or a special-subject teacher. The named checks build a SecretOwner, placeOf turns
 * it into a document and table, and CheckStoredValue reads the row and compares. A stored value
 * may be a hash or still in the clear; one in the clear that matches is replaced by its hash on
 * the way. The secret question is offered only together with a stored answer, and the readers
 * below hand out stored values without comparing them.
 */
#include "classdata/SecretChecks.h"

#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "platform/crypto/SecretHash.h"
#include "platform/xml/XPathText.h"
#include "store/ClassXml.h"
#include "store/ConfigXml.h"
#include "store/DocumentChange.h"

#include <QDebug>

namespace classdata {

namespace {

const QString kQuestionTable = u"秘密の質問"_qs;
const QString kQuestionTextField = u"質問文"_qs;

// An empty name gives no condition, as for the class setting and administrator tables, where no
// teacher picks the row.
QString teacherCondition(const QString& teacher) {
    return teacher.isEmpty() ? QString() : platform::xml::attributeCondition(kSpecialTeacherNameAttribute, teacher);
}

// These fields go through the hash comparison; any other field is compared as plain text.
bool isSecretField(const QString& field) {
    return field == kPasswordField || field == kSecretAnswerField;
}

// A class may be left without a password by its teacher; no other secret is ever stored empty on purpose (an
// account must have a password, and a question stored without its answer is none).
bool emptyStoredOpens(const QString& table, const QString& field) {
    return table == kClassSettingTable && field == kPasswordField;
}

// The one comparison of a typed secret with its stored form.
platform::crypto::SecretMatch compareSecret(const QString& typed, const QString& stored, bool emptyOpens) {
    // An empty stored value is settled here and never reaches verifySecret. A class without a
    // password accepts an empty text and refuses "abc"; an empty stored answer refuses both.
    if (stored.isEmpty()) {
        return emptyOpens && typed.isEmpty() ? platform::crypto::SecretMatch::Yes : platform::crypto::SecretMatch::No;
    }
    return platform::crypto::verifySecret(typed, stored);
}

// Puts the hash of a secret that matched in the clear in its place and saves the document. The check has passed
// either way; a value left in the clear is logged and replaced at a later check.
void replaceByHash(const QString& archive, const QString& xml, const QString& table, const QString& field,
                   const QString& teacher, const QString& secret) {
    // If no hash could be made, the document is not touched and only the warning below follows.
    const std::optional<QString> hash = platform::crypto::hashSecret(secret);
    store::XmlTableCursor cursor;
    bool replaced = false;
    if (hash && OpenDocument(cursor, archive, xml)) {
        // A hash that did not reach the archive does not stay in the document either.
        store::DocumentChange change(archive, xml);
        replaced = cursor.Update(field, *hash, table, teacherCondition(teacher)) && change.Save();
    }
    if (!replaced) {
        qWarning().noquote() << u"a %1 kept in the clear could not be replaced by its hash in %2 of %3"_qs.arg(
            field, xml, archive);
    }
}

QString classXml() {
    return store::classxml::kDocument;
}

QString configXml() {
    return store::configxml::kDocument;
}

// Where an owner's secrets are kept.
struct SecretPlace {
    QString xml;
    QString table;
};

SecretPlace placeOf(const SecretOwner& owner) {
    switch (owner.kind) {
        case SecretOwner::Kind::Admin:
            return {configXml(), kAdminTable};
        case SecretOwner::Kind::SpecialTeacher:
            return {configXml(), kSpecialTeacherTable};
        case SecretOwner::Kind::Class:
            // A class shares the return after the switch, which also gives the function a result
            // on every path.
            break;
    }
    return {classXml(), kClassSettingTable};
}

}  // namespace

// The result is nullopt when the document cannot be opened or the selection fails. Whether a row
// was found is not asked here, while CheckStoredValue insists on one.
std::optional<QString> ReadXmlValue(const QString& table, const QString& field, const QString& teacher,
                                    const QString& archive, const QString& xml) {
    store::XmlTableCursor cursor;
    if (!OpenDocument(cursor, archive, xml) || !cursor.Select(table, teacherCondition(teacher))) {
        return std::nullopt;
    }
    return cursor.GetString(field);
}

bool CheckStoredValue(const QString& archive, const QString& given, const QString& xml, const QString& table,
                      const QString& field, const QString& teacher) {
    // An account that has no row has no password that an empty text could match.
    store::XmlTableCursor cursor;
    if (!OpenDocument(cursor, archive, xml) || !cursor.Select(table, teacherCondition(teacher)) || !cursor.HasRow()) {
        return false;
    }
    const QString stored = cursor.GetString(field);
    if (!isSecretField(field)) {
        return stored == given;
    }
    switch (compareSecret(given, stored, emptyStoredOpens(table, field))) {
        case platform::crypto::SecretMatch::Yes:
            return true;
        case platform::crypto::SecretMatch::YesStoredInClear:
            // The typed text has just matched the stored one, so it can be hashed in its place.
            // The result stays true even if that replacement fails.
            replaceByHash(archive, xml, table, field, teacher, given);
            return true;
        case platform::crypto::SecretMatch::No:
            return false;
    }
    return false;
}

bool CheckSecret(const SecretOwner& owner, SecretField field, const QString& typed) {
    const SecretPlace place = placeOf(owner);
    return CheckStoredValue(owner.archive, typed, place.xml, place.table,
                            field == SecretField::Password ? kPasswordField : kSecretAnswerField, owner.teacher);
}

// Gives the question code when a question can be asked, 0 when there is none to ask, and -1 when
// the data cannot be read. A code of 3 with an empty answer gives 0, because nothing could be
// checked against it.
int OfferedSecretQuestion(const SecretOwner& owner) {
    const SecretPlace place = placeOf(owner);
    const int code = ReadSecretQuestionCode(owner.archive, place.xml, place.table, owner.teacher);
    // Both failure codes of ReadSecretQuestionCode, -1 and -2, become -1 here.
    if (code < 0) {
        return -1;
    }
    const std::optional<QString> answer = ReadSecretAnswer(place.table, owner.teacher, owner.archive, place.xml);
    if (!answer) {
        return -1;
    }
    return code > 0 && !answer->isEmpty() ? code : 0;
}

// Nullopt means the stored question or answer could not be read, which callers can tell from a
// wrong reply. If 3 is offered and 2 was chosen, the result is false and the answer is not
// compared at all.
std::optional<bool> CheckSecretQuestion(const SecretOwner& owner, int chosenCode, const QString& answer) {
    const int offered = OfferedSecretQuestion(owner);
    if (offered < 0) {
        return std::nullopt;
    }
    return offered > 0 && chosenCode == offered && CheckSecret(owner, SecretField::Answer, answer);
}

bool CheckClassPassword(const QString& classArchive, const QString& password) {
    return CheckSecret(SecretOwner::OfClass(classArchive), SecretField::Password, password);
}

bool CheckCurrentClassPassword(const QString& password) {
    // The archive is taken from the installed class context at the time of the call, so the result
    // follows whichever class is open then.
    return CheckClassPassword(OpenClassArchive(), password);
}

bool CheckAdminPassword(const QString& configArchive, const QString& password) {
    return CheckSecret(SecretOwner::Admin(configArchive), SecretField::Password, password);
}

bool CheckSpecialTeacherPassword(const QString& teacher, const QString& configArchive, const QString& password) {
    return CheckSecret(SecretOwner::SpecialTeacher(teacher, configArchive), SecretField::Password, password);
}

bool CheckClassSecretAnswer(const QString& classArchive, const QString& answer) {
    return CheckSecret(SecretOwner::OfClass(classArchive), SecretField::Answer, answer);
}

bool CheckAdminSecretAnswer(const QString& configArchive, const QString& answer) {
    return CheckSecret(SecretOwner::Admin(configArchive), SecretField::Answer, answer);
}

bool CheckSpecialTeacherSecretAnswer(const QString& teacher, const QString& configArchive, const QString& answer) {
    return CheckSecret(SecretOwner::SpecialTeacher(teacher, configArchive), SecretField::Answer, answer);
}

// Tries to decide from the stored values alone and asks for the password only when that is
// impossible. Equal stored values, two empty ones included, count as the same password; a single
// empty one counts as different. An archive that cannot be read gives false.
bool SameClassPassword(const QString& classArchive, const QString& otherArchive,
                       const std::function<std::optional<QString>()>& askPassword) {
    const std::optional<QString> mine = ReadClassPassword(classArchive);
    const std::optional<QString> other = ReadClassPassword(otherArchive);
    if (!mine || !other) {
        return false;
    }
    if (*mine == *other) {
        return true;
    }
    if (mine->isEmpty() || other->isEmpty()) {
        return false;
    }
    // Whichever value is not a hash plays the typed password against the other one, and the loop
    // returns at once. It runs to its end only when both are hashes.
    for (const auto& [clear, stored] : {std::pair{*mine, *other}, std::pair{*other, *mine}}) {
        if (!platform::crypto::isSecretHash(clear)) {
            return compareSecret(clear, stored, false) != platform::crypto::SecretMatch::No;
        }
    }
    // Two hashes that differ are not taken as proof of two different passwords, so one typed
    // password has to match both archives. If askPassword returns nothing, the answer is false.
    const std::optional<QString> password = askPassword();
    return password && CheckClassPassword(classArchive, *password) && CheckClassPassword(otherArchive, *password);
}

bool ClassHasPassword() {
    const std::optional<QString> stored = ReadClassPassword(OpenClassArchive());
    // A password that cannot be read counts as none, as does an empty one.
    return stored && !stored->isEmpty();
}

std::optional<QString> ReadClassPassword(const QString& classArchive) {
    return ReadXmlValue(kClassSettingTable, kPasswordField, {}, classArchive, classXml());
}

std::optional<QString> ReadSecretAnswer(const QString& table, const QString& teacher, const QString& archive,
                                        const QString& xml) {
    return ReadXmlValue(table, kSecretAnswerField, teacher, archive, xml);
}

std::optional<QString> ReadClassSecretAnswer(const QString& classArchive) {
    return ReadSecretAnswer(kClassSettingTable, {}, classArchive, classXml());
}

// A document that cannot be opened gives -1 and a failed selection -2, so callers that only need
// to know about failure test for a value below 0.
int ReadSecretQuestionCode(const QString& archive, const QString& xml, const QString& table, const QString& teacher) {
    store::XmlTableCursor cursor;
    if (!OpenDocument(cursor, archive, xml)) {
        return -1;
    }
    if (!cursor.Select(table, teacherCondition(teacher))) {
        return -2;
    }
    return cursor.GetInt(kSecretQuestionCodeField);
}

int ReadClassSecretQuestion(const QString& classArchive) {
    return ReadSecretQuestionCode(classArchive, classXml(), kClassSettingTable, {});
}

int ReadAdminSecretQuestion(const QString& configArchive) {
    return ReadSecretQuestionCode(configArchive, configXml(), kAdminTable, {});
}

int ReadSpecialTeacherSecretQuestion(const QString& teacher, const QString& configArchive) {
    return ReadSecretQuestionCode(configArchive, configXml(), kSpecialTeacherTable, teacher);
}

std::vector<std::pair<int, QString>> LoadSecretQuestions() {
    std::vector<std::pair<int, QString>> questions;
    store::XmlTableCursor cursor;
    // An unreadable configuration gives an empty list, the same as a table without rows.
    if (OpenDocument(cursor, common::GetConfigArchivePath(), configXml()) && cursor.Select(kQuestionTable)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            questions.emplace_back(cursor.GetInt(kSecretQuestionCodeField), cursor.GetString(kQuestionTextField));
        }
    }
    return questions;
}

int FindSecretQuestionCode(const QString& question) {
    int code = -1;
    // The loop does not stop at a match, so the last one wins: if codes 2 and 5 share a text, the
    // result is 5. An unknown text leaves -1. The list is loaded anew on each call.
    for (const auto& [questionCode, questionText] : LoadSecretQuestions()) {
        if (questionText == question) {
            code = questionCode;
        }
    }
    return code;
}

}  // namespace classdata
