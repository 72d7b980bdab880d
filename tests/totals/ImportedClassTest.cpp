// A class brought in from another installation, as its teacher exports it for the grade total, beside the same class
// kept on this PC: both result lists give the brought-in class the figures the same class has here, and rank its
// pupils among the others. The export carries the class's units, scores, absences, term division and absence rule
// but none of its term-end thresholds, which are read as the open class sets them; both classes here are made with
// the same thresholds, so the brought-in class's figures are the class's own. A file exported before it carried the
// absence rule is read by the open class's rule: figures where the class has them, if not the same.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/totals/ClassFiguresByHand.h"
#include "tests/totals/GradeClasses.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/ExternalClassFiles.h"
#include "totals/screens/GradeTotalListScreen.h"
#include "totals/screens/GradeTotalScreenIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <span>
#include <string>

#include <gtest/gtest.h>

namespace totals {
namespace {

const QString kOpen = u"1"_qs;
const QString kHere = u"2"_qs;     // the class on this PC
const QString kBrought = u"4"_qs;  // the same class, exported elsewhere and imported

struct ImportCase {
    const char* name;
    bool absentCountsAsZero;  // K's 欠席の扱い; the open class leaves absences out
    int termDivision;         // K's 期区分; the open class has three terms
    bool olderFile = false;   // the export carries no absence rule
};

// The open class 1 and class 2 of this PC, and class 2 exported elsewhere as class 4 and imported.
class BroughtInGrade : public testing::Test {
protected:
    void MakeGrade(const ImportCase& settings) {
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        tests::FullClassOptions open;
        open.className = kOpen;
        open.pupils = 10;
        open.absencePercent = 15;
        const auto a = m_folder.MakeClass(open);
        ASSERT_TRUE(a) << m_folder.lastError().toStdString();
        tests::FullClassOptions k = open;
        k.className = kHere;
        k.absentCountsAsZero = settings.absentCountsAsZero;
        k.termDivision = settings.termDivision;
        k.seed += 5;
        const auto made = m_folder.MakeClass(k);
        ASSERT_TRUE(made) << m_folder.lastError().toStdString();
        m_open = a->archive;

        // K's teacher exports the class from a copy of its archive under 組 4; the open class's teacher imports it.
        const QString copy = m_files.filePath(u"copy.zip"_qs);
        m_exported = m_files.filePath(u"out/exported.zip"_qs);
        const QString& exported = m_exported;
        ASSERT_TRUE(QFile::copy(made->archive, copy));
        {
            classcontext::CClassContext theirs;
            ASSERT_TRUE(m_folder.OpenClass(theirs, copy));
            store::XmlTableCursor c;
            ASSERT_TRUE(classdata::OpenDocument(c, copy, u"class.xml"_qs) &&
                        c.Update(u"組"_qs, kBrought, u"クラス設定"_qs) && c.Save());
            c.Close();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(exported).absolutePath()));
            ASSERT_TRUE(CDbGradeTotalSetting(&theirs).ExportClassArchive(exported));
            if (settings.olderFile) {
                store::XmlTableCursor file;
                ASSERT_TRUE(classdata::OpenDocument(file, exported, u"class.xml"_qs) &&
                            file.DeleteRows(u"アプリケーション状態"_qs, {}) && file.Save());
            }
            store::MyXmlRWApp::ReleaseXML(copy, u"class.xml"_qs);
            store::MyXmlRWApp::ReleaseXML(exported, u"class.xml"_qs);
        }
        ASSERT_TRUE(m_folder.LinkGradeTotal(m_open, kOpen, {{kHere, made->archive}}));
        classcontext::CClassContext own;
        ASSERT_TRUE(m_folder.OpenClass(own, m_open));
        CDbGradeTotalSetting setting(&own);
        std::vector<GradeTotalClassRow*> rows;
        ASSERT_TRUE(setting.LoadClassRows(rows));
        QString named;
        ASSERT_EQ(setting.CheckImportArchive(exported, named), ImportCheck::Free);
        ASSERT_EQ(named, kBrought);
        ASSERT_TRUE(setting.AddImportedClass(rows, exported, kBrought));
        ASSERT_TRUE(setting.SaveRanksAndFlags(rows));
        store::MyXmlRWApp::ReleaseXML(m_open, u"class.xml"_qs);
    }

