/*
 * Fills a test class with texts as long as the program's own limits allow, or as long as the
 * caller asks when that is shorter. The class's and the teacher's names go in through the options
 * the class is made with; the rest is written afterwards by a fixed list of steps run over one
 * FieldWriter. Each step registers its fields, draws their texts from the writer and saves them,
 * through the program's services or straight into the rows of "class.xml". The class is opened
 * anew before each step, so that a step works on what the earlier ones saved. The writer remembers
 * each text it gives out, and that record is the result; the first failure ends the run with a
 * reason instead.
 */
#include "tests/reports/print/LongTextClass.h"

#include "accounts/ClassInfo.h"
#include "classcontext/CClassContext.h"
#include "classdata/CDbNameList.h"
#include "classdata/DocumentAccess.h"
#include "evalitems/EvaluationItemTables.h"
#include "evalscreens/EvEditIds.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "moral/MoralEvaluations.h"
#include "platform/xml/XPathText.h"
#include "records/data/CDbIndividualRecord.h"
#include "records/data/CDbTermEndPointEval.h"
#include "records/sheets/MiniReportGraphData.h"
#include "records/views/StudyRecordIds.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepScoreBean.h"
#include "reports/class/beans/ScoreListOrderEdit.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "sentences/SentenceText.h"
#include "settings/NameListIds.h"
#include "settings/UnitSettingIds.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"
#include "support/PupilOpinions.h"
#include "tests/reports/print/PrintTableClass.h"
#include "tests/support/LongTexts.h"

#include <algorithm>
#include <tuple>

namespace tests {

namespace {

namespace classxml = store::classxml;

// The longest, or the length asked when there is one and it is shorter.
int Shortened(int longest, int length) {
    // A length of 0 or less means no shortening: for a longest of 40, a length of 0 gives 40, 10
    // gives 10 and 100 gives 40.
    return length > 0 ? std::min(longest, length) : longest;
}

// The roster's editor counts bytes: a full-width character takes two.
constexpr int kFullWidthBytes = 2;
// The seeds of the texts written here: past those of the class's names, one a text, so that no two are alike.
constexpr int kFirstSeed = 100;

// The state the steps share: the open class, the fields with their texts, and the running seed.
// The methods that can fail return false after setting the error, so that a step can end with "did
// it || fail(why)".
class FieldWriter {
public:
    FieldWriter(FullClassFolder& folder, const QString& archive, QString& error, int length)
        : m_folder(folder), m_archive(archive), m_error(error), m_length(length) {}

    // fail() returns false, so this is true for an opened class and otherwise false with the
    // folder's error recorded.
    bool open() { return m_folder.OpenClass(m_context, m_archive) || fail(m_folder.lastError()); }
    classcontext::CClassContext& context() { return m_context; }
    const std::vector<TeacherField>& fields() const { return m_fields; }

    // A new field, by its place among the fields.
    size_t field(const QString& name, int longest) {
        // The place is returned and not a reference, because adding a further field may move the
        // earlier ones in memory; places stay valid as fields are never removed.
        m_fields.push_back({name, longest, {}});
        return m_fields.size() - 1;
    }
    // The field's next text, as long as its editor takes (or the length asked).
    QString text(size_t field, TextKind kind = TextKind::Sentence) {
        TeacherField& f = m_fields[field];
        // The seed is raised before use, so the first text written here has seed 101. The text is
        // recorded at once, before it is saved, so a caller must put each text it draws into the
        // class.
        f.texts << TeacherText(++m_seed, Shortened(f.longest, m_length), kind);
        return f.texts.back();
    }
    bool fail(const QString& why) {
        // The field registered last stands before the reason, as in "単元名: not saved". When opening
        // the class fails between two steps, that is still a field of the step before.
        m_error = m_fields.empty() ? why : m_fields.back().name + u": "_qs + why;
        return false;
    }

