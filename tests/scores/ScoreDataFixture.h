#pragma once

#include "classcontext/CClassContext.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/scores/ScoreClass.h"

#include <QStringList>

#include <memory>

namespace tests {

// A class made from the shipped template with the score rows of the test (made anew at each call), open in the
// test's one class context as after a login; the program's loaders fill it.
class ScoreDataTest : public AccountsTest {
protected:
    void TearDown() override;

    void openScoreClass(const ScoreClassData& data);
    // The rows of a table as the archive holds them now, in document order: each row's field texts, then its
    // attribute values, as "f1,f2,...|a1,a2,...".
    QStringList savedRows(const QString& table, const QString& condition = {});
    // A field of the unit's row in 単元情報 as the archive holds it.
    QString savedUnitField(const QString& unitCode, const QString& field);

    QString m_archive;
    std::unique_ptr<classcontext::CClassContext> m_context;
};

}  // namespace tests
