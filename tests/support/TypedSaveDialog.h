#pragma once

#include "platform/ui/Prompts.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace tests {

// The save dialog itself, typed into as a teacher does. Each name is typed into the name field and saved with
// Enter; what the dialog asks by itself is noted and answered No, so that no test waits on it. A dialog still open
// after the last name is cancelled.
// The dialog starts in the documents folder of a home folder of the test's own.
class TypedSaveDialog {
public:
    TypedSaveDialog() : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", QFile::encodeName(m_folder.path()));
        qunsetenv("XDG_CONFIG_HOME");
        QDir().mkpath(documents().path());
        platform::ui::installPrompter(nullptr);
    }
    ~TypedSaveDialog() {
        ScriptedPrompter::installGuard();
        qputenv("HOME", m_home);
        if (!m_config.isEmpty()) {
            qputenv("XDG_CONFIG_HOME", m_config);
        }
    }

    QDir documents() const { return QDir(m_folder.file(u"Documents"_qs)); }
    const TempFolder& home() const { return m_folder; }

    // Runs `save` with the names to type into the dialog it opens.
    bool type(const QStringList& names, const std::function<bool()>& save) {
        stillOpen.clear();
        dialogQuestions.clear();
        whenShown<QFileDialog>([this, names](QFileDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs);
            for (const QString& name : names) {
                edit->selectAll();
                // Typed over the name there, a character at a time as the input method hands them over.
                for (const QChar c : name) {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(edit, &press);
                }
                const QPointer<QTimer> question = whenShown<QMessageBox>([this](QMessageBox* box) {
                    dialogQuestions << box->text();
                    if (QAbstractButton* no = box->button(QMessageBox::No)) {
                        no->click();
                    } else {
                        box->reject();
                    }
                });
                QTest::keyClick(edit, Qt::Key_Return);
                delete question.data();
                stillOpen.push_back(dialog->isVisible());
                if (!dialog->isVisible()) {
                    return;
                }
            }
            dialog->reject();
        });
        return save();
    }

    // The names the open dialog that `open` shows lists, once it has read its folder; the dialog is then cancelled.
    QStringList listed(const std::function<void()>& open) {
        QStringList names;
        whenShown<QFileDialog>([&names](QFileDialog* dialog) {
            auto* view = dialog->findChild<QListView*>(u"listView"_qs);
            EXPECT_TRUE(QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) > 0; }));
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
            }
            dialog->reject();
        });
        open();
        return names;
    }

    std::vector<bool> stillOpen;
    QStringList dialogQuestions;

private:
    // Acts on the next modal window of the kind once it is up.
    template <typename Window>
    QTimer* whenShown(std::function<void(Window*)> act) {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
                window && window->isVisible()) {
                poll->stop();
                poll->deleteLater();
                act(window);
            }
        });
        poll->start(10);
        return poll;
    }

    TempFolder m_folder;
    QByteArray m_home;
    QByteArray m_config;
};

}  // namespace tests