    // Writes one field of the rows the conditions find in "class.xml", each its own text, and saves.
    bool updateRows(size_t field, const QString& table, const QString& fieldName, const QStringList& conditions,
                    TextKind kind) {
        // The rows are changed through one cursor and saved once at the end; a condition that
        // cannot be written returns before the save.
        store::XmlTableCursor c;
        if (!classdata::OpenDocument(c, m_archive, classxml::kDocument)) {
            return fail(u"class.xml cannot be read"_qs);
        }
        for (const QString& condition : conditions) {
            // One text is drawn for each condition, so the texts stand in the field's list in the
            // order of the conditions.
            if (!c.Update(fieldName, text(field, kind), table, condition)) {
                return fail(u"not written at "_qs + condition);
            }
        }
        return c.Save() || fail(u"not saved"_qs);
    }

private:
    // The folder and the error are the caller's and must outlive the writer; the archive's path is
    // a copy.
    FullClassFolder& m_folder;
    QString m_archive;
    QString& m_error;
    classcontext::CClassContext m_context;
    std::vector<TeacherField> m_fields;
    int m_length = 0;
    // Runs on through all fields and steps and is never set back, which keeps the seeds apart.
    int m_seed = kFirstSeed;
};

// The class's term codes: 1 to 3, or 4 and 5.
std::vector<int> TermCodes(const classcontext::CClassContext& context) {
    // Any division other than two terms is taken as three terms.
    if (context.screen().classSetting.termDivision == classxml::kTwoTerms) {
        return {classxml::kTwoTermsFirstCode, classxml::kTwoTermsFirstCode + 1};
    }
    return {classxml::kThreeTermsFirstCode, classxml::kThreeTermsFirstCode + 1, classxml::kThreeTermsFirstCode + 2};
}

// The pointers do not own the pupils. Take them anew in each step, as the class is opened again in
// between.
std::vector<const classcontext::_stPupilInfo*> ActivePupils(const classcontext::CClassContext& context) {
    return context.roster().ActivePupils();
}

// Works on a copy of the whole roster, not just the active pupils, since the service saves a
// complete list. The limits count bytes, so they are halved: a limit of 40 would give 20
// full-width characters. Names and readings draw from the seed in turn: the first pupil gets 101
// and 102, the second 103 and 104.
bool WriteRoster(FieldWriter& w) {
    std::vector<classcontext::_stPupilInfo> pupils(w.context().roster().AllPupils().begin(),
                                                   w.context().roster().AllPupils().end());
    const size_t names = w.field(u"氏名"_qs, settings::namelist::kNameUnits / kFullWidthBytes);
    const size_t readings = w.field(u"ふりがな"_qs, settings::namelist::kReadingUnits / kFullWidthBytes);
    for (classcontext::_stPupilInfo& p : pupils) {
        p.name = w.text(names, TextKind::Words);
        p.reading = w.text(readings, TextKind::Kana);
    }
    classdata::CDbNameList roster(&w.context());
    // The class is opened again only after a successful save, so that the context holds the new
    // names.
    return (roster.Save(pupils) || w.fail(u"the roster was not saved"_qs)) && w.open();
}

bool WriteUnitNames(FieldWriter& w) {
    QStringList conditions;
    for (const classcontext::_stClassUnit* unit : w.context().units().UsedUnits()) {
        conditions << platform::xml::attributeCondition(classxml::kUnitCodeField, unit->unitCode);
    }
    return w.updateRows(w.field(u"単元名"_qs, settings::unitscreen::kNameChars), classxml::kUnitTable,
                        classxml::kUnitNameField, conditions, TextKind::Words);
}

// Renames the items in use. A row is found by item code and subject code together, so that the
// same item code under another subject does not match; the two comparisons share one pair of
// brackets, joined here by hand.
bool WriteItemNames(FieldWriter& w) {
    QStringList conditions;
    for (const auto& item : w.context().evalItems().ClassItems()) {
        if (item->used) {
            conditions << u'[' + platform::xml::attributeEquals(classxml::kItemCodeField, item->itemCode) +
                              u" and "_qs +
                              platform::xml::attributeEquals(evalitems::kItemSubjectField, item->subjectCode) + u']';
        }
    }
    return w.updateRows(w.field(u"評価項目"_qs, evalscreens::evedit::kNameChars), classxml::kEvalItemTable,
                        classxml::kItemNameField, conditions, TextKind::Words);
}

// The list of one empty condition makes updateRows write exactly once, without narrowing the rows;
// an empty list would write nothing.
bool WriteTitles(FieldWriter& w) {
    for (const auto& [name, field, longest] :
         {std::tuple{u"ミニ通知表タイトル"_qs, u"ミニ通知表タイトル"_qs, records::kMiniTitleLength},
          std::tuple{u"学習の記録タイトル"_qs, u"学習の記録タイトル"_qs, records::views::studyrecord::kTitleLength}}) {
        if (!w.updateRows(w.field(name, longest), classxml::kApplicationStateTable, field, {QString()},
                          TextKind::Words)) {
            return false;
        }
    }
    return true;
}

bool WriteStudyWording(FieldWriter& w) {
    records::CDbIndividualRecord service;
    const auto wording = service.LoadViewpointWording(w.context(), false);
    const size_t field = w.field(u"評価の観点"_qs, records::kStudyWordingLength);
    // The subject is a copy, so its viewpoints can be changed without touching the loaded wording;
    // it is then saved whole, one subject at a time.
    for (records::_stIndStudySubject subject : *wording) {
        for (records::_stIndStudyViewpoint& v : subject.viewpoints) {
            v.wording = w.text(field);
        }
        if (!records::SaveStudyRecord(w.context(), subject, {}, {}, subject.subjectCode)) {
            return w.fail(u"not saved"_qs);
        }
    }
    return true;
}

// The pupils' sentences of every unit (1例, 2例) and of every subject and term (総評), in the rows their editors
// save, written in one change: an editor's save a sentence would take a minute for a class.
bool WriteSentences(FieldWriter& w) {
    // AddRow gathers the rows and insert sends them to a table, so each table's rows must be
    // inserted before the next table's are added. Nothing is saved until the last table is in: a
    // failure on the way returns before the save.
    const auto pupils = ActivePupils(w.context());
    records::CDbIndividualRecord service;
    const auto subjects = service.LoadTestSubjectPoints(w.context());
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, w.context().archivePath(), classxml::kDocument)) {
        return w.fail(u"class.xml cannot be read"_qs);
    }
    const auto insert = [&](const QString& table) {
        return c.InsertRows({}, {}, table) || w.fail(table + u" not written"_qs);
    };
    // One pass for each table: with 10 pupils and 20 units in use, each pass adds 200 rows and
    // draws 200 texts.
    for (const bool two : {true, false}) {
        const size_t field = w.field(two ? u"単元所見文2例"_qs : u"単元所見文1例"_qs, sentences::kSentenceLength);
        for (const classcontext::_stPupilInfo* pupil : pupils) {
            for (const classcontext::_stClassUnit* unit : w.context().units().UsedUnits()) {
                // The row's keys are written twice, as attributes and as fields of the row.
                c.AddAttributeInt(classxml::kPupilIdField, pupil->pupilId);
                c.AddAttribute(classxml::kUnitCodeField, unit->unitCode);
                c.AddAttributeInt(classxml::kSubjectCodeField, unit->subjectCode);
                c.AddFieldInt(classxml::kPupilIdField, pupil->pupilId);
                c.AddField(classxml::kUnitCodeField, unit->unitCode);
                c.AddField(classxml::kSentenceField, w.text(field));
                c.AddFieldBool(classxml::kLockField, false);
                // Rows of the 1例 table carry the subject code as a field too; those of the 2例
                // table have it as an attribute only.
                if (!two) {
                    c.AddFieldInt(classxml::kSubjectCodeField, unit->subjectCode);
                }
                c.AddRow();
            }
        }
        if (!insert(two ? classxml::kPupilUnitSentence2Table : classxml::kPupilUnitSentence1Table)) {
            return false;
        }
    }
    const size_t overall = w.field(u"総評"_qs, sentences::kSentenceLength);
    for (const classcontext::_stPupilInfo* pupil : pupils) {
        for (const records::_stIndTestSubjectPoints& subject : *subjects) {
            // One row for each pupil, subject and term: 10 pupils, 4 subjects and 3 terms make
            // 120.
            for (const int term : TermCodes(w.context())) {
                c.AddAttributeInt(classxml::kPupilIdField, pupil->pupilId);
                c.AddAttributeInt(classxml::kSubjectCodeField, subject.subjectCode);
                c.AddAttributeInt(classxml::kTermCodeField, term);
                c.AddFieldInt(classxml::kPupilIdField, pupil->pupilId);
                c.AddFieldInt(classxml::kSubjectCodeField, subject.subjectCode);
                c.AddFieldInt(classxml::kTermCodeField, term);
                c.AddField(classxml::kSentenceField, w.text(overall));
                c.AddFieldBool(classxml::kLockField, false);
                c.AddRow();
            }
        }
    }
    // This one save covers the rows of all three tables.
    return insert(classxml::kPupilTermSentence2Table) && (c.Save() || w.fail(u"not saved"_qs));
}

