/*
 * Writes a configuration archive and returns its path, so a test can hand it to the code that
 * checks secrets. The caller chooses only the administrator's stored password. The teachers, the
 * answers and the question table are fixed, so tests can rely on them.
 */
#pragma once

#include "tests/classdata/FixtureClass.h"

#include <QString>

namespace tests {

// A class with a configuration beside it, for the checks of stored passwords and secret answers.
class SecretsConfigFixture : public ClassFixtureTest {
protected:
    // A configuration with the administrator's password stored so and two special-subject teachers.
    QString writeConfig(const QString& adminPasswordStored) {
        const QString path = archive(u"ConfigXML.zip"_qs);
        // The name is escaped because it also stands inside a quoted attribute: 音楽 "花子" would
        // otherwise end the attribute early. The password goes in as given, so it must hold no
        // markup.
        const auto teacher = [](const QString& name, const QString& password) {
            return u"<R_専科情報 先生氏名=\""_qs + name.toHtmlEscaped() + u"\"><先生氏名>"_qs + name.toHtmlEscaped() +
                   u"</先生氏名><パスワード>"_qs + password +
                   u"</パスワード><秘密の質問コード>3</秘密の質問コード>"
                   u"<秘密の答え>ねこ</秘密の答え></R_専科情報>"_qs;
        };
        // The table lists questions 1, 4 and 6, with 1 and 6 worded alike. The teachers' question
        // 3 is not among them.
        writeArchive(path,
                     {{u"ConfigXML.xml"_qs,
                       u"<設定><T_管理者情報><R_管理者情報><氏名>admin</氏名><パスワード>"_qs + adminPasswordStored +
                           u"</パスワード><秘密の質問コード>1</秘密の質問コード><秘密の答え>いぬ</秘密の答え>"
                           u"</R_管理者情報></T_管理者情報><T_専科情報>"_qs +
                           teacher(u"音楽 \"花子\""_qs, u"m-1"_qs) + teacher(u"O'Neil"_qs, u"o-2"_qs) +
                           u"</T_専科情報><T_秘密の質問>"
                           u"<R_秘密の質問 "
                           u"秘密の質問コード=\"1\"><秘密の質問コード>1</秘密の質問コード><質問文>好きな色は？</"
                           u"質問文></R_秘密の質問>"
                           u"<R_秘密の質問 "
                           u"秘密の質問コード=\"4\"><秘密の質問コード>4</秘密の質問コード><質問文>好きな本は？</"
                           u"質問文></R_秘密の質問>"
                           u"<R_秘密の質問 "
                           u"秘密の質問コード=\"6\"><秘密の質問コード>6</秘密の質問コード><質問文>好きな色は？</"
                           u"質問文></R_秘密の質問>"
                           u"</T_秘密の質問></設定>"_qs}});
        return path;
    }
};

}  // namespace tests
