/*
 * Leads the teacher through the year comparison: import last year's workbook, match its pupils
 * with this year's, show the results and write this year's workbook. The state shared by the steps
 * is the archive, and m_imported and m_matched mirror whether its documents hold rows. readFlags
 * sets both when the dialog opens and again after an import, and the match button follows
 * m_imported. A successful import goes straight on to the matching, while showing and output can
 * be run without one.
 */
#include "totals/screens/CYearComparisonOutputDlg.h"

#include "app/CMainFrame.h"
#include "app/CNewClsWait.h"
#include "app/CommonDialogs.h"
#include "app/StoppableWait.h"
#include "common/MessageCaptions.h"
#include "platform/paint/ColorRef.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "totals/YearComparisonFiles.h"
#include "totals/YearComparisonImport.h"
#include "totals/screens/CYearComparisonOutputVerificationDlg.h"
#include "totals/screens/CYearComparisonPerformanceTransition.h"
#include "totals/screens/YearComparisonIds.h"
#include "totals/screens/YearComparisonLeftOut.h"

#include <QFileInfo>

namespace totals::screens {

using namespace yearids;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

constexpr char16_t kCaption[] = u"経年比較";
constexpr char16_t kImportingMessage[] = u"経年比較を取り込んでいます...";
constexpr char16_t kNoDatabaseMessage[] = u"データベースが存在しなかったため処理を中断します。";
constexpr char16_t kReimportQuestion[] =
    u"経年データがすでに取り込まれています。\r\n再度経年データを取り込むと上書きされ，\r\n照合が解除されます。\r\n\r\n"
    u"取り込みますか？";
constexpr char16_t kImportFailedMessage[] = u"経年データの取り込みに失敗しました。";
constexpr char16_t kImportedMessage[] = u"経年データの取り込みに成功しました。";
constexpr char16_t kOutputQuestion[] = u"経年データが取り込まれていません。\r\n\r\n出力しますか？";
constexpr char16_t kWorkbookFilter[] = u"Microsoft Office Excelブック(*.xlsx)";
constexpr char16_t kOutputOpenTitle[] = u"開く";

QString explanation() {
    using totals::yearcomparison::kLastSchoolYear;
    using totals::yearcomparison::kThisSchoolYear;
    // Each arg call belongs to the literal directly before it, not to the whole sum. In the ※ line
    // with two markers the first call fills %1 with last year and the second fills %2 with this
    // year.
    return u"経年比較を実施するには，\r\n\r\n"_qs +
           u"1) 経年比較(%1年)ファイルを取り込みます。\r\n\r\n"_qs.arg(kLastSchoolYear) +
           u"2) 今年度(%1年)のクラスデータと経年比較データを照合します。\r\n\r\n"_qs.arg(kThisSchoolYear) +
           u"3) 経年比較(%1年)ファイルを出力します。\r\n\r\n"_qs.arg(kThisSchoolYear) +
           u"※経年比較(%1年)ファイルを取り込まなくても，経年比較(%2年)ファイルを出力可能です。\r\n\r\n"_qs
               .arg(kLastSchoolYear)
               .arg(kThisSchoolYear) +
           u"※「表示する」ボタンを押下すると，成績推移表が表示されます。"_qs;
}

}  // namespace

CYearComparisonOutputDlg::CYearComparisonOutputDlg(classcontext::CClassContext& context,
                                                   std::vector<YearComparisonClass> classes, QString archive,
                                                   std::function<void()> output, QWidget* parent)
    : Dialog(yearids::kTemplate, platform::ui::WindowKind::Dialog, parent),
      m_context(context),
      m_classes(std::move(classes)),
      m_archive(std::move(archive)),
      m_output(std::move(output)) {}

bool CYearComparisonOutputDlg::readFlags() {
    const std::optional<bool> pupils = YearComparisonTableHasRows(m_archive, totals::yearcomparison::kInterannualXml,
                                                                  totals::yearcomparison::kPupilTable);
    const std::optional<bool> matches = YearComparisonTableHasRows(m_archive, totals::yearcomparison::kMatchingXml,
                                                                   totals::yearcomparison::kMatchTable);
    // An empty optional means that a document could not be read, which differs from a table
    // without rows. The flags are assigned only when both reads succeeded, so a failure leaves
    // them as they were.
    if (!pupils || !matches) {
        return false;
    }
    m_imported = *pupils;
    m_matched = *matches;
    return true;
}

bool CYearComparisonOutputDlg::onInitDialog() {
    bool readable = false;
    {
        // The dialog takes no input while the documents are read. The block ends the wait window
        // before the error message below can appear.
        setEnabled(false);
        app::CNewClsWait wait;
        wait.message = QString::fromUtf16(kImportingMessage);
        wait.Create(this);
        readable = readFlags();
        setEnabled(true);
    }
    if (!readable) {
        platform::ui::messageBox(this, QString::fromUtf16(kNoDatabaseMessage),
                                 QString::fromUtf16(common::kErrorCaption), MessageIcon::Stop);
        // Closing is queued because the dialog is still being initialised here; endDialog runs
        // once control is back in the event loop. With this as the context object, the call is
        // dropped if the dialog is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { endDialog(2); }, Qt::QueuedConnection);
        return true;
    }
    enableItem(kMatchButton, m_imported);
    setItemText(kExplanation, explanation());
    return true;
}