// Builds the records of a whole pass in memory and hands them to the service in one call, once for
// the terms and once for the year.
bool WriteTermOpinions(FieldWriter& w) {
    records::CDbIndividualRecord service;
    const auto subjects = service.LoadTestSubjectPoints(w.context());
    const auto pupils = ActivePupils(w.context());
    const std::vector<int> periods = TermCodes(w.context());
    // Every viewpoint's opinion of each term, then of the year: the year's are the 学習の様子.
    for (const bool year : {false, true}) {
        const size_t field = w.field(year ? u"学習の様子"_qs : u"観点別所見"_qs, sentences::kSentenceLength);
        std::vector<records::_stTermEndPointRecord> opinions;
        for (const classcontext::_stPupilInfo* pupil : pupils) {
            for (const records::_stIndTestSubjectPoints& subject : *subjects) {
                for (const subjectdata::_stIndPointName& point : subject.points) {
                    // The year is stored under term code 0. With three terms a pupil gets three
                    // opinions for each viewpoint in the first pass and one in the second.
                    for (const int period : year ? std::vector<int>{0} : periods) {
                        records::_stTermEndPointRecord r;
                        r.pupilId = pupil->pupilId;
                        r.viewpointCode = point.viewpointCode;
                        r.termCode = period;
                        r.opinion = w.text(field);
                        opinions.push_back(std::move(r));
                    }
                }
            }
        }
        records::CDbTermEndPointEval eval(&w.context());
        if (!eval.SaveOpinions(opinions).saved) {
            return w.fail(u"not saved"_qs);
        }
    }
    return true;
}

