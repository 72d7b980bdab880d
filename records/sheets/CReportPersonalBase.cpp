#include "records/sheets/CReportPersonalBase.h"

#include "classcontext/CClassContext.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/ReportConstants.h"

#include <array>

namespace records {

using namespace reports;

namespace {

struct FontSlot {
    int slot;
    int size;  // tenths of a point
    int style;
};

constexpr int kFirstFace = kSlotFirstFace;
constexpr int kSecondFace = 0;
constexpr int kBold = kSlotBold | kSlotFirstFace;

constexpr std::array<FontSlot, 10> kPersonalFonts{{{0, 96, kFirstFace},
                                                   {1, 96, kSecondFace},
                                                   {2, 67, kSecondFace},
                                                   {3, 142, kBold},
                                                   {4, 107, kBold},
                                                   {5, 100, kBold},
                                                   {6, 60, kBold},
                                                   {7, 76, kFirstFace},
                                                   {8, 100, kFirstFace},
                                                   {9, 76, kSecondFace}}};

constexpr int kFullZoom = 100;
constexpr double kAutomaticMargin = -1;

}  // namespace

CReportPersonalBase::CReportPersonalBase(CExReport* control, const classcontext::CClassContext& context,
                                         const PupilSheetOwner& owner)
    : CReportBase(control),
      m_context(context),
      m_owner(owner),
      m_pupilId(context.screen().values.Number(classcontext::kRowCurrentPupil)) {
    if (this->control()) {
        for (int page = 0; page < kPupilPages; ++page) {
            this->control()->InsertPage(page);
        }
    }
}

int CReportPersonalBase::BuildPage(int page) {
    if (CExReport* r = control()) {
        r->SetPrintDateAndPageNumber(true, false);
        r->SetMargins(kAutomaticMargin, kAutomaticMargin, kAutomaticMargin, kAutomaticMargin);
    }
    return CReportBase::BuildPage(page);
}

int CReportPersonalBase::SetupFonts() {
    if (CExReport* r = control()) {
        for (const FontSlot& f : kPersonalFonts) {
            r->SetFontSlot(f.slot, f.size, f.style);
        }
    }
    return 0;
}

int CReportPersonalBase::SetupExtras() {
    CExReport* r = control();
    if (!r) {
        return 0;
    }
    if (!m_rangeOutput) {
        r->SetCurrentPage(currentPage(), true);
        r->UpdateScrollBars(currentPage());
        r->RecalcPage(currentPage());
    }
    r->SetZoom(kFullZoom);
    r->Refresh();
    return 0;
}

QString CReportPersonalBase::PupilHeading(int pupilId) const {
    const classcontext::CClassRoster& roster = m_context.roster();
    if (!roster.HasActivePupils()) {
        return {};
    }
    const classcontext::_stPupilInfo& pupil = roster.FindByPupilId(pupilId);
    const classcontext::ClassHeader& header = m_context.screen().header;
    return QStringLiteral("%1年%2組%3番 %4")
        .arg(header.grade)
        .arg(header.className)
        .arg(pupil.attendanceNo)
        .arg(pupil.name);
}

QString CReportPersonalBase::AppendTermName(int termIndex, const QString& text, bool secondList) const {
    const classcontext::ClassScreenSettings& screen = m_context.screen();
    const std::vector<classcontext::_stTermInfo>& terms = secondList ? screen.termSelectionCopy : screen.termSelection;
    const QString name =
        termIndex >= 0 && termIndex < static_cast<int>(terms.size()) ? terms[termIndex].termName : QString();
    return text + u"＜"_qs + name + u"＞"_qs;
}

}  // namespace records
