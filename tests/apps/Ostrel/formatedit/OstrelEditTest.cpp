/*
 * Covers the editing of a print format's figures and texts, first through the OstrelEdit functions
 * alone and then through the editor window with its menus, mouse and dialogs. Elements are stored
 * in millimetres in the session's format, and a parallel list holds their pixel values, so an edit
 * has to change both at the same index. Sheet 0 is the cover (Hyoshi) and sheet 1 the table sheet
 * (Tanka). Selection, clipboard and the modified flag live in the session, and commands, dialogs
 * and the question on closing follow from them. A selection must be taken before a command uses
 * it, and cutting, pasting or applying a change ends it.
 */
#include "apps/Ostrel/formatedit/OstrelEdit.h"

#include "EditorFixture.h"
#include "FormTesting.h"
#include "OnScreen.h"
#include "ScriptedMessages.h"
#include "apps/Ostrel/formatedit/FormatCanvas.h"
#include "apps/Ostrel/formatedit/frmFooter.h"
#include "apps/Ostrel/formatedit/frmHaiti.h"
#include "apps/Ostrel/formatedit/frmHeader.h"
#include "apps/Ostrel/formatedit/frmHyoSet.h"
#include "apps/Ostrel/formatedit/frmOstrel.h"
#include "apps/Ostrel/formatedit/frmPitchInp.h"
#include "apps/Ostrel/formatedit/frmPropertySet.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using formtesting::child;
using formtesting::click;
using namespace OstrelSub2;

namespace {

// Kind 0 is a line and kind 1 a box, both given by two opposite points. Kind 2 is a circle with
// its centre in the first point and its radius in r; its second point stays 0.
FmtGraph figure(qint32 kind, float x1, float y1, float x2, float y2, float r = 0)
{
    FmtGraph g;
    g.GKbn = kind;
    g.GX1 = x1;
    g.GY1 = y1;
    g.GX2 = x2;
    g.GY2 = y2;
    g.GR = r;
    return g;
}

// A selection carries the index together with copies of the element in millimetres and in pixels.
// It goes stale when the list changes, so the tests build a new one before each command that needs
// it.
Selection selected(const QList<FmtGraph>& graphs, int index, const ScreenScale& scale)
{
    Selection s;
    s.kind = kGraph;
    s.index = index;
    s.graph = graphs[index];
    s.graphScreen = GraphToScreen(s.graph, scale);
    return s;
}

// The counterpart for texts, filling text and textScreen in place of the graph members.
Selection selectedText(const QList<FmtText>& texts, int index, const ScreenScale& scale)
{
    Selection s;
    s.kind = kText;
    s.index = index;
    s.text = texts[index];
    s.textScreen = TextToScreen(s.text, scale);
    return s;
}

// A layout scaled 3 px/mm across and 4 px/mm down, so that a mix-up of the
// two scales shows.
class EditLogic : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An A4 page of 210 × 297 mm becomes 630 × 1188 px, so a point at (10, 50) mm lies at (30,
        // 200) px.
        scale = ScreenScale(int(210 * 3), int(297 * 4), 1, 15, 15);
        FmtRecord& f = session.fmt;
        // The tests address these by index: 0 is a line rising to the right, 1 a circle of radius
        // 10, 2 a box drawn from right to left. The negative extents are there to show whether a
        // direction survives.
        f.HyoshiGraph = {figure(0, 10, 50, 60, 20), figure(2, 100, 100, 0, 0, 10),
                         figure(1, 30, 40, 20, 90)};
        FmtText t;
        t.TKbn = 1;
        t.TDatMei = QStringLiteral("工事名");
        t.TName = QStringLiteral("ＭＳ 明朝");
        t.TSize = 12;
        t.THPos = 2;
        t.TX = 150;
        t.TY = 80;
        f.HyoshiText = {t};
        // Fills the pixel lists in the order of the format's lists; from here on the edit
        // functions keep the two in step.
        GraphsToScreen(f.HyoshiGraph, scale, screen.graphs);
        TextsToScreen(f.HyoshiText, scale, screen.texts);
    }

    FormatEditorSession session;
    ScreenScale scale;
    LayoutOnScreen screen;
};

