#pragma once

#include <QString>

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace store {
class XmlTableCursor;
}  // namespace store

namespace moral {

// The length the opinion sentences are kept to (characters as the teacher sees them, platform/text/WholeCharacters.h);
// the masters write them for 80 and 90.
inline constexpr int kMoralSentenceLength = 512;
// A portfolio mark A to D is 1 to 4; anything else is not entered.
inline constexpr bool IsMoralMark(int value) {
    return value >= 1 && value <= 4;
}

// One pupil's moral evaluation of one term (a row of 道徳総評価). Marks are 1 to 4, 0 when not entered; the material
// is the number of the lesson the pupil found most memorable, 0 for none.
struct MoralEvaluationRecord {
    int sequence = 0;
    int pupilId = 0;       // 児童管理番号
    int attendanceNo = 0;  // 出席番号
    QString name;
    int markA = 0;
    int markB = 0;
    int markC = 0;
    int material = 0;
    int markD = 0;
    QString sentence1;  // 評価文例1, the short (80-character) sentence
    QString sentence2;  // 評価文例2, the long (90-character) sentence
    bool lock1 = false;
    bool lock2 = false;
};

using MoralTermRecords = std::vector<MoralEvaluationRecord>;

// The evaluations of every term of the class, in term order: per term the active pupils in 得点入力順.
struct MoralEvaluationSet {
    std::vector<int> termCodes;
    std::vector<MoralTermRecords> terms;

    // The records of the term with that code; null when the class has no such term.
    MoralTermRecords* termOfCode(int termCode);
};

// The class's term codes in term order (1, 2, 3 or 4, 5), and the code of a term position.
std::vector<int> MoralTermCodes(const classcontext::CClassContext& context);
int MoralTermCode(const classcontext::CClassContext& context, int termIndex);

// Fills the set from "class.xml": one record per active pupil and term, blank for a pupil without a row.
void LoadMoralEvaluations(const classcontext::CClassContext& context, MoralEvaluationSet& set);

// Writes every record as the 道徳総評価 row of the term (rows of pupils not listed stay as they are); with `save`,
// as one change of "class.xml" that is saved, or undone in memory when a write or the save failed. Without it, a
// step of a change the caller opened.
[[nodiscard]] bool SaveMoralEvaluations(const classcontext::CClassContext& context, const MoralTermRecords& records,
                                        int termCode, bool save);
// The same step on the caller's cursor; not saved.
[[nodiscard]] bool WriteMoralEvaluations(store::XmlTableCursor& cursor, const MoralTermRecords& records, int termCode);

// Replaces the record's row of the term (deletes it and inserts the full row), not saved. With `onlyExisting`, a
// pupil without a row gets none (true: nothing to write).
[[nodiscard]] bool WriteMoralEvaluationRow(store::XmlTableCursor& cursor, const MoralEvaluationRecord& record,
                                           int termCode, bool onlyExisting = false);

// The sentence editor's save of one pupil: his row of the term becomes the record's full row (a pupil without one
// gets it, marks included) and "class.xml" is saved; a failure leaves the loaded document as the archive holds it.
[[nodiscard]] bool SaveMoralEvaluationRow(const classcontext::CClassContext& context,
                                          const MoralEvaluationRecord& record, int termCode);

// Replaces 道徳教科書選択設定値 by one row holding the context's publisher number; not saved.
[[nodiscard]] bool SaveMoralPublisherSetting(const classcontext::CClassContext& context);
// The same with the number given, on the caller's cursor; not saved.
[[nodiscard]] bool WriteMoralPublisherSetting(store::XmlTableCursor& cursor, int publisherNumber);

// The two class options: the portfolio shows and prints 評価文例1 (80文字以内) or 評価文例2, and a lesson sentence
// starts with the material's lead (教材名あり) or with "特に授業の中で，". A missing table reads as off.
struct MoralClassOptions {
    bool shortSentence = true;
    bool materialNames = true;
};
MoralClassOptions ReadMoralClassOptions(const classcontext::CClassContext& context);
// Writes one option (ハートチェック出力文字数20文字 or 道徳単元有り) and saves "class.xml"; a failed write or save
// leaves the loaded document as the archive holds it.
[[nodiscard]] bool WriteMoralClassOption(const classcontext::CClassContext& context, const QString& table, bool on);

}  // namespace moral
