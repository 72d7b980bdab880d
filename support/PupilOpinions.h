#pragma once

#include "support/OpinionCodesTable.h"

#include <QString>

#include <array>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace support {

// An opinion holds at most this many characters (platform/text/WholeCharacters.h), its CR LF line breaks counting two.
inline constexpr int kOpinionLength = 400;
// The term codes a pupil's opinions are kept under: 0 the year, 1-3 three terms, 4-5 two halves.
inline constexpr int kOpinionTermCodes = 6;

// One listed pupil of the opinion list with his opinions of every term code.
struct OpinionPupilEntry {
    std::array<bool, kOpinionTermCodes> hasRow{};  // a row of 児童所見 exists
    std::array<bool, kOpinionTermCodes> edited{};
    QString schoolPupilNo;  // 生徒管理番号
    int pupilId = -1;       // 児童管理番号
    int attendanceNo = 0;   // 出席番号
    QString name;           // 氏名
    std::array<QString, kOpinionTermCodes> texts;
    // The current term's text as loaded, against which edits are told.
    QString loadedText;
};

// The opinion list's model: the active pupils in 得点入力順, the current term's code, and the codes table row of
// each pupil (row i for entry i).
struct PupilOpinionList {
    int termCode = 1;
    std::vector<OpinionPupilEntry> entries;

    bool IsEdited() const;
};

// The code of the class's current term: its position + 1 with three terms, + 4 with two.
int CurrentOpinionTermCode(const classcontext::CClassContext& context);

// A stored opinion as the list shows it: every LF becomes CR LF, then every CR CR LF becomes CR LF.
QString StoredOpinionText(QString text);
// A cell typed in a spreadsheet: only a text with LF and no CR gets CR LF line breaks; others stay as they are.
QString NormalizeLineBreaks(const QString& text);

// Fills the list and the codes table (sized to the list) from the open class's 児童所見: a later row of a term
// and pupil replaces an earlier one. Throws store::CExceptionAppDb when "class.xml" or the table cannot be read.
void LoadPupilOpinions(const classcontext::CClassContext& context, PupilOpinionList& list, OpinionCodesTable& codes);

// Writes the current term's rows of the edited pupils (an existing row updated, new rows inserted in one step,
// the codes from the table's second half) and saves "class.xml". A failed write or save leaves the loaded document
// as the archive holds it; the list is not changed. Throws store::CExceptionAppDb when "class.xml" cannot be read.
[[nodiscard]] bool SavePupilOpinions(const classcontext::CClassContext& context, const PupilOpinionList& list,
                                     const OpinionCodesTable& codes);

}  // namespace support
