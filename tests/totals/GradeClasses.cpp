/*
 * Makes a set of real class archives once per test program and gives tests the tools to change,
 * inspect and restore them. The archives live in a shared data folder, with untouched third-grade
 * copies in a second temporary folder from which Restore() rebuilds. Loaded documents are released
 * around file changes, so that later reads come from disk and not from memory. Other helpers play
 * a second installation or a second process, and the last group drives the program's frame: open
 * the page, open a list from it, read its cells, close the frame.
 */
#include "tests/totals/GradeClasses.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/FrameResources.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "platform/fs/FileLock.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/support/ProgramFrame.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/screens/CSclYearTTLSetClass.h"
#include "totals/screens/GradeTotalListScreen.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace totals {

namespace {

const QString kClassXml = u"class.xml"_qs;
const QStringList kThirdGrade = {u"1"_qs, u"2"_qs, u"3"_qs};

// Qt leaves hidden files out unless asked, so without the Hidden flag Restore() would overlook a
// dot file that a test left behind.
QStringList filesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

}  // namespace

GradeClasses& GradeClasses::get() {
    static GradeClasses made;
    made.m_folder.Use();
    return made;
}

GradeClasses::GradeClasses() {
    // Does nothing once m_error is set, so the first failure is the one kept. The seed offset is
    // grade * 10 + class: class 2 of grade 3 adds 32, class 1 of grade 4 adds 41.
    const auto make = [&](int grade, const QString& name, int pupils) {
        tests::FullClassOptions options;
        options.grade = grade;
        options.className = name;
        options.pupils = pupils;
        // Classes of their own pupils and scores, so that a list cannot mix them up unseen.
        options.seed += static_cast<quint64>(grade * 10 + name.toInt());
        if (m_error.isEmpty() && (!m_folder.ok() || !m_folder.MakeClass(options))) {
            m_error = m_folder.lastError();
        }
    };
    for (const QString& name : kThirdGrade) {
        make(kGrade, name, 4);
    }
    make(kGrade + 1, u"1"_qs, 2);
    // Only the third-grade archives get a copy; Restore() does not undo a change to the
    // fourth-grade one.
    for (const QString& name : kThirdGrade) {
        if (m_error.isEmpty() && !QFile::copy(archive(name), pristine(name))) {
            m_error = u"no copy of class "_qs + name;
        }
    }
    // Taken last, when the archives are in place: Restore() deletes whatever is not in this list.
    m_made = filesOf(m_folder.dataFolder());
}

// Joins folder and file name directly, so dataFolder() has to end with a separator.
QString GradeClasses::archive(const QString& className, int grade) const {
    return m_folder.dataFolder() + tests::FullClassFileName(grade, className);
}

QString GradeClasses::pristine(const QString& className) const {
    return m_copies.filePath(tests::FullClassFileName(kGrade, className));
}

void GradeClasses::Restore() {
    QDir data(m_folder.dataFolder());
    for (const QString& file : filesOf(data.path())) {
        if (!m_made.contains(file)) {
            store::MyXmlRWApp::ReleaseXML(data.filePath(file), kClassXml);
            data.remove(file);
        }
    }
    for (const QString& name : kThirdGrade) {
        store::MyXmlRWApp::ReleaseXML(archive(name), kClassXml);
        // QFile::copy refuses to overwrite, so the changed archive has to go first.
        QFile::remove(archive(name));
        QFile::copy(pristine(name), archive(name));
    }
}

// Empty when the file cannot be opened, so two unreadable files compare equal; check for an empty
// digest where that matters.
QByteArray FileDigest(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

bool ExportAsAnotherInstallation(const QString& source, const QString& className, const QString& to) {
    classcontext::CClassContext other;
    if (!GradeClasses::get().folder().OpenClass(other, source)) {
        return false;
    }
    CDbGradeTotalSetting theirs(&other);
    store::XmlTableCursor c;
    // Each step runs only if the one before succeeded. The new 組 is saved into the source archive
    // itself, which stays renamed after the call.
    const bool renamed =
        classdata::OpenDocument(c, source, kClassXml) && c.Update(u"組"_qs, className, u"クラス設定"_qs) && c.Save();
    c.Close();
    const bool exported = renamed && QDir().mkpath(QFileInfo(to).absolutePath()) && theirs.ExportClassArchive(to);
    store::MyXmlRWApp::ReleaseXML(source, kClassXml);
    store::MyXmlRWApp::ReleaseXML(to, kClassXml);
    return exported;
}

// An empty result can mean no rows, a failed copy or a failed load.
std::vector<GradeTotalClassRow> RowsOnDisk(const QString& archive) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copy.zip"_qs);
    std::vector<GradeTotalClassRow> out;
    if (!QFile::copy(archive, copy)) {
        return out;
    }
    classcontext::CClassContext context;
    context.SetArchivePath(copy);
    CDbGradeTotalSetting setting(&context);
    std::vector<GradeTotalClassRow*> rows;
    if (setting.LoadClassRows(rows)) {
        for (const GradeTotalClassRow* row : rows) {
            // Copied by value, so the result does not depend on `setting`, which ends with this
            // function.
            out.push_back(*row);
        }
    }
    store::MyXmlRWApp::ReleaseXML(copy, kClassXml);
    return out;
}

