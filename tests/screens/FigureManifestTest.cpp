// Every screen the program registers is held to its row of the manifest of compared outputs
// (tests/support/ComparedOutputs.h): compared over the figure seeds, owed that comparison, or showing no figure of the
// gradebook for a reason given. What a screen shows is found by reading it, not by its name: every screen is opened
// on two generated classes alike in every setting, pupil number and unit, the scores and marks their pupils were given
// apart, as the teacher opens it (the menu's pages and their buttons, the dialogs those open) or, when no button of a
// page shows it, made over a screen of its own id; the numbers and marks of its grids, report pages, charts and fields
// are read where they stand. Where the two classes' differ, the screen shows a figure of the gradebook. A screen
// registered anew fails here until a row names it. The manifest with what was read goes to
// build/test-output/teacher_figures/manifest.md.

#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/engine/CExReport.h"
#include "tests/screens/EveryRegisteredScreen.h"
#include "tests/screens/LookingTeacher.h"
#include "tests/support/ComparedOutputs.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <iostream>
#include <map>

#include <gtest/gtest.h>

namespace tests::figuremanifest {

// What a screen shows that reads as a figure, by where it stands: a number (whole, decimal, a percentage) or a mark.
using Figures = std::map<QString, QString>;

struct Seen {
    Figures figures;
    QString how;
};

// A number or a mark, full-width digits and letters read as their ASCII forms.
bool IsFigure(const QString& token) {
    static const QRegularExpression number(u"^[-+]?[0-9]+(\\.[0-9]+)?%?$"_qs);
    static const QString marks = u"ABCDE◎○△"_qs;
    return number.match(token).hasMatch() || (token.size() == 1 && marks.contains(token));
}

QString Narrow(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) {
            c = QChar(c.unicode() - 0xFEE0);
        }
    }
    return out;
}

void AddFigures(Figures& out, const QString& where, const QString& text) {
    static const QRegularExpression blanks(u"\\s+"_qs);
    const QStringList tokens = Narrow(text).split(blanks, Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (IsFigure(tokens[i])) {
            out[u"%1#%2"_qs.arg(where).arg(i)] = tokens[i];
        }
    }
}

// Every grid's cells, every report page's cells (the pages the screen built), and every label and field, by the
// dialog (template id) each stands on: the screen's own and those it holds inside itself.
std::map<int, Figures> FiguresOf(const platform::ui::Dialog& screen) {
    std::map<int, Figures> out;
    out[screen.templateId()];
    int controls = 0;
    // The program's controls carry no meta-object of their own: they are told apart by their classes.
    for (const QWidget* w : screen.findChildren<QWidget*>()) {
        const platform::ui::Dialog* on = DialogHolding(w);
        if (!on) {
            continue;
        }
        Figures& figures = out[on->templateId()];
        const int k = controls++;
        if (const auto* grid = dynamic_cast<const controls::CExGrid*>(w)) {
            for (int r = 0; r < grid->GetRowCount(); ++r) {
                for (int c = 0; c < grid->columnCount(); ++c) {
                    if (const std::optional<QString> text = grid->GetCellTextAt(c, r)) {
                        AddFigures(figures, u"grid%1 %2,%3"_qs.arg(k).arg(c).arg(r), *text);
                    }
                }
            }
        } else if (const auto* report = dynamic_cast<const reports::CExReport*>(w)) {
            const reports::CReportBook* book = report->book();
            for (int p = 0; book && p < book->pageCount(); ++p) {
                const reports::CReportPage* page = book->pageAt(p);
                for (int r = 0; page && r <= page->lastUsedRow; ++r) {
                    for (int c = 0; c <= page->lastUsedColumn; ++c) {
                        if (const reports::CReportCell* cell = page->cellAt(c, r); cell && cell->used) {
                            AddFigures(figures, u"report%1 page%2 %3,%4"_qs.arg(k).arg(p).arg(c).arg(r), cell->text);
                        }
                    }
                }
            }
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            AddFigures(figures, u"field%1"_qs.arg(k), label->text());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            AddFigures(figures, u"field%1"_qs.arg(k), edit->text());
        }
    }
    return out;
}

// The first place where the two readings differ; empty when they show the same.
QString FirstDifference(const Figures& a, const Figures& b) {
    for (const auto& [where, text] : a) {
        const auto other = b.find(where);
        if (other == b.end() || other->second != text) {
            return u"%1: %2 / %3"_qs.arg(where, text, other == b.end() ? u"-"_qs : other->second);
        }
    }
    for (const auto& [where, text] : b) {
        if (!a.contains(where)) {
            return u"%1: - / %2"_qs.arg(where, text);
        }
    }
    return {};
}

// A dialog a screen opens by a button, where no page shows it.
struct Opener {
    int screen;
    int button;
};
const Opener kOpeners[] = {
    {reports::classscreens::scorelist::kTemplate, reports::classscreens::scorelist::kSubjectOrder},
};

// Every registered screen of the class, read as it opened, and the ids the registry held while the class was open.
std::map<int, Seen> ReadEveryScreen(const QString& archive, std::vector<int>& registered, QString& error) {
    std::map<int, Seen> seen;
    LookingTeacher teacher;
    ScreenVisitor visitor;
    visitor.note = [&](const platform::ui::Dialog& screen, const QString& how) {
        for (const auto& [id, figures] : FiguresOf(screen)) {
            Seen& s = seen[id];
            s.figures.insert(figures.begin(), figures.end());
            s.how = s.how.isEmpty() ? how : s.how;
        }
    };
    // The dialogs the screen opens by its buttons, read while they run.
    visitor.shown = [](platform::ui::Dialog& screen) {
        for (const Opener& opener : kOpeners) {
            if (opener.screen == screen.templateId()) {
                PressButton(screen, opener.button);
                SettleEvents();
            }
        }
    };
    VisitEveryRegisteredScreen(archive, visitor, registered, error);
    return seen;
}

