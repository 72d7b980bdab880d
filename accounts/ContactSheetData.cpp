/*
 * Gathers the texts of the support contact sheet, for a class from its class setting row and for
 * an account from the configuration document. A class whose document or table cannot be read gives
 * nullopt, while an account's sheet is returned either way, with empty text for what could not be
 * read. Stored passwords are reduced to a yes or no where they are read and do not enter the
 * result.
 */
#include "accounts/ContactSheetData.h"

#include "accounts/AccountNames.h"
#include "accounts/ClassInfo.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/ConfigPaths.h"
#include "common/RelativePaths.h"
#include "platform/fs/StoredPath.h"
#include "platform/text/WholeCharacters.h"
#include "store/ClassValues.h"
#include "store/XmlTableCursor.h"

namespace accounts {

namespace {

using store::classxml::kClassNameLength;
// Counted in UTF-16 units and applied to the stored text before it is resolved, so the printed
// path may be longer.
constexpr int kFolderLength = 255;
using store::classxml::kThreeTerms;
constexpr char16_t kClassLabelFormat[] = u"%1 年 %2 組";
constexpr char16_t kThreeTermsText[] = u"３学期制";
constexpr char16_t kTwoTermsText[] = u"２学期制";
constexpr char16_t kTeacherSuffix[] = u" 先生";
constexpr char16_t kAdminLabel[] = u"管理者";
constexpr char16_t kSpecialLabel[] = u"専科";
constexpr char16_t kNone[] = u"-";

// An account's sheet: its password row tells only whether one is stored.
ContactSheetTexts accountTexts(const char16_t* label, const QString& name, const QString& table,
                               const QString& teacher) {
    const QString archive = common::GetConfigArchivePath();
    ContactSheetTexts texts;
    texts.classLabel = QString::fromUtf16(label);
    texts.termText = QString::fromUtf16(kNone);
    texts.teacherLabel = name;
    // A password that cannot be read counts as empty, so the sheet then says that none is set.
    texts.passwordSet = !classdata::ReadXmlValue(table, fields::kPassword, teacher, archive, documents::kConfigXml)
                             .value_or(QString())
                             .isEmpty();
    texts.dataFolder = platform::fs::collapseDoubledSeparators(archive);
    texts.backupFolder = QString::fromUtf16(kNone);
    return texts;
}

}  // namespace

std::optional<ContactSheetTexts> ReadContactSheetTexts(const QString& archive) {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, documents::kClassXml)) {
        return std::nullopt;
    }
    // A document that opens but yields no class setting is treated like an unreadable one, so the
    // caller never gets a half-filled sheet.
    if (!cursor.Select(tables::kClassSetting)) {
        cursor.Close();
        return std::nullopt;
    }
    const int grade = cursor.GetInt(fields::kGrade);
    const QString className = platform::text::cutCharacters(cursor.GetString(fields::kClassName), kClassNameLength);
    const QString teacher = platform::text::cutCharacters(cursor.GetString(fields::kTeacherName), kTeacherNameLength);
    const int terms = cursor.GetInt(fields::kTermDivision);
    // Only whether one is stored: the stored form itself goes nowhere.
    const bool passwordSet = !cursor.GetString(fields::kPassword).isEmpty();
    const QString backup = cursor.GetString(fields::kAutoBackupFolder).left(kFolderLength);
    cursor.Close();

    ContactSheetTexts texts;
    // The grade goes in first because a number cannot bring in a new place marker, which a class
    // name containing "%1" could. Grade 3 and class "1" give "3 年 1 組".
    texts.classLabel = QString::fromUtf16(kClassLabelFormat).arg(grade).arg(className);
    // Any value other than the three-term one, a missing value included, prints as two terms.
    texts.termText = QString::fromUtf16(terms == kThreeTerms ? kThreeTermsText : kTwoTermsText);
    texts.teacherLabel = teacher + QString::fromUtf16(kTeacherSuffix);
    texts.passwordSet = passwordSet;
    texts.dataFolder = platform::fs::collapseDoubledSeparators(archive);
    // A folder leading out of the data folder is printed as it is stored: support should see what the class holds.
    texts.backupFolder =
        platform::fs::collapseDoubledSeparators(common::ResolveDataRelativePath(backup).value_or(backup));
    return texts;
}

// The name and the password are read separately from the administrator table; without a readable
// name the teacher label stays empty and the sheet is still made.
ContactSheetTexts AdminContactSheetTexts() {
    const QString name = classdata::ReadXmlValue(tables::kAdmin, fields::kAdminName, {}, common::GetConfigArchivePath(),
                                                 documents::kConfigXml)
                             .value_or(QString());
    return accountTexts(kAdminLabel, name, tables::kAdmin, {});
}

// The teacher's name is used twice: it is printed as given, and it is passed on to find that
// teacher's password.
ContactSheetTexts SpecialTeacherContactSheetTexts(const QString& teacher) {
    return accountTexts(kSpecialLabel, teacher, tables::kSpecialTeacher, teacher);
}

}  // namespace accounts
