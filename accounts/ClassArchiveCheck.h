#pragma once

#include <QString>

namespace accounts {

// Whether the chosen class can be logged into, before its password is asked: the archive inflates within the
// bounds of every extraction, carries the class archives' DB code, and its "class.xml", read afresh, holds the class
// settings. It tells nothing; the login screen tells the refusal.
enum class ClassArchiveCheck { Readable, TooLarge, Unreadable };
ClassArchiveCheck CheckClassArchive(const QString& archive);

// The one message of a class that cannot be opened: an archive refused for its size is named.
QString ClassArchiveRefusalMessage(ClassArchiveCheck check, const QString& archive);

}  // namespace accounts
