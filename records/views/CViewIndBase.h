#pragma once

#include "app/CPupilRangeSelector.h"
#include "classcontext/CClassRoster.h"
#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"
#include "pupils/CChildGroupCtrl.h"
#include "records/sheets/PupilSheetOwner.h"
#include "records/views/IndividualViewIds.h"
#include "reports/book/ReportOwner.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace classcontext {
class CClassContext;
}

namespace reports {
class CExReport;
class CReportBase;
struct CReportBook;
}  // namespace reports

namespace records::views {

inline constexpr char16_t kNoDefinitionMessage[] = u"帳票クラスが設定されていません。";
inline constexpr char16_t kBuildingReportText[] = u"帳票を作成しています...";
inline constexpr char16_t kNumbersWithoutPageMessage[] = u"出席番号が1～99でない児童は出力しません。";

// The print preview's zoom of the per-pupil screens: the whole page.
inline constexpr int kWholePagePreview = 1;

// The frame of the per-pupil screens of the personal-report page: the pupil selector, the print range, the subject
// boxes and the three outputs around a report of one page per pupil (records::PupilPages says whose). A
// derived screen adds its options, makes its report definition and shows the shown pupil's page (RedrawPupil);
// for an output of a range it loads each pupil before the page is built (PreparePupilPage).
//
// Enter and Escape close nothing; the screen ends with its page. A "class.xml" that cannot be read ends the
// session through the shell's guard, around every handler.
class CViewIndBase : public platform::ui::Dialog, public reports::ReportOwner, public PupilSheetOwner {
public:
    // `selection` is the screen's place among the class's subject selections.
    CViewIndBase(int templateId, classcontext::CClassContext& context, int selection, QWidget* parent = nullptr);
    ~CViewIndBase() override;

    // PupilSheetOwner: the screen's subject boxes (the first five only on a five-subject screen).
    bool IsSubjectSelected(int subjectCode) const override;
    int CountSelectedSubjects() const override;
    // The screen's viewpoint flags (every viewpoint is shown on a screen without them).
    bool IsViewpointShown(int subjectCode, int viewpointCode) const override;
    // The screen's page has something of a pupil to show: a subject chosen among its boxes that gives the sheet
    // more than headings. The outputs are offered only then.
    bool SomethingToShow() const;

    // ReportOwner: a page of a range output: the pupil loaded, the page built and named after the pupil.
    int BuildReportPage(int page) override;
    void PrintPreviewClosed() override;

    // The print-range pages: the shown pupil's, or every pupil's of the range who has not transferred out (each of
    // a shared number on his own page), in number order; a pupil whose attendance number has no page (0, or above
    // 99) is left out, told once. False (and told) without a
    // report, or for a shown pupil without a page; false, and nothing told, while the screen has nothing to show.
    bool CollectOutputPages();
    // "氏名(n番)", the name cut between characters so that the whole fits a sheet name of 31 UTF-16 units.
    static QString PupilSheetName(const QString& name, int attendanceNo);

    // After the tally range changed: the screen's data are computed again and the shown pupil is shown.
    virtual void RefreshAfterTallyRange() = 0;
    // The page's tally range changed: the data computed again, and the outputs offered by what the sheet has now.
    void TallyRangeChanged();

    reports::CExReport* report() const { return m_report; }
    int shownPupil() const { return m_pupilId; }
    int shownNumber() const;
    // The page the shown pupil is shown on.
    int shownPage() const;
    pupils::CChildGroupCtrl& selector() { return m_selector; }
    app::CPupilRangeSelector* rangeSelector() const { return m_range.get(); }
    int rangeMode() const { return m_rangeMode; }

protected:
    // ---- what the derived screens supply
    virtual reports::CReportBook* GetReport() const;
    virtual void ReadSelectedPupil();
    virtual void LoadSubjectChecks();
    virtual int ReadSubjectChecks();
    virtual void RedrawPupil() = 0;
    // Whether the ticked subjects give the screen's sheet a body: a row or column that holds a figure of the class.
    // Asked of the class, not of the shown pupil, so that the outputs stay put from pupil to pupil.
    virtual bool SheetShowsASubject() const = 0;
    virtual void ApplyOptions() {}
    virtual void OnPupilChanged() { RedrawPupil(); }
    virtual void RefreshReport() { RedrawPupil(); }
    virtual void PreparePupilPage(int page) {}
    // "関・意・態を表示する" changed: the report definition shows the attitude viewpoints or not.
    virtual void AttitudeShownChanged(bool shown) {}
    // The derived screen's first build, after the frame's window exists.
    virtual void InitScreen() = 0;
    // The derived screen's controls.
    virtual void OnScreenCommand(int id, int code) {}

