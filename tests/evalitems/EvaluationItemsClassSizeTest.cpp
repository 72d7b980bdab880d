// New thresholds for a subject's evaluation items, saved in a class of 45 pupils of a year's units: every item
// evaluation and every unit's overall evaluation in the archive is what the rules give when worked out again from
// the stored rows, and every overall number lies among the numbers it averages.
#include "classcontext/CClassContext.h"
#include "evalitems/EvaluationItems.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "store/MyXmlRWApp.h"
#include "tests/support/FullClass.h"
#include "tests/support/XmlRows.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

using tests::TableRow;

constexpr int kArithmetic = 30;

std::vector<TableRow> rowsOf(const QString& archive, const QString& table) {
    store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
    platform::xml::NodeList nodes;
    std::vector<TableRow> rows;
    if (store::MyXmlRWApp::LoadXML(archive, u"class.xml"_qs, u"/クラス/T_"_qs + table + u"/R_"_qs + table, true,
                                   nodes)) {
        for (const platform::xml::Node& node : nodes) {
            rows.push_back(tests::RowValues(node));
        }
    }
    store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
    return rows;
}

int number(const TableRow& row, const QString& field) {
    const auto it = row.find(field);
    return it == row.end() || it->second.isEmpty() ? 0 : it->second.toInt();
}

struct Thresholds {
    int a = 0, b = 0, c = 0, d = 0;
};

// The rules of the marks, written again: a number earns the first mark whose lowest number it reaches (C at the
// latest with three levels); a mark stands for the lowest number of its band, A for 100, E for half of D's, and C
// with three levels for half of B's.
QString markOf(int n, const Thresholds& t, int levels) {
    if (n >= t.a) {
        return u"A"_qs;
    }
    if (n >= t.b) {
        return u"B"_qs;
    }
    if (levels == 3 || n >= t.c) {
        return u"C"_qs;
    }
    return n >= t.d ? u"D"_qs : u"E"_qs;
}

int numberOf(const QString& mark, const Thresholds& t, int levels) {
    const QChar m = mark.isEmpty() ? QChar() : mark.front();
    if (m == u'A') {
        return 100;
    }
    if (m == u'B') {
        return t.b;
    }
    if (m == u'C') {
        return levels == 3 ? t.b / 2 : t.c;
    }
    if (m == u'D') {
        return t.d;
    }
    if (m == u'E') {
        return t.d / 2;
    }
    return -1;
}

struct Item {
    int form = 0;
    bool used = false;
    Thresholds t;
};

}  // namespace

