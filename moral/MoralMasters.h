#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace moral {

// The moral masters of "BaseXML.xml", read by position. A missing table or row reads as empty.

// A moral textbook publisher (道徳教科書会社). Its number is its place in the list; its whole name keys its
// materials and lesson sentences, so the name is cut only where a screen shows it.
struct MoralPublisherEntry {
    int number = 0;  // 会社管理番号
    QString name;    // 会社名, whole
};
// The characters of a publisher's name that the portfolio's list shows.
inline constexpr int kPublisherShownLength = 9;

// Every publisher, by 会社管理番号.
std::vector<MoralPublisherEntry> LoadMoralPublishers();
// The publisher of that number; none for -1 or a number the list does not have.
std::optional<MoralPublisherEntry> FindMoralPublisher(int number);
// The publisher the class chose (the context's publisher number); none when it chose none or one the masters lack.
std::optional<MoralPublisherEntry> ChosenMoralPublisher(const classcontext::CClassContext& context);
// The whole name of the chosen publisher; empty when there is none.
QString ReadMoralPublisherName(const classcontext::CClassContext& context);

// A material of a publisher's textbook for one grade (教科書内容).
struct MoralMaterialEntry {
    int number = 0;
    QString keptText;      // read and kept, not shown (the month)
    QString name;          // at most 255 characters
    QString relatedItems;  // the related content items, at most 255 characters
    int itemNumber = 0;    // the content item the class analysis and the per-pupil sheet relate it to
};
inline constexpr int kMaterialTextLength = 255;

// The publisher's materials of the grade in master order; none for an empty name.
std::vector<MoralMaterialEntry> LoadMoralMaterials(const QString& publisherName, int grade);
// Their number: valid material numbers run from 1 to it.
int CountMoralMaterials(const QString& publisherName, int grade);

// A portfolio template (ポートフォリオ所見 of the masters) for marks A, B and C.
struct MoralSentenceTemplate {
    std::array<bool, 6> grades{};
    int keyA = 0;
    int keyB = 0;
    int keyC = 0;
    QString shortSentence;
    QString longSentence;
};
// The templates valid for the grade, in master order.
std::vector<MoralSentenceTemplate> LoadMoralSentenceTemplates(int grade);

// A lesson sentence (道徳ふりかえり) for a publisher, grade, material and mark D.
struct MoralLessonSentence {
    int grade = 0;
    int material = 0;
    int mark = 0;
    QString publisher;
    QString sentence;
    QString lead;  // put before the sentence when material names are shown
};
std::vector<MoralLessonSentence> LoadMoralLessonSentences(const QString& publisherName, int grade);

// The points of one question of the questionnaire (道徳配点表): the content items it asks about (-1 none) and the
// points of answers 1, 2, 3 of sub-questions 1, 2 and 3.
struct MoralQuestionPoints {
    int question = 0;
    std::array<int, 3> items{-1, -1, -1};
    std::array<double, 9> points{};
};
inline constexpr int kMoralQuestions = 20;
// By question number 1-20 (index 0 unused); a question without a row has none. A later row of a number replaces
// an earlier one.
using MoralPointsTable = std::array<std::optional<MoralQuestionPoints>, kMoralQuestions + 1>;
MoralPointsTable LoadMoralPoints(int grade);

// A content item (道徳内容項目) as a grade's band reads it.
struct MoralContentItemRow {
    int number = 0;
    QString name;
    QString bandText;   // the text of the grade's band
    QString gradeText;  // the grade's topic (grade 1: the name)
};
// The items of the grade's band, in master order.
std::vector<MoralContentItemRow> LoadMoralContentItems(int grade);
// The numbers of the items the grade's band leaves out.
std::vector<int> LoadExcludedMoralItems(int grade);

// The questionnaire's wording of a pair of values (ハートチェック内容項目文言).
struct HeartCheckWording {
    int understanding = 0;
    int action = 0;
    QString code;     // at most 5 characters
    QString picture;  // file name in the moral picture folder
    QString comment;
};
std::vector<HeartCheckWording> LoadHeartCheckWording();

// The moral content items' viewpoints and how many items of each a grade's band has (A 1-6, B 7-11, C 12-18,
// D 19-22), and the place of item 21, which has an understanding value only, in the band's list.
struct MoralViewpointCounts {
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    int total() const { return a + b + c + d; }
    // The third item of D: 18, 19 or 20.
    int singleValueIndex() const { return a + b + c + 2; }
};
MoralViewpointCounts MoralViewpointCountsOfGrade(int grade);
inline constexpr int kMoralItems = 22;
// Item 21 is asked by the first sub-question of question 19 alone.
inline constexpr int kSingleValueItem = 21;

}  // namespace moral
