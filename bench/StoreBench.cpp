// The store's load and save of a full class against the bare library work on the same bytes.

#include "common/CConfig.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/fs/ProgramFolder.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

const QString kPassword = u"bench-password_1"_qs;
constexpr int kPupils = 45;
constexpr int kSubjects[] = {10, 20, 30, 40, 50, 48, 60, 70, 90, 80};
constexpr int kTestsPerSubject = 20;

// "class.xml" of a full class: 45 pupils, every subject with a year of tests, a score and a viewpoint mark of
// every pupil in every test.
QString fullClassXml() {
    QString x = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><クラス><T_名簿>"_qs;
    for (int p = 1; p <= kPupils; ++p) {
        const QString n = QString::number(p);
        x += u"<R_名簿 児童管理番号=\""_qs + n + u"\" 得点入力順=\""_qs + n + u"\" 転出フラグ=\"0\"><児童管理番号>"_qs +
             n + u"</児童管理番号><出席番号>"_qs + n + u"</出席番号><得点入力順>"_qs + n +
             u"</得点入力順><氏名>児童 "_qs + n + u"</氏名><ふりがな>じどう "_qs + n + u"</ふりがな><性別コード>"_qs +
             QString::number(p % 2 + 1) +
             u"</性別コード><転出フラグ>0</転出フラグ><生徒管理番号></生徒管理番号></R_名簿>"_qs;
    }
    x += u"</T_名簿><T_テスト設定>"_qs;
    for (int s : kSubjects) {
        for (int t = 0; t < kTestsPerSubject; ++t) {
            const QString code = QStringLiteral("T%1_%2").arg(s).arg(t);
            x += u"<R_テスト設定 使用フラグ=\"1\" 登録フラグ=\"1\" テストコード=\""_qs + code + u"\" 教科コード=\""_qs +
                 QString::number(s) + u"\" 期コード=\""_qs + QString::number(t % 3 + 1) +
                 u"\"><使用フラグ>1</使用フラグ><登録フラグ>1</登録フラグ><テストコード>"_qs + code +
                 u"</テストコード><テスト名>単元テスト</テスト名><教科コード>"_qs + QString::number(s) +
                 u"</教科コード><期コード>"_qs + QString::number(t % 3 + 1) +
                 u"</期コード><満点>100</満点></R_テスト設定>"_qs;
        }
    }
    x += u"</T_テスト設定><T_単元別得点>"_qs;
    for (int s : kSubjects) {
        for (int t = 0; t < kTestsPerSubject; ++t) {
            const QString code = QStringLiteral("T%1_%2").arg(s).arg(t);
            for (int p = 1; p <= kPupils; ++p) {
                const QString score = QString::number((p * 37 + t * 11 + s) % 101);
                x += u"<R_単元別得点 児童管理番号=\""_qs + QString::number(p) + u"\" テストコード=\""_qs + code +
                     u"\" 教科コード=\""_qs + QString::number(s) + u"\"><児童管理番号>"_qs + QString::number(p) +
                     u"</児童管理番号><テストコード>"_qs + code + u"</テストコード><観点コード>"_qs +
                     QString::number(t % 4 + 1) + u"</観点コード><得点>"_qs + score + u"</得点><評価>"_qs +
                     QString(QChar(u'A' + (p + t) % 3)) + u"</評価><ロックフラグ>0</ロックフラグ></R_単元別得点>"_qs;
            }
        }
    }
    x += u"</T_単元別得点></クラス>"_qs;
    return x;
}

const QString kMiniClass =
    u"<クラス><T_クラス情報><R_クラス情報 ID=\"0\" 担任氏名=\"担任\"><学年>3</学年><組>1</組><担任氏名>担任</担任氏名>"
    u"<パスワード/><秘密の質問コード/><秘密の答え/><クラスDBパス/><ID>0</ID><担当教科コード>10</担当教科コード>"
    u"</R_クラス情報></T_クラス情報></クラス>"_qs;

