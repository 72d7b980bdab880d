// The name seals and desk cards of a class of 45 pupils (one transferred out) and of 50, printed through the preview
// after the seal screen's controls are set: every pupil's seal is on the paper as many times as the screen asks, in
// order from the start position it shows, on the label of its place, at the label sheet's own size, and nothing else.
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/sheets/CSealMeibo.h"
#include "reports/sheets/SealMeiboIds.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/lists/SchoolSizeClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tests {
namespace {

namespace seal = reports::sealscreen;

// What the teacher sets on the screen.
struct SealChoice {
    const char* name;
    int kind;
    int copies;  // 1 to 3
    int startRow;
    int startColumn;
    bool reading;
    bool honorific;
    int gradeForm;  // 0 年, 1 ねん, 2 なし
    int classForm;  // 0 組, 1 くみ, 2 なし
    bool breakAtBlank;
};

const SealChoice kChoices[] = {
    {"small-one-each", 0, 1, 1, 1, false, true, 0, 0, false},
    {"small-three-each-from-the-last-label", 0, 3, 16, 3, true, false, 1, 1, false},
    {"large-two-each", 1, 2, 10, 2, false, true, 2, 0, false},
    {"large-without-line", 1, 1, 3, 3, true, true, 2, 2, false},
    {"desk-split", 2, 1, 2, 4, false, true, 0, 0, true},
    {"desk-three-each", 2, 3, 1, 2, true, false, 2, 2, false},
};

// The label sheets as the seal sheets lay them out, in millimetres: the paper's margin and the first row and
// column, the pitch of the labels across and down, the labels across and down.
struct SheetGeometry {
    double left;
    double top;
    double pitchAcross;
    double pitchDown;
    int across;
    int down;
};
SheetGeometry GeometryOf(int kind, bool line) {
    switch (kind) {
        case 0:
            return {
                6.1 + 1.5, 13.6 + 4.42, 2 + 58.95 + 2 + 3.1, line ? 2 + 4.29 + 4.29 + 2 + 4.42 : 2 + 8.58 + 2 + 4.42,
                3,         16};
        case 1:
            return {6.65 + 1.5, 13.1 + 5.61, 2 + 58.35 + 2 + 3.3, line ? 2 + 8.2 + 8.2 + 2 + 5.61 : 2 + 16.4 + 2 + 5.61,
                    3,          10};
        default:
            return {6.65 + 7, 13.6 + 6.5, 4 + 5.5 + 11.1 + 11.1 + 5.5 + 4 + 6, 2 + 123 + 2 + 10.5, 4, 2};
    }
}

void Tick(platform::ui::Dialog& screen, int id, bool on) {
    auto* box = screen.itemAs<QAbstractButton>(id);
    ASSERT_NE(box, nullptr);
    if (box->isChecked() != on) {
        ASSERT_TRUE(PressButton(screen, id));
    }
}

void Set(platform::ui::Dialog& screen, const SealChoice& c) {
    EXPECT_TRUE(ChooseEntry(screen, seal::kKindList, c.kind)) << seal::kKindList;
    EXPECT_TRUE(ChooseEntry(screen, seal::kCopiesList, c.copies - 1)) << seal::kCopiesList;
    EXPECT_TRUE(ChooseEntry(screen, seal::kStartRowList, c.startRow - 1)) << seal::kStartRowList;
    EXPECT_TRUE(ChooseEntry(screen, seal::kStartColumnList, c.startColumn - 1)) << seal::kStartColumnList;
    ASSERT_TRUE(PressButton(screen, c.reading ? seal::kReadingRadio : seal::kNameRadio));
    EXPECT_TRUE(ChooseEntry(screen, seal::kHonorificList, c.honorific ? 0 : 1)) << seal::kHonorificList;
    EXPECT_TRUE(ChooseEntry(screen, seal::kGradeList, c.gradeForm)) << seal::kGradeList;
    EXPECT_TRUE(ChooseEntry(screen, seal::kClassList, c.classForm)) << seal::kClassList;
    if (c.kind == 2) {
        Tick(screen, seal::kBreakCheck, c.breakAtBlank);
    }
}

// The texts each seal shows, worked out from the settings: the name (the split's parts on desk cards), the
// grade-and-class line; white space left out as the paper is read.
struct SealWords {
    QStringList name;
    QString line;
};
SealWords Expected(const RosterPupil& p, const SealChoice& c, const QString& grade, const QString& className) {
    SealWords w;
    const QString name = c.reading ? p.reading : p.name;
    const QString honorific = c.honorific ? u"さん"_qs : QString();
    const int blank = name.indexOf(QRegularExpression(u"[ \u3000]"_qs));
    if (c.kind == 2 && c.breakAtBlank && blank > 0) {
        w.name = QStringList{Squeezed(name.left(blank)), Squeezed(name.mid(blank + 1)) + honorific};
    } else {
        w.name = QStringList{Squeezed(name) + honorific};
    }
    const QString gradePart = c.gradeForm == 2 ? QString() : grade + (c.gradeForm == 0 ? u"年"_qs : u"ねん"_qs);
    const QString classPart = c.classForm == 2 ? QString() : className + (c.classForm == 0 ? u"組"_qs : u"くみ"_qs);
    w.line = gradePart + classPart;
    if (c.kind == 2) {
        // A desk card's column sets the grade's and class's figures upright, in their full-width forms.
        for (QChar& ch : w.line) {
            if (ch.isDigit() && ch.unicode() < 0x80) {
                ch = QChar(u'０' + (ch.unicode() - u'0'));
            }
        }
    }
    return w;
}

class SealsAtSchoolSize : public testing::TestWithParam<int> {};

TEST_P(SealsAtSchoolSize, EverySealOnItsLabelAsTheScreenSetsIt) {
    const int pupils = GetParam();
    const int transferredNumber = pupils == 45 ? 7 : 0;
    FullClassOptions options;
    options.pupils = pupils;
    SchoolSizeClass school(options, RosterChanges{transferredNumber, {}});
    ASSERT_TRUE(school.error().isEmpty()) << school.error().toStdString();
    std::vector<RosterPupil> sealed;
    for (const RosterPupil& p : school.Roster()) {
        if (!p.transferred) {
            sealed.push_back(p);
        }
    }
    ASSERT_EQ(static_cast<int>(sealed.size()), pupils - (transferredNumber ? 1 : 0));
    const QString grade = school.frame().ClassContext().screen().header.gradeText;
    const QString className = school.frame().ClassContext().screen().header.className;

    auto* screen = dynamic_cast<reports::CSealMeibo*>(school.Open(app::kSealPage, app::kSealButtonOfPage));
    ASSERT_NE(screen, nullptr);
    for (const SealChoice& c : kChoices) {
        SCOPED_TRACE(c.name);
        Set(*screen, c);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ASSERT_TRUE(PressButton(*screen, seal::kPrintButton));
        reports::CPrintPreviewDlg* preview = school.ShownPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_DOUBLE_EQ(preview->report()->printZoom(), 1.0) << "label sheets print at their own size";
        PaperTexts paper;
        preview->OnPrint();
        preview->OnClose();
        SettleEvents();
        const QString pdf = school.printer().system.jobFiles().back();
        const QString kept =
            testOutputFolder(kListReportsSuite) + QStringLiteral("/seals-%1-%2").arg(pupils).arg(c.name);
        QFile::remove(kept + u".pdf"_qs);
        QFile::copy(pdf, kept + u".pdf"_qs);
        runTool(u"pdftoppm"_qs, {u"-r"_qs, u"30"_qs, u"-png"_qs, pdf, kept});
        EXPECT_EQ(runTool(u"pdfimages"_qs, {u"-list"_qs, pdf}).split(u'\n', Qt::SkipEmptyParts).size(), 2)
            << "no frame picture on the labels";

        // Where each seal should be, and what it should show.
        const bool line = c.gradeForm != 2 || c.classForm != 2;
        const SheetGeometry g = GeometryOf(c.kind, line);
        const int perSheet = g.across * g.down;
        const int start = (c.startRow - 1) * g.across + c.startColumn - 1;
        std::map<int, QStringList> expected;
        std::map<int, QString> expectedLines;
        int q = 0;
        for (const RosterPupil& p : sealed) {
            const SealWords words = Expected(p, c, grade, className);
            for (int k = 0; k < c.copies; ++k, ++q) {
                expected[start + q] = words.name;
                expectedLines[start + q] = words.line;
            }
        }
        const int sheets = (start + q + perSheet - 1) / perSheet;
        ASSERT_EQ(static_cast<int>(paper.sheets().size()), sheets);

        // What the paper shows, by the label each text stands on.
        std::map<int, QStringList> names;
        std::map<int, QString> lines;
        std::map<QString, int> nameWords;
        for (const auto& [place, words] : expected) {
            for (const QString& w : words) {
                nameWords[w] = 1;
            }
        }
        for (int s = 0; s < sheets; ++s) {
            const PrintedSheet& sheet = paper.sheets()[static_cast<size_t>(s)];
            const auto placeOf = [&](const QRectF& inkMm) {
                const int across = static_cast<int>(std::floor((inkMm.center().x() - g.left) / g.pitchAcross));
                const int down = static_cast<int>(std::floor((inkMm.top() - g.top) / g.pitchDown));
                return s * perSheet + down * g.across + across;
            };
            if (c.kind == 2) {
                // Desk cards stand their texts in columns, read from the right: the line, then the name.
                std::map<int, std::vector<std::pair<double, QString>>> columns;
                for (const DrawnWord& column : VerticalColumns(sheet)) {
                    columns[placeOf(column.inkMm)].emplace_back(-column.inkMm.center().x(), column.text);
                }
                for (auto& [place, texts] : columns) {
                    std::sort(texts.begin(), texts.end());
                    for (const auto& [x, text] : texts) {
                        if (nameWords.count(text)) {
                            names[place] << text;
                        } else {
                            lines[place] += text;
                        }
                    }
                }
                continue;
            }
            for (const DrawnWord& word : WholeWordPlaces(sheet)) {
                if (nameWords.count(word.text)) {
                    names[placeOf(word.inkMm)] << word.text;
                } else if (word.text == expectedLines.begin()->second) {
                    lines[placeOf(word.inkMm)] += word.text;
                }
            }
        }
        EXPECT_EQ(names, expected);
        if (line) {
            EXPECT_EQ(lines, expectedLines);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        const QStringList faults = PaperFaults(paper);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// A class whose stored seal choices lie outside the screen's lists (a damaged or foreign class): the screen shows
// the first entries, and the labels are printed by them, without the frames.
TEST(SealsOfStaleSettings, ChoicesOutsideTheListsPrintAsTheListsShow) {
    FullClassOptions options;
    options.pupils = 10;
    SchoolSizeClass school(options);
    ASSERT_TRUE(school.error().isEmpty()) << school.error().toStdString();
    classcontext::ScreenSettingValues& values = school.frame().ClassContext().screen().values;
    values.SetNumber(classcontext::kRowSealSheetKind, 3);
    values.SetNumber(classcontext::kRowSealCopies, 4);
    values.SetNumber(classcontext::kRowSealGradeForm, 5);
    auto* screen = dynamic_cast<reports::CSealMeibo*>(school.Open(app::kSealPage, app::kSealButtonOfPage));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->itemAs<QComboBox>(seal::kKindList)->currentIndex(), 0);
    EXPECT_EQ(screen->itemAs<QComboBox>(seal::kCopiesList)->currentIndex(), 0);
    ASSERT_TRUE(PressButton(*screen, seal::kPrintButton));
    reports::CPrintPreviewDlg* preview = school.ShownPreview();
    ASSERT_NE(preview, nullptr);
    PaperTexts paper;
    preview->OnPrint();
    preview->OnClose();
    SettleEvents();
    const QString pdf = school.printer().system.jobFiles().back();
    EXPECT_EQ(runTool(u"pdfimages"_qs, {u"-list"_qs, pdf}).split(u'\n', Qt::SkipEmptyParts).size(), 2)
        << "no frame picture on the labels";
    ASSERT_EQ(paper.sheets().size(), 1u) << "ten seals of the small labels";
    int seals = 0;
    for (const DrawnWord& word : WholeWordPlaces(paper.sheets().front())) {
        seals += word.text.endsWith(u"さん"_qs) ? 1 : 0;
    }
    EXPECT_EQ(seals, 10) << "a seal a pupil";
}

INSTANTIATE_TEST_SUITE_P(Classes, SealsAtSchoolSize, testing::Values(45, 50),
                         [](const testing::TestParamInfo<int>& info) { return "Pupils" + std::to_string(info.param); });

}  // namespace
}  // namespace tests
