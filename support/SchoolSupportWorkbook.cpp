/*
 * Builds the sheet and file names of a school-support workbook from grade, class and term. The
 * subjects, and so the sheet names, depend on the grade: six for grade 1, seven for grade 3, nine
 * for grade 5.
 */
#include "support/SchoolSupportWorkbook.h"

namespace support {

QStringList FormatSubjectNames(int grade) {
    QStringList names = {u"国語"_qs};
    if (grade >= 3) {
        names << u"社会"_qs;
    }
    names << u"算数"_qs << (grade >= 3 ? u"理科"_qs : u"生活"_qs);
    if (grade >= 5) {
        names << u"英語"_qs;
    }
    names << u"音楽"_qs << u"図画工作"_qs;
    if (grade >= 5) {
        names << u"家庭"_qs;
    }
    names << u"体育"_qs;
    return names;
}

QStringList SchoolSupportSheetNames(int grade, const QString& className, const QString& termName, int sheets) {
    const QString base = u"%1年%2組_%3"_qs.arg(grade).arg(className, termName);
    if (sheets == 1) {
        return {base};
    }
    const QStringList subjects = FormatSubjectNames(grade);
    QStringList names;
    // In grade 3 an eighth sheet ends in "_8"; with fewer sheets than subjects the last subjects
    // get none.
    for (int i = 0; i < sheets; ++i) {
        // A format with more sheets than the grade has subjects names the rest by their number.
        names << base + u'_' + (i < subjects.size() ? subjects[i] : QString::number(i + 1));
    }
    return names;
}

QString SchoolSupportFileName(int grade, const QString& className, const QString& termName, const QString& formatName) {
    return u"%1年%2組_%3_%4.xls"_qs.arg(grade).arg(className, termName, formatName);
}

}  // namespace support
