#pragma once

#include "store/XmlTableCursor.h"

#include <QString>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace classdata {

// One computed term-end result of a pupil for a viewpoint of a subject.
struct TermViewpointRecord {
    int pupilId = 0;        // 児童管理番号
    int viewpointCode = 0;  // 観点コード
    int termCode = 0;       // 期コード
    int subjectCode = 0;    // 教科コード
    int extra = 0;
    int scoreTotal = 0;
    int fullMarksTotal = 0;
    double value = 0;  // the rate in percent
    QString mark;      // up to one character; empty for no mark
};

// Computes the term-end viewpoint results of the class whose "class.xml" the cursor is open on: one record per
// active pupil, viewpoint and term, and for the year (term 0); `extra` is the number of units counted. The individual
// records install it.
using TermViewpointComputation = std::function<std::vector<TermViewpointRecord>(
    const classcontext::CClassContext& context, store::XmlTableCursor& classDocument)>;
void InstallTermViewpointComputation(TermViewpointComputation computation);
bool HasTermViewpointComputation();

// The open class's term-end viewpoint results, which the report screens read.
class CTermViewpointResults {
public:
    struct Row {
        int pupilId = 0;
        int viewpointCode = 0;
        int termCode = 0;
        int extra = 0;
        int scoreTotal = 0;
        int fullMarksTotal = 0;
        double value = 0.0;
        int subjectCode = 0;
        QString mark;
    };

    void Clear();
    // Refills the table from the class (by default the open one). Throws store::CExceptionAppDb when "class.xml"
    // cannot be read: the table stays as it was.
    void Load(classcontext::CClassContext* context = nullptr);

    // The first row of the pupil, subject, term and viewpoint: its mark ("-" when there is none or it is empty),
    // its score total and its full-marks total (-1 when there is none).
    QString GetMark(int pupilId, int subjectCode, int termCode, int viewpointCode) const;
    int GetScore(int pupilId, int subjectCode, int termCode, int viewpointCode) const;
    int GetFullScore(int pupilId, int subjectCode, int termCode, int viewpointCode) const;

    const std::vector<Row>& rows() const { return m_rows; }

private:
    using Key = std::tuple<int, int, int, int>;
    const Row* find(int pupilId, int subjectCode, int termCode, int viewpointCode) const;

    std::vector<Row> m_rows;
    std::map<Key, size_t> m_firstRow;
};

inline constexpr char16_t kNoMark[] = u"-";

}  // namespace classdata
