/*
 * Builds an index of this year's pupils from the class rosters, and for one pupil a history joined
 * from last year's data and this year's results. BuildTransitionIndex leaves the results unset, so
 * a history built before they are attached shows this year blank. The link to last year is the
 * saved match, found by grade, class and pupil id together.
 */
#include "totals/PerformanceTransition.h"

#include "platform/text/WholeCharacters.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

#include <algorithm>

namespace totals {

using namespace yearcomparison;
namespace classxml = store::classxml;

namespace {

// 名簿 read by position.
constexpr int kRosterIdAt = 0;
constexpr int kRosterNumberAt = 1;
constexpr int kRosterOrderAt = 2;
constexpr int kRosterNameAt = 3;
constexpr int kRosterTransferredAt = 6;
// This year's marks keep one character.
constexpr int kCurrentTextLength = 1;

// One empty text per viewpoint and one more for the 評定: a subject with 3 viewpoints gets 4.
SubjectYear emptyEntry(size_t subject) {
    return SubjectYear(kSubjects[subject].viewpoints.size() + 1);
}

}  // namespace

TransitionIndex BuildTransitionIndex(const std::vector<YearComparisonClass>& classes) {
    TransitionIndex index;
    for (const YearComparisonClass& c : classes) {
        // The entry is made before the archive is read, so an unreadable class still appears in
        // the index.
        TransitionClass& entry = index[c.grade][c.className];
        entry.className = c.className;
        entry.archive = c.archive;
        store::XmlTableCursor cursor;
        if (!store::MyXmlRWApp::LoadXML(c.archive, classxml::kDocument) ||
            !cursor.Open(c.archive, classxml::kDocument) || !cursor.Select(classxml::kRosterTable, {}, true)) {
            entry.unreadable = true;
            continue;
        }
        for (; cursor.HasRow(); cursor.MoveNext()) {
            if (cursor.GetBoolAt(kRosterTransferredAt) || cursor.GetStringAt(kRosterOrderAt).isEmpty()) {
                continue;
            }
            TransitionPupil p;
            p.grade = c.grade;
            p.pupilId = cursor.GetIntAt(kRosterIdAt);
            p.number = cursor.GetIntAt(kRosterNumberAt);
            p.className = c.className;
            p.name = platform::text::cutCharacters(cursor.GetStringAt(kRosterNameAt), kNameLength);
            entry.pupils.emplace(p.number, std::move(p));
        }
        store::MyXmlRWApp::ReleaseXML(c.archive, classxml::kDocument);
    }
    return index;
}

PupilHistory BuildPupilHistory(const TransitionPupil& pupil, const std::vector<SavedMatch>& matches,
                               const LastYearGrades& lastYear) {
    PupilHistory history;
    const auto match = std::find_if(matches.begin(), matches.end(), [&](const SavedMatch& m) {
        return m.grade == pupil.grade && m.className == pupil.className && m.pupilId == pupil.pupilId;
    });
    const LastYearGrade* below =
        pupil.grade >= 1 && pupil.grade <= kGrades ? &lastYear[static_cast<size_t>(pupil.grade - 1)] : nullptr;
    // Without a match or a valid grade, found is a default iterator that must not be compared with
    // end(); the condition below therefore tests match and below first.
    const auto found =
        match != matches.end() && below ? below->find(match->lastYearId) : LastYearGrade::const_iterator{};
    if (match != matches.end() && below && found != below->end()) {
        const LastYearPupil& before = found->second;
        history.lastYearId = before.id;
        history.name = before.name;
        history.code = before.code;
        history.className = before.className;
        history.number = before.number;
        for (const YearRecord& year : before.years) {
            for (size_t s = 0; s < history.subjects.size(); ++s) {
                history.subjects[s].push_back(year[s]);
            }
        }
    } else {
        history.name = pupil.name;
        history.className = pupil.className;
        history.number = QString::number(pupil.number);
    }
    // The years before this one stand in their own columns even when last year's data hold fewer.
    for (size_t s = 0; s < history.subjects.size(); ++s) {
        // A grade 4 pupil with two saved years is padded to three, so this year's entry lands
        // fourth; surplus years would be cut off.
        history.subjects[s].resize(static_cast<size_t>(std::max(pupil.grade - 1, 0)), emptyEntry(s));
        SubjectYear now = emptyEntry(s);
        if (pupil.results) {
            const SubjectYear& values = pupil.results->year[s];
            for (size_t i = 0; i < now.size() && i < values.size(); ++i) {
                now[i] = platform::text::cutCharacters(values[i], kCurrentTextLength);
            }
        }
        history.subjects[s].push_back(std::move(now));
    }
    history.built = true;
    return history;
}

int NearestAttendanceNumber(const std::vector<int>& numbers, int typed) {
    if (numbers.empty()) {
        return -1;
    }
    // With 1, 2 and 5 present, a typed 4 steps down to 2 and a typed 9 to 5. A typed 0 skips the
    // loop and gets the front number, which is the lowest only if the caller passes them
    // ascending.
    for (int n = typed; n >= 1; --n) {
        if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) {
            return n;
        }
    }
    return numbers.front();
}

}  // namespace totals
