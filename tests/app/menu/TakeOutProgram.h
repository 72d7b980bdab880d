#pragma once

#include "platform/fs/ProgramFiles.h"
#include "tests/support/ProgramFolderFiles.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tests {

// The program's files in `program` as an installation has them, the archiver the real one so that a take-out's copy
// runs; `destination` is set to the stick's folder the copy goes to, made.
inline void WriteTakeOutProgram(const TempFolder& program, QString& destination) {
    program.write(u"talliard"_qs, "#!/bin/sh\n");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALLIARD_ARCHIVER), program.file(u"libtalliard-archiver.so"_qs)));
    program.write(platform::fs::takeOutLauncherFileName(), "launcher");
    WriteMissingProgramFiles(program);
    destination = program.file(u"usb"_qs);
    ASSERT_TRUE(QDir().mkpath(destination));
}

}  // namespace tests
