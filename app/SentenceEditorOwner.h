#pragma once

namespace app {

// The dialog ids of the per-pupil sentence editors, which the per-pupil views open through the screen registry.
inline constexpr int kUnitSentenceEditor = 208;
inline constexpr int kMiniReportSentenceEditor = 210;
inline constexpr int kPointSentenceEditor = 8017;

// What a view asks of the sentence editor it opens.
struct SentenceEditorRequest {
    int pupilId = -1;
    // 期コード; 0 the whole year.
    int termCode = 0;
    // 教科コード; -1 the class context's current subject.
    int subjectCode = -1;
    // The yearly-results editor (per-viewpoint sentences of the year), in place of the term editor.
    bool yearlyResults = false;
};

// A view that opens a sentence editor through the screen registry and tells it more than the class context does:
// the per-viewpoint editor's term and subject. An owner that is none opens the editors on the context's current
// pupil, term and subject. Neither side includes the other: the view reads its data again after the editor closed.
class SentenceEditorOwner {
public:
    virtual ~SentenceEditorOwner() = default;
    virtual SentenceEditorRequest SentenceEditorRequestOf() const = 0;
    // The editor saved sentences (once per save).
    virtual void SentencesSaved() {}
};

}  // namespace app
