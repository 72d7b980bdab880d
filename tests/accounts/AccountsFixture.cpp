/*
 * Builds the surroundings the account tests run in: a temporary program folder with its own
 * settings and archives, and class archives filled with a small, fixed set of data. SetUp
 * redirects the program's folders before it loads the configuration, and TearDown undoes this,
 * since the configuration, run mode and store are shared by the whole process. makeClass copies
 * the class template, fills its two documents through AddRow, and saves and releases them, so a
 * test gets a finished archive and its path. The free functions at the end build on such a class
 * and add a subject teacher with data of their own.
 */
#include "tests/accounts/AccountsFixture.h"

#include "accounts/AccountData.h"
#include "accounts/CDbClassList.h"
#include "accounts/ClassListLoaders.h"
#include "accounts/SubjectTeachers.h"
#include "classcontext/ClassContextLoaders.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/ProgramFolder.h"
#include "program/ShippedArchives.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tests {

namespace {

QString n(int value) {
    return QString::number(value);
}

QString flag(bool on) {
    return on ? u"1"_qs : u"0"_qs;
}

// An unreadable file gives an empty string, which configure() turns into a test failure.
QString shippedSettings() {
    QFile ini(QStringLiteral(TALLIARD_CONFIG_INI));
    return ini.open(QIODevice::ReadOnly) ? QString::fromUtf8(ini.readAll()) : QString();
}

// Replaces the whole line of the key, as (?m) lets ^ and $ match at each line. A key that is not
// in the text changes nothing. The key goes into the pattern as it is and the value into the
// replacement, so neither may hold characters with a meaning there.
QString setKey(QString ini, const QString& key, const QString& value) {
    ini.replace(QRegularExpression(u"(?m)^"_qs + key + u"=.*$"_qs), key + u'=' + value);
    return ini;
}

struct Unit {
    const char16_t* code;
    int subject;
    int order;
    bool used;
    bool scoreLock;
};

// The unit's order fills four fields, one of them shifted by 3: U10-2, with order 2, gets 2 for
// 実施時期三学期制 and 5 for 実施時期前後期制. Its test code comes from the subject, here T10.
void addUnit(store::XmlTableCursor& c, const Unit& u) {
    const QString code = QString::fromUtf16(u.code);
    Pairs fields = {{u"単元コード"_qs, code},
                    {u"BaseDB単元コード"_qs, code},
                    {u"単元名"_qs, u"単元"_qs + code},
                    {u"教科コード"_qs, n(u.subject)},
                    {u"サブテスト"_qs, u"0"_qs},
                    {u"プリント"_qs, u"1"_qs},
                    {u"テストコード"_qs, u"T"_qs + n(u.subject)},
                    {u"実施時期三学期制"_qs, n(u.order)},
                    {u"実施時期前後期制"_qs, n(3 + u.order)},
                    {u"回数"_qs, n(u.order)},
                    {u"実施順"_qs, n(u.order)}};
    // The image names are present but empty. They are appended between the two fixed groups
    // because the fields are inserted in list order.
    for (const QString& image :
         {u"画像保存先ファイル名共通"_qs, u"画像保存先ファイル名A"_qs, u"画像保存先ファイル名B"_qs,
          u"画像保存先ファイル名C"_qs, u"画像保存先ファイル名D"_qs, u"画像保存先ファイル名E"_qs}) {
        fields.emplace_back(image, QString());
    }
    fields.insert(fields.end(), {{u"重み"_qs, u"100"_qs},
                                 {u"A評価"_qs, u"80"_qs},
                                 {u"B評価"_qs, u"60"_qs},
                                 {u"C評価"_qs, u"0"_qs},
                                 {u"D評価"_qs, u"0"_qs},
                                 {u"使用フラグ"_qs, flag(u.used)},
                                 {u"自作フラグ"_qs, u"0"_qs},
                                 {u"得点ロックフラグ"_qs, flag(u.scoreLock)},
                                 {u"関意態ロックフラグ"_qs, u"0"_qs},
                                 {u"得点入力フラグ"_qs, u"0"_qs},
                                 {u"関意態入力フラグ"_qs, u"0"_qs},
                                 {u"集計使用フラグ"_qs, u"1"_qs},
                                 {u"配点ロックフラグ"_qs, u"0"_qs}});
    AddRow(c, u"単元情報"_qs, {{u"単元コード"_qs, code}, {u"教科コード"_qs, n(u.subject)}}, fields);
}

// The subject is passed separately because it cannot be read from the code: T99 belongs to subject
// 10.
void addTest(store::XmlTableCursor& c, const QString& code, int subject) {
    AddRow(c, u"テスト情報"_qs, {{u"テストコード"_qs, code}},
           {{u"テストコード"_qs, code},
            {u"学年"_qs, u"3"_qs},
            {u"教科コード"_qs, n(subject)},
            {u"テスト種類コード"_qs, u"1"_qs},
            {u"教科書出版社コード"_qs, u"1"_qs},
            {u"テスト発行会社コード"_qs, u"1"_qs},
            {u"教科書出版社名"_qs, u"翠嶺書院"_qs},
            {u"サブテスト"_qs, u"0"_qs},
            {u"サブテスト名称"_qs, QString()},
            {u"自作テストテンプレート"_qs, u"0"_qs},
            {u"テスト種類名"_qs, u"単元テスト"_qs}});
}

// The two flags, the test, the subject and the term appear both as attributes and as fields, so a
// reader finds the same values either way. The term keeps two slots of one test apart.
void addSlot(store::XmlTableCursor& c, const QString& code, int subject, int term, bool used, bool registered) {
    const Pairs keys = {{u"使用フラグ"_qs, flag(used)},
                        {u"登録フラグ"_qs, flag(registered)},
                        {u"テストコード"_qs, code},
                        {u"教科コード"_qs, n(subject)},
                        {u"期コード"_qs, n(term)}};
    AddRow(c, u"テスト設定"_qs, keys,
           {{u"使用フラグ"_qs, flag(used)},
            {u"登録フラグ"_qs, flag(registered)},
            {u"テスト発行会社"_qs, u"1"_qs},
            {u"テストコード"_qs, code},
            {u"教科コード"_qs, n(subject)},
            {u"期コード"_qs, n(term)},
            {u"教科名"_qs, u"教科"_qs},
            {u"テスト種類コード"_qs, u"1"_qs}});
}

// The expected score is text and not a number so that a criterion can have none, as viewpoint 102
// does.
void addCriteria(store::XmlTableCursor& c, const QString& unit, int viewpoint, int rank, int subject,
                 const QString& expected) {
    AddRow(c, u"単元観点評価"_qs, {{u"単元コード"_qs, unit}, {u"観点コード"_qs, n(viewpoint)}},
           {{u"単元コード"_qs, unit},
            {u"観点コード"_qs, n(viewpoint)},
            {u"裏フラグ"_qs, u"1"_qs},
            {u"ランク"_qs, n(rank)},
            {u"A評価"_qs, u"40"_qs},
            {u"B評価"_qs, u"30"_qs},
            {u"C評価"_qs, u"0"_qs},
            {u"D評価"_qs, u"0"_qs},
            {u"満点"_qs, u"50"_qs},
            {u"期待得点"_qs, expected},
            {u"教科コード"_qs, n(subject)},
            {u"観点名"_qs, u"観点"_qs + n(viewpoint)},
            {u"背景色"_qs, u"4294967295"_qs}});
}

// One number serves as both 出席番号 and 得点入力順. IDs start at 0 and numbers at 1, so the first pupil
// has ID 0 and number 1, and a mix-up of the two shows.
void addPupil(store::XmlTableCursor& c, int id, int number, const QString& name) {
    AddRow(c, u"名簿"_qs, {{u"児童管理番号"_qs, n(id)}, {u"得点入力順"_qs, n(number)}, {u"転出フラグ"_qs, u"0"_qs}},
           {{u"児童管理番号"_qs, n(id)},
            {u"出席番号"_qs, n(number)},
            {u"得点入力順"_qs, n(number)},
            {u"氏名"_qs, name},
            {u"ふりがな"_qs, QString()},
            {u"性別コード"_qs, u"1"_qs},
            {u"転出フラグ"_qs, u"0"_qs},
            {u"生徒管理番号"_qs, QString()}});
}

// Fills the open document but does not save it; makeClass does that. It returns void so that the
// assertions can stop it, though makeClass still goes on after such a stop.
void writeClassDocument(store::XmlTableCursor& c, const ClassOptions& options) {
    AddRow(c, u"クラス設定"_qs, {{u"ID"_qs, u"7"_qs}},
           {{u"ID"_qs, u"7"_qs},
            {u"学年"_qs, n(options.grade)},
            {u"組"_qs, options.className},
            {u"担任氏名"_qs, options.teacher},
            {u"パスワード"_qs, options.password},
            {u"秘密の質問コード"_qs, n(options.secretQuestion)},
            {u"秘密の答え"_qs, options.secretAnswer},
            {u"期区分"_qs, n(options.termDivision)},
            {u"評価段階"_qs, n(options.levels)},
            {u"デフォルトセーブフラグ"_qs, u"0"_qs},
            {u"自動バックアップフラグ"_qs, u"1"_qs},
            {u"自動バックアップフォルダパス"_qs, u".\\AutoBackUp\\"_qs},
            {u"外部クラスDB保存フォルダパス"_qs, u".\\Outside\\"_qs}});
    // The row can be left out altogether, or written without 音声再生 and 初回ログイン. That gives 16
    // fields, or 18 with fullApplicationState. The list is built in pieces because 音声再生 belongs in
    // the middle.
    if (options.applicationStateRow) {
        Pairs state = {{u"ID"_qs, u"0"_qs},
                       {u"単元別得点入力方向1"_qs, u"1"_qs},
                       {u"単元別得点入力方向2"_qs, u"0"_qs},
                       {u"単元別得点入力方向3"_qs, u"1"_qs},
                       {u"関意態入力方向"_qs, u"1"_qs},
                       {u"ソフトキーボード状態"_qs, u"2"_qs},
                       {u"言語と漢字言葉"_qs, u"1"_qs},
                       {u"学習の記録タイトル"_qs, u"学習のきろく"_qs},
                       {u"ミニ通知表タイトル"_qs, u"がんばりカード"_qs},
                       {u"集計逐次更新"_qs, u"0"_qs},
                       {u"欠席の扱い"_qs, u"1"_qs}};
        if (options.fullApplicationState) {
            state.emplace_back(u"音声再生"_qs, u"1"_qs);
        }
        state.insert(state.end(), {{u"カレントダイアログ"_qs, u"106"_qs},
                                   {u"カレントサブダイアログ"_qs, u"1149"_qs},
                                   {u"カレントセルカラム"_qs, u"得点1"_qs},
                                   {u"カレントセル行"_qs, u"2"_qs},
                                   {u"カレント入力モード"_qs, u"1"_qs}});
        if (options.fullApplicationState) {
            state.emplace_back(u"初回ログイン"_qs, u"0"_qs);
        }
        AddRow(c, u"アプリケーション状態"_qs, {{u"ID"_qs, u"0"_qs}}, state);
    }

    // The master's terms, grade thresholds and the subjects of the grade, as class creation copies them.
    store::XmlTableCursor master;
    ASSERT_TRUE(classdata::OpenDocument(master, common::GetBaseArchivePath(), u"BaseXML.xml"_qs));
    ASSERT_TRUE(c.CopyTable(master, u"期種類"_qs, {}));
    ASSERT_TRUE(c.CopyTable(master, u"指導要録評価段階"_qs, {}));
    // For grade 3 the filter is [使用区分3年="1"][not(@教科コード="99")]: subjects used in that grade,
    // except code 99. The empty filters above copy their tables whole.
    ASSERT_TRUE(c.CopyTable(master, u"教科種類"_qs,
                            u"[使用区分"_qs + n(options.grade) + u"年=\"1\"][not(@教科コード=\"99\")]"_qs));

    // The first element names the pair type for the rest of the list. T99 is a second test of
    // subject 10 and gets no slot below.
    for (const auto& [code, subject] : {std::pair{u"T10"_qs, 10},
                                        {u"T20"_qs, 20},
                                        {u"T30"_qs, 30},
                                        {u"T40"_qs, 40},
                                        {u"T60"_qs, 60},
                                        {u"T99"_qs, 10}}) {
        addTest(c, code, subject);
    }
    // T10 has slots in terms 1 and 2, T30 and T60 in term 0. T20 is used but not registered and
    // T40 registered but not used, so code that looks at only one flag picks up a slot too many.
    addSlot(c, u"T10"_qs, 10, 1, true, true);
    addSlot(c, u"T10"_qs, 10, 2, true, true);
    addSlot(c, u"T30"_qs, 30, 0, true, true);
    addSlot(c, u"T60"_qs, 60, 0, true, true);
    addSlot(c, u"T20"_qs, 20, 0, true, false);
    addSlot(c, u"T40"_qs, 40, 0, false, true);

    // The units are neither in subject order nor in 実施順, so a reader that just keeps the
    // document's order gives a different list from one that sorts. U30-2 is unused, and only U10-2
    // has its scores locked.
    for (const Unit& u :
         {Unit{u"U30-2", 30, 2, false, false}, Unit{u"U10-2", 10, 2, true, true}, Unit{u"U60-1", 60, 1, true, false},
          Unit{u"U10-1", 10, 1, true, false}, Unit{u"U30-1", 30, 1, true, false}}) {
        addUnit(c, u);
    }
    const auto item = [&](int code, int subject, bool used, const QString& name, int rank) {
        AddRow(c, u"評価項目"_qs, {{u"評価項目コード"_qs, n(code)}, {u"教科コード"_qs, n(subject)}},
               {{u"評価項目コード"_qs, n(code)},
                {u"教科コード"_qs, n(subject)},
                {u"使用フラグ"_qs, flag(used)},
                {u"評価項目"_qs, name},
                {u"ランク"_qs, n(rank)},
                {u"入力形式フラグ"_qs, u"0"_qs},
                {u"A評価"_qs, u"80"_qs},
                {u"B評価"_qs, u"66"_qs},
                {u"C評価"_qs, u"0"_qs},
                {u"D評価"_qs, u"0"_qs}});
    };
    // Here too the rows are out of order: 1002 with rank 2 comes before 1001 with rank 1. Item
    // 1002 is also the only unused one.
    item(3001, 30, true, u"計算"_qs, 1);
    item(1002, 10, false, u"聞く"_qs, 2);
    item(1001, 10, true, u"話す"_qs, 1);
    addCriteria(c, u"U30-1"_qs, 301, 1, 30, u"40"_qs);
    addCriteria(c, u"U10-1"_qs, 102, 2, 10, QString());
    addCriteria(c, u"U10-1"_qs, 101, 1, 10, u"35"_qs);
    const auto takeOut = [&](int subject, bool outside, const QString& when, const QString& where) {
        AddRow(c, u"持出し状態"_qs, {{u"教科コード"_qs, n(subject)}},
               {{u"教科コード"_qs, n(subject)},
                {u"外部作業状態"_qs, flag(outside)},
                {u"持出し日時"_qs, when},
                {u"持出し先パス"_qs, where}});
    };
    // Subject 10 has a row that says it is not taken out, subject 30 is out with a date and a
    // place, and the other subjects have no row at all.
    takeOut(10, false, {}, {});
    takeOut(30, true, u"2019/06/01"_qs, u"/media/usb/_Talliard2019_持出し"_qs);
    addPupil(c, 0, 1, u"青木 一郎"_qs);
    addPupil(c, 1, 2, u"石田 花子"_qs);
    addPupil(c, 2, 3, u"上野 次郎"_qs);
}

}  // namespace

