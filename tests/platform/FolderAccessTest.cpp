/*
 * Checks how a folder is classed as usable, missing, unreadable or unwritable, first by probing
 * real folders and then through a probe that the test installs itself. The tables pair a path or a
 * set of permissions with the answer expected. An installed probe outlasts the call that sets it,
 * so the test that puts one in also takes it out.
 */
#include "platform/fs/FolderAccess.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace platform::fs;

namespace {

TEST(FolderAccess, WhatAnyUserFinds) {
    tests::TempFolder dir;
    const QString folder = dir.file("data");
    QDir().mkpath(folder);
    dir.write("a-file", "x");
    const struct {
        const char* name;
        QString path;
        FolderAccess expected;
    } cases[] = {
        {"a folder of our own", folder, FolderAccess::Usable},
        {"nothing there", dir.file("nowhere"), FolderAccess::Missing},
        {"a file", dir.file("a-file"), FolderAccess::Missing},
        {"no path", QString(), FolderAccess::Missing},
        // Nobody, not even the superuser, can make a file there.
        {"a kernel file system", u"/proc"_qs, FolderAccess::Unwritable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(probeFolderAccess(c.path), c.expected) << c.name;
    }
    // Hidden entries are listed too, so a trial file with a dotted name would show up as well.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "the write check leaves nothing behind";
}

TEST(FolderAccess, PermissionBitsOfAnotherUsersFolder) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root, whom permission bits do not stop; the screens' tests answer through "
                        "overrideFolderAccess instead";
    }
    tests::TempFolder dir;
    // When both reading and writing fail the answer is Unreadable: the empty permission set
    // expects that, not Unwritable.
    const struct {
        const char* name;
        QFile::Permissions permissions;
        FolderAccess expected;
    } cases[] = {
        {"read and enter only", QFile::ReadOwner | QFile::ExeOwner, FolderAccess::Unwritable},
        {"write and enter only", QFile::WriteOwner | QFile::ExeOwner, FolderAccess::Unreadable},
        {"nothing at all", {}, FolderAccess::Unreadable},
    };
    for (const auto& c : cases) {
        const QString folder = dir.file(QString::fromLatin1(c.name));
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::setPermissions(folder, c.permissions));
        EXPECT_EQ(probeFolderAccess(folder), c.expected) << c.name;
        // Full owner access comes back here so that clearing the temporary folder can list and
        // enter this one.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST(FolderAccess, AnInstalledProbeAnswersUntilItIsRemoved) {
    tests::TempFolder dir;
    overrideFolderAccess([](const QString&) { return FolderAccess::Unreadable; });
    EXPECT_EQ(folderAccess(dir.path()), FolderAccess::Unreadable);
    // An empty function takes the override out; the same path is then really probed.
    overrideFolderAccess({});
    EXPECT_EQ(folderAccess(dir.path()), FolderAccess::Usable);
}

}  // namespace
