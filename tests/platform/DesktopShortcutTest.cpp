// The desktop entry of a shortcut: the program's path quoted as its Exec line needs, whatever it holds.

#include "platform/shell/DesktopShortcut.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using platform::shell::desktopEntryText;
using platform::shell::DesktopShortcut;

TEST(DesktopShortcut, TheProgramIsQuotedAndEscapedAsTheEntryFormatSays) {
    const auto entry = desktopEntryText(DesktopShortcut{
        u"Talliard2019"_qs, u"/home/先生/My \"Apps\" $x\\y 100%/talliard"_qs, u"/home/先生/a\\b"_qs, {}});
    ASSERT_TRUE(entry);
    EXPECT_EQ(QString::fromUtf8(*entry),
              u"[Desktop Entry]\nType=Application\nName=Talliard2019\n"
              u"Exec=\"/home/先生/My \\\\\"Apps\\\\\" \\\\$x\\\\\\\\y 100%%/talliard\"\n"
              u"Path=/home/先生/a\\\\b\nTerminal=false\n"_qs);
    EXPECT_FALSE(desktopEntryText(DesktopShortcut{u"T"_qs, u"/a\nExec=rm/talliard"_qs, u"/a"_qs, {}}));
}
