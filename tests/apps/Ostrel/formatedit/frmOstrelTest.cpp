/*
 * Drives the format editor window through real widget events and checks the result in three
 * places: the session's record, the pixels on the canvases and the format files on disk. The
 * editor works on the fixture's session, so each test arranges the session first, opens the
 * window, and then reads the same session back. Canvas 0 is the cover and canvas 1 the unit price
 * sheet; figures are drawn in pixels and stored in millimetres, so expectations are converted with
 * the editor's own scale. Answers to message boxes are scripted before the action that raises
 * them. The tests that start from the menu window also register handlers for the modal windows
 * before the click that opens them.
 */
#include "EditorFixture.h"
#include "FormTesting.h"
#include "OnScreen.h"
#include "ScriptedMessages.h"
#include "apps/Ostrel/formatedit/FormatCanvas.h"
#include "apps/Ostrel/formatedit/frmGyoumuSel.h"
#include "apps/Ostrel/formatedit/frmInpText.h"
#include "apps/Ostrel/formatedit/frmOstrel.h"
#include "apps/Ostrel/formatedit/frmSyosikiSel.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using formtesting::child;
using formtesting::click;

namespace {

// Builds one mouse event at a canvas position and delivers it at once, so its effects can be
// checked on the next line. No real pointer moves.
void mouse(QWidget* canvas, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt's convention for the two button arguments: the held set still includes the button during
    // a press or a move but no longer on its release, while a move names no button as its cause. A
    // left drag's move is therefore NoButton with LeftButton held, and its release is LeftButton
    // with nothing held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), canvas->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(canvas, &event);
}

// Press, move in two steps and release with the left button.
void drag(QWidget* canvas, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    // The midpoint gives the canvas an intermediate position before the final one: a drag from
    // 50,60 to 150,120 passes through 100,90. Results must depend on the end points alone.
    mouse(canvas, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, modifiers);
    mouse(canvas, QEvent::MouseMove, to, Qt::LeftButton, modifiers);
    mouse(canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
}

// Fixture with one portrait format named 標準, already loaded into the session as if it had been
// picked for modification. The session and the format folder come from EditorFixture; tests change
// the session before calling open() where they need another start.
class FormatEditor : public ::testing::Test, public EditorFixture
{
protected:
    void SetUp() override
    {
        // The file has to exist under its name before editedName is set and the format is loaded,
        // because loading reads it back from the folder. YousiHoukou is 1 for portrait and becomes
        // 2 when optYoko is clicked.
        FmtRecord f = FormatFolder::sample();
        f.HyoSet2.YousiHoukou = 1;
        addFormat(QStringLiteral("標準"), f);
        session.editedName = QStringLiteral("標準");
        session.pickerMode = FormatEditorSession::Modify;
        ASSERT_EQ(session.loadEditedFormat(), 0);
        // The combos put a blank entry ahead of these, so index 1 is the first item and index 2
        // the second: on the cover, picking 2 yields 工事場所.
        session.coverItems = {QStringLiteral("工事名"), QStringLiteral("工事場所")};
        session.sheetItems = {QStringLiteral("名称"), QStringLiteral("規格")};
        // In twips, and comfortably above the smallest size the editor accepts, so the saved
        // rectangle itself is not enlarged.
        session.settings.windowRect = QRect(300, 300, 12000, 14000);
    }

    // Shows an editor on the fixture's session and lets pending events run, so that layout and
    // first painting are done before a test reads sizes or pixels. The caller owns the window; a
    // second one may be opened while the first still lives.
    std::unique_ptr<frmOstrel> open()
    {
        auto editor = std::make_unique<frmOstrel>(session);
        editor->show();
        QApplication::processEvents();
        return editor;
    }

    ScriptedMessages messages;
};

TEST_F(FormatEditor, OpensAtItsSavedPlaceNeverBelowItsMinimum)
{
    auto editor = open();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("帳表様式編集"));
    EXPECT_EQ(child<QLineEdit>(editor.get(), "txtName")->text(), QStringLiteral("標準"));
    EXPECT_TRUE(child<QRadioButton>(editor.get(), "optTate")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(editor.get(), "optHyosi")->isChecked());
    EXPECT_TRUE(editor->canvas(0)->isVisible());
    EXPECT_FALSE(editor->canvas(1)->isVisible());
    EXPECT_TRUE(editor->scale().portrait());
    EXPECT_EQ(editor->scale().width(), editor->canvas(0)->width());
    EXPECT_EQ(editor->screen(0).texts.size(), 2u);
    EXPECT_FALSE(session.modified);

    // Far below the minimum in both directions. The change reaches only the window opened next,
    // which must come up at 6400 by 7200 twips or more; the 15 twips allowed below that are one
    // pixel at 96 dpi, lost when twips are rounded to pixels.
    session.settings.windowRect = QRect(0, 0, 1000, 1000);
    auto small = open();
    const QRect twips = ui::windowRectTwips(small.get());
    EXPECT_GE(twips.width(), 6400 - 15);
    EXPECT_GE(twips.height(), 7200 - 15);
}

// The editor stores no state: closed maximised, it keeps the place it goes
// back to.
TEST_F(FormatEditor, TheEditorStandsStillOverTenMaximisedClosings)
{
    onscreen::expectStandsStillOverMaximisedClosings(
        {[this](const std::function<void(QWidget*)>& whileOpen) {
             auto editor = open();
             whileOpen(editor.get());
             editor->close();
         },
         [this] {
             // A callback and not a value, so that the rectangle is taken from the session as it
             // stands when asked for. The -1 fills the state's position, since this window has
             // none to compare.
             return onscreen::StoredPlace{-1, session.settings.windowRect};
         }});
}

TEST_F(FormatEditor, TheRightButtonPopsUpTheEditMenu)
{
    auto editor = open();
    // The right button pops up the 編集 menu.
    mouse(editor->canvas(0), QEvent::MouseButtonPress, {100, 100}, Qt::RightButton);
    // The press has already returned here with the menu still open, so the menu must pop up
    // without blocking; a blocking one would leave the test waiting inside the mouse event.
    auto* menu = editor->findChild<QMenu*>(QStringLiteral("mnuEdit"));
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

// The right button selects what it is on, as a left press does, before the
// 編集 menu opens: 削除 acted on what was selected before, so that after a
// click on one box a right-click on another and 削除 deleted the first.
TEST_F(FormatEditor, TheRightButtonSelectsWhatItIsOnBeforeItsMenu)
{
    auto editor = open();
    click(editor.get(), "optTanka");
    FormatCanvas* canvas = editor->canvas(1);
    const ScreenScale scale = editor->scale();
    click(editor.get(), "picCmd6");
    drag(canvas, {50, 60}, {150, 120});
    // The tool is picked again because it drops back to 0 after each figure; without this the
    // second drag would draw nothing.
    click(editor.get(), "picCmd6");
    drag(canvas, {250, 260}, {350, 320});
    const qsizetype drawn = session.fmt.TankaGraph.size();
    // Tells whether a box has its left edge at pixel column x. The smaller of the two X values is
    // used because point 1 need not be the left one, and the comparison allows for the rounding of
    // the conversion to millimetres.
    const auto boxAt = [&](int x) {
        for (const FmtGraph& g : std::as_const(session.fmt.TankaGraph)) {
            if (g.GKbn == 1 && std::abs(std::min(g.GX1, g.GX2) - x * scale.mmPerPixelX()) < 1e-3)
                return true;
        }
        return false;
    };
    // Both boxes must be there to begin with, or the later check that the second is gone would
    // pass without any deletion.
    ASSERT_TRUE(boxAt(50));
    ASSERT_TRUE(boxAt(250));

    click(editor.get(), "picCmd0");
    // Boxes are hit on their outline. 50,90 lies on the left edge of the first, which spans 60 to
    // 120 downwards, and 250,290 on the left edge of the second, spanning 260 to 320. The first is
    // selected by the left button, so the right press has to change the selection.
    mouse(canvas, QEvent::MouseButtonPress, {50, 90}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, {50, 90}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonPress, {250, 290}, Qt::RightButton);
    auto* menu = editor->findChild<QMenu*>(QStringLiteral("mnuEdit"));
    ASSERT_TRUE(menu->isVisible());
    QAction* del = editor->findChild<QAction*>(QStringLiteral("mnuDelete"));
    ASSERT_NE(del, nullptr);
    ASSERT_TRUE(del->isEnabled());
    // Clicks the entry where the menu draws it instead of triggering the action, so the command
    // runs by the path a user takes, with the selection the right press left behind.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(del).center());
    EXPECT_EQ(session.fmt.TankaGraph.size(), drawn - 1);
    EXPECT_TRUE(boxAt(50));
    EXPECT_FALSE(boxAt(250));

    // On nothing, nothing stays selected for the menu's commands.
    mouse(canvas, QEvent::MouseButtonPress, {50, 90}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, {50, 90}, Qt::LeftButton);
    ASSERT_TRUE(del->isEnabled());
    // 100,90 is inside the first box but off its outline, so it counts as empty ground: the
    // earlier selection is dropped and 削除 is greyed out.
    mouse(canvas, QEvent::MouseButtonPress, {100, 90}, Qt::RightButton);
    EXPECT_FALSE(del->isEnabled());
    menu->close();
}

TEST_F(FormatEditor, DrawsFiguresAndPlacesTexts)
{
    auto editor = open();
    click(editor.get(), "optTanka");
    ASSERT_EQ(editor->target(), 1);
    FormatCanvas* canvas = editor->canvas(1);
    const ScreenScale scale = editor->scale();
    const qsizetype graphsBefore = session.fmt.TankaGraph.size();

    // A box from right to left: the release point is point 1.
    child<QComboBox>(editor.get(), "cboWidth")->setCurrentIndex(2);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand for the editor to take the new width. Index 2 gives a width of 3, and at that width
    // the line style can no longer be chosen.
    emit child<QComboBox>(editor.get(), "cboWidth")->activated(2);
    EXPECT_FALSE(child<QComboBox>(editor.get(), "cboStyle")->isEnabled());
    click(editor.get(), "picCmd6");
    ASSERT_EQ(editor->tool(), 6);
    drag(canvas, {150, 120}, {50, 60});
    ASSERT_EQ(session.fmt.TankaGraph.size(), graphsBefore + 1);
    // The drag ran from 150,120 to 50,60, so the release supplies GX1 and GY1 and the press
    // supplies GX2.
    const FmtGraph box = session.fmt.TankaGraph.last();
    EXPECT_EQ(box.GKbn, 1);
    EXPECT_EQ(box.GDrawWidth, 3);
    EXPECT_NEAR(box.GX1, 50 * scale.mmPerPixelX(), 1e-3);
    EXPECT_NEAR(box.GY1, 60 * scale.mmPerPixelY(), 1e-3);
    EXPECT_NEAR(box.GX2, 150 * scale.mmPerPixelX(), 1e-3);
    EXPECT_TRUE(session.modified);
    EXPECT_EQ(editor->tool(), 0);
    EXPECT_TRUE(canvas->anythingAt({50, 90}));

    // An item name: the combo opens where the press was; Enter places it.
    click(editor.get(), "picCmd1");
    mouse(canvas, QEvent::MouseButtonPress, {200, 300}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, {200, 300}, Qt::LeftButton);
    auto* item = child<QComboBox>(editor.get(), "cboItem1");
    ASSERT_TRUE(item->isVisible());
    EXPECT_EQ(item->pos(), QPoint(200, 300));
    EXPECT_EQ(item->itemText(1), QStringLiteral("名称"));
    // Typed text need not be one of the listed items. It is stored as fixed text, with TKbn 0 and
    // the words in TText, whereas a data item has TKbn 1 and its name in TDatMei.
    item->lineEdit()->setText(QStringLiteral("合計"));
    QTest::keyClick(item->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(item->isVisible());
    const FmtText text = session.fmt.TankaText.last();
    EXPECT_EQ(text.TKbn, 0);
    EXPECT_EQ(text.TText, QStringLiteral("合計"));
    EXPECT_EQ(text.TName, QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_EQ(text.TSize, 11);
    EXPECT_NEAR(text.TX, 200 * scale.mmPerPixelX(), 1e-3);
    EXPECT_NEAR(text.TY, 300 * scale.mmPerPixelY(), 1e-3);
    EXPECT_EQ(editor->tool(), 0);

    // Right after, the line tool starts a line.
    const qsizetype texts = session.fmt.TankaText.size();
    click(editor.get(), "picCmd3");
    // 80 pixels across but only 20 down: the line is stored level, with GY2 taking the value of
    // GY1.
    drag(canvas, {300, 400}, {380, 420});
    EXPECT_EQ(session.fmt.TankaGraph.last().GKbn, 0);
    EXPECT_NEAR(session.fmt.TankaGraph.last().GY2, session.fmt.TankaGraph.last().GY1, 1e-6);

    // A data item on the cover takes a pick; an empty pick places nothing.
    click(editor.get(), "optHyosi");
    click(editor.get(), "picCmd2");
    mouse(editor->canvas(0), QEvent::MouseButtonPress, {40, 500}, Qt::LeftButton);
    mouse(editor->canvas(0), QEvent::MouseButtonRelease, {40, 500}, Qt::LeftButton);
    auto* data = child<QComboBox>(editor.get(), "cboData0");
    ASSERT_TRUE(data->isVisible());
    EXPECT_FALSE(data->isEditable());
    emit data->activated(2);
    EXPECT_EQ(session.fmt.HyoshiText.last().TKbn, 1);
    EXPECT_EQ(session.fmt.HyoshiText.last().TDatMei, QStringLiteral("工事場所"));
    const qsizetype cover = session.fmt.HyoshiText.size();
    click(editor.get(), "picCmd2");
    mouse(editor->canvas(0), QEvent::MouseButtonPress, {40, 550}, Qt::LeftButton);
    mouse(editor->canvas(0), QEvent::MouseButtonRelease, {40, 550}, Qt::LeftButton);
    // Index 0 is the blank entry. The pick is accepted without a word, and the cover keeps the
    // number of texts it had.
    emit data->activated(0);
    EXPECT_EQ(session.fmt.HyoshiText.size(), cover);
    EXPECT_EQ(session.fmt.TankaText.size(), texts);
}

TEST_F(FormatEditor, SelectsMovesAndReshapesWithTheMouse)
{
    // Cleared so that the box drawn below is the only thing a press can hit, and last() is sure to
    // be that box.
    session.fmt.TankaGraph.clear();
    session.fmt.TankaText.clear();
    auto editor = open();
    click(editor.get(), "optTanka");
    FormatCanvas* canvas = editor->canvas(1);
    click(editor.get(), "picCmd6");
    drag(canvas, {50, 60}, {150, 120});
    const ScreenScale scale = editor->scale();

    // A press on the outline selects the box and shows its handles; inside
    // it selects nothing.
    mouse(canvas, QEvent::MouseButtonPress, {50, 90}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, {50, 90}, Qt::LeftButton);
    EXPECT_EQ(session.selection.kind, OstrelSub2::kGraph);
    EXPECT_EQ(canvas->overlay().pixelColor(50, 90), QColor(Qt::red));
    // Row 59 is one pixel above the top edge at 60, and column 100 is halfway between 50 and 150.
    // Red here can only come from the handle in the middle of that edge, not from the outline.
    EXPECT_EQ(canvas->overlay().pixelColor(100, 59), QColor(Qt::red));
    mouse(canvas, QEvent::MouseButtonPress, {100, 90}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, {100, 90}, Qt::LeftButton);
    EXPECT_TRUE(session.selection.isEmpty());
    EXPECT_EQ(canvas->overlay().pixelColor(50, 90).alpha(), 0);

    // A drag moves it and drops the selection.
    session.modified = false;
    // The pointer travels 20 right and 10 down, and both corners follow: 50,60 to 150,120 becomes
    // 70,70 to 170,130.
    drag(canvas, {50, 90}, {70, 100});
    const FmtGraph moved = session.fmt.TankaGraph.last();
    EXPECT_NEAR(moved.GX1, 70 * scale.mmPerPixelX(), 1e-3);
    EXPECT_NEAR(moved.GY1, 70 * scale.mmPerPixelY(), 1e-3);
    EXPECT_NEAR(moved.GX2, 170 * scale.mmPerPixelX(), 1e-3);
    EXPECT_TRUE(session.modified);
    EXPECT_TRUE(session.selection.isEmpty());
    EXPECT_TRUE(canvas->anythingAt({70, 100}));
    EXPECT_FALSE(canvas->anythingAt({50, 90}));

    // Shift+drag pulls the corner nearer the pointer.
    drag(canvas, {170, 100}, {200, 110}, Qt::ShiftModifier);
    const FmtGraph reshaped = session.fmt.TankaGraph.last();
    EXPECT_NEAR(reshaped.GX1, 70 * scale.mmPerPixelX(), 1e-3);
    EXPECT_NEAR(reshaped.GX2, 200 * scale.mmPerPixelX(), 1e-3);
    EXPECT_NEAR(reshaped.GY2, 140 * scale.mmPerPixelY(), 1e-3);
}

TEST_F(FormatEditor, OrientationAndGridRedrawAtOnce)
{
    auto editor = open();
    // Taken before the switch, because the scale is replaced with the orientation. Landscape
    // shrinks the sheet to about 0.707 of the portrait scale.
    const double pxPortrait = editor->scale().px();
    click(editor.get(), "optYoko");
    EXPECT_EQ(session.fmt.HyoSet2.YousiHoukou, 2);
    EXPECT_FALSE(editor->scale().portrait());
    EXPECT_NEAR(editor->scale().px(), pxPortrait * 11907.0 / 16840.0, 1e-9);
    EXPECT_TRUE(session.modified);

    // The grid with no pitch draws nothing; with one it draws light grey.
    const QColor grey(224, 224, 224);
    session.settings.gridPitch = 0;
    editor->findChild<QAction*>(QStringLiteral("mnuGridOn"))->trigger();
    EXPECT_TRUE(session.settings.gridShown);
    // Column of the first vertical grid line for a pitch of 10 mm, in the landscape scale now in
    // force. The same pixel is probed without a pitch, with one, and with the grid off, so only
    // the grid can account for its change.
    const int x = int(std::lround(10 * editor->scale().px()));
    EXPECT_NE(editor->canvas(0)->layer().pixelColor(x, 3), grey);
    session.settings.gridPitch = 10;
    // Writing the setting directly does not repaint anything, unlike the menu commands, which
    // redraw by themselves as the grid-off check below relies on.
    editor->redisplay();
    EXPECT_EQ(editor->canvas(0)->layer().pixelColor(x, 3), grey);
    editor->findChild<QAction*>(QStringLiteral("mnuGridOff"))->trigger();
    EXPECT_NE(editor->canvas(0)->layer().pixelColor(x, 3), grey);
}

TEST_F(FormatEditor, ClosingAsksOnlyWhenThereIsSomethingToSave)
{
    {
        auto editor = open();
        editor->close();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(messages.count(), 0);
        // The settings go to Fmt.ini on every close.
        QStringList rect;
        ProfileUty::GetIniValues({session.settings.settingsFile, QStringLiteral("Form"),
                                  QStringLiteral("SetLTWH")},
                                 rect);
        EXPECT_EQ(rect.size(), 4);
    }
    {
        session.modified = false;
        auto editor = open();
        click(editor.get(), "optYoko");
        // The answer is queued first because close() asks the question before it returns. Cancel
        // leaves the window open with its change unsaved, so the second close asks again and Yes
        // can still save it.
        messages.answer(vbCancel);
        editor->close();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("書式設定を終了します\nデータを保存しますか？"));
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("保存確認"));
        EXPECT_TRUE(editor->isVisible());
        messages.answer(vbYes);
        editor->close();
        EXPECT_FALSE(editor->isVisible());
        FmtRecord saved;
        // Read back from the file and not from the session, which would hold the new orientation
        // whether or not it had been written.
        ASSERT_EQ(OstrelSub::LoadFormatInto(formats.path(), QStringLiteral("標準"), saved), 0);
        EXPECT_EQ(saved.HyoSet2.YousiHoukou, 2);
    }
}

TEST_F(FormatEditor, AFreshCopyLeftWithNoIsRemoved)
{
    ASSERT_EQ(session.copyFormat(QStringLiteral("標準"), QStringLiteral("写し")), 0);
    session.editedName = QStringLiteral("写し");
    // This mode marks the file as a copy made for this editing, and it decides what No means on
    // closing: the copy is deleted. After a plain Modify, No leaves the file in place.
    session.pickerMode = FormatEditorSession::CopyThenModify;
    auto editor = open();
    messages.answer(vbNo);
    editor->close();
    // Nothing was edited here, yet the question comes: an untouched copy still has to be kept or
    // thrown away.
    EXPECT_EQ(messages.count(), 1);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(QFile::exists(formats.file(QStringLiteral("写し"))));
    EXPECT_TRUE(QFile::exists(formats.file(QStringLiteral("標準"))));
}

TEST_F(FormatEditor, AFailedSaveKeepsTheWindowAndTheEdits)
{
    auto editor = open();
    click(editor.get(), "picCmd5");
    drag(editor->canvas(0), {10, 10}, {90, 40});
    // Counts the figure just drawn, so the file, which has not been saved since, holds one fewer.
    const qsizetype graphs = session.fmt.HyoshiGraph.size();
    // The file loses the row the table body is written into.
    {
        // The block closes this connection before the editor tries to save to the same file.
        db::Database file = formats.open(QStringLiteral("標準"));
        FormatFolder::check(file.execute(QStringLiteral("DELETE FROM 表設定２")));
    }
    messages.answer(vbYes);
    editor->close();
    EXPECT_TRUE(messages.anyContains(QStringLiteral("ﾃﾞｰﾀの書込みに失敗しました")));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(session.fmt.HyoshiGraph.size(), graphs);
    FmtRecord onDisk;
    (void)OstrelSub::LoadFormatInto(formats.path(), QStringLiteral("標準"), onDisk);
    // The cover figures on disk are still the old ones: the failed save left no half-written
    // format behind. The load's own result is ignored because the deleted row may make it fail,
    // and only the figures matter here.
    EXPECT_EQ(onDisk.HyoshiGraph.size(), graphs - 1);

    messages.answer(vbNo);
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(QFile::exists(formats.file(QStringLiteral("標準"))));
}

TEST_F(FormatEditor, CopyDrawAndSaveFromTheMenu)
{
    // cmdSel is clicked below without choosing in the list, so this decides which format the
    // picker offers for copying.
    session.settings.currentFormat = QStringLiteral("標準");
    frmGyoumuSel menu(session);
    menu.show();
    // Each handler is registered before the click that opens its window, since that click returns
    // only when the modal window has closed. The name input opens inside cmdSel's click and is
    // registered ahead of it; the editor opens after the picker is done, so its handler can be
    // registered once that click has returned.
    whenShown<frmSyosikiSel>([](frmSyosikiSel* picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("複写後修正"));
        whenShown<frmInpText>([](frmInpText* input) {
            child<QLineEdit>(input, "txtText")->setText(QStringLiteral("新しい様式"));
            click(input, "cmdOK");
        });
        click(picker, "cmdSel");
        whenShown<frmOstrel>([](frmOstrel* editor) {
            EXPECT_EQ(child<QLineEdit>(editor, "txtName")->text(), QStringLiteral("新しい様式"));
            click(editor, "optTanka");
            click(editor, "picCmd6");
            drag(editor->canvas(1), {20, 20}, {120, 80});
            click(editor, "optYoko");
            click(editor, "cmdClose");
        });
    });
    // Queued before the menu is touched, as the single click below runs through the picker, the
    // name input, the editor and the save question.
    messages.answer(vbYes);
    click(&menu, "cmdCpyUpdate");
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(OstrelSub::ListFormats(formats.path()).contains(QStringLiteral("新しい様式")));
    FmtRecord saved;
    ASSERT_EQ(OstrelSub::LoadFormatInto(formats.path(), QStringLiteral("新しい様式"), saved), 0);
    // The copy starts with the sample's figures and gains just the one box drawn in the editor.
    EXPECT_EQ(saved.TankaGraph.size(), FormatFolder::sample().TankaGraph.size() + 1);
    EXPECT_EQ(saved.HyoSet2.YousiHoukou, 2);
}

TEST_F(FormatEditor, AFormatThatDoesNotLoadIsNotEdited)
{
    addFormat(QStringLiteral("壊"));
    {
        db::Database file = formats.open(QStringLiteral("壊"));
        // With one of its tables gone the file is still listed by name, but loading it fails.
        FormatFolder::check(file.execute(QStringLiteral("DROP TABLE 単価表グラフ")));
    }
    session.settings.currentFormat = QStringLiteral("標準");
    frmGyoumuSel menu(session);
    menu.show();
    whenShown<frmSyosikiSel>([](frmSyosikiSel* picker) {
        auto* list = child<QListWidget>(picker, "lstSyosiki");
        list->setCurrentItem(list->findItems(QStringLiteral("壊"), Qt::MatchExactly).first());
        click(picker, "cmdSel");
    });
    click(&menu, "cmdUpdate");
    EXPECT_TRUE(messages.anyContains(QStringLiteral("書式を読めません")));
    // The menu hides once an edit has gone through; after a failed load it stays, ready for
    // another choice, and no editor or picker is left open over it.
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

namespace {

TEST_F(FormatEditor, MissingItemListsWarnAndTheEditorOpensWithoutThem)
{
    // The cover's item list is read from this file on the way to the editor, replacing the two
    // items SetUp put in the session. It must be gone before the menu is used.
    ASSERT_TRUE(QFile::remove(formats.path() + QStringLiteral("/Hys.dat")));
    session.settings.currentFormat = QStringLiteral("標準");
    frmGyoumuSel menu(session);
    menu.show();
    // The checks inside the handler run only if the editor appears, so this flag keeps the test
    // from passing when it never opens.
    bool edited = false;
    whenShown<frmSyosikiSel>([&edited](frmSyosikiSel* picker) {
        click(picker, "cmdSel");
        whenShown<frmOstrel>([&edited](frmOstrel* editor) {
            edited = true;
            // Only the blank entry remains for the cover, while the sheet's combo keeps its blank
            // and two items: one missing list does not affect the other.
            EXPECT_EQ(child<QComboBox>(editor, "cboItem0")->count(), 1);
            EXPECT_EQ(child<QComboBox>(editor, "cboItem1")->count(), 3);
            click(editor, "cmdClose");
        });
    });
    click(&menu, "cmdUpdate");
    EXPECT_TRUE(edited);
    EXPECT_TRUE(messages.anyContains(QStringLiteral("Hys.dat")));
    EXPECT_EQ(messages.shown().first().icon, msg::Icon::Exclamation);
    // The items from SetUp must not survive, or the editor would offer names that no list
    // supplied.
    EXPECT_TRUE(session.coverItems.isEmpty());
}

} // namespace
