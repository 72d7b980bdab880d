#pragma once

#include <QString>

#include <functional>

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace settings::unitlist {

// How reading a unit-list workbook into the open class ended.
enum class FileImport {
    Imported,   // written in one save; the class context holds the units anew
    Refused,    // a sheet did not pass: nothing written, the message says why
    NotOpened,  // "class.xml" could not be read: nothing written
    NotSaved,   // the save failed and said so: nothing of it stays in the document
    Cancelled,  // the user kept the scores the file would delete: nothing written
};
struct FileImportResult {
    FileImport outcome = FileImport::Refused;
    QString message;  // what the dialog tells when refused
};

// Reads the sheets of the chosen subjects (the class's subject names) of the workbook for the chosen terms, checks
// them all, then writes the self-made units, their viewpoints and sentences into the class in one save and reloads
// the context's units and criteria. Shows nothing: when units would lose their scores, `confirm` is given the question
// naming them before anything is written, and the import goes on only on its yes; without it, it goes on.
using ConfirmImport = std::function<bool(const QString& question)>;
FileImportResult ImportUnitListFile(classcontext::CClassContext& context, const QString& path,
                                    const std::vector<int>& subjects, const std::vector<int>& terms,
                                    const ConfirmImport& confirm = {});

}  // namespace settings::unitlist
