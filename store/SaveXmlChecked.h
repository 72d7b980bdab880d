#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace store {

// The one save path of every screen: the program hears that a save runs (it disables its main menu meanwhile), the
// save-in-progress flag is set, MyXmlRWApp::SaveXML runs and its two failures are told to the user in fixed words.
// True when the document was saved.
[[nodiscard]] bool SaveXmlChecked(const QString& archive, const QString& xml);
// The same save, answering what SaveXML answered: 0 saved, -1 not saved (the archive not there among the reasons),
// -2 another copy changed the document's entry since it was read.
[[nodiscard]] int SaveXmlCheckedResult(const QString& archive, const QString& xml);

// True while SaveXmlChecked runs; a save asked for meanwhile is not made.
bool SaveInProgress();

// How many failed saves the routine has told the user of in this run. A workflow of several steps tells nothing more
// of a failure the routine told: one outcome, told once.
std::uint64_t ToldSaveFailures();

// Told true when a save starts and false when it has ended, whatever way; none tells nobody.
void SetSaveBusyHandler(std::function<void(bool saving)> handler);

// Called after each successful save of "ConfigXML.xml" (the class context keeps that it happened).
void SetConfigXmlSavedHandler(std::function<void()> handler);

}  // namespace store
