#pragma once

#include <QString>
#include <QStringList>

namespace platform::fs {

// The archives of the data folder that the program ships rather than the teacher makes: the master data and the
// templates of a new class and of an output format, as paths below the data folder. The updater may replace these
// and nothing else of the data folder, where every other file is the teacher's work (classes, accounts, backups).
inline const QStringList kShippedDataArchives = {u"BaseXML.zip"_qs, u"ClassXMLTemp.zip"_qs,
                                                 u"Format/format_Temp.zip"_qs};

}  // namespace platform::fs