TEST_F(EditLogic, ClipboardKeepsCutElementUntilADeleteEmptiesIt)
{
    // Cut the line: it leaves its list and its screen values, later ones move up.
    session.selection = selected(session.fmt.HyoshiGraph, 0, scale);
    ASSERT_TRUE(OstrelEdit::cutSelection(session, 0, screen));
    ASSERT_EQ(session.fmt.HyoshiGraph.size(), 2);
    // The circle, formerly at index 1, has moved up into the place of the line.
    EXPECT_EQ(session.fmt.HyoshiGraph[0].GKbn, 2);
    EXPECT_EQ(screen.graphs.size(), 2u);
    ASSERT_TRUE(session.clipboard);
    EXPECT_EQ(session.clipboard->kind, kGraph);
    EXPECT_TRUE(session.selection.isEmpty());
    EXPECT_TRUE(session.modified);

    // Paste twice onto the sheet: two identical elements on one spot, the
    // clipboard still full.
    EXPECT_EQ(OstrelEdit::paste(session, 1, scale, screen), kGraph);
    EXPECT_EQ(OstrelEdit::paste(session, 1, scale, screen), kGraph);
    // This list was empty before, so both entries come from the clipboard. The landing spot is
    // fixed and does not shift for an element already lying there.
    ASSERT_EQ(session.fmt.TankaGraph.size(), 2);
    EXPECT_FLOAT_EQ(session.fmt.TankaGraph[0].GX1, session.fmt.TankaGraph[1].GX1);
    EXPECT_FLOAT_EQ(session.fmt.TankaGraph[0].GY2, session.fmt.TankaGraph[1].GY2);
    EXPECT_TRUE(session.clipboard);

    // Deleting another element empties the clipboard; nothing to paste then.
    session.selection = selected(session.fmt.HyoshiGraph, 0, scale);
    // The selection above was built anew, because index 0 means the circle since the cut.
    ASSERT_TRUE(OstrelEdit::deleteSelection(session, 0, screen));
    EXPECT_FALSE(session.clipboard);
    EXPECT_EQ(OstrelEdit::paste(session, 0, scale, screen), kNothing);

    // Copy keeps the selection.
    session.selection = selected(session.fmt.HyoshiGraph, 0, scale);
    EXPECT_TRUE(OstrelEdit::copySelection(session));
    EXPECT_FALSE(session.selection.isEmpty());
    // Three figures less the cut line and the deleted circle leave the box, and copying takes
    // nothing away.
    EXPECT_EQ(session.fmt.HyoshiGraph.size(), 1);

    // Nothing selected: nothing is cut or copied.
    session.selection = {};
    EXPECT_FALSE(OstrelEdit::cutSelection(session, 0, screen));
    EXPECT_FALSE(OstrelEdit::copySelection(session));
}

