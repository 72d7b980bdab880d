/*
 * Checks the folder typed for an export and builds the name and full path of the workbook, using
 * text alone except for one final look at the file system.
 */
#include "settings/UnitListExportPath.h"

#include "app/PathChecks.h"
#include "settings/UnitListWorkbookIds.h"

#include <QFileInfo>

namespace settings {

using namespace unitlist;

ExportFolderProblem CheckExportFolder(const QString& folder) {
    if (folder.size() > app::kMaxFolderPathLength) {
        return ExportFolderProblem::TooLong;
    }
    // The root before a leading separator and nothing after a trailing one are no names.
    QStringView names(folder);
    // "/a/b/" is checked as "a/b", but "//a" still leaves an empty name and is refused.
    if (names.startsWith(u'/')) {
        names = names.mid(1);
    }
    if (names.endsWith(u'/')) {
        names.chop(1);
    }
    // For "/" no names are left, so only the folder test below decides.
    const QList<QStringView> parts = names.isEmpty() ? QList<QStringView>{} : names.split(u'/');
    for (const QStringView name : parts) {
        if (name.isEmpty()) {
            return ExportFolderProblem::ForbiddenCharacter;
        }
        for (const QChar c : name) {
            if (QStringView(kForbiddenPathCharacters).contains(c)) {
                return ExportFolderProblem::ForbiddenCharacter;
            }
        }
        // Counts UTF-8 bytes, not characters: a kana takes three.
        if (name.toUtf8().size() > kLongestName) {
            return ExportFolderProblem::TooLong;
        }
    }
    return QFileInfo(folder).isDir() ? ExportFolderProblem::None : ExportFolderProblem::NotAFolder;
}

QString UnitListNameSuffix(const std::vector<int>& terms, bool twoTerms, const std::vector<QString>& subjectNames) {
    QString suffix;
    for (const int term : terms) {
        // Terms 1 and 3 with subjects 国語 and 算数 give "13国算"; in a two-term class one character of
        // the half's name stands for the term.
        suffix += twoTerms ? QString::fromUtf16(term == kTwoTermFirst ? kFirstHalf : kSecondHalf).left(1)
                           : QString::number(term);
    }
    for (const QString& name : subjectNames) {
        suffix += name.left(1);
    }
    return suffix;
}

QString UnitListPath(const QString& folder, int grade, const QString& className, const QString& suffix) {
    // Class name and suffix go in with one call, so a "%" followed by a digit in the class name is
    // not taken for a place to fill.
    const QString name = QString::fromUtf16(kExportFileName).arg(grade).arg(className, suffix);
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

}  // namespace settings
