// The store's load and save of a full class (45 pupils, a year of every subject: a class.xml of about 10 MB) against
// the bare libraries doing the same work on the same bytes, the save taken apart into its steps, and the two ways of
// undoing a change that did not reach the archive.

#include "bench/FixtureOnce.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/fs/AtomicFile.h"
#include "platform/xml/Dom.h"
#include "store/ArchiveBounds.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "store/XmlTableCursor.h"
#include "tests/support/FullClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <zip.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

const QString kClassXml = u"class.xml"_qs;
const QString kFirstPupil = u"/クラス/T_名簿/R_名簿[@児童管理番号=\"1\"]"_qs;

struct FullClass {
    tests::FullClassFolder folder;
    QString archive;
    QString error;

    FullClass() {
        const std::optional<tests::FullClassContents> made = folder.ok() ? folder.MakeClass() : std::nullopt;
        if (!made) {
            error = folder.lastError();
            return;
        }
        archive = made->archive;
    }
};

bench::FixtureOnce<FullClass> g_class;

// The store with the class's document loaded, as after opening the class.
bool loadClass(benchmark::State& state) {
    bool found = false;
    if (!store::MyXmlRWApp::Exists(g_class.get().archive, kClassXml, u"/クラス"_qs, found) || !found) {
        state.SkipWithError("load failed");
        return false;
    }
    return true;
}

// The full class made, the store started afresh and the class loaded into it.
bool freshlyLoaded(benchmark::State& state) {
    if (!g_class.ready(state)) {
        return false;
    }
    store::resetStoreState();
    return loadClass(state);
}

const store::OpenDocumentEntry* classEntry() {
    const auto index = store::storeState().table.find(g_class.get().archive, kClassXml);
    return index ? &store::storeState().table.at(*index) : nullptr;
}

// A change of the first pupil's name, made while the clock stands (the save is what is measured), and its save.
bool changeAndSave(benchmark::State& state, int n) {
    const QString& archive = g_class.get().archive;
    state.PauseTiming();
    const bool changed =
        store::MyXmlRWApp::Update(false, archive, kClassXml, kFirstPupil, u"氏名"_qs, u"児童 "_qs + QString::number(n));
    state.ResumeTiming();
    if (!changed || store::MyXmlRWApp::SaveXML(archive, kClassXml) != 0) {
        state.SkipWithError("save failed");
        return false;
    }
    return true;
}

// The pages of a file leave the page cache, as after a restart (the file is written back first).
void dropFromCache(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void reportSizes(benchmark::State& state) {
    const store::OpenDocumentEntry* entry = classEntry();
    state.counters["archive_kB"] = static_cast<double>(QFileInfo(g_class.get().archive).size()) / 1024.0;
    if (entry && entry->document) {
        state.counters["document_kB"] = static_cast<double>(entry->document->toUtf16().size()) / 1024.0;
    }
}

// ---- the store

void StoreLoadClass(benchmark::State& state) {
    if (!g_class.ready(state)) {
        return;
    }
    for (auto _ : state) {
        store::resetStoreState();
        if (!loadClass(state)) {
            break;
        }
    }
    store::MyXmlRWApp::ExitXML();
}
BENCHMARK(StoreLoadClass)->Unit(benchmark::kMillisecond);

// What the login's check that the archive inflates within the bounds adds before the load.
void StoreCheckClassArchive(benchmark::State& state) {
    if (!g_class.ready(state)) {
        return;
    }
    for (auto _ : state) {
        if (store::CheckArchive(g_class.get().archive) != platform::archive::ArchiveCheck::Sound) {
            state.SkipWithError("the check refused the class");
            break;
        }
    }
}
BENCHMARK(StoreCheckClassArchive)->Unit(benchmark::kMillisecond);

// One edit saved after another, the class staying open: what a teacher waits for at every save.
void StoreSaveClass(benchmark::State& state) {
    if (!freshlyLoaded(state)) {
        return;
    }
    int n = 0;
    for (auto _ : state) {
        if (!changeAndSave(state, ++n)) {
            break;
        }
    }
    reportSizes(state);
    store::MyXmlRWApp::ExitXML();
}
BENCHMARK(StoreSaveClass)->Unit(benchmark::kMillisecond);

// The first save after the class was opened, with the archive out of the page cache and freed memory given back
// (argument 3), or only one of the two (1 the page cache, 2 the memory), to tell which of them the first save waits
// for.
constexpr int kColdPageCache = 1;
constexpr int kColdMemory = 2;

void StoreSaveClassCold(benchmark::State& state) {
    if (!g_class.ready(state)) {
        return;
    }
    const auto cold = static_cast<int>(state.range(0));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store::MyXmlRWApp::ExitXML();
        store::resetStoreState();
        const bool loaded = loadClass(state);
        if (cold & kColdPageCache) {
            dropFromCache(g_class.get().archive);
        }
        if (cold & kColdMemory) {
            ::malloc_trim(0);
        }
        if (!loaded) {
            break;
        }
        state.ResumeTiming();
        if (!changeAndSave(state, ++n)) {
            break;
        }
    }
    store::MyXmlRWApp::ExitXML();
}
BENCHMARK(StoreSaveClassCold)
    ->ArgName("cold")
    ->Arg(kColdPageCache | kColdMemory)
    ->Arg(kColdPageCache)
    ->Arg(kColdMemory)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// Every score of the class read by key through a normal-mode cursor: one lookup per field, all indexed.