TEST(EvaluationItemsClassSize, NewItemThresholdsGiveEveryItemAndOverallEvaluationTheRulesGive) {
    for (const int levels : {3, 5}) {
        SCOPED_TRACE(levels);
        tests::FullClassFolder folder;
        ASSERT_TRUE(folder.ok());
        tests::FullClassOptions options;
        options.evaluationLevels = levels;
        const std::optional<tests::FullClassContents> made = folder.MakeClass(options);
        ASSERT_TRUE(made) << folder.lastError().toStdString();
        classcontext::CClassContext context;
        ASSERT_TRUE(folder.OpenClass(context, made->archive));
        evaluation::CDbEvaluationSetting service(&context);

        // The items before, and with new thresholds; one of them switched to numbers from marks.
        classcontext::CEvalItemList::Items previous;
        context.evalItems().GetItemsOfSubject(previous, kArithmetic);
        ASSERT_GE(previous.size(), 2u);
        evalitems::EvalItems edited;
        std::map<int, Item> before;
        std::map<int, Item> after;
        for (const classcontext::_stEvalItem* p : previous) {
            before[p->itemCode] = {
                p->inputFormat, p->used, {p->thresholdA, p->thresholdB, p->thresholdC, p->thresholdD}};
            classcontext::_stEvalItem e = *p;
            e.thresholdA = 85;
            e.thresholdB = 65;
            e.thresholdC = levels == 5 ? 45 : p->thresholdC;
            e.thresholdD = levels == 5 ? 25 : p->thresholdD;
            if (edited.empty()) {
                e.inputFormat = 1;
            }
            after[e.itemCode] = {e.inputFormat, e.used, {e.thresholdA, e.thresholdB, e.thresholdC, e.thresholdD}};
            edited.push_back(e);
        }

        // The tallied units of the subject, their locks and their attitude viewpoint's thresholds, from the rows.
        std::set<QString> open;
        for (const TableRow& u : rowsOf(made->archive, u"単元情報"_qs)) {
            if (number(u, u"教科コード"_qs) == kArithmetic && number(u, u"使用フラグ"_qs) == 1 &&
                number(u, u"集計使用フラグ"_qs) == 1 && number(u, u"関意態ロックフラグ"_qs) == 0) {
                open.insert(u.at(u"単元コード"_qs));
            }
        }
        std::map<QString, Thresholds> attitude;
        for (const TableRow& c : rowsOf(made->archive, u"単元観点評価"_qs)) {
            if (open.contains(c.at(u"単元コード"_qs)) && c.at(u"観点名"_qs) == u"関意態"_qs) {
                attitude[c.at(u"単元コード"_qs)] = {number(c, u"A評価"_qs), number(c, u"B評価"_qs),
                                                    number(c, u"C評価"_qs), number(c, u"D評価"_qs)};
            }
        }
        ASSERT_FALSE(attitude.empty());
        const std::vector<TableRow> itemRowsBefore = rowsOf(made->archive, u"単元別関意態"_qs);
        const std::vector<TableRow> overallBefore = rowsOf(made->archive, u"単元別関意態総評価"_qs);

        ASSERT_TRUE(evalitems::SaveEvaluationItems({}, kArithmetic, 0, -1, edited, previous, context, service));

        // Each item row again: a value entered as a mark takes its new number, one entered as a number its new
        // mark, by the form the item had when they were entered.
        const auto key = [](const TableRow& r) {
            return r.at(u"@児童管理番号"_qs) + u'/' + r.at(u"@単元コード"_qs) + u'/' + r.at(u"@評価項目コード"_qs);
        };
        std::map<QString, TableRow> expected;
        int changedItems = 0;
        for (const TableRow& r : itemRowsBefore) {
            const int code = number(r, u"評価項目コード"_qs);
            TableRow e = r;
            if (after.contains(code) && open.contains(r.at(u"単元コード"_qs)) && number(r, u"数値評価"_qs) != -1) {
                const Thresholds& t = after[code].t;
                if (before[code].form == 0) {
                    e[u"数値評価"_qs] = QString::number(numberOf(r.at(u"評価"_qs).left(1), t, levels));
                } else {
                    e[u"評価"_qs] = markOf(number(r, u"数値評価"_qs), t, levels);
                }
            }
            changedItems += e != r ? 1 : 0;
            expected[key(r)] = e;
        }
        const std::vector<TableRow> itemRows = rowsOf(made->archive, u"単元別関意態"_qs);
        ASSERT_EQ(itemRows.size(), itemRowsBefore.size());
        int compared = 0;
        int differences = 0;
        // Per pupil and unit: the numbers the overall evaluation averages.
        std::map<std::pair<QString, QString>, std::vector<int>> averaged;
        for (const TableRow& r : itemRows) {
            const TableRow& e = expected.at(key(r));
            for (const QString& field : {u"評価"_qs, u"数値評価"_qs}) {
                ++compared;
                if (r.at(field) != e.at(field)) {
                    ++differences;
                    ADD_FAILURE() << key(r).toStdString() << " " << field.toStdString() << " "
                                  << r.at(field).toStdString() << " != " << e.at(field).toStdString();
                }
            }
            const int code = number(r, u"評価項目コード"_qs);
            if (!open.contains(r.at(u"単元コード"_qs)) || !after.contains(code) || !after[code].used) {
                continue;
            }
            const int n =
                after[code].form == 0
                    ? (r.at(u"評価"_qs).isEmpty() ? -1 : numberOf(r.at(u"評価"_qs).left(1), after[code].t, levels))
                    : number(r, u"数値評価"_qs);
            if (n >= 0) {
                averaged[{r.at(u"児童管理番号"_qs), r.at(u"単元コード"_qs)}].push_back(n);
            }
        }

        // Each unit's overall evaluation: the integer mean of its items' numbers, marked by the unit's attitude
        // thresholds; a locked row or a unit not reworked keeps what it had.
        std::map<std::pair<QString, QString>, TableRow> old;
        for (const TableRow& r : overallBefore) {
            old[{r.at(u"児童管理番号"_qs), r.at(u"単元コード"_qs)}] = r;
        }
        int overallCompared = 0;
        for (const TableRow& r : rowsOf(made->archive, u"単元別関意態総評価"_qs)) {
            const std::pair<QString, QString> at{r.at(u"児童管理番号"_qs), r.at(u"単元コード"_qs)};
            QString mark = old.at(at).at(u"総評価"_qs);
            int n = number(old.at(at), u"数値総評価"_qs);
            const auto values = averaged.find(at);
            if (attitude.contains(at.second) && number(r, u"ロックフラグ"_qs) == 0 && values != averaged.end()) {
                int sum = 0;
                for (const int v : values->second) {
                    sum += v;
                }
                n = sum / static_cast<int>(values->second.size());
                mark = markOf(n, attitude.at(at.second), levels);
                const auto [low, high] = std::minmax_element(values->second.begin(), values->second.end());
                EXPECT_TRUE(*low <= number(r, u"数値総評価"_qs) && number(r, u"数値総評価"_qs) <= *high);
                ++overallCompared;
            }
            for (const auto& [field, value] : {std::pair{u"総評価"_qs, mark}, {u"数値総評価"_qs, QString::number(n)}}) {
                ++compared;
                if (r.at(field) != value) {
                    ++differences;
                    ADD_FAILURE() << at.first.toStdString() << "/" << at.second.toStdString() << " "
                                  << field.toStdString() << " " << r.at(field).toStdString()
                                  << " != " << value.toStdString();
                }
            }
        }
        EXPECT_GT(overallCompared, 45);
        EXPECT_GT(changedItems, 45) << "the new thresholds change item evaluations";
        EXPECT_EQ(differences, 0);
        std::printf("levels %d: %d figures compared, %d item and %d overall evaluations reworked, %d differences\n",
                    levels, compared, changedItems, overallCompared, differences);
    }
}
