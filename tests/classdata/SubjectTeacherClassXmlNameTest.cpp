/*
 * Checks that the configured special teacher's name selects that teacher's document in a class
 * archive, and that an unknown name gives an empty string.
 */
#include "app/SubjectTeacherClassXmlName.h"
#include "common/CConfig.h"
#include "tests/store/StoreFixture.h"

using SpecialClassXmlNameTest = tests::StoreTest;

TEST_F(SpecialClassXmlNameTest, NamesTheTeachersOwnDocumentOrNothing) {
    const QString archive = writeClassArchive();
    common::CConfig& config = common::GetConfig();
    config.SetSpecialTeacherName(u"音楽 花子"_qs);
    EXPECT_EQ(app::GetSpecialClassXmlName(archive), u"class_s_3.xml"_qs);
    config.SetSpecialTeacherName(u"知らない 先生"_qs);
    EXPECT_TRUE(app::GetSpecialClassXmlName(archive).isEmpty());
    // The configuration outlives this test, so the name is cleared again.
    config.SetSpecialTeacherName({});
}
