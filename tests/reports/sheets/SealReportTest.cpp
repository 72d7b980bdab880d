// The seal sheets: the texts of a seal, where the print build puts every seal and frame, and the sheets they make.
#include "platform/fs/ProgramFolder.h"
#include "platform/paint/VerticalText.h"
#include "reports/book/ReportConstants.h"
#include "reports/engine/CExReport.h"
#include "reports/sheets/CReportMeiboSeal.h"
#include "reports/sheets/SealTexts.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/SealFramePictures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace reports;

namespace {

// The first run of blanks, half-width or ideographic, parts the name: blanks before it are
// dropped, a run counts as one break, and later blanks stay inside the given name. With nothing
// after the blank, or no blank, the second part is empty, so a caller can tell from it that there
// is one column to set.
TEST(SealTexts, SplitNameAtBlank) {
    const struct {
        const char* name;
        QString text;
        NameParts parts;
    } cases[] = {
        {"ideographic space", u"山田\u3000花子"_qs, {u"山田"_qs, u"花子"_qs}},
        {"two half-width spaces", u"山田  花子"_qs, {u"山田"_qs, u"花子"_qs}},
        {"a blank in the given name stays", u"山田 花 子"_qs, {u"山田"_qs, u"花 子"_qs}},
        {"leading blanks dropped", u"\u3000 山田 花子"_qs, {u"山田"_qs, u"花子"_qs}},
        {"no blank", u"山田花子"_qs, {u"山田花子"_qs, {}}},
        {"trailing blank only", u"山田 "_qs, {u"山田"_qs, {}}},
        {"empty", QString(), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitNameAtBlank(c.text), c.parts) << c.name;
    }
}

// The slot is an index that sealSlotSize turns into a size, and it does not rise steadily with the
// width: width 5 gives slot 4 while nine half-width katakana, width 18, give slot 3. Labels count
// a kanji as 2 and an ASCII letter as 1, so fifteen kanji and an "a" make 31; desk cards count
// characters instead.
TEST(SealTexts, NameSlotsFollowTheWidthOnLabelsAndTheLengthOnDeskCards) {
    SealSettings labels;
    labels.honorific = 1;
    // Works on a copy of the settings, so no case leaks into the next. Honorific 1 adds no text,
    // which keeps the measured width that of the name alone.
    const auto slotOf = [&](int kind, const QString& name, bool split = false, int honorific = 1) {
        SealSettings s = labels;
        s.sheetKind = kind;
        s.breakAtBlank = split;
        s.honorific = honorific;
        classcontext::_stPupilInfo pupil;
        pupil.name = name;
        return sealNameSlot(kind, sealTextsOf(pupil, s));
    };
    const struct {
        const char* name;
        int kind;
        QString text;
        int slot;
    } cases[] = {
        {"five ASCII letters: width 5", kSealSheetSmall, u"Alice"_qs, 4},
        {"half-width katakana count 2 each", kSealSheetSmall, u"ｱｲｳｴｵｶｷｸｹ"_qs, 3},
        {"width 14 on a large label", kSealSheetLarge, u"山田山田山田山"_qs, 5},
        {"width 30", kSealSheetSmall, QString(15, u'山'), 13},
        {"width 31 on a large label", kSealSheetLarge, QString(15, u'山') + u"a"_qs, 14},
        {"width 39 on a large label", kSealSheetLarge, QString(19, u'山') + u"a"_qs, 15},
        {"width 40", kSealSheetSmall, QString(20, u'山'), 15},
        {"a desk card of five characters", kSealSheetDesk, u"山田花子子"_qs, 12},
        {"a desk card of six", kSealSheetDesk, u"山田花子子子"_qs, 11},
        {"a desk card of 41", kSealSheetDesk, QString(41, u'山'), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(slotOf(c.kind, c.text), c.slot) << c.name;
    }
    // The family name and the given name with " さん" in two columns: n = max(2, 5 - 3).
    SealSettings desk;
    // The honorific stays at its default here, so " さん" joins the given name: the second column
    // holds five characters and the first two.
    desk.sheetKind = kSealSheetDesk;
    desk.breakAtBlank = true;
    classcontext::_stPupilInfo pupil;
    pupil.name = u"山田\u3000花子"_qs;
    const SealTexts texts = sealTextsOf(pupil, desk);
    EXPECT_EQ(texts.name.first, u"山田"_qs);
    EXPECT_EQ(texts.name.second, u"花子 さん"_qs);
    EXPECT_EQ(sealNameSlot(kSealSheetDesk, texts), 10);
    EXPECT_EQ(sealSlotSize(10), 340);
    // A character advances 135/100 of its size, 340 giving 459. The second column starts a tenth
    // of that lower than the first, 45 + 95 = 140 in whole numbers. A name in one column is
    // centred instead: (4750 - 675 * 4) / 20 = 102, the fraction dropped.
    EXPECT_EQ(deskNameOffset(DeskColumn::First, 340, 2), 95);
    EXPECT_EQ(deskNameOffset(DeskColumn::Second, 340, 5), 459 / 10 + 95);
    EXPECT_EQ(deskNameOffset(DeskColumn::Whole, 500, 4), (4750 - 675 * 4) / 20);
}

// Form 0 writes 年 and 組, form 1 writes ねん and くみ, and form 2 leaves the part out. The space
// between the parts appears when both are there, and with neither the line is empty, without even
// its leading blanks. Labels keep ASCII digits, while desk cards change them to full width.
TEST(SealTexts, TheGradeAndClassLine) {
    SealSettings s;
    s.gradeText = u"3"_qs;
    s.className = u"2"_qs;
    const struct {
        int kind, grade, cls;
        QString line;
    } cases[] = {
        {kSealSheetSmall, 0, 0, u"   3年 2組"_qs}, {kSealSheetLarge, 1, 1, u"  3ねん 2くみ"_qs},
        {kSealSheetDesk, 0, 2, u"   ３年"_qs},     {kSealSheetSmall, 2, 0, u"   2組"_qs},
        {kSealSheetSmall, 2, 2, QString()},        {kSealSheetDesk, 0, 0, u"   ３年 ２組"_qs},
    };
    for (const auto& c : cases) {
        s.sheetKind = c.kind;
        s.gradeForm = c.grade;
        s.classForm = c.cls;
        EXPECT_EQ(sealGradeClassLine(s), c.line) << c.kind << c.grade << c.cls;
    }
    // A desk card's line stands in a column: every character of it upright, a class named in letters too.
    s.sheetKind = kSealSheetDesk;
    // The two forms are not set here: they are still 0 from the last case of the table. If that
    // case left both parts out, the line would be empty and the loop below would check no
    // character at all.
    s.gradeText = u"4"_qs;
    s.className = u"1"_qs;
    for (const QString& name : {u"1"_qs, u"B"_qs, u"12"_qs}) {
        s.className = name;
        for (const QChar c : sealGradeClassLine(s)) {
            EXPECT_TRUE(c == u' ' || platform::paint::standsUprightInSidewaysFace(c.unicode()))
                << name.toStdString() << ": " << QString(c).toStdString() << " lies on its side";
        }
    }
    s.gradeForm = 0;
    s.classForm = 0;
    // Uncut, the line would have 17 characters: three blanks, ４年, a space, the ten of the class
    // name and 組. The cut therefore takes just the final 組.
    s.className = u"ひまわりぐみのなかま"_qs;
    EXPECT_EQ(sealGradeClassLine(s).size(), 16) << "cut to 16 characters";
}

// A seal report on a control of its own, with the frame pictures in the program folder.
struct SealReport : testing::Test {
    // The ten pictures must be in the folder before a report is built, since the frames are looked
    // for there. A failed ASSERT in SetUp keeps the test body from running.
    void SetUp() override {
        ASSERT_EQ(tests::installSealFramePictures(program.path()), 10);
        platform::fs::overrideProgramFolder(program.path());
        control.resize(900, 700);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, the book before the control, so the control lets
        // go of the book first. The folder override is not tied to the fixture and would otherwise
        // outlast it into later tests.
        control.SetBook(nullptr, kSheetView, kPortrait);
        platform::fs::overrideProgramFolder({});
    }

    // The old report goes first because it was built on a reference to the old book, which the
    // next line destroys. The settings are passed as a function, so a test may change them and
    // rebuild the same report. The returned reference is good until the next call.
    CReportMeiboSeal& make() {
        report.reset();
        book = std::make_unique<CReportBook>();
        report =
            std::make_unique<CReportMeiboSeal>(*book, tests::NoClassSource(), &control, [this] { return settings; });
        return *report;
    }
    // Keys count from 1, and the numbers in transferred are these keys, not list indexes. The
    // reading carries the key too, so よみ3 shows which pupil a seal belongs to even after another
    // was left out.
    static std::map<int, classcontext::_stPupilInfo> pupils(const QStringList& names, std::set<int> transferred = {}) {
        std::map<int, classcontext::_stPupilInfo> map;
        for (int i = 0; i < names.size(); ++i) {
            classcontext::_stPupilInfo p;
            p.name = names[i];
            p.reading = u"よみ"_qs + QString::number(i + 1);
            p.transferred = transferred.contains(i + 1);
            map.emplace(i + 1, p);
        }
        return map;
    }
    // Column comes before row, both from 0. A null page or cell reads as an empty string, so a
    // misplaced seal fails the comparison instead of crashing the test.
    QString text(int page, int column, int row) const {
        const CReportPage* p = report->book()->pageAt(page);
        const CReportCell* c = p ? p->cellAt(column, row) : nullptr;
        return c ? c->text : QString();
    }
    // Counts cells that hold a real picture, both last-used bounds included; a null page gives 0.
    // A framed position adds four, so the tests expect multiples of 4.
    int pictures(int page) const {
        int n = 0;
        const CReportPage* p = report->book()->pageAt(page);
        for (int r = 0; p && r <= p->lastUsedRow; ++r) {
            for (int c = 0; c <= p->lastUsedColumn; ++c) {
                const CReportCell* cell = p->cellAt(c, r);
                n += cell && cell->object && !cell->object->picture.isNull() ? 1 : 0;
            }
        }
        return n;
    }

    // Declaration order matters: the folder and the control come before the book and the report,
    // and so outlive them on destruction.
    tests::TempFolder program;
    CExReport control;
    SealSettings settings = [] {
        SealSettings s;
        s.gradeText = u"4"_qs;
        s.className = u"1"_qs;
        return s;
    }();
    std::unique_ptr<CReportBook> book;
    std::unique_ptr<CReportMeiboSeal> report;
};

// Small labels stand 3 across and 16 down, so row 16, column 3 is position 15 * 3 + 3 = 48, the
// last. A label takes 5 rows and 4 columns: the first name at column 2, row 3 becomes column 2 + 2
// * 4 = 10, row 3 + 15 * 5 = 78.
TEST_F(SealReport, StartingAtTheLastRowFillsTheFramesBeforeAndBreaksTheSheetAfterTheFirstPupil) {
    settings.startRow = 16;
    settings.startColumn = 3;
    CReportMeiboSeal& r = make();
    r.SetPupils(pupils({u"青木一郎"_qs, u"井上二郎"_qs, u"上田三郎"_qs}));
    r.BuildForPrint();
    EXPECT_EQ(r.currentPage(), 1) << "two sheets";
    EXPECT_EQ(r.book()->pageCount(), 2);
    EXPECT_EQ(pictures(0), (47 + 1) * 4) << "47 framed positions before the start and the first pupil's seal";
    EXPECT_EQ(text(0, 10, 77), u"   4年 1組"_qs);
    EXPECT_EQ(text(0, 10, 78), u"青木一郎 さん"_qs) << "the last label of the first sheet";
    EXPECT_EQ(text(1, 2, 3), u"井上二郎 さん"_qs) << "the top left label of the second sheet";
    EXPECT_EQ(text(1, 6, 3), u"上田三郎 さん"_qs);
    // Positions after the last pupil get no frames, unlike those before the start.
    EXPECT_EQ(pictures(1), 2 * 4);
    EXPECT_DOUBLE_EQ(r.book()->pageAt(0)->rowHeightsMm[80], 1) << "the sheet's last gap row";
    EXPECT_DOUBLE_EQ(r.book()->pageAt(0)->rowHeightsMm[79], 2);
}

// The setting holds the extra copies, so 1 means two cards a pupil. Five pupils make 10 cards and
// need a second sheet; four make exactly 8, the case where a break after a full sheet would leave
// an empty page.
TEST_F(SealReport, DeskCardsOfTwoCopiesBreakAfterEightCardsButNeverAfterTheLast) {
    settings.sheetKind = kSealSheetDesk;
    settings.copies = 1;
    const struct {
        int pupils;
        int lastPage;
    } cases[] = {{5, 1}, {4, 0}, {1, 0}};
    for (const auto& c : cases) {
        CReportMeiboSeal& r = make();
        QStringList names;
        for (int i = 0; i < c.pupils; ++i) {
            names << u"児童%1"_qs.arg(i + 1);
        }
        r.SetPupils(pupils(names));
        r.BuildForPrint();
        EXPECT_EQ(r.currentPage(), c.lastPage) << c.pupils;
        EXPECT_EQ(r.book()->pageCount(), c.lastPage + 1) << c.pupils;
        // The next make() destroys the book the control is showing, so the control is detached
        // first.
        control.SetBook(nullptr, kSheetView, kPortrait);
    }
    // Five pupils, two each: cards 9 and 10 are the second sheet's first two.
    CReportMeiboSeal& r = make();
    r.SetPupils(pupils({u"一"_qs, u"二"_qs, u"三"_qs, u"四"_qs, u"五"_qs}));
    r.BuildForPrint();
    EXPECT_EQ(text(1, 3, 2), u"五 さん"_qs);
    EXPECT_EQ(text(1, 10, 2), u"五 さん"_qs);
    EXPECT_EQ(text(1, 5, 2), u"   ４年 １組"_qs);
    EXPECT_EQ(pictures(1), 2 * 4);
}

// Also shows that Rebuild reads the settings afresh: the second half changes them on the same
// report and expects the new layout.
TEST_F(SealReport, TransferredPupilsLeaveNoGapAndFormsShapeTheSeal) {
    settings.gradeForm = kSealNoForm;
    CReportMeiboSeal& r = make();
    r.SetPupils(pupils({u"青木"_qs, u"井上"_qs, u"上田"_qs}, {2}));
    r.Rebuild();
    EXPECT_EQ(text(0, 2, 3), u"青木 さん"_qs);
    EXPECT_EQ(text(0, 6, 3), u"上田 さん"_qs) << "the next position";
    EXPECT_EQ(text(0, 6, 2), u"   1組"_qs) << "no grade: no separating space";
    EXPECT_EQ(pictures(0), 2 * 4);

    // With neither grade nor class the line's row is dropped altogether, so the name moves up from
    // row 3 to row 2.
    settings.classForm = kSealNoForm;
    settings.honorific = 1;
    settings.nameSource = 1;
    r.Rebuild();
    EXPECT_EQ(text(0, 2, 2), u"よみ1"_qs) << "four rows a seal, the reading";
    EXPECT_EQ(text(0, 6, 2), u"よみ3"_qs);
    EXPECT_DOUBLE_EQ(r.book()->pageAt(0)->rowHeightsMm[2], 8.58);
}

// The screen shows every seal on one page: a class of 50 started at the last label runs past the rows one copy
// sizes, and no row it uses may keep a new page's height.
TEST_F(SealReport, TheScreenSizesEveryRowItsSealsUse) {
    const struct {
        int kind;
        int copies;
        int startRow;
        int startColumn;
        int pupils;
    } cases[] = {
        {kSealSheetSmall, 0, 16, 3, 50}, {kSealSheetDesk, 0, 2, 4, 50}, {kSealSheetLarge, 0, 10, 3, 50},
        {kSealSheetSmall, 2, 16, 3, 50}, {kSealSheetSmall, 0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        settings.sheetKind = c.kind;
        settings.copies = c.copies;
        settings.startRow = c.startRow;
        settings.startColumn = c.startColumn;
        CReportMeiboSeal& r = make();
        QStringList names;
        for (int i = 0; i < c.pupils; ++i) {
            names << u"児童%1"_qs.arg(i + 1);
        }
        r.SetPupils(pupils(names));
        r.Rebuild();
        const CReportPage& page = *r.book()->pageAt(0);
        // Stops the test here, because the loop below indexes the heights up to the last used row.
        ASSERT_LT(static_cast<size_t>(page.lastUsedRow), page.rowHeightsMm.size());
        for (int row = 0; row <= page.lastUsedRow; ++row) {
            // A row still at the default height is taken as one the build never sized, so this
            // holds as long as no seal row is meant to have that very height.
            EXPECT_NE(page.rowHeightsMm[static_cast<size_t>(row)], kDefaultRowHeightMm)
                << "kind " << c.kind << ", " << c.copies + 1 << " copies, start " << c.startRow << "/" << c.startColumn
                << ", " << c.pupils << " pupils: row " << row << " of " << page.lastUsedRow;
        }
        control.SetBook(nullptr, kSheetView, kPortrait);
    }
}

// Vertical columns read from right to left, so the family name stands in column 4 and the given
// name in column 3. A name without a blank starts in the left one and is merged over both, even
// with splitting on.
TEST_F(SealReport, DeskCardNamesSplitIntoTwoColumns) {
    settings.sheetKind = kSealSheetDesk;
    settings.breakAtBlank = true;
    CReportMeiboSeal& r = make();
    r.SetPupils(pupils({u"山田\u3000花子"_qs, u"佐藤一"_qs}));
    r.Rebuild();
    const CReportPage& page = *r.book()->pageAt(0);
    EXPECT_EQ(page.cellAt(4, 2)->text, u"山田"_qs);
    EXPECT_EQ(page.cellAt(4, 2)->verticalStartOffset, 95);
    EXPECT_EQ(page.cellAt(3, 2)->text, u"花子 さん"_qs);
    EXPECT_EQ(page.cellAt(3, 2)->verticalStartOffset, 140);
    EXPECT_EQ(page.cellAt(3, 2)->fontSlot, 10);
    EXPECT_EQ(page.cellAt(3, 2)->format, kFormatVertical | kFormatCentre);
    EXPECT_EQ(page.cellAt(10, 2)->text, u"佐藤一 さん"_qs) << "no blank: one column over two";
    EXPECT_EQ(page.cellAt(10, 2)->mergeColumns, 2);
    // Whole-number division at each step: 430 * 135 / 100 is 580, six characters take 3480, and
    // (4750 - 3480) / 20 gives 63.
    EXPECT_EQ(page.cellAt(10, 2)->verticalStartOffset, (4750 - 430 * 135 / 100 * 6) / 20) << "six characters: slot 11";
}

// Pictures of the three kinds as the screen shows them, frames included.
TEST_F(SealReport, PicturesOfTheThreeKinds) {
    const QStringList names{u"青木　一郎"_qs, u"井上　花子"_qs, u"Alexander Smith"_qs, u"上田　美咲"_qs,
                            u"小野寺　健太郎"_qs};
    settings.nameColour = 0x8B0000;
    settings.gradeClassColour = 0x006400;
    for (int kind = 0; kind < kSealSheetKinds; ++kind) {
        settings.sheetKind = kind;
        // Set on each pass because the settings carry over from one kind to the next; labels keep
        // the whole name in one line.
        settings.breakAtBlank = kind == kSealSheetDesk;
        CReportMeiboSeal& r = make();
        r.SetPupils(pupils(names));
        r.Rebuild();
        const QImage view = control.RenderView();
        tests::saveOutput(view, u"seal-kind%1"_qs.arg(kind));
        EXPECT_FALSE(tests::pixelsWhere(view, view.rect(), tests::isDark).isEmpty()) << kind;
        control.SetBook(nullptr, kSheetView, kPortrait);
    }
}

}  // namespace
