#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tests {

// Runs LibreOffice headless to convert a file, with a profile of its own, as a person opening the file would
// see it; the converted files in `outFolder`. Empty, and the running test failed naming it, when LibreOffice is
// not installed.
QStringList convertWithOffice(const QString& input, const QString& filter, const QString& outFolder);
// Several files converted in one run, as LibreOffice is slow to start: per input, in their order, the files made of
// it in `outFolder`, named after it. The inputs' names (without their folder and suffix) must differ.
std::vector<QStringList> convertWithOffice(const QStringList& inputs, const QString& filter, const QString& outFolder);

// The UTF-8 CSV filter that writes one file per sheet: a number as its value reads ("95" for 95 shown as "95.0").
inline const QString kCsvPerSheetFilter =
    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1");
// The same, each cell as the sheet shows it: a number in its cell's number format.
inline const QString kCsvAsShownPerSheetFilter =
    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1");

}  // namespace tests