// The order matters: the folders are redirected first, because configure() writes config.ini into
// the temporary folder and loads it. The archive source must be set before ProvideShippedArchives
// fetches from it.
void AccountsTest::SetUp() {
    // XDG_DATA_HOME is where Linux programs keep user data, so this keeps the tests out of the
    // real user's folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_program.file(u"appdata"_qs)));
    platform::fs::overrideProgramFolder(m_program.path());
    common::runMode() = common::RunMode{};
    configure();
    store::resetStoreState();
    program::overrideShippedArchiveFolder(QStringLiteral(TALLIARD_SHIPPED_ARCHIVES));
    ASSERT_TRUE(program::ProvideShippedArchives());
    m_shell = std::make_unique<app::CShellState>(nullptr);
    m_menu = std::make_unique<TestMenu>();
    classcontext::InstallClassContextLoaders(std::make_shared<accounts::ClassListLoaders>());
}

// Takes down the loaders, menu and shell in the reverse order of SetUp, then clears what a login
// leaves in the shared configuration, so that the next test starts logged out.
void AccountsTest::TearDown() {
    classcontext::InstallClassContextLoaders(nullptr);
    m_menu.reset();
    m_shell.reset();
    store::resetStoreState();
    common::CConfig& config = common::GetConfig();
    config.setAdminMode(false);
    config.setSpecialTeacherMode(false);
    config.SetSpecialTeacherName({});
    config.ClearReadDataFolders();
    program::overrideShippedArchiveFolder({});
    platform::fs::overrideProgramFolder({});
    common::runMode() = common::RunMode{};
    // Loaded again only after the folder override is gone, so the configuration no longer holds
    // the paths of the temporary folder.
    config.Load();
    // An answer left in the queue means that a message the test expected never appeared.
    EXPECT_TRUE(m_prompts.allAnswersUsed());
}

