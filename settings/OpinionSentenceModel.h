#pragma once

#include <QString>

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace settings {

// A standard sentence of a viewpoint and evaluation grade.
struct OpinionSentence {
    int viewpointCode = 0;
    QString letter;       // 評価区分, A-E
    QString text;         // 所見, up to 52 characters, line breaks CR LF
    int rank = 0;         // the viewpoint's ランク within the unit (unit sentences)
    QString termEndCode;  // 期末所見コード (term-end sentences); empty until a row exists
};

struct OpinionTermEntry {
    int termCode = 0;
    QString testCode;  // a registered test serving the term; empty when none does
    std::vector<OpinionSentence> sentences;
};

struct OpinionUnitEntry {
    QString unitCode;
    QString baseUnitCode;
    QString unitName;
    bool noMaster = false;  // self-made without a test: the master has no sentences for it
    std::vector<OpinionSentence> sentences;
};

struct OpinionSubject {
    int subjectCode = 0;
    QString name;
    std::vector<OpinionTermEntry> terms;
    std::vector<OpinionUnitEntry> units;
};

struct ViewpointName {
    int viewpointCode = 0;
    QString name;
};

inline constexpr int kUnitSentences = 0;
inline constexpr int kTermEndSentences = 1;
inline constexpr int kSentenceChars = 52;

// The standard sentences the opinion-sentence settings screen edits: every listed subject with its term and unit
// entries, filled by CDbViewPointData::Load, and the selection, which follows the class context's current subject,
// term position and unit.
class OpinionSentenceModel {
public:
    explicit OpinionSentenceModel(classcontext::CClassContext* context = nullptr) : m_context(context) {}

    std::vector<OpinionSubject> subjects;
    std::vector<ViewpointName> viewpointNames;
    int kind = kUnitSentences;
    int selectedSubject = 0;
    int selectedUnit = 0;

    classcontext::CClassContext* context() const { return m_context; }
    void SelectSubject(int position);
    void SelectUnit(int position);
    void SelectTerm(int position);
    // The class context's current term position; 0 when it lies outside its term list.
    int GetTermPosition() const;
    void InitSelection();
    // The kind of sentences the screen showed last in this class, kept with the class's screen settings.
    int RememberedKind() const;
    // Shows the kind and remembers it for the class.
    void RememberKind(int chosen);
    int FindSubjectIndex(int subjectCode) const;
    // The term entry of a term position: the position itself with three terms; 前期 and 後期 (positions 0, 1)
    // address the entries of 期コード 4 and 5 with two.
    int TermEntryOfPosition(int position) const;
    // The sentences shown for the selection; null without subjects.
    std::vector<OpinionSentence>* Shown();
    const OpinionSubject* subject() const;
    QString ViewpointNameOf(int viewpointCode) const;

    // Write the selected unit's (term's) sentences into "class.xml" and save; true when saved. When not, nothing of
    // it stays in the loaded document.
    [[nodiscard]] bool SaveUnitSentences();
    [[nodiscard]] bool SaveTermEndSentences();

private:
    classcontext::CClassContext* m_context;
};

// 期末所見コード of a new row: nine digits of publisher, grade, term and viewpoint, then the grade letter.
QString TermEndSentenceCode(int publisher, int grade, int termCode, int viewpointCode, const QString& letter);
// A stored or master text as the screen shows it: line breaks CR LF.
QString NormaliseLineBreaks(QString text);

}  // namespace settings
