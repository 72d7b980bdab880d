/*
 * Runs Linkforge on the current user's folders, under the common companion start.
 */
#include "companions/linkforge/Linkforge.h"

int main(int argc, char** argv) {
    return companions::RunCompanion(argc, argv, [](const QString& ownFolder, const companions::Tell& tell) {
        return companions::RunLinkforge(ownFolder, companions::ShortcutFolders::ofUser(), tell);
    });
}
