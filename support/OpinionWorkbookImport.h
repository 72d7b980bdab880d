#pragma once

#include <QString>

#include <map>
#include <optional>

namespace support {

// The opinion list workbook as the list writes it: on its first sheet the title in A1, the class and term in C1,
// from row 4 one pupil a row, his attendance number in A and his opinion in C.
inline constexpr char16_t kOpinionListTitle[] = u"児童所見一覧表";
// C1: grade, class name and term name, separated by full-width spaces.
QString OpinionListHeading(const QString& gradeText, const QString& className, const QString& termName);

inline constexpr char16_t kImportFailedMessage[] = u"取り込みに失敗しました。";
inline constexpr char16_t kImportWrongListReason[] = u"現在選択中の入力項目と異なるデータです。";
inline constexpr char16_t kImportWrongClassReason[] = u"現在選択中のクラス，学期と異なるデータです。";
inline constexpr char16_t kImportBadNumberReason[] = u"不正な出席番号が存在します。";
inline constexpr char16_t kImportDuplicateReason[] = u"重複した出席番号が存在します。";
inline constexpr char16_t kImportUnknownNumberReason[] = u"児童名簿に登録されていない出席番号が存在します。";
// A row whose number is a listed pupil's but whose name is not his: the class was renumbered since the list was
// written, or the row was edited, and its opinion may be another child's.
inline constexpr char16_t kImportOtherNameReason[] = u"出席番号と氏名が児童名簿と一致しない児童データが存在します。";
inline constexpr char16_t kImportTooFewReason[] = u"児童データの数が不足しています。";
inline constexpr char16_t kImportTooLongReason[] = u"所見の文字数が400文字を超えています。";
inline constexpr char16_t kImportUnreadableReason[] = u"Excelファイルを読み込めませんでした。";
inline constexpr char16_t kImportRowSuffix[] = u"行目";

// Why an import was refused, and the spreadsheet row (from 1) of a row check; 0 for the checks of the whole sheet.
struct OpinionImportFailure {
    QString reason;
    int row = 0;

    // The message the list shows: the failure, the reason and, for a row check, the row.
    QString Message() const;
};

// What the workbook holds for the listed pupils: each attendance number's opinion with CR LF line breaks, or why
// it cannot be taken. Every check runs before anything is given back.
struct OpinionImportResult {
    std::optional<OpinionImportFailure> failure;
    std::map<int, QString> texts;
};

// Reads the workbook's first sheet: A1 must be the title and C1 the heading; rows 4 to 102 (a row for each number
// a class can give) are read down to the first empty A cell; each number must be 1-99, unique and a listed pupil's,
// and the row's name (B) that pupil's name; the number of opinions must equal the listed pupils'. An opinion longer
// than the list holds is refused with its row, never cut. `listed`: the listed pupils' names by attendance number.
OpinionImportResult ReadOpinionWorkbook(const QString& path, const QString& heading,
                                        const std::map<int, QString>& listed);

}  // namespace support