// Saves term by term from one list that is loaded once, so the list's flags have to be kept in
// step with what was saved.
bool WritePupilOpinions(FieldWriter& w) {
    support::PupilOpinionList list;
    support::OpinionCodesTable codes;
    support::LoadPupilOpinions(w.context(), list, codes);
    const size_t field = w.field(u"児童所見"_qs, support::kOpinionLength);
    for (const int term : TermCodes(w.context())) {
        list.termCode = term;
        for (support::OpinionPupilEntry& entry : list.entries) {
            // The term code itself is the index, not the term's place: in a class of two terms the
            // slots 4 and 5 are filled.
            entry.texts[static_cast<size_t>(term)] = w.text(field);
            entry.edited[static_cast<size_t>(term)] = true;
        }
        if (!support::SavePupilOpinions(w.context(), list, codes)) {
            return w.fail(u"not saved"_qs);
        }
        // What the save has done is noted in the list: the term's row exists and no change is
        // pending. Without it the next term's save would still find this term marked as edited.
        for (support::OpinionPupilEntry& entry : list.entries) {
            entry.hasRow[static_cast<size_t>(term)] = true;
            entry.edited[static_cast<size_t>(term)] = false;
        }
    }
    return true;
}

// Overwrites both sentences of the records that loading produced; no records are added. termCodes
// and terms run in parallel, so the index t picks a term's code and its records together.
bool WriteMoralSentences(FieldWriter& w) {
    moral::MoralEvaluationSet set;
    moral::LoadMoralEvaluations(w.context(), set);
    const size_t first = w.field(u"道徳評価文例1"_qs, moral::kMoralSentenceLength);
    const size_t second = w.field(u"道徳評価文例2"_qs, moral::kMoralSentenceLength);
    for (size_t t = 0; t < set.termCodes.size(); ++t) {
        for (moral::MoralEvaluationRecord& r : set.terms[t]) {
            r.sentence1 = w.text(first);
            r.sentence2 = w.text(second);
        }
        if (!moral::SaveMoralEvaluations(w.context(), set.terms[t], set.termCodes[t], true)) {
            return w.fail(u"not saved"_qs);
        }
    }
    return true;
}

