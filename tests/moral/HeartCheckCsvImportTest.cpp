// The questionnaire's CSV import as files from the field make it: CP932 and UTF-8, quoted fields, blank lines,
// other classes' lines, transferred and locked pupils.

#include "moral/HeartCheckCsvImport.h"
#include "platform/text/Cp932.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace moral {
namespace {

using Numbers = std::vector<int>;

// A grade-4 class "１" of five pupils; pupil 3 has left and a newcomer took his number (the transferred pupil is
// listed first, as the roster's entry order has him); pupil 5 is locked.
std::vector<classcontext::_stPupilInfo> roster() {
    std::vector<classcontext::_stPupilInfo> pupils;
    const auto add = [&](int id, int number, bool transferred) {
        classcontext::_stPupilInfo p;
        p.pupilId = id;
        p.attendanceNo = number;
        p.entryOrder = static_cast<int>(pupils.size()) + 1;
        p.name = u"児童"_qs + QString::number(id);
        p.transferred = transferred;
        pupils.push_back(p);
    };
    add(101, 1, false);
    add(102, 2, false);
    add(103, 3, true);
    add(104, 4, false);
    add(105, 5, false);
    add(106, 3, false);
    return pupils;
}

constexpr int kLockedPupil = 105;

HeartCheckAnswerMap answerMap() {
    HeartCheckAnswerMap map = MakeHeartCheckAnswerMap(roster());
    map[kLockedPupil].locked = true;
    map[kLockedPupil].answers.fill(2);
    return map;
}

// A line of the class: answers all 1 but the first (the given text) and question 19's field (3).
QString line(const QString& grade, const QString& className, const QString& number, const QString& first = u"1"_qs,
             const QString& name = u"なまえ"_qs) {
    QStringList fields{grade, className, number, name, first};
    for (int f = 6; f <= 62; ++f) {
        fields << (f == 59 ? u"3"_qs : u"1"_qs);
    }
    return fields.join(u',');
}

const QString kHeading = u"学年,組,番号,氏名,問1_1"_qs;

struct ImportCase {
    const char* name;
    QStringList lines;  // after the heading
    Numbers applied;    // pupil ids whose records the file replaced
    Numbers wrongGrade;
    Numbers wrongClass;
    Numbers notFound;
    Numbers duplicates;
    int firstAnswerOfPupil1 = -1;
    // The lines refused with why, by their line in the file (the heading is line 1).
    std::vector<std::pair<int, QString>> refused = {};
};

const ImportCase kCases[] = {
    {"heading only", {}, {}, {}, {}, {}, {}},
    {"two lines for 2 and three for 4: rejected, each number listed once",
     {line(u"4"_qs, u"1"_qs, u"2"_qs), line(u"4"_qs, u"1"_qs, u"4"_qs), line(u"4"_qs, u"1"_qs, u"2"_qs),
      line(u"4"_qs, u"1"_qs, u"4"_qs), line(u"4"_qs, u"1"_qs, u"4"_qs), line(u"4"_qs, u"1"_qs, u"1"_qs)},
     {101},
     {},
     {},
     {},
     {2, 4},
     1},
    {"a trailing blank line and one inside are skipped",
     {line(u"4"_qs, u"1"_qs, u"1"_qs), QString(), line(u"4"_qs, u"1"_qs, u"2"_qs), QString()},
     {101, 102},
     {},
     {},
     {},
     {},
     1},
    {"a quoted name with a comma shifts no answer",
     {line(u"4"_qs, u"1"_qs, u"1"_qs, u"2"_qs, u"\"山田,太郎\""_qs)},
     {101},
     {},
     {},
     {},
     {},
     2},
    // An answer typed with the input method on is the answer it shows, never none.
    {"a full-width 2 is 2", {line(u"4"_qs, u"1"_qs, u"1"_qs, u"２"_qs)}, {101}, {}, {}, {}, {}, 2},
    {"a full-width 3 with a full-width blank before it",
     {line(u"4"_qs, u"1"_qs, u"1"_qs, u"\u3000３"_qs)},
     {101},
     {},
     {},
     {},
     {},
     3},
    {"a quoted 2", {line(u"4"_qs, u"1"_qs, u"1"_qs, u"\"2\""_qs)}, {101}, {}, {}, {}, {}, 2},
    // A field is read for the number it starts with, as every number of a CSV the program reads: blanks skipped,
    // the reading stops at the first other character.
    {"1a is read as 1", {line(u"4"_qs, u"1"_qs, u"1"_qs, u"1a"_qs)}, {101}, {}, {}, {}, {}, 1},
    {"an answer 2.0 is 2", {line(u"4"_qs, u"1"_qs, u"1"_qs, u"2.0"_qs)}, {101}, {}, {}, {}, {}, 2},
    {"an answer 3点 is 3", {line(u"4"_qs, u"1"_qs, u"1"_qs, u"3点"_qs)}, {101}, {}, {}, {}, {}, 3},
    {"an answer with a blank before it", {line(u"4"_qs, u"1"_qs, u"1"_qs, u" 1"_qs)}, {101}, {}, {}, {}, {}, 1},
    {"an empty answer is none", {line(u"4"_qs, u"1"_qs, u"1"_qs, QString())}, {101}, {}, {}, {}, {}, -1},
    // A value that is no answer refuses its line: the pupil keeps the answers he has.
    {"answers 0, 4 and a word refuse their lines",
     {line(u"4"_qs, u"1"_qs, u"1"_qs, u"0"_qs), line(u"4"_qs, u"1"_qs, u"2"_qs, u"4点"_qs),
      line(u"4"_qs, u"1"_qs, u"4"_qs, u"はい"_qs), line(u"4"_qs, u"1"_qs, u"3"_qs, u"2"_qs)},
     {106},
     {},
     {},
     {},
     {},
     -1,
     {{2, u"問1-1の回答「0」が1，2，3ではありません。"_qs},
      {3, u"問1-1の回答「4点」が1，2，3ではありません。"_qs},
      {4, u"問1-1の回答「はい」が1，2，3ではありません。"_qs}}},
    {"a long unreadable answer is shown cut",
     {line(u"4"_qs, u"1"_qs, u"1"_qs, u"とてもよくできたとおもいます"_qs)},
     {},
     {},
     {},
     {},
     {},
     -1,
     {{2, u"問1-1の回答「とてもよくできたとお…」が1，2，3ではありません。"_qs}}},
    {"grade 4年 is the class's grade", {line(u"4年"_qs, u"1"_qs, u"1"_qs, u"2"_qs)}, {101}, {}, {}, {}, {}, 2},
    {"number 2番 names pupil 2, number \" 1\" pupil 1",
     {line(u"4"_qs, u"1"_qs, u"2番"_qs), line(u" 4"_qs, u"1"_qs, u" 1"_qs, u"3"_qs)},
     {101, 102},
     {},
     {},
     {},
     {},
     3},
    {"a full-width grade or number is read",
     {line(u"４"_qs, u"1"_qs, u"1"_qs), line(u"4"_qs, u"1"_qs, u"２"_qs)},
     {101, 102},
     {},
     {},
     {},
     {},
     1},
    // A number that cannot be read names its line, never a pupil 0.
    {"an unreadable number names the line",
     {line(u"4"_qs, u"1"_qs, u"1"_qs), line(u"4"_qs, u"1"_qs, u"一"_qs), line(u"3"_qs, u"2"_qs, QString())},
     {101},
     {},
     {},
     {},
     {},
     1,
     {{3, u"出席番号が読めません。"_qs}, {4, u"出席番号が読めません。"_qs}}},
    {"3年 is another grade", {line(u"3年"_qs, u"1"_qs, u"2番"_qs)}, {}, {2}, {}, {}, {}},
    {"class 1 matches class １, class 2 does not",
     {line(u"4"_qs, u"1"_qs, u"1"_qs), line(u"4"_qs, u"2"_qs, u"2"_qs)},
     {101},
     {},
     {2},
     {},
     {},
     1},
    {"a whole-grade file: other classes and grades are told, the class's lines taken",
     {line(u"4"_qs, u"2"_qs, u"1"_qs), line(u"4"_qs, u"1"_qs, u"1"_qs), line(u"4"_qs, u"3"_qs, u"1"_qs),
      line(u"3"_qs, u"1"_qs, u"2"_qs), line(u"4"_qs, u"1"_qs, u"2"_qs), line(u"4"_qs, u"1"_qs, u"9"_qs)},
     {101, 102},
     {2},
     {1, 1},
     {9},
     {},
     1},
    {"number 3 goes to the pupil who has it now", {line(u"4"_qs, u"1"_qs, u"3"_qs)}, {106}, {}, {}, {}, {}},
    {"a locked pupil is left as he is", {line(u"4"_qs, u"1"_qs, u"5"_qs)}, {}, {}, {}, {}, {}},
};

class HeartCheckCsvImport : public testing::TestWithParam<bool> {
protected:
    QString write(const QStringList& lines) {
        const QString text = (QStringList{kHeading} + lines).join(u"\r\n"_qs) + u"\r\n"_qs;
        const QByteArray bytes = GetParam() ? *platform::text::toCp932(text) : "\xEF\xBB\xBF" + text.toUtf8();
        const QString path = m_folder.filePath(u"answers.csv"_qs);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QTemporaryDir m_folder;
};

TEST_P(HeartCheckCsvImport, TakesTheClassLinesAndTellsTheRest) {
    for (const ImportCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const HeartCheckAnswerMap before = answerMap();
        HeartCheckAnswerMap answers = before;
        const HeartCheckCsvOutcome outcome = ImportHeartCheckCsv(write(c.lines), {4, u"１"_qs}, roster(), answers);
        ASSERT_TRUE(outcome.read);
        EXPECT_EQ(outcome.wrongGrade, c.wrongGrade);
        EXPECT_EQ(outcome.wrongClass, c.wrongClass);
        EXPECT_EQ(outcome.notFound, c.notFound);
        EXPECT_EQ(outcome.duplicates, c.duplicates);
        EXPECT_EQ(outcome.applied, static_cast<int>(c.applied.size()));
        std::vector<std::pair<int, QString>> refused;
        for (const common::RefusedLine& r : outcome.refused) {
            refused.emplace_back(r.line, r.reason);
        }
        EXPECT_EQ(refused, c.refused);
        for (const auto& [id, record] : answers) {
            const bool applied = std::find(c.applied.begin(), c.applied.end(), id) != c.applied.end();
            if (!applied) {
                EXPECT_EQ(record.answers, before.at(id).answers) << id;
                EXPECT_EQ(record.locked, before.at(id).locked) << id;
                continue;
            }
            EXPECT_EQ(record.answers[HeartCheckSlot(19, 1)], 3) << id;
            EXPECT_EQ(record.answers[HeartCheckSlot(19, 2)], kNoAnswer) << id;
            EXPECT_EQ(record.answers[HeartCheckSlot(19, 3)], kNoAnswer) << id;
            EXPECT_EQ(record.answers[HeartCheckSlot(20, 3)], 1) << id;
        }
        if (std::find(c.applied.begin(), c.applied.end(), 101) != c.applied.end()) {
            EXPECT_EQ(answers.at(101).answers[0], c.firstAnswerOfPupil1);
        }
        EXPECT_FALSE(answers.contains(103)) << "the transferred pupil gets nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, HeartCheckCsvImport, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Cp932" : "Utf8"; });

// A file of many refused lines is told in a message that fits the screen: the first lines by number and why, then
// how many more.
TEST(HeartCheckCsvFile, ManyRefusedLinesAreToldTenAndHowManyMore) {
    QTemporaryDir folder;
    QStringList lines{kHeading};
    for (int n = 0; n < 25; ++n) {
        lines << line(u"4"_qs, u"1"_qs, u"番号なし"_qs);
    }
    const QString path = folder.filePath(u"answers.csv"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(u"\r\n"_qs).toUtf8());
    file.close();
    HeartCheckAnswerMap answers = answerMap();
    const HeartCheckCsvOutcome outcome = ImportHeartCheckCsv(path, {4, u"１"_qs}, roster(), answers);
    ASSERT_EQ(outcome.refused.size(), 25u);
    EXPECT_TRUE(outcome.notFound.empty()) << "no pupil 0";
    const QStringList told = common::RefusedLinesText(outcome.refused).split(u"\r\n"_qs);
    ASSERT_EQ(told.size(), 11);
    EXPECT_EQ(told.front(), u"2行目：出席番号が読めません。"_qs);
    EXPECT_EQ(told[9], u"11行目：出席番号が読めません。"_qs);
    EXPECT_EQ(told.back(), u"ほか15行"_qs);
}

TEST(HeartCheckCsvFile, AFileThatCannotBeReadIsSaidSoAndChangesNothing) {
    QTemporaryDir folder;
    HeartCheckAnswerMap answers = answerMap();
    const HeartCheckAnswerMap before = answers;
    const QString binary = folder.filePath(u"picture.csv"_qs);
    QFile file(binary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x81\x20\xFF\xFE", 4));
    file.close();
    for (const QString& path : {folder.filePath(u"missing.csv"_qs), binary}) {
        EXPECT_FALSE(ImportHeartCheckCsv(path, {4, u"１"_qs}, roster(), answers).read) << path.toStdString();
    }
    EXPECT_EQ(answers.size(), before.size());
}

}  // namespace
}  // namespace moral
