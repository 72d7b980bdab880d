#pragma once

#include "moral/MoralEvaluations.h"
#include "moral/MoralMasters.h"

#include <QString>

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace moral {

// The two sentences of a pupil: the short one (評価文例1) and the long one (評価文例2).
struct MoralSentences {
    QString shortText;
    QString longText;
};

// What one row of the portfolio holds when a cell of it changed: the numbers as typed (0 for an empty cell).
struct MoralRowEntry {
    int markA = 0;
    int markB = 0;
    int markC = 0;
    int material = 0;
    int markD = 0;
};

// What the rule made of the row: the values it keeps (a mark outside 1-4 and a material the publisher lacks
// become 0, and their cells are emptied) and the record's sentences afterwards.
struct MoralRowOutcome {
    MoralRowEntry kept;
    bool clearA = false;
    bool clearB = false;
    bool clearC = false;
    bool clearMaterial = false;
    bool clearD = false;
};

// The sentence rule of the portfolio: a template chosen by marks A, B and C gives the body of both sentences, and
// the sentence of the lesson chosen by material and mark D follows in both. Locked sentences are never replaced.
// Lists are scanned from the start, so the first of two entries with the same keys wins.
class MoralSentenceRule {
public:
    // The templates of the grade, and the lesson sentences and material count of the publisher of that number (none
    // for -1 or a number the masters lack).
    void LoadSentenceMasters(int grade, int publisherNumber);
    // The same from lists at hand.
    void SetMasters(int grade, const QString& publisherName, std::vector<MoralSentenceTemplate> templates,
                    std::vector<MoralLessonSentence> lessons, int materialCount);
    void SetMaterialNames(bool on) { m_materialNames = on; }
    bool materialNames() const { return m_materialNames; }
    int materialCount() const { return m_materialCount; }
    const QString& publisherName() const { return m_publisherName; }
    const std::vector<MoralSentenceTemplate>& templates() const { return m_templates; }
    const std::vector<MoralLessonSentence>& lessons() const { return m_lessons; }

    // Both sentences from the first template of the keys valid for the grade; empty when none matches.
    MoralSentences SelectTemplate(int a, int b, int c) const;
    // Appends the lesson part of the first lesson sentence of the material and mark to both; nothing when none.
    void AppendLessonSentence(MoralSentences& sentences, int material, int d) const;
    // The lesson part alone: the lead and the sentence, or "特に授業の中で，" and the sentence; empty when none.
    QString LessonPart(int material, int d) const;

    // The rule of a changed row: marks outside 1-4 and materials outside 1 to the material count count as none;
    // the template needs A, B and C, the lesson part a material and D. The record's unlocked sentences take the
    // result; its marks stay as they are (the screen copies its grid into the records before a save).
    MoralRowOutcome OnRowChanged(const MoralRowEntry& entry, MoralEvaluationRecord& record) const;

    // The bulk form: the record's unlocked sentences from its own values, taken as they are.
    void RegenerateRecord(MoralEvaluationRecord& record) const;
    // The same, then the record's row of the term is rewritten when it exists (a missing row is not created); not
    // saved.
    [[nodiscard]] bool RegenerateAndStoreRow(store::XmlTableCursor& cursor, MoralEvaluationRecord& record,
                                             int termCode) const;
    // After a publisher change, for the term on show: a material the publisher lacks becomes 0, then every record is
    // regenerated and its existing row rewritten; not saved (a step of the caller's change).
    [[nodiscard]] bool RecheckLessonNumbers(const classcontext::CClassContext& context, MoralTermRecords& records,
                                            int termCode) const;
    // After a publisher change (`dropMissingMaterials`) or a change of the material-name option: reads every term
    // from "class.xml", regenerates each record's unlocked sentences, writes every term and saves once. The
    // regenerated set is given back. A failed write or save leaves the loaded document as the archive holds it.
    [[nodiscard]] bool RegenerateAllTerms(const classcontext::CClassContext& context, MoralEvaluationSet& set,
                                          bool dropMissingMaterials) const;
    // The same without the save: a step of the caller's change. Stops at the first term not written.
    [[nodiscard]] bool WriteRegeneratedTerms(const classcontext::CClassContext& context, MoralEvaluationSet& set,
                                             bool dropMissingMaterials) const;

private:
    int m_grade = 0;
    QString m_publisherName;
    std::vector<MoralSentenceTemplate> m_templates;
    std::vector<MoralLessonSentence> m_lessons;
    int m_materialCount = 0;
    bool m_materialNames = true;
};

// The lead of a lesson part when material names are not shown.
inline constexpr char16_t kNoMaterialLead[] = u"特に授業の中で，";

}  // namespace moral
