#pragma once

#include <QString>
#include <QStringList>

// The names of the school-support workbook built from an output format.
namespace support {

// The subjects of a grade in the order of a format's sheets (one sheet per subject).
QStringList FormatSubjectNames(int grade);

// The sheet names of the workbook's pages: "%d年%s組_%s" for a format of one sheet, otherwise one per subject
// ("%d年%s組_%s_%s"), in the grade's subject order.
QStringList SchoolSupportSheetNames(int grade, const QString& className, const QString& termName, int sheets);

// The workbook's default file name: "%d年%s組_%s_%s.xls" with the format's name.
QString SchoolSupportFileName(int grade, const QString& className, const QString& termName, const QString& formatName);

}  // namespace support
