/*
 * Gives each test a temporary program folder, points the process-wide config, run mode and XML
 * store at it, and opens a cursor on a class archive copied from the shipped template. The helpers
 * then write rows through that cursor or through a settings model applied to it, and read them
 * back through the store. The order in SetUp matters: the config file has to exist before it is
 * loaded, and the archives before the cursor opens. TearDown resets the process-wide parts because
 * they outlive the fixture.
 */
#include "tests/settings/ClassFromTemplate.h"

#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "platform/fs/ProgramFolder.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"

#include <QFile>

namespace tests {

namespace {

// Fills in the data folder only where the key has an empty value followed directly by a line feed;
// other text passes through unchanged. An unreadable file gives an empty array.
QByteArray shippedConfigWithDataFolder(const QString& base) {
    QFile ini(QStringLiteral(TALLIARD_CONFIG_INI));
    if (!ini.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray text = ini.readAll();
    return text.replace("DATA_FILE_PATH=\n", "DATA_FILE_PATH=" + base.toUtf8() + "\n");
}

void copyShipped(const QString& name, const QString& target) {
    // QFile::copy refuses to overwrite, so an earlier copy has to go first. The result is ignored
    // because on the first call there is nothing to remove.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALLIARD_SHIPPED_ARCHIVES "/") + name, target)) << name.toStdString();
    // Qt copies the source's permissions too, so a read-only shipped archive would otherwise give
    // a copy the tests cannot save to.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

void ClassFromTemplate::SetUp() {
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_program.file(u"appdata"_qs)));
    QDir().mkpath(m_program.file(u"appdata"_qs));
    QDir().mkpath(dataFolder());
    // The config gets the parent folder "data", while dataFolder() is the folder below it where
    // the archives go.
    m_program.write(u"config.ini"_qs, shippedConfigWithDataFolder(m_program.file(u"data"_qs)));
    platform::fs::overrideProgramFolder(m_program.path());
    common::runMode() = common::RunMode{};
    common::GetConfig().Load();
    store::resetStoreState();
    copyShipped(u"BaseXML.zip"_qs, dataFolder() + u"/BaseXML.zip"_qs);
    // The data folder's class template, which files made for other classes are built from.
    copyShipped(u"ClassXMLTemp.zip"_qs, common::GetClassTemplateArchivePath());
    copyShipped(u"ClassXMLTemp.zip"_qs, classArchive());
    ASSERT_TRUE(classdata::OpenDocument(m_class, classArchive(), u"class.xml"_qs));
}

void ClassFromTemplate::TearDown() {
    // A test may have closed the cursor itself, or SetUp may have stopped before opening it.
    if (m_class.IsOpen()) {
        m_class.Close();
    }
    store::resetStoreState();
    platform::fs::overrideProgramFolder({});
    common::runMode() = common::RunMode{};
    common::GetConfig().Load();
}

void ClassFromTemplate::resetClass() {
    m_class.Close();
    // Releasing the loaded documents before the archive is replaced keeps the store from serving
    // the old class. Unlike resetStoreState, this names only the class archive's documents.
    for (const QString& xml : {u"class.xml"_qs, u"mini_class.xml"_qs, u"CommonXML.xml"_qs}) {
        store::MyXmlRWApp::ReleaseXML(classArchive(), xml);
    }
    copyShipped(u"ClassXMLTemp.zip"_qs, classArchive());
    ASSERT_TRUE(classdata::OpenDocument(m_class, classArchive(), u"class.xml"_qs));
}

void ClassFromTemplate::addSubjectRows(const std::vector<int>& codes) {
    for (const int code : codes) {
        m_class.AddAttribute(u"教科コード"_qs, QString::number(code));
        m_class.AddField(u"教科コード"_qs, QString::number(code));
        m_class.AddField(u"入力形式フラグ"_qs, u"1"_qs);
        // Ends one pending row; InsertRows below then writes the collected rows together.
        m_class.AddRow();
    }
    ASSERT_TRUE(m_class.InsertRows({}, {}, u"教科種類"_qs));
}

void ClassFromTemplate::addPupilRow(const QString& table, const Fields& keys, const Fields& fields) {
    for (const auto& [name, value] : keys) {
        m_class.AddAttribute(name, value);
        m_class.AddField(name, value);
    }
    for (const auto& [name, value] : fields) {
        m_class.AddField(name, value);
    }
    ASSERT_TRUE(m_class.Insert({}, {}, table));
}

void ClassFromTemplate::applyThirdGradeClass(settings::CTestSettings& model, int levels, int termDivision) {
    addSubjectRows({10, 20, 30, 40, 60, 70, 80, 15, 35});
    // The model is loaded before the choices, since these look up their subjects and slots in it.
    model.LoadForNewClass(3);
    model.SetTermDivision(termDivision);
    model.SetEvaluationLevels(levels);
    chooseYearly(model, 10, u"1310101"_qs);
    chooseSlots(model, 30, settings::kTermMode, {{1, u"1330203"_qs}, {2, u"1330103"_qs}, {3, u"1330203"_qs}});
    chooseYearly(model, 60, u"1360001"_qs);
    ASSERT_TRUE(model.CheckSelections());
    ASSERT_TRUE(model.ApplyToClass(m_class, 3, levels, termDivision));
}

// The condition is appended unchanged to the row step of the XPath, so it must be text that can
// follow one, such as a predicate. To check what was really saved, call ReLoadXML first.
std::vector<TableRow> ClassFromTemplate::rows(const QString& table, const QString& condition) const {
    platform::xml::NodeList nodes;
    std::vector<TableRow> result;
    if (!store::MyXmlRWApp::LoadXML(classArchive(), u"class.xml"_qs,
                                    u"//クラス/T_"_qs + table + u"/R_"_qs + table + condition, true, nodes)) {
        // Fatal gtest assertions need a void function, so this records the failure and returns no
        // rows.
        ADD_FAILURE() << "cannot select " << table.toStdString() << condition.toStdString();
        return result;
    }
    for (const platform::xml::Node& node : nodes) {
        result.push_back(RowValues(node));
    }
    return result;
}

std::vector<TableRow> ClassFromTemplate::masterRows(const QString& document, const QString& path) const {
    platform::xml::NodeList nodes;
    std::vector<TableRow> result;
    if (!store::MyXmlRWApp::LoadXML(dataFolder() + u"/BaseXML.zip"_qs, document, u"/*/"_qs + path, true, nodes)) {
        ADD_FAILURE() << "cannot select " << document.toStdString() << ": " << path.toStdString();
        return result;
    }
    for (const platform::xml::Node& node : nodes) {
        result.push_back(RowValues(node));
    }
    return result;
}

bool chooseMakerTest(settings::_stTestTerm& slot, const QString& testCode) {
    // The publisher stays chosen even when the test is not found and false is returned.
    slot.chosenPublisher = settings::kMakerPublisher;
    const settings::_stTestPublisher* maker = slot.GetPublisher(slot.FindPublisher(settings::kMakerPublisher));
    if (!maker) {
        return false;
    }
    for (size_t k = 0; k < maker->kinds.size(); ++k) {
        for (size_t t = 0; t < maker->kinds[k].tests.size(); ++t) {
            if (maker->kinds[k].tests[t].testCode == testCode) {
                // The textbook index counts within the kind, so the kind is selected first. A
                // match at kinds[1].tests[2] selects kind 1, then textbook 2.
                slot.SelectKind(static_cast<int>(k));
                slot.SelectTextbook(static_cast<int>(t));
                return true;
            }
        }
    }
    return false;
}

void ClassFromTemplate::chooseYearly(settings::CTestSettings& model, int subjectCode, const QString& testCode) const {
    settings::_stTestSubject* subject = model.GetSubjectByCode(subjectCode);
    ASSERT_NE(subject, nullptr) << subjectCode;
    subject->SetUsed(true);
    ASSERT_TRUE(chooseMakerTest(*subject->GetTermByCode(settings::kYearlySlot), testCode)) << testCode.toStdString();
}

void ClassFromTemplate::chooseSlots(settings::CTestSettings& model, int subjectCode, int mode,
                                    const std::map<int, QString>& testOfSlot) const {
    settings::_stTestSubject* subject = model.GetSubjectByCode(subjectCode);
    ASSERT_NE(subject, nullptr) << subjectCode;
    subject->SetUsed(true);
    subject->SetMode(mode);
    // Slots missing from the map are not touched here. With {1: a code, 2: empty}, slot 1 is
    // registered, slot 2 is unregistered and slot 3 stays as it was.
    for (const auto& [code, testCode] : testOfSlot) {
        settings::_stTestTerm* slot = subject->GetTermByCode(code);
        ASSERT_NE(slot, nullptr) << code;
        slot->registered = !testCode.isEmpty();
        if (slot->registered) {
            ASSERT_TRUE(chooseMakerTest(*slot, testCode)) << testCode.toStdString();
        }
    }
}

}  // namespace tests
