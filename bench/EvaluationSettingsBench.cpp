// The evaluation settings of a full class (45 pupils, every subject, a year of scores and attitude evaluations):
// the criteria screen's read of the subject with the most units and its write up to the archive write, and the
// item editor's save of a subject whose thresholds changed, every unlocked unit's evaluations derived again.

#include "app/CClassContext.h"
#include "app/CEvalItemList.h"
#include "app/ClassContextLoaders.h"
#include "bench/OpenFullClass.h"
#include "classdata/DocumentAccess.h"
#include "classdata/evalitems/EvaluationItems.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "evaluation/screens/CriteriaRows.h"
#include "store/XmlTableCursor.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using bench::OpenClass;

int subjectWithMostUnits(const app::CClassContext& context) {
    int subject = 0;
    std::size_t most = 0;
    for (const app::SubjectInfo& s : context.screen().classSubjects) {
        app::CUnitList::Units units;
        context.units().GetTalliedUnits(units, s.subjectCode);
        if (units.size() > most) {
            most = units.size();
            subject = s.subjectCode;
        }
    }
    return subject;
}

// The criteria screen opening the subject and writing every criterion back, the overall attitude evaluations of
// its units re-graded, up to the archive write.
void CriteriaOpenAndWrite(benchmark::State& state) {
    OpenClass* c = bench::Open(state);
    if (!c) {
        return;
    }
    const int subject = subjectWithMostUnits(c->context);
    std::size_t units = 0;
    for (auto _ : state) {
        evaluation::SubjectCriteria rows;
        evaluation::LoadSubjectCriteria(c->context, subject, rows);
        store::XmlTableCursor cursor;
        store::OpenDocument(cursor, c->context.archivePath(), u"class.xml"_qs);
        benchmark::DoNotOptimize(evaluation::WriteSubjectCriteria(cursor, c->context, rows));
        units = rows.units.size();
    }
    state.SetLabel(QString(u"%1 units"_qs).arg(units).toStdString());
}
BENCHMARK(CriteriaOpenAndWrite)->Unit(benchmark::kMillisecond);

// The item editor's save of the subject with the most units, its items' thresholds changed each time, re-deriving
// every unlocked unit; with the archive write (argument 1) or on the loaded document only (0).
void ItemEditorSave(benchmark::State& state) {
    const store::SaveTo to = state.range(0) != 0 ? store::SaveTo::Archive : store::SaveTo::LoadedDocument;
    OpenClass* c = bench::Open(state);
    if (!c) {
        return;
    }
    const int subject = subjectWithMostUnits(c->context);
    evaluation::CDbEvaluationSetting service(&c->context);
    int round = 0;
    for (auto _ : state) {
        app::CEvalItemList::Items previous;
        c->context.evalItems().GetItemsOfSubject(previous, subject);
        store::EvalItems items;
        for (const app::_stEvalItem* item : previous) {
            app::_stEvalItem changed = *item;
            changed.thresholdA = 80 + round % 2;
            changed.thresholdB = 60 + round % 2;
            items.push_back(changed);
        }
        benchmark::DoNotOptimize(
            store::SaveEvaluationItems({80, 60, 0, 0}, subject, 0, -1, items, previous, c->context, service, to));
        // As the editor does after a save.
        if (app::ClassContextLoaders* loaders = app::InstalledClassContextLoaders()) {
            loaders->LoadEvaluationItems(c->context, false);
        }
        ++round;
    }
}
BENCHMARK(ItemEditorSave)->ArgName("archive_write")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench::OpenedClass().reset();
    benchmark::Shutdown();
    return 0;
}
