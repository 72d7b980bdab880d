/*
 * Lets the teacher choose the subjects and viewpoints of a mini report card in a dialog that works
 * on the caller's MiniReportOptions. onInitDialog fills the controls from the options, clicks
 * change the controls alone, and StoreOptions copies them back on apply, on save and close, or on
 * a yes to the question asked when closing. m_edited remembers clicks not yet stored and decides
 * whether that question comes. The tables tie it together: a column's place is its bit in the
 * subject mask, and a viewpoint box's place is its index in the options.
 */
#include "records/views/CIndRepMiniRepSubject.h"

#include "app/ControlFonts.h"
#include "app/ProgramIcon.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"

#include <QAbstractButton>

namespace records::views {

namespace {
namespace subjectswitch {

constexpr int kMergeCheck = 1959;
constexpr int kAttitudeCheck = 9950;
constexpr int kApplyButton = 9977;
constexpr int kCancelButton = 10002;
constexpr int kSaveCloseButton = 9978;
constexpr int kKanjiBox = 9955;
constexpr int kWordsBox = 9956;
constexpr int kLanguageBox = 9957;
constexpr int kLanguageGroup = 9976;
constexpr int kAttitudeGroup = 9975;
constexpr int kLabelFont = 1;
// The apply, cancel and save buttons come first, then a select and clear pair for each column.
// Entry i is attached to m_buttons[i], so that array needs at least as many places as this one.
constexpr std::array kButtons = {9977, 10002, 9978, 9979, 5571, 5572, 5573, 5574, 5575, 5576, 5577, 5578, 5579};

// Each viewpoint box and the viewpoint it stands for.
struct ViewpointBox {
    int box;
    int viewpoint;
};
// Entry i belongs to MiniReportOptions::viewpoints[i]: loading and storing go by place, not by
// code, so moving a row would give its tick to another viewpoint. The box numbers do not rise with
// the codes: 9959 stands for 201 and 9958 for 202.
constexpr std::array<ViewpointBox, kMiniReportViewpoints> kViewpointBoxes{{
    {9951, 101}, {9952, 102}, {9953, 103}, {9954, 104},  {9955, 151},  {9956, 152}, {9957, 105}, {9959, 201},
    {9958, 202}, {9960, 203}, {9961, 204}, {9962, 301},  {9969, 302},  {9963, 303}, {9964, 304}, {9965, 401},
    {9968, 402}, {9966, 403}, {9967, 404}, {10665, 504}, {10666, 505}, {9983, 506},
}};

// Gives the place of a box in the table, 4 for box 9955, or -1 for a control that is no viewpoint
// box.
int FlagIndex(int box) {
    for (size_t i = 0; i < kViewpointBoxes.size(); ++i) {
        if (kViewpointBoxes[i].box == box) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace subjectswitch
}  // namespace

// Two rules of place hold here. Column i answers to bit 1 << i of the subject mask, as in
// MiniReportOptions::SubjectBit. The first viewpoint box of a column is its attitude box, which
// the code reaches with front() and which follows the attitude check as well as its subject.
const std::array<CIndRepMiniRepSubject::Column, 5>& CIndRepMiniRepSubject::columns() {
    // In the order of the subject mask's bits.
    static const std::array<Column, 5> kColumns{{
        {10, 9970, 9971, 9979, 5571, {9951, 9952, 9953, 9954, 9955, 9956, 9957}},
        {20, 1187, 9972, 5572, 5573, {9959, 9958, 9960, 9961}},
        {30, 1188, 9973, 5574, 5575, {9962, 9969, 9963, 9964}},
        {40, 1189, 9974, 5576, 5577, {9965, 9968, 9966, 9967}},
        {50, 10255, 10256, 5578, 5579, {10665, 10666, 9983}},
    }};
    return kColumns;
}

// The options are held by reference and written in place, so they have to outlive the dialog.
CIndRepMiniRepSubject::CIndRepMiniRepSubject(MiniReportOptions& options, const classcontext::CClassContext& context,
                                             QWidget* parent)
    : Dialog(kMiniReportSwitchTemplate, platform::ui::WindowKind::Dialog, parent),
      m_options(options),
      m_context(context) {}

// A control that does not exist counts as not ticked, and setChecked passes over it in the same
// way.
bool CIndRepMiniRepSubject::isChecked(int id) const {
    const auto* b = itemAs<QAbstractButton>(id);
    return b && b->isChecked();
}

void CIndRepMiniRepSubject::setChecked(int id, bool checked) {
    if (auto* b = itemAs<QAbstractButton>(id)) {
        b->setChecked(checked);
    }
}

bool CIndRepMiniRepSubject::classHas(const Column& column) const {
    return m_context.HasSubject(column.subjectCode);
}

bool CIndRepMiniRepSubject::onInitDialog() {
    using namespace subjectswitch;
    for (size_t i = 0; i < kButtons.size(); ++i) {
        m_buttons[i].SubclassDlgItem(kButtons[i], this);
    }
    std::vector<app::ControlFont> fonts;
    for (const Column& c : columns()) {
        for (const int id : {c.subjectBox, c.group, c.selectAll, c.clearAll}) {
            fonts.push_back({id, kLabelFont});
        }
        for (const int id : c.viewpointBoxes) {
            fonts.push_back({id, kLabelFont});
        }
    }
    for (const int id : {kMergeCheck, subjectswitch::kAttitudeCheck, subjectswitch::kLanguageGroup, kAttitudeGroup,
                         kApplyButton, kCancelButton, kSaveCloseButton}) {
        fonts.push_back({id, kLabelFont});
    }
    app::ApplyControlFonts(*this, fonts);
    app::UseProgramIcon(*this);
    m_edited = false;

    setChecked(kMergeCheck, m_options.languageCombined);
    // The combined box takes the place of the two separate ones, so either the pair or the single
    // box is visible. Hidden boxes keep their ticks and are stored like the others.
    showItem(kKanjiBox, !m_options.languageCombined);
    showItem(kWordsBox, !m_options.languageCombined);
    showItem(kLanguageBox, m_options.languageCombined);
    for (size_t i = 0; i < kViewpointBoxes.size(); ++i) {
        setChecked(kViewpointBoxes[i].box, m_options.viewpoints[i]);
    }
    for (size_t i = 0; i < columns().size(); ++i) {
        const Column& c = columns()[i];
        const int bit = 1 << i;
        if (!classHas(c)) {
            // A subject the class lacks stays off whatever the block says.
            m_options.subjectMask &= ~bit;
            setChecked(c.subjectBox, false);
            for (const int id : {c.subjectBox, c.group}) {
                enableItem(id, false);
            }
            enableColumn(c, false);
            for (const int id : c.viewpointBoxes) {
                setChecked(id, false);
            }
            showItem(c.viewpointBoxes.front(), true);
            // Without the language subject the merge is taken back as well, and the column shows
            // its separate boxes, switched off.
            if (c.subjectCode == kMiniReportSubjects.front()) {
                enableItem(kMergeCheck, false);
                setChecked(kMergeCheck, false);
                showItem(kKanjiBox, true);
                showItem(kWordsBox, true);
                showItem(kLanguageBox, false);
            }
            continue;
        }
        const bool on = (m_options.subjectMask & bit) != 0;
        setChecked(c.subjectBox, on);
        enableColumn(c, on);
    }
    setChecked(subjectswitch::kAttitudeCheck, m_options.attitudeShown);
    // A second pass is needed because enableColumn ran above before the attitude check had its
    // value. With attitudes shown and a mask of 5 (bits 0 and 2), the first boxes of columns 0 and
    // 2, 9951 and 9962, are enabled if the class has both subjects. With attitudes not shown, the
    // first box of every column loses its tick.
    for (size_t i = 0; i < columns().size(); ++i) {
        const Column& c = columns()[i];
        const bool on = m_options.attitudeShown && classHas(c) && (m_options.subjectMask & (1 << i)) != 0;
        enableItem(c.viewpointBoxes.front(), on);
        if (!m_options.attitudeShown) {
            setChecked(c.viewpointBoxes.front(), false);
        }
    }
    return true;
}

// Changes what can be clicked, not what is ticked: a subject switched off and on again finds its
// viewpoints as they were. The loop starts at 1 because the first box also needs the attitude
// check.
void CIndRepMiniRepSubject::enableColumn(const Column& column, bool enable) {
    using namespace subjectswitch;
    enableItem(column.selectAll, enable);
    enableItem(column.clearAll, enable);
    for (size_t k = 1; k < column.viewpointBoxes.size(); ++k) {
        enableItem(column.viewpointBoxes[k], enable);
    }
    enableItem(column.viewpointBoxes.front(), enable && isChecked(subjectswitch::kAttitudeCheck));
    if (column.subjectCode == kMiniReportSubjects.front()) {
        enableItem(kMergeCheck, enable);
    }
}

// The combined box is ticked when at least one of the two separate boxes is: the first ticked and
// the second not gives a tick. The separate boxes are left alone, so undoing the merge brings
// their own choice back.
void CIndRepMiniRepSubject::followMerge() {
    using namespace subjectswitch;
    setChecked(kLanguageBox, isChecked(kKanjiBox) || isChecked(kWordsBox));
}

// Selecting and clearing differ: selecting passes over disabled boxes, clearing unticks them too.
// Hidden boxes are not passed over, so in the language column the separate and the combined boxes
// change together whichever are visible.
void CIndRepMiniRepSubject::selectAll(const Column& column, bool on) {
    for (const int id : column.viewpointBoxes) {
        // A disabled box (the attitude box while attitudes are not shown) is left as it is.
        const QWidget* box = item(id);
        if (on && box && !box->isEnabled()) {
            continue;
        }
        setChecked(id, on);
    }
}

void CIndRepMiniRepSubject::onAttitude() {
    using namespace subjectswitch;
    const bool on = isChecked(subjectswitch::kAttitudeCheck);
    for (const Column& c : columns()) {
        const int box = c.viewpointBoxes.front();
        // Switching on reaches just the subjects that the class has and that are ticked; switching
        // off clears every column. A subject ticked afterwards gets its attitude box enabled by
        // enableColumn, but not ticked.
        if (on) {
            if (classHas(c) && isChecked(c.subjectBox)) {
                enableItem(box, true);
                setChecked(box, true);
            }
        } else {
            enableItem(box, false);
            setChecked(box, false);
        }
    }
}

// Reads the ticks of disabled and hidden boxes too, so the viewpoints of a subject that is off are
// kept for later. Ticked subjects in columns 0 and 3 set bits 1 and 8, a mask of 9. Pupil, term,
// card kind, marker and title are not touched.
void CIndRepMiniRepSubject::StoreOptions() {
    using namespace subjectswitch;
    for (size_t i = 0; i < columns().size(); ++i) {
        const int bit = 1 << i;
        if (isChecked(columns()[i].subjectBox)) {
            m_options.subjectMask |= bit;
        } else {
            m_options.subjectMask &= ~bit;
        }
    }
    m_options.languageCombined = isChecked(kMergeCheck);
    m_options.attitudeShown = isChecked(subjectswitch::kAttitudeCheck);
    for (size_t i = 0; i < kViewpointBoxes.size(); ++i) {
        m_options.viewpoints[i] = isChecked(kViewpointBoxes[i].box);
    }
}

// Asks only when clicks are waiting, so closing after an apply goes through at once. Cancel keeps
// the dialog open; no drops what was clicked since the last store.
void CIndRepMiniRepSubject::onCancel() {
    if (m_edited) {
        const int answer = platform::ui::messageBox(
            this, QString::fromUtf16(kSwitchSaveQuestion), QString::fromUtf16(kSwitchSaveCaption),
            platform::ui::MessageIcon::Question, platform::ui::MessageButtons::YesNoCancel);
        if (answer == platform::ui::IDCANCEL) {
            return;
        }
        if (answer == platform::ui::IDYES) {
            StoreOptions();
        }
    }
    // Ends with IDOK even after a no, as the save button does, so the result does not tell the
    // caller whether anything was stored.
    endDialog(platform::ui::IDOK);
}

void CIndRepMiniRepSubject::onCommand(int id, int code) {
    using namespace subjectswitch;
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    // Controls with a task of their own are handled first. The two separate language boxes are
    // viewpoint boxes as well and must be caught here, since the test at the end would mark the
    // edit without updating the combined box.
    switch (id) {
        case kApplyButton:
            m_edited = false;
            StoreOptions();
            return;
        case kSaveCloseButton:
            m_edited = false;
            StoreOptions();
            endDialog(platform::ui::IDOK);
            return;
        case kCancelButton:
            onCancel();
            return;
        case kMergeCheck: {
            const bool merged = isChecked(kMergeCheck);
            showItem(kKanjiBox, !merged);
            showItem(kWordsBox, !merged);
            showItem(kLanguageBox, merged);
            // Runs when the merge is undone too, so a tick set by hand on the combined box gives
            // way to what the separate boxes say.
            followMerge();
            m_edited = true;
            return;
        }
        case kKanjiBox:
        case kWordsBox:
            followMerge();
            m_edited = true;
            return;
        case subjectswitch::kAttitudeCheck:
            onAttitude();
            m_edited = true;
            return;
        default:
            break;
    }
    for (const Column& c : columns()) {
        if (id == c.subjectBox) {
            enableColumn(c, isChecked(id));
            m_edited = true;
            return;
        }
        if (id == c.selectAll || id == c.clearAll) {
            selectAll(c, id == c.selectAll);
            m_edited = true;
            return;
        }
    }
    // The remaining viewpoint boxes affect no other control, so a click on one just counts as an
    // edit, even if it restores the earlier state.
    if (FlagIndex(id) >= 0) {
        m_edited = true;
    }
}

}  // namespace records::views
