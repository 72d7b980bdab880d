#pragma once

#include "classcontext/ClassRecords.h"

#include <QString>

#include <optional>
#include <vector>

namespace store {
class XmlTableCursor;
}

namespace accounts {

// The data side of taking subjects of a class out to another computer and bringing them back: the chosen
// subjects' rows move between the class's "class.xml" and the taken-out copy's, and both documents carry the same
// take-out state (持出し状態). One service per take-out, take-back or restore.
class CDbTakeOut {
public:
    using TakeOutStates = std::vector<classcontext::_stTakeOutState>;

    // The class's evaluation levels decide which attitude thresholds travel: with three levels A and B, the others
    // left as the target holds them; otherwise (0: not known) all of them.
    explicit CDbTakeOut(int evaluationLevels = 0) : m_evaluationLevels(evaluationLevels) {}

    // Marks a fresh copy: the class's take-out state written, the copy's configuration flagged as an external-work
    // copy, only the subjects' tests in use in the copy, its take-out state written, its start screen the score
    // page in input mode 1, its screen settings gone; the subjects' rows of the take-out state in the class and the
    // copy given the take-out's identity (NewTakeOutIdentity). Nothing is saved. 1 when every write was made; 0 when
    // a document could not be opened (nothing changed) or a write failed (the documents hold what was written
    // before it: the caller drops them).
    int StartTakeOut(const std::vector<int>& subjects, const QString& classArchive, const QString& copyArchive,
                     const QString& copyConfigArchive, const TakeOutStates& states, const QString& identity);

    // The copy's part of StartTakeOut alone, for the copy's "class.xml" as it is loaded now. Nothing is saved.
    int MarkCopy(const std::vector<int>& subjects, const QString& copyArchive, const TakeOutStates& states,
                 const QString& identity);

    // Direction 1 (source the class, target the copy): more subjects taken out, under an identity of their own in
    // both. Direction 0 (source the copy, target the class): subjects brought back. The subjects' rows of the target
    // are replaced by the source's, by the units and viewpoints both documents file under the same one of the
    // subjects (one the source does not hold, or files under another subject, keeps the target's rows as they are; a
    // source sharing no unit of a subject the target has units of cannot stand for it, and the merge is refused before
    // anything changes),
    // the subjects' tests switched on in the target (1) or off in the copy (0), both documents given the take-out
    // state and saved, the copy first. 1 when every write was made and both documents were saved; else 0, and
    // neither loaded document keeps an unsaved part of the merge; a copy saved before the class's save failed gets its
    // archive back as it was, so that both still agree where the subjects are and the merge can be made again.
    int MergeSubjects(const TakeOutStates& states, const QString& sourceArchive, const QString& targetArchive,
                      const std::vector<int>& subjects, int direction);

    // Writes the take-out state into the archive's "class.xml" and saves it; whether it was saved. When it was not,
    // nothing of it stays in the loaded document.
    bool WriteArchiveTakeOutState(const QString& classArchive, const TakeOutStates& states);

private:
    int m_evaluationLevels;
};

// Writes every record into its subject's row of 持出し状態 (date and destination only while taken out, the identity of
// its take-out gone with it once home); false at the first row that could not be written. Not saved.
bool WriteTakeOutState(store::XmlTableCursor& cursor, const std::vector<classcontext::_stTakeOutState>& states);

// The take-out the document records for the subject: its row of 持出し状態; nullopt when it has none.
std::optional<classcontext::_stTakeOutState> ReadTakeOutRecord(store::XmlTableCursor& cursor, int subject);

// A new identity for the subjects of one take-out: random, so that no other take-out, of this class or another, gives
// the same.
QString NewTakeOutIdentity();

// Writes the identity into the subjects' rows of 持出し状態 (which must be there); not saved. False when a write
// failed.
bool WriteTakeOutIdentity(store::XmlTableCursor& cursor, const std::vector<int>& subjects, const QString& identity);

// The identity the subject's row of 持出し状態 holds; empty when it holds none (taken out before the class gave
// identities, or at home).
QString ReadTakeOutIdentity(store::XmlTableCursor& cursor, int subject);

// How the class knows the copy it took a subject out to from any other. The copy holds the subject's take-out when
// both record it out, on the same date to the same destination, under the identity the class gave it. A copy of an
// earlier take-out (given up and made again to another stick), of another class of the same name, date and
// destination, or one crafted after it, does not: what it holds of the subject would take the place of the work the
// class is waiting for. A subject taken out before identities were given is recognised only when neither records an
// identity and the copy still holds the class's own salted password hash, which nothing but a copy of the class holds.
class TakeOutRecognition {
public:
    TakeOutRecognition(const QString& classArchive, const QString& copyArchive);
    bool Holds(store::XmlTableCursor& open, store::XmlTableCursor& copy, int subject) const;
    // The copy records the subject out on the date and to the destination the class does: the take-out it claims to
    // hold, whether or not it holds it.
    static bool Claims(store::XmlTableCursor& open, store::XmlTableCursor& copy, int subject);

private:
    bool m_sameSaltedPassword = false;
};

// 使用フラグ of the subjects' テスト設定 rows (a subject without tests has none); not saved. False when a write failed.
bool SetSubjectTestUse(const std::vector<int>& subjects, store::XmlTableCursor& cursor, bool used);

}  // namespace accounts
