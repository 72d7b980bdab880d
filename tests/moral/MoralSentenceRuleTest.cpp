// The portfolio's sentence rule over a small master: which template and lesson sentence a row gets, what leaves
// its cells, and what a lock keeps.

#include "moral/MoralSentenceRule.h"

#include <gtest/gtest.h>

namespace moral {
namespace {

// Longer than the nine characters a publisher list shows: lessons are found by the whole name.
const QString kPublisher = u"湊青館教育図書出版株式会社"_qs;
// Grades count from 1 while the templates' grade flags count from 0, so grade 3 is flag 2.
constexpr int kGrade = 3;

// Builds a template for grade 3 alone. The prefixes 短 and 長 on one shared body let an expected
// text show whether the short or the long sentence was taken.
MoralSentenceTemplate grade3Template(int a, int b, int c, const QString& body) {
    MoralSentenceTemplate t;
    t.grades[kGrade - 1] = true;
    t.keyA = a;
    t.keyB = b;
    t.keyC = c;
    t.shortSentence = u"短"_qs + body;
    t.longSentence = u"長"_qs + body;
    return t;
}

// The masters hold rows that must lose as well as rows that must win. The template of the other
// grade stands first with keys 1, 1, 1, so a lookup that skipped the grade would return 四年だけ
// instead of 考えようとした. The second template with keys 4, 3, 2 shows that the first match is taken.
MoralSentenceRule smallRule(bool materialNames = true) {
    MoralSentenceTemplate otherGrade = grade3Template(1, 1, 1, u"四年だけ。"_qs);
    otherGrade.grades = {};
    otherGrade.grades[3] = true;
    std::vector<MoralSentenceTemplate> templates = {
        otherGrade,
        grade3Template(4, 3, 2, u"進んで考えた。"_qs),
        grade3Template(4, 3, 2, u"二つ目は使わない。"_qs),
        grade3Template(1, 1, 1, u"考えようとした。"_qs),
    };
    // The first lesson has the right material and mark but the publisher's name cut to nine
    // characters, so matching on the cut name would give 切れた名. 二つ目 repeats the keys of the lesson
    // before it and must not be chosen.
    std::vector<MoralLessonSentence> lessons = {
        {kGrade, 2, 3, kPublisher.left(9), u"切れた名。"_qs, u"「短い名」では，"_qs},
        {kGrade, 2, 3, kPublisher, u"友情を考えた。"_qs, u"「ともだち」では，"_qs},
        {kGrade, 2, 3, kPublisher, u"二つ目。"_qs, u"「にばん」では，"_qs},
        {kGrade, 5, 4, kPublisher, u"命を考えた。"_qs, u"「いのち」では，"_qs},
    };
    MoralSentenceRule rule;
    // The last argument is the number of materials: material 5 is kept in the table below, and 6
    // is cleared.
    rule.SetMasters(kGrade, kPublisher, templates, lessons, 5);
    rule.SetMaterialNames(materialNames);
    return rule;
}

TEST(MoralSentenceRuleTest, RowRuleTable) {
    // An entry is written in the order A, B, C, material, D. {4, 3, 2, 2, 3} finds the template by
    // 4, 3, 2 and the lesson by material 2 and mark 3.
    struct Case {
        const char* name;
        MoralRowEntry entry;
        bool materialNames;
        bool lock1;
        const char16_t* expectShort;
        const char16_t* expectLong;
        // A blank cell counts as cleared too: a C of 0 expects clearC, just as a typed 5 in A
        // expects clearA.
        bool clearA, clearC, clearMaterial, clearD;
    };
    const Case cases[] = {
        {"template and lesson",
         {4, 3, 2, 2, 3},
         true,
         false,
         u"短進んで考えた。「ともだち」では，友情を考えた。",
         u"長進んで考えた。「ともだち」では，友情を考えた。",
         false,
         false,
         false,
         false},
        {"C blank: the lesson part alone",
         {4, 3, 0, 2, 3},
         true,
         false,
         u"「ともだち」では，友情を考えた。",
         u"「ともだち」では，友情を考えた。",
         false,
         true,
         false,
         false},
        {"C blank and no lesson: empty", {4, 3, 0, 0, 0}, true, false, u"", u"", false, true, true, true},
        {"a typed 5 leaves and counts as empty",
         {5, 3, 2, 2, 3},
         true,
         false,
         u"「ともだち」では，友情を考えた。",
         u"「ともだち」では，友情を考えた。",
         true,
         false,
         false,
         false},
        {"material 0 leaves: the template body alone",
         {4, 3, 2, 0, 3},
         true,
         false,
         u"短進んで考えた。",
         u"長進んで考えた。",
         false,
         false,
         true,
         false},
        {"material above the count leaves",
         {4, 3, 2, 6, 3},
         true,
         false,
         u"短進んで考えた。",
         u"長進んで考えた。",
         false,
         false,
         true,
         false},
        {"D outside 1-4 leaves: no lesson part",
         {4, 3, 2, 2, 7},
         true,
         false,
         u"短進んで考えた。",
         u"長進んで考えた。",
         false,
         false,
         false,
         true},
        {"no lesson sentence for the material and mark",
         {1, 1, 1, 5, 3},
         true,
         false,
         u"短考えようとした。",
         u"長考えようとした。",
         false,
         false,
         false,
         false},
        {"material names off",
         {4, 3, 2, 5, 4},
         false,
         false,
         u"短進んで考えた。特に授業の中で，命を考えた。",
         u"長進んで考えた。特に授業の中で，命を考えた。",
         false,
         false,
         false,
         false},
        {"a locked short sentence stays, the long one follows",
         {1, 1, 1, 2, 3},
         true,
         true,
         u"先生が書いた。",
         u"長考えようとした。「ともだち」では，友情を考えた。",
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        const MoralSentenceRule rule = smallRule(c.materialNames);
        MoralEvaluationRecord record;
        // Both sentences start with old text, so a case that expects an empty or a shorter
        // sentence fails if the rule leaves the old one standing.
        record.sentence1 = u"先生が書いた。"_qs;
        record.sentence2 = u"前の文。"_qs;
        record.lock1 = c.lock1;
        const MoralRowOutcome outcome = rule.OnRowChanged(c.entry, record);
        EXPECT_EQ(record.sentence1, QString::fromUtf16(c.expectShort)) << c.name;
        EXPECT_EQ(record.sentence2, QString::fromUtf16(c.expectLong)) << c.name;
        EXPECT_EQ(outcome.clearA, c.clearA) << c.name;
        EXPECT_EQ(outcome.clearC, c.clearC) << c.name;
        EXPECT_EQ(outcome.clearMaterial, c.clearMaterial) << c.name;
        EXPECT_EQ(outcome.clearD, c.clearD) << c.name;
        // The outcome carries the entry as it stands after clearing: a typed 5 comes back as 0, a
        // valid 4 as 4.
        EXPECT_EQ(outcome.kept.markA, c.clearA ? 0 : c.entry.markA) << c.name;
    }
}

// Here the marks come from the record itself and not from a typed row. Only the long sentence is
// locked, the reverse of the locked case in the table.
TEST(MoralSentenceRuleTest, BulkFormTakesTheRecordAsItIsAndKeepsLocks) {
    const MoralSentenceRule rule = smallRule();
    MoralEvaluationRecord record;
    record.markA = 4;
    record.markB = 3;
    record.markC = 2;
    record.material = 2;
    record.markD = 3;
    record.sentence2 = u"鍵の文。"_qs;
    record.lock2 = true;
    rule.RegenerateRecord(record);
    EXPECT_EQ(record.sentence1, u"短進んで考えた。「ともだち」では，友情を考えた。"_qs);
    EXPECT_EQ(record.sentence2, u"鍵の文。"_qs);

    // Marks outside the masters' keys simply give no text.
    record.markA = 9;
    record.lock2 = false;
    rule.RegenerateRecord(record);
    EXPECT_EQ(record.sentence1, u"「ともだち」では，友情を考えた。"_qs);
    // With no template part left, only the lesson part remains. It has no short and long form, so
    // the two sentences become equal once the lock is off.
    EXPECT_EQ(record.sentence2, record.sentence1);
}

}  // namespace
}  // namespace moral
