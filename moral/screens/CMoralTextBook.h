#pragma once

#include "controls/grid/CExGrid.h"
#include "moral/MoralMasters.h"
#include "platform/ui/Dialog.h"

#include <vector>

namespace moral::screens {

// The materials list "教材一覧" (dialog 379): the class publisher's materials of the grade with their numbers, so
// that the teacher finds the number to enter in the portfolio. 閉じる hides it; the portfolio refreshes it after
// a publisher change and ends it when the portfolio is left.
class CMoralTextBook : public platform::ui::Dialog {
public:
    explicit CMoralTextBook(QWidget* parent = nullptr);

    // The list again from the masters.
    void Refresh();
    const std::vector<MoralMaterialEntry>& materials() const { return m_materials; }
    controls::CExGrid& grid() { return m_grid; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override {}
    void onCancel() override { hide(); }
    void paintEvent(QPaintEvent* event) override;

private:
    controls::CExGrid m_grid;
    std::vector<MoralMaterialEntry> m_materials;
};

// The related content items as the list shows them: more than 12 characters become the first 12 and "…".
QString ShortenContentItems(const QString& text);

}  // namespace moral::screens
