/*
 * Gives the per-pupil sheets their pages, fonts, heading text and the final step that brings a
 * built page to the screen. The caller sets the pupil, the period and the kind of output before a
 * build, and that state holds until it is changed. SetupExtras reads the range flag to decide
 * whether the view is touched at all.
 */
#include "records/sheets/CReportPersonalBase.h"

#include "classcontext/CClassContext.h"
#include "records/sheets/SheetFontStyles.h"
#include "reports/engine/ReportConstants.h"
#include "reports/engine/ReportView.h"

#include <array>

namespace records {

using namespace reports;

namespace {

// One font of the book: the slot number by which cells refer to it, with its size and style.
struct FontSlot {
    int slot;
    int size;  // tenths of a point
    int style;
};

// Sizes are in tenths of a point, so 96 means 9.6 points. The array's length is fixed at ten, so
// adding a font means changing it too.
constexpr std::array<FontSlot, 10> kPersonalFonts{{{0, 96, kSheetPlain},
                                                   {1, 96, kSheetSecondFace},
                                                   {2, 67, kSheetSecondFace},
                                                   {3, 142, kSheetBold},
                                                   {4, 107, kSheetBold},
                                                   {5, 100, kSheetBold},
                                                   {6, 60, kSheetBold},
                                                   {7, 76, kSheetPlain},
                                                   {8, 100, kSheetPlain},
                                                   {9, 76, kSheetSecondFace}}};

constexpr int kFullZoom = 100;

}  // namespace

// The pupil starts as the current one stored in the class's screen values and stays so until
// SetPupil is called.
CReportPersonalBase::CReportPersonalBase(CReportBook& book, const ReportSource& source, ReportView* view,
                                         const PupilSheetOwner& owner)
    : CReportBase(book, source, view),
      m_owner(owner),
      m_pupilId(source.context.screen().values.Number(classcontext::kRowCurrentPupil)) {
    for (int page = 0; page < kPupilPages; ++page) {
        book.InsertPage(page);
    }
}

int CReportPersonalBase::BuildPage(int page) {
    // Pages 0 to 98 exist. Any other number returns 1 before the print settings or the page are
    // touched.
    if (page < 0 || page >= kPupilPages) {
        // No page of the book stands for that attendance number.
        return 1;
    }
    SetPrintDateAndPageNumber(true, false);
    return CReportBase::BuildPage(page);
}

int CReportPersonalBase::SetupFonts() {
    for (const FontSlot& f : kPersonalFonts) {
        book()->SetFontSlot(f.slot, f.size, f.style);
    }
    return 0;
}

int CReportPersonalBase::SetupExtras() {
    // The flag must be tested before the zoom and ShowBuiltPage, or a range output would replace
    // the page on the screen with each pupil in turn.
    if (m_rangeOutput) {
        // A range page goes to paper or a file only: the view keeps showing the shown pupil.
        book()->RecalcPage(currentPage());
        return 0;
    }
    // The sheet may have been made without a view, in which case there is no zoom to set.
    if (view()) {
        view()->SetZoom(kFullZoom);
    }
    ShowBuiltPage(currentPage());
    return 0;
}

// The roster is checked before the lookup, so a class without active pupils gives an empty heading
// instead of one with blank parts.
QString CReportPersonalBase::PupilHeading(int pupilId) const {
    const classcontext::CClassRoster& roster = classContext().roster();
    if (!roster.HasActivePupils()) {
        return {};
    }
    const classcontext::_stPupilInfo& pupil = roster.FindByPupilId(pupilId);
    const classcontext::ClassHeader& header = classContext().screen().header;
    return QStringLiteral("%1年%2組%3番 %4")
        .arg(header.grade)
        .arg(header.className)
        .arg(pupil.attendanceNo)
        .arg(pupil.name);
}

// The brackets are added even when the index lies outside the list: index 3 with three terms gives
// the text followed by ＜＞. The flag chooses which of the screen's two term lists the index refers
// to.
QString CReportPersonalBase::AppendTermName(int termIndex, const QString& text, bool secondList) const {
    const classcontext::ClassScreenSettings& screen = classContext().screen();
    const std::vector<classcontext::_stTermInfo>& terms = secondList ? screen.termSelectionCopy : screen.termSelection;
    const QString name =
        termIndex >= 0 && termIndex < static_cast<int>(terms.size()) ? terms[termIndex].termName : QString();
    return text + u"＜"_qs + name + u"＞"_qs;
}

}  // namespace records
