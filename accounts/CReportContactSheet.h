#pragma once

#include "accounts/ContactSheet.h"
#include "reports/book/CReportBase.h"

#include <QString>

#include <vector>

namespace accounts {

// The support contact sheet: one A4 page whose upper part tells the class, the program and where its files lie,
// and whose lower part is a blank form for the school's question. It prints no password nor anything made from
// one: only whether the class has one.
class CReportContactSheet : public reports::CReportBase {
public:
    CReportContactSheet(reports::CReportBook& book, const reports::ReportSource& source,
                        reports::ReportView* view = nullptr);

    // Keeps the texts and sets the sheet's margins.
    void SetData(const ContactSheetTexts& texts);
    const ContactSheetTexts& texts() const { return m_texts; }

    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupBody() override;

    // A text of the body: where it stands, what it reads, its role (the texts of one role share one size) and its
    // offset from the cell's left edge.
    struct BodyText {
        int column = 0;
        int row = 0;
        QString text;
        int role = 0;
        double offsetMm = 0;
    };

private:
    // The body's texts, the data's with the form's.
    std::vector<BodyText> bodyTexts() const;

    ContactSheetTexts m_texts;
};

inline constexpr char16_t kContactSheetName[] = u"お問い合わせシート";
inline constexpr char16_t kPasswordNotSetText[] = u"パスワード未設定";
inline constexpr char16_t kPasswordNotPrintedText[] = u"設定済み（パスワードは印刷されません）";

}  // namespace accounts
