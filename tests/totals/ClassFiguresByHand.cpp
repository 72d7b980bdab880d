/*
 * Reads a class's points and full marks once, in the constructor, and keeps them as unrounded sums
 * per pupil, subject and period. The two comparisons find the class's cells on a list's page by
 * its headings, turn the sums into the text the cell should hold and report each cell that reads
 * otherwise. An empty result therefore means agreement, while a page whose headings or class block
 * cannot be found gives a difference of its own.
 */
#include "tests/totals/ClassFiguresByHand.h"

#include "store/MyXmlRWApp.h"
#include "tests/support/Exact.h"
#include "tests/support/TeacherGradebook.h"

#include <algorithm>
#include <set>

namespace totals {

namespace {

// 言語's halves are in 言語 already.
constexpr int kKanjiViewpoint = 151;
constexpr int kWordsViewpoint = 152;

}  // namespace

ClassFiguresByHand::ClassFiguresByHand(const QString& archive, const QString& open) {
    read(archive, open);
    // The gradebook reads through the program's documents: none is left loaded for the program to find later.
    store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
    store::MyXmlRWApp::ReleaseXML(open, u"class.xml"_qs);
}

// A gradebook that cannot be read ends this early with no pupils, which is what ok() tells.
// Subjects and periods come from the open class, the results from the archive.
void ClassFiguresByHand::read(const QString& archive, const QString& open) {
    const tests::TeacherGradebook own(open);
    if (!own.ok()) {
        return;
    }
    for (const int subject : own.subjects()) {
        m_subjectCodes[own.subjectName(subject)] = subject;
    }
    m_periods = own.termCodes();
    m_periods.push_back(0);
    const tests::TeacherGradebook hand(archive, own.terms());
    if (!hand.ok()) {
        return;
    }
    m_absentAsZero = hand.absentCountsAsZero();
    for (const tests::TeacherGradebook::Pupil& p : hand.activePupils()) {
        Pupil pupil{p.name, {}};
        for (const auto& [name, subject] : m_subjectCodes) {
            const int attitude = hand.AttitudeViewpoint(subject);
            for (const int period : m_periods) {
                Figure figure{0, 0};
                bool any = false;
                for (const auto& [viewpoint, viewpointName] : hand.Viewpoints(subject)) {
                    if (viewpoint == attitude || viewpoint == kKanjiViewpoint || viewpoint == kWordsViewpoint) {
                        continue;
                    }
                    // A missing result or a negative score adds neither points nor full marks: 40
                    // of 50 beside a viewpoint without a result stays 40 of 50, not 40 of 100. A
                    // score of 0 does count.
                    if (const auto r = hand.Result(p.id, subject, viewpoint, period); r && r->score >= 0) {
                        figure.first += r->score;
                        figure.second += r->fullMarks;
                        any = true;
                    }
                }
                // Only figures with full marks above 0 are stored, so pupilText and classText can
                // divide by them. A pupil without a figure has a blank cell and is left out of the
                // class's mean.
                if (any && figure.second > 0) {
                    pupil.rates[{subject, period}] = figure;
                }
            }
        }
        m_pupils.push_back(std::move(pupil));
    }
}

int ClassFiguresByHand::subjectNamed(const QString& name) const {
    const auto found = m_subjectCodes.find(name);
    return found == m_subjectCodes.end() ? 0 : found->second;
}

// One decimal, half up; a whole hundred without one.
QString ClassFiguresByHand::pupilText(const Pupil& pupil, int subject, int period) const {
    const auto found = pupil.rates.find({subject, period});
    if (found == pupil.rates.end()) {
        return {};
    }
    const auto [points, fullMarks] = found->second;
    // Tenths of a percent in whole numbers; adding fullMarks before dividing by twice fullMarks
    // rounds half up. 1 of 16 is 6.25 percent: (2000 + 16) / 32 = 63, shown as 6.3.
    const long long tenths = (2 * 1000 * points + fullMarks) / (2 * fullMarks);
    return tenths == 1000 ? u"100"_qs : u"%1.%2"_qs.arg(tenths / 10).arg(tenths % 10);
}

// Cut to a whole; "-" for none.
QString ClassFiguresByHand::classText(int subject, int period) const {
    tests::Fraction rates;
    Figure sum{0, 0};
    int counted = 0;
    for (const Pupil& pupil : m_pupils) {
        if (const auto found = pupil.rates.find({subject, period}); found != pupil.rates.end()) {
            rates += tests::Fraction(100 * found->second.first, found->second.second);
            sum.first += found->second.first;
            sum.second += found->second.second;
            ++counted;
        }
    }
    if (counted == 0) {
        return u"-"_qs;
    }
    // The two ways differ when full marks differ. With 50 of 100 and 20 of 20 the mean of the
    // rates is (50 + 100) / 2 = 75, while points over full marks give 7000 / 120, cut to 58.
    const tests::Fraction mean = m_absentAsZero ? tests::Fraction(100 * sum.first, sum.second) : rates / counted;
    return QString::number(mean.Whole());
}

QStringList ClassFiguresByHand::DifferencesOnClassList(const std::vector<QStringList>& page,
                                                       const QString& className) const {
    QStringList differences;
    if (page.size() < 5) {
        return {u"no headings"_qs};
    }
    // 学級平均 of each subject: the subject named over its group, the label on the second or third heading row.
    std::vector<std::pair<qsizetype, int>> columns;
    // Carried from column to column: a cell that names no known subject leaves it as it was, so
    // the label columns right of a name belong to that subject. Columns before the first name are
    // passed over, as 0 is no subject.
    int subject = 0;
    for (qsizetype c = 2; c < page[2].size(); ++c) {
        if (const int named = subjectNamed(page[2][c]); named > 0) {
            subject = named;
        }
        const QString label = page[3].value(c).isEmpty() ? page[4].value(c) : page[3].value(c);
        if (subject > 0 && label == u"学級平均"_qs) {
            columns.emplace_back(c, subject);
        }
    }
    if (columns.empty()) {
        return {u"no 学級平均 column"_qs};
    }
    // Without a match this ends at page.size(), and the bound below then turns away a missing
    // block as well as one cut short.
    size_t first = 0;
    while (first < page.size() && !page[first].value(0).endsWith(className + u"組"_qs)) {
        ++first;
    }
    // A row of rates and one of marks for each period.
    if (first + 2 * m_periods.size() > page.size()) {
        return {u"no block of %1組"_qs.arg(className)};
    }
    // Only the rates are compared, so the step is two rows: the fourth period's rates are at first
    // + 6.
    for (size_t t = 0; t < m_periods.size(); ++t) {
        const QStringList& row = page[first + 2 * t];
        for (const auto& [column, code] : columns) {
            const QString expected = classText(code, m_periods[t]);
            if (row.value(column) != expected) {
                differences << u"subject %1 period %2: %3, by hand %4"_qs.arg(code)
                                   .arg(m_periods[t])
                                   .arg(row.value(column), expected);
            }
        }
    }
    return differences;
}

QStringList ClassFiguresByHand::DifferencesOnPupilList(const std::vector<QStringList>& page,
                                                       const QString& className) const {
    QStringList differences;
    constexpr size_t kHeadings = 3;
    constexpr qsizetype kFirstGroup = 4;  // 総合, then the subjects
    if (page.size() <= kHeadings) {
        return {u"no headings"_qs};
    }
    const qsizetype periods = static_cast<qsizetype>(m_periods.size());
    std::vector<std::pair<qsizetype, int>> groups;
    // Each group is as wide as the number of periods, and 総合 takes the first one: with four
    // periods the subjects start at columns 8, 12, 16. An unknown name is reported and the other
    // groups are still checked.
    for (qsizetype c = kFirstGroup + periods; c < page[kHeadings].size(); c += periods) {
        const int code = subjectNamed(page[kHeadings][c]);
        if (code == 0) {
            differences << u"no subject named %1"_qs.arg(page[kHeadings][c]);
            continue;
        }
        groups.emplace_back(c, code);
    }
    if (groups.empty()) {
        return {u"no subject"_qs};
    }
    std::set<QString> listed;
    for (const QStringList& row : page) {
        if (row.value(3) != className) {
            continue;
        }
        const QString name = row.value(1);
        const auto pupil =
            std::find_if(m_pupils.begin(), m_pupils.end(), [&](const Pupil& p) { return p.name == name; });
        // Pupils are matched by name alone, so the names within a class must differ. The name is
        // noted only once a pupil is found, and a second row with it fails the insert.
        if (pupil == m_pupils.end() || !listed.insert(name).second) {
            differences << u"%1 listed and not a pupil of the class, or twice"_qs.arg(name);
            continue;
        }
        for (const auto& [column, code] : groups) {
            for (qsizetype t = 0; t < periods; ++t) {
                const QString expected = pupilText(*pupil, code, m_periods[static_cast<size_t>(t)]);
                if (row.value(column + t) != expected) {
                    differences << u"%1 subject %2 period %3: %4, by hand %5"_qs.arg(name)
                                       .arg(code)
                                       .arg(m_periods[static_cast<size_t>(t)])
                                       .arg(row.value(column + t), expected);
                }
            }
        }
    }
    // The rows above show only who is listed; this finds the pupils for whom no row came.
    for (const Pupil& pupil : m_pupils) {
        if (!listed.count(pupil.name)) {
            differences << u"%1 not listed"_qs.arg(pupil.name);
        }
    }
    return differences;
}

}  // namespace totals
