#pragma once

// The name list page shown on a class of the shipped archives, with what its tests look at.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "program/ProgramScreens.h"
#include "settings/CChgCfgNameList.h"
#include "settings/NameListIds.h"
#include "store/StorePaths.h"
#include "store/TempFolders.h"
#include "store/XmlTableCursor.h"
#include "tests/app/menu/MenuFixture.h"
#include "tests/controls/grid/GridTestSupport.h"

namespace tests {

using namespace settings::namelist;
using settings::CChgCfgNameList;

// A 名簿 row as the file holds it.
struct RosterRow {
    int id = 0;
    QString order;
    int number = 0;
    QString name;
    QString reading;
    int sex = 0;
    QString transferred;
};

class NameListTest : public MenuTest {
protected:
    void SetUp() override {
        // Registered before the frame is made, as the program does: its main view takes the print preview from them.
        registerAllScreens();
        program::RegisterProgramScreens();
        MenuTest::SetUp();
        // The list prints on a printer of the test's own, whatever printers the machine has.
        platform::print::installPrinterSystem(&m_printer);
    }
    void TearDown() override {
        platform::print::installPrinterSystem(nullptr);
        common::GetConfig().setAdminMode(false);
        MenuTest::TearDown();
    }

    // Logs in to a class without pupils, which opens on the name list as a new class does.
    CChgCfgNameList& openScreen() {
        m_archive = makeClass();
        store::XmlTableCursor c;
        EXPECT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        EXPECT_TRUE(store::DeleteAllRowsOfTables({u"名簿"_qs}, c));
        EXPECT_TRUE(c.Save());
        login(m_archive);
        return showScreen();
    }
    CChgCfgNameList& showScreen() {
        auto* screen = dynamic_cast<CChgCfgNameList*>(shownScreen());
        if (!screen) {
            if (menu().item(app::kSettingButton)->isEnabled()) {
                click(menu(), app::kSettingButton);
                settle();
            }
            screen = dynamic_cast<CChgCfgNameList*>(shownScreen());
        }
        if (!screen) {
            click(*menu().page(classcontext::MainMenuPage::Setting), app::kNameListSettings);
            settle();
            screen = dynamic_cast<CChgCfgNameList*>(shownScreen());
        }
        EXPECT_NE(screen, nullptr);
        screen->window()->show();
        QApplication::setActiveWindow(screen->window());
        settle();
        return *screen;
    }

    static void select(CChgCfgNameList& screen, const QString& column, int row) {
        screen.grid().ClearSelection();
        screen.grid().SetCellSelection(column, row, 1, false);
        screen.grid().setFocus();
        EXPECT_EQ(QApplication::focusWidget(), &screen.grid());
    }
    // The name typed through the input method: the reading is composed first, then converted and committed.
    static void typeName(CChgCfgNameList& screen, int row, const QString& name, const QString& reading) {
        select(screen, kNameColumn, row);
        const auto compose = [](const QString& preedit, const QString& commit) {
            QInputMethodEvent event(preedit, {});
            event.setCommitString(commit);
            QApplication::sendEvent(gridtests::keyboardTarget(), &event);
        };
        compose(reading, {});
        compose(name, {});
        compose({}, name);
        gridtests::pressKey(Qt::Key_Return);
    }
    static void typeInto(CChgCfgNameList& screen, const QString& column, int row, const QString& text) {
        select(screen, column, row);
        gridtests::typeText(text);
        gridtests::pressKey(Qt::Key_Return);
    }
    static void pressSpace(CChgCfgNameList& screen, const QString& column, int row) {
        select(screen, column, row);
        gridtests::pressKey(Qt::Key_Space);
    }
    // A cell written as a paste writes it: checked, with its change notice.
    static void put(CChgCfgNameList& screen, const QString& column, int row, const QString& text) {
        controls::CExGrid& grid = screen.grid();
        grid.SetCellTextAt(grid.GetColumnIndex(column), row, text, std::nullopt, true, true);
    }
    static QString text(CChgCfgNameList& screen, const QString& column, int row) {
        return screen.grid().GetCellText(column, row).value_or(u"?"_qs);
    }

    std::vector<RosterRow> rosterRows() const {
        std::vector<RosterRow> rows;
        store::XmlTableCursor c;
        if (!classdata::OpenDocument(c, m_archive, u"class.xml"_qs) || !c.Select(u"名簿"_qs)) {
            return rows;
        }
        for (; c.HasRow(); c.MoveNext()) {
            rows.push_back({c.GetInt(u"児童管理番号"_qs), c.GetString(u"得点入力順"_qs), c.GetInt(u"出席番号"_qs),
                            c.GetString(u"氏名"_qs), c.GetString(u"ふりがな"_qs), c.GetInt(u"性別コード"_qs),
                            c.GetString(u"転出フラグ"_qs)});
        }
        return rows;
    }
    // Three pupils typed and saved.
    CChgCfgNameList& savedThree() {
        CChgCfgNameList& screen = openScreen();
        typeName(screen, 0, u"山田太郎"_qs, u"やまだたろう"_qs);
        typeName(screen, 1, u"佐藤花子"_qs, u"さとうはなこ"_qs);
        typeName(screen, 2, u"鈴木一郎"_qs, u"すずきいちろう"_qs);
        click(screen, settings::namelist::kSaveButton);
        EXPECT_FALSE(screen.isEdited());
        return screen;
    }

    QString m_archive;
    QTemporaryDir m_jobs;
    platform::print::PdfPrinterSystem m_printer{m_jobs.path()};
};

}  // namespace tests