void CursorReadAllScores(benchmark::State& state) {
    if (!g_class.ready(state)) {
        return;
    }
    store::resetStoreState();
    for (auto _ : state) {
        store::XmlTableCursor cursor;
        cursor.Open(g_class.get().archive, kClassXml);
        cursor.Select(u"単元別得点"_qs);
        long sum = 0;
        for (; cursor.HasRow(); cursor.MoveNext()) {
            sum += cursor.GetInt(u"得点"_qs) + cursor.GetInt(u"観点コード"_qs);
        }
        benchmark::DoNotOptimize(sum);
    }
    store::MyXmlRWApp::ExitXML();
}
BENCHMARK(CursorReadAllScores)->Unit(benchmark::kMillisecond);

// ---- undoing a change that did not reach the archive

// The store's undo: the document read back from its archive. Only a change that failed pays it.
void StoreUndoByReadingBack(benchmark::State& state) {
    if (!freshlyLoaded(state)) {
        return;
    }
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool changed = store::MyXmlRWApp::Update(false, g_class.get().archive, kClassXml, kFirstPupil, u"氏名"_qs,
                                                       u"児童 "_qs + QString::number(++n));
        state.ResumeTiming();
        if (!changed) {
            state.SkipWithError("change failed");
            break;
        }
        store::UndoDocumentChanges(g_class.get().archive, kClassXml);
    }
    store::MyXmlRWApp::ExitXML();
}
BENCHMARK(StoreUndoByReadingBack)->Unit(benchmark::kMillisecond);

// What the other way, a copy of the loaded document kept for the undo, would add to every change, failed or not: the
// least such a copy costs, pugixml's own deep copy of the parsed class.
void StoreUndoCopyPerChange(benchmark::State& state) {
    if (!freshlyLoaded(state)) {
        return;
    }
    const QByteArray bytes = classEntry()->document->toUtf16();
    store::MyXmlRWApp::ExitXML();
    pugi::xml_document loaded;
    if (!loaded.load_buffer(bytes.constData(), bytes.size(), pugi::parse_default, pugi::encoding_auto)) {
        state.SkipWithError("parse failed");
        return;
    }
    for (auto _ : state) {
        pugi::xml_document copy;
        copy.reset(loaded);
        benchmark::DoNotOptimize(copy.first_child());
    }
}
BENCHMARK(StoreUndoCopyPerChange)->Unit(benchmark::kMillisecond);

// ---- the steps of the store's save, each alone

// The document turned into the bytes of class.xml.
void SaveStepSerialise(benchmark::State& state) {
    if (!freshlyLoaded(state)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(classEntry()->document->toUtf16());
    }
    store::MyXmlRWApp::ExitXML();
}
BENCHMARK(SaveStepSerialise)->Unit(benchmark::kMillisecond);

// The serialised document written to the extracted file the archiver reads.
void SaveStepWrite(benchmark::State& state) {
    if (!freshlyLoaded(state)) {
        return;
    }
    const store::OpenDocumentEntry* entry = classEntry();
    const QByteArray bytes = entry->document->toUtf16();
    const QString path = entry->extractFolder + u'/' + kClassXml;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
            !file.flush()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    store::MyXmlRWApp::ExitXML();
}
BENCHMARK(SaveStepWrite)->Unit(benchmark::kMillisecond);

// The archiver's add of the written file: read, pack, encrypt, the new archive written beside the old one, synced
// and renamed over it.
void SaveStepArchiverAdd(benchmark::State& state) {
    if (!freshlyLoaded(state)) {
        return;
    }
    const store::OpenDocumentEntry* entry = classEntry();
    if (!entry->document->save(entry->extractFolder + u'/' + kClassXml)) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        if (!platform::archive::RunArchiver(kClassXml, true, g_class.get().archive, entry->extractFolder, std::nullopt,
                                            store::archivePassword())) {
            state.SkipWithError("add failed");
            break;
        }
    }
    store::MyXmlRWApp::ExitXML();
}
BENCHMARK(SaveStepArchiverAdd)->Unit(benchmark::kMillisecond);