    tests::FullClassFolder m_folder;
    QTemporaryDir m_files;
    QString m_open;
    QString m_exported;  // the imported class's archive, where 外部クラスDBファイル名 points
};

class ImportedClassTotals : public BroughtInGrade, public testing::WithParamInterface<ImportCase> {
protected:
    void SetUp() override { MakeGrade(GetParam()); }

    // The brought-in class is read by K's own settings.
    static bool sameSettings() { return !GetParam().olderFile || !GetParam().absentCountsAsZero; }
};

// The rows of a class's block on the class list: from its label to the next class's or the grade's.
std::vector<QStringList> blockOf(const std::vector<QStringList>& page, const QString& className) {
    std::vector<QStringList> block;
    bool in = false;
    for (const QStringList& row : page) {
        if (!row.value(0).isEmpty()) {
            in = row.value(0).endsWith(className + u"組"_qs);
        }
        if (in) {
            block.push_back(row);
        }
    }
    return block;
}

TEST_P(ImportedClassTotals, TheBroughtInClassHasTheFiguresOfTheSameClassHere) {
    GradeTotalFrame opened = OpenGradeTotalPage(m_open);
    ASSERT_NE(opened.settings, nullptr);

    // The class list: K's block and the brought-in block, cell by cell.
    screens::GradeTotalListScreen* screen = OpenGradeTotalList(opened, app::kGradeClassList);
    ASSERT_NE(screen, nullptr);
    const std::vector<QStringList> classes = ShownPage(*screen);
    const std::vector<QStringList> here = blockOf(classes, kHere);
    const std::vector<QStringList> brought = blockOf(classes, kBrought);
    ASSERT_EQ(here.size(), 8u) << "three terms and the year, a rate and a mark row each";
    ASSERT_EQ(brought.size(), here.size());
    int figures = 0;
    QStringList differences;
    for (size_t r = 0; r < here.size(); ++r) {
        for (qsizetype c = 2; c < here[r].size(); ++c) {
            const bool none = here[r][c] == u"-"_qs || here[r][c] == u"－"_qs;
            const bool broughtNone = brought[r].value(c) == u"-"_qs || brought[r].value(c) == u"－"_qs;
            figures += none ? 0 : 1;
            if (broughtNone != none || (sameSettings() && brought[r].value(c) != here[r][c])) {
                differences << u"class list row %1 column %2: here %3, brought in %4"_qs.arg(r).arg(c).arg(
                    here[r][c], brought[r].value(c));
            }
        }
    }
    EXPECT_GT(figures, 20) << "the class here has its figures";

    // The pupil list: every pupil brought in has his twin's figures (the same name, in the class here), and every
    // pupil's rank is one above the number of pupils whose 総合 is higher.
    screen = OpenGradeTotalList(opened, app::kGradePupilList);
    ASSERT_NE(screen, nullptr);
    const std::vector<QStringList> pupils = ShownPage(*screen);
    std::vector<QStringList> listed;
    for (size_t r = 6; r < pupils.size() && pupils[r].value(0) != u"学年平均"_qs; ++r) {
        listed.push_back(pupils[r]);
    }
    constexpr int kOverallYear = 7;  // 総合 1, 2, 3, 年間 from column 4
    int broughtIn = 0;
    for (const QStringList& row : listed) {
        int higher = 0;
        for (const QStringList& other : listed) {
            const bool rated = !other.value(kOverallYear).isEmpty();
            higher += rated && (row.value(kOverallYear).isEmpty() ||
                                other.value(kOverallYear).toDouble() > row.value(kOverallYear).toDouble())
                          ? 1
                          : 0;
        }
        if (row.value(0).toInt() != higher + 1) {
            differences
                << u"rank %1 where %2 pupils rate higher: %3"_qs.arg(row.value(0)).arg(higher).arg(row.join(u'|'));
        }
        if (row.value(3) != kBrought) {
            continue;
        }
        ++broughtIn;
        const auto twin = std::find_if(listed.begin(), listed.end(), [&](const QStringList& o) {
            return o.value(3) == kHere && o.value(1) == row.value(1);
        });
        ASSERT_NE(twin, listed.end()) << row.value(1).toStdString();
        for (qsizetype c = 4; c < twin->size(); ++c) {
            // Read by the open class's rule, a pupil absent from all of a term has no figure where his class
            // counts him 0.
            const bool leftOut = !sameSettings() && twin->value(c) == u"0.0"_qs;
            if ((row.value(c).isEmpty() != twin->value(c).isEmpty() && !leftOut) ||
                (sameSettings() && row.value(c) != twin->value(c))) {
                differences << u"pupil list %1 column %2: here %3, brought in %4"_qs.arg(row.value(1))
                                   .arg(c)
                                   .arg(twin->value(c), row.value(c));
            }
        }
    }
    EXPECT_EQ(broughtIn, 10);
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " differences\n"
                                       << differences.join(u'\n').toStdString();
    CloseGradeTotalFrame(opened);
}

