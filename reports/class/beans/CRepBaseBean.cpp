#include "reports/class/beans/CRepBaseBean.h"

#include "classcontext/CClassContext.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <map>
#include <set>

namespace reports {

using namespace store::classxml;

CRepBaseBean::CRepBaseBean(classcontext::CClassContext& context)
    : m_context(context), m_header(context.GetHeaderTexts()) {
    m_header.subjectChanged = true;
}

CRepBaseBean::~CRepBaseBean() = default;

int CRepBaseBean::currentTermIndex() const {
    return m_context.screen().currentTermPosition();
}

// The context's current subject is the class's, by its place in the class's own list, which every screen reads; this
// list may leave out subjects that one holds (the distribution's leaves out those of the teacher's own tests), so the
// subject is looked up here by its code. A subject this list leaves out shows its first.
int CRepBaseBean::currentSubjectIndex() const {
    const classcontext::ClassScreenSettings& screen = m_context.screen();
    const int position = screen.currentSubjectPosition();
    if (position < 0 || position >= static_cast<int>(screen.classSubjects.size())) {
        return -1;
    }
    const int code = screen.classSubjects[static_cast<size_t>(position)].subjectCode;
    const auto found = std::find_if(m_subjects.begin(), m_subjects.end(),
                                    [code](const _stRepSubject& subject) { return subject.code == code; });
    return found == m_subjects.end() ? 0 : static_cast<int>(found - m_subjects.begin());
}

bool CRepBaseBean::mergeLanguage() const {
    return m_context.applicationState().languageAndKanji;
}

void CRepBaseBean::LoadTerms() {
    m_terms.clear();
    // A copy: AddTerm may not change the list it walks.
    const std::vector<classcontext::_stTermInfo> terms = m_context.screen().termSelection;
    for (const classcontext::_stTermInfo& term : terms) {
        AddTerm({term.termCode, term.termName});
    }
    // A term the class kept from a division it no longer has (3学期 after a change to two halves) would leave the
    // reports without a term: they start from the first.
    const int position = m_context.screen().currentTermPosition();
    if (position < 0 || position >= static_cast<int>(m_terms.size())) {
        SelectTerm(0);
    }
}

void CRepBaseBean::AddTerm(const _stRepTerm& term) {
    m_terms.push_back(term);
    if (term.name == m_header.termName) {
        m_context.screen().setCurrentTermPosition(static_cast<int>(m_terms.size()) - 1);
    }
}

void CRepBaseBean::ClearSubjects() {
    m_subjects.clear();
}

void CRepBaseBean::AddSubject(const _stRepSubject& subject) {
    m_subjects.push_back(subject);
}

void CRepBaseBean::LoadSubjects() {
    ClearSubjects();
    store::XmlTableCursor c;
    if (!c.Open(m_context.archivePath(), kDocument) || !c.Select(kTestSettingTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    std::set<int> usedSettings;
    for (; c.HasRow(); c.MoveNext()) {
        if (c.GetIntAt(kSettingUsedAt) == 1) {
            usedSettings.insert(c.GetIntAt(kSettingSubjectAt));
        }
    }
    if (!c.Select(kTestInfoTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    // The largest kind starts from 0, so a subject without テスト情報 rows counts as published.
    std::map<int, int> largestKind;
    for (; c.HasRow(); c.MoveNext()) {
        int& largest = largestKind[c.GetIntAt(kTestSubjectAt)];
        largest = std::max(largest, c.GetIntAt(kTestKindAt));
    }
    if (!c.Select(kSubjectKindsTable)) {
        throw store::CExceptionAppDb{};
    }
    c.SortByKeys({{store::SortKind::Number, kRankField}});
    for (; c.HasRow(); c.MoveNext()) {
        const int code = c.GetInt(kSubjectCodeField);
        if (!usedSettings.contains(code)) {
            continue;
        }
        const auto kind = largestKind.find(code);
        AddSubject({code, c.GetString(kSubjectNameField),
                    kind == largestKind.end() || kind->second != classcontext::kSelfMadeTestKind});
    }
}

void CRepBaseBean::SelectTerm(int index) {
    if (m_terms.empty()) {
        return;
    }
    if (index < 0 || static_cast<size_t>(index) >= m_terms.size()) {
        index = 0;
    }
    m_header.termName = m_terms[static_cast<size_t>(index)].name;
    m_context.screen().setCurrentTermPosition(index);
}

void CRepBaseBean::SelectSubject(int index) {
    if (m_subjects.empty()) {
        return;
    }
    if (index < 0 || static_cast<size_t>(index) >= m_subjects.size()) {
        index = 0;
    }
    const _stRepSubject& chosen = m_subjects[static_cast<size_t>(index)];
    m_header.subjectName = chosen.name;
    m_header.subjectChanged = true;
    if (!m_context.SelectSubject(chosen.code)) {
        m_context.screen().currentSubjectCode = chosen.code;
    }
}

}  // namespace reports
