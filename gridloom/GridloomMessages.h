#pragma once

#include "gridloom/GridloomExport.h"

#include <QString>

namespace platform::notices {
class Progress;
}

namespace gridloom {

enum class MessageButtons { Ok, YesNo };

// The library shows no window: its message boxes go through the messages the program installs. `show` returns
// true for Yes (and for OK).
class GRIDLOOM_EXPORT GridloomMessages {
public:
    virtual ~GridloomMessages() = default;
    virtual bool show(const QString& text, const QString& caption, MessageButtons buttons) = 0;
};

// Installs the program's messages; nullptr restores the default, which only logs and answers No.
GRIDLOOM_EXPORT void installMessages(GridloomMessages* messages);
// The messages installed now.
GRIDLOOM_EXPORT GridloomMessages& messages();

// The steps of the library's long waits (an .xls conversion through LibreOffice) go to the progress display the
// program installs; nullptr: nobody follows them.
GRIDLOOM_EXPORT void installProgress(platform::notices::Progress* progress);

// Where the library's temporary files go (the copies of an .xls conversion): the program's rule,
// platform::fs::installTemporaryFolderRule; nullptr: the system's temporary folder.
GRIDLOOM_EXPORT void installTemporaryFolderRule(QString (*rule)());

// Tests: the LibreOffice program the library converts .xls with (a missing path stands for LibreOffice not
// installed; empty looks on the search path again), and the time a conversion may take.
GRIDLOOM_EXPORT void setConverterProgram(const QString& program);
GRIDLOOM_EXPORT void setConverterTimeLimit(int milliseconds);
// Tests: lets the one-time notice about a missing LibreOffice be shown again.
GRIDLOOM_EXPORT void resetConverterNotice();

}  // namespace gridloom