INSTANTIATE_TEST_SUITE_P(KSettings, ImportedClassTotals,
                         testing::Values(ImportCase{"SameAbsenceSameTerms", false, 3},
                                         ImportCase{"SameAbsenceHalves", false, 2},
                                         ImportCase{"AbsencesAsZeroSameTerms", true, 3},
                                         ImportCase{"AbsencesAsZeroHalves", true, 2},
                                         ImportCase{"AbsencesAsZeroOlderFile", true, 3, true}),
                         [](const testing::TestParamInfo<ImportCase>& info) { return info.param.name; });

// The imported class's archive lost: deleted from the folder, or on a share not mounted today, before the page opens
// or while a list is shown; or there but unreadable. Then it comes back: the file put back, or the class deleted on
// the settings and the same export imported again, which lands on the same path. Every list, the one shown and the
// next one opened, shows the class with every figure, rank and 学年平均 it had, or tells the teacher, once for each
// read of the grade's classes, that a taking-part class was left out: never a grade quietly taken over the others.
enum class Loss { GoneBeforeOpening, GoneWhileShown, Unreadable };
enum class Comeback { PutBack, ImportedAgain };

struct LossCase {
    int list;  // the page's button of the list shown first
    Loss loss;
    Comeback comeback;
};

std::string CaseName(const testing::TestParamInfo<LossCase>& info) {
    const LossCase& c = info.param;
    std::string name = c.list == app::kGradeClassList ? "ClassList" : "PupilList";
    name += c.loss == Loss::GoneBeforeOpening ? "GoneBeforeOpening"
            : c.loss == Loss::GoneWhileShown  ? "GoneWhileShown"
                                              : "Unreadable";
    name += c.comeback == Comeback::PutBack ? "PutBack" : "ImportedAgain";
    return name;
}

void PrintTo(const LossCase& c, std::ostream* os) {
    *os << CaseName({c, 0});
}

const QString kLeftOutMessage =
    u"集計対象に設定された他クラスのデータベースファイルが開けませんでした。\n"
    u"集計対象を正常に設定する場合は，再度ログインしてください。"_qs;

