#pragma once

#include "store/ClassXml.h"

#include <QString>

// "mini_class.xml": the class list of a class archive, one row of クラス情報 per teacher (the class teacher has ID
// 0). It shares the root and the field names of "class.xml".
namespace store::miniclass {

inline const QString kDocument = u"mini_class.xml"_qs;
using classxml::kRoot;

inline const QString kClassInfoTable = u"クラス情報"_qs;

using classxml::kClassNameField;
using classxml::kGradeField;
using classxml::kIdField;
using classxml::kPasswordField;
using classxml::kSecretAnswerField;
using classxml::kSecretQuestionCodeField;
using classxml::kSubjectCodeField;
using classxml::kTeacherNameField;
inline const QString kAssignedSubjectField = u"担当教科コード"_qs;

// The children of a row of クラス情報: the teacher's ID at 7, followed by the subject codes.
enum ClassInfoField {
    kGradeAt = 0,
    kClassNameAt = 1,
    kTeacherAt = 2,
    kPasswordAt = 3,
    kQuestionAt = 4,
    kAnswerAt = 5,
    kIdAt = 7,
    kFirstSubjectAt = 8,
};

}  // namespace store::miniclass
