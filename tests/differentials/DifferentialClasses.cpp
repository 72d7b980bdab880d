/*
 * Prepares the class archives that the differentials read and writes their result tables as
 * Markdown. Options come from generated seeds, and MakeReadClass turns them into an archive
 * carrying its own display marks. The functions that edit an archive go through an XmlTableCursor
 * in a fixed order: open, update, save, close, then release the document.
 * PinGradeBetweenLanguageViews works out means from the gradebook first and then changes a single
 * minimum in the archive.
 */
#include "tests/differentials/DifferentialClasses.h"

#include "platform/xml/XPathText.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/support/CachedFullClass.h"
#include "tests/support/TeacherGradebook.h"
#include "tests/support/TestOutput.h"

#include <QFile>

#include <iostream>

namespace tests::differentials {

namespace {

// Indexed by level, so marks[0] belongs to column A and marks[4] to column E; DisplayMarks cannot
// grow without another letter here.
constexpr char16_t kLevelFields[] = u"ABCDE";

// The first seed of the figure comparisons whose class is of a grade with 評定 (3 and up).
quint64 seedOfB() {
    for (const quint64 seed : FigureSeeds()) {
        if (GeneratedClass(seed).grade >= 3) {
            return seed;
        }
    }
    // Taken when no seed gives grade 3 or higher, so the seed list must not be empty.
    return FigureSeeds().front();
}

}  // namespace

ReadClass ClassB() {
    FullClassOptions b = GeneratedClass(seedOfB());
    b.className = u"乙"_qs;
    b.teacherName = u"乙野 花子"_qs;
    return {b, {u"あ"_qs, u"い"_qs, u"う"_qs, u"え"_qs, u"お"_qs}};
}

// The offset of 1000 keeps A's seed different from B's, while the grade is passed on unchanged.
// With `apart`, 5 minus the term division swaps 2 and 3.
ReadClass ClassA(bool apart) {
    const ReadClass read = ClassB();
    const FullClassOptions& b = read.options;
    // Drawn from another seed in B's grade, its units in its own term division: its own pupils, scores and marks.
    FullClassOptions a = GeneratedClass(b.seed + 1000, b.grade, apart ? 5 - b.termDivision : b.termDivision);
    a.ownTestsSubject = b.ownTestsSubject;
    a.className = u"甲"_qs;
    a.teacherName = u"甲田 一郎"_qs;
    // Subtracting from 8 swaps 3 levels and 5 levels.
    a.evaluationLevels = apart ? 8 - b.evaluationLevels : b.evaluationLevels;
    a.absentCountsAsZero = apart ? !b.absentCountsAsZero : b.absentCountsAsZero;
    a.languageMerged = apart ? !b.languageMerged : b.languageMerged;
    return {a, apart ? DisplayMarks{u"◎"_qs, u"○"_qs, u"△"_qs, u"▲"_qs, u"×"_qs} : read.marks};
}

bool WriteDisplayMarks(const QString& archive, const DisplayMarks& marks) {
    store::XmlTableCursor cursor;
    if (!cursor.Open(archive, store::classxml::kDocument) || !cursor.Select(store::classxml::kClassTotalDisplayTable)) {
        return false;
    }
    bool written = true;
    for (size_t level = 0; level < marks.size(); ++level) {
        // Update stands before `written` in the condition, so the remaining levels are still
        // attempted after one fails, while a single failure is enough to prevent the save.
        written = cursor.Update(QString(QChar(kLevelFields[level])), marks[level],
                                store::classxml::kClassTotalDisplayTable) &&
                  written;
    }
    const bool saved = written && cursor.Save();
    // Closing and releasing happen whether or not the marks were saved; the result was taken
    // before.
    cursor.Close();
    store::MyXmlRWApp::ReleaseXML(archive, store::classxml::kDocument);
    return saved;
}

bool LeaveClassOn(const QString& archive, int page, int subScreen) {
    const QString table = u"アプリケーション状態"_qs;
    store::XmlTableCursor cursor;
    if (!cursor.Open(archive, store::classxml::kDocument) || !cursor.Select(table)) {
        return false;
    }
    // Short-circuits: the sub-screen is written only after the page was, and the save happens only
    // when both updates succeeded.
    const bool saved = cursor.Update(u"カレントダイアログ"_qs, QString::number(page), table) &&
                       cursor.Update(u"カレントサブダイアログ"_qs, QString::number(subScreen), table) && cursor.Save();
    cursor.Close();
    store::MyXmlRWApp::ReleaseXML(archive, store::classxml::kDocument);
    return saved;
}

std::optional<DisplayMarks> StoredDisplayMarks(const QString& archive) {
    store::XmlTableCursor cursor;
    // A table without a row gives nullopt as well, which keeps it distinct from a class whose
    // marks are blank.
    if (!cursor.Open(archive, store::classxml::kDocument) || !cursor.Select(store::classxml::kClassTotalDisplayTable) ||
        !cursor.HasRow()) {
        return std::nullopt;
    }
    DisplayMarks marks;
    for (size_t level = 0; level < marks.size(); ++level) {
        marks[level] = cursor.GetString(QString(QChar(kLevelFields[level])));
    }
    return marks;
}

// Computes two exact means for each pupil and period, one per language view, and looks for a tenth
// that separates them. The first such tenth that fits between the neighbouring minimums is written
// to the archive, and the search ends there.
std::optional<LanguageSensitiveGrade> PinGradeBetweenLanguageViews(const QString& archive) {
    const TeacherGradebook hand(archive);
    if (!hand.ok() || hand.grade() < 3 || !hand.templateTests(kJapaneseCode)) {
        return std::nullopt;
    }
    // The level count in use and its minimums of grade 2 up.
    int gradeLevels = hand.levels();
    std::vector<Fraction> minimums;
    for (const ClassTableRow& row : ReadClassTable(archive, u"指導要録評価段階"_qs)) {
        if (RowFlag(row, u"選択フラグ"_qs)) {
            gradeLevels = RowNumber(row, u"評価段階"_qs);
        }
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"指導要録評価段階"_qs)) {
        if (RowNumber(row, u"評価段階"_qs) == gradeLevels) {
            // Grades start at 2 because the lowest grade has no minimum here, so minimums[k]
            // belongs to grade k + 2.
            for (int g = 2; g <= gradeLevels; ++g) {
                minimums.push_back(ReadDecimal(row.value(u"評定%1最小値"_qs.arg(g))));
            }
        }
    }
    if (minimums.empty()) {
        return std::nullopt;
    }
    std::vector<int> base;
    for (const int code : hand.GradedViewpoints(kJapaneseCode)) {
        // These three codes are what the two views count differently; they are left out of the
        // base and added back through `extra`.
        if (code != kLanguageCode && code != kKanjiCode && code != kWordsCode) {
            base.push_back(code);
        }
    }
    // The first letter is worth hand.levels() points and the last is worth 1; anything but a
    // single letter in range is skipped, and nullopt means that nothing counted. The mean is then
    // scaled to the grade levels: A, B, B with 3 mark levels give 7/3, and with 5 grade levels 7/3
    // * 5/3 = 35/9.
    const auto mean = [&](int pupil, int period, const std::vector<int>& extra) -> std::optional<Fraction> {
        int sum = 0;
        int count = 0;
        std::vector<int> codes = base;
        codes.insert(codes.end(), extra.begin(), extra.end());
        for (const int code : codes) {
            const QString mark = hand.Mark(pupil, kJapaneseCode, code, period);
            const int step = mark.size() == 1 ? mark[0].unicode() - u'A' : -1;
            if (step >= 0 && step < hand.levels()) {
                sum += hand.levels() - step;
                ++count;
            }
        }
        return count == 0 ? std::nullopt
                          : std::optional<Fraction>(Fraction(sum, count) * Fraction(gradeLevels, hand.levels()));
    };
    // Period 0, the year, is tried before the terms.
    std::vector<int> periods{0};
    for (const int code : hand.termCodes()) {
        periods.push_back(code);
    }
    for (const TeacherGradebook::Pupil& p : hand.activePupils()) {
        for (const int period : periods) {
            if (hand.handGrades().contains({p.id, kJapaneseCode, period})) {
                continue;
            }
            const std::optional<Fraction> apart = mean(p.id, period, {kKanjiCode, kWordsCode});
            const std::optional<Fraction> merged = mean(p.id, period, {kLanguageCode});
            // Equal means cannot be told apart by any minimum, and a missing one leaves nothing to
            // compare.
            if (!apart || !merged || *apart == *merged) {
                continue;
            }
            const Fraction low = *apart < *merged ? *apart : *merged;
            const Fraction high = *apart < *merged ? *merged : *apart;
            // The first tenth above the lower mean, within reach of the higher one.
            Fraction tenth = Fraction((low * 10).num() / (low * 10).den() + 1, 10);
            // For a lower mean of 7/3, ten times it is 70/3, cut to 23, plus 1 is 24, so the tenth
            // is 2.4. A tenth equal to the higher mean is kept: that mean just reaches the minimum
            // while the lower one falls short.
            if (tenth > high) {
                continue;
            }
            // Looks for a minimum that can move to the tenth with the row still strictly
            // ascending; 1 and the top grade bound the two ends. With minimums 1.5 and 2.5 and a
            // tenth of 2.4, k = 0 fits, as 2.4 lies between 1 and 2.5, so grade 2's minimum
            // becomes 2.4.
            for (size_t k = 0; k < minimums.size(); ++k) {
                const Fraction below = k == 0 ? Fraction(1) : minimums[k - 1];
                const Fraction above = k + 1 < minimums.size() ? minimums[k + 1] : Fraction(gradeLevels);
                if (!(tenth > below && tenth < above)) {
                    continue;
                }
                // Built from integers, so no floating-point rounding enters: 12/5 gives 120 / 5 =
                // 24, split into "2" and "4".
                const QString value =
                    u"%1.%2"_qs.arg(tenth.num() * 10 / tenth.den() / 10).arg(tenth.num() * 10 / tenth.den() % 10);
                store::XmlTableCursor c;
                // The predicate limits the update to the row of the level count in use; the other
                // rows keep their minimums.
                if (!c.Open(archive, store::classxml::kDocument) ||
                    !c.Update(
                        u"評定%1最小値"_qs.arg(k + 2), value, u"指導要録評価段階"_qs,
                        u'[' + platform::xml::attributeEquals(u"評価段階"_qs, QString::number(gradeLevels)) + u']') ||
                    !c.Save()) {
                    return std::nullopt;
                }
                c.Close();
                store::MyXmlRWApp::ReleaseXML(archive, store::classxml::kDocument);
                const auto text = [](const Fraction& f) { return u"%1/%2"_qs.arg(f.num()).arg(f.den()); };
                return LanguageSensitiveGrade{p.id, period, text(*apart), text(*merged), value};
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> MakeReadClass(FullClassFolder& folder, const ReadClass& read, QString& error) {
    folder.Use();
    const std::optional<QString> archive = CachedFullClass(folder, read.options, error);
    if (!archive) {
        return std::nullopt;
    }
    // The marks are held outside the options, so they are written once the archive exists.
    if (!WriteDisplayMarks(*archive, read.marks)) {
        error = u"the display marks of %1 were not written"_qs.arg(*archive);
        return std::nullopt;
    }
    return archive;
}

// `rows` must already be Markdown lines with the six cells of the header. A table from an earlier
// run under the same name is replaced.
void WriteDifferenceTable(const QString& file, const QString& title, const QStringList& rows) {
    QStringList lines{u"# %1"_qs.arg(title), QString(),
                      u"| screen | against | cells compared | differences | only one side | examples |"_qs,
                      u"| ---: | --- | ---: | ---: | ---: | --- |"_qs};
    lines += rows;
    QFile out(testOutputFolder(kSuite) + u'/' + file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.write((lines.join(u'\n') + u'\n').toUtf8());
    }
    std::cout << "[ differential ] " << title.toStdString() << ": " << rows.size() << " rows in " << file.toStdString()
              << "\n";
}

}  // namespace tests::differentials

namespace tests::differentials {

void WriteSurfaceList(const QString& file, const Reading& reading) {
    QStringList lines{u"| surface | cells |"_qs, u"| --- | ---: |"_qs};
    for (const auto& [where, s] : reading) {
        // A pipe inside a surface's name would end the table cell early, so it becomes a slash.
        lines << u"| %1 | %2 |"_qs.arg(QString(where).replace(u'|', u'/')).arg(s.cells());
    }
    QFile out(testOutputFolder(kSuite) + u'/' + file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.write((lines.join(u'\n') + u'\n').toUtf8());
    }
}

}  // namespace tests::differentials