// The grade with the brought-in class's archive to lose and bring back.
class LostArchive : public BroughtInGrade {
protected:
    void SetUp() override {
        MakeGrade({"SameAbsenceSameTerms", false, 3});
        // The export as its teacher handed it over, kept under its own file name for the second import.
        m_handedOver = m_files.filePath(u"handed/"_qs + QFileInfo(m_exported).fileName());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(m_handedOver).absolutePath()));
        ASSERT_TRUE(QFile::copy(m_exported, m_handedOver));
    }

    static int otherList(int list) {
        return list == app::kGradeClassList ? app::kGradePupilList : app::kGradeClassList;
    }
    // The brought-in class has its block on the class list, or its pupils on the pupil list (組 in column 3).
    static bool listsBroughtIn(const std::vector<QStringList>& page, int list) {
        return std::any_of(page.begin(), page.end(), [&](const QStringList& row) {
            return list == app::kGradeClassList ? row.value(0).endsWith(kBrought + u"組"_qs) : row.value(3) == kBrought;
        });
    }
    // 国語 unticked or ticked again: the grade's classes are read again and, with 集計逐次更新 on, the list rebuilt.
    static void clickJapanese(screens::GradeTotalListScreen& screen, int list) {
        const int box =
            list == app::kGradeClassList ? screens::classlist::kSubjectBoxes[0] : screens::pupillist::kSubjectBoxes[0];
        ASSERT_TRUE(tests::PressButton(screen, box));
        tests::SettleEvents();
    }

    // Both lists as they are while every class can be read.
    std::map<int, std::vector<QStringList>> intactPages() {
        std::map<int, std::vector<QStringList>> pages;
        GradeTotalFrame opened = OpenGradeTotalPage(m_open);
        EXPECT_NE(opened.settings, nullptr);
        for (const int list : {app::kGradeClassList, app::kGradePupilList}) {
            const screens::GradeTotalListScreen* screen = OpenGradeTotalList(opened, list);
            EXPECT_NE(screen, nullptr);
            if (screen) {
                pages[list] = ShownPage(*screen);
                EXPECT_TRUE(listsBroughtIn(pages[list], list));
            }
        }
        CloseGradeTotalFrame(opened);
        return pages;
    }

    void loseArchive(Loss loss) {
        if (loss == Loss::Unreadable) {
            QFile file(m_exported);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_GT(file.write("not an archive"), 0);
        } else {
            ASSERT_TRUE(QFile::remove(m_exported));
        }
    }

    void bringBack(Comeback comeback, app::CMainFrame& frame) {
        if (comeback == Comeback::PutBack) {
            QFile::remove(m_exported);
            ASSERT_TRUE(QFile::copy(m_handedOver, m_exported));
            return;
        }
        // As the settings screen does: the class deleted, then the same export imported into the external folder.
        CDbGradeTotalSetting& setting = frame.GradeTotalSetting();
        const QString folder = QFileInfo(m_exported).absolutePath();
        std::vector<GradeTotalClassRow*> rows;
        ASSERT_TRUE(setting.LoadClassRows(rows));
        const auto brought = std::find_if(rows.begin(), rows.end(),
                                          [](const GradeTotalClassRow* r) { return r->className == kBrought; });
        ASSERT_NE(brought, rows.end());
        ASSERT_EQ(DeleteExternalClass(setting, **brought, folder), DeleteResult::Deleted);
        rows.clear();
        ASSERT_TRUE(setting.LoadClassRows(rows));
        const ImportOutcome imported = ImportExternalClass(setting, rows, m_handedOver, folder);
        ASSERT_EQ(imported.result, ImportResult::Imported);
        ASSERT_EQ(QFileInfo(imported.copy).absoluteFilePath(), QFileInfo(m_exported).absoluteFilePath())
            << "the copy lands where the lost one was";
        ASSERT_TRUE(setting.SaveRanksAndFlags(rows));
    }

    QString m_handedOver;
};

class ImportedClassLost : public LostArchive, public testing::WithParamInterface<LossCase> {};

