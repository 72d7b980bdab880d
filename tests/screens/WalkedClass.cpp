/*
 * Logs into a generated class, keeps a copy of its archive, and hands the walk callbacks to get
 * back into the class. One callback continues with the archive as it stands, the other puts the
 * copy back first.
 */
#include "tests/screens/WalkedClass.h"

#include "app/CMainBase.h"
#include "app/MainMenuIds.h"
#include "store/MyXmlRWApp.h"
#include "tests/support/ProgramFrame.h"

#include <QFile>

namespace tests {

bool WalkedClassTest::loginForTheWalk() {
    login(AwkwardClass(3, 3, false, false));
    if (!m_frame) {
        return false;
    }
    m_pristine = m_keep.filePath(u"class.zip"_qs);
    // QFile::copy does not overwrite, so a second call in the same test returns false.
    return QFile::copy(m_class.archive, m_pristine);
}

// The callbacks hold this and read m_frame when called, so the fixture must not outlive the test
// object.
EditWalk::Fixture WalkedClassTest::walkFixture() {
    const auto relogin = [this] {
        if (!m_frame->isVisible()) {
            m_frame->show();
        }
        if (!m_frame->IsClassOpen()) {
            if (!OpenClassInFrame(*m_frame, m_class.archive)) {
                return false;
            }
            SetupMenuAfterLogin(*m_frame);
        }
        settle();
        return true;
    };
    // The order matters: log out, release the archive's documents, replace the file, then open it
    // again. The old archive has to be removed because QFile::copy fails on an existing target.
    const auto restart = [this] {
        if (m_frame->IsClassOpen()) {
            if (!PressButton(menu(), app::kLogoutButton)) {
                return false;
            }
            settle();
        }
        for (const QString& xml : {u"class.xml"_qs, u"mini_class.xml"_qs, u"CommonXML.xml"_qs}) {
            store::MyXmlRWApp::ReleaseXML(m_class.archive, xml);
        }
        QFile::remove(m_class.archive);
        if (!QFile::copy(m_pristine, m_class.archive) || !OpenClassInFrame(*m_frame, m_class.archive)) {
            return false;
        }
        SetupMenuAfterLogin(*m_frame);
        settle();
        return true;
    };
    return {[this] { return m_frame.get(); }, m_class.archive, relogin, [this] { settle(); }, restart};
}

}  // namespace tests
