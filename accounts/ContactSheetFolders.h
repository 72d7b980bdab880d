#pragma once

#include <QString>

#include <utility>

namespace accounts {

// A folder text of the contact sheet on its two rows: whole on the first when it is short, else cut after the
// last separator of its first 65 characters or after 65 characters; one of 130 characters or more is cut in half.
std::pair<QString, QString> SplitFolderText(const QString& text);

// The program's version as the sheet prints it: "Talliard2019 Version 1.0.n" with version.ini's number.
QString ProgramVersionText(int versionNumber);

}  // namespace accounts
