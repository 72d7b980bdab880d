#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace classdata {
class CTermViewpointResults;
}  // namespace classdata

namespace records {

struct _stTermEndPointKind {
    int viewpointCode = -1;
    QString viewpointName;  // up to 12
    int subjectCode = -1;
};

// A written term-end opinion of 個別期末所見文2例.
struct _stIndTermEndOpi2 {
    int pupilId = -1;
    int subjectCode = -1;
    int termCode = -1;
    QString opinion;  // up to 255
    bool locked = false;
};

// A standard term-end sentence as the opinion store reads it (標準期末所見文).
struct _stTermEndSentence {
    int termCode = -1;
    int subjectCode = -1;
    int viewpointCode = -1;
    QString mark;
    QString sentence;
};

// The term-end opinions of the mini report cards: the written ones, or one composed from the sentences of the
// pupil's two best viewpoints.
class CIndRepTermEndOpinion {
public:
    explicit CIndRepTermEndOpinion(const classcontext::CClassContext& context) : m_context(context) {}

    // Reads the class's viewpoint kinds, written opinions and standard sentences; the marks, scores and full marks
    // come from `results`, which the caller keeps alive while it asks for opinions. A document that cannot be read
    // leaves the tables empty.
    void Load(const classdata::CTermViewpointResults* results);
    // The written opinion of the pupil, term and subject (its lock flag in `locked`), else the composed one.
    QString GetOpinion(int pupilId, int termCode, int subjectCode, bool* locked = nullptr) const;
    // The first standard sentence of the best viewpoint, a line break, and that of the second best. It may run to
    // 512 characters: whoever stores it cuts it to 255.
    QString MakeStandardOpinion(int pupilId, int termCode, int subjectCode) const;
    // Some pupil an output carries has an opinion written for the term in a chosen subject.
    bool HasWrittenOpinion(int termCode, const std::function<bool(int subjectCode)>& chosen) const;

private:
    const classcontext::CClassContext& m_context;
    const classdata::CTermViewpointResults* m_results = nullptr;
    std::vector<_stTermEndSentence> m_sentences;
    std::vector<_stIndTermEndOpi2> m_written;
    std::vector<_stTermEndPointKind> m_kinds;
};

}  // namespace records
