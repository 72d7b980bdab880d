// The evaluation settings of a full class (45 pupils, every subject, a year of scores and attitude evaluations):
// the criteria screen's read of the subject with the most units and its write up to the archive write, and the
// item editor's save of a subject whose thresholds changed, every unlocked unit's evaluations derived again.

#include "bench/OpenFullClass.h"
#include "classcontext/CClassContext.h"
#include "classcontext/CEvalItemList.h"
#include "classcontext/ClassContextLoaders.h"
#include "classdata/DocumentAccess.h"
#include "evalitems/EvaluationItems.h"
#include "evalscreens/CriteriaRows.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "store/XmlTableCursor.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using bench::OpenClass;

int subjectWithMostUnits(const classcontext::CClassContext& context) {
    int subject = 0;
    std::size_t most = 0;
    for (const classcontext::SubjectInfo& s : context.screen().classSubjects) {
        classcontext::CUnitList::Units units;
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
        evalscreens::SubjectCriteria rows;
        evalscreens::LoadSubjectCriteria(c->context, subject, rows);
        store::XmlTableCursor cursor;
        classdata::OpenDocument(cursor, c->context.archivePath(), u"class.xml"_qs);
        benchmark::DoNotOptimize(evalscreens::WriteSubjectCriteria(cursor, c->context, rows));
        units = rows.units.size();
    }
    state.SetLabel(QString(u"%1 units"_qs).arg(units).toStdString());
}
BENCHMARK(CriteriaOpenAndWrite)->Unit(benchmark::kMillisecond);

// The item editor's save of the subject with the most units, its items' thresholds changed each time, re-deriving
// every unlocked unit; with the archive write (argument 1) or on the loaded document only (0).
void ItemEditorSave(benchmark::State& state) {
    const classdata::SaveTo to = state.range(0) != 0 ? classdata::SaveTo::Archive : classdata::SaveTo::LoadedDocument;
    OpenClass* c = bench::Open(state);
    if (!c) {
        return;
    }
    const int subject = subjectWithMostUnits(c->context);
    evaluation::CDbEvaluationSetting service(&c->context);
    int round = 0;
    for (auto _ : state) {
        classcontext::CEvalItemList::Items previous;
        c->context.evalItems().GetItemsOfSubject(previous, subject);
        evalitems::EvalItems items;
        for (const classcontext::_stEvalItem* item : previous) {
            classcontext::_stEvalItem changed = *item;
            changed.thresholdA = 80 + round % 2;
            changed.thresholdB = 60 + round % 2;
            items.push_back(changed);
        }
        benchmark::DoNotOptimize(
            evalitems::SaveEvaluationItems({80, 60, 0, 0}, subject, 0, -1, items, previous, c->context, service, to));
        // As the editor does after a save.
        if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders()) {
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