// A subject and a column of 国語 the teacher adds to the score list's order, each named as long as the order dialog
// takes, kept as the dialog keeps them.
bool WriteScoreListNames(FieldWriter& w) {
    namespace scorelist = reports::classscreens::scorelist;
    // The order matters: the cache is prepared before the bean receives it, and the outputs are
    // set before Init and Build fill them. The bean works through pointers to the cache, layout,
    // rows and flags, which are declared before it and so outlive it. The edits come after Build,
    // once the layout has its subjects and columns, and the bean saves last.
    try {
        reports::CDbClassAchievement cache(false, &w.context());
        cache.PrepareForClassReport();
        evaluation::CGuideRepEvaluationMgr manager(&w.context());
        reports::ScoreListLayout layout;
        reports::ScoreListRows rows;
        reports::ScoreListFlags flags;
        reports::CClsRepScoreBean bean(w.context());
        bean.SetAchievementCache(&cache);
        bean.SetOutput(&layout, &rows, &flags);
        bean.Init(&manager);
        bean.Build(manager);
        reports::ScoreListOrderEdit subjects(layout, reports::ScoreListOrderEdit::kSubjects);
        const size_t subject = w.field(u"成績一覧表の教科名"_qs, scorelist::kSubjectNameLimit);
        // The new subject goes after the last: with 8 rows AddAfter gets 7, and the row it returns
        // is the one renamed.
        subjects.Rename(subjects.AddAfter(subjects.RowCount() - 1), w.text(subject, TextKind::Words));
        reports::ScoreListOrderEdit columns(layout, reports::ScoreListOrderEdit::kColumns);
        // The subject added above stands at the end, so index 0 is still the list's first subject.
        columns.SetSubject(0);
        const size_t column = w.field(u"成績一覧表の列名"_qs, scorelist::kColumnNameLimit);
        columns.Rename(columns.AddAfter(columns.RowCount() - 1), w.text(column, TextKind::Words));
        return bean.SaveSupportLinkOrder() || w.fail(u"not saved"_qs);
    } catch (const store::CExceptionAppDb&) {
        // Turned into the false and the reason that the other steps give, so that the loop over
        // the steps needs no handling of its own.
        return w.fail(u"class.xml cannot be read"_qs);
    }
}

}  // namespace

// These two names are fixed when the class is made, so they cannot wait for WriteLongTexts. They
// take the seeds 1 and 2, below those the writer uses.
SchoolSize LongTextClassSize(int length) {
    SchoolSize size = SmallClass();
    size.name = "LongTexts";
    size.options.className = TeacherText(1, Shortened(accounts::kClassNameLength, length), TextKind::Words);
    size.options.teacherName = TeacherText(2, Shortened(accounts::kTeacherNameLength, length), TextKind::Words);
    return size;
}

// Gives the two names in the form WriteLongTexts returns, so that both lists can be checked alike.
// The longest stays the program's limit even where the text was made shorter.
std::vector<TeacherField> CreationFields(const SchoolSize& size) {
    return {{u"組"_qs, accounts::kClassNameLength, {size.options.className}},
            {u"担任氏名"_qs, accounts::kTeacherNameLength, {size.options.teacherName}}};
}

// Returns the fields with their texts, or nothing with the reason in error. What the steps before
// a failure saved stays in the archive, so a class that failed is only partly filled.
std::optional<std::vector<TeacherField>> WriteLongTexts(FullClassFolder& folder, const QString& archive, QString& error,
                                                        int length) {
    FieldWriter w(folder, archive, error, length);
    for (bool (*step)(FieldWriter&) :
         {WriteRoster, WriteUnitNames, WriteItemNames, WriteTitles, WriteStudyWording, WriteSentences,
          WriteTermOpinions, WritePupilOpinions, WriteMoralSentences, WriteScoreListNames}) {
        // Opening comes first and a failure there skips the step. It is repeated for each step
        // because most of them save to the archive without renewing the context.
        if (!(w.open() && step(w))) {
            return std::nullopt;
        }
    }
    return w.fields();
}

}  // namespace tests
