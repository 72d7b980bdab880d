#pragma once

#include "platform/ui/Dialog.h"
#include "totals/CDbYearComparison.h"

#include <functional>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace totals::screens {

// The year comparison run from the login screen: last year's workbook imported, its pupils matched with this
// year's, this year's workbook written, and each pupil's results over the years shown.
class CYearComparisonOutputDlg : public platform::ui::Dialog {
public:
    // The classes of the list, the data folder's "interannual.zip", and the login screen's output of this year's
    // workbook.
    CYearComparisonOutputDlg(classcontext::CClassContext& context, std::vector<YearComparisonClass> classes,
                             QString archive, std::function<void()> output, QWidget* parent = nullptr);

    bool imported() const { return m_imported; }
    bool matched() const { return m_matched; }
    // Set by the matching screen after it saved.
    void setMatched() { m_matched = true; }

    // Whether the classes that could not be read were told in the work that opens the matching.
    enum class LeftOut { NotTold, Told };

    void OnImport();
    void OnMatch(LeftOut leftOut = LeftOut::NotTold);
    void OnShow();
    void OnOutput();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override {}

private:
    // Reads whether the documents hold pupils and matches; false when one cannot be read.
    bool readFlags();
    void importFailed();
    void bringFrameToFront();

    classcontext::CClassContext& m_context;
    std::vector<YearComparisonClass> m_classes;
    QString m_archive;
    std::function<void()> m_output;
    bool m_imported = false;
    bool m_matched = false;
};

}  // namespace totals::screens