// The syncs of a save alone: the roll-back copy and the new archive, each a fresh file of the archive's size
// synced with its folder. The archiver's add above includes the second pair.
void SaveStepFsyncs(benchmark::State& state) {
    if (!g_class.ready(state)) {
        return;
    }
    QFile archive(g_class.get().archive);
    archive.open(QIODevice::ReadOnly);
    const QByteArray bytes = archive.readAll();
    const QString folder = QFileInfo(g_class.get().archive).absolutePath();
    const QByteArray copy = QFile::encodeName(folder + u"/.sync-bench"_qs);
    for (auto _ : state) {
        for (int file = 0; file < 2; ++file) {
            state.PauseTiming();
            const int fd = ::open(copy.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            const bool written = fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
            state.ResumeTiming();
            if (!written || ::fsync(fd) != 0 || !platform::fs::syncFolder(folder)) {
                state.SkipWithError("sync failed");
            }
            ::close(fd);
        }
    }
    ::unlink(copy.constData());
}
BENCHMARK(SaveStepFsyncs)->Unit(benchmark::kMillisecond);

// ---- the floor: libzip and pugixml alone on the same bytes

QByteArray entryBytes(zip_t* za, const char* name) {
    zip_stat_t st;
    zip_file_t* zf = zip_stat(za, name, 0, &st) == 0 ? zip_fopen(za, name, 0) : nullptr;
    if (!zf) {
        return {};
    }
    QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(zf, bytes.data(), st.size);
    zip_fclose(zf);
    return read == static_cast<zip_int64_t>(st.size) ? bytes : QByteArray();
}

// Loading "class.xml" of a class reads the class list too (to find the special-subject files to merge): the
// floor reads and parses the same two documents.
void FloorLoadClass(benchmark::State& state) {
    if (!g_class.ready(state)) {
        return;
    }
    const QByteArray path = QFile::encodeName(g_class.get().archive);
    const QByteArray password = store::archivePassword().toUtf8();
    for (auto _ : state) {
        int error = 0;
        zip_t* za = zip_open(path.constData(), ZIP_RDONLY, &error);
        zip_set_default_password(za, password.constData());
        pugi::xml_document documents[2];
        const char* names[2] = {"class.xml", "mini_class.xml"};
        for (int i = 0; i < 2; ++i) {
            const QByteArray bytes = entryBytes(za, names[i]);
            if (!documents[i].load_buffer(bytes.constData(), bytes.size(), pugi::parse_default, pugi::encoding_auto)) {
                state.SkipWithError("parse failed");
            }
        }
        zip_discard(za);
    }
}
BENCHMARK(FloorLoadClass)->Unit(benchmark::kMillisecond);

// The level the store asks the archiver for, read from the command it gives it.
int storeLevel() {
    const QByteArray command =
        platform::archive::BuildArchiverCommand(u"a.zip"_qs, u"folder"_qs, u"class.xml"_qs, true, {}).value_or("");
    const qsizetype at = command.indexOf("-mx=");
    return at < 0 ? -1 : command.mid(at + 4, 1).toInt();
}

struct StringWriter final : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// The least a durable save of the document can do: serialise it, pack it at the store's level as a new entry in
// place of the old one, encrypt it, write the new archive beside the old one and rename it over it, synced with its
// folder.
void FloorSaveClass(benchmark::State& state) {
    if (!g_class.ready(state)) {
        return;
    }
    const QByteArray path = QFile::encodeName(g_class.get().archive);
    const QString folder = QFileInfo(g_class.get().archive).absolutePath();
    const QByteArray password = store::archivePassword().toUtf8();
    const int level = storeLevel();
    if (level < 1) {
        state.SkipWithError("no level in the store's command");
        return;
    }
    pugi::xml_document doc;
    {
        int error = 0;
        zip_t* za = zip_open(path.constData(), ZIP_RDONLY, &error);
        zip_set_default_password(za, password.constData());
        const QByteArray bytes = entryBytes(za, "class.xml");
        zip_discard(za);
        if (!doc.load_buffer(bytes.constData(), bytes.size(), pugi::parse_default, pugi::encoding_auto)) {
            state.SkipWithError("parse failed");
            return;
        }
    }
    for (auto _ : state) {
        StringWriter writer;
        doc.save(writer, "", pugi::format_raw | pugi::format_write_bom, pugi::encoding_utf16_le);
        int error = 0;
        zip_t* za = zip_open(path.constData(), 0, &error);
        // Replaced in place the entry would keep libzip's default level whatever it is given.
        zip_delete(za, static_cast<zip_uint64_t>(zip_name_locate(za, "class.xml", 0)));
        zip_source_t* src = zip_source_buffer(za, writer.out.data(), writer.out.size(), 0);
        const zip_int64_t index = zip_file_add(za, "class.xml", src, 0);
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(level));
        zip_file_set_encryption(za, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, password.constData());
        if (zip_close(za) != 0) {
            state.SkipWithError("save failed");
            break;
        }
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
        platform::fs::syncFolder(folder);
    }
}
BENCHMARK(FloorSaveClass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Freed memory stays with the process, so that every run measures the work rather than how dearly this
    // machine makes fresh pages (which varies tenfold from run to run on virtual machines). The cold save gives
    // it back on purpose.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_class.reset();
    return 0;
}
