#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace store {

// The one save path of every screen: the registered window is disabled while the archive is rewritten, the
// save-in-progress flag is set, MyXmlRWApp::SaveXML runs and its two failures are told to the user in fixed
// words. True when the document was saved.
bool SaveXmlChecked(const QString& archive, const QString& xml);

// True while SaveXmlChecked runs; a save asked for meanwhile is not made.
bool SaveInProgress();

// The window to disable while a save runs (the main menu); none disables nothing.
void SetSaveBlockedWindow(QWidget* window);

// Called after each successful save of "ConfigXML.xml" (the class context keeps that it happened).
void SetConfigXmlSavedHandler(std::function<void()> handler);

}  // namespace store
