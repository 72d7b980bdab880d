#pragma once

#include "classdata/ListedClassArchive.h"

#include <QString>

namespace settings {

// What a class settings file carries, and all it carries (classdata::ClassArchiveList): the curriculum another class
// of the grade takes from it, whole or at its creation (tests, test slots, kinds, viewpoints, terms, subjects,
// textbooks, term-end and unit criteria, guidance-record levels, units, viewpoint texts and evaluation items), and
// what a class made from it keeps of the other class's settings (the moral-education settings, the moral textbook
// companies, the display marks of the class totals); of the class setting row the grade, the term division and the
// evaluation levels. No pupil, score, evaluation, stored grade or sentence, no special-subject teacher's document,
// no password or secret answer, and nothing of the computer it was made on (its save and backup settings and
// folders). A class made from the file takes the same
// list in, so a file of an older release, which carried the whole class, hands on no more.
const classdata::ClassArchiveList& SettingsFileList();

// The curriculum tables of the list, which the whole-file import takes into an open class.
extern const QStringList kSettingsFileCurriculumTables;

// Writes the listed contents of a settings file (or of a class archive) into an archive made from the class
// template (classdata::CopyListedClassContents).
bool CopySettingsFileContents(const QString& sourceArchive, const QString& targetArchive);

}  // namespace settings
