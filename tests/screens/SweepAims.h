#pragma once

#include "tests/screens/ArchiveDifference.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tests {

// What the sweep does on a window: opens and leaves it, presses a command, takes a switch, deletes, pastes onto or
// types into a cell of a grid, types then takes a switch and undoes, or gives an import the class's own file.
enum class SweptKind { Open, Command, Switch, Delete, Paste, Type, Undo, Import };
QString describe(SweptKind kind);

// An action as the sweep finds it on the program: the window (the dialog template of a screen or of a dialog a
// screen's command opens), what is done, the control (a command's or switch's id, a grid's id, the switch taken before
// the undo; none for Open) and, for a cell, the grid's column; for an import, the shape of the file it was given.
struct SweptAction {
    int window = 0;
    SweptKind kind = SweptKind::Open;
    int control = -1;
    QString column;
    QString variant;
    QString describe() const;
};

// What an action is for, as far as the class's data goes:
// - Nothing: the archive stays as it was (a screen opened and left, a switch of the view, a print, a save with
//   nothing edited, an import of the class's own data);
// - OneValue: the value of the cell it was aimed at and no other: one field of one row, or one row added or taken
//   where the cell stands for a row;
// - OnePupil: the rows of the pupil whose cell it was aimed at (a 言語 typed is written as its two halves);
// - Block: the value of the cell it was aimed at and, in the same field of the rows below, the lines of the text pasted
//   on it, as a column of names or figures copied from a workbook goes down from the one cell chosen.
enum class Aim { Nothing, OneValue, OnePupil, Block };

// The declared aim of actions, keyed as the sweep finds them: the window, the kind, the controls (-1 for Open), the
// column ("*" any of the grid's) and the file's shape (empty where the action has none). Beyond its aim an action may
// change the tables named (of them the fields named, where some are). What it takes away (a row, a value emptied, a
// figure lowered) is its aim only when a question saying `askedBy` came first or the window offers to undo it; a cell's
// own value is what Delete, a paste or typing aims at, and what a command that clears (クリア, 全解除, a box unchecked)
// aims at when `takesItsOwn`: its aimed value and the values of the tables named. An action that writes only after
// telling so (a switch that saves first) has its aim only when a question saying `toldBy` came: without it, it aims at
// nothing.
struct DeclaredAim {
    int window = 0;
    SweptKind kind = SweptKind::Open;
    std::vector<int> controls = {-1};
    const char16_t* column = u"";
    const char16_t* variant = u"";
    Aim aim = Aim::Nothing;
    const char16_t* tables = u"";   // "名簿;単元別得点"
    const char16_t* fields = u"";   // of those tables, only these fields ("C評価;D評価"); empty: any
    const char16_t* askedBy = u"";  // a word the question says before something is taken away
    bool takesItsOwn = false;
    const char16_t* toldBy = u"";  // a word the question says before anything is written
    const char* why = "";          // what the teacher aims at with it
};
const std::vector<DeclaredAim>& DeclaredAims();
// The declared aim of an action; null when none is declared.
const DeclaredAim* FindAim(const SweptAction& action);

// What the action met: the questions asked, whether the window offered to undo it, and for a cell the value it held,
// the value put in and the pupil whose row it stands in (empty where the row names none).
struct ActionSeen {
    QStringList asked;
    bool undoOffered = false;
    QString held;
    QString value;
    QString pupil;
};

// The changes an action made outside its aim, and those within it that took something away after a question naming it
// was asked.
struct AimVerdict {
    std::vector<TableChange> outside;
    int askedRemovals = 0;
};
AimVerdict Judge(const DeclaredAim& aim, const std::vector<TableChange>& changes, const ActionSeen& seen);

// The ids of a run of controls that repeat one control (a box per answer).
std::vector<int> ControlRun(int first, int count);

}  // namespace tests
