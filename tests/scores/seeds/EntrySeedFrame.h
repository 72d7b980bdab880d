#pragma once

#include "tests/support/FullClass.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherGradebook.h"

#include <QStringList>

#include <memory>

#include <gtest/gtest.h>

namespace app {
class CMainFrame;
class CScoreEvalSetBase;
}  // namespace app

namespace tests {

// The class of a figure seed (made once per test program, ClassArchiveCache) opened in the program's frame after a
// login, its entry screens reached from the menu pages as the teacher reaches them; the figures read compared with
// the teacher's gradebook of the class, the differences kept to be told at once.
class EntrySeedFrame : public testing::TestWithParam<quint64> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The entry screen the page shows for the subject; null when the page has no button for it.
    app::CScoreEvalSetBase* openEntryScreen(int page, int subject);
    // The gradebook read again from the archive as saved.
    void rereadGradebook();
    // One figure: differs when the screen's text is not the gradebook's.
    void compare(int& compared, const QString& where, const QString& shown, const QString& expected);
    // The frame as the teacher sees it, to build/test-output/entry_seeds/<name>-seed<seed>.png.
    void savePicture(const QString& name);
    // Fails with the differences found and with any message the screens told, then forgets the differences.
    void expectNoDifference(const QString& output, int compared);

    FullClassFolder m_folder;
    QString m_archive;
    ScriptedPrompter m_prompts;
    std::unique_ptr<app::CMainFrame> m_frame;
    std::unique_ptr<TeacherGradebook> m_hand;
    QStringList m_differences;
};

}  // namespace tests
