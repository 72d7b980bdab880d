/*
 * Builds, replaces and reads back the rows of the pupil table and the match table through the
 * store. A saving writer loads its document, opens a DocumentChange, alters the loaded copy and
 * saves last, so an early return leaves the archive untouched. The appending and emptying
 * functions stop before the save, which lets a caller gather several steps under its own
 * DocumentChange. Rows are read back mostly by the position of their child elements and not by
 * name, so the order in which the builders here add fields must stay in step with the position
 * constants the readers use.
 */
#include "totals/YearComparisonFiles.h"

#include "platform/text/LeadingNumber.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreSteps.h"
#include "store/XmlTableCursor.h"
#include "subjectdata/UnitDataCache.h"

namespace totals {

using namespace yearcomparison;
using platform::xml::attributeCondition;

namespace {

// The document is loaded before the cursor opens on it; a false from either step means the cursor
// must not be used.
bool openCursor(store::XmlTableCursor& cursor, const QString& archive, const QString& xml) {
    return store::MyXmlRWApp::LoadXML(archive, xml) && cursor.Open(archive, xml);
}

// Removes the table element below the root and puts an empty one in its place.
bool emptyTable(const QString& archive, const QString& xml, const QString& root, const QString& table) {
    const QString path = store::TablePath(root, table);
    // A table that isn't there is no failure: `found` stays apart from the result of Exists, so
    // the delete is skipped and the empty table is still inserted.
    bool found = false;
    if (!store::MyXmlRWApp::Exists(archive, xml, path, found)) {
        return false;
    }
    if (found && !store::MyXmlRWApp::Delete(false, archive, xml, path)) {
        return false;
    }
    return store::MyXmlRWApp::Insert(false, archive, xml, u"/"_qs + root, u"T_"_qs + table, store::FieldPairs{},
                                     store::FieldPairs{});
}

QString number(int value) {
    return QString::number(value);
}

// A field of a row: an element holding its text.
store::NewElement fieldElement(const QString& name, const QString& text) {
    // The order of the parts is name, attributes, text, children; the nested initialisers below
    // rely on it.
    return {name, {}, text, {}};
}

// The 年次情報 of one school year: its 学年, then its two containers with an entry per viewpoint and per subject.
store::NewElement yearElement(int schoolYear, const YearRecord& year) {
    // The same element name serves three levels: the container, each entry with its code
    // attributes, and the child in that entry that holds the text. entryTexts goes down the same
    // levels when reading.
    store::NewElement marks{kMarksElement, {}, {}, {}};
    store::NewElement ratings{kRatingsElement, {}, {}, {}};
    for (int s = 0; s < kSubjectCount; ++s) {
        const FixedSubject& subject = kSubjects[static_cast<size_t>(s)];
        const SubjectYear& texts = year[static_cast<size_t>(s)];
        // A subject's texts are its viewpoint marks followed by its 評定, so with three viewpoints
        // the marks are at 0 to 2 and the 評定 at 3. A record that is too short gives empty text,
        // not a missing entry; readYear counts entries by position, and a gap would shift the
        // marks after it.
        const auto text = [&](size_t at) {
            return at < texts.size() ? platform::text::cutCharacters(texts[at], kMarkLength) : QString();
        };
        for (size_t v = 0; v < subject.viewpoints.size(); ++v) {
            marks.children.push_back({kMarksElement,
                                      {{kSubjectCodeAttribute, number(subject.code)},
                                       {kViewpointCodeAttribute, number(subject.viewpoints[v])}},
                                      {},
                                      {fieldElement(kMarksElement, text(v))}});
        }
        ratings.children.push_back({kRatingsElement,
                                    {{kSubjectCodeAttribute, number(subject.code)}},
                                    {},
                                    {fieldElement(kRatingsElement, text(subject.viewpoints.size()))}});
    }
    return {kYearElement,
            {{kGradeField, number(schoolYear)}},
            {},
            {fieldElement(kGradeField, number(schoolYear)), std::move(marks), std::move(ratings)}};
}

// A pupil's R_経年情報 with the school years 1 to the grade, those the pupil lacks empty.
store::NewElement pupilRow(int grade, const LastYearPupil& p) {
    // ReadLastYearPupils takes these fields by position and looks for school years only after the
    // code, so a new field can't be slipped in between without changing the position constants.
    // The grade written is the argument, not p.grade, and the number is reduced to its leading
    // number.
    store::NewElement row{u"R_"_qs + kPupilTable,
                          {{kPupilIdField, number(p.id)}},
                          {},
                          {fieldElement(kPupilIdField, number(p.id)), fieldElement(kLastGradeField, number(grade)),
                           fieldElement(kNameField, platform::text::cutCharacters(p.name, kNameLength)),
                           fieldElement(kClassField, platform::text::cutCharacters(p.className, kLastYearClassLength)),
                           fieldElement(kNumberField, QString::number(platform::text::leadingNumberAnyWidth(p.number))),
                           fieldElement(kCodeField, platform::text::cutCharacters(p.code, kCodeLength))}};
    const YearRecord empty{};
    // For grade 3 and a pupil with two years, years 1 and 2 come from p.years[0] and p.years[1],
    // and year 3 is written from the empty record.
    for (int y = 1; y <= grade; ++y) {
        row.children.push_back(
            yearElement(y, y <= static_cast<int>(p.years.size()) ? p.years[static_cast<size_t>(y - 1)] : empty));
    }
    return row;
}

// The id, grade, class and pupil number are written both as attributes and as fields:
// ReplaceGradeMatches selects rows by the grade attribute, while ReadSavedMatches reads columns by
// position. The lock is a field only.
void addMatchRow(store::XmlTableCursor& cursor, const SavedMatch& m) {
    cursor.AddAttributeInt(kPupilIdField, m.lastYearId);
    cursor.AddFieldInt(kPupilIdField, m.lastYearId);
    cursor.AddAttributeInt(kGradeField, m.grade);
    cursor.AddFieldInt(kGradeField, m.grade);
    cursor.AddAttribute(kClassField, m.className);
    cursor.AddField(kClassField, m.className);
    cursor.AddAttributeInt(kPupilNumberField, m.pupilId);
    cursor.AddFieldInt(kPupilNumberField, m.pupilId);
    cursor.AddFieldBool(kLockField, m.locked);
    cursor.AddRow();
}

// Matches with a negative id are passed over. When none remain, the insert is not called and the
// result is true, so replacing a grade by an empty list simply clears it.
bool insertMatches(store::XmlTableCursor& cursor, const std::vector<SavedMatch>& matches) {
    bool any = false;
    for (const SavedMatch& m : matches) {
        if (m.lastYearId >= 0 && m.pupilId >= 0) {
            addMatchRow(cursor, m);
            any = true;
        }
    }
    return !any || cursor.InsertRows({}, {}, kMatchTable);
}

// A position past the end reads as empty text, which toInt in the caller turns into 0; `at` must
// not be negative.
QString childText(const std::vector<platform::xml::Node>& children, int at) {
    return at < static_cast<int>(children.size()) ? children[static_cast<size_t>(at)].text() : QString();
}

// Text nodes, such as the line breaks of an indented document, are dropped here so that they don't
// shift the positions counted by the callers.
std::vector<platform::xml::Node> elements(const platform::xml::Node& node) {
    std::vector<platform::xml::Node> found;
    for (const platform::xml::Node& child : node.children()) {
        if (child.isElement()) {
            found.push_back(child);
        }
    }
    return found;
}

// The texts of a container's entries: each entry's child element.
std::vector<QString> entryTexts(const platform::xml::Node& container) {
    std::vector<QString> texts;
    for (const platform::xml::Node& entry : elements(container)) {
        const std::vector<platform::xml::Node> inner = elements(entry);
        // An entry without a child still adds an empty text, which keeps the entries after it at
        // their places.
        texts.push_back(inner.empty() ? QString() : inner.front().text());
    }
    return texts;
}

// One school year from its 年次情報: the marks and 評定 of every subject by position in the fixed order. Entries
// missing from a hand-written document read as empty.
YearRecord readYear(const platform::xml::Node& year) {
    std::vector<QString> marks;
    std::vector<QString> ratings;
    for (const platform::xml::Node& child : elements(year)) {
        if (child.nameIs(kMarksElement)) {
            marks = entryTexts(child);
        } else if (child.nameIs(kRatingsElement)) {
            ratings = entryTexts(child);
        }
    }
    YearRecord record;
    // `m` runs on across the subjects and is not reset: if the first subject has four viewpoints
    // it takes marks 0 to 3, and the second starts at mark 4. The code attributes of the entries
    // are not consulted.
    size_t m = 0;
    for (int s = 0; s < kSubjectCount; ++s) {
        SubjectYear& texts = record[static_cast<size_t>(s)];
        for (size_t v = 0; v < kSubjects[static_cast<size_t>(s)].viewpoints.size(); ++v, ++m) {
            texts.push_back(m < marks.size() ? marks[m] : QString());
        }
        // There is one 評定 per subject, hence the index `s`. It is added after the marks, where
        // yearElement expects it when writing.
        texts.push_back(static_cast<size_t>(s) < ratings.size() ? ratings[static_cast<size_t>(s)] : QString());
    }
    return record;
}

}  // namespace

// Both documents are loaded before either is emptied, so one that can't be loaded leaves both as
// they were. If the second emptying fails, the first table is already empty in the loaded
// document, and the caller's DocumentChange has to put it back.
bool EmptyYearComparisonTables(const QString& archive) {
    return store::MyXmlRWApp::LoadXML(archive, kInterannualXml) && store::MyXmlRWApp::LoadXML(archive, kMatchingXml) &&
           emptyTable(archive, kInterannualXml, kInterannualRoot, kPupilTable) &&
           emptyTable(archive, kMatchingXml, kMatchingRoot, kMatchTable);
}

bool ResetYearComparisonFiles(const QString& archive) {
    // Each emptied document reaches the archive or is put back as the archive holds it, so that the dialog, the
    // matching screen and the workbook read what a restart would read. The matches go first: when the pupils' save
    // fails after them, the archive holds pupils waiting to be matched again, never matches naming nobody.
    store::DocumentChange matches(archive, kMatchingXml);
    store::DocumentChange pupils(archive, kInterannualXml);
    // Both tables are emptied before the first save, so a failed emptying leaves the archive
    // unchanged.
    return EmptyYearComparisonTables(archive) && matches.Save() && pupils.Save();
}

// Does not load the document itself; callers do so beforehand and save afterwards.
bool AppendInterannualPupil(const QString& archive, int grade, const LastYearPupil& pupil) {
    // Each row goes below the table in one search: the time a grade takes grows with its pupils, not their square.
    return store::MyXmlRWApp::InsertTree(false, archive, kInterannualXml,
                                         store::TablePath(kInterannualRoot, kPupilTable), pupilRow(grade, pupil));
}

bool WriteInterannualGrade(const QString& archive, int grade, const std::vector<LastYearPupil>& pupils) {
    if (!store::MyXmlRWApp::LoadXML(archive, kInterannualXml)) {
        return false;
    }
    store::DocumentChange change(archive, kInterannualXml);
    // Rows are added to those already in the table; nothing is removed and ids are not checked for
    // duplicates. A failure midway returns before the save, so no part of the grade reaches the
    // archive.
    for (const LastYearPupil& p : pupils) {
        if (!AppendInterannualPupil(archive, grade, p)) {
            return false;
        }
    }
    return change.Save();
}

// Opens no DocumentChange, so undoing a failed insert and saving a good one both fall to the
// caller.
bool AppendMatches(const QString& archive, const std::vector<SavedMatch>& matches) {
    store::XmlTableCursor cursor;
    return openCursor(cursor, archive, kMatchingXml) && insertMatches(cursor, matches);
}

// Adds to the saved matches without removing earlier ones, unlike ReplaceGradeMatches.
bool WriteMatches(const QString& archive, const std::vector<SavedMatch>& matches) {
    store::XmlTableCursor cursor;
    if (!openCursor(cursor, archive, kMatchingXml)) {
        return false;
    }
    store::DocumentChange change(archive, kMatchingXml);
    return insertMatches(cursor, matches) && change.Save();
}

bool ReplaceGradeMatches(const QString& archive, int grade, const std::vector<SavedMatch>& matches) {
    store::XmlTableCursor cursor;
    if (!openCursor(cursor, archive, kMatchingXml)) {
        return false;
    }
    // Nothing half-replaced stays in the loaded document for a later save to write.
    store::DocumentChange change(archive, kMatchingXml);
    // Only `grade` decides which rows go, while each new row carries its own m.grade. The caller
    // must pass matches of that same grade, or a later replacement will not find them.
    const QString ofGrade = attributeCondition(kGradeField, grade);
    // The delete has to come before the insert: the new rows carry the same grade attribute and
    // would be removed with the old ones. It is skipped when the grade has no rows yet.
    return (!cursor.Exists(kMatchTable, ofGrade) || cursor.Delete(kMatchTable, ofGrade)) &&
           insertMatches(cursor, matches) && change.Save();
}

std::optional<bool> YearComparisonTableHasRows(const QString& archive, const QString& xml, const QString& table) {
    // A missing archive is no empty table.
    bool rows = false;
    if (!store::MyXmlRWApp::LoadXML(archive, xml) || !subjectdata::XmlTableHasRows(archive, xml, rows, table)) {
        return std::nullopt;
    }
    return rows;
}

std::optional<std::vector<SavedMatch>> ReadSavedMatches(const QString& archive) {
    store::XmlTableCursor cursor;
    if (!openCursor(cursor, archive, kMatchingXml) || !cursor.Select(kMatchTable, {}, true)) {
        return std::nullopt;
    }
    std::vector<SavedMatch> matches;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        SavedMatch m{cursor.GetIntAt(kMatchIdAt), cursor.GetIntAt(kMatchGradeAt),
                     platform::text::cutCharacters(cursor.GetStringAt(kMatchClassAt), kThisYearClassLength),
                     cursor.GetIntAt(kMatchPupilAt), cursor.GetBoolAt(kMatchLockAt)};
        // The same test as in insertMatches, applied again because a document may hold rows
        // written by other means.
        if (m.lastYearId >= 0 && m.pupilId >= 0) {
            matches.push_back(std::move(m));
        }
    }
    return matches;
}

