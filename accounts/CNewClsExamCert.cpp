/*
 * Writes the collected class settings out as tabbed plain text and shows it in a dialog that ends
 * in creation or cancelling. NewClassSummary walks the model's subjects twice, first for the tests
 * and then for the review prints, and subjectTests and DescribeTest supply the wording of the
 * tests. The dialog copies the simple values but keeps only a pointer to the model, which must
 * stay alive until onInitDialog has read it. Once shown, it loads the master files one per posted
 * message, so other events can be handled between two loads.
 */
#include "accounts/CNewClsExamCert.h"

#include "accounts/AccountNames.h"
#include "accounts/NewClassWizardIds.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/ScreenColours.h"
#include "classdata/DisplayTables.h"
#include "common/ConfigPaths.h"
#include "common/Product.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/DialogTemplate.h"
#include "settings/CTestSettings.h"
#include "settings/TestDataNames.h"
#include "store/MyXmlRWApp.h"

#include <QPlainTextEdit>

#include <functional>

namespace accounts {

using namespace wizard;
using settings::_stTestInfo;
using settings::_stTestSubject;

namespace {

constexpr int kTextFont = 0;
constexpr int kLabelFont = 1;
constexpr int kCancelled = 2;
const QString kLineEnd = u"\r\n"_qs;
// The maker's name is followed by five spaces.
constexpr int kMakerPadding = 5;

// The slot's chosen test, or "なし" when it is not registered.
QString describeSlot(const _stTestSubject& subject, int slotCode) {
    // An absent slot and an unregistered one read alike. A registered slot without a chosen test
    // still goes to DescribeTest, which accepts null.
    const settings::_stTestTerm* slot = subject.GetTermByCode(slotCode);
    return slot && slot->registered ? DescribeTest(slot->GetSelectedTest()) : u"なし"_qs;
}

// A line of the subject's tests: CR LF, two tabs, the label and "： ".
QString line(const QString& label) {
    return kLineEnd + u"\t\t"_qs + label + u"： "_qs;
}

// Slot codes 1 to 3 are the three terms. The callback decides what stands behind a code, so one
// layout serves both separate term tests and a yearly test repeated on each line.
QString termLines(const std::function<QString(int)>& describe) {
    return u"\t学期刊"_qs + line(u"一学期刊\t"_qs) + describe(1) + line(u"二学期刊\t"_qs) + describe(2) +
           line(u"三学期刊\t"_qs) + describe(3);
}

// Codes 4 and 5 are the two volumes, following on from the term codes.
QString volumeLines(const std::function<QString(int)>& describe) {
    return u"\t上下刊"_qs + line(u"上刊\t\t\t\t\t"_qs) + describe(4) + line(u"下刊\t\t\t\t\t"_qs) + describe(5);
}

QString subjectTests(const _stTestSubject& subject) {
    if (subject.mode == settings::kYearlyMode) {
        // The yearly test is told by what it covers.
        const settings::_stTestTerm* yearly = subject.GetTermByCode(settings::kYearlySlot);
        // A missing slot and a slot with no choice both become null here. Neither coverage check
        // below then matches, so the three term lines each carry DescribeTest's text for null.
        const _stTestInfo* test = yearly ? yearly->GetSelectedTest() : nullptr;
        const QString description = DescribeTest(test);
        const auto same = [&](int) { return description; };
        if (test && test->termsCovered == settings::kYearlyMode) {
            return line(u"年間\t\t\t\t\t"_qs) + description;
        }
        if (test && test->termsCovered == settings::kVolumeMode) {
            return volumeLines(same);
        }
        return termLines(same);
    }
    const auto slot = [&](int code) { return describeSlot(subject, code); };
    // Outside yearly mode each line reads its own slot, and a mode other than the volume mode
    // falls to the term lines.
    return subject.mode == settings::kVolumeMode ? volumeLines(slot) : termLines(slot);
}

// Review prints sit among the model's subjects and are told apart by code alone. Both loops of
// NewClassSummary ask this, so a used subject lands in exactly one of the two sections.
bool isReviewPrint(int code) {
    return code == kJapaneseReview || code == kArithmeticReview;
}

}  // namespace

QString DescribeTest(const _stTestInfo* test) {
    // Null counts as a test from elsewhere: the text starts with 自作(他社), gives なし as the kind and
    // leaves the textbook out.
    QString text = test && test->filedPublisher == settings::kMakerPublisher
                       ? common::makerName() + QString(kMakerPadding, u' ')
                       : u"自作(他社)"_qs;
    text += u"\t\tテスト種類："_qs;
    text += test && !test->testKindName.isEmpty() ? test->testKindName : u"なし"_qs;
    if (test && !test->textbookName.isEmpty()) {
        text += u"\t\t教科書会社：　"_qs + test->textbookName;
    }
    return text;
}

QString NewClassSummary(int grade, const QString& className, const QString& teacherName,
                        const QString& termDivisionName, const settings::CTestSettings& model) {
    // Grade 3 with class name 1 gives "3年  1組", and the teacher's name follows on the next line.
    // The tabs rely on the tab stop that onInitDialog sets.
    QString text = QString::number(grade) + u"年  "_qs + className + u"組"_qs + kLineEnd + teacherName + u" 先生"_qs +
                   kLineEnd + kLineEnd + u"期区分\t\t\t\t\t：\t "_qs + termDivisionName + kLineEnd + kLineEnd +
                   u"テスト："_qs + kLineEnd;
    // Records whether the loop wrote a subject, so that an empty section reads なし instead of
    // staying blank. It is reset before the review prints.
    bool listed = false;
    for (const _stTestSubject& subject : model.subjects()) {
        if (!subject.used || isReviewPrint(subject.code)) {
            continue;
        }
        text += u'\t' + subject.name + u"： "_qs + subjectTests(subject) + kLineEnd;
        listed = true;
    }
    if (!listed) {
        text += u"\tなし"_qs + kLineEnd;
    }
    text += kLineEnd + u"学習の整理："_qs + kLineEnd;
    listed = false;
    for (const _stTestSubject& subject : model.subjects()) {
        if (!subject.used || !isReviewPrint(subject.code)) {
            continue;
        }
        // A review print's choice is read from the yearly slot without asking the subject's mode.
        // With nothing chosen, only 国語 or 算数 is written.
        const settings::_stTestTerm* yearly = subject.GetTermByCode(settings::kYearlySlot);
        const _stTestInfo* test = yearly ? yearly->GetSelectedTest() : nullptr;
        text += u'\t' + (subject.code == kJapaneseReview ? u"国語"_qs : u"算数"_qs) +
                (test ? test->textbookName : QString()) + kLineEnd;
        listed = true;
    }
    if (!listed) {
        text += u"\tなし"_qs + kLineEnd;
    }
    return text;
}

CNewClsExamCert::CNewClsExamCert(QWidget* parent, int grade, const QString& className, const QString& teacherName,
                                 int termDivision, int evaluationLevels, const settings::CTestSettings* model)
    : Dialog(kConfirmTemplate, platform::ui::WindowKind::Dialog, parent),
      m_grade(grade),
      m_className(className),
      m_teacherName(teacherName),
      m_termDivisionName(classdata::TermSystemName(termDivision)),
      m_evaluationLevelsName(classdata::EvaluationStepsName(evaluationLevels)),
      m_model(model) {}

bool CNewClsExamCert::onInitDialog() {
    app::ApplyControlFonts(*this, {{kConfirmText, kTextFont},
                                   {kSummaryEdit, kTextFont},
                                   {kCreateButton, kLabelFont},
                                   {kConfirmCancelButton, kLabelFont}});
    m_createButton.SubclassDlgItem(kCreateButton, this);
    m_cancelButton.SubclassDlgItem(kConfirmCancelButton, this);
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    if (auto* summary = itemAs<QPlainTextEdit>(kSummaryEdit)) {
        const platform::ui::DialogUnits units = platform::ui::DialogUnits::forFont(font());
        // The stop is kept in dialog units and converted with the dialog's font, so the columns
        // follow the size of the text.
        summary->setTabStopDistance(units.toPixelsX(kSummaryTabStopUnits));
        if (m_model) {
            summary->setPlainText(NewClassSummary(m_grade, m_className, m_teacherName, m_termDivisionName, *m_model));
        }
    }
    return true;
}

void CNewClsExamCert::showEvent(QShowEvent* event) {
    Dialog::showEvent(event);
    // A later show finds the list filled and does not start the loading again. The first show
    // always fills it, because the last name below does not depend on the grade.
    if (!m_preloads.isEmpty()) {
        return;
    }
    for (const std::optional<QString>& name :
         {common::GetUnitMasterFileName(m_grade), common::GetUnitPointMasterFileName(m_grade),
          common::GetUnitSentenceMasterFileName(m_grade), std::optional<QString>(settings::kTermEndMasterName)}) {
        if (name) {
            m_preloads << *name;
        }
    }
    m_preloaded = 0;
    post(kPreloadMessage);
}

long CNewClsExamCert::onMessage(int message, const std::any& payload) {
    // A preload message that comes after the last file goes to the base class, which keeps the
    // index below within the list.
    if (message != kPreloadMessage || m_preloaded >= m_preloads.size()) {
        return Dialog::onMessage(message, payload);
    }
    // The index advances before the next message is posted. With four names, showEvent posts the
    // first message and this method the other three.
    store::MyXmlRWApp::LoadXML(common::GetBaseArchivePath(), m_preloads.at(m_preloaded++));
    if (m_preloaded < m_preloads.size()) {
        post(kPreloadMessage);
    }
    return 0;
}

void CNewClsExamCert::onCommand(int id, int code) {
    if (id == kCreateButton) {
        onOK();
    } else if (id == kConfirmCancelButton) {
        onCancel();
    } else {
        Dialog::onCommand(id, code);
    }
}

void CNewClsExamCert::onOK() {
    endDialog(kCreate);
}

void CNewClsExamCert::onCancel() {
    endDialog(kCancelled);
}

}  // namespace accounts
