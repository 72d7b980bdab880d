#pragma once

#include <QString>

namespace tests {

// The suite every comparison with the second computation counts into: one table for the whole run.
inline const QString kFigureSuite = QStringLiteral("teacher_figures");

// The table of the figures a test compared with the second computation: output × class × figures compared ×
// differences. Each test case counts into a file of its own (build/test-output/<suite>/figures/<test>.tsv, written
// when the test program ends), and build/test-output/<suite>/figures.md sums every test's file into one table, so
// that the table of a whole run stands however ctest splits it into processes.
void CountFigures(const QString& suite, const QString& output, const QString& className, int compared, int differences);
// Counts one figure: differs when the shown text is not the hand's.
void CountFigure(const QString& suite, const QString& output, const QString& className, const QString& hand,
                 const QString& shown);

// The checks that failed so far in this test program: a block of figure checks counts its failures as its
// differences.
long long FailedChecks();

// The figures a block of checks compares: made before the checks with the counter they add to, it counts into the
// table, when it ends, the figures the counter gained and the checks that failed meanwhile.
class FigureBlock {
public:
    FigureBlock(QString suite, QString output, QString className, const int& compared);
    ~FigureBlock();
    FigureBlock(const FigureBlock&) = delete;
    FigureBlock& operator=(const FigureBlock&) = delete;

private:
    QString m_suite;
    QString m_output;
    QString m_className;
    const int& m_compared;
    int m_comparedBefore;
    long long m_failedBefore;
};

}  // namespace tests