// Returns the first match as a pointer into `rows`: keep that vector alive and unchanged while
// using it, and don't pass a temporary.
const GradeTotalClassRow* FindRow(const std::vector<GradeTotalClassRow>& rows, const QString& className, bool samePc) {
    for (const GradeTotalClassRow& row : rows) {
        if (row.className == className && row.samePc == samePc) {
            return &row;
        }
    }
    return nullptr;
}

// The child reports '1' or '0' through m_ready, then blocks on m_release with the lock in scope.
// It inherits both ends of each pipe, so closing the parent's end would not wake it; release() has
// to send a byte. If a pipe or the fork fails, m_pid stays -1 and held() is false.
OtherHolder::OtherHolder(const QString& path) {
    if (::pipe(m_ready) != 0 || ::pipe(m_release) != 0) {
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        platform::fs::FileLock lock(path);
        const char ok = lock.held() ? '1' : '0';
        (void)!::write(m_ready[1], &ok, 1);
        char go = 0;
        (void)!::read(m_release[0], &go, 1);
        ::_exit(0);
    }
}

OtherHolder::~OtherHolder() {
    // Must precede the closing of the pipes, since it writes to one of them.
    release();
    for (const int fd : {m_ready[0], m_ready[1], m_release[0], m_release[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// Call it once: the child sends a single byte, and a second read would block because this process
// keeps the write end open too.
bool OtherHolder::held() {
    char ok = 0;
    return m_pid > 0 && ::read(m_ready[0], &ok, 1) == 1 && ok == '1';
}

void OtherHolder::release() {
    if (m_pid > 0) {
        (void)!::write(m_release[1], "x", 1);
        ::waitpid(m_pid, nullptr, 0);
        // Makes a second release(), such as the destructor's, do nothing.
        m_pid = -1;
    }
}

// A failure can still leave `frame` set, so callers test `settings`.
GradeTotalFrame OpenGradeTotalPage(const QString& archive) {
    GradeTotalFrame opened;
    program::RegisterProgramScreens();
    opened.frame = tests::MakeProgramFrame();
    if (!opened.frame || !tests::OpenClassInFrame(*opened.frame, archive)) {
        return opened;
    }
    app::CMainFrame& frame = *opened.frame;
    tests::SetupMenuAfterLogin(frame);
    frame.resize(app::kClientWidth, app::kClientHeight + 24);
    frame.show();
    tests::SettleEvents();
    app::CMainBase* menu = frame.ShellState().mainMenu();
    // The page takes the switch once the main view is ready for it.
    (void)QTest::qWaitFor(
        [&] {
            // Asked again on every poll, for up to ten seconds, until the page is current and its
            // settings screen is up.
            menu->SwitchScreen(app::kGradeTotalPage);
            tests::SettleEvents();
            opened.settings = dynamic_cast<screens::CSclYearTTLSetClass*>(frame.ShellState().subScreen());
            return menu->currentPage() == app::kGradeTotalPage && opened.settings != nullptr;
        },
        10000);
    return opened;
}

screens::GradeTotalListScreen* OpenGradeTotalList(GradeTotalFrame& opened, int command) {
    app::CMenuPage* page = opened.frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::GradeTotal);
    if (!page || !tests::PressButton(*page, command)) {
        return nullptr;
    }
    tests::SettleEvents();
    return dynamic_cast<screens::GradeTotalListScreen*>(opened.frame->ShellState().subScreen());
}

// The last used row and column are inclusive: 6 and 3 give seven rows of four texts. A missing
// cell becomes an empty text, which keeps the columns aligned.
std::vector<QStringList> ShownPage(const screens::GradeTotalListScreen& screen) {
    std::vector<QStringList> rows;
    const reports::CReportPage* page = screen.definition()->book()->pageAt(0);
    for (int r = 0; page && r <= page->lastUsedRow; ++r) {
        QStringList row;
        for (int c = 0; c <= page->lastUsedColumn; ++c) {
            const reports::CReportCell* cell = page->cellAt(c, r);
            row << (cell ? cell->text : QString());
        }
        rows.push_back(row);
    }
    return rows;
}

void CloseGradeTotalFrame(GradeTotalFrame& opened) {
    // Cleared before the frame goes, so no pointer to one of its screens outlives it; the services
    // are forgotten only after the frame is destroyed.
    opened.settings = nullptr;
    opened.frame.reset();
    tests::ForgetProgramFrameServices();
}

}  // namespace totals
