// The unit and opinion-sentence settings of a full class (45 pupils, every subject, a year of scores): switching the
// subject shown, the save of a subject's units and viewpoints up to the write of the archive, and reading the
// standard sentences of every subject as the opinion-sentence screen does when it opens.

#include "bench/OpenFullClass.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "settings/CDbUnitSetting.h"
#include "settings/CDbViewPointData.h"
#include "settings/TestDataNames.h"
#include "settings/UnitSettingModel.h"
#include "settings/ViewpointKinds.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using bench::OpenClass;

settings::UnitSettingModel modelOf(const classcontext::CClassContext& context) {
    const classcontext::_stClassSetting& setting = context.screen().classSetting;
    settings::UnitSettingModel model;
    model.Configure(setting.grade, setting.evaluationLevels, setting.termDivision);
    model.SetKinds(settings::ReadViewpointKinds(context.archivePath(), setting.grade)
                       .value_or(std::vector<settings::_stViewpointKind>{}));
    return model;
}

// What the screen reads when another subject is chosen: the subject's units and their viewpoints, and the rows of
// the first unit's viewpoint grid.
void SwitchSubject(benchmark::State& state) {
    OpenClass* c = bench::Open(state);
    if (!c) {
        return;
    }
    settings::UnitSettingModel model = modelOf(c->context);
    const std::vector<classcontext::SubjectInfo>& subjects = c->context.screen().classSubjects;
    std::size_t next = 0;
    for (auto _ : state) {
        model.Load(c->context, subjects[next++ % subjects.size()].subjectCode);
        benchmark::DoNotOptimize(model.ShownRows(0));
    }
}
BENCHMARK(SwitchSubject)->Unit(benchmark::kMillisecond);

// The save of the subject with the most units, every step on the loaded class but the archive write.
void SaveBeforeTheArchiveWrite(benchmark::State& state) {
    OpenClass* c = bench::Open(state);
    if (!c) {
        return;
    }
    settings::UnitSettingModel model = modelOf(c->context);
    int subject = 0;
    std::size_t most = 0;
    for (const classcontext::SubjectInfo& s : c->context.screen().classSubjects) {
        model.Load(c->context, s.subjectCode);
        if (model.units().size() > most) {
            most = model.units().size();
            subject = s.subjectCode;
        }
    }
    model.Load(c->context, subject);
    state.SetLabel(QString(u"%1 units"_qs).arg(most).toStdString());
    for (auto _ : state) {
        store::XmlTableCursor cursor;
        classdata::OpenDocument(cursor, c->context.archivePath(), settings::kClassXmlName);
        settings::CDbUnitSetting service(&c->context);
        bool written = settings::DeleteSubjectUnitRows(cursor, subject);
        written = settings::WriteUnitRows(cursor, model.units(), subject, {}) && written;
        for (const settings::UnitViewpointList& list : model.lists()) {
            written = settings::WriteUnitViewpointRows(service, list) && written;
        }
        written = settings::DeleteUnitResultRows(cursor, {}) && written;
        if (!written) {
            state.SkipWithError("a write was refused");
            break;
        }
    }
}
BENCHMARK(SaveBeforeTheArchiveWrite)->Unit(benchmark::kMillisecond);

// The working set of the opinion-sentence screen, read from the loaded class.
void OpenOpinionSentences(benchmark::State& state) {
    OpenClass* c = bench::Open(state);
    if (!c) {
        return;
    }
    settings::CDbViewPointData data;
    std::size_t units = 0;
    for (auto _ : state) {
        settings::OpinionSentenceModel model(&c->context);
        data.Load(model);
        model.InitSelection();
        units = 0;
        for (const settings::OpinionSubject& subject : model.subjects) {
            units += subject.units.size();
        }
    }
    state.SetLabel(QString(u"%1 units"_qs).arg(units).toStdString());
}
BENCHMARK(OpenOpinionSentences)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench::OpenedClass().reset();
    benchmark::Shutdown();
    return 0;
}
