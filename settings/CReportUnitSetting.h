#pragma once

#include "classcontext/ClassRecords.h"
#include "classdata/ClassRows.h"
#include "reports/book/CReportBase.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace settings {

// A standard opinion sentence of a unit (標準単元所見文): for the viewpoint row of the rank and viewpoint code, and
// the stored evaluation letter.
struct StdUnitOpinion {
    QString unitCode;
    int rank = 0;
    int viewpointCode = 0;
    QString mark;
    QString sentence;
};

// What the unit sheet of one subject is built from: the class's units by term slot, its viewpoint rows and
// standard opinions, and the class texts.
struct UnitSheetSource {
    std::array<std::vector<const classcontext::_stClassUnit*>, 3> units;
    std::vector<const classcontext::_stUnitPointEval*> criteria;  // every row of the class, in the class's order
    std::vector<StdUnitOpinion> opinions;
    // The units' lock flags as the class stores them, by 単元コード: the context's are the login's, and a file that
    // leaves the class carries the class's own.
    std::map<QString, classdata::StoredUnitLocks> storedLocks;
    bool twoTerms = false;
    int grade = 0;
    QString className;
};

// Reads the subject's units of the three term slots, their stored locks, the viewpoint rows and the standard opinions
// of the open class ("class.xml" of its archive).
UnitSheetSource LoadUnitSheetSource(const classcontext::CClassContext& context, int subjectCode);

// The unit settings of one subject as the exchange sheet: a row per unit of the chosen terms with its settings,
// up to five viewpoints with their settings and opinions, and for subject 10 up to five language blocks. The
// column order and headings are the format the unit settings import reads back.
class CReportUnitSetting : public reports::CReportBase {
public:
    CReportUnitSetting(reports::CReportBook& book, const reports::ReportSource& source,
                       reports::ReportView* view = nullptr);

    // The owner sets these before each build.
    int subjectCode = 0;
    std::array<bool, 3> termFlags{true, true, true};
    UnitSheetSource source;

    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupBody() override;

    // The sentence for the viewpoint row and the stored letter ("A", "B", "C"); empty when there is none.
    QString FindStandardOpinion(const classcontext::_stUnitPointEval& row, const QString& mark) const;
    int rowCount() const;
    int columnCount() const;

private:
    std::vector<const classcontext::_stUnitPointEval*> viewpointRows(const QString& unitCode) const;
};

inline constexpr int kUnitSheetColumns = 44;
inline constexpr int kUnitSheetLanguageColumns = 64;
inline constexpr int kLanguageSubject = 10;
inline constexpr char16_t kTooManyViewpointsMessage[] =
    u"観点が5つを超える単元があります。\n6つ目からの観点は出力されません。";

}  // namespace settings
