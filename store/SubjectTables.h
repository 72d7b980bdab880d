#pragma once

#include <QStringList>

namespace store {

// The tables of "class.xml" whose rows belong to subjects (selected by their 教科コード), in merge order.
inline const QStringList& SubjectTables() {
    static const QStringList tables = {
        u"テスト情報"_qs,
        u"テスト設定"_qs,
        u"学習の記録評価"_qs,
        u"期末観点評価"_qs,
        u"期末教科評価"_qs,
        u"個別期末所見文1例"_qs,
        u"個別期末所見文2例"_qs,
        u"個別単元所見文1例"_qs,
        u"個別単元所見文2例"_qs,
        u"指導要録評定"_qs,
        u"単元観点評価"_qs,
        u"単元情報"_qs,
        u"単元別関意態"_qs,
        u"単元別関意態総評価"_qs,
        u"単元別出欠"_qs,
        u"単元別得点"_qs,
        u"標準期末所見文"_qs,
        u"標準単元所見文"_qs,
        u"道徳教科書選択設定値"_qs,
        u"道徳単元有り"_qs,
        u"ハートチェック出力文字数20文字"_qs,
        u"ポートフォリオ所見"_qs,
        u"道徳総評価"_qs,
        u"評価の観点"_qs,
        u"評価項目"_qs,
        u"持出し状態"_qs,
    };
    return tables;
}

// The tables of "class.xml" that hold the state of the whole class, in merge order.
inline const QStringList& ClassWideTables() {
    static const QStringList tables = {u"アプリケーション状態"_qs, u"画面設定値"_qs, u"学習の記録ロック"_qs,
                                       u"指導要録評価段階"_qs, u"学級集計得点表示"_qs};
    return tables;
}

}  // namespace store