TEST_F(EditLogic, PastePlacesEachKindInTheTopLeftCorner)
{
    // The expected values are pixels turned back into millimetres: 2 px are 2/3 mm across but 2/4
    // mm down. The line's extent of +50 and -30 is then added to its first point, so its second
    // point ends at y = -29.5, above the paper, and is not pulled back.
    struct Case
    {
        int index;
        double x1, y1, x2, y2; // expected mm
    } cases[] = {
        // Line from (10, 50) to (60, 20): first point at 2 px, direction kept.
        {0, 2.0 / 3, 2.0 / 4, 2.0 / 3 + 50, 2.0 / 4 - 30},
        // Circle of radius 10 mm (40 px down): centre at (40 px, 40 px).
        {1, 40.0 / 3, 10, 40.0 / 3, 10},
        // Box drawn from its lower right corner keeps its direction.
        {2, 2.0 / 3, 2.0 / 4, 2.0 / 3 - 10, 2.0 / 4 + 50},
    };
    for (const Case& c : cases) {
        session.selection = selected(session.fmt.HyoshiGraph, c.index, scale);
        ASSERT_TRUE(OstrelEdit::copySelection(session));
        ASSERT_EQ(OstrelEdit::paste(session, 1, scale, screen), kGraph);
        // Pasting appends, so the newest element is the last one. The reference is taken anew in
        // each round because a further paste may move the list's storage.
        const FmtGraph& g = session.fmt.TankaGraph.last();
        EXPECT_NEAR(g.GX1, c.x1, 1e-3) << c.index;
        EXPECT_NEAR(g.GY1, c.y1, 1e-3) << c.index;
        // A circle is compared by its radius; the x2 and y2 of its case are not looked at.
        if (g.GKbn == 2) {
            EXPECT_NEAR(g.GR, 10, 1e-3);
        } else {
            EXPECT_NEAR(g.GX2, c.x2, 1e-3) << c.index;
            EXPECT_NEAR(g.GY2, c.y2, 1e-3) << c.index;
        }
    }

    // A text keeps its font, alignment and item; its anchor goes to (2, 2).
    session.selection = selectedText(session.fmt.HyoshiText, 0, scale);
    ASSERT_TRUE(OstrelEdit::copySelection(session));
    ASSERT_EQ(OstrelEdit::paste(session, 1, scale, screen), kText);
    const FmtText& t = session.fmt.TankaText.last();
    EXPECT_EQ(t.TDatMei, QStringLiteral("工事名"));
    EXPECT_EQ(t.THPos, 2);
    EXPECT_EQ(t.TName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_NEAR(t.TX, 2.0 / 3, 1e-3);
    EXPECT_NEAR(t.TY, 0.5, 1e-3);
    // The text is right-aligned at its anchor, so after pasting at 2 px its box ends at 2 and
    // extends to the left.
    EXPECT_DOUBLE_EQ(screen.texts.back().box.right(), 2.0);
}

TEST_F(EditLogic, PositionValuesGoBackPerKind)
{
    // A line opens with its signed extent and keeps it through OK.
    session.selection = selected(session.fmt.HyoshiGraph, 0, scale);
    OstrelEdit::Placement p = OstrelEdit::placementOf(session.selection);
    // The extent is second point minus first: 60 - 10 is 50 and 20 - 50 is -30. The sign is kept,
    // as it tells which way the line runs.
    EXPECT_FLOAT_EQ(p.width, 50);
    EXPECT_FLOAT_EQ(p.height, -30);
    p.x = 5;
    OstrelEdit::applyPlacement(session, 0, p, scale, screen);
    const FmtGraph& line = session.fmt.HyoshiGraph[0];
    EXPECT_FLOAT_EQ(line.GX1, 5);
    // The second point is rebuilt from position and extent: 5 + 50 gives 55, and 50 - 30 leaves y
    // at 20. Moving x therefore shifts the line without stretching it.
    EXPECT_FLOAT_EQ(line.GX2, 55);
    EXPECT_FLOAT_EQ(line.GY2, 20);
    EXPECT_NEAR(screen.graphs[0].x1, 15, 0.01);
    // Applying ends the selection, so the next element has to be selected before placementOf is
    // called again.
    EXPECT_TRUE(session.selection.isEmpty());

    // A circle: its centre and radius, the radius on screen in the vertical scale.
    session.selection = selected(session.fmt.HyoshiGraph, 1, scale);
    p = OstrelEdit::placementOf(session.selection);
    EXPECT_FLOAT_EQ(p.radius, 10);
    p.radius = 20;
    p.width = 99; // not used for a circle
    OstrelEdit::applyPlacement(session, 0, p, scale, screen);
    EXPECT_FLOAT_EQ(session.fmt.HyoshiGraph[1].GR, 20);
    EXPECT_FLOAT_EQ(session.fmt.HyoshiGraph[1].GX2, 0);
    // 20 mm at 4 px/mm down gives 80; the horizontal scale would have given 60.
    EXPECT_NEAR(screen.graphs[1].r, 80, 0.01);

    // A text: its anchor only.
    session.selection = selectedText(session.fmt.HyoshiText, 0, scale);
    p = OstrelEdit::placementOf(session.selection);
    EXPECT_FLOAT_EQ(p.x, 150);
    p.y = 10;
    OstrelEdit::applyPlacement(session, 0, p, scale, screen);
    EXPECT_FLOAT_EQ(session.fmt.HyoshiText[0].TY, 10);
    EXPECT_NEAR(screen.texts[0].y, 40, 0.01);
}

TEST_F(EditLogic, TableBodyIsTakenBackWithItsCornersInOrder)
{
    FmtHyoSet2 table;
    table.TX1 = 15;
    table.TY1 = 35;
    table.TX2 = 195;
    table.TY2 = 280;
    // The table's body is presented as an ordinary box figure, so the tools for figures can move
    // and reshape it.
    const FmtGraph box = OstrelEdit::tableBodyBox(table);
    EXPECT_EQ(box.GKbn, 1);
    EXPECT_EQ(box.GFillStyle, 1);
    EXPECT_EQ(box.GFillColor, 0xFFFF00);
    // Reshaped past the opposite corner.
    OstrelEdit::takeTableBody(table, figure(1, 200, 290, 10, 30));
    // The smaller coordinate of each pair becomes the top left corner: x 200 and 10 are stored as
    // 10 and 200, y 290 and 30 as 30 and 290.
    EXPECT_FLOAT_EQ(table.TX1, 10);
    EXPECT_FLOAT_EQ(table.TY1, 30);
    EXPECT_FLOAT_EQ(table.TX2, 200);
    EXPECT_FLOAT_EQ(table.TY2, 290);
}

void mouse(QWidget* canvas, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    // Follows Qt's convention for mouse events: a release no longer lists the button as held, and
    // a move names no button of its own but reports the held one. Code that checks for dragging
    // depends on that difference.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), canvas->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    // sendEvent delivers at once, so the canvas has handled the event when this returns and the
    // tests can check the result directly.
    QApplication::sendEvent(canvas, &event);
}

class EditWindow : public ::testing::Test, public EditorFixture
{
protected:
    void SetUp() override
    {
        FmtRecord f = FormatFolder::sample();
        f.HyoSet2.YousiHoukou = 1;
        f.TankaGraph = {figure(0, 20, 290, 190, 290)};
        addFormat(QStringLiteral("標準"), f);
        // The name of the format to edit has to be set, and the format added to the folder, before
        // loadEditedFormat() can find it. 0 means it was loaded.
        session.editedName = QStringLiteral("標準");
        session.pickerMode = FormatEditorSession::Modify;
        ASSERT_EQ(session.loadEditedFormat(), 0);
        session.settings.windowRect = QRect(300, 300, 12000, 14000);
        editor = std::make_unique<frmOstrel>(session);
        editor->show();
        // The window is laid out before any test asks for pixel positions or the scale.
        QApplication::processEvents();
    }

    QAction* action(const char* name) const
    {
        // Actions are found by their object names; a name that does not exist comes back as null.
        return editor->findChild<QAction*>(QString::fromLatin1(name));
    }

    // Presses on the outline of the cover's box and lets go.
    void selectCoverBox()
    {
        const GraphOnScreen& s = editor->screen(0).graphs[0];
        // The middle of the edge at y1, away from the corners. Pressing and releasing on one spot
        // selects the box without moving it or marking the format as modified.
        const QPoint on(int((s.x1 + s.x2) / 2), int(s.y1));
        mouse(editor->canvas(0), QEvent::MouseButtonPress, on, Qt::LeftButton);
        mouse(editor->canvas(0), QEvent::MouseButtonRelease, on, Qt::LeftButton);
    }

    // Declared before editor, so the editor is destroyed first and messages is still there while
    // it goes.
    ScriptedMessages messages;
    std::unique_ptr<frmOstrel> editor;
};

TEST_F(EditWindow, EditCommandsFollowTheSelectionAndTheClipboard)
{
    // With nothing selected and an empty clipboard the edit commands are off. Properties stays on,
    // because without a selection it sets the defaults for new figures.
    EXPECT_FALSE(action("mnuCut")->isEnabled());
    EXPECT_FALSE(action("mnuPaste")->isEnabled());
    EXPECT_TRUE(action("mnuProperty")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(editor.get(), "cmdPreview")->isEnabled());

    selectCoverBox();
    ASSERT_FALSE(session.selection.isEmpty());
    for (const char* name : {"mnuCut", "mnuCopy", "mnuDelete", "mnuArrange"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    action("mnuCopy")->trigger();
    EXPECT_TRUE(action("mnuPaste")->isEnabled());
    EXPECT_FALSE(session.modified);

    // Ctrl+V on the sheet: the box lands in the corner; nothing is selected.
    click(editor.get(), "optTanka");
    action("mnuPaste")->trigger();
    // The sheet's own line from SetUp plus the pasted box.
    ASSERT_EQ(session.fmt.TankaGraph.size(), 2);
    EXPECT_EQ(editor->screen(1).graphs.size(), 2u);
    EXPECT_DOUBLE_EQ(editor->screen(1).graphs[1].x1, 2);
    // The canvas must find the new figure as well, not just the list of pixel values.
    EXPECT_TRUE(editor->canvas(1)->anythingAt(QPoint(2, 2)));
    EXPECT_FALSE(action("mnuCut")->isEnabled());
    EXPECT_TRUE(session.modified);

    // Position without a selection only says so.
    EXPECT_FALSE(action("mnuArrange")->isEnabled());
    // Called directly, since the disabled action could not reach the message.
    editor->arrange();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("要素が指定されていません"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("位置設定"));

    // Delete empties the clipboard.
    click(editor.get(), "optHyosi");
    selectCoverBox();
    action("mnuDelete")->trigger();
    EXPECT_TRUE(session.fmt.HyoshiGraph.isEmpty());
    EXPECT_FALSE(action("mnuPaste")->isEnabled());
}

TEST_F(EditWindow, PositionDialogWritesTheSelectedFigureAndCancelChangesNothing)
{
    selectCoverBox();
    // The reaction to the dialog is arranged before the action is triggered, as the checks right
    // after the trigger rely on the dialog being closed again.
    whenShown<frmHaiti>([](frmHaiti* d) { click(d, "cmdCancel"); });
    action("mnuArrange")->trigger();
    EXPECT_FLOAT_EQ(session.fmt.HyoshiGraph[0].GX1, 20);
    EXPECT_FALSE(session.modified);

    selectCoverBox();
    whenShown<frmHaiti>([](frmHaiti* d) {
        // The radius applies to circles, so its box is disabled while a box figure is selected.
        EXPECT_FALSE(child<QLineEdit>(d, "txtRadius")->isEnabled());
        child<QLineEdit>(d, "txtX")->setText(QStringLiteral("30"));
        click(d, "cmdOK");
    });
    action("mnuArrange")->trigger();
    const FmtGraph& box = session.fmt.HyoshiGraph[0];
    EXPECT_FLOAT_EQ(box.GX1, 30);
    // Only x was typed, yet the right edge moves along: the width of 170 is kept, and 30 + 170 is
    // 200.
    EXPECT_FLOAT_EQ(box.GX2, 200);
    EXPECT_TRUE(session.modified);
    EXPECT_FALSE(action("mnuArrange")->isEnabled());
}

TEST_F(EditWindow, PropertiesGoToTheSelectedFigureOrBecomeTheDefaults)
{
    // Nothing selected: the defaults change and the toolbox shows them.
    whenShown<frmPropertySet>([](frmPropertySet* d) {
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user,
        // so the signal is emitted by hand for the dialog to notice the choice.
        auto* width = child<QComboBox>(d, "lstWidth");
        width->setCurrentIndex(2);
        emit width->activated(2);
        click(d, "cmdOK");
    });
    action("mnuProperty")->trigger();
    // List entry 2 stands for width 3, as the list starts at width 1. The defaults belong to the
    // settings and not to the format, so modified stays false.
    EXPECT_EQ(session.settings.drawWidth, 3);
    EXPECT_EQ(child<QComboBox>(editor.get(), "cboWidth")->currentIndex(), 2);
    EXPECT_FALSE(session.modified);

    selectCoverBox();
    whenShown<frmPropertySet>([](frmPropertySet* d) {
        // The box's own values are shown: width 3, dotted style given up.
        EXPECT_EQ(child<QComboBox>(d, "lstFill")->currentIndex(), 4);
        auto* fill = child<QComboBox>(d, "lstFill");
        fill->setCurrentIndex(0);
        emit fill->activated(0);
        click(d, "cmdOK");
    });
    action("mnuProperty")->trigger();
    // With a figure selected, OK writes to that figure instead of the defaults, marks the format
    // as modified and ends the selection.
    EXPECT_EQ(session.fmt.HyoshiGraph[0].GFillStyle, 0);
    EXPECT_EQ(session.fmt.HyoshiGraph[0].GDrawStyle, 0);
    EXPECT_TRUE(session.modified);
    EXPECT_TRUE(session.selection.isEmpty());
}

// Each dialog of the editor opens in the middle of the screen, wherever the
// editor stands.
TEST_F(EditWindow, EveryDialogOpensCentred)
{
    // Taking a plain QDialog lets one function serve all the dialogs. It cancels each of them, so
    // the next command can follow.
    const auto centredThenCancel = [](QDialog* d) {
        onscreen::expectCentredAtFinalSize(d);
        click(d, "cmdCancel");
    };
    click(editor.get(), "optTanka");
    whenShown<frmHeader>(centredThenCancel);
    action("mnuHeader")->trigger();
    whenShown<frmFooter>(centredThenCancel);
    action("mnuFooter")->trigger();
    whenShown<frmHyoSet>(centredThenCancel);
    action("mnuTableDetail")->trigger();
    whenShown<frmPropertySet>(centredThenCancel);
    action("mnuProperty")->trigger();
    // The pitch is set while the grid is shown.
    action("mnuGridOn")->trigger();
    ASSERT_TRUE(action("mnuGridPitch")->isEnabled());
    whenShown<frmPitchInp>(centredThenCancel);
    action("mnuGridPitch")->trigger();
    // The box to be selected is on the cover, so the view changes back from the sheet first.
    click(editor.get(), "optHyosi");
    selectCoverBox();
    whenShown<frmHaiti>(centredThenCancel);
    action("mnuArrange")->trigger();
}

// 表名位置設定, フッタ設定 and 単価表本体の詳細設定 change the format through OK
// alone: ｷｬﾝｾﾙ, the title bar's close and Esc leave it as it was, even after
// typing, and closing the editor then asks nothing.
TEST_F(EditWindow, SettingsLeftWithoutOkChangeNothing)
{
    click(editor.get(), "optTanka");
    const FmtRecord before = session.fmt;
    struct Exit
    {
        const char* name;
        std::function<void(QDialog*)> leave;
    };
    const Exit exits[] = {
        {"ｷｬﾝｾﾙ",
         [](QDialog* d) {
             click(d, "cmdCancel");
         }},
        {"close",
         [](QDialog* d) {
             d->close();
         }},
        {"Esc",
         [](QDialog* d) {
             QTest::keyClick(d, Qt::Key_Escape);
         }},
    };
    for (const char* menu : {"mnuHeader", "mnuFooter"}) {
        for (const Exit& exit : exits) {
            // Asking for frmHeadFoot catches both the header and the footer dialog. The height is
            // typed so that each way out has a change to discard.
            whenShown<frmHeadFoot>([&exit](frmHeadFoot* d) {
                child<QLineEdit>(d, "txtHeight")->setText(QStringLiteral("33"));
                exit.leave(d);
            });
            action(menu)->trigger();
            EXPECT_FALSE(session.modified) << menu << ' ' << exit.name;
        }
    }
    // The table body's settings too.
    for (const Exit& exit : exits) {
        whenShown<frmHyoSet>([&exit](frmHyoSet* d) { exit.leave(d); });
        action("mnuTableDetail")->trigger();
        EXPECT_FALSE(session.modified) << "mnuTableDetail " << exit.name;
    }
    EXPECT_FLOAT_EQ(session.fmt.Header.HHeight, before.Header.HHeight);
    EXPECT_FLOAT_EQ(session.fmt.Footer.HHeight, before.Footer.HHeight);
    // As nothing is marked as modified, closing needs no answer. The count of 0 covers the whole
    // test, so none of the exits raised a message either.
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(EditWindow, HeaderAndFooterChangedThroughOkAreOfferedForSaving)
{
    click(editor.get(), "optTanka");
    for (const char* menu : {"mnuHeader", "mnuFooter"}) {
        // Reset for each menu; otherwise the header's change would leave the flag set and the
        // footer's check would pass without proving anything.
        session.modified = false;
        whenShown<frmHeadFoot>([](frmHeadFoot* d) {
            child<QLineEdit>(d, "txtHeight")->setText(QStringLiteral("33"));
            click(d, "cmdOK");
        });
        action(menu)->trigger();
        EXPECT_TRUE(session.modified) << menu;
    }
    EXPECT_FLOAT_EQ(session.fmt.Header.HHeight, 33);
    EXPECT_FLOAT_EQ(session.fmt.Footer.HHeight, 33);
    // Cancelling the question keeps the editor open with its changes, while answering no closes
    // it.
    messages.answer(vbCancel);
    editor->close();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("保存確認"));
    messages.answer(vbNo);
    editor->close();
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(EditWindow, TableBodyModeMovesTheBodyAndKeepsTheSheetFigures)
{
    // The command belongs to the sheet's table and is off while the cover is shown.
    EXPECT_FALSE(action("mnuTablePosition")->isEnabled());
    click(editor.get(), "optTanka");
    ASSERT_TRUE(action("mnuTablePosition")->isEnabled());
    action("mnuTablePosition")->trigger();
    ASSERT_TRUE(editor->tableBlockMode());
    // While the mode is on, the sheet's list holds just the rectangle of the body: the kind is 1
    // here, whereas the line from SetUp is kind 0. Closing, drawing tools and the edit menu are
    // locked so that they cannot act on this temporary list.
    ASSERT_EQ(session.fmt.TankaGraph.size(), 1);
    EXPECT_EQ(session.fmt.TankaGraph[0].GKbn, 1);
    EXPECT_FALSE(child<QPushButton>(editor.get(), "cmdClose")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(editor.get(), "picCmd3")->isEnabled());
    EXPECT_FALSE(editor->findChild<QMenu*>(QStringLiteral("mnuEdit"))->menuAction()->isEnabled());

    // A click on empty paper still writes the rectangle back, unchanged.
    mouse(editor->canvas(1), QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
    mouse(editor->canvas(1), QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton);
    // The write-back happens on release whether or not anything moved, so the format counts as
    // modified although the position is still 15.
    EXPECT_TRUE(session.modified);
    EXPECT_FLOAT_EQ(session.fmt.HyoSet2.TX1, 15);
    EXPECT_TRUE(editor->tableBlockMode());

    // Dragging the top edge down moves the body.
    const GraphOnScreen s = editor->screen(1).graphs[0];
    // s is a copy of the pixel values, so the start of the drag stays fixed while the canvas
    // changes its own.
    const QPoint edge(int((s.x1 + s.x2) / 2), int(s.y1));
    mouse(editor->canvas(1), QEvent::MouseButtonPress, edge, Qt::LeftButton);
    mouse(editor->canvas(1), QEvent::MouseMove, edge + QPoint(0, 20), Qt::LeftButton);
    mouse(editor->canvas(1), QEvent::MouseButtonRelease, edge + QPoint(0, 40), Qt::LeftButton);
    // The release point counts, 40 px below the press, not the move to 20 px on the way. The
    // distance is converted with the window's vertical scale, as the pixel size depends on the
    // layout.
    const double down = 40 * editor->scale().mmPerPixelY();
    EXPECT_NEAR(session.fmt.HyoSet2.TY1, 35 + down, 0.01);
    // Top and bottom shift by the same amount, so the body keeps its height of 245 mm instead of
    // being stretched.
    EXPECT_NEAR(session.fmt.HyoSet2.TY2, 280 + down, 0.01);
    EXPECT_TRUE(editor->tableBlockMode());

    // Closing is refused while positioning.
    editor->close();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("単価表本体の位置設定中は終了できません"));

    // The same action switches the mode off again. The sheet's own line returns to the list, and
    // closing and the tools are released.
    action("mnuTablePosition")->trigger();
    EXPECT_FALSE(editor->tableBlockMode());
    ASSERT_EQ(session.fmt.TankaGraph.size(), 1);
    EXPECT_EQ(session.fmt.TankaGraph[0].GKbn, 0);
    EXPECT_TRUE(child<QPushButton>(editor.get(), "cmdClose")->isEnabled());
    EXPECT_TRUE(child<QToolButton>(editor.get(), "picCmd3")->isEnabled());
}

} // namespace
