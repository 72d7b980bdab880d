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

QString teacherCondition(const QString& teacher) {
    return teacher.isEmpty() ? QString() : platform::xml::attributeCondition(kSpecialTeacherNameAttribute, teacher);
}

bool isSecretField(const QString& field) {
    return field == kPasswordField || field == kSecretAnswerField;
}

// Puts the hash of a secret that matched in the clear in its place and saves the document. The check has passed
// either way; a value left in the clear is logged and replaced at a later check.
void replaceByHash(const QString& archive, const QString& xml, const QString& table, const QString& field,
                   const QString& teacher, const QString& secret) {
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

}  // namespace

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
    switch (platform::crypto::verifySecret(given, stored)) {
        case platform::crypto::SecretMatch::Yes:
            return true;
        case platform::crypto::SecretMatch::YesStoredInClear:
            replaceByHash(archive, xml, table, field, teacher, given);
            return true;
        case platform::crypto::SecretMatch::No:
            return false;
    }
    return false;
}

bool CheckClassPassword(const QString& classArchive, const QString& password) {
    return CheckStoredValue(classArchive, password, classXml(), kClassSettingTable, kPasswordField);
}

bool CheckCurrentClassPassword(const QString& password) {
    return CheckClassPassword(OpenClassArchive(), password);
}

bool CheckAdminPassword(const QString& configArchive, const QString& password) {
    return CheckStoredValue(configArchive, password, configXml(), kAdminTable, kPasswordField);
}

bool CheckSpecialTeacherPassword(const QString& teacher, const QString& configArchive, const QString& password) {
    return CheckStoredValue(configArchive, password, configXml(), kSpecialTeacherTable, kPasswordField, teacher);
}

bool CheckClassSecretAnswer(const QString& classArchive, const QString& answer) {
    return CheckStoredValue(classArchive, answer, classXml(), kClassSettingTable, kSecretAnswerField);
}

bool CheckAdminSecretAnswer(const QString& configArchive, const QString& answer) {
    return CheckStoredValue(configArchive, answer, configXml(), kAdminTable, kSecretAnswerField);
}

bool CheckSpecialTeacherSecretAnswer(const QString& teacher, const QString& configArchive, const QString& answer) {
    return CheckStoredValue(configArchive, answer, configXml(), kSpecialTeacherTable, kSecretAnswerField, teacher);
}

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
    for (const auto& [clear, stored] : {std::pair{*mine, *other}, std::pair{*other, *mine}}) {
        if (!platform::crypto::isSecretHash(clear)) {
            return platform::crypto::verifySecret(clear, stored) != platform::crypto::SecretMatch::No;
        }
    }
    const std::optional<QString> password = askPassword();
    return password && CheckClassPassword(classArchive, *password) && CheckClassPassword(otherArchive, *password);
}

bool ClassHasPassword() {
    const std::optional<QString> stored = ReadClassPassword(OpenClassArchive());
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
    if (OpenDocument(cursor, common::GetConfigArchivePath(), configXml()) && cursor.Select(kQuestionTable)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            questions.emplace_back(cursor.GetInt(kSecretQuestionCodeField), cursor.GetString(kQuestionTextField));
        }
    }
    return questions;
}

int FindSecretQuestionCode(const QString& question) {
    int code = -1;
    for (const auto& [questionCode, questionText] : LoadSecretQuestions()) {
        if (questionText == question) {
            code = questionCode;
        }
    }
    return code;
}

}  // namespace classdata
