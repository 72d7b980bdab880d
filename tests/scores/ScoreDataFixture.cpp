#include "tests/scores/ScoreDataFixture.h"

#include "classdata/DocumentAccess.h"
#include "platform/xml/XPathText.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/classdata/FixtureClass.h"

namespace tests {

void ScoreDataTest::TearDown() {
    m_context.reset();
    AccountsTest::TearDown();
}

void ScoreDataTest::openScoreClass(const ScoreClassData& data) {
    ClassOptions options;
    options.fullApplicationState = true;
    if (!m_archive.isEmpty()) {
        // The class made before is forgotten by the store before its file is made anew.
        store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
        store::MyXmlRWApp::ReleaseXML(m_archive, u"mini_class.xml"_qs);
    }
    m_archive = makeClass(options);
    WriteScoreData(m_archive, data);
    // One context for the whole test: services made before keep working on it.
    if (!m_context) {
        m_context = std::make_unique<classcontext::CClassContext>();
    }
    m_context->SetArchivePath(m_archive);
    ASSERT_TRUE(m_context->Reload(false));
}

QStringList ScoreDataTest::savedRows(const QString& table, const QString& condition) {
    store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
    return ClassTableRows(m_archive, table, condition);
}

QString ScoreDataTest::savedUnitField(const QString& unitCode, const QString& field) {
    store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, m_archive, u"class.xml"_qs) ||
        !c.Select(u"単元情報"_qs, platform::xml::attributeCondition(u"単元コード"_qs, unitCode)) || !c.HasRow()) {
        ADD_FAILURE() << "no unit " << unitCode.toStdString();
        return {};
    }
    return c.GetString(field);
}

}  // namespace tests
