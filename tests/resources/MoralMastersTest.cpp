// The moral masters against the rules of the moral screens: a template for every three marks in every grade, each
// publisher's materials with a lesson sentence per mark, answer points that give only the codes the class analysis
// knows, wording and a picture for each pair of codes, and sentences that stay within 80 and 90 characters.

#include "tests/resources/ShippedData.h"
#include "tests/support/QtPrinters.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <set>

using tests::XmlDocument;
using tests::XmlNode;

namespace {

const char16_t* const kGradeFlags[] = {u"一年", u"二年", u"三年", u"四年", u"五年", u"六年"};
const char16_t* const kBandFlags[] = {u"低学年", u"中学年", u"高学年"};

int bandOf(int grade) {
    return grade <= 2 ? 0 : grade <= 4 ? 1 : 2;
}

class MoralMasters : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tests::baseMaster().root) << tests::baseMaster().error.toStdString(); }

    static std::vector<const XmlNode*> rows(const QString& table) { return tests::baseMaster().rows(table); }
    static std::vector<QString> publishers() {
        std::vector<QString> names;
        for (const XmlNode* row : rows(u"道徳教科書会社"_qs)) {
            names.push_back(row->at(1));
        }
        return names;
    }
};

// The items a grade's band asks about, in row order, as the analysis and the per-pupil sheet select them.
std::vector<int> itemsOfGrade(const std::vector<const XmlNode*>& items, int grade) {
    std::vector<int> numbers;
    for (const XmlNode* row : items) {
        if (row->attribute(QString::fromUtf16(kBandFlags[bandOf(grade)])) == u"1"_qs) {
            numbers.push_back(row->at(0).toInt());
        }
    }
    return numbers;
}

TEST_F(MoralMasters, ContentItemsGiveTheViewpointCountsOfEachBand) {
    const auto items = rows(u"道徳内容項目"_qs);
    ASSERT_EQ(items.size(), 22u);
    // (A, B, C, D) per band: the sheets lay their rows out by these counts.
    const int counts[3][4] = {{5, 4, 7, 3}, {5, 5, 7, 3}, {6, 5, 7, 4}};
    for (int band = 0; band < 3; ++band) {
        int found[4] = {};
        std::vector<int> numbers = itemsOfGrade(items, band * 2 + 1);
        for (const int n : numbers) {
            ++found[n <= 6 ? 0 : n <= 11 ? 1 : n <= 18 ? 2 : 3];
        }
        EXPECT_EQ(std::vector<int>(found, found + 4), std::vector<int>(counts[band], counts[band] + 4))
            << "band " << band;
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        // Item 21 sits where the sheets look for their single-value item: index 18, 19 or 20.
        const int single[] = {18, 19, 20};
        ASSERT_GT(numbers.size(), static_cast<size_t>(single[band]));
        EXPECT_EQ(numbers[static_cast<size_t>(single[band])], 21);
    }
    for (const XmlNode* row : items) {
        EXPECT_LE(row->at(1).size(), 255);
        const int n = row->at(0).toInt();
        for (int grade = 2; grade <= 6; ++grade) {
            // A grade's topic is there exactly when its band teaches the item.
            const bool taught = row->attribute(QString::fromUtf16(kBandFlags[bandOf(grade)])) == u"1"_qs;
            EXPECT_EQ(!row->at(3 + grade).isEmpty(), taught) << "item " << n << " grade " << grade;
            EXPECT_EQ(!row->at(2 + bandOf(grade)).isEmpty(), taught) << "item " << n << " grade " << grade;
        }
    }
}

