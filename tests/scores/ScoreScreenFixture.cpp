#include "tests/scores/ScoreScreenFixture.h"

#include "app/CMainFrame.h"
#include "app/CScoreEvalBase.h"
#include "app/MainMenuIds.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "program/ProgramScreens.h"
#include "scores/KeyboardIds.h"
#include "scores/ScoreScreenIds.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreMessages.h"
#include "tests/scores/RecordingVoice.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

namespace tests {

void ScoreScreenTest::SetUp() {
    MenuTest::SetUp();
    program::RegisterProgramScreens();
    m_frame->SetVoicePlayer(std::make_unique<RecordingVoicePlayer>(m_played));
    m_frame->resize(app::kClientWidth, app::kClientHeight + 24);
}

platform::ui::Dialog* ScoreScreenTest::openScorePage(const ScoreClassData& data, int levels) {
    ClassOptions options;
    options.fullApplicationState = true;
    options.levels = levels;
    // A class of its own for every opening in a test: the store may still hold the one before.
    options.className = QString::number(++m_classes);
    m_archive = makeClass(options);
    WriteScoreData(m_archive, data);
    login(m_archive);
    m_frame->show();
    settle();
    return shownScreen();
}

app::CScore& ScoreScreenTest::scorePage() const {
    return *dynamic_cast<app::CScore*>(menu().page(classcontext::MainMenuPage::Score));
}

scores::CScoreSubject& ScoreScreenTest::unitScreen() const {
    auto* screen = dynamic_cast<scores::CScoreSubject*>(shownScreen());
    EXPECT_NE(screen, nullptr) << "the per-unit-test screen is not shown";
    return *screen;
}

scores::CScorePoint* ScoreScreenTest::switchToTally(scores::EntryMode mode) {
    auto* screen = dynamic_cast<scores::CScoreSubjectBase*>(shownScreen());
    auto* modes = screen ? screen->itemAs<QComboBox>(scores::kInputModeChoice) : nullptr;
    if (!modes) {
        ADD_FAILURE() << "no score screen with an input mode is shown";
        return nullptr;
    }
    modes->setCurrentIndex(mode - 1);
    settle();
    return dynamic_cast<scores::CScorePoint*>(shownScreen());
}

std::vector<TableRow> ScoreScreenTest::savedRows(const QString& table) {
    store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
    platform::xml::NodeList nodes;
    std::vector<TableRow> rows;
    if (!store::MyXmlRWApp::LoadXML(m_archive, u"class.xml"_qs, u"/クラス/T_"_qs + table + u"/R_"_qs + table, true,
                                    nodes)) {
        ADD_FAILURE() << "cannot read " << table.toStdString();
        return rows;
    }
    for (const platform::xml::Node& node : nodes) {
        rows.push_back(RowValues(node));
    }
    return rows;
}

void ScoreScreenTest::select(controls::CExGrid& grid, const QString& column, int row) {
    grid.SetCellSelection(column, row, 1, true);
}

void ScoreScreenTest::typeInto(controls::CExGrid& grid, const QString& column, int row, const QString& text) {
    select(grid, column, row);
    grid.setFocus();
    // The first key opens the cell's editor, which takes the focus and the other keys.
    const auto focused = [&grid]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : &grid;
    };
    for (const QChar c : text) {
        QTest::keyClicks(focused(), QString(c));
    }
    QTest::keyClick(focused(), Qt::Key_Return);
}

void ScoreScreenTest::pressKey(QWidget& widget, int key) {
    QTest::keyClick(&widget, static_cast<Qt::Key>(key));
}

void ScoreScreenTest::clickCell(controls::CExGrid& grid, const QString& column, int row) {
    controls::GridCell* target = grid.GetCell(column, row);
    ASSERT_NE(target, nullptr);
    grid.EnsureCellVisibleByName(column, row);
    const QPoint at = grid.GetCellOrigin(target) + QPoint(8, 8);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, at);
}

namespace {

void drag(QWidget& widget, QPoint from, QPoint by) {
    const auto send = [&widget](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The widget may follow the pointer: each step is given where the widget stands then.
    const QPoint origin = widget.mapToGlobal(QPoint());
    const QPoint halfway = origin + from + by / 2;
    send(QEvent::MouseMove, widget.mapFromGlobal(halfway), Qt::NoButton, Qt::LeftButton);
    const QPoint end = origin + from + by;
    send(QEvent::MouseMove, widget.mapFromGlobal(end), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, widget.mapFromGlobal(end), Qt::LeftButton, Qt::NoButton);
}

}  // namespace

void ScoreScreenTest::dragTitle(QWidget& keyboard, QPoint by) {
    drag(keyboard, QPoint(40, scores::kKeyboardFrame + 6), by);
}

void ScoreScreenTest::dragKey(platform::ui::Dialog& keyboard, int key, QPoint by) {
    QWidget* control = keyboard.item(key);
    ASSERT_NE(control, nullptr);
    drag(*control, QPoint(5, 5), by);
}

QString ScoreScreenTest::cell(const controls::CExGrid& grid, const QString& column, int row) {
    return grid.GetCellText(column, row).value_or(u"<none>"_qs);
}

QString ScoreScreenTest::rowTexts(const controls::CExGrid& grid, int row, const QStringList& columns) {
    QStringList texts;
    for (const QString& column : columns) {
        texts << cell(grid, column, row);
    }
    return texts.join(u'|');
}

QImage ScoreScreenTest::savePicture(QWidget& widget, const QString& name) {
    const QImage picture = widget.grab().toImage();
    picture.save(testOutputFolder(u"scores"_qs) + u'/' + name + u".png"_qs);
    return picture;
}

void ScoreScreenTest::expectLeavingRefusedAsAConflict(platform::ui::Dialog& screen) {
    const QString theirs = readEntry(m_archive, u"class.xml"_qs);
    m_prompts.answerMessage(platform::ui::IDYES).answerMessage();
    EXPECT_EQ(screen.send(app::WM_SCREEN_MAYCLOSE), -1);
    EXPECT_EQ(m_prompts.messages().back().text, QString::fromUtf16(store::kSaveConflictMessage));
    EXPECT_EQ(readEntry(m_archive, u"class.xml"_qs), theirs);
    m_prompts.answerMessage(platform::ui::IDNO);
    EXPECT_NE(screen.send(app::WM_SCREEN_MAYCLOSE), -1);
    EXPECT_EQ(readEntry(m_archive, u"class.xml"_qs), theirs);
}

}  // namespace tests
