#include "tests/moral/screens/MoralScreenFrame.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "moral/MoralEvaluations.h"
#include "platform/fs/ProgramFolder.h"
#include "program/ProgramScreens.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/SealFramePictures.h"
#include "tests/support/TestOutput.h"

#include <QTest>

namespace tests {

MoralScreenFrame::MoralScreenFrame(int grade, int publisher) {
    if (!m_folder.ok()) {
        m_error = m_folder.lastError();
        return;
    }
    FullClassOptions options;
    options.grade = grade;
    options.pupils = 11;
    const auto made = m_folder.MakeClass(options);
    if (!made) {
        m_error = m_folder.lastError();
        return;
    }
    m_archive = made->archive;
    // The sheets show the pictures the installation puts beside the program.
    if (installMoralPictures(platform::fs::programFolder()) == 0) {
        m_error = u"no moral pictures"_qs;
        return;
    }
    program::RegisterProgramScreens();
    m_frame = MakeProgramFrame();
    if (!m_frame || !OpenClassInFrame(*m_frame, m_archive)) {
        m_error = u"the class did not open"_qs;
        return;
    }
    classcontext::CClassContext& context = m_frame->ClassContext();
    context.screen().values.SetNumber(classcontext::kRowMoralTextbook, publisher);
    store::XmlTableCursor cursor;
    if (!moral::SaveMoralPublisherSetting(context) || !cursor.Open(m_archive, store::classxml::kDocument) ||
        !cursor.Save()) {
        m_error = u"the publisher was not saved"_qs;
        return;
    }
    SetupMenuAfterLogin(*m_frame);
    m_frame->resize(app::kClientWidth, app::kClientHeight + 24);
    m_frame->show();
    SettleEvents();
}

MoralScreenFrame::~MoralScreenFrame() {
    m_frame.reset();
    ForgetProgramFrameServices();
}

platform::ui::Dialog* MoralScreenFrame::screen() {
    return m_frame ? m_frame->ShellState().subScreen() : nullptr;
}

platform::ui::Dialog* MoralScreenFrame::open(int button) {
    if (!m_frame) {
        return nullptr;
    }
    app::CMainBase* menu = m_frame->ShellState().mainMenu();
    (void)QTest::qWaitFor(
        [&] {
            menu->SwitchScreen(app::kMoralPage);
            SettleEvents();
            return menu->currentPage() == app::kMoralPage && screen() != nullptr;
        },
        10000);
    if (button != 0 && menu->moralPage()) {
        if (!PressButton(*menu->moralPage(), button)) {
            return nullptr;
        }
        SettleEvents();
    }
    return screen();
}

void keepPicture(QWidget& widget, const QString& name) {
    widget.grab().save(testOutputFolder(u"moral_screens"_qs) + u'/' + name + u".png"_qs);
}

}  // namespace tests
