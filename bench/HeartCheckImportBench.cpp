// The questionnaire's CSV import on a full class (45 pupils) in the program's main frame after a login: the file
// read, its lines matched to the pupils, the answers put into the screen's map and the current pupil shown again.
// Goal: under 100 ms.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/ScreenProtocol.h"
#include "bench/LoggedInFrame.h"
#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "moral/HeartCheckAnswers.h"
#include "moral/MoralEvaluations.h"
#include "moral/screens/CMoralHeartCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using moral::screens::CMoralHeartCheck;

// Setup runs once and is shared by later calls of the benchmark: it opens the questionnaire screen
// over the logged-in frame and writes a CSV for the active pupils. Each timed iteration then hands
// that path to the scripted prompter and runs the screen's import. A setup step that fails leaves
// its reason in `error` and ends the constructor, so the benchmark has to check `error` before it
// touches `screen`.
struct Questionnaire : bench::LoggedInFrame {
    // Declared in the derived struct, so it is destroyed before the base destructor drops the
    // frame whose menu page it was made on.
    std::unique_ptr<CMoralHeartCheck> screen;
    QTemporaryDir folder;
    QString csv;

    Questionnaire() {
        // After a failed login `frame` may still be null, so nothing below may run.
        if (!error.isEmpty()) {
            return;
        }
        classcontext::CClassContext& context = frame->ClassContext();
        context.screen().values.SetNumber(classcontext::kRowMoralTextbook, 0);
        if (!moral::SaveMoralPublisherSetting(context)) {
            error = u"the publisher was not set"_qs;
            return;
        }
        screen =
            std::make_unique<CMoralHeartCheck>(frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::Moral));
        if (!screen->create()) {
            error = u"the questionnaire did not open"_qs;
            return;
        }
        screen->send(app::WM_SCREEN_INIT);
        // A line per pupil as a spreadsheet program writes the class's answers.
        QStringList lines{u"学年,組,番号,氏名"_qs};
        for (const classcontext::_stPupilInfo* pupil : context.roster().ActivePupils()) {
            QStringList fields{QString::number(context.screen().header.grade), context.screen().header.className,
                               QString::number(pupil->attendanceNo), u"\""_qs + pupil->name + u"\""_qs};
            // Four fields come before the answers, so `f` is the one-based column: 58 answers in
            // columns 5 to 62.
            for (int f = 5; f <= 62; ++f) {
                // Answers cycle through 1 to 3: for attendance number 1, columns 5, 6 and 7 get 1,
                // 2 and 3.
                fields << QString::number(1 + (f + pupil->attendanceNo) % 3);
            }
            lines << fields.join(u',');
        }
        csv = folder.filePath(u"answers.csv"_qs);
        QFile file(csv);
        if (!file.open(QIODevice::WriteOnly)) {
            error = u"the file was not written"_qs;
            return;
        }
        // The local QFile flushes and closes when the constructor returns, before an import reads
        // it.
        file.write(lines.join(u"\r\n"_qs).toUtf8());
    }
};

std::unique_ptr<Questionnaire> g_questionnaire;

void BM_HeartCheckCsvImport(benchmark::State& state) {
    if (!g_questionnaire) {
        g_questionnaire = std::make_unique<Questionnaire>();
    }
    Questionnaire& q = *g_questionnaire;
    if (!q.error.isEmpty()) {
        state.SkipWithError(q.error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        q.prompts.answerMessage().answerFile(q.csv);
        q.screen->ImportCsv();
    }
    int answered = 0;
    for (const auto& [id, record] : q.screen->answers()) {
        // The first answer stands for the pupil, as the CSV fills every answer column.
        answered += record.answers[0] != moral::kNoAnswer ? 1 : 0;
    }
    // Only the last recorded message counts: the caption 読込確認 is accepted, another one turns its
    // text into the error.
    if (!q.prompts.messages().empty() && q.prompts.messages().back().caption != u"読込確認"_qs) {
        state.SkipWithError(q.prompts.messages().back().text.toUtf8().constData());
    }
    state.SetLabel(std::to_string(answered) + " pupils answered");
}
BENCHMARK(BM_HeartCheckCsvImport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Left to static destruction, the widgets would outlive the Qt application, which ends inside
    // this call.
    return bench::runQtBenchmarks(argc, argv, [] { g_questionnaire.reset(); });
}