TEST_P(ImportedClassLost, EveryListShowsTheClassOrSaysItWasLeftOut) {
    const LossCase& c = GetParam();
    const std::map<int, std::vector<QStringList>> intact = intactPages();
    ASSERT_EQ(intact.size(), 2u);

    if (c.loss != Loss::GoneWhileShown) {
        loseArchive(c.loss);
    }
    // One answer for each message the teacher is to read: a message more fails the test.
    tests::ScriptedPrompter prompts;
    if (c.loss != Loss::GoneWhileShown) {
        prompts.answerMessage();
    }
    GradeTotalFrame opened = OpenGradeTotalPage(m_open);
    ASSERT_NE(opened.settings, nullptr);
    opened.frame->ClassContext().applicationState().runningTotals = true;
    screens::GradeTotalListScreen* screen = OpenGradeTotalList(opened, c.list);
    ASSERT_NE(screen, nullptr);
    int reads = 1;  // the opening's
    if (c.loss == Loss::GoneWhileShown) {
        EXPECT_EQ(ShownPage(*screen), intact.at(c.list));
        EXPECT_TRUE(prompts.messages().empty()) << prompts.messageTexts().join(u'\n').toStdString();
        loseArchive(c.loss);
        reads = 0;
    }
    // Each read leaves the class out again, and says so.
    prompts.answerMessage().answerMessage();
    clickJapanese(*screen, c.list);
    clickJapanese(*screen, c.list);
    reads += 2;
    EXPECT_FALSE(listsBroughtIn(ShownPage(*screen), c.list));
    EXPECT_EQ(prompts.messageTexts(), QStringList(reads, kLeftOutMessage));

    // The next list, opened after it, leaves it out too, and says so.
    const int next = otherList(c.list);
    prompts.answerMessage();
    screen = OpenGradeTotalList(opened, next);
    ASSERT_NE(screen, nullptr);
    ++reads;
    EXPECT_FALSE(listsBroughtIn(ShownPage(*screen), next));
    EXPECT_EQ(prompts.messageTexts(), QStringList(reads, kLeftOutMessage));

    // Back: the next read takes it in again, every figure as before, without a word and without a new login.
    bringBack(c.comeback, *opened.frame);
    clickJapanese(*screen, next);
    clickJapanese(*screen, next);
    EXPECT_EQ(ShownPage(*screen), intact.at(next));
    screen = OpenGradeTotalList(opened, c.list);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ShownPage(*screen), intact.at(c.list));
    EXPECT_EQ(prompts.messages().size(), static_cast<size_t>(reads))
        << prompts.messageTexts().join(u'\n').toStdString();
    CloseGradeTotalFrame(opened);
}

