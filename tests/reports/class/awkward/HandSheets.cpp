/*
 * Works out the class report's expected tables as lists of text cells, from the figures a
 * TalliesByHand gives. Both table builders start with the caption, setting line, footer and pupil
 * order. They then write a summary block and append column groups to the right: a viewpoint at a
 * time in one, a unit at a time in the other. Entry i of rows belongs to entry i of pupils
 * throughout, so the pupils must be ordered before any row is made. A cell's place in its row is
 * its column, so a figure that does not exist is still written, as an empty text.
 */
#include "tests/reports/class/awkward/HandSheets.h"

#include <algorithm>

namespace tests::awkward {

namespace {

// Scores and full marks go through the same formatter as the weighted unit points further down, so
// all of them share one scale.
QString hundredths(int value) {
    return WeightedText(value);
}

// A merged subject leaves out the kanji and words codes and keeps the language code; an unmerged
// one does the reverse. The parts and their merged whole therefore do not appear side by side.
bool shownViewpoint(int viewpoint, bool merged) {
    return merged ? viewpoint != kKanjiCode && viewpoint != kWordsCode : viewpoint != kLanguageCode;
}

// Score, rate and mark of a result, or three empty cells.
QStringList resultCells(const TalliesByHand& hand, const std::optional<HandRate>& r) {
    // A result can be present and still have a negative score. Its rate and mark are then left
    // empty as well, so the three cells are filled or empty together.
    if (r && r->score >= 0) {
        return {hundredths(r->score), QString::number(r->percent()), hand.mark(r->level)};
    }
    return {QString(), QString(), QString()};
}

// The class has a mean and a rate but no mark, so the third cell is empty in either case; it keeps
// the class row in step with the pupils' three cells. The mean is divided by 100 before it is made
// whole: 7200 gives 72.
QStringList classCells(const std::optional<HandMean>& m) {
    if (m) {
        return {QString::number((m->mean / 100).Whole()), QString::number(m->percentage.Percent()), QString()};
    }
    return {QString(), QString(), QString()};
}

// The cells of the totals a viewpoint shows by the options.
QStringList totalsCells(const QStringList& three, const PointOptions& o) {
    // The full marks, the class row and the pupils' rows all pass through this same choice, which
    // keeps their columns aligned. The input needs all three cells in the order score, rate, mark.
    // With totals and marks on and rates off, cells 0 and 2 remain.
    QStringList cells;
    if (o.totals) {
        cells << three[0];
    }
    if (o.rates) {
        cells << three[1];
    }
    if (o.marks) {
        cells << three[2];
    }
    return cells;
}

}  // namespace

QString SubjectCaption(const TalliesByHand& hand, int subject, const QString& period) {
    QString caption;
    // Codes 15 and 35 get a fixed subject name here, without asking the hand for one. Both
    // branches leave the bracket 【 open, and the return closes it.
    if (subject == 15 || subject == 35) {
        caption = u"＜形成プリント＞　【"_qs + (subject == 15 ? u"国語"_qs : u"算数"_qs);
    } else {
        caption = u'【' + hand.subjectName(subject);
    }
    return caption + u"】　"_qs + period + u"　　"_qs + QString::number(hand.grade()) + u'年' + hand.className() +
           u'組';
}

QString SettingText(const TalliesByHand& hand, int subject, int term) {
    QString text = u"【評価設定："_qs;
    // Without thresholds the text is the bare 【評価設定：】.
    if (const auto t = hand.subjectThresholds(subject, term)) {
        // The lowest level has no threshold of its own, being whatever falls below the last one,
        // so three levels give two entries. The thresholds must hold at least levels() - 1 values.
        for (int i = 0; i < hand.levels() - 1; ++i) {
            text += (i > 0 ? u"，"_qs : QString()) + hand.mark(i) + u'=' +
                    QString::number((*t)[static_cast<size_t>(i)]) + u"%以上"_qs;
        }
    }
    return text + u'】';
}

std::vector<TalliesByHand::Pupil> PupilsInOrder(const TalliesByHand& hand, int order, int subject, int term) {
    std::vector<TalliesByHand::Pupil> pupils = hand.activePupils();
    // Order 0 keeps the sequence activePupils gives; any other value sorts by rate.
    if (order == 0) {
        return pupils;
    }
    const auto rate = [&](const TalliesByHand::Pupil& p) {
        const auto r = term == 0 ? hand.yearResult(p.id, subject) : hand.termResult(p.id, subject, term);
        // A pupil without a result gets -1, below a rate of zero, so he sorts after those who have
        // one.
        return r ? r->rate : Fraction(-1);
    };
    // Higher rates come first and equal rates go by number. Say numbers 2, 3 and 5 have no rate,
    // 80% and 80%: the order becomes 3, 5, 2.
    std::stable_sort(pupils.begin(), pupils.end(), [&](const auto& a, const auto& b) {
        const Fraction ra = rate(a);
        const Fraction rb = rate(b);
        return ra != rb ? ra > rb : a.number < b.number;
    });
    return pupils;
}

QString LevelFooter(const TalliesByHand& hand, int subject, int term) {
    const std::array<int, 5> counts = hand.levelCounts(subject, term);
    QString footer = u"総合評価　"_qs;
    for (int i = 0; i < hand.levels(); ++i) {
        // The count is padded with zeros to two digits, so 5 is written 05 and 18 stays as it is.
        // Levels nobody reached are listed too, as 00. The counts array has five places, so
        // levels() must not exceed 5.
        footer += u"%1：%2人　"_qs.arg(hand.mark(i)).arg(counts[static_cast<size_t>(i)], 2, 10, QChar(u'0'));
    }
    return footer;
}

std::vector<std::pair<int, QString>> ShownViewpoints(const TalliesByHand& hand, int subject) {
    std::vector<std::pair<int, QString>> shown;
    for (const auto& [code, name] : hand.viewpoints(subject)) {
        if (shownViewpoint(code, hand.mergedIn(subject))) {
            shown.emplace_back(code, name);
        }
    }
    return shown;
}

// Term 0 means the year, and the whole function branches on it: a viewpoint's detail columns are
// the terms in the year's table and the units in a term's. The pupils' cells are appended in the
// same order as the full marks and the class row, so a change to one loop over columns must be
// made in the others.
HandSheet ViewpointTotalsByHand(const TalliesByHand& hand, int subject, int term, const PointOptions& o) {
    HandSheet sheet;
    const bool year = term == 0;
    sheet.caption = SubjectCaption(hand, subject, year ? u"年間"_qs : hand.termName(term));
    const QString order = o.order == 0 ? u"出席番号順"_qs : u"総合到達度順"_qs;
    sheet.setting = u"表示順："_qs + order + u"　　"_qs + SettingText(hand, subject, term);
    sheet.footer = LevelFooter(hand, subject, term);
    sheet.pupils = PupilsInOrder(hand, o.order, subject, term);
    // The option alone is not enough: the subject must also have template tests. This one flag
    // governs both the extra summary cell and the attitude group at the end.
    const bool attitude = o.attitude && hand.templateTests(subject);
    const std::vector<int> periods = hand.termCodes();

    // The summary: the subject's full marks, the class, each pupil.
    sheet.fullMarks << hundredths(hand.subjectFullMarks(subject, term)) << QString() << QString();
    sheet.classRow << classCells(year ? hand.classYear(subject) : hand.classTerm(subject, term));
    if (attitude) {
        sheet.fullMarks << QString();
        sheet.classRow << QString();
    }
    // Taken before any group is appended, so it counts the summary alone: 3 cells, or 4 with the
    // attitude.
    sheet.leading = static_cast<int>(sheet.fullMarks.size());
    for (const TalliesByHand::Pupil& p : sheet.pupils) {
        const auto r = year ? hand.yearResult(p.id, subject) : hand.termResult(p.id, subject, term);
        QStringList row = resultCells(hand, r);
        if (attitude) {
            const auto a = hand.attitude(p.id, subject, term);
            // The attitude mark depends on the subject result: without one the cell is empty even
            // if an attitude exists. With a result but no attitude, the mark is asked for level
            // -1.
            row << (r ? hand.mark(a ? a->level : -1) : QString());
        }
        sheet.rows.push_back(row);
    }

    for (const auto& [viewpoint, name] : ShownViewpoints(hand, subject)) {
        if (year) {
            // A viewpoint has columns when a pupil has its year result.
            bool any = false;
            for (const TalliesByHand::Pupil& p : sheet.pupils) {
                any = any || hand.viewpointResult(p.id, subject, 0, viewpoint).has_value();
            }
            // A skipped viewpoint adds no cells to any row and no heading, so the groups stay in
            // step with the columns.
            if (!any) {
                continue;
            }
            // Each term gets a column here, including terms without figures. With three terms and
            // all the totals shown, a viewpoint takes 3 + 3 = 6 columns.
            if (o.units) {
                for (const int t : periods) {
                    const int full = hand.viewpointFullMarks(subject, t, viewpoint);
                    // Missing full marks are written as 0 for a term but left empty in the year's
                    // total below.
                    sheet.fullMarks << (full >= 0 ? hundredths(full) : u"0"_qs);
                    const auto m = hand.classViewpoint(subject, t, viewpoint);
                    sheet.classRow << (m ? QString::number((m->mean / 100).Whole()) : QString());
                }
            }
            const int full = hand.viewpointFullMarks(subject, 0, viewpoint);
            sheet.fullMarks << totalsCells({full >= 0 ? hundredths(full) : QString(), QString(), QString()}, o);
            sheet.classRow << totalsCells(classCells(hand.classViewpoint(subject, 0, viewpoint)), o);
            for (size_t i = 0; i < sheet.pupils.size(); ++i) {
                const int id = sheet.pupils[i].id;
                if (o.units) {
                    for (const int t : periods) {
                        const auto r = hand.viewpointResult(id, subject, t, viewpoint);
                        // The score check comes before the choice of display, so a negative score
                        // leaves the cell empty in the marks display too.
                        sheet.rows[i] << (r && r->score >= 0
                                              ? (o.display == 0 ? hundredths(r->score) : hand.mark(r->level))
                                              : QString());
                    }
                }
                sheet.rows[i] << totalsCells(resultCells(hand, hand.viewpointResult(id, subject, 0, viewpoint)), o);
            }
            sheet.groups << name;
            continue;
        }
        // The term: the units in which a pupil has the viewpoint counted.
        std::vector<const TalliesByHand::Unit*> units;
        // One pupil with an entry is enough to give the unit a column, and the break keeps the
        // unit from being added once per pupil. The order of hand.units is kept.
        for (const TalliesByHand::Unit* u : hand.units(subject, term)) {
            for (const TalliesByHand::Pupil& p : sheet.pupils) {
                if (hand.entry(p.id, u->code, viewpoint)) {
                    units.push_back(u);
                    break;
                }
            }
        }
        if (units.empty()) {
            continue;
        }
        if (o.units) {
            for (const TalliesByHand::Unit* u : units) {
                int full = 0;
                for (const auto& a : u->allotments) {
                    full += a.viewpoint == viewpoint ? a.fullMarks : 0;
                }
                // The viewpoint's allotments are summed before weighting: 30 and 20 at a weight of
                // 50 give 50 * 50 = 2500 for the formatter. The pupils' points are multiplied by
                // the same weight, so the two can be compared.
                sheet.fullMarks << WeightedText(full * u->weight);
                const auto average = hand.classUnitViewpoint(u->code, viewpoint);
                // A negative average is treated like a missing one and leaves the cell empty.
                sheet.classRow << (average && *average >= Fraction(0) ? QString::number(average->Whole()) : QString());
            }
        }
        const int full = hand.viewpointFullMarks(subject, term, viewpoint);
        sheet.fullMarks << totalsCells({full >= 0 ? hundredths(full) : QString(), QString(), QString()}, o);
        sheet.classRow << totalsCells(classCells(hand.classViewpoint(subject, term, viewpoint)), o);
        for (size_t i = 0; i < sheet.pupils.size(); ++i) {
            const int id = sheet.pupils[i].id;
            if (o.units) {
                for (const TalliesByHand::Unit* u : units) {
                    const auto e = hand.entry(id, u->code, viewpoint);
                    // The order of these checks decides the cell. A pupil without an entry gets an
                    // empty cell even when absent; 欠 needs both an entry and an absence. Only then
                    // do missing scores empty the cell, and what remains shows points or a mark.
                    if (!e) {
                        sheet.rows[i] << QString();
                    } else if (hand.absent(id, u->code)) {
                        sheet.rows[i] << u"欠"_qs;
                    } else if (hand.noScores(id, u->code) || e->noScore) {
                        sheet.rows[i] << QString();
                    } else {
                        sheet.rows[i] << (o.display == 0 ? WeightedText(e->points * u->weight) : hand.mark(e->level));
                    }
                }
            }
            sheet.rows[i] << totalsCells(resultCells(hand, hand.viewpointResult(id, subject, term, viewpoint)), o);
        }
        sheet.groups << name;
    }

    // The attitude: the units' (the terms') marks or numbers, and the attitude mark.
    if (attitude) {
        // Stays empty for the year or when unit columns are off, so the loop over it below adds
        // nothing then. Units are chosen by counts() here, not by whether a pupil has an entry, so
        // they can differ from a viewpoint's units.
        std::vector<const TalliesByHand::Unit*> units;
        if (!year && o.units) {
            for (const TalliesByHand::Unit* u : hand.units(subject, term)) {
                if (u->counts()) {
                    units.push_back(u);
                }
            }
        }
        // Only the pupils' rows grow in this group; the full marks and the class row end with the
        // last viewpoint.
        for (size_t i = 0; i < sheet.pupils.size(); ++i) {
            const int id = sheet.pupils[i].id;
            if (year && o.units) {
                for (const int t : periods) {
                    // The empty cell must be written before moving on, or the later terms would
                    // shift one column to the left.
                    if (!hand.termResult(id, subject, t)) {
                        sheet.rows[i] << QString();
                        continue;
                    }
                    const auto a = hand.attitude(id, subject, t);
                    if (o.display != 0) {
                        sheet.rows[i] << hand.mark(a ? a->level : -1);
                    } else {
                        // The points display shows the sum divided by the count, and the check on
                        // the count keeps a zero from being divided by.
                        sheet.rows[i] << (a && a->count > 0 ? QString::number(a->numericSum / a->count) : QString());
                    }
                }
            }
            for (const TalliesByHand::Unit* u : units) {
                const auto [mark, numeric] = hand.unitAttitude(id, u->code);
                // The empty mark has to be caught before the search below, since indexOf finds an
                // empty text at position 0, which would turn it into the mark of A.
                if (mark.isEmpty()) {
                    sheet.rows[i] << QString();
                } else if (o.display != 0) {
                    const QString letters = u"ABCDE"_qs;
                    // The letter's position is its level: A gives 0 and C gives 2. The hand then
                    // gives the symbol for that level.
                    sheet.rows[i] << hand.mark(static_cast<int>(letters.indexOf(mark)));
                } else {
                    sheet.rows[i] << (numeric >= 0 ? QString::number(numeric) : QString());
                }
            }
            const auto r = year ? hand.yearResult(id, subject) : hand.termResult(id, subject, term);
            const auto a = hand.attitude(id, subject, term);
            // Repeats the summary's attitude cell at the end of the group, by the same rule, and
            // whether or not the unit columns are shown.
            sheet.rows[i] << (r ? hand.mark(a ? a->level : -1) : QString());
        }
        sheet.groups << (subject == kEnglishCode ? u"態度"_qs : u"関意態"_qs);
    }
    return sheet;
}

// Here the units are the groups and the viewpoints their columns. Of the options only order,
// attitude and display are read; the switches for units, totals, rates and marks have no effect.
HandSheet UnitTotalsByHand(const TalliesByHand& hand, int subject, int term, const PointOptions& o) {
    HandSheet sheet;
    sheet.caption = SubjectCaption(hand, subject, hand.termName(term));
    const QString order = o.order == 0 ? u"出席番号順"_qs : u"総合到達度順"_qs;
    sheet.setting = u"表示順："_qs + order + u"　　"_qs + SettingText(hand, subject, term);
    sheet.footer = LevelFooter(hand, subject, term);
    sheet.pupils = PupilsInOrder(hand, o.order, subject, term);
    const bool attitude = o.attitude && hand.templateTests(subject);

    sheet.fullMarks << hundredths(hand.subjectFullMarks(subject, term)) << QString() << QString();
    sheet.classRow << classCells(hand.classTerm(subject, term));
    if (attitude) {
        sheet.fullMarks << QString();
        sheet.classRow << QString();
    }
    sheet.leading = static_cast<int>(sheet.fullMarks.size());
    for (const TalliesByHand::Pupil& p : sheet.pupils) {
        const auto r = hand.termResult(p.id, subject, term);
        QStringList row = resultCells(hand, r);
        if (attitude) {
            const auto a = hand.attitude(p.id, subject, term);
            row << (r ? hand.mark(a ? a->level : -1) : QString());
        }
        sheet.rows.push_back(row);
    }
    const QString letters = u"ABCDE"_qs;
    for (const TalliesByHand::Unit* u : hand.units(subject, term)) {
        // The unit's viewpoints that a pupil has counted, in the order of the unit's test.
        std::vector<int> viewpoints;
        for (const auto& a : u->allotments) {
            // Filtered before looking for entries, so a hidden viewpoint gets no column even when
            // pupils have entries for it.
            if (!shownViewpoint(a.viewpoint, hand.mergedIn(subject))) {
                continue;
            }
            for (const TalliesByHand::Pupil& p : sheet.pupils) {
                if (hand.entry(p.id, u->code, a.viewpoint)) {
                    viewpoints.push_back(a.viewpoint);
                    break;
                }
            }
        }
        // A unit in which no pupil has a shown viewpoint is left out entirely, its totals and
        // heading included.
        if (viewpoints.empty()) {
            continue;
        }
        for (const int v : viewpoints) {
            int full = 0;
            for (const auto& a : u->allotments) {
                full += a.viewpoint == v ? a.fullMarks : 0;
            }
            sheet.fullMarks << WeightedText(full * u->weight);
            const auto average = hand.classUnitViewpoint(u->code, v);
            sheet.classRow << (average && *average >= Fraction(0) ? QString::number(average->Whole()) : QString());
        }
        // The unit's own total follows its viewpoints as three cells, and the attitude adds a
        // fourth. Four viewpoints with the attitude make 4 + 3 + 1 = 8 columns. The pupils' loop
        // below must write the same number.
        sheet.fullMarks << WeightedText(u->weight * u->totalFullMarks) << QString() << QString();
        sheet.classRow << classCells(hand.classUnit(u->code));
        if (attitude) {
            sheet.fullMarks << QString();
            sheet.classRow << QString();
        }
        for (size_t i = 0; i < sheet.pupils.size(); ++i) {
            const int id = sheet.pupils[i].id;
            const bool absent = hand.absent(id, u->code);
            for (const int v : viewpoints) {
                const auto e = hand.entry(id, u->code, v);
                if (!e) {
                    sheet.rows[i] << QString();
                } else if (absent) {
                    sheet.rows[i] << u"欠"_qs;
                } else if (hand.noScores(id, u->code) || e->noScore) {
                    sheet.rows[i] << QString();
                } else {
                    sheet.rows[i] << (o.display == 0 ? WeightedText(e->points * u->weight) : hand.mark(e->level));
                }
            }
            // An absence fills all three total cells whatever the entries are, so a pupil absent
            // without an entry has an empty viewpoint cell but 欠 in the totals.
            if (absent) {
                sheet.rows[i] << u"欠"_qs << u"欠"_qs << u"欠"_qs;
            } else {
                sheet.rows[i] << resultCells(hand, hand.unitResult(id, u->code));
            }
            // Written for absent pupils too, and as a mark whatever the display option, unlike the
            // unit attitudes in the viewpoint totals.
            if (attitude) {
                const QString mark = hand.unitAttitude(id, u->code).first;
                sheet.rows[i] << (mark.isEmpty() ? QString() : hand.mark(static_cast<int>(letters.indexOf(mark))));
            }
        }
        sheet.groups << u->name;
    }
    return sheet;
}

}  // namespace tests::awkward
