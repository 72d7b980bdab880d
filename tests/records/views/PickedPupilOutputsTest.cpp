// The teacher picks 青木 by his entry in the name list, whatever number the class file gives him: beyond the 99
// pages, 0, or a number he shares with another active pupil (either order in the file) or with one transferred out.
// On every per-pupil screen the page shown is his; the output of the shown pupil holds his name and figure when he
// is numbered 1 to 99, and otherwise asks for no file but tells why; the output of the whole range holds each active
// pupil numbered 1 to 99 under his own name, one page each, and nobody else.
//
// 算数, unit K1 of term 1, 知識 out of 50: 青木 scored 40, 伊藤 (2) 25, 上田 (3) has transferred out, 江藤 (4) and
// 大野 have no score.

#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "tests/records/data/RecordRows.h"
#include "tests/records/views/PupilRecordClass.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherGradebook.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

// A namespace of its own: the test programs are built in batches of sources.
namespace tests::pickedpupiloutputs {
namespace {

using namespace records::views;

constexpr int kKnowledge = 302;
constexpr int kMathsBox = 2;
constexpr int kAoki = 0;

struct Case {
    const char* label;
    int number;  // 青木's
    QString (*rows)(int number);
    QStringList carried;  // the active pupils numbered 1 to 99
};

QString Aoki(int number) {
    return PupilRow(kAoki, number, u"1"_qs, u"青木"_qs, false);
}
QString Others() {
    return PupilRow(1, 2, u"2"_qs, u"伊藤"_qs, false) + PupilRow(2, 3, u"3"_qs, u"上田"_qs, true) +
           PupilRow(3, 4, u"4"_qs, u"江藤"_qs, false);
}
QString Ono() {
    return PupilRow(5, 5, u"5"_qs, u"大野"_qs, false);
}

class PickedPupilOutputs : public PupilScreenTest {
protected:
    void start(const Case& c) {
        FixtureClassOptions options = PupilRecordClass();
        options.rosterRows = c.rows(c.number);
        // The wording the study record words 算数's 知識 by.
        options.extraTables =
            FixtureTable(u"評価の観点"_qs, WordingRow(3, kKnowledge, kRecordMaths, u"知識"_qs, u"計算ができる"_qs)) +
            FixtureTable(u"学習の記録評価"_qs, {}) + FixtureTable(u"学習の記録ロック"_qs, {});
        SetUpScreen(options, classcontext::kUnitDiagnosisSelection, kRecordMaths);
    }
    CViewIndBase& openWithMaths(int id) {
        platform::ui::Dialog& view = openScreen(id);
        for (int i = 0; i < static_cast<int>(std::size(kSubjectCheckIds)); ++i) {
            auto* box = view.itemAs<QAbstractButton>(kSubjectCheckIds[static_cast<size_t>(i)]);
            if (box && box->isVisibleTo(&view) && box->isEnabled() && box->isChecked() != (i == kMathsBox)) {
                box->click();
                SettleEvents();
            }
        }
        return dynamic_cast<CViewIndBase&>(view);
    }
    // 青木 chosen in the name list, as the teacher does.
    static bool pickAoki(CViewIndBase& view) {
        const auto& pupils = view.selector().pupils();
        const auto it = std::find_if(pupils.begin(), pupils.end(), [](const auto* p) { return p->pupilId == kAoki; });
        if (it == pupils.end()) {
            return false;
        }
        view.selector().nameCombo().SetCurSel(static_cast<int>(it - pupils.begin()));
        view.notifyCommand(kNameCombo, platform::ui::CBN_EX_SELCHANGE_DELAYED);
        SettleEvents();
        return view.shownPupil() == kAoki;
    }
    static QStringList shownPage(CViewIndBase& view) {
        const reports::CReportBook* book = view.report() ? view.report()->book() : nullptr;
        const reports::CReportPage* page = book ? book->pageAt(book->currentPage) : nullptr;
        return page ? texts(*page) : QStringList();
    }
    static QStringList cells(const QString& path) {
        QStringList all;
        for (const QStringList& row : readWithPythonCsv(path)) {
            for (const QString& cell : row) {
                if (!cell.trimmed().isEmpty()) {
                    all << cell.trimmed();
                }
            }
        }
        return all;
    }
    static int mentions(const QStringList& cells, const QString& name) {
        return static_cast<int>(
            std::count_if(cells.begin(), cells.end(), [&](const QString& c) { return c.contains(name); }));
    }
    QTemporaryDir out;
};

TEST_F(PickedPupilOutputs, PagesAndOutputsFollowThePickedPupil) {
    const QStringList everyone = {u"青木"_qs, u"伊藤"_qs, u"上田"_qs, u"江藤"_qs, u"大野"_qs};
    const QStringList usual = {u"青木"_qs, u"伊藤"_qs, u"江藤"_qs};
    const QStringList beyond = {u"伊藤"_qs, u"江藤"_qs};
    const Case cases[] = {
        {"numbered 99", 99, [](int n) { return Aoki(n) + Others(); }, usual},
        {"numbered 100", 100, [](int n) { return Aoki(n) + Others(); }, beyond},
        {"numbered 150", 150, [](int n) { return Aoki(n) + Others(); }, beyond},
        {"numbered 0", 0, [](int n) { return Aoki(n) + Others(); }, beyond},
        {"sharing 5, 大野 listed first",
         5,
         [](int n) { return Ono() + Aoki(n) + Others(); },
         {u"青木"_qs, u"伊藤"_qs, u"江藤"_qs, u"大野"_qs}},
        {"sharing 5, 大野 listed after",
         5,
         [](int n) { return Aoki(n) + Others() + Ono(); },
         {u"青木"_qs, u"伊藤"_qs, u"江藤"_qs, u"大野"_qs}},
        {"sharing 3 with 上田 transferred out", 3,
         [](int n) {
             return PupilRow(2, 3, u"3"_qs, u"上田"_qs, true) + Aoki(n) + PupilRow(1, 2, u"2"_qs, u"伊藤"_qs, false) +
                    PupilRow(3, 4, u"4"_qs, u"江藤"_qs, false);
         },
         usual},
    };
    for (const Case& c : cases) {
        start(c);
        const TeacherGradebook hand(classArchive);
        ASSERT_TRUE(hand.ok());
        const std::optional<HandTermResult> year = hand.Result(kAoki, kRecordMaths, kKnowledge, 0);
        ASSERT_TRUE(year);
        ASSERT_EQ(year->mark, u"A"_qs) << "40 of 50";
        const bool paged = c.number >= 1 && c.number <= 99;
        for (const int id : PerPupilScreenIds()) {
            // The range the outputs open on: the class's lowest number to its highest.
            frame->ClassContext().pupilRange() = {0, 0};
            SCOPED_TRACE(testing::Message() << "青木 " << c.label << ", screen " << id);
            CViewIndBase& view = openWithMaths(id);
            ASSERT_TRUE(pickAoki(view));
            // On screen: his page, his name and his figure, nobody else's name.
            {
                const QStringList page = shownPage(view);
                const QString trace = page.join(u'|');
                EXPECT_GT(mentions(page, u"青木"_qs), 0) << trace.toStdString();
                for (const QString& other : everyone) {
                    if (other != u"青木"_qs) {
                        EXPECT_EQ(mentions(page, other), 0) << other.toStdString() << ": " << trace.toStdString();
                    }
                }
                EXPECT_TRUE(std::any_of(page.begin(), page.end(), [&](const QString& t) {
                    return t.trimmed() == year->mark || t.trimmed() == QString::number(year->rate);
                })) << trace.toStdString();
            }

            // The shown pupil's output.
            auto* shownRadio = view.itemAs<QAbstractButton>(kShownPupilRadio);
            ASSERT_NE(shownRadio, nullptr);
            shownRadio->click();
            SettleEvents();
            const QString shownPath = out.filePath(u"shown_%1_%2.csv"_qs.arg(c.number).arg(id));
            QFile::remove(shownPath);
            const QWidget* csv = view.item(kCsvButton);
            EXPECT_TRUE(csv && csv->isEnabled()) << "伊藤's score not offered";
            const QString notice = QString::fromUtf16(kNumbersWithoutPageMessage);
            {
                ScriptedPrompter asked;
                asked.answerFile(shownPath);
                if (!paged) {
                    asked.answerMessage();
                }
                view.notifyCommand(kCsvButton, platform::ui::BN_CLICKED);
                SettleEvents();
                if (paged && !QFile::exists(shownPath)) {
                    ADD_FAILURE() << "no CSV written";
                } else if (paged) {
                    const QStringList all = cells(shownPath);
                    const QString trace = all.join(u'|');
                    EXPECT_GT(mentions(all, u"青木"_qs), 0) << trace.toStdString();
                    for (const QString& other : everyone) {
                        if (other != u"青木"_qs) {
                            EXPECT_EQ(mentions(all, other), 0) << other.toStdString() << ": " << trace.toStdString();
                        }
                    }
                    EXPECT_TRUE(all.contains(year->mark) || all.contains(QString::number(year->rate)))
                        << trace.toStdString();
                } else {
                    EXPECT_TRUE(asked.fileQuestions().empty()) << "a file asked for";
                    EXPECT_FALSE(QFile::exists(shownPath)) << "a file written without a page";
                    EXPECT_EQ(asked.messageTexts(), QStringList{notice}) << "the pupil without a page not told";
                }
            }

            // The whole range: each pupil numbered 1 to 99 on as many cells as 伊藤, who is on one page.
            auto* rangeRadio = view.itemAs<QAbstractButton>(kRangeRadio);
            ASSERT_NE(rangeRadio, nullptr);
            rangeRadio->click();
            SettleEvents();
            const QString rangePath = out.filePath(u"range_%1_%2.csv"_qs.arg(c.number).arg(id));
            QFile::remove(rangePath);
            ScriptedPrompter asked;
            asked.answerFile(rangePath);
            if (!paged) {
                asked.answerMessage();
            }
            view.notifyCommand(kCsvButton, platform::ui::BN_CLICKED);
            SettleEvents();
            EXPECT_EQ(asked.messageTexts(), paged ? QStringList() : QStringList{notice});
            const QStringList all = cells(rangePath);
            const int once = mentions(all, u"伊藤"_qs);
            EXPECT_GT(once, 0) << "伊藤 not in the range's CSV: " << all.join(u'|').toStdString();
            for (const QString& name : everyone) {
                EXPECT_EQ(mentions(all, name), c.carried.contains(name) ? once : 0)
                    << name.toStdString() << ": " << all.join(u'|').toStdString();
            }
            screen.reset();
            if (c.number > 99) {
                // A range of him alone holds no page: the teacher is told why and asked for no file.
                frame->ClassContext().pupilRange() = {c.number, c.number};
                CViewIndBase& alone = openWithMaths(id);
                auto* radio = alone.itemAs<QAbstractButton>(kRangeRadio);
                ASSERT_NE(radio, nullptr);
                radio->click();
                SettleEvents();
                for (const int button : {kCsvButton, kWorkbookButton, kPreviewButton}) {
                    ScriptedPrompter told;
                    told.answerMessage();
                    alone.notifyCommand(button, platform::ui::BN_CLICKED);
                    SettleEvents();
                    EXPECT_EQ(told.messageTexts(), QStringList{notice}) << "button " << button;
                    EXPECT_TRUE(told.fileQuestions().empty()) << "a file asked for by button " << button;
                }
                screen.reset();
            }
        }
        TearDown();
    }
}

}  // namespace
}  // namespace tests::pickedpupiloutputs
