#pragma once

#include "settings/TestDataConditions.h"

#include <QString>

namespace store {
class XmlTableCursor;
}

namespace settings {

class CTestSettings;

// Single test slots taken from a class settings file of another class of the grade: the file is checked, a slot's
// choice read from it, and at the apply the slots' tests, units, viewpoints and term-end settings imported into
// the class. The file is outside input: its values reach conditions only quoted, and are compared in code. What
// goes wrong is told through the notices; nothing here saves.

// Whether the file (its "class.xml" open on the cursor) is a settings file of a class with the grade, term
// division and evaluation levels given, and holds a used and registered choice the model offers for each slot:
// the records' slots, or without records the subject's slot. The choices found are set in the model.
bool CheckSettingsFile(const QString& path, CTestSettings& model, store::XmlTableCursor& file,
                       const TestRecords* records, int grade, int evaluationLevels, int termDivision,
                       int subjectCode = -1, int slotCode = -1);

// Sets every registered slot of the model that takes a settings file to the choice its file holds now, before any
// record of those slots is made: the slot's test setting, its units and the model then name one test, whatever the
// slot named when the file was taken. False, after telling why, when a file does not fit.
bool TakeSettingsFileChoices(CTestSettings& model, int grade, int evaluationLevels, int termDivision);

// Sets the model slot's publisher, kind and textbook to the file's choice for the subject's slot.
bool ReadSettingsFileSlotChoice(store::XmlTableCursor& file, CTestSettings& model, const QString& path, int subjectCode,
                                int slotCode);

// Imports the records' slots from the file into the class: their term-end thresholds, the file's units of those
// slots (self-made units that the class lacks under new codes of its own), the units' viewpoints, and the standard
// sentences from the masters. The master cursor stands on "BaseXML.xml" before and after. False, after telling
// why, when the file does not fit; the class is untouched then. Throws store::CExceptionAppDb when a required
// master selection fails.
bool ImportSettingsFileSlots(store::XmlTableCursor& master, store::XmlTableCursor& classCursor, CTestSettings& model,
                             const QString& path, const TestRecords& records, int grade, int evaluationLevels,
                             int termDivision);

}  // namespace settings
