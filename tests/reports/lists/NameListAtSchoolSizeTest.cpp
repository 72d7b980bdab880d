// The class name list of a class of 45 pupils (one transferred out) and of 50, the most the roster takes (the last
// two numbered 99 and 100): printed
// through the preview at every print zoom the preview offers, and saved as a workbook. Every pupil listed is on the
// paper once, whole, in a ruled row, and in the workbook once; the transferred pupil is on neither.
#include "app/MainMenuIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "settings/CChgCfgNameList.h"
#include "settings/NameListIds.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/lists/SchoolSizeClass.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace tests {
namespace {

using namespace reports::preview;

struct ClassSize {
    int pupils;
    RosterChanges changes;
};

class NameListAtSchoolSize : public testing::TestWithParam<ClassSize> {};

// What the list shows of a pupil: the number, the name and the school's code.
struct Listed {
    QString number;
    QString name;
    QString code;
};

std::vector<Listed> ListedPupils(const std::vector<RosterPupil>& roster) {
    std::map<int, Listed> byNumber;
    for (const RosterPupil& p : roster) {
        if (!p.transferred) {
            byNumber[p.number] = {QString::number(p.number), p.name, p.code};
        }
    }
    std::vector<Listed> listed;
    for (const auto& [number, pupil] : byNumber) {
        listed.push_back(pupil);
    }
    return listed;
}

// The print zoom list's entries, then a zoom typed above the largest the list allows.
struct ZoomChoice {
    const char* name;
    int mode;
    QString typed;
};
const ZoomChoice kZooms[] = {{"whole-page", kWholePage, {}},
                             {"width", kFitWidth, {}},
                             {"height", kFitHeight, {}},
                             {"actual-size", kActualSize, {}},
                             {"typed-150", kFreeZoom, u"150"_qs}};

TEST_P(NameListAtSchoolSize, EveryPupilListedIsOnThePaperAndInTheWorkbookOnce) {
    const ClassSize size = GetParam();
    FullClassOptions options;
    options.pupils = size.pupils;
    SchoolSizeClass school(options, size.changes);
    ASSERT_TRUE(school.error().isEmpty()) << school.error().toStdString();
    const std::vector<Listed> listed = ListedPupils(school.Roster());
    ASSERT_EQ(static_cast<int>(listed.size()), size.pupils - (size.changes.transferred ? 1 : 0));

    auto* screen = dynamic_cast<settings::CChgCfgNameList*>(school.Open(app::kSettingPage, app::kNameListSettings));
    ASSERT_NE(screen, nullptr);
    auto* codes = screen->itemAs<QAbstractButton>(settings::namelist::kIdOutputCheck);
    ASSERT_NE(codes, nullptr);
    if (!codes->isChecked()) {
        ASSERT_TRUE(PressButton(*screen, settings::namelist::kIdOutputCheck));
    }

    const QString tag = QStringLiteral("name-list-%1").arg(size.pupils);
    for (const ZoomChoice& zoom : kZooms) {
        SCOPED_TRACE(zoom.name);
        ASSERT_TRUE(PressButton(*screen, settings::namelist::kPrintButton));
        reports::CPrintPreviewDlg* preview = school.ShownPreview();
        ASSERT_NE(preview, nullptr);
        auto* modes = preview->itemAs<QComboBox>(kPrintModeCombo);
        ASSERT_NE(modes, nullptr);
        modes->setCurrentIndex(zoom.mode);
        preview->notifyCommand(kPrintModeCombo, platform::ui::CBN_EX_SELCHANGE);
        if (!zoom.typed.isEmpty()) {
            auto* edit = preview->itemAs<QLineEdit>(kPrintZoomEdit);
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            edit->del();
            QTest::keyClicks(edit, zoom.typed);
        }
        SchoolSizeClass::Settle(*preview);
        // The track bar shows the zoom the paper takes; a typed zoom is held to the largest one that fits.
        const int shownZoom = preview->itemAs<QSlider>(kPrintZoomTrack)->value();
        EXPECT_EQ(qRound(preview->report()->printZoom() * 100), shownZoom) << "the paper follows the zoom shown";
        EXPECT_LE(shownZoom, preview->report()->CalcFitZoom(reports::kFitPrinter, 1));

        PaperTexts paper;
        preview->OnPrint();
        preview->OnClose();
        SettleEvents();
        ASSERT_FALSE(paper.sheets().empty()) << "nothing printed";
        const QString pdf = school.printer().system.jobFiles().back();
        const QString kept = testOutputFolder(kListReportsSuite) + u'/' + tag + u'-' + QString::fromUtf8(zoom.name);
        QFile::remove(kept + u".pdf"_qs);
        QFile::copy(pdf, kept + u".pdf"_qs);
        runTool(u"pdftoppm"_qs, {u"-r"_qs, u"50"_qs, u"-png"_qs, pdf, kept});

        // Every listed pupil's number with the name beside it, and the code, once and whole; no sheet without pupils.
        std::map<QString, int> seen;
        for (const PrintedSheet& sheet : paper.sheets()) {
            int pupilsOnSheet = 0;
            for (const QString& text : WholeWords(sheet)) {
                ++seen[text];
                pupilsOnSheet += text.startsWith(u'S') ? 1 : 0;
            }
            EXPECT_GT(pupilsOnSheet, 0) << "a sheet of headings only";
        }
        for (const Listed& p : listed) {
            EXPECT_EQ(seen[p.number + Squeezed(p.name)], 1) << p.number.toStdString() << " " << p.name.toStdString();
            EXPECT_EQ(seen[p.code], 1) << p.code.toStdString();
        }
        const QStringList faults = PaperFaults(paper);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }

    // The workbook: a row per listed pupil with its number, name and code, once.
    const QString workbook = testOutputFolder(kListReportsSuite) + u'/' + tag + u".xls"_qs;
    QFile::remove(workbook);
    school.prompts().answerFile(workbook);
    ASSERT_TRUE(PressButton(*screen, settings::namelist::kWorkbookButton));
    SettleEvents();
    const QJsonObject read = readWithXlrd(workbook);
    const QJsonArray sheets = read.value(u"sheets"_qs).toArray();
    ASSERT_EQ(sheets.size(), 1);
    std::map<int, std::map<int, QString>> cells;
    for (const QJsonValue cell : sheets.at(0).toObject().value(u"cells"_qs).toArray()) {
        const QJsonObject c = cell.toObject();
        const QJsonValue value = c.value(u"value"_qs);
        cells[c.value(u"r"_qs).toInt()][c.value(u"c"_qs).toInt()] =
            value.isDouble() ? QString::number(value.toDouble()) : value.toString();
    }
    // Each pupil's row as high as the first pupil's, and ruled above and below its name.
    const QJsonObject sheet = sheets.at(0).toObject();
    const QJsonObject heights = sheet.value(u"heights"_qs).toObject();
    const QJsonArray xfs = read.value(u"xfs"_qs).toArray();
    std::map<int, std::map<int, int>> formats;
    for (const QJsonValue cell : sheet.value(u"cells"_qs).toArray()) {
        const QJsonObject c = cell.toObject();
        formats[c.value(u"r"_qs).toInt()][c.value(u"c"_qs).toInt()] = c.value(u"xf"_qs).toInt();
    }
    const auto line = [&](int row, const char16_t* side) {
        const auto found = formats[row].find(1);
        if (found == formats[row].end()) {
            return false;
        }
        const QJsonObject xf = xfs.at(found->second).toObject();
        return xf.value(u"borders"_qs).toObject().value(QString::fromUtf16(side)).toArray().at(0).toInt() != 0;
    };
    // A line two cells share is kept by one of them.
    const auto ruledBelow = [&](int row) { return line(row, u"bottom") || line(row + 1, u"top"); };
    std::vector<Listed> rows;
    int firstHeight = -1;
    for (const auto& [r, row] : cells) {
        const auto code = row.find(2);
        if (code != row.end() && code->second.startsWith(u'S')) {
            rows.push_back({row.count(0) ? row.at(0) : QString(), row.count(1) ? row.at(1) : QString(), code->second});
            const int height = heights.value(QString::number(r)).toObject().value(u"twips"_qs).toInt();
            firstHeight = firstHeight < 0 ? height : firstHeight;
            EXPECT_EQ(height, firstHeight) << "row " << r;
            EXPECT_TRUE(ruledBelow(r - 1) && ruledBelow(r)) << "row " << r;
        }
    }
    ASSERT_EQ(rows.size(), listed.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].number, listed[i].number) << i;
        EXPECT_EQ(rows[i].name, listed[i].name) << i;
        EXPECT_EQ(rows[i].code, listed[i].code) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, NameListAtSchoolSize,
                         testing::Values(ClassSize{45, {7, {}}}, ClassSize{50, {0, {{49, 99}, {50, 100}}}}),
                         [](const testing::TestParamInfo<ClassSize>& info) {
                             return "Pupils" + std::to_string(info.param.pupils);
                         });

}  // namespace
}  // namespace tests
