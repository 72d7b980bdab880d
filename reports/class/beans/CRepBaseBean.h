#pragma once

#include <QString>

#include <vector>

namespace classcontext {
class CClassContext;
struct ClassHeaderTexts;
}  // namespace classcontext

namespace reports {

// One term of a report.
struct _stRepTerm {
    int code = 0;  // 期コード
    QString name;  // 期名
};

// One subject a report can show.
struct _stRepSubject {
    int code = 0;  // 教科コード
    QString name;  // 教科名
    // Tested with a published test: the largest テスト種類コード of its テスト情報 rows is not that of self-made
    // tests (also true without テスト情報 rows).
    bool flag = true;
};

// The base of every report's data: the class's terms, the subjects that can be reported, and the report header of
// the class context, through which the chosen period, term and subject travel between screens, builders and
// report definitions. While a bean lives, the context's current term position indexes its terms. Its subject list may
// leave out subjects of the class: its current subject is the context's, found by its code (none when the context
// names no subject, its first when it names one the list leaves out), and a subject chosen goes to the context by its
// code.
class CRepBaseBean {
public:
    explicit CRepBaseBean(classcontext::CClassContext& context);
    virtual ~CRepBaseBean();
    CRepBaseBean(const CRepBaseBean&) = delete;
    CRepBaseBean& operator=(const CRepBaseBean&) = delete;

    // The terms become the context's terms; the current term is the one the header names, else it stays, unless it
    // is no term of the list: then the first is.
    void LoadTerms();
    void AddTerm(const _stRepTerm& term);
    void ClearSubjects();
    // Appends the subject. Derived beans filter here.
    virtual void AddSubject(const _stRepSubject& subject);
    // The subjects of "class.xml" with a used test setting, in 教科種類 ランク order. Throws
    // store::CExceptionAppDb when a table cannot be read (the list is then empty).
    void LoadSubjects();
    // An index outside the list selects the first entry; nothing happens on an empty list. A subject chosen becomes
    // the class's current subject too.
    void SelectTerm(int index);
    void SelectSubject(int index);

    const std::vector<_stRepTerm>& terms() const { return m_terms; }
    const std::vector<_stRepSubject>& subjects() const { return m_subjects; }
    classcontext::ClassHeaderTexts& header() const { return m_header; }
    classcontext::CClassContext& context() const { return m_context; }
    int currentTermIndex() const;
    // The place in this list of the context's current subject: -1 when the context names none.
    int currentSubjectIndex() const;
    // Whether 「漢字」 and 「言葉」 are shown merged as 「言語」.
    bool mergeLanguage() const;

private:
    classcontext::CClassContext& m_context;
    classcontext::ClassHeaderTexts& m_header;
    std::vector<_stRepTerm> m_terms;
    std::vector<_stRepSubject> m_subjects;
};

}  // namespace reports
