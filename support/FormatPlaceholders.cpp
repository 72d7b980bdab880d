/*
 * Turns one template cell text at a time into the text the cell shows. ResolvePlaceholder first
 * strips a term suffix from the text, then compares the rest with the fixed class and pupil
 * placeholders, and finally looks it up in the subject table. A mark is found in two steps: the
 * table turns the text into subject and viewpoint codes, and the layout turns those codes into
 * positions in the pupil's row. SubjectOfPupilMark shares the suffix and table steps but reads no
 * marks. No state is kept between calls apart from the constant table.
 */
#include "support/FormatPlaceholders.h"

#include "support/JapaneseEra.h"

#include <array>
#include <utility>

namespace support {

namespace {

using reports::ClsRepChildRow;
using reports::ScoreListLayout;

// The suffix holds the leading "_" and the closing "$", because markNamed compares it with
// everything left after the subject prefix.
struct ViewpointName {
    const char16_t* suffix;
    int code;
};

// The prefix has no closing "$": the "_評定$" or viewpoint suffix follows it. The code is the one
// subjectIndex looks for in the layout.
struct SubjectPlaceholder {
    const char16_t* prefix;
    int code;
    std::vector<ViewpointName> viewpoints;
};

// The subjects a template names, in the order they are tested. The attitude of 英語 is its master's 504.
const std::vector<SubjectPlaceholder>& subjectPlaceholders() {
    // Built on the first call and shared afterwards. No prefix here begins another, so at most one
    // subject matches a text; a new prefix must keep that, since markNamed stops at the first
    // match.
    static const std::vector<SubjectPlaceholder> table = {
        {u"$国語",
         10,
         {{u"_関意態$", 101},
          {u"_話・聞$", 102},
          {u"_書く$", 103},
          {u"_読む$", 104},
          {u"_言語$", 105},
          {u"_漢字$", 151},
          {u"_言葉$", 152}}},
        {u"$社会", 20, {{u"_関意態$", 201}, {u"_思・表$", 202}, {u"_技能$", 203}, {u"_知・理$", 204}}},
        {u"$算数", 30, {{u"_関意態$", 301}, {u"_思・表$", 302}, {u"_技能$", 303}, {u"_知・理$", 304}}},
        {u"$理科", 40, {{u"_関意態$", 401}, {u"_思・表$", 402}, {u"_技能$", 403}, {u"_知・理$", 404}}},
        {u"$生活", 48, {{u"_関意態$", 481}, {u"_思・表$", 482}, {u"_気付$", 483}}},
        {u"$英語", 50, {{u"_態度$", 504}, {u"_思・表$", 505}, {u"_知・技$", 506}}},
        {u"$音楽", 60, {{u"_関意態$", 601}, {u"_創意$", 602}, {u"_技能$", 603}, {u"_鑑賞$", 604}}},
        {u"$図工", 70, {{u"_関意態$", 701}, {u"_発想$", 702}, {u"_技能$", 703}, {u"_鑑賞$", 704}}},
        {u"$家庭", 90, {{u"_関意態$", 901}, {u"_創意$", 902}, {u"_技能$", 903}, {u"_知・理$", 904}}},
        {u"$体育", 80, {{u"_関意態$", 801}, {u"_思・判$", 802}, {u"_技能$", 803}, {u"_知・理$", 804}}},
    };
    return table;
}

constexpr char16_t kGradeSuffix[] = u"_評定$";
// The text without its closing "$", so that it matches with or without digits; the next constant
// is the whole text without digits.
constexpr char16_t kClassNumberPrefix[] = u"$学年組_教科番号";
constexpr char16_t kClassNumberBare[] = u"$学年組_教科番号$";
// The tenth and eleventh characters of "$学年組_教科番号NN$".
constexpr int kClassNumberFirstDigit = 9;
constexpr int kClassNumberSecondDigit = 10;

// The term a suffix names, and the text with "$" in its place; the current term when there is none.
int takeTermSuffix(QString& text, int termCount, int currentTerm) {
    // These two names are accepted with two terms as well, where they mean the same positions as
    // 前期 and 後期.
    std::vector<std::pair<const char16_t*, int>> suffixes = {{u"_1学期$", 0}, {u"_2学期$", 1}};
    if (termCount == 3) {
        suffixes.emplace_back(u"_3学期$", 2);
    } else {
        suffixes.emplace_back(u"_前期$", 0);
        suffixes.emplace_back(u"_後期$", 1);
    }
    // The year stands right after the last term: position 3 with three terms, 2 with two. The same
    // number indexes the periods of a subject.
    suffixes.emplace_back(u"_年間$", termCount);
    for (const auto& [suffix, term] : suffixes) {
        const QString s = QString::fromUtf16(suffix);
        if (const qsizetype at = text.indexOf(s); at >= 0) {
            // The suffix includes the closing "$", so one is put back: "$算数_技能_2学期$" becomes
            // "$算数_技能$" with term 1, the form the later comparisons expect.
            text.replace(at, s.size(), u"$"_qs);
            return term;
        }
    }
    return currentTerm;
}

// Null without rows or for an index outside them, so callers can pass a pupil index unchecked. The
// pointer is into the source's rows and lives no longer than they do.
const ClsRepChildRow* pupilRow(const PlaceholderSource& source, int pupilIndex) {
    if (!source.rows || pupilIndex < 0 || pupilIndex >= static_cast<int>(source.rows->rows.size())) {
        return nullptr;
    }
    return &source.rows->rows[static_cast<size_t>(pupilIndex)];
}

// The subject's place in the layout, among as many subjects as the first pupil has; -1 when absent.
int subjectIndex(const PlaceholderSource& source, int code) {
    if (!source.layout || !source.rows || source.rows->rows.empty()) {
        return -1;
    }
    // The position found is used both in the layout and in the pupils' rows, so it must lie within
    // the shorter list. Only the first pupil is measured here; periodOf checks the row of the
    // pupil asked for.
    const size_t usable = std::min(source.layout->subjects.size(), source.rows->rows.front().subjects.size());
    for (size_t i = 0; i < usable; ++i) {
        if (source.layout->subjects[i].code == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes the -1 of subjectIndex as it comes and answers null, as it does for a term without a
// period. The subject is a position here, not a code.
const reports::ScoreListPeriodBlock* periodOf(const PlaceholderSource& source, int pupilIndex, int subject, int term) {
    const ClsRepChildRow* row = pupilRow(source, pupilIndex);
    if (!row || subject < 0 || subject >= static_cast<int>(row->subjects.size())) {
        return nullptr;
    }
    const auto& periods = row->subjects[static_cast<size_t>(subject)].periods;
    if (term < 0 || term >= static_cast<int>(periods.size())) {
        return nullptr;
    }
    return &periods[static_cast<size_t>(term)];
}

std::optional<QString> viewpointMark(const PlaceholderSource& source, int pupilIndex, int subjectCode,
                                     int viewpointCode, int term) {
    const int subject = subjectIndex(source, subjectCode);
    if (subject < 0) {
        return std::nullopt;
    }
    // A position of 0 or more from subjectIndex implies that the layout is not null, so it is read
    // without another check.
    const auto& viewpoints = source.layout->subjects[static_cast<size_t>(subject)].viewpoints;
    size_t position = 0;
    // A viewpoint's position in the layout is also its cell's position in the period. When the
    // code is not found, position ends at the list's size, which the check below turns into
    // nothing.
    while (position < viewpoints.size() && viewpoints[position].code != viewpointCode) {
        ++position;
    }
    const reports::ScoreListPeriodBlock* period = periodOf(source, pupilIndex, subject, term);
    if (position == viewpoints.size() || !period || position >= period->cells.size()) {
        return std::nullopt;
    }
    return period->cells[position].text;
}

std::optional<QString> subjectGrade(const PlaceholderSource& source, int pupilIndex, int subjectCode, int term) {
    // An absent subject gives -1, which periodOf answers with null, so it needs no check of its
    // own.
    const reports::ScoreListPeriodBlock* period = periodOf(source, pupilIndex, subjectIndex(source, subjectCode), term);
    if (!period) {
        return std::nullopt;
    }
    return period->grade;
}

// The subject and viewpoint a placeholder without its term names; the viewpoint 0 for the subject's 評定.
struct NamedMark {
    int subject = 0;
    int viewpoint = 0;
};
// Works as a marker because no viewpoint in the table has the code 0.
constexpr int kGradeMark = 0;

std::optional<NamedMark> markNamed(const QString& text) {
    for (const SubjectPlaceholder& subject : subjectPlaceholders()) {
        const QString prefix = QString::fromUtf16(subject.prefix);
        if (!text.startsWith(prefix)) {
            continue;
        }
        const QString rest = text.mid(prefix.size());
        // The rest must match entirely, so a term suffix has to be gone by now: "_評定_1学期$" would
        // match nothing.
        if (rest == QString::fromUtf16(kGradeSuffix)) {
            return NamedMark{subject.code, kGradeMark};
        }
        for (const ViewpointName& viewpoint : subject.viewpoints) {
            if (rest == QString::fromUtf16(viewpoint.suffix)) {
                return NamedMark{subject.code, viewpoint.code};
            }
        }
        // The prefix has settled the subject, so an unknown viewpoint ends the search instead of
        // trying the other subjects.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> subjectValue(const PlaceholderSource& source, const QString& text, int pupilIndex, int term) {
    const std::optional<NamedMark> mark = markNamed(text);
    if (!mark) {
        return std::nullopt;
    }
    return mark->viewpoint == kGradeMark ? subjectGrade(source, pupilIndex, mark->subject, term)
                                         : viewpointMark(source, pupilIndex, mark->subject, mark->viewpoint, term);
}

QString nameAt(const QStringList& names, int index) {
    // The position of the year equals the number of names and so lies just past the list; it gives
    // an empty text.
    return index >= 0 && index < names.size() ? names[index] : QString();
}

std::optional<QString> pupilValue(const PlaceholderSource& source, const QString& text, int pupilIndex) {
    const ClsRepChildRow* row = pupilRow(source, pupilIndex);
    if (!row) {
        return std::nullopt;
    }
    if (text == u"$生徒管理コード$") {
        return row->pupil.studentNumber;
    }
    if (text == u"$番号$") {
        return QString::number(row->pupil.attendanceNumber);
    }
    // Anything that is not one of the two texts above gets the name, so the caller must pass only
    // the three pupil placeholders.
    return row->pupil.name;
}

QString classNumberText(const PlaceholderSource& source, const QString& text) {
    QString number = u"0"_qs;
    if (text != QString::fromUtf16(kClassNumberBare)) {
        number = text.mid(kClassNumberFirstDigit, 1);
        // With one digit the text has 11 characters and the one at index 10 is the closing "$";
        // only a longer text has a second digit there. In grade 4, class "1", "$学年組_教科番号12$" gives
        // "41_12".
        if (text.size() > kClassNumberSecondDigit + 1) {
            number += text.mid(kClassNumberSecondDigit, 1);
        }
    }
    // Class name and number go into one arg call, so a "%" sequence in the class name is not taken
    // for a marker.
    return u"%1%2_%3"_qs.arg(source.cls.grade).arg(source.cls.className, number);
}

}  // namespace

TermNameLists TermNamesFor(int termCount) {
    // Any count but 2 gets three names, whereas takeTermSuffix treats any count but 3 as two
    // terms; the two agree only for the documented counts 2 and 3.
    if (termCount == 2) {
        return {{u"前期"_qs, u"後期"_qs}, {u"1"_qs, u"2"_qs}, {u"前期"_qs, u"後期"_qs}};
    }
    return {{u"１学期"_qs, u"２学期"_qs, u"３学期"_qs},
            {u"1"_qs, u"2"_qs, u"3"_qs},
            {u"1学期"_qs, u"2学期"_qs, u"3学期"_qs}};
}

std::optional<int> SubjectOfPupilMark(const PlaceholderSource& source, const QString& original) {
    if (original.size() < 3 || !original.startsWith(u'$') || !original.endsWith(u'$')) {
        return std::nullopt;
    }
    QString text = original;
    // The term is dropped: the answer is the same for every term, and says only that the text is
    // well formed, not that the pupil has such a mark.
    takeTermSuffix(text, source.cls.termCount, source.cls.currentTerm);
    const std::optional<NamedMark> mark = markNamed(text);
    return mark ? std::optional<int>(mark->subject) : std::nullopt;
}

bool NamesAPupilMark(const PlaceholderSource& source, const QString& text) {
    return SubjectOfPupilMark(source, text).has_value();
}

std::optional<QString> ResolvePlaceholder(const PlaceholderSource& source, const QString& original, int pupilIndex) {
    if (original.size() < 3 || !original.startsWith(u'$') || !original.endsWith(u'$')) {
        return original;
    }
    const PlaceholderClass& cls = source.cls;
    QString text = original;
    // The suffix is taken off before any comparison, but only the marks at the end use this term;
    // the class texts below go by cls.currentTerm.
    const int term = takeTermSuffix(text, cls.termCount, cls.currentTerm);
    const TermNameLists names = TermNamesFor(cls.termCount);
    const QString grade = QString::number(cls.grade);
    if (text == u"$印刷日$") {
        return PrintDateText(cls.today);
    }
    if (text == u"$学期$") {
        const QString name = nameAt(names.framed, cls.currentTerm);
        // For the year there is no name, and the cell gets an empty text rather than empty
        // brackets.
        return name.isEmpty() ? QString() : u"＜"_qs + name + u"＞"_qs;
    }
    if (text == u"$学期2$") {
        return nameAt(names.digits, cls.currentTerm);
    }
    if (text == u"$年組担任$") {
        return grade + u"年"_qs + cls.className + u"組　担任："_qs + cls.teacherName;
    }
    if (text == u"$表示順$") {
        return source.displayOrder;
    }
    if (text == u"$生徒管理コード$" || text == u"$番号$" || text == u"$氏名$") {
        return pupilValue(source, text, pupilIndex);
    }
    if (text == u"$学年$") {
        return grade;
    }
    if (text == u"$学年2$") {
        return grade + u"年"_qs;
    }
    if (text == u"$組$") {
        return cls.className;
    }
    if (text == u"$組2$") {
        return cls.className + u"組"_qs;
    }
    if (text == u"$年組$") {
        return grade + u"－"_qs + cls.className;
    }
    if (text.startsWith(QString::fromUtf16(kClassNumberPrefix))) {
        return classNumberText(source, text);
    }
    if (text == u"$評価段階$") {
        return QString::number(cls.evaluationLevels);
    }
    // With grade 3, class "1" and term 0 this gives "全教科通知表成績入力(2019年度 3年1組 1学期)"; for the year
    // the term name is empty.
    if (text == u"$タイトル$") {
        return u"全教科通知表成績入力(%1年度 %2年%3組 %4)"_qs.arg(kSchoolYear)
            .arg(cls.grade)
            .arg(cls.className, nameAt(names.title, cls.currentTerm));
    }
    // Whatever matched nothing above is tried as a mark; an unknown placeholder ends here as
    // nothing.
    return subjectValue(source, text, pupilIndex, term);
}

}  // namespace support