// Starts from the shipped settings and changes only three keys, so the other settings are those of
// the real program. A test can call it again with another folder limit; that also clears the login
// state.
void AccountsTest::configure(int readFolderMax) {
    QString ini = shippedSettings();
    ASSERT_FALSE(ini.isEmpty());
    ini = setKey(ini, u"DATA_FILE_PATH"_qs, m_program.file(u"school"_qs));
    ini = setKey(ini, u"ADMIN_READ_PATH"_qs, adminRoot());
    ini = setKey(ini, u"READ_FOLDER_MAX_NUMBER"_qs, n(readFolderMax));
    QDir().mkpath(m_program.file(u"school"_qs));
    m_program.write(u"config.ini"_qs, ini.toUtf8());
    common::CConfig& config = common::GetConfig();
    config.Load();
    config.setAdminMode(false);
    config.setSpecialTeacherMode(false);
    config.SetSpecialTeacherName({});
    config.ClearReadDataFolders();
}

QString AccountsTest::dataFolder() const {
    return common::GetConfig().dataPaths().dataFolder;
}

// Grade 3 and class "1" give class3_1.zip.
QString AccountsTest::classFileName(int grade, const QString& className) {
    return u"class%1_%2.zip"_qs.arg(grade).arg(className);
}

// The attributes and fields are collected on the cursor, and Insert then writes them as one row. A
// field name may occur more than once, which makeClass relies on. A failure is recorded with the
// table name, but the caller runs on.
void AddRow(store::XmlTableCursor& cursor, const QString& table, const Pairs& attributes, const Pairs& fields) {
    for (const auto& [name, value] : attributes) {
        cursor.AddAttribute(name, value);
    }
    for (const auto& [name, value] : fields) {
        cursor.AddField(name, value);
    }
    EXPECT_TRUE(cursor.Insert({}, {}, table)) << table.toStdString();
}