// A null `wanted` takes every pupil, whereas an empty set takes none.
std::optional<LastYearGrades> ReadLastYearPupils(const QString& archive, const std::set<int>* wanted, bool withYears) {
    platform::xml::NodeList rows;
    const QString path = store::TablePath(kInterannualRoot, kPupilTable) + u"/R_"_qs + kPupilTable;
    if (!store::MyXmlRWApp::LoadXML(archive, kInterannualXml) ||
        !store::MyXmlRWApp::LoadXML(archive, kInterannualXml, path, true, rows)) {
        return std::nullopt;
    }
    LastYearGrades grades;
    for (const platform::xml::Node& row : rows) {
        const std::vector<platform::xml::Node> children = elements(row);
        LastYearPupil p;
        p.id = childText(children, kPupilIdAt).toInt();
        if (wanted && !wanted->contains(p.id)) {
            continue;
        }
        p.grade = childText(children, kLastGradeAt).toInt();
        // The grade indexes the array below, so a value outside it drops the row: with grades 0 to
        // 5, a stored 6 is skipped. A missing or non-numeric grade reads as 0 and is kept under
        // index 0.
        if (p.grade < 0 || p.grade >= kGrades) {
            continue;
        }
        p.name = platform::text::cutCharacters(childText(children, kNameAt), kNameLength);
        p.className = platform::text::cutCharacters(childText(children, kClassAt), kLastYearClassLength);
        p.number = platform::text::cutCharacters(childText(children, kNumberAt), kNumberLength);
        p.code = platform::text::cutCharacters(childText(children, kCodeAt), kCodeLength);
        if (withYears) {
            // Years are appended in document order and their own 学年 is not read, so p.years[0]
            // stands for school year 1 only because pupilRow writes them in ascending order.
            for (size_t at = kCodeAt + 1; at < children.size(); ++at) {
                if (children[at].nameIs(kYearElement)) {
                    p.years.push_back(readYear(children[at]));
                }
            }
        }
        // The id is copied out first so that the key does not depend on `p`, which the same call
        // moves from.
        const int id = p.id;
        grades[static_cast<size_t>(p.grade)].emplace(id, std::move(p));
    }
    return grades;
}

}  // namespace totals
