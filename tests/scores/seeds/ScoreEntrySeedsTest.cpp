// The three score entry screens over the figure seeds' classes (blanks at every level, absences, pupils who left or
// joined during the year, weights 0, 言語 merged and apart, 欠席の扱い on and off, three and five levels): every
// subject, term and unit the screens let the teacher choose, every pupil's cell, total and class figure against
// the teacher's gradebook (rule 25). Then, on each screen, a score typed into a cell as the teacher types it and
// saved: the totals beside it follow, and the class read back from its archive gives the figures shown.

#include "app/CScoreEvalSetBase.h"
#include "app/MainMenuIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "scores/CScorePoint.h"
#include "scores/CScoreSubject.h"
#include "scores/ScoreScreenIds.h"
#include "scores/TallyHeading.h"
#include "tests/scores/seeds/EntrySeedFrame.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ProgramFrame.h"

#include <QComboBox>
#include <QTest>

namespace tests {
namespace scoreseeds {

using Part = TeacherGradebook::EntryPart;

const QString kAbsent = u"欠"_qs;
constexpr size_t kPerTestColumns = 5;
constexpr int kFullMarksRow = 4;  // the tally heading's row of 配点

// A column of a tally as the teacher expects it: a part of a unit, or the total of the parts of its group.
struct TallyColumn {
    bool total = false;
    std::vector<Part> parts;  // a score column: its one part
};

// The columns of a term's tally: by unit, each unit's parts and its total; by viewpoint, each viewpoint's parts over
// the units (by 実施順, then ランク) and its total, the viewpoints ascending.
std::vector<TallyColumn> TallyColumns(const TeacherGradebook& hand, int subject, int term, bool byUnit) {
    std::vector<std::vector<Part>> groups;
    std::map<int, std::vector<Part>> byViewpoint;
    for (const TeacherGradebook::Unit* unit : hand.entryUnits(subject, term)) {
        const std::vector<Part> parts = hand.entryParts(unit->code);
        if (byUnit && !parts.empty()) {
            groups.push_back(parts);
        }
        for (const Part& part : parts) {
            byViewpoint[part.viewpoint].push_back(part);
        }
    }
    if (!byUnit) {
        for (const auto& [viewpoint, parts] : byViewpoint) {
            groups.push_back(parts);
        }
    }
    std::vector<TallyColumn> columns;
    for (const std::vector<Part>& group : groups) {
        for (const Part& part : group) {
            columns.push_back({false, {part}});
        }
        columns.push_back({true, group});
    }
    return columns;
}

int FullMarksOf(const std::vector<Part>& parts) {
    int sum = 0;
    for (const Part& part : parts) {
        sum += part.fullMarks;
    }
    return sum;
}

class ScoreEntrySeeds : public EntrySeedFrame {
protected:
    // The score screen of the mode for the subject, switched to by the input-mode choice as the teacher does.
    scores::CScoreSubjectBase* openScore(int subject, scores::EntryMode mode) {
        auto* screen = dynamic_cast<scores::CScoreSubjectBase*>(openEntryScreen(app::kScorePage, subject));
        if (screen && screen->entryMode() != mode) {
            screen->itemAs<QComboBox>(scores::kInputModeChoice)->setCurrentIndex(mode - 1);
            SettleEvents();
            screen = dynamic_cast<scores::CScoreSubjectBase*>(openEntryScreen(app::kScorePage, subject));
        }
        return screen && screen->entryMode() == mode ? screen : nullptr;
    }

    // Every figure of the unit on the per-unit-test screen: the full marks above the columns and their sum, each
    // pupil's number, absence, scores and total.
    void readPerTest(scores::CScoreSubject& screen, int& compared) {
        const QString unit = screen.currentUnitCode();
        std::vector<Part> parts = m_hand->entryParts(unit);
        parts.resize(std::min(parts.size(), kPerTestColumns));
        for (size_t i = 0; i < kPerTestColumns; ++i) {
            compare(compared, u"%1 full marks of column %2"_qs.arg(unit).arg(i + 1),
                    screen.itemText(scores::kPointsLabels[i]),
                    i < parts.size() ? QString::number(parts[i].fullMarks) : QString());
        }
        compare(compared, unit + u" full marks"_qs, screen.itemText(scores::kTotalPointsLabel),
                parts.empty() ? QString() : QString::number(FullMarksOf(parts)));
        const std::vector<TeacherGradebook::Pupil> pupils = m_hand->entryPupils();
        const controls::CExGrid& grid = screen.grid();
        compare(compared, unit + u" rows"_qs, QString::number(grid.GetRowCount()), QString::number(pupils.size()));
        for (int r = 0; r < std::min<int>(grid.GetRowCount(), static_cast<int>(pupils.size())); ++r) {
            const TeacherGradebook::Pupil& pupil = pupils[static_cast<size_t>(r)];
            const QString who = u"%1 pupil %2"_qs.arg(unit).arg(pupil.number);
            const auto text = [&](const QString& column) { return grid.GetCellText(column, r).value_or(u"-"_qs); };
            compare(compared, who + u" number"_qs, text(u"番号"_qs), QString::number(pupil.number));
            const bool absent = m_hand->absent(pupil.id, unit);
            compare(compared, who + u" absent"_qs, text(u"欠席"_qs).left(1), absent ? u"1"_qs : u"0"_qs);
            for (size_t i = 0; i < kPerTestColumns; ++i) {
                const QString cell = i < parts.size() ? m_hand->entryCell(pupil.id, parts[i]) : QString();
                compare(compared, who + u" column %1"_qs.arg(i + 1), text(u"観点%1"_qs.arg(i + 1)),
                        cell == kAbsent ? QString() : cell);
            }
            compare(compared, who + u" total"_qs, text(u"合計"_qs), m_hand->entryTotal(pupil.id, parts, false));
        }
    }

