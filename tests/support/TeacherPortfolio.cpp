/*
 * Gathers what a term's portfolio rows need in the constructor, and builds the rows on request
 * from that alone. The gradebook gives the pupils and the grade, the class archive the stored
 * evaluations and the sentence option, the masters the number of materials. The rows method then
 * joins pupils to their evaluations by term and pupil number, and leaves blank what falls outside
 * the permitted values. If the gradebook is not ok, nothing is read and there are no rows.
 */
#include "tests/support/TeacherPortfolio.h"

#include <algorithm>

namespace tests {

namespace {

constexpr int kSentenceLimit = 512;

// Blank or unreadable text becomes 0, which the mark and material checks both refuse because their
// ranges start at 1.
int whole(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

TeacherPortfolio::TeacherPortfolio(const TeacherGradebook& book, const QString& classArchive,
                                   const QString& masterArchive, int publisher) {
    if (!book.ok()) {
        return;
    }
    for (const TeacherGradebook::Pupil& p : book.roster()) {
        if (!p.transferred) {
            m_pupils.push_back(p);
        }
    }
    std::sort(m_pupils.begin(), m_pupils.end(),
              [](const auto& a, const auto& b) { return a.entryOrder < b.entryOrder; });
    for (const ClassTableRow& row : ReadClassTable(classArchive, u"道徳総評価"_qs)) {
        // The first row of a term and pupil stays; a later duplicate is ignored.
        m_stored.try_emplace({whole(row.value(u"期コード"_qs)), whole(row.value(u"児童管理番号"_qs))}, row);
    }
    const auto option = ReadClassTable(classArchive, u"ハートチェック出力文字数20文字"_qs);
    m_shortSentence = !option.empty() && option.front().value(u"ハートチェック出力文字数20文字"_qs) == u"1";
    const QString master = u"BaseXML.xml"_qs;
    QString publisherName;
    for (const ClassTableRow& row : ReadDocumentTable(masterArchive, master, u"道徳教科書会社"_qs)) {
        if (publisher >= 0 && whole(row.value(u"会社管理番号"_qs)) == publisher) {
            publisherName = row.value(u"会社名"_qs);
        }
    }
    // The count reached here is also the highest material number that a row may show, so without a
    // publisher name no material is shown.
    for (const ClassTableRow& row : ReadDocumentTable(masterArchive, master, u"教科書内容"_qs)) {
        if (!publisherName.isEmpty() && row.value(u"準拠"_qs) == publisherName &&
            whole(row.value(u"学年"_qs)) == book.grade()) {
            ++m_materials;
        }
    }
    m_ok = true;
}

QString TeacherPortfolio::Mark(const QString& stored) {
    const int mark = whole(stored);
    // The comparison with the number's own text refuses forms such as "03" or "+3", while " 3 "
    // passes because blanks around it are trimmed.
    return mark >= 1 && mark <= 4 && stored.trimmed() == QString::number(mark) ? QString::number(mark) : QString();
}

std::vector<TeacherPortfolio::Row> TeacherPortfolio::rows(int termCode) const {
    std::vector<Row> rows;
    for (const TeacherGradebook::Pupil& p : m_pupils) {
        Row row;
        row.pupil = p.id;
        row.number = QString::number(p.number);
        row.name = p.name;
        const auto found = m_stored.find({termCode, p.id});
        // A pupil without an evaluation still gets a row: blank marks, material and sentence, and
        // the length "0".
        const ClassTableRow stored = found != m_stored.end() ? found->second : ClassTableRow{};
        row.markA = Mark(stored.value(u"積極性-自発性"_qs));
        row.markB = Mark(stored.value(u"多面的-多面性"_qs));
        row.markC = Mark(stored.value(u"自分との関わり"_qs));
        row.markD = Mark(stored.value(u"道徳的価値"_qs));
        const int material = whole(stored.value(u"心に残った授業"_qs));
        row.material = material >= 1 && material <= m_materials ? QString::number(material) : QString();
        // The cut comes before the length is taken, so the length describes the sentence as shown
        // and is at most 512 UTF-16 units.
        row.sentence = stored.value(m_shortSentence ? u"評価文例1"_qs : u"評価文例2"_qs).left(kSentenceLimit);
        row.length = QString::number(row.sentence.size());
        rows.push_back(row);
    }
    return rows;
}

}  // namespace tests
