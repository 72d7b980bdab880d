#include "tests/support/FigureTable.h"

#include "tests/support/TestOutput.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

namespace tests {

namespace {

struct Count {
    long long compared = 0;
    long long differences = 0;
};
// (suite, test, output, class) → count
using Counts = std::map<std::tuple<QString, QString, QString, QString>, Count>;

std::mutex& guard() {
    static std::mutex m;
    return m;
}
Counts& counts() {
    static Counts c;
    return c;
}

QString currentTest() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    if (!info) {
        return u"environment"_qs;
    }
    return QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name());
}

QString fileName(QString test) {
    return test.replace(u'/', u'_') + u".tsv"_qs;
}

// The suite's table from every test's file in its folder.
void writeTable(const QString& suite) {
    const QString folder = testOutputFolder(suite);
    std::map<std::pair<QString, QString>, Count> sums;  // (output, class)
    const QDir dir(folder + u"/figures"_qs);
    for (const QString& name : dir.entryList({u"*.tsv"_qs}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            continue;
        }
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList cells = line.split(u'\t');
            if (cells.size() == 4) {
                Count& c = sums[{cells[0], cells[1]}];
                c.compared += cells[2].toLongLong();
                c.differences += cells[3].toLongLong();
            }
        }
    }
    QString text = u"| output | class | figures compared | differences |\n| --- | --- | ---: | ---: |\n"_qs;
    Count total;
    for (const auto& [key, c] : sums) {
        text += u"| %1 | %2 | %3 | %4 |\n"_qs.arg(key.first, key.second).arg(c.compared).arg(c.differences);
        total.compared += c.compared;
        total.differences += c.differences;
    }
    text += u"| all | | %1 | %2 |\n"_qs.arg(total.compared).arg(total.differences);
    QSaveFile out(folder + u"/figures.md"_qs);
    if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        out.write(text.toUtf8());
        out.commit();
    }
}

// Writes each test's counts, then the suites' tables, when the test program ends.
class FigureFiles : public testing::Environment {
public:
    void TearDown() override {
        const std::lock_guard lock(guard());
        std::map<std::pair<QString, QString>, QString> files;  // (suite, test) → rows
        for (const auto& [key, c] : counts()) {
            const auto& [suite, test, output, className] = key;
            files[{suite, test}] += u"%1\t%2\t%3\t%4\n"_qs.arg(output, className).arg(c.compared).arg(c.differences);
        }
        std::set<QString> suites;
        for (const auto& [key, rows] : files) {
            const QString folder = testOutputFolder(key.first) + u"/figures"_qs;
            QDir().mkpath(folder);
            QSaveFile out(folder + u'/' + fileName(key.second));
            if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
                out.write(rows.toUtf8());
                out.commit();
            }
            suites.insert(key.first);
        }
        for (const QString& suite : suites) {
            writeTable(suite);
        }
    }
};

const testing::Environment* const kFigureFiles = testing::AddGlobalTestEnvironment(new FigureFiles);

std::atomic<long long>& failures() {
    static std::atomic<long long> count{0};
    return count;
}

// Counts every failed check of the test program.
class FailureCounter : public testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (result.failed()) {
            ++failures();
        }
    }
};

bool appendCounter() {
    testing::UnitTest::GetInstance()->listeners().Append(new FailureCounter);
    return true;
}
const bool kCounting = appendCounter();

}  // namespace

void CountFigures(const QString& suite, const QString& output, const QString& className, int compared,
                  int differences) {
    const std::lock_guard lock(guard());
    Count& c = counts()[{suite, currentTest(), output, className}];
    c.compared += compared;
    c.differences += differences;
}

long long FailedChecks() {
    (void)kCounting;
    return failures();
}

FigureBlock::FigureBlock(QString suite, QString output, QString className, const int& compared)
    : m_suite(std::move(suite)),
      m_output(std::move(output)),
      m_className(std::move(className)),
      m_compared(compared),
      m_comparedBefore(compared),
      m_failedBefore(FailedChecks()) {}

FigureBlock::~FigureBlock() {
    const int compared = m_compared - m_comparedBefore;
    CountFigures(m_suite, m_output, m_className, compared,
                 static_cast<int>(std::min<long long>(FailedChecks() - m_failedBefore, compared)));
}

void CountFigure(const QString& suite, const QString& output, const QString& className, const QString& hand,
                 const QString& shown) {
    CountFigures(suite, output, className, 1, hand == shown ? 0 : 1);
}

}  // namespace tests
