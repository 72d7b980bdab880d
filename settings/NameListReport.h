#pragma once

#include "classcontext/ClassRecords.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace platform::ui {
class Dialog;
}

namespace settings {

// What the name list is printed and saved from: the roster by 出席番号 and the class texts.
struct NameListContents {
    std::map<int, const classcontext::_stPupilInfo*> pupils;
    bool showStudentCode = false;
    QString gradeText;
    QString className;
};

// The name list page's report, made by the report subsystem above this one: the program installs its maker.
class NameListReport {
public:
    virtual ~NameListReport() = default;
    // Opens the print preview of the list.
    virtual void Preview(const NameListContents& contents) = 0;
    // Asks where to save and writes the workbook; true when it was written.
    virtual bool SaveWorkbook(const NameListContents& contents, const QString& defaultName) = 0;
};

// Makes the report on the page's hidden report placeholder; null when there is none.
using NameListReportMaker = std::function<std::unique_ptr<NameListReport>(platform::ui::Dialog& page)>;
void InstallNameListReportMaker(NameListReportMaker maker);
std::unique_ptr<NameListReport> MakeNameListReport(platform::ui::Dialog& page);

}  // namespace settings
