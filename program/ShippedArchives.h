#pragma once

#include <QString>

namespace program {

// The folder the build packs the archives a data folder starts with into: "shipped" beside the program.
QString shippedArchiveFolder();
// Tests point start-up at the build's packed archives; empty restores the folder beside the program.
void overrideShippedArchiveFolder(const QString& folder);

// Puts each of "ConfigXML.zip", "BaseXML.zip", "ClassXMLTemp.zip" and "Format/format_Temp.zip" that the data folder
// lacks into it, making the data folder (and its Format folder) when its base folder exists. An archive already there
// is never replaced: the configuration archive holds the accounts. A taken-out copy and a base folder that is not there
// (a server or a stick not reachable now) are left alone: the login's data-folder check deals with them. So is a data
// folder that is there but cannot be read or written (false, without a message). False, after a message naming the
// archives, when one could not be put there.
bool ProvideShippedArchives();

inline constexpr char16_t kShippedArchiveCopyFailed[] =
    u"データフォルダに初期データを作成できませんでした。\n\n%1\n\n"
    u"・データフォルダに書き込む権限がない可能性があります。\n"
    u"・インストールされたファイルが不足している可能性があります。";

}  // namespace program
