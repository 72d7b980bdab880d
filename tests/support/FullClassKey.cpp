/*
 * Writes the options and the name, size and modification time of three archives into one byte
 * array. The small operators write the fields of each pick, the pair and list templates build on
 * them, and FullClassKey chains everything in a fixed order. The bytes carry no field names, so
 * moving an option changes the keys.
 */
#include "tests/support/FullClassKey.h"

#include <QDataStream>
#include <QDateTime>
#include <QFileInfo>

namespace tests {

namespace {

QDataStream& operator<<(QDataStream& out, const UnitPick& u) {
    return out << u.subject << u.term << u.nth;
}
QDataStream& operator<<(QDataStream& out, const TermPick& t) {
    return out << t.subject << t.term;
}
QDataStream& operator<<(QDataStream& out, const PupilUnit& p) {
    return out << p.entryOrder << p.unit;
}
QDataStream& operator<<(QDataStream& out, const PupilTerm& p) {
    return out << p.entryOrder << p.term;
}
QDataStream& operator<<(QDataStream& out, const PupilSubject& p) {
    return out << p.entryOrder << p.subject;
}
QDataStream& operator<<(QDataStream& out, const HandGradePick& g) {
    return out << g.entryOrder << g.subject << g.year << g.term << g.grade;
}
// The picks' operators must stay above these templates: they lie in an unnamed namespace, so a
// template finds them only by plain lookup from where it is written.
template <typename A, typename B>
QDataStream& operator<<(QDataStream& out, const std::pair<A, B>& p) {
    return out << p.first << p.second;
}
template <typename T>
QDataStream& operator<<(QDataStream& out, const std::vector<T>& list) {
    // The length goes first so that neighbouring lists cannot run together: {1}, {2, 3} and {1,
    // 2}, {3} would otherwise both write 1 2 3.
    out << static_cast<quint64>(list.size());
    for (const T& item : list) {
        out << item;
    }
    return out;
}

}  // namespace

QByteArray FullClassKey(const FullClassOptions& o) {
    // An option added to the class must be added to its key, or two different classes would share one kept class.
    static_assert(sizeof(FullClassOptions) == 496, "every option of a full class belongs to its key");
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    for (const char* shipped : {"BaseXML.zip", "ClassXMLTemp.zip", "ConfigXML.zip"}) {
        const QFileInfo file(QStringLiteral(TALLIARD_SHIPPED_ARCHIVES "/") + QString::fromLatin1(shipped));
        // Size and time stand in for the content: an archive that changes in either gives a new
        // key without being opened.
        out << file.fileName() << file.size() << file.lastModified().toMSecsSinceEpoch();
    }
    out << o.grade << o.className << o.teacherName << o.pupils << o.termDivision << o.evaluationLevels
        << o.absentCountsAsZero << o.seed << o.codeGrade << o.absencePercent << o.missingScorePercent
        << o.languageMerged << o.attendanceNumbers << o.transferred << o.absences << o.blanks << o.evaluatedOnly
        << o.weights << o.termWeights << o.blankExpected << o.blankUnits << o.blankTerms << o.blankSubjects
        << o.absentTerms << o.joined << o.left << o.ownTestsSubject << o.handGrades << o.thresholdsOnMeans
        << o.namesTaken << o.moralAnswers << o.moralPortfolio;
    return key;
}

}  // namespace tests
