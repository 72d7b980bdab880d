#pragma once

#include "app/CMenuPage.h"

#include <QPointer>
#include <QString>

#include <array>
#include <optional>

namespace controls {
class CExStatic;
}

namespace app {

class CScoreEvalSetBase;

// The twelve subjects of the score and evaluation pages, in their order on the band.
inline constexpr int kSubjectButtons = 12;
inline constexpr std::array<int, kSubjectButtons> kPageSubjects = {10, 20, 30, 40, 50, 48, 60, 70, 90, 80, 15, 35};

// A subject page of the main menu (score entry, evaluation entry): twelve subject buttons on its band and, below
// it, the entry screen of the chosen subject. The page remembers the button chosen last; its software keyboard is
// made on first use and goes when the page is left.
class CScoreEvalBase : public CMenuPage {
public:
    CScoreEvalBase(int dialogId, classcontext::MainMenuPage slot, CMainBase& menu,
                   const std::array<int, kSubjectButtons>& buttons, std::array<int, 2> captionLabels,
                   int keyboardDialog);

    // Chooses the button of the current subject (or the remembered one) and opens its screen; true when shown.
    bool OnEnterPage() override;
    // Chooses the subject of a table position and opens its screen (what each subject button does).
    void SelectSubjectButton(int position);
    // Chooses the button of the current subject again (position 0 when the subject has none).
    void SelectCurrentSubjectButton();
    // The caption labels for a test: its kind and its textbook; "自作" for a test the class does not list;
    // without a code both empty. Left alone while the class has no tests.
    void ShowSubjectCaption(const std::optional<QString>& testCode);
    // In an external-work copy the page starts at the first subject taken out for the work, which becomes the
    // current subject.
    void StartAtExternalWorkSubject();

    // The software keyboard: made on first use for the target screen (a child of the page), then shown when
    // hidden and hidden when shown.
    void ToggleKeyboard(CScoreEvalSetBase& target);
    void CloseKeyboard();
    platform::ui::Dialog* keyboard() const { return m_keyboard; }
    bool isKeyboardShown() const { return m_keyboardShown; }

    int subjectButton(int position) const { return m_buttonIds[static_cast<size_t>(position)]; }
    controls::CExStatic* captionLabel(int which) const { return m_captions[static_cast<size_t>(which)]; }

protected:
    // Opens the entry screen of the current subject; true when shown. The base shows nothing and clears the
    // open flag.
    virtual bool OpenEntryScreen();
    // The chosen button's screen is the one shown already.
    virtual void OnSameScreenChosen() {}
    // The dialog of the entry screen the page opens now.
    virtual int EntryDialog() const = 0;
    // Subject buttons the page never enables.
    virtual bool IsButtonAlwaysDisabled(int /*buttonId*/) const { return false; }
    // Asks the open screen, then shows a new entry screen of the dialog; true when shown.
    bool OpenEntryScreenOf(int dialogId);
    virtual void OnKeyboardMade(platform::ui::Dialog& /*keyboard*/) {}

    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void showEvent(QShowEvent* event) override;

private:
    int positionOfButton(int buttonId) const;
    void updateSubjectButtons();

    std::array<int, kSubjectButtons> m_buttonIds;
    std::array<int, 2> m_captionIds;
    std::array<controls::CExStatic*, 2> m_captions{};
    int m_keyboardDialog;
    QPointer<platform::ui::Dialog> m_keyboard;
    bool m_keyboardShown = false;
};

// Score entry: per test, unit tally or viewpoint tally.
class CScore : public CScoreEvalBase {
public:
    enum EntryMode { kPerTest = 1, kUnitTally = 2, kViewpointTally = 3 };

    explicit CScore(CMainBase& menu);

    bool HasScreens() const override;
    // The entry mode is the class's: the next class starts per test until its own state says otherwise.
    void OnLogout() override;
    int entryMode() const { return m_entryMode; }
    void SetEntryMode(int mode) { m_entryMode = mode; }
    // Each asks the open screen and opens its score screen; true when shown.
    bool OpenScoreSubject();
    bool OpenScorePoint();
    bool OpenScoreUnit();
    // The keyboard's right edge 155 pixels left of the page's, its bottom 18 below the page's, moved into the area
    // the target screen leaves to it.
    void PlaceKeyboard(const CScoreEvalSetBase* target = nullptr);

protected:
    bool OpenEntryScreen() override;
    int EntryDialog() const override;
    void OnKeyboardMade(platform::ui::Dialog& keyboard) override;

private:
    bool openScoreScreen(int dialogId, int mode);

    int m_entryMode = kPerTest;
};

// Attitude evaluation entry.
class CEvaluation : public CScoreEvalBase {
public:
    explicit CEvaluation(CMainBase& menu);

    // A current subject tested with self-made tests only gives way to the first subject first.
    bool OnEnterPage() override;
    bool HasScreens() const override;

protected:
    bool OpenEntryScreen() override;
    int EntryDialog() const override;
    bool IsButtonAlwaysDisabled(int buttonId) const override;
};

// The dialogs of the subject pages.
inline constexpr int kScoreSubjectScreen = 107;
inline constexpr int kScorePointScreen = 8051;
inline constexpr int kScoreUnitScreen = 8074;
inline constexpr int kEvaluationScreen = 5010;
inline constexpr int kScoreKeyboard = 6000;
inline constexpr int kEvaluationKeyboard = 8075;
// The keyboards' undo and redo keys.
inline constexpr int kKeyboardUndo = 10188;
inline constexpr int kKeyboardRedo = 10189;

inline constexpr char16_t kSelfMadeCaption[] = u"自作";

}  // namespace app