TEST_F(MoralMasters, EveryGradeHasATemplateForEveryThreeMarks) {
    for (int grade = 1; grade <= 6; ++grade) {
        std::set<QString> keys;
        for (const XmlNode* row : rows(u"ポートフォリオ所見"_qs)) {
            if (row->attribute(QString::fromUtf16(kGradeFlags[grade - 1])) != u"1"_qs) {
                continue;
            }
            EXPECT_EQ(row->at(grade - 1), u"1"_qs);
            EXPECT_FALSE(row->at(9).isEmpty());
            EXPECT_FALSE(row->at(11).isEmpty());
            // The first template of equal keys wins: a second one would never be used.
            EXPECT_TRUE(keys.insert(row->at(6) + row->at(7) + row->at(8)).second)
                << "grade " << grade << " repeats " << (row->at(6) + row->at(7) + row->at(8)).toStdString();
        }
        EXPECT_EQ(keys.size(), 64u) << "grade " << grade;
    }
}

TEST_F(MoralMasters, EachPublisherHasMaterialsWithFourLessonSentencesEach) {
    const auto items = rows(u"道徳内容項目"_qs);
    ASSERT_EQ(publishers().size(), 4u);
    for (const QString& publisher : publishers()) {
        for (int grade = 1; grade <= 6; ++grade) {
            const std::string where = publisher.toStdString() + " grade " + std::to_string(grade);
            std::set<int> numbers, covered;
            for (const XmlNode* row : rows(u"教科書内容"_qs)) {
                if (row->attribute(u"準拠"_qs) != publisher || row->attribute(u"学年"_qs) != QString::number(grade)) {
                    continue;
                }
                numbers.insert(row->at(0).toInt());
                covered.insert(row->at(5).toInt());
                EXPECT_FALSE(row->at(3).isEmpty()) << where;
                EXPECT_LE(row->at(3).size(), 20) << where << " " << row->at(3).toStdString();
            }
            // Material numbers run from 1 to the count, about 35 a year.
            ASSERT_GE(numbers.size(), 34u) << where;
            EXPECT_LE(numbers.size(), 36u) << where;
            EXPECT_EQ(*numbers.begin(), 1) << where;
            EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size())) << where;
            // Every item of the band has a lesson.
            for (const int item : itemsOfGrade(items, grade)) {
                EXPECT_TRUE(covered.count(item)) << where << " has no lesson on item " << item;
            }
            std::map<int, std::set<int>> marks;
            for (const XmlNode* row : rows(u"道徳ふりかえり"_qs)) {
                if (row->attribute(u"準拠"_qs) == publisher && row->attribute(u"学年"_qs) == QString::number(grade)) {
                    EXPECT_EQ(row->at(0), publisher);
                    EXPECT_FALSE(row->at(4).isEmpty());
                    EXPECT_FALSE(row->at(5).isEmpty());
                    marks[row->at(2).toInt()].insert(row->at(3).toInt());
                }
            }
            for (const int n : numbers) {
                EXPECT_EQ(marks[n], (std::set<int>{1, 2, 3, 4})) << where << " material " << n;
            }
            EXPECT_EQ(marks.size(), numbers.size()) << where << ": sentences of materials that do not exist";
        }
    }
}

// Every template followed by every lesson part of the grade, with the material's lead or the program's own one,
// stays within the length the sentence is written for.
TEST_F(MoralMasters, SentencesStayWithin80And90Characters) {
    const QString plainLead = u"特に授業の中で，"_qs;
    for (int grade = 1; grade <= 6; ++grade) {
        qsizetype lesson = 0;
        for (const XmlNode* row : rows(u"道徳ふりかえり"_qs)) {
            if (row->at(1).toInt() == grade) {
                lesson =
                    std::max({lesson, row->at(5).size() + row->at(4).size(), plainLead.size() + row->at(4).size()});
            }
        }
        ASSERT_GT(lesson, 0) << "grade " << grade;
        for (const XmlNode* row : rows(u"ポートフォリオ所見"_qs)) {
            if (row->at(grade - 1) == u"1"_qs) {
                EXPECT_LE(row->at(9).size() + lesson, 80) << row->at(9).toStdString();
                EXPECT_LE(row->at(11).size() + lesson, 90) << row->at(11).toStdString();
            }
        }
    }
}

