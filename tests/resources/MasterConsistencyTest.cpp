// The master documents must agree with each other: every test has its units, every unit its viewpoints and
// sentences, every code names something that exists, and every text fits where the program shows it.

#include "tests/resources/ShippedData.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using tests::loadShipped;
using tests::XmlDocument;
using tests::XmlNode;

namespace {

// Sentences are kept to 51 characters: the sentence screen stores 52, the unit-list workbook import 51.
constexpr int kMaxSentence = 51;

// Each test that needs the base document builds its own Master, which loads it afresh. The node
// pointers handed out by testsOfGrade lead into base, so the Master has to stay alive as long as
// they are used.
struct Master {
    XmlDocument base = loadShipped(u"BaseXML/BaseXML.xml"_qs);

    // 観点種類: code -> (subject, grades using it).
    struct Kind {
        // Code of the subject the viewpoint belongs to; units and term-end sentences are checked
        // against it.
        QString subject;
        QString name;
        // Grades from 1 to 6 whose flag is "1"; empty when the viewpoint is not used at all.
        std::set<int> grades;
    };
    // Builds the lookup from viewpoint code to Kind on each call, so callers keep the result in a
    // local. If two rows share a code, the later one replaces the earlier.
    std::map<QString, Kind> kinds() const {
        std::map<QString, Kind> result;
        for (const XmlNode* row : base.rows(u"観点種類"_qs)) {
            Kind k{row->field(u"教科コード"_qs), row->field(u"観点名"_qs), {}};
            for (int g = 1; g <= 6; ++g) {
                // The grade is part of the field name: g = 3 reads 使用区分3年. A value other than "1"
                // counts as not used.
                if (row->field(u"使用区分%1年"_qs.arg(g)) == u"1"_qs) {
                    k.grades.insert(g);
                }
            }
            result[row->field(u"観点コード"_qs)] = k;
        }
        return result;
    }

