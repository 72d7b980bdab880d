/*
 * Keeps the opinion-sentence screen's selection in step with the class context and writes the
 * selected sentences to the class document. InitSelection takes the remembered subject, unit and
 * term from the context; later selections change the model and are passed back to it. Shown hands
 * out the sentence list to edit in place, and the saves write that list, updating rows that exist
 * and inserting the rest. Without a context both saves return false.
 */
#include "settings/OpinionSentenceModel.h"

#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "classdata/DocumentAccess.h"
#include "platform/xml/XPathText.h"
#include "settings/TestDataNames.h"
#include "store/ClassValues.h"
#include "store/DocumentChange.h"

namespace settings {

using platform::xml::attributeCondition;
using store::XmlTableCursor;

namespace {

using store::classxml::kTwoTerms;
constexpr int kCodeDigits = 9;
// Places in the term-end code: three digits of viewpoint, one each of term and grade, then the
// publisher. A viewpoint above 999 would carry into the term digit.
constexpr int kPublisherFactor = 100000;
constexpr int kGradeFactor = 10000;
constexpr int kTermFactor = 1000;
constexpr int kShortCodeOffset = 999900000;

// The saves look rows up with attributeCondition, so a key written without its attribute would not
// be found next time and its row would be inserted again.
void keyField(XmlTableCursor& cursor, const QString& field, const QString& value) {
    cursor.AddAttribute(field, value);
    cursor.AddField(field, value);
}

}  // namespace

QString TermEndSentenceCode(int publisher, int grade, int termCode, int viewpointCode, const QString& letter) {
    // Publisher 3, grade 5, term 2, viewpoint 101 and letter A give 300000 + 50000 + 2000 + 101 =
    // 352101, padded to 000352101A. The publisher is widened first so that its product cannot
    // overflow an int.
    qint64 n = qint64{publisher} * kPublisherFactor + grade * kGradeFactor + termCode * kTermFactor + viewpointCode;
    // A sum without a publisher part moves to the top of the nine-digit range: 52101 becomes
    // 999952101, and 99999 still fits as 999999999.
    if (n < kPublisherFactor) {
        n += kShortCodeOffset;
    }
    return QString(u"%1"_qs).arg(n, kCodeDigits, 10, QChar(u'0')) + letter;
}

QString NormaliseLineBreaks(QString text) {
    // This pass also turns an existing CR LF into CR CR LF, which the next one folds back, so the
    // order matters. Text already normalised comes out unchanged.
    text.replace(u"\n"_qs, u"\r\n"_qs);
    text.replace(u"\r\r\n"_qs, u"\r\n"_qs);
    return text;
}

int OpinionSentenceModel::RememberedKind() const {
    const int kind =
        m_context ? m_context->screen().values.Number(classcontext::kRowOpinionSentenceKind) : kUnitSentences;
    return kind == kTermEndSentences ? kTermEndSentences : kUnitSentences;
}

void OpinionSentenceModel::RememberKind(int chosen) {
    kind = chosen;
    if (m_context) {
        m_context->screen().values.SetNumber(classcontext::kRowOpinionSentenceKind, chosen);
    }
}

const OpinionSubject* OpinionSentenceModel::subject() const {
    return selectedSubject >= 0 && selectedSubject < static_cast<int>(subjects.size()) ? &subjects[selectedSubject]
                                                                                       : nullptr;
}

int OpinionSentenceModel::FindSubjectIndex(int subjectCode) const {
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        if (subjects[i].subjectCode == subjectCode) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void OpinionSentenceModel::SelectSubject(int position) {
    selectedSubject = position;
    // The context learns the subject before SelectUnit hands it one of that subject's units.
    if (const OpinionSubject* s = subject(); s && m_context) {
        m_context->SelectSubject(s->subjectCode);
    }
    SelectUnit(0);
}

void OpinionSentenceModel::SelectUnit(int position) {
    selectedUnit = position;
    const OpinionSubject* s = subject();
    if (!s || s->units.empty() || !m_context) {
        return;
    }
    // std::clamp needs a list that is not empty, which the return above ensures. With three units,
    // -1 selects 0 and 5 selects 2.
    selectedUnit = std::clamp(position, 0, static_cast<int>(s->units.size()) - 1);
    const int term = m_context->screen().currentTermPosition();
    if (term >= 0 && term < static_cast<int>(m_context->screen().termSelection.size())) {
        SelectTerm(term);
    }
    m_context->SetCurrentUnitCode(s->units[selectedUnit].unitCode);
}

void OpinionSentenceModel::SelectTerm(int position) {
    if (m_context) {
        m_context->screen().setCurrentTermPosition(position);
    }
}

int OpinionSentenceModel::GetTermPosition() const {
    if (!m_context) {
        return 0;
    }
    const int position = m_context->screen().currentTermPosition();
    return position >= 0 && position < static_cast<int>(m_context->screen().termSelection.size()) ? position : 0;
}

void OpinionSentenceModel::InitSelection() {
    selectedSubject = 0;
    selectedUnit = 0;
    kind = RememberedKind();
    if (!m_context) {
        return;
    }
    // A term remembered from another term division (the class read a settings file of one) is none of the class's:
    // the screen opens on the first, the term its list shows, or it would show that term with no sentences.
    if (GetTermPosition() != m_context->screen().currentTermPosition()) {
        SelectTerm(GetTermPosition());
    }
    if (subjects.empty()) {
        return;
    }
    selectedSubject = std::max(FindSubjectIndex(m_context->screen().currentSubjectCode), 0);
    m_context->SelectSubject(subjects[selectedSubject].subjectCode);
    // Read before SelectUnit overwrites the context's unit code. A code not among the subject's
    // units falls back to unit 0.
    const QString unitCode = m_context->screen().values.Text(classcontext::kRowCurrentUnitCode);
    const std::vector<OpinionUnitEntry>& units = subjects[selectedSubject].units;
    int unit = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i].unitCode == unitCode) {
            unit = static_cast<int>(i);
            break;
        }
    }
    SelectUnit(unit);
}

