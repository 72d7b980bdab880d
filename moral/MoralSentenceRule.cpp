/*
 * Builds the two opinion sentences of an evaluation and regenerates them for a record, a term or
 * all terms. Marks A, B and C select a template with a short and a long text; the material and
 * mark D select a lesson sentence that is appended to both. The record's locks then decide which
 * of the two is stored. LoadSentenceMasters or SetMasters has to run first, since the choices rest
 * on the grade, lists and material count they set.
 */
#include "moral/MoralSentenceRule.h"

#include "classcontext/CClassContext.h"
#include "platform/text/WholeCharacters.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

namespace moral {
namespace {

bool isMark(int value) {
    return IsMoralMark(value);
}

// Sentences longer than a record holds are cut there; the masters keep far below.
void storeUnlocked(MoralEvaluationRecord& record, const MoralSentences& sentences) {
    // Each lock protects its own sentence. An unlocked one is overwritten even with empty text, so
    // a sentence disappears when its marks no longer select anything.
    if (!record.lock1) {
        record.sentence1 = platform::text::cutCharacters(sentences.shortText, kMoralSentenceLength);
    }
    if (!record.lock2) {
        record.sentence2 = platform::text::cutCharacters(sentences.longText, kMoralSentenceLength);
    }
}

}  // namespace

// For an unknown publisher the name is empty: templates are still loaded, but there are no lesson
// sentences and the material count is 0.
void MoralSentenceRule::LoadSentenceMasters(int grade, int publisherNumber) {
    const std::optional<MoralPublisherEntry> publisher = FindMoralPublisher(publisherNumber);
    const QString name = publisher ? publisher->name : QString();
    SetMasters(grade, name, LoadMoralSentenceTemplates(grade), LoadMoralLessonSentences(name, grade),
               CountMoralMaterials(name, grade));
}

void MoralSentenceRule::SetMasters(int grade, const QString& publisherName,
                                   std::vector<MoralSentenceTemplate> templates,
                                   std::vector<MoralLessonSentence> lessons, int materialCount) {
    m_grade = grade;
    m_publisherName = publisherName;
    m_templates = std::move(templates);
    m_lessons = std::move(lessons);
    m_materialCount = materialCount;
}

MoralSentences MoralSentenceRule::SelectTemplate(int a, int b, int c) const {
    // The grade less 1 indexes the flags below, so it must lie within 1 to 6. The first match in
    // master order wins, and no match gives two empty texts.
    if (m_grade < 1 || m_grade > 6) {
        return {};
    }
    for (const MoralSentenceTemplate& entry : m_templates) {
        if (entry.keyA == a && entry.keyB == b && entry.keyC == c && entry.grades[static_cast<size_t>(m_grade - 1)]) {
            return {entry.shortSentence, entry.longSentence};
        }
    }
    return {};
}

QString MoralSentenceRule::LessonPart(int material, int d) const {
    for (const MoralLessonSentence& lesson : m_lessons) {
        // Keyed by the publisher's whole name, never by a name cut for a list.
        if (lesson.grade == m_grade && lesson.material == material && lesson.mark == d &&
            lesson.publisher == m_publisherName) {
            return (m_materialNames ? lesson.lead : QString::fromUtf16(kNoMaterialLead)) + lesson.sentence;
        }
    }
    return {};
}

// When no lesson fits, the part is empty and both sentences stay as they were.
void MoralSentenceRule::AppendLessonSentence(MoralSentences& sentences, int material, int d) const {
    const QString part = LessonPart(material, d);
    sentences.longText += part;
    sentences.shortText += part;
}

// Only the sentences are put into the record; the accepted marks and material go back in
// outcome.kept. With A 2, B 5, C 1 and D 3, B is cleared and no template is chosen, but a valid
// material still brings its lesson sentence for D 3.
MoralRowOutcome MoralSentenceRule::OnRowChanged(const MoralRowEntry& entry, MoralEvaluationRecord& record) const {
    MoralRowOutcome outcome;
    outcome.kept = entry;
    // A value outside 1-4 leaves its cell, and an empty cell stays empty.
    const auto keepMark = [](int& mark, bool& cleared) {
        if (!isMark(mark)) {
            cleared = true;
            mark = 0;
        }
    };
    keepMark(outcome.kept.markA, outcome.clearA);
    keepMark(outcome.kept.markB, outcome.clearB);
    keepMark(outcome.kept.markC, outcome.clearC);
    keepMark(outcome.kept.markD, outcome.clearD);
    const MoralRowEntry& kept = outcome.kept;

    MoralSentences sentences;
    if (kept.markA && kept.markB && kept.markC) {
        sentences = SelectTemplate(kept.markA, kept.markB, kept.markC);
    }
    // An empty material, 0, also takes this branch and sets clearMaterial, just as an empty mark
    // sets its own flag.
    if (kept.material < 1 || kept.material > m_materialCount) {
        outcome.clearMaterial = true;
        outcome.kept.material = 0;
    } else if (kept.markD) {
        AppendLessonSentence(sentences, kept.material, kept.markD);
    }
    storeUnlocked(record, sentences);
    return outcome;
}

// Checks no ranges, unlike OnRowChanged: values out of range are expected to be 0 already, as
// LoadMoralEvaluations leaves them.
void MoralSentenceRule::RegenerateRecord(MoralEvaluationRecord& record) const {
    MoralSentences sentences = SelectTemplate(record.markA, record.markB, record.markC);
    AppendLessonSentence(sentences, record.material, record.markD);
    storeUnlocked(record, sentences);
}

bool MoralSentenceRule::RegenerateAndStoreRow(store::XmlTableCursor& cursor, MoralEvaluationRecord& record,
                                              int termCode) const {
    RegenerateRecord(record);
    // The last argument keeps pupils without a stored row from getting one.
    return WriteMoralEvaluationRow(cursor, record, termCode, true);
}

bool MoralSentenceRule::RecheckLessonNumbers(const classcontext::CClassContext& context, MoralTermRecords& records,
                                             int termCode) const {
    store::XmlTableCursor cursor;
    if (!cursor.Open(context.archivePath(), store::classxml::kDocument)) {
        return false;
    }
    bool written = true;
    for (MoralEvaluationRecord& record : records) {
        if (record.material < 1 || record.material > m_materialCount) {
            record.material = 0;
        }
        // A failed row does not stop the rest. The rows are written without a save.
        written = RegenerateAndStoreRow(cursor, record, termCode) && written;
    }
    return written;
}

bool MoralSentenceRule::WriteRegeneratedTerms(const classcontext::CClassContext& context, MoralEvaluationSet& set,
                                              bool dropMissingMaterials) const {
    // Replaces whatever the caller had in the set.
    LoadMoralEvaluations(context, set);
    for (size_t term = 0; term < set.terms.size(); ++term) {
        for (MoralEvaluationRecord& record : set.terms[term]) {
            // The load limits materials by the context's publisher, this test by the rule's. With
            // 40 and 35 materials, 38 passes the load and becomes 0 here.
            if (dropMissingMaterials && record.material > m_materialCount) {
                record.material = 0;
            }
            RegenerateRecord(record);
        }
        // Unlike RecheckLessonNumbers, this gives a row to pupils who had none, and it stops at
        // the first failure. Terms already written are left for the caller's DocumentChange to
        // undo.
        if (!SaveMoralEvaluations(context, set.terms[term], set.termCodes[term], false)) {
            return false;
        }
    }
    return true;
}

bool MoralSentenceRule::RegenerateAllTerms(const classcontext::CClassContext& context, MoralEvaluationSet& set,
                                           bool dropMissingMaterials) const {
    store::XmlTableCursor cursor;
    if (!cursor.Open(context.archivePath(), store::classxml::kDocument)) {
        return false;
    }
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    // The set is filled before Save decides, so it holds regenerated values even when this returns
    // false after a failed save.
    return change.Save(WriteRegeneratedTerms(context, set, dropMissingMaterials));
}

}  // namespace moral
