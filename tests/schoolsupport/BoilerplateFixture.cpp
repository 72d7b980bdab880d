/*
 * Swaps the sentence masters of the loaded base document for a small hand-made set, so that tests
 * can rely on exact codes, texts and row order. One helper finds or creates a table and empties
 * it, and another refills it row by row with attributes and child elements. All edits go to the
 * document that GetDocument yields, so code that read the masters before the call still holds the
 * old rows. Array order becomes document order, and several rows stand out of code order.
 */
#include "tests/schoolsupport/BoilerplateFixture.h"

#include "common/ConfigPaths.h"
#include "store/BaseXml.h"
#include "store/GetDocument.h"

#include <QStringList>

#include <vector>

namespace tests {
namespace {

using platform::xml::Node;

// An existing table is emptied in place, so it keeps its position and its own attributes. A
// missing one is appended to the root, so callers get a usable table either way.
Node emptyTable(Node root, const QString& table) {
    const QString name = u"T_"_qs + table;
    Node found = root.firstDescendantElement(name);
    if (!found) {
        found = root.appendElement(name);
    }
    // The first child is asked for afresh each round, because a removed child no longer leads to
    // its former siblings.
    while (Node child = found.firstChild()) {
        found.removeChild(child);
    }
    return found;
}

// Child elements are appended in the order given, and a name given twice would make two elements,
// while a repeated attribute is simply set again.
void addRow(Node table, const QString& rowName, const std::vector<std::pair<QString, QString>>& attributes,
            const std::vector<std::pair<QString, QString>>& children) {
    Node row = table.appendElement(u"R_"_qs + rowName);
    for (const auto& [name, value] : attributes) {
        row.setAttribute(name, value);
    }
    for (const auto& [name, value] : children) {
        row.appendElement(name).setText(value);
    }
}

struct Example {
    int code;
    // Zero stands for no subject and is written as an empty text, not as "0".
    int subject;
    // In the rows of kinds 702 and 704 this holds the content item's code, such as 7021, which
    // ties the sentence to its row in the content table.
    int viewpoint;
    int kind;
    // Position 0 is the first grade: in "000100" the 1 is at index 3, so the row counts for grade
    // 4.
    QString grades;  // six flags
    QString sentence;
    QString subjectName;
    QString viewpointName;
    QString itemName;
    int itemOrder;
    QString foreignName;
    QString moralName;
};

void addExample(Node table, const Example& e) {
    // The content items' sentences have no subject.
    const QString subject = e.subject > 0 ? QString::number(e.subject) : QString();
    std::vector<std::pair<QString, QString>> children = {{u"文例コード"_qs, QString::number(e.code)},
                                                         {u"教科コード"_qs, subject},
                                                         {u"所見文種類コード"_qs, QString::number(e.kind)}};
    const QStringList gradeNames = {u"一年"_qs, u"二年"_qs, u"三年"_qs, u"四年"_qs, u"五年"_qs, u"六年"_qs};
    // Each flag becomes an element of its own holding "0" or "1". The string must have at least
    // six characters, since it is indexed without a check.
    for (int g = 0; g < 6; ++g) {
        children.push_back({gradeNames[g], QString(e.grades[g])});
    }
    children.insert(children.end(), {{u"文例"_qs, e.sentence},
                                     {u"教科名"_qs, e.subjectName},
                                     {u"観点名"_qs, e.viewpointName},
                                     {u"観点コード"_qs, QString::number(e.viewpoint)},
                                     {u"所見文内容名"_qs, e.itemName},
                                     {u"内容番号"_qs, QString::number(e.itemOrder)},
                                     {u"外国語観点名"_qs, e.foreignName},
                                     {u"所見文内容コード"_qs, QString()},
                                     {u"道徳内容項目名"_qs, e.moralName}});
    // The viewpoint, kind and subject codes are written twice, as attributes and as child
    // elements, from the same values so that the two cannot disagree.
    addRow(table, u"所見文例"_qs,
           {{u"観点コード"_qs, QString::number(e.viewpoint)},
            {u"所見文種類コード"_qs, QString::number(e.kind)},
            {u"教科コード"_qs, subject}},
           children);
}

}  // namespace

bool InstallBoilerplateMasters() {
    store::Selection selection;
    if (!store::GetDocument(common::GetBaseArchivePath(), store::basexml::kDocument, u"/*"_qs,
                            store::QueryMode::SelectSingleNode, selection)) {
        return false;
    }
    Node root = selection.node;
    Node examples = emptyTable(root, store::basexml::kSentenceExampleTable);
    const QString g4 = u"000100"_qs;
    const QString g3 = u"001000"_qs;
    const QString g5 = u"000010"_qs;
    // Rows with equal keys test the order: 3002 precedes 3001 under viewpoint 304, so the picker's
    // row 0 there is 3002. The line break inside 3002 lets the paste test see how breaks are
    // converted.
    const Example rows[] = {
        {1001, 10, 102, 701, g4, u"進んで発言しました。"_qs, u"国語"_qs, u"話す・聞く"_qs, {}, 0, {}, {}},
        {3002, 30, 304, 701, g4, u"計算が確かです。\n図もかけます。"_qs, u"算数"_qs, u"知識・技能"_qs, {}, 0, {}, {}},
        {1002, 10, 102, 701, g4, u"友達の話をよく聞きました。"_qs, u"国語"_qs, u"話す・聞く"_qs, {}, 0, {}, {}},
        {1003, 10, 102, 701, g3, u"三年生の文です。"_qs, u"国語"_qs, u"話す・聞く"_qs, {}, 0, {}, {}},
        {1004, 10, 103, 701, g4, u"丁寧に書きました。"_qs, u"国語"_qs, u"書く"_qs, {}, 0, {}, {}},
        {3001, 30, 304, 701, g4, u"筆算ができます。"_qs, u"算数"_qs, u"知識・技能"_qs, {}, 0, {}, {}},
        {9901, 99, 9901, 701, g4, u"自分で考えて行動しました。"_qs, u"道徳"_qs, {}, {}, 0, {}, u"自主・自律"_qs},
        {7501, 75, 7501, 701, g4, u"英語の歌を楽しみました。"_qs, u"外国語活動"_qs, {}, {}, 0, u"聞くこと"_qs, {}},
        {7502, 75, 7502, 701, g3, u"三年生の英語です。"_qs, u"外国語活動"_qs, {}, {}, 0, u"話すこと"_qs, {}},
        {7202, 0, 7021, 702, g4, u"学級の係を務めました。"_qs, {}, {}, u"学級活動"_qs, 2, {}, {}},
        {7201, 0, 7021, 702, g4, u"話し合いで意見を出しました。"_qs, {}, {}, u"学級活動"_qs, 2, {}, {}},
        {7203, 0, 7022, 702, g4, u"児童会の集会を進めました。"_qs, {}, {}, u"児童会活動"_qs, 1, {}, {}},
        {7401, 0, 7041, 704, g4, u"地域の清掃に参加しました。"_qs, {}, {}, u"地域の活動"_qs, 1, {}, {}},
        {7401, 0, 7041, 704, g4, u"地域の祭りに参加しました。"_qs, {}, {}, u"地域の活動"_qs, 1, {}, {}},
    };
    for (const Example& e : rows) {
        addExample(examples, e);
    }

    Node contents = emptyTable(root, store::basexml::kSentenceContentTable);
    // Writes one content item. Its rank is independent of its code and of its place in the
    // document: 7021 comes first here with rank 2, and 7022 comes last of its kind with rank 1.
    const auto content = [&](int kind, int code, const QString& name, int rank, const QString& grades) {
        std::vector<std::pair<QString, QString>> children = {{u"所見文種類コード"_qs, QString::number(kind)},
                                                             {u"所見文内容コード"_qs, QString::number(code)},
                                                             {u"所見文内容名"_qs, name},
                                                             {u"ランク"_qs, QString::number(rank)}};
        const QStringList gradeNames = {u"一年"_qs, u"二年"_qs, u"三年"_qs, u"四年"_qs, u"五年"_qs, u"六年"_qs};
        for (int g = 0; g < 6; ++g) {
            children.push_back({gradeNames[g], QString(grades[g])});
        }
        addRow(contents, u"所見文内容"_qs, {{u"所見文種類コード"_qs, QString::number(kind)}}, children);
    };
    content(702, 7021, u"学級活動"_qs, 2, g4);
    content(702, 7023, u"クラブ活動"_qs, 10, g5);
    content(702, 7022, u"児童会活動"_qs, 1, g4);
    // No grade is flagged here, yet both 7401 sentences that point to this item are flagged for
    // grade 4.
    content(704, 7041, u"地域の活動"_qs, 1, u"000000"_qs);

    Node foreign = emptyTable(root, store::basexml::kForeignViewpointTable);
    // Code 7503 has no row among the examples above, which gives an item with an empty sentence
    // list.
    for (const auto& [code, name] :
         std::vector<std::pair<int, QString>>{{7501, u"聞くこと"_qs}, {7502, u"話すこと"_qs}, {7503, u"書くこと"_qs}}) {
        addRow(foreign, store::basexml::kForeignViewpointTable, {},
               {{u"観点コード"_qs, QString::number(code)}, {u"観点名"_qs, name}});
    }

    Node integrated = emptyTable(root, store::basexml::kIntegratedSentenceTable);
    // The grade is written as an attribute only, while the theme and viewpoint codes appear both
    // as attributes and as elements.
    const auto study = [&](int code, int grade, int theme, const QString& themeName, int viewpoint,
                           const QString& viewpointName, const QString& sentence) {
        addRow(integrated, store::basexml::kIntegratedSentenceTable,
               {{u"学年"_qs, QString::number(grade)},
                {u"総合テーマコード"_qs, QString::number(theme)},
                {u"総合観点コード"_qs, QString::number(viewpoint)}},
               {{u"文例コード"_qs, QString::number(code)},
                {u"総合テーマコード"_qs, QString::number(theme)},
                {u"総合テーマ名"_qs, themeName},
                {u"総合観点コード"_qs, QString::number(viewpoint)},
                {u"総合観点名"_qs, viewpointName},
                {u"文例"_qs, sentence}});
    };
    study(8001, 4, 1, u"環境"_qs, 1, u"課題設定"_qs, u"川の汚れに気付きました。"_qs);
    study(8004, 4, 2, u"福祉"_qs, 1, u"課題設定"_qs, u"高齢者の暮らしを調べました。"_qs);
    study(8003, 4, 1, u"環境"_qs, 2, u"まとめ"_qs, u"調べたことを新聞にまとめました。"_qs);
    study(8002, 4, 1, u"環境"_qs, 1, u"課題設定"_qs, u"ごみの量を調べました。"_qs);
    // Shares theme 1 and viewpoint 1 with 8001 and 8002, so only the grade attribute keeps it out
    // of a grade 4 list.
    study(8005, 5, 1, u"環境"_qs, 1, u"課題設定"_qs, u"五年生の文です。"_qs);
    return true;
}

}  // namespace tests
