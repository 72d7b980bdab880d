#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace subjectdata {

// What a combo box of a choice lists, and which of the items is current (-1 when it lists none).
struct ComboChoice {
    QStringList items;
    int current = -1;
};

// How a subject check box stands; without a caption it keeps its own.
struct SubjectCheckState {
    std::optional<QString> caption;
    bool checked = false;
    bool enabled = false;
};

// The subject, term and unit choice of the per-pupil screens, the class score-grade editor and the sentence editors
// over the class context: what their combo and check boxes offer and which subject, term and unit are current. It
// shows nothing: the screens put its choices into their boxes (subjectdata/choice).
class CIndRepCommonUtility {
public:
    explicit CIndRepCommonUtility(classcontext::CClassContext& context) : m_context(context) {}

    // The subjects that have a used test other than a self-made one and are assigned to the user; the current
    // subject becomes current among them (the first when the current one is not among them).
    ComboChoice ListSubjects();
    // The subject at that place becomes current, its first unit with it.
    void SelectSubject(int index);
    // The 教科コード of the subject at that place; -1 when there is none.
    int GetSubjectCode(int index) const;

    // The class's terms; a current term outside the list becomes the first.
    ComboChoice ListTerms();
    // The tallied used units of the current subject in the current term (every term); the current unit stays current
    // (the first when it is not among them) and the current unit index follows.
    ComboChoice ListTermUnits();
    ComboChoice ListUnits();
    // A subject box: captioned with the subject's name when the class knows the subject; checked as asked and
    // enabled only when the class uses it, else unchecked and disabled.
    static SubjectCheckState SubjectCheckOf(const classcontext::CClassContext& context, int subjectCode, bool checked);
    // The class shows 漢字 and 言葉 merged into 言語.
    bool IsLanguageMerged() const;

private:
    ComboChoice listUnits(bool termOnly);
    void makeCurrent(int subjectCode);

    classcontext::CClassContext& m_context;
};

}  // namespace subjectdata