    // Keeps the document's row order and gives an empty list when no test matches. The grade is
    // compared as text, so "3" matches grade 3 but "03" would not.
    std::vector<const XmlNode*> testsOfGrade(int grade) const {
        std::vector<const XmlNode*> tests;
        for (const XmlNode* row : base.rows(u"テスト情報"_qs)) {
            if (row->field(u"学年"_qs) == QString::number(grade)) {
                tests.push_back(row);
            }
        }
        return tests;
    }
};

// 15 and 35 are the review prints of 国語 and 算数 and use their viewpoints.
QString viewpointSubject(const QString& subject) {
    return subject == u"15"_qs ? u"10"_qs : subject == u"35"_qs ? u"30"_qs : subject;
}

// Indexes the rows by their テストコード attribute, which each row must have because it is dereferenced
// unchecked. The pointers lead into doc, so doc must outlive the map; of two rows with one code
// the later stays.
std::map<QString, const XmlNode*> rowsByTest(const XmlDocument& doc, const QString& table) {
    std::map<QString, const XmlNode*> rows;
    for (const XmlNode* row : doc.rows(table)) {
        rows[*row->attribute(u"テストコード"_qs)] = row;
    }
    return rows;
}

TEST(MasterConsistency, EverySubjectOfAGradeHasTestsForBothTermSystems) {
    const Master master;
    // Stops with the loader's error text instead of judging a document that was not read.
    ASSERT_TRUE(master.base.root) << master.base.error.toStdString();
    for (const XmlNode* subject : master.base.rows(u"教科種類"_qs)) {
        const QString code = subject->field(u"教科コード"_qs);
        if (code == u"99"_qs) {
            continue;  // 道徳 has no unit tests
        }
        for (int grade = 1; grade <= 6; ++grade) {
            // A subject needs tests only in the grades whose flag is "1"; the others are passed
            // over.
            if (subject->field(u"使用区分%1年"_qs.arg(grade)) != u"1"_qs) {
                continue;
            }
            int tests = 0;
            for (const XmlNode* test : master.testsOfGrade(grade)) {
                // The comparison adds 1 for a test of this subject and 0 otherwise, so one match
                // in the grade is enough to pass.
                tests += test->field(u"教科コード"_qs) == code;
            }
            EXPECT_GT(tests, 0) << "grade " << grade << " subject " << code.toStdString() << " has no test";
        }
    }
}

TEST(MasterConsistency, TestsUnitsAndViewpointsAgree) {
    const Master master;
    const auto kinds = master.kinds();
    // Declared outside the grade loop because unit codes must be unique across all six grade
    // files, not just within one.
    std::set<QString> allUnitCodes;
    for (int grade = 1; grade <= 6; ++grade) {
        const QString g = QString::number(grade);
        const XmlDocument unitDoc = loadShipped(u"BaseXML/BaseXML_tangen_"_qs + g + u".xml"_qs);
        const XmlDocument pointDoc = loadShipped(u"BaseXML/BaseXML_tangenkanten_"_qs + g + u".xml"_qs);
        const auto unitRows = rowsByTest(unitDoc, u"単元情報"_qs);
        const auto pointRows = rowsByTest(pointDoc, u"単元観点評価"_qs);
        for (const XmlNode* test : master.testsOfGrade(grade)) {
            const QString code = test->field(u"テストコード"_qs);
            const QString subject = test->field(u"教科コード"_qs);
            const std::string where = "test " + code.toStdString();
            // These two checks are fatal because the at() calls below throw for a code that is not
            // in the map. A failure ends the whole test, so later tests and grades are not looked
            // at.
            ASSERT_TRUE(unitRows.count(code)) << where << " has no units";
            ASSERT_TRUE(pointRows.count(code)) << where << " has no viewpoints";
            EXPECT_LE(code.size(), 10) << where;

            // A per-term test (terms covered 3) must serve each of the three terms, a two-volume test both halves.
            const bool perTerm = test->children[10].text == u"3"_qs;
            std::set<QString> periods;
            // Groups the test's viewpoints by unit and keeps document order within each group; the
            // rank check below depends on that order.
            std::map<QString, std::vector<const XmlNode*>> viewpointsOfUnit;
            for (const XmlNode* v : unitRows.count(code) ? pointRows.at(code)->childrenNamed(u"単元観点評価"_qs)
                                                         : std::vector<const XmlNode*>{}) {
                viewpointsOfUnit[*v->attribute(u"単元コード"_qs)].push_back(v);
            }
            for (const XmlNode* unit : unitRows.at(code)->childrenNamed(u"単元情報"_qs)) {
                // Children are read by position: 0 unit code, 1 subject, 2 term, 3 half, 4 test
                // code, 6 name. Adding or moving a column in the document means changing these
                // indexes.
                const QString unitCode = unit->children[0].text;
                const std::string at = where + " unit " + unitCode.toStdString();
                EXPECT_EQ(unitCode.size(), 12) << at;
                // insert reports false in second when the code was already there, from this test
                // or from an earlier grade.
                EXPECT_TRUE(allUnitCodes.insert(unitCode).second) << at << " is not unique";
                EXPECT_EQ(*unit->attribute(u"単元コード"_qs), unitCode) << at;
                EXPECT_EQ(unit->children[1].text, subject) << at;
                EXPECT_EQ(unit->children[4].text, code) << at;
                EXPECT_LE(unit->children[6].text.size(), 30) << at << " name";
                const QString term = unit->children[2].text;
                const QString half = unit->children[3].text;
                EXPECT_TRUE(term == u"1"_qs || term == u"2"_qs || term == u"3"_qs) << at;
                EXPECT_TRUE(half == u"4"_qs || half == u"5"_qs) << at;
                // Each unit must give both a valid term and a valid half, but only the one that
                // matters for this kind of test is collected. With term 2 and half 4, a per-term
                // test records "2" and any other test "4".
                periods.insert(perTerm ? term : half);

                // operator[] creates an empty list for a unit that has no viewpoints, and the next
                // check then reports it.
                const auto& viewpoints = viewpointsOfUnit[unitCode];
                ASSERT_FALSE(viewpoints.empty()) << at << " has no viewpoints";
                // Ranks have to run 1, 2, 3 and so on in document order within a unit, so a gap, a
                // repeat or two swapped rows fails.
                int rank = 0;
                for (const XmlNode* v : viewpoints) {
                    const QString kind = v->children[1].text;
                    ASSERT_TRUE(kinds.count(kind)) << at << " viewpoint " << kind.toStdString();
                    const auto& k = kinds.at(kind);
                    // The subject is translated first, so a unit of subject 35 must use viewpoints
                    // that belong to 30.
                    EXPECT_EQ(k.subject, viewpointSubject(subject)) << at << " viewpoint " << kind.toStdString();
                    EXPECT_TRUE(k.grades.count(grade)) << at << " viewpoint " << kind.toStdString();
                    // The class adds the attitude viewpoint itself.
                    EXPECT_NE(k.name, u"関意態"_qs) << at;
                    EXPECT_NE(k.name, u"態度"_qs) << at;
                    EXPECT_EQ(v->children[4].text.toInt(), ++rank) << at << " ranks";
                    // Child 12 is the expected score and child 11 the full score; the two may be
                    // equal.
                    EXPECT_LE(v->children[12].text.toInt(), v->children[11].text.toInt()) << at << " expected > full";
                }
            }
            // The sets must match exactly. A per-term test with units only in terms 1 and 3 yields
            // {1, 3} and fails for want of "2".
            const std::set<QString> wanted =
                perTerm ? std::set<QString>{u"1"_qs, u"2"_qs, u"3"_qs} : std::set<QString>{u"4"_qs, u"5"_qs};
            EXPECT_EQ(periods, wanted) << where;
        }
    }
}

// In 国語 the 言語 viewpoint carries the sum of the 言葉 and 漢字 rows that follow it on the same side, as the unit
// screen would rebuild it.
TEST(MasterConsistency, LanguageViewpointIsTheSumOfWordsAndKanji) {
    for (int grade = 1; grade <= 6; ++grade) {
        const XmlDocument points =
            loadShipped(u"BaseXML/BaseXML_tangenkanten_"_qs + QString::number(grade) + u".xml"_qs);
        for (const XmlNode* row : points.rows(u"単元観点評価"_qs)) {
            const auto viewpoints = row->childrenNamed(u"単元観点評価"_qs);
            // Walks by index because the inner loop has to continue from the row after the one
            // being checked.
            for (size_t i = 0; i < viewpoints.size(); ++i) {
                const XmlNode* v = viewpoints[i];
                if (v->children[2].text != u"10"_qs || v->children[1].text != u"105"_qs) {
                    continue;
                }
                int sum = 0;
                // Adds up the full scores of the unbroken run of 151 and 152 rows, ending at the
                // first other code or change of side (child 3). If 105 is followed by 30 and 20 on
                // its side, it must hold 50; with no such rows the sum is 0.
                for (size_t j = i + 1; j < viewpoints.size(); ++j) {
                    const QString code = viewpoints[j]->children[1].text;
                    if ((code != u"151"_qs && code != u"152"_qs) ||
                        viewpoints[j]->children[3].text != v->children[3].text) {
                        break;
                    }
                    sum += viewpoints[j]->children[11].text.toInt();
                }
                EXPECT_EQ(v->children[11].text.toInt(), sum) << "unit " << v->children[0].text.toStdString();
            }
        }
    }
}

TEST(MasterConsistency, EveryUnitViewpointHasASentencePerGrade) {
    for (int grade = 1; grade <= 6; ++grade) {
        const QString g = QString::number(grade);
        const XmlDocument pointDoc = loadShipped(u"BaseXML/BaseXML_tangenkanten_"_qs + g + u".xml"_qs);
        const XmlDocument unitDoc = loadShipped(u"BaseXML/BaseXML_tangen_"_qs + g + u".xml"_qs);
        const XmlDocument sentenceDoc = loadShipped(u"BaseXML/BaseXML_tangensyoken_"_qs + g + u".xml"_qs);
        // Units whose child 5 is "1" are the sub-tests, collected first because the viewpoint rows
        // do not carry that flag.
        std::set<QString> subtestUnits;
        for (const XmlNode* row : unitDoc.rows(u"単元情報"_qs)) {
            for (const XmlNode* unit : row->childrenNamed(u"単元情報"_qs)) {
                if (unit->children[5].text == u"1"_qs) {
                    subtestUnits.insert(unit->children[0].text);
                }
            }
        }
        // Both tables go through the same checks; letters holds the grades each must supply, in
        // the order their sentences must appear.
        for (const auto& [table, letters] :
             {std::pair{u"三段階単元所見文"_qs, u"ABC"_qs}, std::pair{u"五段階単元所見文"_qs, u"ABCDE"_qs}}) {
            // (unit, rank, viewpoint) -> letters found
            std::map<QString, QString> found;
            for (const XmlNode* row : sentenceDoc.rows(table)) {
                for (const XmlNode* s : row->childrenNamed(table)) {
                    const QString text = s->children[4].text;
                    EXPECT_FALSE(text.isEmpty());
                    EXPECT_LE(text.size(), kMaxSentence) << text.toStdString();
                    EXPECT_TRUE(letters.contains(s->children[3].text)) << table.toStdString();
                    // Appends each letter in document order, so the string shows repeats and wrong
                    // order as well as gaps: "ACB" and "AABC" both differ from "ABC".
                    found[s->children[0].text + u'/' + s->children[1].text + u'/' + s->children[2].text] +=
                        s->children[3].text;
                }
            }
            for (const XmlNode* row : pointDoc.rows(u"単元観点評価"_qs)) {
                for (const XmlNode* v : row->childrenNamed(u"単元観点評価"_qs)) {
                    const QString unit = v->children[0].text;
                    const QString subject = v->children[2].text;
                    // Must be put together in the same order as the key above, unit, rank,
                    // viewpoint, although the two tables keep these in different columns.
                    const QString key = unit + u'/' + v->children[4].text + u'/' + v->children[1].text;
                    // Review prints and sub-tests carry no standard sentences.
                    if (subject == u"15"_qs || subject == u"35"_qs || subtestUnits.count(unit)) {
                        EXPECT_FALSE(found.count(key)) << key.toStdString();
                        continue;
                    }
                    // A viewpoint without sentences gets an empty string from operator[], which
                    // fails the comparison and names the key.
                    EXPECT_EQ(found[key], letters) << table.toStdString() << " " << key.toStdString();
                }
            }
        }
    }
}

TEST(MasterConsistency, TermEndSentencesServeEveryTestedSubjectAndTerm) {
    const Master master;
    const auto kinds = master.kinds();
    // (grade, subject, textbook) of every test that brings term-end sentences.
    std::set<QString> editions;
    for (int grade = 1; grade <= 6; ++grade) {
        for (const XmlNode* test : master.testsOfGrade(grade)) {
            const QString subject = test->field(u"教科コード"_qs);
            if (subject != u"15"_qs && subject != u"35"_qs) {
                // A set, because several tests of one grade, subject and textbook share the same
                // term-end sentences.
                editions.insert(QString::number(grade) + u'/' + subject + u'/' + test->field(u"教科書出版社コード"_qs));
            }
        }
    }
    const XmlDocument termEnd = loadShipped(u"BaseXML/BaseXML_kimatsu.xml"_qs);
    ASSERT_TRUE(termEnd.root) << termEnd.error.toStdString();
    for (const QString& table : {u"三段階期末所見文"_qs, u"五段階期末所見文"_qs}) {
        // Started anew for each table, so a code may occur once in the three-level table and again
        // in the five-level one.
        std::set<QString> codes;
        std::map<QString, std::set<QString>> periods;
        for (const XmlNode* row : termEnd.rows(table)) {
            const QString code = row->field(u"期末所見コード"_qs);
            EXPECT_LE(code.size(), 10) << code.toStdString();
            EXPECT_TRUE(codes.insert(code).second) << code.toStdString() << " repeats";
            const QString text = row->field(u"所見"_qs);
            EXPECT_FALSE(text.isEmpty());
            EXPECT_LE(text.size(), kMaxSentence) << text.toStdString();
            const QString viewpoint = row->field(u"観点コード"_qs);
            ASSERT_TRUE(kinds.count(viewpoint)) << viewpoint.toStdString();
            EXPECT_EQ(kinds.at(viewpoint).subject, row->field(u"教科コード"_qs));
            // Uses the same grade/subject/textbook key as editions; if one changes without the
            // other, the lookup below finds nothing.
            periods[row->field(u"学年"_qs) + u'/' + row->field(u"教科コード"_qs) + u'/' +
                    row->field(u"教科書出版社コード"_qs)]
                .insert(row->field(u"期コード"_qs));
        }
        for (const QString& edition : editions) {
            // Every edition needs sentences for all five period codes, the terms 1 to 3 and the
            // halves 4 and 5. An edition absent from the table yields an empty set and fails.
            EXPECT_EQ(periods[edition], (std::set<QString>{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}))
                << table.toStdString() << " " << edition.toStdString();
        }
    }
}

// Lengths are QString sizes, that is UTF-16 units, so an ordinary kanji or kana counts as one.
// Each limit is inclusive.
TEST(MasterConsistency, WordingFitsWhereItIsShown) {
    const Master master;
    for (const XmlNode* row : master.base.rows(u"評価の観点"_qs)) {
        EXPECT_LE(row->field(u"評価の観点"_qs).size(), 45) << row->field(u"評価の観点"_qs).toStdString();
    }
    for (const XmlNode* row : master.base.rows(u"評価項目"_qs)) {
        EXPECT_LE(row->field(u"評価項目"_qs).size(), 7) << row->field(u"評価項目"_qs).toStdString();
    }
    for (const XmlNode* row : master.base.rows(u"教科種類"_qs)) {
        EXPECT_LE(row->field(u"教科名"_qs).size(), 6);
    }
    for (const XmlNode* row : master.base.rows(u"テスト情報"_qs)) {
        EXPECT_LE(row->field(u"テスト種類名"_qs).size(), 19);
        EXPECT_LE(row->field(u"教科書出版社名"_qs).size(), 10);
        EXPECT_LE(row->field(u"サブテスト名称"_qs).size(), 9);
    }
}

}  // namespace