std::vector<LossCase> EveryLoss() {
    std::vector<LossCase> cases;
    for (const int list : {app::kGradeClassList, app::kGradePupilList}) {
        for (const Loss loss : {Loss::GoneBeforeOpening, Loss::GoneWhileShown, Loss::Unreadable}) {
            for (const Comeback comeback : {Comeback::PutBack, Comeback::ImportedAgain}) {
                cases.push_back({list, loss, comeback});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Archive, ImportedClassLost, testing::ValuesIn(EveryLoss()), CaseName);

// The open class and class 2 not taking part: the brought-in class is all the grade has. Lost, either list has
// nothing to show and offers nothing to print or export, and says why; back, the outputs are offered again.
struct EmptyCase {
    const char* name;
    int list;
    std::array<int, 3> outputs;  // 印刷プレビュー, Excel, CSV
    bool whileShown;
};

void PrintTo(const EmptyCase& c, std::ostream* os) {
    *os << c.name;
}

// The brought-in class alone taking part.
class OnlyTheBroughtIn : public LostArchive {
protected:
    void SetUp() override {
        LostArchive::SetUp();
        classcontext::CClassContext own;
        ASSERT_TRUE(m_folder.OpenClass(own, m_open));
        CDbGradeTotalSetting setting(&own);
        std::vector<GradeTotalClassRow*> rows;
        ASSERT_TRUE(setting.LoadClassRows(rows));
        for (GradeTotalClassRow* row : rows) {
            row->used = row->className == kBrought;
        }
        ASSERT_TRUE(setting.SaveRanksAndFlags(rows));
        store::MyXmlRWApp::ReleaseXML(m_open, u"class.xml"_qs);
    }

    // The outputs the screen offers, of these.
    static QStringList offered(const screens::GradeTotalListScreen& screen, std::span<const int> outputs) {
        QStringList enabled;
        for (const int id : outputs) {
            const QWidget* button = screen.item(id);
            EXPECT_NE(button, nullptr) << id;
            if (button && button->isEnabled()) {
                enabled << QString::number(id);
            }
        }
        return enabled;
    }
};

class NothingLeftToShow : public OnlyTheBroughtIn, public testing::WithParamInterface<EmptyCase> {
protected:
    static QStringList offered(const screens::GradeTotalListScreen& screen) {
        return OnlyTheBroughtIn::offered(screen, GetParam().outputs);
    }
};

TEST_P(NothingLeftToShow, NoOutputIsOfferedWhileNoClassCanBeRead) {
    const EmptyCase& c = GetParam();
    QStringList all;
    for (const int id : c.outputs) {
        all << QString::number(id);
    }
    if (!c.whileShown) {
        loseArchive(Loss::GoneBeforeOpening);
    }
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    GradeTotalFrame opened = OpenGradeTotalPage(m_open);
    ASSERT_NE(opened.settings, nullptr);
    opened.frame->ClassContext().applicationState().runningTotals = true;
    screens::GradeTotalListScreen* screen = OpenGradeTotalList(opened, c.list);
    ASSERT_NE(screen, nullptr);
    if (c.whileShown) {
        ASSERT_TRUE(listsBroughtIn(ShownPage(*screen), c.list));
        EXPECT_EQ(offered(*screen), all);
        loseArchive(Loss::GoneWhileShown);
        clickJapanese(*screen, c.list);
    }
    EXPECT_FALSE(listsBroughtIn(ShownPage(*screen), c.list));
    EXPECT_EQ(offered(*screen), QStringList{}) << "a sheet of headings only";
    EXPECT_EQ(prompts.messageTexts(), QStringList{kLeftOutMessage});

    // Back, and the list opened again (by way of the other one): there is a list to hand out again.
    bringBack(Comeback::PutBack, *opened.frame);
    ASSERT_NE(OpenGradeTotalList(opened, otherList(c.list)), nullptr);
    screen = OpenGradeTotalList(opened, c.list);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(listsBroughtIn(ShownPage(*screen), c.list));
    EXPECT_EQ(offered(*screen), all);
    EXPECT_EQ(prompts.messages().size(), 1u);
    CloseGradeTotalFrame(opened);
}

INSTANTIATE_TEST_SUITE_P(
    OnlyTheBroughtInClass, NothingLeftToShow,
    testing::Values(EmptyCase{"ClassListLostBeforeOpening",
                              app::kGradeClassList,
                              {screens::classlist::kPreviewButton, screens::classlist::kWorkbookButton,
                               screens::classlist::kCsvButton},
                              false},
                    EmptyCase{"ClassListLostWhileShown",
                              app::kGradeClassList,
                              {screens::classlist::kPreviewButton, screens::classlist::kWorkbookButton,
                               screens::classlist::kCsvButton},
                              true},
                    EmptyCase{"PupilListLostBeforeOpening",
                              app::kGradePupilList,
                              {screens::pupillist::kPreviewButton, screens::pupillist::kWorkbookButton,
                               screens::pupillist::kCsvButton},
                              false},
                    EmptyCase{"PupilListLostWhileShown",
                              app::kGradePupilList,
                              {screens::pupillist::kPreviewButton, screens::pupillist::kWorkbookButton,
                               screens::pupillist::kCsvButton},
                              true}),
    [](const testing::TestParamInfo<EmptyCase>& info) { return info.param.name; });

// The brought-in class, the grade's only one, unreadable as the list opens or while it is shown: the list has nothing
// to show and offers nothing to hand out, but what reads the grade's classes again stays at hand. The archive put
// back, the next click on a subject box, or 集計範囲 set again, reads the class: the list shows its figures as its
// teacher's gradebook has them, and offers its outputs and choices again.
enum class ReadAgainBy { SubjectBox, TallyRange };

struct ReturnCase {
    int list;
    bool whileShown;
    ReadAgainBy by;
};

std::string ReturnName(const testing::TestParamInfo<ReturnCase>& info) {
    const ReturnCase& c = info.param;
    std::string name = c.list == app::kGradeClassList ? "ClassList" : "PupilList";
    name += c.whileShown ? "LostWhileShown" : "LostBeforeOpening";
    name += c.by == ReadAgainBy::SubjectBox ? "SubjectBox" : "TallyRange";
    return name;
}

void PrintTo(const ReturnCase& c, std::ostream* os) {
    *os << ReturnName({c, 0});
}

// The outputs and the choices a list offers only while it shows a class.
constexpr int kClassListOffers[] = {screens::classlist::kPreviewButton, screens::classlist::kWorkbookButton,
                                    screens::classlist::kCsvButton, screens::classlist::kLanguageBox};
constexpr int kPupilListOffers[] = {screens::pupillist::kPreviewButton,    screens::pupillist::kWorkbookButton,
                                    screens::pupillist::kCsvButton,        screens::pupillist::kAttendanceOrder,
                                    screens::pupillist::kAchievementOrder, screens::pupillist::kCriterionList};

class ClassPutBack : public OnlyTheBroughtIn, public testing::WithParamInterface<ReturnCase> {
protected:
    static std::span<const int> offers() {
        return GetParam().list == app::kGradeClassList ? std::span<const int>(kClassListOffers)
                                                       : std::span<const int>(kPupilListOffers);
    }
    static QStringList all() {
        QStringList ids;
        for (const int id : offers()) {
            ids << QString::number(id);
        }
        return ids;
    }
    // How the shown list differs from the gradebook's figures of the brought-in class.
    static QStringList differences(const ClassFiguresByHand& hand, const screens::GradeTotalListScreen& screen) {
        return GetParam().list == app::kGradeClassList ? hand.DifferencesOnClassList(ShownPage(screen), kBrought)
                                                       : hand.DifferencesOnPupilList(ShownPage(screen), kBrought);
    }
    static void readAgain(screens::GradeTotalListScreen& screen) {
        if (GetParam().by == ReadAgainBy::SubjectBox) {
            clickJapanese(screen, GetParam().list);
            return;
        }
        // As the page does once the 集計範囲 dialog is saved.
        const app::ScreenEntry* entry = app::FindScreen(
            GetParam().list == app::kGradeClassList ? screens::classlist::kTemplate : screens::pupillist::kTemplate);
        ASSERT_TRUE(entry && entry->refresh);
        entry->refresh(screen, app::kTallyRangeDialog);
        tests::SettleEvents();
    }
};

TEST_P(ClassPutBack, TheNextReadShowsTheClassAndOffersItsOutputsAgain) {
    const ReturnCase& c = GetParam();
    const ClassFiguresByHand hand(m_exported, m_open);
    ASSERT_TRUE(hand.ok());
    if (!c.whileShown) {
        loseArchive(Loss::Unreadable);
    }
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    GradeTotalFrame opened = OpenGradeTotalPage(m_open);
    ASSERT_NE(opened.settings, nullptr);
    opened.frame->ClassContext().applicationState().runningTotals = true;
    screens::GradeTotalListScreen* screen = OpenGradeTotalList(opened, c.list);
    ASSERT_NE(screen, nullptr);
    if (c.whileShown) {
        EXPECT_EQ(differences(hand, *screen), QStringList{});
        loseArchive(Loss::Unreadable);
        clickJapanese(*screen, c.list);
    }
    EXPECT_FALSE(listsBroughtIn(ShownPage(*screen), c.list));
    EXPECT_EQ(offered(*screen, offers()), QStringList{}) << "a sheet of headings only";
    EXPECT_EQ(prompts.messageTexts(), QStringList{kLeftOutMessage});

    bringBack(Comeback::PutBack, *opened.frame);
    readAgain(*screen);
    EXPECT_TRUE(listsBroughtIn(ShownPage(*screen), c.list));
    EXPECT_EQ(differences(hand, *screen), QStringList{});
    EXPECT_EQ(offered(*screen, offers()), all());
    EXPECT_EQ(prompts.messages().size(), 1u) << prompts.messageTexts().join(u'\n').toStdString();
    CloseGradeTotalFrame(opened);
}

std::vector<ReturnCase> EveryReturn() {
    std::vector<ReturnCase> cases;
    for (const int list : {app::kGradeClassList, app::kGradePupilList}) {
        for (const bool whileShown : {false, true}) {
            for (const ReadAgainBy by : {ReadAgainBy::SubjectBox, ReadAgainBy::TallyRange}) {
                cases.push_back({list, whileShown, by});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(OnlyTheBroughtInClass, ClassPutBack, testing::ValuesIn(EveryReturn()), ReturnName);

}  // namespace
}  // namespace totals
