#pragma once

#include "totals/YearComparisonRecords.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace totals {

// A class of the class list as the year comparison visits it.
struct YearComparisonClass {
    int grade = 0;
    QString className;
    QString archive;
};

// This year's pupils per grade (index grade - 1, grades 1 to 6) as one side of the matching.
using ThisYearPupils = std::array<std::vector<MatchRecord>, yearcomparison::kGrades>;

// The year comparison's data of this year: every class of the list opened in turn as the current class of the
// context, its pupils' yearly marks and 評定 taken from the class reports' data and kept per grade; and this year's
// pupils per grade for the matching. It runs when no class is open (from the login screen): afterwards the context
// holds no class. A class whose archive is missing or cannot be read is left out without a word: it is listed in
// unreadableClasses(), and the screen that started the work tells.
class CDbYearComparison {
public:
    CDbYearComparison(classcontext::CClassContext& context, std::vector<YearComparisonClass> classes);

    // What the frame keeps of the class last open (the achievement caches) is dropped through this after every
    // class; nothing when not set.
    std::function<void()> releaseClassData;

    // Every class of grades 1-5 (those the workbook has sheets for) in list order; each class's records are appended
    // to the list of its grade.
    void LoadAllClasses();
    // One class's results records in the order of its score list; empty above grade 6 and for a class that cannot be
    // read.
    std::vector<YearResults> LoadClass(const YearComparisonClass& c);
    // One record per active pupil of every class of grade 6 or below, in list and roster order.
    ThisYearPupils BuildThisYearRecords();

    // The subjects in the order of the year blocks, each with its viewpoints and 評定, named from the first class
    // visited (the fixed names until then).
    const std::array<YearSubjectTable, yearcomparison::kSubjectCount>& subjectTables() const { return m_tables; }
    const YearSubjectTable* GetSubjectTable(int subjectCode) const;
    // The results of a grade 1 to 6.
    const std::vector<YearResults>& gradeResults(int grade) const;
    const std::vector<YearComparisonClass>& classes() const { return m_classes; }
    // The classes left out because they could not be read, each once, in the order they were met.
    const std::vector<YearComparisonClass>& unreadableClasses() const { return m_unreadable; }
    bool isLeftOut(const YearComparisonClass& c) const;

private:
    bool openClass(const YearComparisonClass& c);
    void closeClass();
    void leaveOut(const YearComparisonClass& c);
    void loadSubjectTables();

    classcontext::CClassContext& m_context;
    std::vector<YearComparisonClass> m_classes;
    std::vector<YearComparisonClass> m_unreadable;
    std::array<YearSubjectTable, yearcomparison::kSubjectCount> m_tables;
    bool m_tablesLoaded = false;
    std::array<std::vector<YearResults>, yearcomparison::kGrades> m_results;
};

}  // namespace totals
