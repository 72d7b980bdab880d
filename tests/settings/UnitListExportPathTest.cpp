// The folder check and the file name of the unit list export.
#include "settings/UnitListExportPath.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using settings::ExportFolderProblem;

namespace tests {

TEST(UnitListExportPath, TheFolderCheck) {
    TempFolder files;
    const QString folder = files.path();
    const QString file = files.write("file.txt", "x");
    // The temporary folder and file.txt give the check real paths, so a folder, a file and a
    // missing name are told apart on disk. The length is limited in bytes as well as characters:
    // 86 three-byte characters make 258 bytes although that path has just 87 characters. At the
    // character limit, a slash and 220 letters are 221 and too long, while a slash and 219 are
    // exactly 220 and go on to fail as NotAFolder.
    const struct {
        const char* what;
        QString folder;
        ExportFolderProblem expected;
    } cases[] = {
        {"an existing folder", folder, ExportFolderProblem::None},
        {"with a trailing separator", folder + u"/"_qs, ExportFolderProblem::None},
        {"a backslash and a colon are name characters here", folder + u"/a\\b:c"_qs, ExportFolderProblem::NotAFolder},
        {"an empty name between two separators", folder + u"//sub"_qs, ExportFolderProblem::ForbiddenCharacter},
        {"a network form", u"//server/share"_qs, ExportFolderProblem::ForbiddenCharacter},
        {"an asterisk", folder + u"/a*"_qs, ExportFolderProblem::ForbiddenCharacter},
        {"a question mark", folder + u"/?"_qs, ExportFolderProblem::ForbiddenCharacter},
        {"a double quote", folder + u"/\"x\""_qs, ExportFolderProblem::ForbiddenCharacter},
        {"angle brackets", folder + u"/<x>"_qs, ExportFolderProblem::ForbiddenCharacter},
        {"a bar", folder + u"/a|b"_qs, ExportFolderProblem::ForbiddenCharacter},
        {"86 three-byte characters are 258 bytes", u"/"_qs + QString(86, u'あ'), ExportFolderProblem::TooLong},
        {"more than 220 characters", u"/"_qs + QString(220, u'a'), ExportFolderProblem::TooLong},
        {"220 characters: checked further", u"/"_qs + QString(219, u'a'), ExportFolderProblem::NotAFolder},
        {"a file", file, ExportFolderProblem::NotAFolder},
        {"nothing there", folder + u"/missing"_qs, ExportFolderProblem::NotAFolder},
        {"an empty text", QString(), ExportFolderProblem::NotAFolder},
        {"the root", u"/"_qs, ExportFolderProblem::None},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the label tells which one it was.
    for (const auto& c : cases) {
        EXPECT_EQ(settings::CheckExportFolder(c.folder), c.expected) << c.what;
    }
}

// Terms 1 and 2 give 12, terms 4 and 5 give 前後, and each subject adds the first character of its
// name, so 国語 and 算数 make 国算.
TEST(UnitListExportPath, TheNameNamesTermsAndSubjects) {
    EXPECT_EQ(settings::UnitListNameSuffix({1, 2}, false, {u"国語"_qs, u"算数"_qs}), u"12国算"_qs);
    EXPECT_EQ(settings::UnitListNameSuffix({4, 5}, true, {u"理科"_qs}), u"前後理"_qs);
    // With or without a trailing separator on the folder, a single slash stands before the name.
    EXPECT_EQ(settings::UnitListPath(u"/home/t/"_qs, 4, u"1"_qs, u"12国算"_qs),
              u"/home/t/単元設定データ(4年1組_12国算).xls"_qs);
    EXPECT_EQ(settings::UnitListPath(u"/home/t"_qs, 4, u"1"_qs, u"5音"_qs),
              u"/home/t/単元設定データ(4年1組_5音).xls"_qs);
}

}  // namespace tests
