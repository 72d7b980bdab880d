/*
 * Lets the account tests look at what an archive or a folder really holds, and picks a yearly test
 * in a settings model. Table rows and child texts both go through one loader that releases the
 * document before reading it, and both callers release it again when they have copied the values.
 * The other two helpers work on the settings model and on the file system.
 */
#include "tests/accounts/ClassDocuments.h"

#include "store/MyXmlRWApp.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tests {

namespace {

platform::xml::NodeList selectRows(const QString& archive, const QString& xml, const QString& table,
                                   const QString& condition) {
    store::MyXmlRWApp::ReleaseXML(archive, xml);
    platform::xml::NodeList nodes;
    if (!store::MyXmlRWApp::LoadXML(archive, xml, u"/*/T_"_qs + table + u"/R_"_qs + table + condition, true, nodes)) {
        ADD_FAILURE() << "cannot read " << table.toStdString() << " of " << xml.toStdString();
    }
    return nodes;
}

}  // namespace

std::vector<TableRow> archiveRows(const QString& archive, const QString& xml, const QString& table,
                                  const QString& condition) {
    std::vector<TableRow> result;
    for (const platform::xml::Node& node : selectRows(archive, xml, table, condition)) {
        result.push_back(RowValues(node));
    }
    store::MyXmlRWApp::ReleaseXML(archive, xml);
    return result;
}

QStringList childTexts(const QString& archive, const QString& xml, const QString& table, const QString& child) {
    QStringList texts;
    const platform::xml::NodeList nodes = selectRows(archive, xml, table, {});
    if (!nodes.isEmpty()) {
        for (const platform::xml::Node& node : nodes.item(0).children()) {
            if (node.isElement() && node.name() == child) {
                texts << node.text();
            }
        }
    }
    store::MyXmlRWApp::ReleaseXML(archive, xml);
    return texts;
}

bool chooseYearlyTest(settings::CTestSettings& model, int subjectCode, const QString& testCode) {
    settings::_stTestSubject* subject = model.GetSubjectByCode(subjectCode);
    settings::_stTestTerm* slot = subject ? subject->GetTermByCode(settings::kYearlySlot) : nullptr;
    if (!slot) {
        return false;
    }
    // The subject stays marked as used even when the test code is not found below.
    subject->SetUsed(true);
    const settings::_stTestPublisher* maker = slot->GetPublisher(slot->FindPublisher(settings::kMakerPublisher));
    for (size_t k = 0; maker && k < maker->kinds.size(); ++k) {
        for (size_t t = 0; t < maker->kinds[k].tests.size(); ++t) {
            if (maker->kinds[k].tests[t].testCode == testCode) {
                // t counts the tests inside kind k, so the kind is selected before the textbook.
                slot->SelectKind(static_cast<int>(k));
                slot->SelectTextbook(static_cast<int>(t));
                return true;
            }
        }
    }
    return false;
}

QStringList folderEntries(const QString& folder) {
    // A folder that does not exist gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace tests
