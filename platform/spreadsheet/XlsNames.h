#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace platform::spreadsheet {
class Workbook;
}

namespace platform::spreadsheet::xls {

class BiffStream;

// The workbook's defined names that refer to cells (print areas and titles among them), with the link to the
// workbook itself and the list of sheets their references go through. A name whose formula is more than
// references to cells of the workbook's sheets is not carried: the legacy format stores formulas compiled. Nor is
// one whose references lie past the grid or are too many for a record.
class XlsNames {
public:
    explicit XlsNames(const Workbook& workbook);

    bool empty() const { return m_names.empty(); }
    // The names not carried, one line each for the user.
    const QStringList& leftOut() const { return m_leftOut; }
    // SUPBOOK, EXTERNSHEET and the NAME records.
    void write(BiffStream& stream) const;

private:
    struct Name {
        QString text;
        int builtin = -1;
        bool hidden = false;
        int sheet = -1;
        QByteArray formula;
    };
    int sheetReference(int sheet);

    int m_sheets = 0;
    std::vector<Name> m_names;
    std::vector<int> m_referenced;  // the sheet of each entry of the list, by its index
    QStringList m_leftOut;
};

}  // namespace platform::spreadsheet::xls
