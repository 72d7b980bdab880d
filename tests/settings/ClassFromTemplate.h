#pragma once

#include "classcontext/CClassContext.h"
#include "settings/CTestSettings.h"
#include "store/XmlTableCursor.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XmlRows.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tests {

// Fields of a new row, in order.
using Fields = std::vector<std::pair<QString, QString>>;

// A class made from the shipped class template, in a data folder of its own beside the shipped master archive,
// with the settings the archives were packed with. The store forgets everything around each test.
class ClassFromTemplate : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dataFolder() const { return m_program.file(u"data/Data_Talliard2019"_qs); }
    QString classArchive() const { return dataFolder() + u"/class3_1.zip"_qs; }
    // A cursor open on the class's "class.xml".
    store::XmlTableCursor& classCursor() { return m_class; }

    // The class made again from the template, as if the archive had never been written.
    void resetClass();
    // 教科種類 rows of the subjects, entered as numbers (入力形式フラグ 1), as class creation copies them.
    void addSubjectRows(const std::vector<int>& codes);
    // Appends a row of a pupils' table: the keys, then the fields as child elements, the keys also as attributes.
    void addPupilRow(const QString& table, const Fields& keys, const Fields& fields = {});
    // The third-grade class the tests share: 国語 with one test for the year; 算数 per term, the middle term from
    // the other textbook; 音楽 for the year.
    void applyThirdGradeClass(settings::CTestSettings& model, int levels, int termDivision = 3);

    // The class context of the shared third-grade class (three levels, three terms) on its archive.
    void prepareThirdGradeContext(classcontext::CClassContext& context) const {
        context.SetArchivePath(classArchive());
        classcontext::_stClassSetting& setting = context.screen().classSetting;
        setting.grade = 3;
        setting.evaluationLevels = 3;
        setting.termDivision = 3;
    }

    std::vector<TableRow> rows(const QString& table, const QString& condition = {}) const;
    int count(const QString& table, const QString& condition = {}) const {
        return static_cast<int>(rows(table, condition).size());
    }
    // Rows of a document of the master archive beside the class, found by a path below the document's root.
    std::vector<TableRow> masterRows(const QString& document, const QString& path) const;
    int masterCount(const QString& document, const QString& path) const {
        return static_cast<int>(masterRows(document, path).size());
    }

    // A new-class model of the grade with the listed yearly subjects used and their tests chosen by code.
    void chooseYearly(settings::CTestSettings& model, int subjectCode, const QString& testCode) const;
    // Per-term (mode 3) or per-volume (mode 2) tests: each slot's test by code; an empty code leaves it
    // unregistered.
    void chooseSlots(settings::CTestSettings& model, int subjectCode, int mode,
                     const std::map<int, QString>& testOfSlot) const;

    TempFolder m_program;
    store::XmlTableCursor m_class;
};

// Chooses the maker's test of that code in the slot; false when the slot has no such test.
bool chooseMakerTest(settings::_stTestTerm& slot, const QString& testCode);

}  // namespace tests