    // The frame's progress while a pupil's data load and the page is built.
    static void ShowLoadProgress(int percent, const QString& text);
    // The common part of the first build; 1, or -1 when the class has no pupils (every control disabled then).
    int InitPupilView(bool subjectChecksFromFlags);
    void ApplyBaseFonts();
    // The frame's control font (slot 1) on each control; a missing control is reported.
    void ApplyControlFont(std::initializer_list<int> ids, int slot = 1);
    // The report control in place of the template's placeholder, driving the two scroll bars; false when it could
    // not be made.
    bool CreateReportControl(int placeholder = kReportPlaceholder, int verticalBar = kVerticalBar,
                             int horizontalBar = kHorizontalBar);

    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onOK() override {}
    void onCancel() override {}
    bool eventFilter(QObject* watched, QEvent* event) override;

    classcontext::CClassContext& context() const { return m_context; }
    void setChecked(int id, bool checked);
    bool isChecked(int id) const;
    // The rows of the screen's 22 viewpoint flags and of its attitude flag: the screen has the attitude option.
    void setViewpointFlags(int firstRow, int attitudeRow) {
        m_viewpointRow = firstRow;
        m_attitudeRow = attitudeRow;
    }
    // A new book for the screen's report definition, in place of the one before (which no definition may use any
    // more); the screen owns it so that the definition only fills it.
    reports::CReportBook& FreshBook();
    // The report definition the outputs use; the derived screen owns it.
    void setDefinition(reports::CReportBase* definition) { m_definition = definition; }
    reports::CReportBase* definition() const { return m_definition; }
    void setExportTitles(const QString& title) { m_workbookTitle = m_csvTitle = title; }
    void setPreviewFit(int fit) { m_previewFit = fit; }
    // The pupil the page of an output stands for.
    int pupilOfPage(int page) const;
    // The pupil selector moved: the shown pupil follows.
    void pupilMoved(int pupilId);

    bool m_tenSubjects = true;

private:
    void dispatchCommand(int id, int code);
    // The outputs on while the screen has something to show.
    void offerOutputs();
    void onPreview();
    void onExportWorkbook();
    void onExportCsv();
    void onRangeRadio(int mode);
    void onAttitudeCheck();
    void applyTypedNumber();
    // A range output (the preview closed, a workbook or CSV file written) left the definition on the last pupil it
    // built, his page, sums and sources: the shown pupil's page is built again, so that what the screen then does in
    // place (a regrade, a level switch, an option) works on his page and figures.
    void showShownPupilAgain();

    classcontext::CClassContext& m_context;
    int m_selection;
    int m_previewFit = -1;
    int m_rangeMode = 0;
    int m_pupilId = 0;
    int m_subjectMask = 0;
    int m_viewpointRow = -1;
    int m_attitudeRow = -1;
    bool m_initialised = false;
    bool m_enterInProgress = false;
    std::unique_ptr<app::CPupilRangeSelector> m_range;
    pupils::CChildGroupCtrl m_selector;
    controls::CExButton m_previewButton;
    controls::CExButton m_workbookButton;
    controls::CExButton m_csvButton;
    reports::CExReport* m_report = nullptr;
    std::unique_ptr<reports::CReportBook> m_book;
    reports::CReportBase* m_definition = nullptr;
    QString m_workbookTitle;
    QString m_csvTitle;
};

}  // namespace records::views
