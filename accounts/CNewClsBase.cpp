/*
 * Hosts the wizard's two pages and turns their requests into page changes or a class creation. The
 * pages send kPageRequestMessage, onMessage picks the step by page and request, and the step
 * gathers the pages' values in m_record before the creation service gets it. Both pages exist from
 * the start and are merely shown or hidden, so their contents survive going back and forth. Both
 * kinds of creation end in createUnderWaitWindow, which closes the wizard.
 */
#include "accounts/CNewClsBase.h"

#include "accounts/CDbClassCreate.h"
#include "accounts/CNewClsExamCert.h"
#include "accounts/CNewClsWait.h"
#include "accounts/ClassCreationTexts.h"
#include "accounts/NewClassWizardIds.h"
#include "app/CMainFrame.h"
#include "app/FrameResources.h"
#include "app/ScreenColours.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "store/CExceptionAppDb.h"

#include <QIcon>

namespace accounts {

using namespace wizard;

namespace {

const QString kProgramIcon = u":/pictures/102.png"_qs;

}  // namespace

CNewClsBase::CNewClsBase(QWidget* parent)
    : Dialog(kFrameTemplate, platform::ui::WindowKind::Dialog, parent), m_classPage(this), m_testPage(this) {
    // m_service points to the frame's service or to the one held by m_ownService, and it never
    // owns what it points to.
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame) {
        m_service = &frame->ClassCreate();
    } else {
        m_ownService = std::make_unique<CDbClassCreate>();
        m_service = m_ownService.get();
    }
}

// Defined here because the header only declares CDbClassCreate, and the unique_ptr needs the
// complete type to delete it.
CNewClsBase::~CNewClsBase() = default;

bool CNewClsBase::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    setWindowIcon(QIcon(kProgramIcon));
    if (!m_classPage.create() || !m_testPage.create()) {
        platform::ui::appMessageBox(QString::fromUtf16(kWindowFailedMessage));
        return false;
    }
    m_classPage.move(0, 0);
    m_testPage.move(0, 0);
    m_classPage.show();
    m_testPage.hide();
    return true;
}

long CNewClsBase::onMessage(int message, const std::any& payload) {
    const auto* request = platform::ui::payloadAs<PageRequest>(payload);
    // A message of another kind, or one whose payload is not a PageRequest, goes to the base
    // class.
    if (message != kPageRequestMessage || !request) {
        return Dialog::onMessage(message, payload);
    }
    if (request->page == kClassPageTemplate) {
        if (request->request == kToTestPage) {
            toTestPage();
        } else if (request->request == kFromSettingsFile) {
            createFromSettingsFile();
        } else {
            platform::ui::appMessageBox(QString::fromUtf16(kScreenFailedMessage));
        }
    } else if (request->page == kTestPageTemplate) {
        if (request->request == kBackToClassPage) {
            m_testPage.hide();
            m_classPage.show();
        } else if (request->request == kConfirmAndCreate) {
            confirmAndCreate();
        } else {
            platform::ui::appMessageBox(QString::fromUtf16(kScreenFailedMessage));
        }
    }
    return 0;
}

void CNewClsBase::toTestPage() {
    m_record.input = m_classPage.input();
    // Back on the first page to mend a name, the teacher finds the tests as they chose them; only another grade,
    // which has other tests, starts them afresh.
    if (m_record.input.grade != m_testsGrade) {
        // m_testsGrade changes only after a successful load. From 0, choosing grade 3 loads and
        // stores 3; coming again with 3 skips the load, and 4 loads anew. After an exception the
        // class page stays in view.
        try {
            m_testPage.testScreen().LoadTestSettings(m_record.input.grade, true);
        } catch (const store::CExceptionAppDb&) {
            platform::ui::appMessageBox(QString::fromUtf16(kCreationInterruptedMessage));
            return;
        }
        m_testsGrade = m_record.input.grade;
    }
    m_classPage.hide();
    m_testPage.show();
}

void CNewClsBase::confirmAndCreate() {
    m_record.termDivision = m_testPage.termDivision();
    m_record.evaluationLevels = m_testPage.evaluationLevels();
    // This is a pointer to the test page's own model, not a copy, so the page must outlive the use
    // of the record.
    m_record.testSettings = &m_testPage.testScreen().model();
    CNewClsExamCert confirmation(this, m_record.input.grade, m_record.input.className, m_record.input.teacherName,
                                 m_record.termDivision, m_record.evaluationLevels, m_record.testSettings);
    if (confirmation.doModal() != kCreate) {
        return;
    }
    m_testPage.setEnabled(false);
    createUnderWaitWindow([this] { return m_service->CreateClass(m_record); });
}

void CNewClsBase::createFromSettingsFile() {
    // The input is fetched here because this way does not pass through toTestPage.
    m_record.input = m_classPage.input();
    createUnderWaitWindow([this] { return m_service->CreateClassFromSettingsFile(m_record); });
}

template <class Create>
void CNewClsBase::createUnderWaitWindow(Create create) {
    {
        CNewClsWait wait;
        wait.message = QString::fromUtf16(kCreatingMessage);
        wait.Create(this);
        const platform::ui::WaitCursor busy;
        // The result is kept for classCreated(), since the wizard ends alike after success and
        // failure. The block removes the cursor and the wait window before the dialog ends.
        m_created = create();
        wait.hide();
    }
    endDialog(kWizardDone);
    if (QWidget* main = platform::ui::mainWindow()) {
        main->activateWindow();
        main->raise();
    }
}

bool RunNewClassWizard(QWidget* owner) {
    CNewClsBase wizard(owner);
    wizard.doModal();
    return wizard.classCreated();
}

}  // namespace accounts
