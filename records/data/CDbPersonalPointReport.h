#pragma once

#include "records/data/CDbTermEndPointEval.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace records {

// A viewpoint (code and name) or a rate of one (code and percent, truncated).
struct _stPointReportItem {
    int viewpointCode = 0;
    QString viewpointName;  // up to 12; empty in rate items
    int value = 0;
};

// What the attitude's row prints of a pupil's record: its computed mark, when that is a letter. The row prints it
// whether or not the sheet shows the attitude's rate.
QString AttitudeRowMark(const _stTermEndPointRecord& record);

inline constexpr int kPointReportBlocks = 10;
inline constexpr int kPointReportColumns = 4;

// One subject of the viewpoint report: per period column (the terms, then the year) the marks and opinions, the
// class averages and the pupil's rates, and the subject's viewpoints in display order.
struct _stPointReportSubject {
    int subjectCode = -1;  // -1 the block holds no subject
    std::array<std::vector<_stTermEndPointRecord>, kPointReportColumns> marks;
    std::array<std::vector<_stPointReportItem>, kPointReportColumns> classAverages;
    std::array<std::vector<_stPointReportItem>, kPointReportColumns> pupilRates;
    std::vector<_stPointReportItem> viewpoints;
};

// Everything the viewpoint diagnosis sheet and the mini report card show of one pupil. A view keeps one per
// attendance number; the class averages are computed by the first one loaded and copied into the others.
class CDbPersonalPointReport : public CDbTermEndPointEval {
public:
    explicit CDbPersonalPointReport(classcontext::CClassContext* context = nullptr);

    // The subjects (at most ten) and their viewpoints of the class's grade; with `keep` nothing is read again once
    // loaded. 1, or 0 when "class.xml" cannot be read.
    int LoadSubjectPoints(bool keep);
    // The pupil shown: rates, marks and opinions, and the class averages (copied from `first` when given).
    int LoadPupilReport(int pupilId, const CDbPersonalPointReport* first);
    // A pupil of a range output.
    int LoadPupilReportShared(const CDbPersonalPointReport* first, int pupilId);
    void LoadRates(int pupilId);
    void LoadClassAverages();
    void LoadMarksAndOpinions(int pupilId);
    void CopyClassAverages(const CDbPersonalPointReport* first);

    // The column of a period: 1 and 4 → 0, 2 and 5 → 1, 3 → 2, 0 (or the whole year) → the number of terms.
    std::optional<int> ColumnOfTerm(int termCode, bool wholeYear) const;

    const std::array<_stPointReportSubject, kPointReportBlocks>& blocks() const { return m_blocks; }
    // The block of the subject; null when it has none.
    const _stPointReportSubject* FindBlock(int subjectCode) const;
    // Some pupil an output carries has a term-end sentence of his own stored for the viewpoint in the block's column.
    bool StoresAnOpinion(int subjectCode, int column, int viewpointCode) const;
    // Some pupil an output carries has a mark on the attitude's row of the block's column (read with the class
    // averages, and copied with them).
    bool MarksAnAttitude(int subjectCode, int column, int viewpointCode) const;
    // Some pupil an output carries has a rate of the viewpoint in the block's column (read with the class averages,
    // which take every pupil's, and copied with them).
    bool RatesForACarriedPupil(int subjectCode, int column, int viewpointCode) const;

    bool loaded = false;
    bool opinionsLoaded = false;
    bool averagesPresent = false;
    // Forgets everything loaded (a reload of the view).
    void ClearFlags() { loaded = opinionsLoaded = averagesPresent = false; }

private:
    _stPointReportSubject* block(int subjectCode);
    void fileRates(const std::vector<_stPointEvalResult>& results, bool wholeYear, bool classAverages);
    void fileMarks(const std::vector<_stPointEvalResult>& results, bool wholeYear, bool withRates);
    void loadMarkedAttitudes();
    // The class's stored sentences, each with the subject and column it is shown in.
    void readStoredOpinions(const std::function<void(int subjectCode, int column, _stTermEndPointRecord&&)>& take);

    std::array<_stPointReportSubject, kPointReportBlocks> m_blocks;
    std::set<std::tuple<int, int, int>> m_storedOpinions;   // (subject, column, viewpoint)
    std::set<std::tuple<int, int, int>> m_markedAttitudes;  // (subject, column, viewpoint)
    std::set<std::tuple<int, int, int>> m_carriedRates;     // (subject, column, viewpoint)
};

}  // namespace records
