// The base of the report data: terms, reportable subjects and the header they share with the context.

#include "reports/class/beans/CRepBaseBean.h"
#include "store/CExceptionAppDb.h"
#include "tests/classdata/FixtureClass.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using reports::CRepBaseBean;

QStringList describeSubjects(const std::vector<reports::_stRepSubject>& subjects) {
    QStringList out;
    for (const auto& s : subjects) {
        out << u"%1 %2 %3"_qs.arg(s.code).arg(s.name).arg(s.flag ? u"published"_qs : u"self-made"_qs);
    }
    return out;
}

// A bean that reports only published subjects, as the distribution's does.
class PublishedOnly : public CRepBaseBean {
public:
    using CRepBaseBean::CRepBaseBean;
    void AddSubject(const reports::_stRepSubject& s) override {
        if (s.flag) {
            CRepBaseBean::AddSubject(s);
        }
    }
};

class CRepBaseBeanTest : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        openClass();
    }
};

TEST_F(CRepBaseBeanTest, SubjectsWithAUsedTestInRankOrderAndTheirTestKind) {
    CRepBaseBean bean(*context);
    EXPECT_TRUE(bean.header().subjectChanged);
    bean.LoadSubjects();
    // 理科's only test is unused; 社会's largest kind is that of self-made tests.
    EXPECT_EQ(describeSubjects(bean.subjects()), (QStringList{u"10 国語 published"_qs, u"20 社会 self-made"_qs,
                                                              u"30 算数 published"_qs, u"60 音楽 published"_qs}));

    PublishedOnly filtered(*context);
    filtered.LoadSubjects();
    EXPECT_EQ(describeSubjects(filtered.subjects()),
              (QStringList{u"10 国語 published"_qs, u"30 算数 published"_qs, u"60 音楽 published"_qs}));
}

TEST_F(CRepBaseBeanTest, TheHeaderNamesTheCurrentSubjectAndTerm) {
    CRepBaseBean bean(*context);
    bean.LoadSubjects();
    bean.LoadTerms();
    ASSERT_FALSE(bean.terms().empty());

    bean.SelectSubject(2);
    EXPECT_EQ(bean.header().subjectName, u"算数"_qs);
    EXPECT_EQ(bean.currentSubjectIndex(), 2);
    // Reloading finds the named subject again.
    bean.header().subjectChanged = false;
    bean.LoadSubjects();
    EXPECT_EQ(bean.currentSubjectIndex(), 2);

    // Past the end: the first subject, and its code.
    bean.SelectSubject(7);
    EXPECT_EQ(bean.header().subjectName, u"国語"_qs);
    EXPECT_TRUE(bean.header().subjectChanged);
    EXPECT_EQ(bean.currentSubjectIndex(), 0);
    EXPECT_EQ(context->screen().currentSubjectCode, 10);

    // A bean that leaves subjects out makes the code of its own entry current, not that of the context's list at
    // the same place (社会, second there).
    PublishedOnly filtered(*context);
    filtered.LoadSubjects();
    filtered.SelectSubject(1);
    EXPECT_EQ(filtered.header().subjectName, u"算数"_qs);
    EXPECT_EQ(context->screen().currentSubjectCode, 30);

    const int terms = static_cast<int>(bean.terms().size());
    bean.SelectTerm(terms - 1);
    EXPECT_EQ(bean.header().termName, bean.terms().back().name);
    EXPECT_EQ(bean.currentTermIndex(), terms - 1);
    bean.SelectTerm(terms);
    EXPECT_EQ(bean.currentTermIndex(), 0);

    // A header term that names no term leaves the current term as it was.
    bean.SelectTerm(terms - 1);
    bean.header().termName = u"夏期"_qs;
    bean.LoadTerms();
    EXPECT_EQ(bean.currentTermIndex(), terms - 1);
}

TEST_F(CRepBaseBeanTest, AnUnreadableClassThrowsWithNoSubjectsLeft) {
    CRepBaseBean bean(*context);
    bean.LoadSubjects();
    ASSERT_FALSE(bean.subjects().empty());
    context->SetArchivePath(context->archivePath() + u".gone"_qs);
    EXPECT_THROW(bean.LoadSubjects(), store::CExceptionAppDb);
    EXPECT_TRUE(bean.subjects().empty());
    EXPECT_EQ(bean.currentSubjectIndex(), 0);
}

}  // namespace
}  // namespace tests