QByteArray utf16WithBom(const QString& text) {
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A program folder with its settings and a data folder holding the class archive.
struct BenchFolder {
    QTemporaryDir dir;
    QString archive;
    QByteArray classBytes;

    BenchFolder() {
        platform::fs::overrideProgramFolder(dir.path());
        QDir().mkpath(dir.filePath(u"Data_Talliard2019"_qs));
        QFile ini(dir.filePath(u"config.ini"_qs));
        ini.open(QIODevice::WriteOnly);
        ini.write("[ARCHIVE]\nPASSWORD=" + kPassword.toUtf8() + "\n");
        ini.close();
        app::GetConfig().Load();
        archive = dir.filePath(u"Data_Talliard2019/class3_1.zip"_qs);
        classBytes = utf16WithBom(fullClassXml());
        const QString source = dir.filePath(u"source"_qs);
        QDir().mkpath(source);
        for (const auto& [name, bytes] :
             {std::pair{u"class.xml"_qs, classBytes}, std::pair{u"mini_class.xml"_qs, utf16WithBom(kMiniClass)}}) {
            QFile f(source + u'/' + name);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            f.close();
            platform::archive::RunArchiver(name, true, archive, source, std::nullopt, kPassword);
        }
    }
};

BenchFolder& folder() {
    static BenchFolder f;
    return f;
}

// ---- the store

void StoreLoadClass(benchmark::State& state) {
    BenchFolder& f = folder();
    for (auto _ : state) {
        store::resetStoreState();
        bool found = false;
        if (!store::MyXmlRWApp::Exists(f.archive, u"class.xml"_qs, u"/クラス"_qs, found) || !found) {
            state.SkipWithError("load failed");
        }
    }
    store::MyXmlRWApp::ExitXML();
    state.SetBytesProcessed(state.iterations() * f.classBytes.size());
}
BENCHMARK(StoreLoadClass)->Unit(benchmark::kMillisecond);

void StoreSaveClass(benchmark::State& state) {
    BenchFolder& f = folder();
    store::resetStoreState();
    int n = 0;
    for (auto _ : state) {
        store::MyXmlRWApp::Update(false, f.archive, u"class.xml"_qs, u"/クラス/T_名簿/R_名簿[@児童管理番号=\"1\"]"_qs,
                                  u"氏名"_qs, QString::number(++n));
        if (store::MyXmlRWApp::SaveXML(f.archive, u"class.xml"_qs) != 0) {
            state.SkipWithError("save failed");
        }
    }
    store::MyXmlRWApp::ExitXML();
}
BENCHMARK(StoreSaveClass)->Unit(benchmark::kMillisecond);

// Every score of the class read by key through a normal-mode cursor: one lookup per field, all indexed.
void CursorReadAllScores(benchmark::State& state) {
    BenchFolder& f = folder();
    store::resetStoreState();
    for (auto _ : state) {
        store::XmlTableCursor cursor;
        cursor.Open(f.archive, u"class.xml"_qs);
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

// ---- the floor: libzip and pugixml alone on the same bytes

// Loading "class.xml" of a class reads the class list too (to find the special-subject files to merge): the
// floor reads and parses the same two documents.
void FloorLoadClass(benchmark::State& state) {
    BenchFolder& f = folder();
    const QByteArray path = QFile::encodeName(f.archive);
    const QByteArray password = kPassword.toUtf8();
    for (auto _ : state) {
        int error = 0;
        zip_t* za = zip_open(path.constData(), ZIP_RDONLY, &error);
        zip_set_default_password(za, password.constData());
        pugi::xml_document documents[2];
        const char* names[2] = {"class.xml", "mini_class.xml"};
        for (int i = 0; i < 2; ++i) {
            zip_stat_t st;
            zip_stat(za, names[i], 0, &st);
            std::string bytes(st.size, '\0');
            zip_file_t* zf = zip_fopen(za, names[i], 0);
            zip_fread(zf, bytes.data(), st.size);
            zip_fclose(zf);
            if (!documents[i].load_buffer(bytes.data() + 2, bytes.size() - 2, pugi::parse_default,
                                          pugi::encoding_utf16_le)) {
                state.SkipWithError("parse failed");
            }
        }
        zip_discard(za);
    }
    state.SetBytesProcessed(state.iterations() * f.classBytes.size());
}
BENCHMARK(FloorLoadClass)->Unit(benchmark::kMillisecond);

struct StringWriter final : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

void FloorSaveClass(benchmark::State& state) {
    BenchFolder& f = folder();
    const QByteArray path = QFile::encodeName(f.archive);
    const QByteArray password = kPassword.toUtf8();
    pugi::xml_document doc;
    doc.load_buffer(f.classBytes.constData() + 2, f.classBytes.size() - 2, pugi::parse_default,
                    pugi::encoding_utf16_le);
    for (auto _ : state) {
        StringWriter writer;
        doc.save(writer, "", pugi::format_raw | pugi::format_write_bom, pugi::encoding_utf16_le);
        int error = 0;
        zip_t* za = zip_open(path.constData(), 0, &error);
        zip_source_t* src = zip_source_buffer(za, writer.out.data(), writer.out.size(), 0);
        const zip_int64_t index = zip_file_add(za, "class.xml", src, ZIP_FL_OVERWRITE);
        zip_set_file_compression(za, index, ZIP_CM_DEFLATE, 1);
        zip_file_set_encryption(za, index, ZIP_EM_AES_256, password.constData());
        if (zip_close(za) != 0) {
            state.SkipWithError("save failed");
        }
        // The same durability the store gives: the new archive reaches the disk.
        const int fd = ::open(path.constData(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(FloorSaveClass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Freed memory stays with the process, so that every run measures the work rather than how dearly this
    // machine makes fresh pages (which varies tenfold from run to run on virtual machines).
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::fs::overrideProgramFolder({});
    return 0;
}
