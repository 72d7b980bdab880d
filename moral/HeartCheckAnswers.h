#pragma once

#include "classcontext/ClassRecords.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace store {
class XmlTableCursor;
}  // namespace store

namespace moral {

// The questionnaire: 20 questions (lessons) of three sub-questions, each answered 1, 2 or 3.
inline constexpr int kHeartCheckQuestions = 20;
inline constexpr int kHeartCheckSubQuestions = 3;
inline constexpr int kHeartCheckSlots = kHeartCheckQuestions * kHeartCheckSubQuestions;
// No answer; any stored value other than 1, 2 or 3 counts as none.
inline constexpr int kNoAnswer = -1;
// The sub-questions 2 and 3 of question 19 exist in the data but are never asked.
inline constexpr int kQuestion19SecondSlot = 55;
inline constexpr int kQuestion19ThirdSlot = 56;
// The first sub-question of question 20.
inline constexpr int kQuestion20FirstSlot = 57;

// The place of sub-question m (1-3) of question n (1-20) among the 60 answers.
constexpr int HeartCheckSlot(int question, int subQuestion) {
    return kHeartCheckSubQuestions * (question - 1) + (subQuestion - 1);
}
constexpr bool IsAnswer(int value) {
    return value >= 1 && value <= 3;
}
// The one reading of a stored answer wherever one is shown or counted: 1, 2 or 3 as it is, anything else (a 0 or a
// 4 written by another tool) as no answer. The rows keep what is stored until the answers are entered again.
constexpr int StoredAnswer(int value) {
    return IsAnswer(value) ? value : kNoAnswer;
}

// One pupil's answers (a row of ポートフォリオ所見 of "class.xml").
struct HeartCheckRecord {
    QString name;  // at most 40 characters
    int pupilId = 0;
    int attendanceNo = 0;
    std::array<int, kHeartCheckSlots> answers{};
    bool locked = false;

    // Every answer none, unlocked.
    void ClearAnswers();
};

// A pupil's record before any answer: name, id and number from the roster.
HeartCheckRecord DefaultHeartCheckRecord(const classcontext::_stPupilInfo& pupil);

// The questionnaire's answers by 児童管理番号.
using HeartCheckAnswerMap = std::map<int, HeartCheckRecord>;

// A default record for every pupil of the roster who is not transferred out.
HeartCheckAnswerMap MakeHeartCheckAnswerMap(const std::vector<classcontext::_stPupilInfo>& roster);

// Fills the map from "class.xml" of the class at the archive: every record is reset to no answers first; the rows
// of transferred pupils of the roster are not read, a row of an id the map lacks adds a record.
void LoadAnswers(const QString& archive, const std::vector<classcontext::_stPupilInfo>& roster,
                 HeartCheckAnswerMap& answers);

// Writes every record of the map and saves "class.xml"; true when saved. A failed write or save leaves the loaded
// document as the archive holds it (the map keeps the answers, so the screen stays edited and can save again).
[[nodiscard]] bool SaveAnswers(const QString& archive, const HeartCheckAnswerMap& answers);

// Every record of the map written as SaveAnswers writes it, on the caller's cursor; not saved.
[[nodiscard]] bool WriteAnswers(store::XmlTableCursor& cursor, const HeartCheckAnswerMap& answers);
// Replaces the pupil's rows by one row built from the record; not saved.
[[nodiscard]] bool WriteAnswerRow(store::XmlTableCursor& cursor, const HeartCheckRecord& record);

// One active pupil's record for the per-pupil sheet: name, id and number from the roster, answers and lock from his
// row (none without one).
HeartCheckRecord LoadPupilRecord(const classcontext::CClassContext& context, int pupilId);

}  // namespace moral