int OpinionSentenceModel::TermEntryOfPosition(int position) const {
    if (!m_context || m_context->screen().classSetting.termDivision != kTwoTerms) {
        return position;
    }
    // With two terms, positions 0 and 1 lead to entries 2 and 3, and positions 2 and 3 to entries
    // 0 and 1. Others pass through unchanged, so the caller must check the range.
    static constexpr int kEntries[] = {2, 3, 0, 1};
    return position >= 0 && position < 4 ? kEntries[position] : position;
}

// The pointer leads into the model's own vectors: edits through it are what the saves write, and
// it dangles once the subjects are refilled.
std::vector<OpinionSentence>* OpinionSentenceModel::Shown() {
    if (selectedSubject < 0 || selectedSubject >= static_cast<int>(subjects.size())) {
        return nullptr;
    }
    OpinionSubject& s = subjects[selectedSubject];
    if (kind == kUnitSentences) {
        return selectedUnit >= 0 && selectedUnit < static_cast<int>(s.units.size()) ? &s.units[selectedUnit].sentences
                                                                                    : nullptr;
    }
    // Found by term code, while SaveTermEndSentences goes by position; both must reach the same
    // entry for the shown sentences to be the saved ones.
    const int termCode = m_context ? m_context->CurrentTermCode() : -1;
    std::vector<OpinionSentence>* found = nullptr;
    for (OpinionTermEntry& entry : s.terms) {
        if (entry.termCode == termCode) {
            found = &entry.sentences;
        }
    }
    return found;
}

QString OpinionSentenceModel::ViewpointNameOf(int viewpointCode) const {
    for (const ViewpointName& v : viewpointNames) {
        if (v.viewpointCode == viewpointCode) {
            return v.name;
        }
    }
    return {};
}

