#pragma once

#include "reports/class/screens/ClassTallyScreen.h"

#include <memory>

namespace controls {
class CExButton;
}

namespace reports {
class CClsRepPointTableBean;
class CDbClassAchievement;
class CReportClsPointTable;
}  // namespace reports

namespace reports::classscreens {

// The grade list screen (成績一覧表) of the class-report page: every pupil's three-step grade per viewpoint of every
// subject for one term or the year, shown as ○・×, ◎○△ or ABC, with viewpoint names in full or shortened. Every
// option is kept in the class context and rebuilds the list; page 0 is previewed in landscape and exported as a
// workbook or CSV.
class CClsRepPointTable : public ClassTallyScreen {
public:
    explicit CClsRepPointTable(QWidget* parent = nullptr);
    ~CClsRepPointTable() override;

    // The grades computed again from the achievement cache.
    void Build();
    // Page 0 built again and shown, and the option controls set from the bean and the context.
    void ShowReport();
    // After the page's tally-range dialog (the cache computed again first) or mark dialog: with pupils, the list
    // is built and shown again.
    void Refresh(int changedBy);

    // The default output name: "成績一覧表(%d年%s組・%s)" with the extension, for the chosen period.
    QString OutputName(const QString& extension) const;

    CClsRepPointTableBean* bean() const { return m_bean.get(); }
    CReportClsPointTable* definition() const { return m_definition.get(); }
    // A listed pupil's grade in the chosen period.
    bool DrawsABody() const override;

protected:
    bool onInitDialog() override;
    void InitScreen() override;
    long onMessage(int message, const std::any& payload) override;
    void OnTallyCommand(int id, int code) override;

private:
    CDbClassAchievement* cache() const;
    // The chosen period's name: the term's, or "年間".
    QString periodName() const;
    void setPeriodMode(int mode);
    // An option was changed: the list is built and shown again.
    void optionChanged();
    void setChecked(int id, bool checked);

    std::unique_ptr<CReportClsPointTable> m_definition;
    std::unique_ptr<CClsRepPointTableBean> m_bean;
    // The class was read when the screen began.
    bool m_loaded = false;
    controls::CExButton* m_previewButton = nullptr;
    controls::CExButton* m_workbookButton = nullptr;
    controls::CExButton* m_csvButton = nullptr;
};

}  // namespace reports::classscreens
