#include "tests/differentials/ReadingDifference.h"

#include "platform/text/Halfwidth.h"

#include <QRegularExpression>

#include <algorithm>

namespace tests::differentials {

namespace {

constexpr int kExamples = 4;
// How many texts beside and above a figure name it.
constexpr int kLabelTexts = 3;

QStringList tokens(const QString& text) {
    static const QRegularExpression blanks(u"\\s+"_qs);
    return platform::text::toHalfwidthAscii(text).split(blanks, Qt::SkipEmptyParts);
}

// A text that names what stands beside or below it: one with a letter, more than one character, no figure.
bool isLabel(const QString& text) {
    const QString t = text.trimmed();
    return t.size() > 1 && !IsFigure(t) && std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); });
}

void note(ScreenDifference& d, const QString& example) {
    if (d.examples.size() < kExamples) {
        d.examples << example;
    }
}

// The kind of surface a name stands for, without what a view may move: the page, the sheet, the file's number.
QString surfaceKind(const QString& name) {
    static const QRegularExpression page(u" page \\d+"_qs);
    static const QRegularExpression sheet(u" sheet \\d+"_qs);
    static const QRegularExpression file(u" file (\\d+) \\d+"_qs);
    static const QRegularExpression entry(u" subject \\d+"_qs);
    QString kind = name.section(u" | "_qs, 1);
    kind.replace(page, u" page"_qs).replace(sheet, u" sheet"_qs).replace(file, u" file \\1"_qs);
    // The subject an entry screen showed: another subject's entries are not these.
    const QRegularExpressionMatch subject = entry.match(name.section(u" | "_qs, 0, 0));
    return subject.hasMatch() ? subject.captured(0).trimmed() + u' ' + kind : kind;
}

// The names of the subjects, which head the blocks of a sheet that lists several.
bool isSubjectName(const QString& text) {
    static const QStringList names{u"国語"_qs, u"社会"_qs, u"算数"_qs, u"理科"_qs, u"英語"_qs, u"生活"_qs,
                                   u"音楽"_qs, u"図工"_qs, u"家庭"_qs, u"体育"_qs, u"道徳"_qs};
    QString t = text;
    t.remove(u' ').remove(u'　').remove(u'\n');
    return names.contains(t);
}

QString labelText(const Surface& s, size_t row, size_t column) {
    const QString text = s.at(row, column);
    return text.isEmpty() ? s.headAt(row, column) : text;
}

using Figures = std::map<QString, std::vector<QString>>;

// The figures of a reading by their labels; a key keeps every figure it names, in reading order.
Figures figuresByLabels(const Reading& reading, bool columnsMove, bool subjectHeadsBlock) {
    static const QRegularExpression byPlace(u"^\\D{1,4}\\d+$"_qs);
    Figures out;
    for (const auto& [name, s] : reading) {
        const int screen = ScreenOf(name);
        const QString kind = surfaceKind(name);
        for (size_t r = 0; r < s.rows.size(); ++r) {
            for (size_t c = 0; c < s.rows[r].size(); ++c) {
                if (columnsMove && c < s.columnNames.size() && byPlace.match(s.columnNames[c]).hasMatch()) {
                    continue;
                }
                const QStringList parts = tokens(s.rows[r][c]);
                QStringList row;
                // With `subjectHeadsBlock` no text beyond a subject's name names a figure of its block.
                const auto ends = [&](const QStringList& labels) {
                    return labels.size() >= kLabelTexts ||
                           (subjectHeadsBlock && !labels.isEmpty() && isSubjectName(labels.back()));
                };
                for (size_t left = c; left-- > 0 && !ends(row);) {
                    if (const QString t = labelText(s, r, left); isLabel(t) && !row.contains(t)) {
                        row << t;
                    }
                }
                QStringList column;
                if (c < s.columnNames.size() && isLabel(s.columnNames[c])) {
                    column << s.columnNames[c];
                }
                for (size_t up = r; up-- > 0 && !ends(column);) {
                    if (const QString t = labelText(s, up, c); isLabel(t) && !column.contains(t)) {
                        column << t;
                    }
                }
                // The subject whose block the figure stands in: the nearest subject name to its left, else above it.
                QString subject;
                for (size_t left = c + 1; left-- > 0 && subject.isEmpty();) {
                    if (const QString t = labelText(s, r, left); isSubjectName(t)) {
                        subject = t;
                    }
                }
                for (size_t up = r; up-- > 0 && subject.isEmpty();) {
                    for (size_t left = c + 1; left-- > 0 && subject.isEmpty();) {
                        if (const QString t = labelText(s, up, left); isSubjectName(t)) {
                            subject = t;
                        }
                    }
                }
                subject.remove(u' ').remove(u'　').remove(u'\n');
                // Labels of the cell's own text (◎:2人 names its figure by the mark before it).
                QStringList own;
                for (const QString& part : parts) {
                    if (!IsFigure(part)) {
                        own << part;
                    }
                }
                for (qsizetype t = 0; t < parts.size(); ++t) {
                    if (!IsFigure(parts[t])) {
                        continue;
                    }
                    QString a = row.join(u'/');
                    QString b = column.join(u'/');
                    if (b < a) {
                        std::swap(a, b);
                    }
                    out[u"%1|%2|%3|%4|%5|%6|%7"_qs.arg(screen).arg(kind, subject, a, b, own.join(u' ')).arg(t)]
                        .push_back(parts[t]);
                }
            }
        }
    }
    return out;
}

}  // namespace