bool OpinionSentenceModel::SaveUnitSentences() {
    const OpinionSubject* s = subject();
    if (!m_context || !s || selectedUnit < 0 || selectedUnit >= static_cast<int>(s->units.size())) {
        return false;
    }
    const OpinionUnitEntry& unit = s->units[selectedUnit];
    XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, m_context->archivePath(), kClassXmlName)) {
        return false;
    }
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    bool written = true;
    std::vector<const OpinionSentence*> added;
    for (const OpinionSentence& sentence : unit.sentences) {
        // Unit, viewpoint, letter and rank together identify a row; the same viewpoint and letter
        // under another rank is another row.
        const QString row = attributeCondition(kUnitCodeField, unit.unitCode) +
                            attributeCondition(kViewpointCodeField, sentence.viewpointCode) +
                            attributeCondition(kGradeLetterField, sentence.letter) +
                            attributeCondition(kRankField, sentence.rank);
        if (cursor.Exists(kUnitSentenceTable, row)) {
            // The call stands before the && so that the remaining sentences are still attempted
            // after a failure, which the flag keeps.
            written = cursor.Update(kSentenceField, sentence.text, kUnitSentenceTable, row) && written;
        } else {
            added.push_back(&sentence);
        }
    }
    for (const OpinionSentence* sentence : added) {
        keyField(cursor, kUnitCodeField, unit.unitCode);
        keyField(cursor, kRankField, QString::number(sentence->rank));
        keyField(cursor, kViewpointCodeField, QString::number(sentence->viewpointCode));
        keyField(cursor, kGradeLetterField, sentence->letter);
        cursor.AddField(kSentenceField, sentence->text);
        cursor.AddAttribute(kSubjectCodeField, QString::number(s->subjectCode));
        cursor.AddRow();
    }
    if (!added.empty()) {
        written = cursor.InsertRows({}, {}, kUnitSentenceTable) && written;
    }
    return change.Save(written);
}

bool OpinionSentenceModel::SaveTermEndSentences() {
    if (!m_context || selectedSubject < 0 || selectedSubject >= static_cast<int>(subjects.size())) {
        return false;
    }
    OpinionSubject& s = subjects[selectedSubject];
    const int entryPosition = TermEntryOfPosition(GetTermPosition());
    // A subject without the entry has nothing to write.
    if (entryPosition < 0 || entryPosition >= static_cast<int>(s.terms.size())) {
        return false;
    }
    OpinionTermEntry& entry = s.terms[entryPosition];
    const int term = entry.termCode;
    const classcontext::_stClassTestInfo* test = m_context->tests().FindTest(s.subjectCode, term);
    // Without a test for the subject and term the publisher is 0, the case TermEndSentenceCode
    // shifts to the top of its range.
    const int publisher = test ? test->textbook : 0;
    const int grade = m_context->screen().classSetting.grade;
    XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, m_context->archivePath(), kClassXmlName)) {
        return false;
    }
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    bool written = true;
    std::vector<OpinionSentence*> added;
    for (OpinionSentence& sentence : entry.sentences) {
        const QString row = attributeCondition(kTermEndSentenceCodeField, sentence.termEndCode) +
                            attributeCondition(kPeriodCodeField, term);
        // A code whose row is not found is treated like an empty one, so a code assigned during a
        // failed save does not keep the sentence from being inserted next time.
        if (!sentence.termEndCode.isEmpty() && cursor.Exists(kTermEndSentenceTable, row)) {
            written = cursor.Update(kSentenceField, sentence.text, kTermEndSentenceTable, row) && written;
        } else {
            added.push_back(&sentence);
        }
    }
    for (OpinionSentence* sentence : added) {
        // Existing rows keep their code; a new one gets it here and holds it in the model, so the
        // next save finds the row and updates it.
        sentence->termEndCode = TermEndSentenceCode(publisher, grade, term, sentence->viewpointCode, sentence->letter);
        keyField(cursor, kTermEndSentenceCodeField, sentence->termEndCode);
        cursor.AddField(kTestKindField, u"0"_qs);
        cursor.AddField(kTextbookField, QString::number(publisher));
        cursor.AddField(kGradeField, QString::number(grade));
        keyField(cursor, kPeriodCodeField, QString::number(term));
        keyField(cursor, kSubjectCodeField, QString::number(s.subjectCode));
        keyField(cursor, kViewpointCodeField, QString::number(sentence->viewpointCode));
        keyField(cursor, kGradeLetterField, sentence->letter);
        cursor.AddField(kSentenceField, sentence->text);
        cursor.AddRow();
    }
    if (!added.empty()) {
        written = cursor.InsertRows({}, {}, kTermEndSentenceTable) && written;
    }
    return change.Save(written);
}

}  // namespace settings