QString AccountsTest::makeClass(const ClassOptions& options, const QString& folder) {
    const QString target =
        QDir(folder.isEmpty() ? dataFolder() : folder).filePath(classFileName(options.grade, options.className));
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Replaces an archive of the same name, so making a class twice starts again from the empty
    // template.
    EXPECT_TRUE(platform::fs::copyFileReplacing(common::GetClassTemplateArchivePath(), target));

    store::XmlTableCursor classXml;
    EXPECT_TRUE(classdata::OpenDocument(classXml, target, u"class.xml"_qs));
    writeClassDocument(classXml, options);

    store::XmlTableCursor classList;
    EXPECT_TRUE(classdata::OpenDocument(classList, target, u"mini_class.xml"_qs));
    // The class list repeats the grade, class, teacher, password and secret question of class.xml.
    // Both come from the same options, so the two documents agree.
    Pairs row = {{u"学年"_qs, n(options.grade)},
                 {u"組"_qs, options.className},
                 {u"担任氏名"_qs, options.teacher},
                 {u"パスワード"_qs, options.password},
                 {u"秘密の質問コード"_qs, n(options.secretQuestion)},
                 {u"秘密の答え"_qs, options.secretAnswer},
                 {u"クラスDBパス"_qs, u".\\Data_Talliard2019\\"_qs + classFileName(options.grade, options.className)},
                 {u"ID"_qs, u"0"_qs}};
    // Each subject adds another 担当教科コード field, and 10 and 30 also add the code 5 higher: subjects
    // 10 and 60 give 10, 15 and 60.
    for (const int subject : options.subjects) {
        row.emplace_back(u"担当教科コード"_qs, n(subject));
        if (subject == 10 || subject == 30) {
            row.emplace_back(u"担当教科コード"_qs, n(subject + 5));
        }
    }
    AddRow(classList, u"クラス情報"_qs,
           {{u"学年"_qs, n(options.grade)},
            {u"組"_qs, options.className},
            {u"担任氏名"_qs, options.teacher},
            {u"ID"_qs, u"0"_qs}},
           row);
    // Both documents are saved in one call once all their rows are in. Releasing comes after, as
    // it must not happen while there are unsaved changes.
    EXPECT_TRUE(store::MyXmlRWApp::SaveXMLAll(target, {u"class.xml"_qs, u"mini_class.xml"_qs}));
    store::MyXmlRWApp::ReleaseXML(target, u"class.xml"_qs);
    store::MyXmlRWApp::ReleaseXML(target, u"mini_class.xml"_qs);
    return target;
}