// Two classes of the first figure seed alike but for what their pupils scored and were marked: the thresholds stay
// the class's own, which the scores would otherwise move.
std::optional<std::pair<QString, QString>> TwoClasses(FullClassFolder& folder) {
    FullClassOptions first = GeneratedClass(FigureSeeds().front());
    first.thresholdsOnMeans = false;
    first.className = u"甲"_qs;
    FullClassOptions second = first;
    second.seed = first.seed + 1;
    second.className = u"乙"_qs;
    const auto a = folder.MakeClass(first);
    const auto b = a ? folder.MakeClass(second) : std::nullopt;
    if (!b) {
        return std::nullopt;
    }
    return std::pair{a->archive, b->archive};
}

template <typename Row>
const Row* Find(const std::vector<Row>& rows, int id) {
    for (const Row& row : rows) {
        if (row.screen == id) {
            return &row;
        }
    }
    return nullptr;
}

TEST(FigureManifest, EveryScreenShowingAFigureIsComparedOrOwed) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    const auto classes = TwoClasses(folder);
    ASSERT_TRUE(classes) << folder.lastError().toStdString();
    QString error;
    std::vector<int> ids;
    const std::map<int, Seen> first = ReadEveryScreen(classes->first, ids, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    std::vector<int> again;
    const std::map<int, Seen> second = ReadEveryScreen(classes->second, again, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(ids, again);
    ASSERT_FALSE(ids.empty());
    QStringList table{
        u"| dialog | screen | state | compared by / why / owed | figures read | a figure that differs | "
        u"opened |"_qs,
        u"| ---: | --- | --- | --- | ---: | --- | --- |"_qs};
    std::map<QString, int> counts;
    for (const int id : ids) {
        SCOPED_TRACE(testing::Message() << "screen " << id);
        const ComparedOutput* compared = Find(ComparedOutputs(), id);
        const FigurelessScreen* figureless = Find(FigurelessScreens(), id);
        const OwedComparison* owed = Find(OwedComparisons(), id);
        const int rows = (compared ? 1 : 0) + (figureless ? 1 : 0) + (owed ? 1 : 0);
        const auto a = first.find(id);
        const auto b = second.find(id);
        if (a == first.end() || b == second.end()) {
            ADD_FAILURE() << "screen " << id << " was not opened: neither a page's button nor its registry made it";
            continue;
        }
        const QString difference = FirstDifference(a->second.figures, b->second.figures);
        const bool showsFigures = !difference.isEmpty();
        EXPECT_EQ(rows, 1) << "screen " << id << (showsFigures ? " shows figures of the gradebook" : " shows none")
                           << " and stands in " << rows
                           << " lists of the manifest; the first figure that differs: " << difference.toStdString();
        EXPECT_FALSE(figureless && showsFigures)
            << figureless->name << " (" << id << ") is said to show no figure of the gradebook and shows "
            << difference.toStdString();
        const QString state = compared ? u"compared"_qs : figureless ? u"no figure"_qs : owed ? u"owed"_qs : u"-"_qs;
        const QString name = QString::fromUtf8(compared     ? compared->name
                                               : figureless ? figureless->name
                                               : owed       ? owed->name
                                                            : "");
        const QString note = QString::fromUtf8(compared     ? compared->family
                                               : figureless ? figureless->why
                                               : owed       ? owed->owed
                                                            : "");
        ++counts[state];
        table << u"| %1 | %2 | %3 | %4 | %5 | %6 | %7 |"_qs.arg(id)
                     .arg(name, state, note)
                     .arg(a->second.figures.size())
                     .arg(QString(difference).replace(u'|', u'/'), a->second.how);
    }
    // The owed list empties once every screen is compared; the other two always hold screens.
    for (const auto& rows : {ComparedOutputs().size(), FigurelessScreens().size()}) {
        EXPECT_GT(rows, 0u);
    }
    const auto registered = [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (const ComparedOutput& row : ComparedOutputs()) {
        EXPECT_TRUE(registered(row.screen)) << row.name << " (" << row.screen << ") is no longer registered";
    }
    for (const FigurelessScreen& row : FigurelessScreens()) {
        EXPECT_TRUE(registered(row.screen)) << row.name << " (" << row.screen << ") is no longer registered";
    }
    for (const OwedComparison& row : OwedComparisons()) {
        EXPECT_TRUE(registered(row.screen)) << row.name << " (" << row.screen << ") is no longer registered";
    }
    QStringList summary;
    for (const auto& [state, count] : counts) {
        summary << u"%1 %2"_qs.arg(state).arg(count);
        std::cout << "[ manifest ] " << state.toStdString() << ": " << count << "\n";
    }
    QFile file(testOutputFolder(kFigureSuite) + u"/manifest.md"_qs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    file.write(
        ((QStringList{u"# The registered screens and their figures (%1)"_qs.arg(summary.join(u", "_qs)), QString()} +
          table)
             .join(u'\n') +
         u'\n')
            .toUtf8());
}

}  // namespace tests::figuremanifest
