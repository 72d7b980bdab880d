#pragma once

#include "accounts/ContactSheet.h"
#include "reports/book/CReportBase.h"

#include <QString>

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

private:
    // A folder text on row r, and on r + 1 when it is long.
    void putFolder(const QString& text, int row);

    ContactSheetTexts m_texts;
};

inline constexpr char16_t kContactSheetName[] = u"お問い合わせシート";
inline constexpr char16_t kPasswordNotSetText[] = u"パスワード未設定";
inline constexpr char16_t kPasswordNotPrintedText[] = u"設定済み（パスワードは印刷されません）";

}  // namespace accounts
