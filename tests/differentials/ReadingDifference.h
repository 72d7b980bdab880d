#pragma once

#include "tests/differentials/ClassReading.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace tests::differentials {

// What two readings of the same screens showed, screen by screen (by dialog id): the cells compared and those that
// differ, with the first few differences written out.
struct ScreenDifference {
    int compared = 0;
    int differing = 0;
    // Surfaces one reading has and the other not.
    int unmatched = 0;
    QStringList examples;
};
using Differences = std::map<int, ScreenDifference>;

// Cell by cell, where each stands: both readings are of the same class in the same view.
Differences CompareInPlace(const Reading& expected, const Reading& actual);

// The figures (numbers and marks) of two readings keyed by what the teacher reads them by: the texts of their row
// and of their column (a merged block's text counting for every cell it covers), in either order, so that a view that
// moves a figure, turns a table or leaves other rows and columns out still finds it. Only figures both readings
// show are compared; `unmatched` counts those only one shows, and those whose labels name more figures in one
// reading than in the other. Figures whose key `leftOut` names are not compared.
// A grid column named by its place ("観点2") names another viewpoint when 言語 is merged or apart: with
// `columnsMove`, figures of such columns are not compared.
// A sheet that lists fewer subjects in one reading puts other texts above and beside a subject's block: with
// `subjectHeadsBlock`, the labels of a figure end at the name of its subject.
Differences CompareByLabels(const Reading& expected, const Reading& actual,
                            const std::function<bool(const QString&)>& leftOut = {}, bool columnsMove = false,
                            bool subjectHeadsBlock = false);

// A figure as the teacher reads one: a whole or decimal number, a percentage, a mark.
bool IsFigure(const QString& text);

// The table of the differences as Markdown rows: | screen | how | cells compared | differences | examples |.
QStringList DifferenceRows(const Differences& differences, const QString& how);

}  // namespace tests::differentials
