#pragma once

#include "accounts/TakeOutFolder.h"
#include "classcontext/ClassRecords.h"
#include "platform/notices/Progress.h"

#include <QString>

#include <optional>
#include <vector>

namespace accounts {

// The work of the take-out screen without the screen: the copies, the documents marked and saved, the return. It
// reports its named steps through the installed progress, tells nothing itself but what the store and the folder
// removal tell, and returns how far it came; the screen asks its questions before and tells the result after.

// A take-out of subjects of the open class to a destination, or their return from it.
struct TakeOutJob {
    std::vector<int> subjects;
    // The class's take-out states as they are to be once the job is done.
    std::vector<classcontext::_stTakeOutState> states;
    QString classArchive;
    QString configArchive;  // the data folder's
    QString masterArchive;  // the data folder's
    QString programFolder;  // what makes the copy runnable
    TakeOutPaths paths;
    int classId = 0;
    int evaluationLevels = 0;
    // The copy's own password; none: the copy keeps the class's.
    std::optional<QString> copyPassword;
    bool specialTeacher = false;
};

// Where a take-out stopped. A failed first take-out leaves the class's archive as it was and no copy behind; a later
// one leaves what the merge saved.
enum class TakeOutResult {
    Done,
    ProgramIncomplete,  // the program folder lacks a file the copy needs to start: nothing was begun
    FolderNotWritable,  // the take-out folder or its "TakeOut.ini" could not be made, or put in place
    ClassNotSaved,      // the class's open changes could not be saved first, so the copy would lack them
    ImagesNotCopied,
    ArchivesNotCopied,
    ProgramNotCopied,
    CopyNotMarked,  // the copy's documents and class list could not be given the take-out
    CopyNotSaved,
    StateNotSaved,  // the class could not record that the subjects are out
    NotJoined,      // a later take-out: the subjects' rows could not join the copy
};

// What a take-out came to: the step it stopped at, and whether the user has been told why already. A save the store
// refused (another copy saved the class meanwhile) or could not make tells its own message: the screen then tells
// nothing more, so that one outcome is told once.
struct TakeOutOutcome {
    TakeOutResult result = TakeOutResult::Done;
    bool told = false;
    bool operator==(TakeOutResult other) const { return result == other; }
};

// The first take-out to a destination, made whole beside the take-out folder (StagingPaths) and put in place only
// then: the folder with its "TakeOut.ini", the pictures, the archives and the program; the copy marked (its class
// list naming its own archive, its own password when it has one, the accounts of those who may log in to it there
// and no other) and saved; the whole put in place; last the class's take-out state saved.
// The subjects' rows of the take-out state, in the class and the copy, carry an identity of this take-out's own.
TakeOutOutcome TakeOutFirst(const TakeOutJob& job);
// Subjects joining a copy made before: what the copy lacks of the program is put in first; then the subjects' rows
// move into it and both documents record the take-out, under an identity of its own.
TakeOutOutcome TakeOutMore(const TakeOutJob& job);

enum class TakeBackResult {
    Done,
    NotMerged,   // the subjects stay out: the merge failed
    NotItsOwn,   // the copy does not hold the take-out of one of them as the class gave it: nothing changed
    FolderKept,  // the subjects are back, but the take-out folder is still there (the user has been told why)
};

// As TakeOutOutcome, for a return.
struct TakeBackOutcome {
    TakeBackResult result = TakeBackResult::Done;
    bool told = false;
    bool operator==(TakeBackResult other) const { return result == other; }
};

// Brings the subjects back from the copy, when it holds each one's take-out as the class gave it
// (TakeOutRecognition); the last ones out take the take-out folder and the launcher with them.
TakeBackOutcome TakeSubjectsBack(const TakeOutJob& job, bool lastSubjects);

namespace takeout {

using platform::notices::ProgressStep;

// The steps of a take-out and of a return, as the status bar shows them.
inline constexpr ProgressStep kStepStarting{10, u"データ持出し中..."};
inline constexpr ProgressStep kStepSubjectsChosen{30, {}};
inline constexpr ProgressStep kStepImages{35, u"画像ファイルを転送中... - この処理には時間がかかることがあります。"};
inline constexpr ProgressStep kStepArchives{60, u"データベースファイルを転送中..."};
inline constexpr ProgressStep kStepProgram{70, u"システムファイルを転送中..."};
inline constexpr ProgressStep kStepEditing{80, u"データベースファイルを編集中..."};
inline constexpr ProgressStep kStepPassword{90, {}};
inline constexpr ProgressStep kStepChecking{30, u"データを検査中..."};
inline constexpr ProgressStep kStepReturning{45, u"持ち出し教科を戻しています..."};
inline constexpr ProgressStep kStepCheckingDatabase{75, u"データベースを検査中..."};
inline constexpr ProgressStep kStepRemoving{80, u"持ち出しフォルダを削除しています..."};
inline constexpr ProgressStep kStepRestored{100, u"データを復元しました。"};

}  // namespace takeout

}  // namespace accounts
