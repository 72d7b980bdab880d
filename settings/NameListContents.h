#pragma once

#include "classcontext/ClassRecords.h"

#include <QString>

#include <vector>

namespace settings {

// What the name list is printed and saved from: the roster by 出席番号 and the class texts.
struct NameListContents {
    // In 出席番号 order.
    std::vector<const classcontext::_stPupilInfo*> pupils;
    bool showStudentCode = false;
    QString gradeText;
    QString className;
};

}  // namespace settings
