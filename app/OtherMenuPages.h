#pragma once

#include "app/CMenuPage.h"

namespace app {

// The pages of the main menu whose band holds a row of screen buttons (the subject pages are CScoreEvalBase).

// Class reports.
class CClassReport : public CMenuPage {
public:
    explicit CClassReport(CMainBase& menu);
    // The distribution is not on offer while every test is self-made; then the per-viewpoint report opens.
    bool OnEnterPage() override;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
};

// Moral education.
class CMoral : public CMenuPage {
public:
    explicit CMoral(CMainBase& menu);
    // First grade: only the portfolio; otherwise the remembered screen.
    bool OnEnterPage() override;
    // The number of the screen chosen last: 1 the portfolio (an entry screen with a grid), 2 to 4 the
    // questionnaire screens.
    int mode() const { return m_mode; }
    void OnLogout() override;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;

private:
    bool openMode(int command);

    int m_mode = 0;
};

// Individual reports.
class CPersonReport : public CMenuPage {
public:
    explicit CPersonReport(CMainBase& menu);
    bool OnEnterPage() override;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
};

// Grade totals.
class CSclYearTTL : public CMenuPage {
public:
    explicit CSclYearTTL(CMainBase& menu);
    // The pupil or class list when remembered, otherwise the choice of classes.
    bool OnEnterPage() override;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;

private:
    bool openGradeScreen(int command);
};

// Settings.
class CSetting : public CMenuPage {
public:
    explicit CSetting(CMainBase& menu);
    bool OnEnterPage() override;
    // Opens one of the settings screens (a new class is sent to its name list or test settings).
    bool OpenSettings(int command);

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;

private:
    void updateButtons();
    void showVersion();
};

// Work on another computer: the take-out.
class COtherPC : public CMenuPage {
public:
    explicit COtherPC(CMainBase& menu);
    bool OnEnterPage() override;

protected:
    bool onInitDialog() override;
};

// Name seals.
class CSeal : public CMenuPage {
public:
    explicit CSeal(CMainBase& menu);
    bool OnEnterPage() override;

protected:
    bool onInitDialog() override;
};

// The buttons of the pages that open a dialog rather than a screen.
inline constexpr int kClassReportRangeButton = 1090;
inline constexpr int kMarkChangeButton = 10112;
inline constexpr int kGradeTotalRangeButton = 4011;
inline constexpr int kVersionButton = 1097;
inline constexpr int kVersionPopupDialog = 144;
// The class report's buttons.
inline constexpr int kClassPointReport = 1157;
inline constexpr int kClassUnitReportButton = 2139;
inline constexpr int kClassUnitReport = 201;
inline constexpr int kDistributionReport = 1164;
inline constexpr int kGradeListReport = 1186;
// The moral page's buttons.
inline constexpr int kMoralPortfolio = 10233;
inline constexpr int kMoralHeartCheck = 10235;
inline constexpr int kMoralPersonalReport = 10236;
inline constexpr int kMoralClassReport = 10237;
// The individual reports' first button.
inline constexpr int kPersonPointReport = 1165;
// The grade totals' buttons.
inline constexpr int kGradePupilList = 1006;
inline constexpr int kGradeClassList = 1008;
inline constexpr int kGradeClassChoice = 1504;
// The settings' buttons.
inline constexpr int kClassSettings = 1168;
inline constexpr int kUnitSettings = 1171;
inline constexpr int kCriteriaSettings = 1092;
inline constexpr int kOpinionSettings = 1094;
// The other PC's and the seal's single buttons.
inline constexpr int kTakeOutButton = 1162;
inline constexpr int kSealButtonOfPage = 9980;

}  // namespace app
