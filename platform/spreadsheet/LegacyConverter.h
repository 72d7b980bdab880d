#pragma once

#include <QString>
#include <QTemporaryDir>

#include <chrono>

namespace platform::spreadsheet {

// Converts between .xls and .xlsx through LibreOffice headless: one process per conversion, started without a
// shell, with a profile of its own and a private output folder among this run's temporary files, ended with its whole
// process group when it takes too long. The wait reports its progress (platform::notices) until it completes.
// LibreOffice exits with 0 even when it could not load the input, so only a non-empty output file counts; the caller
// still checks that it loads.
class LegacyConverter {
public:
    enum class Status { Converted, NoConverter, Failed, TimedOut };

    struct Result {
        Status status = Status::Failed;
        QString output;  // the converted file in the private folder
    };

    LegacyConverter();

    // Converts a file to "xls" or "xlsx". The input is copied into the private folder first, so LibreOffice
    // never sees the user's file name.
    Result convert(const QString& input, const QString& format);

    // A file in the private folder for the caller to write the input into.
    QString workFile(const QString& name) const;

    // The LibreOffice program, or empty when it is not installed.
    static QString program();
    // Tests: another program in its place (a missing one stands for LibreOffice not installed); an empty text
    // looks for "soffice" on the search path again.
    static void setProgram(const QString& program);
    static std::chrono::milliseconds timeLimit();
    static void setTimeLimit(std::chrono::milliseconds limit);

private:
    QTemporaryDir m_work;
};

}  // namespace platform::spreadsheet
