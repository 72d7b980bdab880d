// Every save dialog of the program, typed into as a teacher does: each screen names its file through one of the
// choosers below, with its own default name and filter.
#include "app/CommonDialogs.h"
#include "reports/book/CReportBase.h"
#include "reports/engine/ReportFileDialogs.h"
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
    // The file a name typed as "名簿" is saved to.
    QString typedFile;
    std::function<std::optional<QString>()> choose;
};

const std::vector<SaveDialog>& saveDialogs() {
    static const std::vector<SaveDialog> dialogs = {
        {"settings file, name list CSV", u"名簿"_s,
         [] {
             return app::ShowFileDialog(u"クラス設定データ(1年2組).zip"_s, QString::fromUtf16(app::kZipFileFilter), {},
                                        nullptr, u"名前を付けて保存"_s, false);
         }},
        {"grade totals archive, manual backup", u"名簿"_s,
         [] {
             return app::ShowZipFileDialog(nullptr, u"名前を付けて保存"_s, false, {}, app::DocumentsFolder(),
                                           u"学年集計用データ(1年2組).zip"_s);
         }},
        {"report outputs", u"名簿.csv"_s,
         [] {
             return reports::AskSavePath(nullptr, u"児童名簿(1年2組).csv"_s, reports::kCsvFilter,
                                         reports::kCsvExtension);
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
        EXPECT_EQ(dialog.documents().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{save.typedFile});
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
            dialog.home().write(u"Documents/"_s + save.typedFile, "old");
            notices.answer(answer);
            const bool saved = dialog.type({u"名簿"_s}, [&] { return saveThrough(save); });
            EXPECT_EQ(dialog.dialogQuestions, QStringList{});
            EXPECT_EQ(notices.texts(), QStringList{save.typedFile + u" は既に存在します。\n上書きしますか？"_s});
            EXPECT_EQ(saved, answer == platform::notices::IDYES);
            EXPECT_EQ(dialog.home().read(u"Documents/"_s + save.typedFile),
                      answer == platform::notices::IDYES ? "new" : "old");
            EXPECT_EQ(dialog.documents().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      QStringList{save.typedFile});
        }
    }
}

}  // namespace
