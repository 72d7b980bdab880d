#pragma once

#include "tests/reports/class/awkward/TalliesByHand.h"

#include <QStringList>

#include <vector>

namespace tests::awkward {

// A class report's table as the tally rules make it, before any layout: the full-marks row, a row per pupil in the
// report's order, the class's row, and the texts around them.
struct HandSheet {
    QStringList fullMarks;
    std::vector<TalliesByHand::Pupil> pupils;
    std::vector<QStringList> rows;
    QStringList classRow;
    QString caption;
    QString setting;
    QString footer;
    // The cells of each row that every printed sheet repeats after the number and the name (the summary).
    int leading = 0;
    // The column groups' headings: the viewpoints' names (the units' names in the unit totals).
    QStringList groups;
};

// The options of the viewpoint totals (観点別得点集計表) and the unit totals (単元別得点集計表).
struct PointOptions {
    bool attitude = true;
    int display = 0;  // 0 points, 1 marks
    int order = 0;    // 0 出席番号順, 1 総合到達度順
    bool units = true;
    bool totals = true;
    bool rates = true;
    bool marks = true;
};

// The subject's caption: 【国語】　１学期　　3年1組, the review prints named for the subject they review.
QString SubjectCaption(const TalliesByHand& hand, int subject, const QString& period);
// 【評価設定：A=80%以上，B=60%以上】 from the term's (0 the year's) subject thresholds.
QString SettingText(const TalliesByHand& hand, int subject, int term);
// The pupils in the report's order: 出席番号, or the subject's rate of the term (0 the year) from the highest, those
// without a rate last, by 出席番号 among equals.
std::vector<TalliesByHand::Pupil> PupilsInOrder(const TalliesByHand& hand, int order, int subject, int term);
// 総合評価　A：05人　B：18人　C：07人　
QString LevelFooter(const TalliesByHand& hand, int subject, int term);
// The viewpoints with columns: those of the grade with term-end settings, 漢字 and 言葉 or 言語 left out by 言語.
std::vector<std::pair<int, QString>> ShownViewpoints(const TalliesByHand& hand, int subject);

// 観点別得点集計表 of the subject in the term, or the year (term 0).
HandSheet ViewpointTotalsByHand(const TalliesByHand& hand, int subject, int term, const PointOptions& options);
// 単元別得点集計表 of the subject in the term.
HandSheet UnitTotalsByHand(const TalliesByHand& hand, int subject, int term, const PointOptions& options);

}  // namespace tests::awkward
