/*
 * Builds a school on disk in a folder of its own, logs the program in on its first class and hands
 * tests the screens they print from. The constructor does the work in a fixed order: class
 * archives, grade link, last year's history, the caller's hook, then the frame. A step that fails
 * leaves its reason in m_error and ends construction early, so the frame may be null. The
 * comparison screen runs beside the frame on a context of its own, and the destructor closes both
 * before it resets the process-wide state.
 */
#include "tests/reports/print/PrintTableClass.h"

#include "accounts/CLoginBase.h"
#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "tests/support/ClassArchiveCache.h"
#include "tests/support/FullClassKey.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TermResultsByHand.h"
#include "totals/CDbYearComparison.h"
#include "totals/YearComparisonFiles.h"
#include "totals/YearComparisonImport.h"
#include "totals/screens/CYearComparisonPerformanceTransition.h"
#include "totals/screens/YearComparisonIds.h"

#include <QComboBox>

namespace tests {

namespace {

constexpr int kPublisher = 0;

// Whether the grade learns the subject of the comparison's blocks: 生活 in the first two, 社会 and 理科 from the
// third, 英語 and 家庭 in the last two.
bool Learns(int grade, int subject) {
    switch (subject) {
        case 48:
            return grade <= 2;
        case 20:
        case 40:
            return grade >= 3;
        case 50:
        case 90:
            return grade >= 5;
        default:
            return true;
    }
}

// Last year's data of a pupil of this year: every school year before this one, with a mark for each viewpoint of
// the subjects learnt that year and, from the third year, a 評定.
totals::LastYearPupil History(int id, int grade, const totals::MatchRecord& pupil) {
    // The record is filed under the grade the pupil was in last year. For a pupil now in grade 4,
    // the loop below adds years 1 to 3, and only year 3 carries a 評定; a pupil in grade 1 gets no
    // years.
    totals::LastYearPupil p{id, grade - 1, pupil.name, pupil.className, pupil.number, pupil.code, {}};
    const QStringList marks{u"A"_qs, u"B"_qs, u"C"_qs};
    for (int year = 1; year < grade; ++year) {
        totals::YearRecord record;
        for (size_t s = 0; s < totals::yearcomparison::kSubjects.size(); ++s) {
            const auto& subject = totals::yearcomparison::kSubjects[s];
            const bool learnt = Learns(year, subject.code);
            for (size_t v = 0; v < subject.viewpoints.size(); ++v) {
                // The mark is worked out from id, year and position, so each run writes the same
                // data. Pupil 1 in year 1 at the first viewpoint gives 10 % 3 = 1, a B; pupil 2
                // gives 17 % 3 = 2, a C. A subject not learnt still takes an empty entry, which
                // keeps the later ones in position.
                record[s].push_back(learnt ? marks[(id * 7 + year * 3 + static_cast<int>(s + v)) % 3] : QString());
            }
            // The 評定 follows the viewpoints as the subject's last entry, from 1 to 3, and is left
            // empty rather than dropped in years 1 and 2.
            record[s].push_back(learnt && year >= 3 ? QString::number(1 + (id + year + static_cast<int>(s)) % 3)
                                                    : QString());
        }
        p.years.push_back(record);
    }
    return p;
}

// The printed class keeps the name its size gives; the others of its grade are numbered after it.
QString ClassNameOf(const SchoolSize& size, int c) {
    return c == 1 ? size.options.className : QString::number(c);
}

}  // namespace

SchoolSize SmallClass() {
    SchoolSize size;
    size.name = "SmallClass";
    size.options.grade = 4;
    size.options.pupils = 5;
    return size;
}

PrintTableClass::PrintTableClass(const SchoolSize& size, const BeforeOpening& beforeOpening) : m_size(size) {
    if (!m_folder.ok()) {
        m_error = m_folder.lastError();
        return;
    }
    // The classes of a size are made once per build of the test program, then copied.
    QByteArray key = FullClassKey(m_size.options);
    // The number of classes joins the key because sizes with equal options but more classes need a
    // different set of archives.
    key += QByteArray::number(m_size.classes);
    const auto archives = CachedClassArchives(
        key, m_folder.dataFolder(), [this] { return makeClasses(); }, m_error);
    if (!archives) {
        // A reason already given while the classes were made or cached is kept; the folder's error
        // only fills in for an empty one.
        m_error = m_error.isEmpty() ? m_folder.lastError() : m_error;
        return;
    }
    m_gradeArchives.assign(archives->begin(), archives->end());
    std::vector<std::pair<QString, QString>> others;
    for (size_t c = 1; c < m_gradeArchives.size(); ++c) {
        // Index 0 is the printed class, so index 1 is class 2 and is named "2", the same name
        // makeClasses gave it.
        others.emplace_back(ClassNameOf(m_size, static_cast<int>(c) + 1), m_gradeArchives[c]);
    }
    m_archive = m_gradeArchives.front();
    if (!others.empty() && !m_folder.LinkGradeTotal(m_archive, u"1"_qs, others)) {
        m_error = m_folder.lastError();
        return;
    }
    if (m_size.history && !writeHistory()) {
        m_error = u"the history was not written"_qs;
        return;
    }
    // The hook runs last before the login, so what it writes to the archive is there when the
    // program opens the class.
    if (beforeOpening && !beforeOpening(m_folder, m_archive)) {
        m_error = u"the class was not written before it was opened: "_qs + m_folder.lastError();
        return;
    }
    m_frame = OpenClassAfterLogin(m_archive, kPublisher, m_error);
}

std::optional<QStringList> PrintTableClass::makeClasses() {
    QStringList archives;
    std::vector<QString> names;
    // At least one class is made even for a count of zero, so a successful result has a first
    // archive to open.
    for (int c = 1; c <= std::max(1, m_size.classes); ++c) {
        FullClassOptions options = m_size.options;
        options.className = ClassNameOf(m_size, c);
        // Each class gets its own seed, the first keeping the size's own and the third using it
        // plus 2. The names read back from the classes made so far go along as already taken.
        options.seed += static_cast<quint64>(c - 1);
        options.namesTaken = names;
        const auto made = m_folder.MakeClass(options);
        if (!made) {
            return std::nullopt;
        }
        archives << made->archive;
        for (const ClassTableRow& pupil : ReadClassTable(made->archive, u"名簿"_qs)) {
            names.push_back(pupil.value(u"氏名"_qs));
        }
    }
    return archives;
}

bool PrintTableClass::writeHistory() {
    const QString interannual = common::GetInterannualArchivePath();
    std::vector<totals::YearComparisonClass> classes;
    for (size_t c = 0; c < m_gradeArchives.size(); ++c) {
        // Classes are numbered by position here, so the printed class is "1" whatever name its
        // size gives.
        classes.push_back({grade(), QString::number(c + 1), m_gradeArchives[c]});
    }
    classcontext::CClassContext context;
    const totals::ThisYearPupils thisYear = totals::CDbYearComparison(context, classes).BuildThisYearRecords();
    const std::vector<totals::MatchRecord>& pupils = thisYear[static_cast<size_t>(grade() - 1)];
    std::vector<totals::LastYearPupil> lastYear;
    for (const totals::MatchRecord& pupil : pupils) {
        // Ids count from 1 in the order of this year's list, as the size is read before the pupil
        // is added.
        lastYear.push_back(History(static_cast<int>(lastYear.size()) + 1, grade(), pupil));
    }
    // The order matters: the files are reset before the grade and the matches are written, and the
    // first failure stops the rest. A grade without pupils counts as a failure.
    return !lastYear.empty() && totals::ResetYearComparisonFiles(interannual) &&
           totals::WriteInterannualGrade(interannual, grade() - 1, lastYear) &&
           totals::WriteMatches(interannual, totals::BuildImportMatches(lastYear, pupils, grade()));
}

PrintTableClass::~PrintTableClass() {
    // The comparison screen goes first, while the context it was built on still exists.
    m_transition.reset();
    m_frame.reset();
    common::runMode().variant = common::Variant::Standard;
    ForgetProgramFrameServices();
    app::InstallPrintPreviewFactory({});
}

classcontext::CClassContext& PrintTableClass::context() {
    // Needs an opened frame, as do the pupil lookups built on it; Screen and Open return null
    // without one.
    return m_frame->ClassContext();
}

platform::ui::Dialog* PrintTableClass::Screen() {
    return m_frame ? m_frame->ShellState().subScreen() : nullptr;
}

platform::ui::Dialog* PrintTableClass::Open(int pageId, int button) {
    return m_frame ? OpenMenuScreen(*m_frame, pageId, button) : nullptr;
}

QString PrintTableClass::PupilName(int attendanceNo) {
    return context().roster().FindByAttendanceNo(attendanceNo).name;
}

QString PrintTableClass::PupilReading(int attendanceNo) {
    return context().roster().FindByAttendanceNo(attendanceNo).reading;
}

std::vector<int> PrintTableClass::PupilNumbers() {
    std::vector<int> numbers;
    for (const auto& [number, pupil] : context().roster().ByAttendanceNo()) {
        // Transferred pupils are left out, so the numbers can have gaps.
        if (!pupil->transferred) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

QString PrintTableClass::PupilLine(int attendanceNo) {
    return u"%1年%2組%3番 %4"_qs.arg(grade())
        .arg(m_size.options.className)
        .arg(attendanceNo)
        .arg(PupilName(attendanceNo));
}

platform::ui::Dialog* PrintTableClass::OpenLoginScreen() {
    app::CLoginView* view = m_frame->loginView();
    auto* screen = new accounts::CLoginBase(view->canvas());
    if (!screen->create()) {
        return nullptr;
    }
    view->SetLoginScreen(screen);
    m_frame->SwitchView(app::kLoginView);
    SettleEvents();
    return screen;
}

platform::ui::Dialog* PrintTableClass::OpenTransition() {
    // Without a history the comparison files are reset here; with one the reset is skipped, since
    // it would discard what writeHistory wrote.
    if (grade() < 2 || (!m_size.history && !totals::ResetYearComparisonFiles(common::GetInterannualArchivePath()))) {
        return nullptr;
    }
    m_transitionContext = std::make_unique<classcontext::CClassContext>();
    std::vector<totals::YearComparisonClass> classes;
    for (size_t c = 0; c < m_gradeArchives.size(); ++c) {
        classes.push_back({grade(), QString::number(c + 1), m_gradeArchives[c]});
    }
    // It opens on the second grade and, where the data folder has no class there, says so.
    if (grade() != 2) {
        // The answer is queued before the screen is created, so that it is ready when the message
        // comes.
        m_prompts.answerMessage(platform::ui::IDOK);
    }
    auto transition = std::make_unique<totals::screens::CYearComparisonPerformanceTransition>(
        *m_transitionContext, classes, common::GetInterannualArchivePath());
    if (!transition->create()) {
        return nullptr;
    }
    // The grade of the class.
    if (auto* box = transition->itemAs<QComboBox>(totals::screens::yearids::kTransitionGrade)) {
        // The list starts at the second grade, so grade 4 is index 2.
        box->setCurrentIndex(grade() - 2);
    }
    transition->show();
    SettleEvents();
    // The screen is kept only once it has been created; the caller gets a pointer that this object
    // still owns.
    m_transition = std::move(transition);
    return m_transition.get();
}

}  // namespace tests