    // Every figure of the term on a tally: each column's full marks, each pupil's number and cell, and the class
    // total and average below.
    void readTally(scores::CScorePoint& screen, bool byUnit, int& compared) {
        const int subject = screen.subjectCode();
        const int term = screen.termCode();
        const QString where = u"subject %1 term %2"_qs.arg(subject).arg(term);
        const std::vector<TallyColumn> columns = TallyColumns(*m_hand, subject, term, byUnit);
        compare(compared, where + u" columns"_qs, QString::number(screen.columns().size()),
                QString::number(columns.size()));
        const std::vector<TeacherGradebook::Pupil> pupils = m_hand->entryPupils();
        const int rows = static_cast<int>(pupils.size());
        compare(compared, where + u" rows"_qs, QString::number(screen.pupilGrid().GetRowCount()),
                QString::number(rows));
        for (int r = 0; r < std::min(rows, screen.pupilGrid().GetRowCount()); ++r) {
            compare(compared, where + u" number of row %1"_qs.arg(r),
                    screen.pupilGrid().GetCellTextAt(0, r).value_or(QString()),
                    QString::number(pupils[static_cast<size_t>(r)].number));
        }
        reports::CReportBook* book = screen.heading().book();
        for (size_t at = 0; at < std::min(columns.size(), screen.columns().size()); ++at) {
            const TallyColumn& column = columns[at];
            const int c = static_cast<int>(at);
            const QString name =
                column.total ? u"%1 total %2"_qs.arg(where).arg(c)
                             : u"%1 %2 part %3"_qs.arg(where, column.parts.front().unit).arg(column.parts.front().rank);
            const reports::CReportCell* head = book ? book->GetCell(0, c, kFullMarksRow, false) : nullptr;
            compare(compared, name + u" full marks"_qs, head ? head->text : QString(),
                    QString::number(FullMarksOf(column.parts)));
            for (int r = 0; r < rows; ++r) {
                const TeacherGradebook::Pupil& pupil = pupils[static_cast<size_t>(r)];
                const QString expected = column.total ? m_hand->entryTotal(pupil.id, column.parts, byUnit)
                                                      : m_hand->entryCell(pupil.id, column.parts.front());
                compare(compared, name + u" pupil %1"_qs.arg(pupil.number),
                        screen.grid().GetCellTextAt(c, r).value_or(QString()), expected);
            }
            const TeacherGradebook::EntryClassFigure figure = m_hand->entryClass(column.parts);
            compare(compared, name + u" class total"_qs, screen.totalsGrid().GetCellTextAt(c, 0).value_or(QString()),
                    figure.total);
            compare(compared, name + u" class average"_qs, screen.totalsGrid().GetCellTextAt(c, 1).value_or(QString()),
                    figure.average);
        }
    }

    // Types a score into the cell as the teacher does, the Enter key closing it.
    static bool typeScore(controls::CExGrid& grid, const QString& column, int row, int score) {
        if (!typeIntoCell(grid, column, row, QString::number(score))) {
            return false;
        }
        QTest::keyClick(grid.editor(), Qt::Key_Return);
        SettleEvents();
        return true;
    }
    // A score other than the one the cell shows: its full marks, or 0 where it holds them.
    static int anotherScore(const QString& shown, int fullMarks) {
        return shown == QString::number(fullMarks) ? 0 : fullMarks;
    }

    void readEveryTally(scores::EntryMode mode, const QString& output);