// The understanding code is the first answer's points, the action code the product of the second and third; the
// class analysis has marks for 8, 4, 0 and for 8, 6, 4, 3, 2, 1, 0 only.
TEST_F(MoralMasters, PointsGiveOnlyTheCodesOfTheAnalysisAndWordingForEachPair) {
    std::set<std::pair<int, int>> wording;
    for (const XmlNode* row : rows(u"ハートチェック内容項目文言"_qs)) {
        EXPECT_TRUE(wording.insert({row->at(0).toInt(), row->at(1).toInt()}).second) << "a pair is worded twice";
        EXPECT_LE(row->at(2).size(), 5);
        EXPECT_FALSE(row->at(4).isEmpty());
        const QString picture = QStringLiteral(TALLIARD_MORAL_PICTURES "/") + row->at(3);
        EXPECT_TRUE(QFileInfo(picture).isFile()) << picture.toStdString();
    }
    const std::set<int> understanding = {8, 4, 0};
    const std::set<int> action = {8, 6, 4, 3, 2, 1, 0};
    const auto items = rows(u"道徳内容項目"_qs);
    for (int grade = 1; grade <= 6; ++grade) {
        std::set<int> questions, asked;
        for (const XmlNode* row : rows(u"道徳配点表"_qs)) {
            if (row->attribute(u"学年"_qs) != QString::number(grade)) {
                continue;
            }
            const int question = row->at(0).toInt();
            const std::string where = "grade " + std::to_string(grade) + " question " + std::to_string(question);
            EXPECT_TRUE(questions.insert(question).second) << where;
            const int first = row->at(3).toInt();
            const int second = row->at(4).toInt();
            for (const int item : {first, second, row->at(5).toInt()}) {
                if (item != -1) {
                    asked.insert(item);
                }
            }
            if (question == 19) {
                EXPECT_EQ(first, 21) << where;
                EXPECT_EQ(second, -1) << where << ": question 19 asks about item 21 alone";
            } else {
                EXPECT_NE(first, 21) << where;
                EXPECT_NE(second, 21) << where;
            }
            double p[9];
            for (int i = 0; i < 9; ++i) {
                p[i] = row->at(6 + i).toDouble();
            }
            for (int a = 0; a < 3; ++a) {
                const int u = static_cast<int>(p[a]);
                EXPECT_TRUE(understanding.count(u)) << where << " gives understanding " << u;
                if (question == 19) {
                    EXPECT_TRUE(wording.count({u, -1})) << where << " (" << u << ", -1) has no wording";
                    continue;
                }
                for (int b = 3; b < 6; ++b) {
                    for (int c = 6; c < 9; ++c) {
                        const int k = static_cast<int>(p[b] * p[c]);
                        EXPECT_TRUE(action.count(k)) << where << " gives action " << k;
                        EXPECT_TRUE(wording.count({u, k})) << where << " (" << u << ", " << k << ") has no wording";
                    }
                }
            }
        }
        EXPECT_EQ(questions, ([] {
                      std::set<int> all;
                      for (int q = 1; q <= 20; ++q) {
                          all.insert(q);
                      }
                      return all;
                  }()))
            << "grade " << grade;
        const std::vector<int> band = itemsOfGrade(items, grade);
        EXPECT_EQ(asked, std::set<int>(band.begin(), band.end())) << "grade " << grade << " asks other items";
    }
}

TEST_F(MoralMasters, TheSheetsPicturesAreShipped) {
    for (const char* name : {"heartcheckTitle.jpg", "heartcheckyoi.jpg", "heartcheckkadai.jpg", "heartcheckfuicchi.jpg",
                             "heartcheckOrange.jpg", "heartcheckGreen.jpg"}) {
        EXPECT_TRUE(QFileInfo(QStringLiteral(TALLIARD_MORAL_PICTURES "/") + QString::fromLatin1(name)).isFile())
            << name;
    }
}

}  // namespace