void CYearComparisonOutputDlg::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case yearids::kImportButton:
            OnImport();
            break;
        case kMatchButton:
            OnMatch();
            break;
        case kShowButton:
            OnShow();
            break;
        case kOutputButton:
            OnOutput();
            break;
        case kCloseButton:
            endDialog(2);
            break;
        default:
            break;
    }
}

void CYearComparisonOutputDlg::bringFrameToFront() {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->activateWindow();
        frame->raise();
    }
}

void CYearComparisonOutputDlg::importFailed() {
    platform::ui::messageBox(this, QString::fromUtf16(kImportFailedMessage), QString::fromUtf16(common::kErrorCaption),
                             MessageIcon::Stop);
}

void CYearComparisonOutputDlg::OnImport() {
    // The question is asked only when data would be overwritten; a first import goes straight to
    // the file dialog.
    if (m_imported &&
        platform::ui::messageBox(this, QString::fromUtf16(kReimportQuestion), QString::fromUtf16(kCaption),
                                 MessageIcon::Exclamation, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    const std::optional<QString> path =
        app::ShowFileDialog({}, QString::fromUtf16(kWorkbookFilter), app::DocumentsFolder(), this,
                            QString::fromUtf16(kOutputOpenTitle), true);
    if (!path) {
        return;
    }
    // A path that is missing or names a folder is reported as a failed import before any class is
    // opened.
    if (!QFileInfo(*path).isFile()) {
        importFailed();
        return;
    }
    YearImportResult result = YearImportResult::Failed;
    // Declared outside the block because the list is still needed for the message and the
    // matching, after the data object that produced it is gone.
    std::vector<YearComparisonClass> leftOut;
    {
        const platform::ui::WaitCursor busy;
        setEnabled(false);
        // The import tells its progress on the status bar; the wait window lets the teacher stop it.
        app::StoppableWait wait;
        wait.message = QString::fromUtf16(kImportingMessage);
        wait.Create(this);
        CDbYearComparison data(m_context, m_classes);
        const ThisYearPupils thisYear = data.BuildThisYearRecords();
        // The unreadable classes are asked for after BuildThisYearRecords, the step that goes
        // through the classes.
        leftOut = data.unreadableClasses();
        // The import asks this callback whether to stop. It refers to the wait window, which
        // therefore has to live until the import returns.
        result = ImportLastYearWorkbook(*path, m_archive, thisYear, [&wait] { return wait.stopRequested(); });
        setEnabled(true);
    }
    // Whatever happened, the flags follow the documents.
    if (!readFlags()) {
        // With documents that cannot be read nothing counts as imported, so the match button goes
        // off and OnOutput asks its question again.
        m_imported = false;
        m_matched = false;
    }
    enableItem(kMatchButton, m_imported);
    if (result == YearImportResult::Stopped) {
        return;  // the teacher stopped it: both documents are as they were
    }
    if (result != YearImportResult::Imported) {
        importFailed();
        return;
    }
    // Their pupils found no partner of last year; the matching that follows is the same work, told already.
    TellClassesLeftOut(this, leftOut);
    platform::ui::messageBox(this, QString::fromUtf16(kImportedMessage), QString::fromUtf16(kCaption),
                             MessageIcon::Information);
    // With an empty list NotTold is passed. The matching reads the classes anew, and one that
    // fails only then is still told there.
    OnMatch(leftOut.empty() ? LeftOut::NotTold : LeftOut::Told);
}

void CYearComparisonOutputDlg::OnMatch(LeftOut leftOut) {
    // The matching gets this dialog as its owner and calls setMatched on it after a successful
    // save, so m_matched can change during doModal.
    CYearComparisonOutputVerificationDlg matching(m_context, m_classes, m_archive, this);
    matching.SetLeftOutTold(leftOut == LeftOut::Told);
    matching.doModal();
    bringFrameToFront();
}

void CYearComparisonOutputDlg::OnShow() {
    CYearComparisonPerformanceTransition transition(m_context, m_classes, m_archive, this);
    transition.doModal();
    bringFrameToFront();
}

void CYearComparisonOutputDlg::OnOutput() {
    // Output without imported data is allowed, but only after the teacher confirms it.
    if (!m_imported &&
        platform::ui::messageBox(this, QString::fromUtf16(kOutputQuestion), QString::fromUtf16(kCaption),
                                 MessageIcon::Exclamation, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    // The function may be empty, and calling an empty std::function would throw.
    if (m_output) {
        m_output();
    }
}

}  // namespace totals::screens
