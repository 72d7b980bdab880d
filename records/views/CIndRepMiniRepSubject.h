#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"
#include "records/sheets/MiniReportOptions.h"

#include <array>

namespace classcontext {
class CClassContext;
}

namespace records::views {

inline constexpr int kMiniReportSwitchTemplate = 274;
inline constexpr char16_t kSwitchSaveQuestion[] = u"データが編集されています。保存しますか？";
inline constexpr char16_t kSwitchSaveCaption[] = u"保存確認";

// "教科・観点の表示切り替え": which of the five subjects and their viewpoints the mini report cards show, 漢字 and
// 言葉 merged into 言語, and the attitude viewpoints. It edits the options block its screen hands it and nothing
// else; the screen applies the block once the switch has closed. A subject the class lacks stays off.
class CIndRepMiniRepSubject : public platform::ui::Dialog {
public:
    CIndRepMiniRepSubject(MiniReportOptions& options, const classcontext::CClassContext& context,
                          QWidget* parent = nullptr);

    // The dialog's state into the options block.
    void StoreOptions();
    bool edited() const { return m_edited; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override {}
    void onCancel() override;

private:
    struct Column {
        int subjectCode;
        int subjectBox;
        int group;
        int selectAll;
        int clearAll;
        std::vector<int> viewpointBoxes;  // the attitude box first
    };
    static const std::array<Column, 5>& columns();
    bool classHas(const Column& column) const;
    bool isChecked(int id) const;
    void setChecked(int id, bool checked);
    void enableColumn(const Column& column, bool enable);
    void followMerge();
    void selectAll(const Column& column, bool on);
    void onAttitude();

    MiniReportOptions& m_options;
    const classcontext::CClassContext& m_context;
    bool m_edited = false;
    std::array<controls::CExButton, 13> m_buttons;
};

}  // namespace records::views
