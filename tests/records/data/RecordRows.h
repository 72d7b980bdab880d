/*
 * Builds rows of the class tables as XML text, for tests to put into the tables of a fixture
 * class. RecordRow writes the general shape, a row element with its keys as attributes and its
 * columns as child elements; the functions for single tables only choose the columns and pass them
 * to it, with the keys repeated among the children. WithWeight alone works the other way round and
 * edits the text of a finished row.
 */
#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace tests {

using RowFields = std::vector<std::pair<QString, QString>>;

// One row of a class table: its key attributes, then its children in order.
inline QString RecordRow(const QString& table, const RowFields& attributes, const RowFields& fields) {
    // Values are joined in as they are, without XML escaping, so callers pass text free of <, &
    // and quotes.
    QString out = u"<R_"_qs + table;
    for (const auto& [name, value] : attributes) {
        out += u' ' + name + u"=\""_qs + value + u'"';
    }
    out += u'>';
    for (const auto& [name, value] : fields) {
        // An empty value becomes a self-closed element instead of being left out, so the row keeps
        // all its columns.
        out += value.isEmpty() ? u'<' + name + u"/>"_qs : u'<' + name + u'>' + value + u"</"_qs + name + u'>';
    }
    return out + u"</R_"_qs + table + u">\n"_qs;
}

// A standard term-end sentence (標準期末所見文).
inline QString TermSentenceRow(int term, int subject, int viewpoint, const QString& mark, const QString& text) {
    const RowFields keys = {{u"期コード"_qs, QString::number(term)},
                            {u"教科コード"_qs, QString::number(subject)},
                            {u"観点コード"_qs, QString::number(viewpoint)}};
    RowFields fields = {
        {u"期末所見コード"_qs, u"1"_qs}, {u"学年"_qs, u"3"_qs}, {u"評価段階"_qs, u"3"_qs}, {u"使用区分"_qs, u"1"_qs}};
    // The children take their keys from the same list as the attributes, so the two copies cannot
    // differ.
    fields.insert(fields.end(), keys.begin(), keys.end());
    fields.insert(fields.end(), {{u"評価区分"_qs, mark}, {u"所見"_qs, text}});
    return RecordRow(u"標準期末所見文"_qs, keys, fields);
}

// A pupil's own term-end opinion of one viewpoint (個別期末所見文1例).
inline QString PupilTermOpinionRow(int pupil, int viewpoint, int term, const QString& text, int subject) {
    const RowFields keys = {{u"児童管理番号"_qs, QString::number(pupil)},
                            {u"観点コード"_qs, QString::number(viewpoint)},
                            {u"期コード"_qs, QString::number(term)},
                            {u"教科コード"_qs, QString::number(subject)}};
    // The subject is a key, yet it comes last among the children, after the opinion and the lock
    // flag. The test that saves an opinion expects the columns in the same order.
    return RecordRow(u"個別期末所見文1例"_qs, keys,
                     {keys[0], keys[1], keys[2], {u"所見"_qs, text}, {u"ロックフラグ"_qs, u"0"_qs}, keys[3]});
}

// A unit of 単元情報 with its weight (重み) changed.
inline QString WithWeight(QString unitRow, int weight) {
    // Looks for the exact text of weight 100, so it needs a row as UnitRow makes it; a row with
    // another weight comes back unchanged.
    return unitRow.replace(u"<重み>100</重み>"_qs, u"<重み>"_qs + QString::number(weight) + u"</重み>"_qs);
}

// A row of the study record's wording (評価の観点), used in its grade unless told otherwise.
inline QString WordingRow(int grade, int viewpoint, int subject, const QString& name, const QString& wording,
                          bool used = true) {
    RowFields keys = {{u"学年"_qs, QString::number(grade)},
                      {u"観点コード"_qs, QString::number(viewpoint)},
                      {u"教科コード"_qs, QString::number(subject)}};
    RowFields fields = {{u"学年"_qs, QString::number(grade)},
                        {u"観点コード"_qs, QString::number(viewpoint)},
                        {u"評価の観点"_qs, wording},
                        {u"教科コード"_qs, QString::number(subject)}};
    // One flag for each of six grades, as key and as child: for grade 3, 使用区分3年 is 1 and the other
    // five are 0. With `used` false all six are 0.
    for (int g = 1; g <= 6; ++g) {
        const QString flag = g == grade && used ? u"1"_qs : u"0"_qs;
        keys.emplace_back(u"使用区分%1年"_qs.arg(g), flag);
        fields.emplace_back(u"使用区分%1年"_qs.arg(g), flag);
    }
    fields.emplace_back(u"観点名"_qs, name);
    return RecordRow(u"評価の観点"_qs, keys, fields);
}

// The mark is no key: pupil, viewpoint, period and subject together name the row.
inline QString EvalRow(int pupil, int viewpoint, int period, const QString& mark, int subject) {
    return RecordRow(u"学習の記録評価"_qs,
                     {{u"児童管理番号"_qs, QString::number(pupil)},
                      {u"観点コード"_qs, QString::number(viewpoint)},
                      {u"期コード"_qs, QString::number(period)},
                      {u"教科コード"_qs, QString::number(subject)}},
                     {{u"児童管理番号"_qs, QString::number(pupil)},
                      {u"観点コード"_qs, QString::number(viewpoint)},
                      {u"期コード"_qs, QString::number(period)},
                      {u"評価"_qs, mark},
                      {u"教科コード"_qs, QString::number(subject)}});
}

// A lock holds for a subject and a period, not for one pupil; an open one is written out as 0.
inline QString LockRow(int subject, int period, bool locked) {
    return RecordRow(u"学習の記録ロック"_qs,
                     {{u"教科コード"_qs, QString::number(subject)}, {u"期コード"_qs, QString::number(period)}},
                     {{u"教科コード"_qs, QString::number(subject)},
                      {u"期コード"_qs, QString::number(period)},
                      {u"ロックフラグ"_qs, locked ? u"1"_qs : u"0"_qs}});
}

}  // namespace tests
