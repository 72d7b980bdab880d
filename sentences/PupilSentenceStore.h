#pragma once

#include <QString>

#include <optional>

namespace sentences {

// A pupil's own sentence of one unit: 1例 or 2例.
struct UnitSentence {
    int pupilId = -1;
    QString unitCode;
    // The unit's subject, written with a new row.
    int subjectCode = -1;
    QString text;
    bool locked = false;
};

// A pupil's overall sentence (総評) of one subject and term.
struct OverallSentence {
    int pupilId = -1;
    int subjectCode = -1;
    int termCode = -1;
    QString text;
    bool locked = false;
};

// What one save of a sentence editor writes: each sentence present updates its row, or inserts one.
struct SentenceSave {
    std::optional<UnitSentence> twoExamples;
    std::optional<UnitSentence> oneExample;
    std::optional<OverallSentence> overall;
};

// Writes a sentence editor's save into the open class's "class.xml" and saves the class, as one change: when a
// write is refused or the save fails, the store has said so and the loaded document is the archive's again, so the
// editor keeps its texts and can save them again. A "class.xml" that cannot be opened throws
// store::CExceptionAppDb (the logout message of an unopenable database). True when saved.
[[nodiscard]] bool SaveSentences(const QString& archive, const SentenceSave& save);

}  // namespace sentences
