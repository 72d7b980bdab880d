/*
 * Lets the user pick one text and reports it to the parent together with the cell it was opened
 * for. Keys and mouse both lead to commit or cancel, which hide the list before sending.
 */
#include "controls/CExList.h"

#include "controls/ControlMessages.h"
#include "platform/ui/VirtualKeys.h"

#include <QKeyEvent>

namespace controls {

using namespace platform::ui;

CExList::CExList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CExList::commit() {
    hide();
    // An item can be current without being selected; the list then closes without a message.
    if (QListWidgetItem* item = currentItem(); item && item->isSelected()) {
        m_committed = item->text();
        sendMessage(parentWidget(), WM_EXEDIT_ENDEDIT, EditEnded{VK_RETURN, m_cell});
    }
}

void CExList::cancel() {
    hide();
    if (QListWidgetItem* item = currentItem(); item && item->isSelected()) {
        // The text is stored on cancelling too; the key in the message is what tells the two
        // endings apart.
        m_committed = item->text();
        sendMessage(parentWidget(), WM_EXEDIT_ENDEDIT, EditEnded{VK_ESCAPE, m_cell});
    }
}

void CExList::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commit();
            break;
        case Qt::Key_Escape:
            cancel();
            break;
        default:
            break;
    }
    QListWidget::keyPressEvent(e);
    // Accepted after the base class, which may ignore a key, so that it does not travel on to the
    // parent.
    e->accept();
}

void CExList::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && currentItem() && currentItem()->isSelected()) {
        commit();
    }
}

void CExList::mouseDoubleClickEvent(QMouseEvent* e) {
    QListWidget::mouseDoubleClickEvent(e);
    commit();
}

}  // namespace controls