bool IsFigure(const QString& text) {
    static const QRegularExpression number(u"^[-+]?[0-9]+(\\.[0-9]+)?%?$"_qs);
    static const QString marks = u"ABCDE◎○△"_qs;
    const QString t = platform::text::toHalfwidthAscii(text).trimmed();
    return number.match(t).hasMatch() || (t.size() == 1 && marks.contains(t));
}

Differences CompareInPlace(const Reading& expected, const Reading& actual) {
    Differences out;
    std::set<QString> names;
    for (const auto& [name, s] : expected) {
        names.insert(name);
    }
    for (const auto& [name, s] : actual) {
        names.insert(name);
    }
    for (const QString& name : names) {
        ScreenDifference& d = out[ScreenOf(name)];
        const auto a = expected.find(name);
        const auto b = actual.find(name);
        if (a == expected.end() || b == actual.end()) {
            const Surface& only = a == expected.end() ? b->second : a->second;
            ++d.unmatched;
            d.compared += only.cells();
            d.differing += only.cells();
            if (only.cells() > 0) {
                note(d, u"%1: only %2"_qs.arg(name, a == expected.end() ? u"after"_qs : u"alone"_qs));
            }
            continue;
        }
        const size_t rows = std::max(a->second.rows.size(), b->second.rows.size());
        for (size_t r = 0; r < rows; ++r) {
            const size_t columns = std::max(r < a->second.rows.size() ? a->second.rows[r].size() : 0,
                                            r < b->second.rows.size() ? b->second.rows[r].size() : 0);
            for (size_t c = 0; c < columns; ++c) {
                const QString x = a->second.at(r, c);
                const QString y = b->second.at(r, c);
                if (x.isEmpty() && y.isEmpty()) {
                    continue;
                }
                ++d.compared;
                if (x != y) {
                    ++d.differing;
                    note(d, u"%1 (%2,%3): %4 / %5"_qs.arg(name).arg(r).arg(c).arg(x, y));
                }
            }
        }
    }
    return out;
}

Differences CompareByLabels(const Reading& expected, const Reading& actual,
                            const std::function<bool(const QString&)>& leftOut, bool columnsMove,
                            bool subjectHeadsBlock) {
    Differences out;
    Figures a = figuresByLabels(expected, columnsMove, subjectHeadsBlock);
    Figures b = figuresByLabels(actual, columnsMove, subjectHeadsBlock);
    if (leftOut) {
        std::erase_if(a, [&](const auto& figure) { return leftOut(figure.first); });
        std::erase_if(b, [&](const auto& figure) { return leftOut(figure.first); });
    }
    for (const auto& [key, values] : a) {
        ScreenDifference& d = out[key.section(u'|', 0, 0).toInt()];
        const auto other = b.find(key);
        if (other == b.end()) {
            d.unmatched += static_cast<int>(values.size());
            continue;
        }
        if (values.size() == other->second.size()) {
            for (size_t i = 0; i < values.size(); ++i) {
                ++d.compared;
                if (values[i] != other->second[i]) {
                    ++d.differing;
                    note(d, u"%1: %2 / %3"_qs.arg(key, values[i], other->second[i]));
                }
            }
            continue;
        }
        // A label names more figures in one view than in the other (a row of 言語 in place of 漢字 and 言葉 that the
        // sheet names alike): which is which cannot be told, and none of them is held against another.
        d.unmatched += static_cast<int>(values.size() + other->second.size());
    }
    for (const auto& [key, values] : b) {
        if (!a.contains(key)) {
            out[key.section(u'|', 0, 0).toInt()].unmatched += static_cast<int>(values.size());
        }
    }
    return out;
}

QStringList DifferenceRows(const Differences& differences, const QString& how) {
    QStringList rows;
    for (const auto& [screen, d] : differences) {
        rows << u"| %1 | %2 | %3 | %4 | %5 | %6 |"_qs.arg(screen)
                    .arg(how)
                    .arg(d.compared)
                    .arg(d.differing)
                    .arg(d.unmatched)
                    .arg(QString(d.examples.join(u"; "_qs)).replace(u'|', u'/').replace(u'\n', u' '));
    }
    return rows;
}

}  // namespace tests::differentials
