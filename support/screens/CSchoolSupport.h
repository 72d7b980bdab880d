#pragma once

#include "app/CMenuPage.h"

namespace support::screens {

// The school-support page (378): a band of three buttons above the class score list or the pupil opinion list,
// whichever was shown last. The tally range is offered while the score list is shown.
class CSchoolSupport : public app::CMenuPage {
public:
    explicit CSchoolSupport(app::CMainBase& menu);

    bool OnEnterPage() override;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool openList(int command);
};

}  // namespace support::screens