    void save(scores::CScoreSubjectBase& screen) {
        ASSERT_TRUE(PressButton(screen, app::kSaveButton));
        SettleEvents();
        rereadGradebook();
    }
};

TEST_P(ScoreEntrySeeds, PerUnitTestScreenShowsWhatWasEnteredAndItsTotals) {
    int compared = 0;
    int typed = 0;
    for (const int subject : m_hand->subjects()) {
        auto* screen = dynamic_cast<scores::CScoreSubject*>(openScore(subject, scores::kPerTestMode));
        if (!screen) {
            continue;
        }
        auto* terms = screen->itemAs<QComboBox>(app::kTermChoice);
        for (int t = 0; t < terms->count(); ++t) {
            terms->setCurrentIndex(t);
            SettleEvents();
            auto* units = screen->itemAs<QComboBox>(app::kUnitChoice);
            const auto listed = m_hand->entryUnits(subject, screen->termCode());
            compare(compared, u"subject %1 term %2 units"_qs.arg(subject).arg(screen->termCode()),
                    QString::number(units->count()), QString::number(listed.size()));
            for (int u = 0; u < units->count(); ++u) {
                units->setCurrentIndex(u);
                SettleEvents();
                compare(compared, u"subject %1 unit %2"_qs.arg(subject).arg(u), screen->currentUnitCode(),
                        u < static_cast<int>(listed.size()) ? listed[static_cast<size_t>(u)]->code : QString());
                readPerTest(*screen, compared);
            }
        }
        // A score typed into the first column of the first pupil present, on the last unit seen, and saved.
        const QString unit = screen->currentUnitCode();
        const std::vector<Part> parts = m_hand->entryParts(unit);
        const std::vector<TeacherGradebook::Pupil> pupils = m_hand->entryPupils();
        for (size_t r = 0; typed == 0 && !parts.empty() && r < pupils.size(); ++r) {
            if (m_hand->absent(pupils[r].id, unit)) {
                continue;
            }
            const int row = static_cast<int>(r);
            const int score =
                anotherScore(screen->grid().GetCellText(u"観点1"_qs, row).value_or(QString()), parts.front().fullMarks);
            ASSERT_TRUE(typeScore(screen->grid(), u"観点1"_qs, row, score)) << unit.toStdString();
            save(*screen);
            compare(compared, unit + u" typed score"_qs, m_hand->entryCell(pupils[r].id, parts.front()),
                    QString::number(score));
            readPerTest(*screen, compared);
            savePicture(u"per-unit-test"_qs);
            ++typed;
        }
    }
    EXPECT_EQ(typed, 1) << "a score typed and its total followed";
    expectNoDifference(u"教科別得点入力"_qs, compared);
}

// Every term of every subject on the tally of the mode; then a score typed into the first cell of the first pupil
// present on the last term seen, and saved.
void ScoreEntrySeeds::readEveryTally(scores::EntryMode mode, const QString& output) {
    const bool byUnit = mode == scores::kUnitTallyMode;
    int compared = 0;
    int typed = 0;
    for (const int subject : m_hand->subjects()) {
        auto* screen = dynamic_cast<scores::CScorePoint*>(openScore(subject, mode));
        if (!screen) {
            continue;
        }
        auto* terms = screen->itemAs<QComboBox>(app::kTermChoice);
        for (int t = 0; t < terms->count(); ++t) {
            terms->setCurrentIndex(t);
            SettleEvents();
            readTally(*screen, byUnit, compared);
        }
        const std::vector<TallyColumn> columns = TallyColumns(*m_hand, subject, screen->termCode(), byUnit);
        const std::vector<TeacherGradebook::Pupil> pupils = m_hand->entryPupils();
        for (size_t r = 0; typed == 0 && !columns.empty() && r < pupils.size(); ++r) {
            const Part& part = columns.front().parts.front();
            const QString shown = screen->grid().GetCellTextAt(0, static_cast<int>(r)).value_or(QString());
            if (shown == kAbsent) {
                continue;
            }
            const int score = anotherScore(shown, part.fullMarks);
            ASSERT_TRUE(typeScore(screen->grid(), u"0"_qs, static_cast<int>(r), score));
            save(*screen);
            compare(compared, part.unit + u" typed score"_qs, m_hand->entryCell(pupils[r].id, part),
                    QString::number(score));
            readTally(*screen, byUnit, compared);
            savePicture(byUnit ? u"unit-tally"_qs : u"viewpoint-tally"_qs);
            ++typed;
        }
    }
    EXPECT_EQ(typed, 1) << "a score typed and the totals beside it followed";
    expectNoDifference(output, compared);
}

TEST_P(ScoreEntrySeeds, UnitTallyShowsWhatWasEnteredWithItsTotalsAndClassFigures) {
    readEveryTally(scores::kUnitTallyMode, u"単元別得点入力"_qs);
}

TEST_P(ScoreEntrySeeds, ViewpointTallyShowsWhatWasEnteredWithItsTotalsAndClassFigures) {
    readEveryTally(scores::kViewpointTallyMode, u"観点別得点集計入力"_qs);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScoreEntrySeeds, testing::ValuesIn(FigureSeeds()),
                         [](const testing::TestParamInfo<quint64>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace scoreseeds
}  // namespace tests
