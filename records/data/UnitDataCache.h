#pragma once

#include <QString>

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace records {

// One row of 単元別得点, with the subject of its unit.
struct _stCacheUnitScore {
    int pupilId = 0;      // 児童管理番号
    QString unitCode;     // 単元コード, up to 12
    int subjectCode = 0;  // 教科コード of the unit's 単元情報 row, not of the score row
    int viewpointCode = 0;
    int rank = 0;
    int score = -1;  // 得点; -1 not entered
};

// The cache's records; valid until the cache is cleared or filled again.
using CachedUnitScores = std::vector<const _stCacheUnitScore*>;

// Every period code a class with that many terms reports on, ascending: 1-3 for three terms, else 4 and 5.
std::vector<int> AllPeriodCodes(int termDivision);

// The open class's unit scores, read once and kept, so that reports over many pupils and periods parse the class
// document once. Filled by the first call that finds it empty, from that call's document, with that call's flags:
// the units that are used and have scores entered (and are tallied with `talliedOnly`; every unit with
// `unfiltered`), the pupils who are active (everyone with `unfiltered`). A cache serves only the document and
// revision it read: a call for another document, or after the document was loaded or saved again, fills it anew.
// Appends the records of the period (0 or -1: every period of the class, ascending) and of the pupil (-1: every
// pupil, ascending 児童管理番号), each pupil's in document order. Throws store::CExceptionAppDb when the document
// cannot be read.
void LoadCachedUnitScores(const classcontext::CClassContext& context, const QString& xmlName,
                          const QString& archivePath, CachedUnitScores& out, int period, int pupilId, bool talliedOnly,
                          bool unfiltered);

// Empties the unit-score cache; records handed out before are gone.
void ClearUnitScoreCache();
// Empties every cache of the class's unit data; called after a save that changes what they hold and at logout.
void ClearUnitDataCaches();

}  // namespace records
