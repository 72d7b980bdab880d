// The attitude entry screen over the figure seeds' classes: every unit of every subject's term the screen lets the
// teacher choose, each pupil's number, absence, item marks or numbers and overall mark against the teacher's
// gradebook (rule 26). Then a mark clicked as the teacher clicks it: the overall mark follows the items by the rule,
// and what was saved reads back as shown.

#include "app/CScoreEvalSetBase.h"
#include "app/MainMenuIds.h"
#include "evalscreens/CEvaluationSetClass.h"
#include "platform/ui/Notifications.h"
#include "tests/scores/seeds/EntrySeedFrame.h"
#include "tests/support/ProgramFrame.h"

#include <QComboBox>
#include <QTest>

namespace tests {
namespace attitudeseeds {

const QString kOverall = u"総評価"_qs;

class AttitudeEntrySeeds : public EntrySeedFrame {
protected:
    // Every figure of the unit shown.
    void readUnit(const evalscreens::CEvaluationSetClass& screen, int& compared) {
        const QString unit = screen.currentUnitCode();
        const std::vector<TeacherGradebook::EvaluationItem> items = m_hand->evaluationItems(screen.subjectCode());
        const std::vector<TeacherGradebook::Pupil> pupils = m_hand->entryPupils();
        const controls::CExGrid& grid = screen.grid();
        compare(compared, unit + u" rows"_qs, QString::number(grid.GetRowCount()), QString::number(pupils.size()));
        compare(compared, unit + u" items"_qs, QString::number(screen.usedItems().size()),
                QString::number(items.size()));
        for (int r = 0; r < std::min<int>(grid.GetRowCount(), static_cast<int>(pupils.size())); ++r) {
            const TeacherGradebook::Pupil& pupil = pupils[static_cast<size_t>(r)];
            const QString who = u"%1 pupil %2"_qs.arg(unit).arg(pupil.number);
            const auto text = [&](const QString& column) { return grid.GetCellText(column, r).value_or(u"-"_qs); };
            compare(compared, who + u" number"_qs, text(u"番号"_qs), QString::number(pupil.number));
            compare(compared, who + u" absent"_qs, text(u"欠席"_qs).left(1),
                    m_hand->attitudeAbsent(pupil.id, unit) ? u"1"_qs : u"0"_qs);
            for (size_t i = 0; i < items.size(); ++i) {
                compare(compared, who + u" item %1"_qs.arg(items[i].code), text(QString::number(i)),
                        m_hand->itemCell(pupil.id, unit, items[i]));
            }
            compare(compared, who + u" overall"_qs, text(kOverall), m_hand->overallCell(pupil.id, unit));
        }
    }
};

// The mark a click on a mark cell puts in it: the next of empty, A, B, C (to E with five levels), then empty.
QString NextMark(const QString& mark, int levels) {
    const QString marks = levels == 5 ? u"ABCDE"_qs : u"ABC"_qs;
    const qsizetype at = mark.isEmpty() ? -1 : marks.indexOf(mark);
    return at + 1 < marks.size() ? marks.mid(at + 1, 1) : QString();
}

TEST_P(AttitudeEntrySeeds, EveryPupilsMarksAsEnteredAndTheOverallMarkFollowsAClick) {
    int compared = 0;
    int clicked = 0;
    for (const int subject : m_hand->subjects()) {
        auto* screen = dynamic_cast<evalscreens::CEvaluationSetClass*>(openEntryScreen(app::kEvaluationPage, subject));
        if (!screen) {
            continue;
        }
        auto* terms = screen->itemAs<QComboBox>(app::kTermChoice);
        for (int t = 0; t < terms->count(); ++t) {
            terms->setCurrentIndex(t);
            screen->notifyCommand(app::kTermChoice, platform::ui::CBN_SELCHANGE);
            SettleEvents();
            auto* units = screen->itemAs<QComboBox>(app::kUnitChoice);
            const auto listed = m_hand->entryUnits(subject, m_hand->termCodes()[static_cast<size_t>(t)]);
            compare(compared, u"subject %1 term %2 units"_qs.arg(subject).arg(t), QString::number(units->count()),
                    QString::number(listed.size()));
            for (int u = 0; u < units->count(); ++u) {
                units->setCurrentIndex(u);
                screen->notifyCommand(app::kUnitChoice, platform::ui::CBN_SELCHANGE);
                SettleEvents();
                compare(compared, u"subject %1 unit %2"_qs.arg(subject).arg(u), screen->currentUnitCode(),
                        u < static_cast<int>(listed.size()) ? listed[static_cast<size_t>(u)]->code : QString());
                readUnit(*screen, compared);
            }
        }
        // A click on the first mark item of the first pupil with a mark there, on the last unit seen, and saved.
        const QString unit = screen->currentUnitCode();
        const std::vector<TeacherGradebook::EvaluationItem> items = m_hand->evaluationItems(subject);
        const std::vector<TeacherGradebook::Pupil> pupils = m_hand->entryPupils();
        const auto first = std::find_if(items.begin(), items.end(), [](const auto& item) { return !item.numeric; });
        if (clicked > 0 || first == items.end() || unit.isEmpty()) {
            continue;
        }
        const QString column = QString::number(first - items.begin());
        controls::CExGrid& grid = screen->grid();
        for (int r = 0; clicked == 0 && r < static_cast<int>(pupils.size()); ++r) {
            const QString mark = grid.GetCellText(column, r).value_or(QString());
            if (mark.isEmpty() || NextMark(mark, m_hand->levels()).isEmpty()) {
                continue;
            }
            controls::GridCell* cell = grid.GetCell(column, r);
            ASSERT_NE(cell, nullptr);
            const QString who = u"%1 pupil %2"_qs.arg(unit).arg(pupils[static_cast<size_t>(r)].number);
            // Round the cycle of marks (the empty one among them) and one step on: the overall mark follows every
            // mark the item takes.
            QString expected = mark;
            for (int step = 0; step <= m_hand->levels() + 1; ++step) {
                grid.EnsureCellVisible(r, grid.GetColumnIndex(column), 0);
                const QRect area = grid.cellRect(cell);
                QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier,
                                  grid.GetCellOrigin(cell) + QPoint(area.width() / 2, area.height() / 2));
                SettleEvents();
                expected = NextMark(expected, m_hand->levels());
                compare(compared, who + u" clicked"_qs, grid.GetCellText(column, r).value_or(QString()), expected);
                std::vector<std::pair<TeacherGradebook::EvaluationItem, QString>> entries;
                for (size_t i = 0; i < items.size(); ++i) {
                    entries.emplace_back(items[i], grid.GetCellText(QString::number(i), r).value_or(QString()));
                }
                const auto [number, overall] = m_hand->overallOfItems(unit, entries);
                compare(compared, who + u" overall after a click to \""_qs + expected + u"\""_qs,
                        grid.GetCellText(kOverall, r).value_or(QString()),
                        m_hand->overallNumeric(subject) ? (number < 0 ? QString() : QString::number(number)) : overall);
                // The number behind the mark, which the save keeps as 数値総評価.
                compare(compared, who + u" overall number after a click to \""_qs + expected + u"\""_qs,
                        QString::number(screen->rows()[static_cast<size_t>(r)].overallNumber), QString::number(number));
            }
            const QString next = expected;
            ASSERT_TRUE(PressButton(*screen, app::kSaveButton));
            SettleEvents();
            rereadGradebook();
            compare(compared, who + u" saved"_qs, m_hand->itemCell(pupils[static_cast<size_t>(r)].id, unit, *first),
                    next);
            readUnit(*screen, compared);
            savePicture(u"attitude"_qs);
            ++clicked;
        }
    }
    EXPECT_EQ(clicked, 1) << "a mark clicked and the overall mark followed";
    expectNoDifference(u"関意態入力"_qs, compared);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AttitudeEntrySeeds, testing::ValuesIn(FigureSeeds()),
                         [](const testing::TestParamInfo<quint64>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace attitudeseeds
}  // namespace tests
