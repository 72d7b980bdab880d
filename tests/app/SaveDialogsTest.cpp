// Every save dialog of the program, typed into as a teacher does: each screen names its file through one of the
// choosers below, with its own default name and filter.
#include "app/CommonDialogs.h"
#include "reports/book/CReportBase.h"
#include "reports/engine/ReportFileDialogs.h"
#include "settings/NameListIds.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/TypedSaveDialog.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct SaveDialog {
    const char* what;
    // The filter of the dialog, which the program's open dialogs of the file kind show too.
    QString filter;
    // The extension a name typed without it is saved with.
    QString extension;
    std::function<std::optional<QString>()> choose;
    // The file a name typed as "名簿" is saved to.
    QString typedFile() const { return u"名簿."_s + extension; }
};

const std::vector<SaveDialog>& saveDialogs() {
    static const QString zip = QString::fromUtf16(app::kZipFileFilter);
    static const QString nameListCsv = QString::fromUtf16(settings::namelist::kCsvFilter);
    static const QString reportCsv = QString::fromUtf16(reports::kCsvFilter);
    static const QString workbook = QString::fromUtf16(reports::kXlsxFilter);
    static const std::vector<SaveDialog> dialogs = {
        {"class settings file", zip, u"zip"_s,
         [] {
             return app::ShowFileDialog(u"クラス設定データ(1年2組).zip"_s, zip, {}, nullptr, u"名前を付けて保存"_s,
                                        false);
         }},
        {"name list CSV", nameListCsv, u"csv"_s,
         [] {
             return app::ShowFileDialog(u"児童名簿(1年2組).csv"_s, nameListCsv, {}, nullptr, u"名前を付けて保存"_s,
                                        false);
         }},
        {"grade totals archive, manual backup", zip, u"zip"_s,
         [] {
             return app::ShowZipFileDialog(nullptr, u"名前を付けて保存"_s, false, {}, app::DocumentsFolder(),
                                           u"学年集計用データ(1年2組).zip"_s);
         }},
        {"report CSV", reportCsv, u"csv"_s,
         [] {
             return reports::AskSavePath(nullptr, u"児童名簿(1年2組).csv"_s, reports::kCsvFilter,
                                         reports::kCsvExtension);
         }},
        {"year comparison workbook", workbook, u"xlsx"_s,
         [] {
             return reports::AskSavePath(nullptr, u"経年比較(2019.04).xlsx"_s, reports::kXlsxFilter,
                                         reports::kXlsxExtension);
         }},
    };
    return dialogs;
}

// Saves to the chosen file as the screens do; false when nothing was chosen.
bool saveThrough(const SaveDialog& dialog) {
    const std::optional<QString> path = dialog.choose();
    if (!path) {
        return false;
    }
    QFile file(*path);
    return file.open(QIODevice::WriteOnly) && file.write("new") == 3;
}

// A "/" typed in the name is no folder: the name is refused with the program's message, the dialog stays open, and
// the next name is saved in the folder the dialog shows.
TEST(SaveDialogs, RefuseATypedNameHoldingASlashAndAskAgain) {
    const QString forbidden =
        QString::fromUtf16(app::kForbiddenNameMessage) + u"\n　　　　　　　\\ / : * ? \" < > | "_s;
    for (const SaveDialog& save : saveDialogs()) {
        SCOPED_TRACE(save.what);
        tests::NoticeRecorder notices;
        tests::TypedSaveDialog dialog;
        EXPECT_TRUE(dialog.type({u"a/b"_s, u"名簿"_s}, [&] { return saveThrough(save); }));
        EXPECT_EQ(dialog.stillOpen, (std::vector<bool>{true, false}));
        EXPECT_EQ(dialog.dialogQuestions, QStringList{});
        EXPECT_EQ(notices.texts(), QStringList{forbidden});
        EXPECT_EQ(dialog.documents().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{save.typedFile()});
    }
}

// A file already there is asked about once, in the program's words and never the dialog's: No keeps it, Yes
// writes over it.
TEST(SaveDialogs, AskOnceInTheProgramsWordsBeforeOverwriting) {
    for (const SaveDialog& save : saveDialogs()) {
        for (const int answer : {platform::notices::IDNO, platform::notices::IDYES}) {
            SCOPED_TRACE(std::string(save.what) + (answer == platform::notices::IDYES ? ", yes" : ", no"));
            tests::NoticeRecorder notices;
            tests::TypedSaveDialog dialog;
            dialog.home().write(u"Documents/"_s + save.typedFile(), "old");
            notices.answer(answer);
            const bool saved = dialog.type({u"名簿"_s}, [&] { return saveThrough(save); });
            EXPECT_EQ(dialog.dialogQuestions, QStringList{});
            EXPECT_EQ(notices.texts(), QStringList{save.typedFile() + u" は既に存在します。\n上書きしますか？"_s});
            EXPECT_EQ(saved, answer == platform::notices::IDYES);
            EXPECT_EQ(dialog.home().read(u"Documents/"_s + save.typedFile()),
                      answer == platform::notices::IDYES ? "new" : "old");
            EXPECT_EQ(dialog.documents().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      QStringList{save.typedFile()});
        }
    }
}

// A name typed without the extension is saved with it, where the program's open dialog of the file kind lists it; one
// typed with it, in either case, is kept.
TEST(SaveDialogs, CompleteATypedNameWithTheExtensionTheDialogOffers) {
    for (const SaveDialog& save : saveDialogs()) {
        const QString upper = u"名簿."_s + save.extension.toUpper();
        const QString dotted = u"経年比較(2019.04)"_s;
        const struct {
            QString typed;
            QString saved;
        } cases[] = {
            {u"名簿"_s, save.typedFile()},
            {save.typedFile(), save.typedFile()},
            {upper, upper},
            {dotted, dotted + u'.' + save.extension},
        };
        for (const auto& typed : cases) {
            SCOPED_TRACE(std::string(save.what) + ", " + typed.typed.toStdString());
            tests::NoticeRecorder notices;
            tests::TypedSaveDialog dialog;
            EXPECT_TRUE(dialog.type({typed.typed}, [&] { return saveThrough(save); }));
            EXPECT_EQ(notices.texts(), QStringList{});
            EXPECT_EQ(dialog.documents().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{typed.saved});
            EXPECT_EQ(dialog.listed([&] { app::ShowFileDialog({}, save.filter, {}, nullptr, u"開く"_s, true); }),
                      QStringList{typed.saved});
        }
    }
}

}  // namespace
