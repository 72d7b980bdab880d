// The 学習の様子 of the yearly results sheet printed whole: the year opinion of every viewpoint of a subject, at the
// lengths a teacher types into the yearly editor (80 and 130 characters, and the 255 it takes at most), stands in
// the subject's block on paper, shrunk to fit: no viewpoint's opinion is lost and none stops mid-sentence, on the
// landscape sheet and on both portrait sheets that show it.

#include "classcontext/CClassContext.h"
#include "records/sheets/CReportIndTransYRRslt.h"
#include "reports/book/ReportSource.h"
#include "sentences/SentenceText.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/sheets/SheetPaper.h"
#include "tests/support/LongTexts.h"

#include <gtest/gtest.h>

namespace tests::yearlylearning {
namespace {

constexpr int kJapanese = 10;
constexpr int kSociety = 20;
constexpr int kPupil = 0;  // 出席番号 1

// 国語 shows 関意態's text (its rows hidden), 話・聞, 書く, 読む, 漢字 and 言葉 apart: six opinions in one block; 社会
// has a single viewpoint: one opinion in the smallest block a subject has.
const std::vector<records::_stIndTestSubjectPoints> kSubjects{
    {kJapanese,
     {{101, u"関意態"_qs},
      {102, u"話・聞"_qs},
      {103, u"書く"_qs},
      {104, u"読む"_qs},
      {151, u"漢字"_qs},
      {152, u"言葉"_qs},
      {105, u"言語"_qs}}},
    {kSociety, {{202, u"思・表"_qs}}},
};

struct BothSubjects : records::PupilSheetOwner {
    bool IsSubjectSelected(int code) const override { return code == kJapanese || code == kSociety; }
    int CountSelectedSubjects() const override { return 2; }
};

class YearlyLearningText : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        openClass();
    }
};

TEST_F(YearlyLearningText, EveryViewpointsOpinionIsWholeOnPaper) {
    struct Layout {
        const char* name;
        bool landscape;
        int materials;
    };
    const Layout layouts[] = {
        {"landscape", true, records::kAllMaterials},
        {"portrait-learning-radar", false, records::kMaterialLearning | records::kMaterialRadar},
        {"portrait-bars-learning", false, records::kMaterialBars | records::kMaterialLearning},
    };
    for (const int length : {80, 130, sentences::kSentenceLength}) {
        // The year opinions (period 0) as the yearly editor stores them, each viewpoint its own.
        auto results = std::make_shared<records::PupilPointResultMap>();
        std::vector<std::pair<QString, QString>> opinions;  // viewpoint, text
        int seed = length;
        for (const records::_stIndTestSubjectPoints& subject : kSubjects) {
            for (const subjectdata::_stIndPointName& point : subject.points) {
                records::_stIndPointResult r;
                r.subjectCode = subject.subjectCode;
                r.pupilId = kPupil;
                r.viewpointCode = point.viewpointCode;
                r.period = 0;
                r.score = 7;
                r.fullMarks = 10;
                r.rate = 70;
                r.mark = u"B"_qs;
                r.hasOpinion = true;
                r.opinion = TeacherText(++seed, length);
                (*results)[kPupil][point.viewpointCode].push_back(r);
                if (point.viewpointName != u"言語"_qs) {
                    opinions.emplace_back(point.viewpointName, r.opinion);
                }
            }
        }
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(testing::Message() << layout.name << ", " << length << " characters a viewpoint");
            BothSubjects owner;
            reports::CReportBook book;
            records::CReportIndTransYRRslt sheet(book, reports::ReportSourceOf(*context), owner);
            sheet.SetData(std::make_shared<const std::vector<records::_stIndTestSubjectPoints>>(kSubjects), results);
            if (layout.landscape) {
                sheet.SetLandscape();
            } else {
                sheet.SetPortrait();
            }
            sheet.SetMaterials(layout.materials);
            sheet.BuildPage(0);
            book.ClearOutputPages();
            book.AddOutputPage(0);
            SheetPaper paper;
            paper.owner().build = [&sheet](int page) { return sheet.BuildPage(page) >= 0 ? 0 : 1; };
            paper.owner().draw = [&sheet](const reports::ReportGraphDrawRequest& r) { sheet.DrawGraphCell(r); };
            // The paper also fails the test on a text its cell's clip cuts.
            const QString pdf =
                paper.print(book, u"yearly-learning-%1-%2"_qs.arg(QString::fromUtf8(layout.name)).arg(length));
            ASSERT_FALSE(pdf.isEmpty());
            const QString printed = runTool(u"pdftotext"_qs, {u"-raw"_qs, pdf, u"-"_qs});
            for (const auto& [viewpoint, text] : opinions) {
                EXPECT_EQ(CharactersOnPaper(text, printed), text.size()) << "＜" << viewpoint.toStdString() << "＞";
            }
        }
    }
}

}  // namespace
}  // namespace tests::yearlylearning