// Unpacks one document into a scratch folder and returns its text, or an empty string if that
// fails. The folder is emptied first so that a file from an earlier call cannot pass for the
// result.
QString AccountsTest::readEntry(const QString& archive, const QString& xml) {
    const QString out = m_program.file(u"check"_qs);
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    if (!platform::archive::RunArchiver(xml, false, archive, out, std::nullopt,
                                        common::GetConfig().archivePassword())) {
        return {};
    }
    QFile file(out + u'/' + xml);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The document is UTF-16 with a two-byte mark at the start, which is skipped; an entry of 10
    // bytes gives 4 code units. The bytes are read in the machine's own order.
    const QByteArray bytes = file.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// Takes a teacher through the steps in the order the program needs: the account, then the subject
// in the given classes, then the teacher's files. The first failure ends it. The secret question
// and answer are the same for each teacher made here.
void RegisterAndAssign(const QString& teacher, const QString& password, int subject,
                       const accounts::ClassRecords& classes) {
    accounts::_stClassInfo account;
    account.teacherName = teacher;
    account.password = password;
    account.secretQuestionCode = 3;
    account.secretAnswer = u"ぽち"_qs;
    account.archivePath = common::GetConfigArchivePath();
    ASSERT_TRUE(accounts::WriteSpecialTeacherItem(account, {}, accounts::kAccountRegister, {}));
    ASSERT_TRUE(accounts::AssignSubjectToTeacher(teacher, classes, subject));
    ASSERT_TRUE(accounts::PrepareSpecialSubjectFiles(classes, teacher));
}

// Needs exactly one class in the data folder, since the teacher's document is looked up by a fixed
// name in the given archive. That document is there only after RegisterAndAssign.
void EnterMusicTeacherData(const QString& archive) {
    accounts::CDbClassList list;
    accounts::ClassRecords classes;
    list.LoadClassList(classes);
    ASSERT_EQ(classes.size(), 1u);
    RegisterAndAssign(u"音楽 花子"_qs, u"music1"_qs, 60, classes);
    const QString own = u"class_s_1.xml"_qs;
    store::XmlTableCursor teacherXml;
    ASSERT_TRUE(teacherXml.Open(archive, own));
    // Both rows below belong to unit U60-1, the subject 60 unit of writeClassDocument, and to the
    // pupil with ID 0, the first on its list.
    const Pairs keys = {{u"単元コード"_qs, u"U60-1"_qs}, {u"児童管理番号"_qs, u"0"_qs}};
    AddRow(teacherXml, u"単元別得点"_qs, keys,
           {{u"単元コード"_qs, u"U60-1"_qs},
            {u"児童管理番号"_qs, u"0"_qs},
            {u"観点コード"_qs, u"601"_qs},
            {u"得点"_qs, u"87"_qs}});
    AddRow(teacherXml, u"個別単元所見文1例"_qs, keys,
           {{u"単元コード"_qs, u"U60-1"_qs},
            {u"児童管理番号"_qs, u"0"_qs},
            {u"所見文"_qs, u"リコーダーを美しく吹けました。"_qs}});
    // The rows must be saved before the document is closed and released. After that, the archive
    // itself holds the teacher's score and remark for the code under test to read.
    ASSERT_TRUE(teacherXml.Save());
    teacherXml.Close();
    store::MyXmlRWApp::ReleaseXML(archive, own);
}

}  // namespace tests
