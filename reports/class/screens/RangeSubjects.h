#pragma once

#include <QString>

#include <set>
#include <vector>

namespace reports::classscreens {

// One listed unit of the tally range: its tick as the user set it and as "class.xml" holds it.
struct _stRangeUnit {
    QString unitCode;
    bool edited = false;
    bool stored = false;
    bool subTest = false;
    QString unitName;
    QString termMark;
};

// A subject the tally range offers, with its used units once they have been read.
struct _stRangeSubject {
    std::vector<_stRangeUnit> units;
    bool hasSubTest = false;
    QString name;
    QString subTestName;
    bool loaded = false;
    int subjectCode = 0;

    // Some tick differs from what is stored.
    bool IsChanged() const;
    // Every tick back to what is stored; the subject counts as loaded.
    void Reset();
    // What is ticked is now what is stored.
    void Commit();
};

// The longest sub-test name a unit keeps.
inline constexpr int kRangeSubTestNameLength = 8;

// The subjects of the class whose used test settings give them units to tally, in 教科種類 order, as far as they are
// assigned to the user; their units are not read yet. Throws store::CExceptionAppDb when "class.xml" cannot be read.
std::vector<_stRangeSubject> LoadRangeSubjects(const QString& archive, const std::set<int>& assignedSubjects);

// Reads the subject's used units grouped by term (each term in 期コード order, its units in 実施順): the term field
// is that of the class's term division. Units of no listed term are left out. Throws store::CExceptionAppDb when
// "class.xml" cannot be read.
void LoadRangeUnits(const QString& archive, int termCount, _stRangeSubject& subject);

// Writes 集計使用フラグ of every 単元情報 row of each unit whose tick changed, and saves "class.xml" through the
// checked save (which tells its own failure). True when saved (also when nothing changed: nothing is written); when
// not, nothing of the change stays in the loaded document. Throws store::CExceptionAppDb when "class.xml" cannot be read.
[[nodiscard]] bool SaveRangeUnits(const QString& archive, const _stRangeSubject& subject);

}  // namespace reports::classscreens
