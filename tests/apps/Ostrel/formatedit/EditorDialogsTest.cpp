/*
 * Drives the format editor's dialogs through their own widgets and checks what each one writes
 * back: into the session's settings, a Placement or an FmtHeadFoot record. Most tests share a
 * fixture with one session of known defaults and one message recorder, so a refusal is read back
 * as the last prompt or a count. A dialog opened by a call that waits for its end needs its
 * actions queued with whenShown before that call; the others are shown and clicked directly. Boxes
 * are typed into and then left, since much of the rounding and refusing happens on leaving. After
 * a refusal the event loop is turned before the next step.
 */
#include "EditorFixture.h"
#include "FormTesting.h"
#include "ModalMessages.h"
#include "ScriptedMessages.h"
#include "WaysOut.h"
#include "apps/Ostrel/formatedit/frmFooter.h"
#include "apps/Ostrel/formatedit/frmHaiti.h"
#include "apps/Ostrel/formatedit/frmHeader.h"
#include "apps/Ostrel/formatedit/frmPitchInp.h"
#include "apps/Ostrel/formatedit/frmPropertySet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using formtesting::child;
using formtesting::click;
using formtesting::typeAndLeave;

namespace {

// Enters a box of a shown window and leaves it with Tab, as a user passing
// through it; focus moves only within the active window.
void tabThrough(QLineEdit* box)
{
    // The order counts: the window is shown and made active before the box gets the focus, or the
    // Tab key would not be a real leaving of it. The events are processed last, so whatever the
    // leaving posted has run when the caller looks at the box.
    QWidget* window = box->window();
    window->show();
    QApplication::setActiveWindow(window);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

// Picks a row as a user would. In Qt setCurrentIndex raises only the change signals, while
// activated is kept for a user's own choice, so it is emitted by hand; without it a handler
// connected to activated would not run.
void choose(QComboBox* list, int index)
{
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Works on a plain session with no format folder behind it, which is enough here because these
// dialogs are checked only against settings and records held in memory.
class EditorDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EditorSettings& d = session.settings;
        d.textName = QStringLiteral("ＭＳ Ｐ明朝");
        d.textSize = 11;
        // Width 1 goes with a style other than 0 on purpose: the style list then starts enabled on
        // row 2, and a test can tell a style that was kept from one that was reset to 0.
        d.drawWidth = 1;
        d.drawStyle = 2;
        d.fillStyle = 1;
        d.drawColor = 0xFF;
    }

    FormatEditorSession session;
    // Prompts add up over a whole test, so a test that counts them in several rounds has to call
    // clear() before each round.
    ScriptedMessages messages;
};

// The conversion is static and needs neither a session nor a dialog, so it is tested outside the
// fixture.
TEST(PropertySetSize, TypedSizesAreRoundedIntoEightToForty)
{
    // The halves show the rounding rule: 10.5 gives 10 and 11.5 gives 12, so a half goes to the
    // even neighbour. Limits hold at both ends, 100 becoming 40 and 7 becoming 8, an empty text
    // lands on the lower limit, and full-width digits count as digits.
    const std::pair<const char*, float> cases[] = {{"100", 40},  {"7", 8},     {"10.4", 10},
                                                   {"10.5", 10}, {"11.5", 12}, {"１２", 12},
                                                   {"", 8},      {"24", 24}};
    for (const auto& [typed, size] : cases)
        EXPECT_FLOAT_EQ(frmPropertySet::fontSizeFromText(QString::fromUtf8(typed)), size) << typed;
}

// One dialog object is shown twice, first cancelled and then accepted, so the second showing also
// proves that nothing chosen in the first one was kept.
TEST_F(EditorDialogs, PropertyWidthRuleAndCancel)
{
    frmPropertySet dialog(session);
    whenShown<frmPropertySet>([](frmPropertySet* d) {
        auto* style = child<QComboBox>(d, "lstStyle");
        EXPECT_EQ(style->currentIndex(), 2);
        EXPECT_TRUE(style->isEnabled());
        // Nothing selected: the alignment starts on the left.
        EXPECT_EQ(child<QComboBox>(d, "lstAlign")->currentIndex(), 0);
        // The rows count from 0 and the widths from 1: row 2 is stored as width 3 further down.
        // This width allows only the solid style, so the style list jumps to row 0 and is locked.
        choose(child<QComboBox>(d, "lstWidth"), 2);
        EXPECT_EQ(style->currentText(), QStringLiteral("実線"));
        EXPECT_FALSE(style->isEnabled());
        choose(child<QComboBox>(d, "lstWidth"), 0);
        EXPECT_TRUE(style->isEnabled());
        // Going back to the thinnest line unlocks the list but does not bring back row 2, the
        // style it opened with.
        EXPECT_EQ(style->currentIndex(), 0);
        click(d, "cmdCancel");
    });
    // The call returns only when the dialog has ended, which is why the actions above had to be
    // queued first. Its result tells OK from cancel, and a cancel also raises the session's flag.
    EXPECT_FALSE(dialog.showForElement());
    EXPECT_EQ(session.cancelFlag, 1);
    EXPECT_EQ(session.settings.drawStyle, 2);
    EXPECT_EQ(session.settings.drawWidth, 1);

    whenShown<frmPropertySet>([](frmPropertySet* d) {
        choose(child<QComboBox>(d, "lstWidth"), 2);
        auto* size = child<QComboBox>(d, "cboSize");
        // Entered, as a user types into it: focus moves only within the
        // active window.
        QApplication::setActiveWindow(d);
        size->setFocus(Qt::TabFocusReason);
        // Setting the text alone does not limit it; the Tab that follows makes the box read 100
        // and show 40, the upper limit.
        size->setEditText(QStringLiteral("100"));
        QTest::keyClick(size, Qt::Key_Tab);
        EXPECT_EQ(size->currentText(), QStringLiteral("40"));
        click(d, "cmdOK");
    });
    EXPECT_TRUE(dialog.showForElement());
    EXPECT_EQ(session.settings.drawWidth, 3);
    // The stored style was 2. Nobody chose another one here: width row 2 alone forced it to 0, and
    // OK wrote that along with the width.
    EXPECT_EQ(session.settings.drawStyle, 0);
    EXPECT_FLOAT_EQ(session.settings.textSize, 40);
}

// Follows a refused size through both places that read it, first the leaving of the box and then
// OK, and ends with a size that is accepted.
TEST_F(EditorDialogs, ASizeThatIsNoNumberIsNamedAndNotTakenAsEight)
{
    frmPropertySet dialog(session);
    whenShown<frmPropertySet>([this](frmPropertySet* d) {
        auto* size = child<QComboBox>(d, "cboSize");
        QApplication::setActiveWindow(d);
        size->setFocus(Qt::TabFocusReason);
        // The old size is removed with keys and the new text typed, so the box goes through the
        // same edits as under a user's hands before Tab leaves it.
        size->lineEdit()->selectAll();
        QTest::keyClick(size, Qt::Key_Delete);
        formtesting::typeText(size, QStringLiteral("1x"));
        QTest::keyClick(size, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("ﾌｫﾝﾄｻｲｽﾞが数値ではありません"));
        // Turns the event loop once more, so that a focus change posted by the refusal has taken
        // place before the focus is checked.
        QTest::qWait(1);
        EXPECT_TRUE(size->lineEdit()->hasFocus());
        // OK reads it again and stays.
        click(d, "cmdOK");
        EXPECT_TRUE(d->isVisible());
        // No Tab follows this text, so OK has to read it by itself; the full-width digits give 14.
        size->setEditText(QStringLiteral("１４"));
        click(d, "cmdOK");
    });
    EXPECT_TRUE(dialog.showForElement());
    EXPECT_FLOAT_EQ(session.settings.textSize, 14);
}

// ｷｬﾝｾﾙ, Esc and the close box pass at the first click while ﾌｫﾝﾄｻｲｽﾞ
// holds what it refused, where the refusal came first and held the click;
// turning to another window and back names nothing, and the defaults stay.
TEST_F(EditorDialogs, EveryWayOutPassesWithARefusedSize)
{
    // The same dialog serves every way out, so a refusal left over from one way would show up in
    // the next.
    frmPropertySet dialog(session);
    ModalMessages modal;
    waysout::expectEveryWayPasses({"ﾌﾟﾛﾊﾟﾃｨ設定",
                                   QStringLiteral("1x"),
                                   QStringLiteral("ﾌｫﾝﾄｻｲｽﾞが数値ではありません"),
                                   {},
                                   [this, &dialog](const waysout::Step& step) {
                                       // Cleared for each way, so that the 1 expected below comes
                                       // from this way out and not from the one before.
                                       session.cancelFlag = 0;
                                       // step is captured by reference, which works because
                                       // showForElement below is still running while the action
                                       // does; the reference would not outlive this callback.
                                       whenShown<frmPropertySet>([&step](frmPropertySet* d) {
                                           step(d, child<QComboBox>(d, "cboSize")->lineEdit(),
                                                child<QAbstractButton>(d, "cmdCancel"));
                                       });
                                       EXPECT_FALSE(dialog.showForElement());
                                       EXPECT_EQ(session.cancelFlag, 1);
                                       // 11 is the fixture's default size, so the refused text has
                                       // left no trace in the settings.
                                       EXPECT_FLOAT_EQ(session.settings.textSize, 11);
                                   }},
                                  modal);
}

// Uses one dialog first for a font alone and then for a figure, to show what the first use must
// not write and what it hands on to the second.
TEST_F(EditorDialogs, FontOnlyUseLeavesFigureAndAlignmentDefaultsAlone)
{
    // Differs from row 0, where the alignment list starts with nothing selected, so an alignment
    // written by mistake would be noticed below.
    session.settings.textAlign = 2;
    frmPropertySet dialog(session);
    // A font the system does not have stays the chosen font through OK.
    frmPropertySet::Font font{QStringLiteral("どこにもない書体"), 14, false, false, 0};
    whenShown<frmPropertySet>([](frmPropertySet* d) {
        EXPECT_FALSE(child<QComboBox>(d, "lstWidth")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "lstAlign")->isEnabled());
        // The name is in no row, so no row is current; the dialog must hold the name apart from
        // the list, or OK would return an empty font name.
        EXPECT_EQ(child<QComboBox>(d, "lstFont")->currentIndex(), -1);
        // Code can move a disabled list. Row 4 would be stored as width 5, so the check for width
        // 1 after the call proves that a font-only OK skips the figure values.
        choose(child<QComboBox>(d, "lstWidth"), 4);
        child<QCheckBox>(d, "chkBold")->setChecked(true);
        click(d, "cmdOK");
    });
    // The font goes in and comes out through the same object: the name and size stay as given, and
    // only the bold ticked above is new.
    ASSERT_TRUE(dialog.chooseFont(font));
    EXPECT_EQ(font.name, QStringLiteral("どこにもない書体"));
    EXPECT_FLOAT_EQ(font.size, 14);
    EXPECT_TRUE(font.bold);
    // The defaults lent for the call are given back; figure defaults untouched.
    EXPECT_EQ(session.settings.textName, QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_FALSE(session.settings.textBold);
    EXPECT_EQ(session.settings.drawWidth, 1);
    EXPECT_EQ(session.settings.textAlign, 2);

    // The text values it last held carry over to a figure's OK.
    FmtGraph box;
    // Width 2 and fill 5 differ from the session's defaults of 1 and 1, so fill row 5 in the next
    // showing can only come from the selected figure.
    box.GKbn = 1;
    box.GDrawWidth = 2;
    box.GFillStyle = 5;
    session.selection.kind = OstrelSub2::kGraph;
    session.selection.index = 0;
    session.selection.graph = box;
    whenShown<frmPropertySet>([](frmPropertySet* d) {
        EXPECT_TRUE(child<QComboBox>(d, "lstWidth")->isEnabled());
        EXPECT_EQ(child<QComboBox>(d, "lstFill")->currentIndex(), 5);
        click(d, "cmdOK");
    });
    ASSERT_TRUE(dialog.showForElement());
    EXPECT_EQ(session.settings.fillStyle, 5);
    // chooseFont had put the session's own font back, so this name was not in the settings when
    // the dialog opened. It comes from the text values the dialog still held, which a figure's OK
    // writes with the rest.
    EXPECT_EQ(session.settings.textName, QStringLiteral("どこにもない書体"));
    EXPECT_TRUE(session.settings.textBold);
}

TEST_F(EditorDialogs, HaitiBoxesClampPositionsButNotTheHeightAndRefuseWhatIsNoNumber)
{
    // A null refusal means the text is accepted and shown becomes the expected content; otherwise
    // it is the exact prompt, and the typed text must stay in the box for the user to correct.
    struct Case
    {
        const char* box;
        const char* typed;
        const char* shown;
        const char* refusal;
    } cases[] = {
        {"txtX", "-5", "0", nullptr},
        {"txtX", "12000", "9999", nullptr},
        {"txtX", "12.5", "12.5", nullptr},
        {"txtX", "１２．５", "12.5", nullptr},
        {"txtX", "1.5e1", "15", nullptr},
        // Blank is 0, as a position left blank always was.
        {"txtY", "", "", nullptr},
        {"txtHeight", "-30", "-30", nullptr},
        // What is no number was taken as 0 without a word.
        {"txtX", "abc", "abc", "Xが数値ではありません"},
        {"txtHeight", "1/2", "1/2", "高さが数値ではありません"},
    };
    // Shared by every case. No accepted case presses OK, and the refused ones must not write, so x
    // stays 10 and the height 30 through the whole loop.
    OstrelEdit::Placement figure{OstrelSub2::kGraph, 0, 10, 50, 50, 30, 0};
    for (const Case& c : cases) {
        frmHaiti dialog(session, figure);
        messages.clear();
        auto* box = child<QLineEdit>(&dialog, c.box);
        // Nothing shows the dialog before this; the typing helper must do it, since isVisible is
        // expected to hold further down.
        typeAndLeave(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown)) << c.typed;
        if (c.refusal) {
            EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.refusal)) << c.typed;
            // OK refuses it again and leaves the figure as it was.
            QTest::qWait(1);
            click(&dialog, "cmdOK");
            EXPECT_TRUE(dialog.isVisible()) << c.typed;
            // One prompt came from leaving the box and one from OK, counted from the clear() at
            // the top of the round.
            EXPECT_EQ(messages.count(), 2) << c.typed;
            EXPECT_FLOAT_EQ(figure.x, 10);
            EXPECT_FLOAT_EQ(figure.height, 30);
        } else {
            EXPECT_EQ(messages.count(), 0) << c.typed;
        }
    }

    // Typed and not left: OK takes it as the box shows it.
    frmHaiti dialog(session, figure);
    dialog.show();
    auto* x = child<QLineEdit>(&dialog, "txtX");
    // Set without leaving the box, so the value reaches the figure only if OK reads the box
    // itself; the full-width digits give 20.
    x->setText(QStringLiteral("２０"));
    click(&dialog, "cmdOK");
    EXPECT_FLOAT_EQ(figure.x, 20);
}

// A line drawn upward has a negative height, so the limit of 0 that holds for positions must not
// reach the height, or merely passing through the box would flatten the line.
TEST_F(EditorDialogs, HaitiKeepsAnUpwardLineAndDisablesWhatTheKindLacks)
{
    OstrelEdit::Placement line{OstrelSub2::kGraph, 0, 10, 50, 50, -30, 0};
    {
        frmHaiti dialog(session, line);
        EXPECT_FALSE(child<QLineEdit>(&dialog, "txtRadius")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(&dialog, "txtHeight")->text(), QStringLiteral("-30"));
        // Tabbing through the height keeps it.
        tabThrough(child<QLineEdit>(&dialog, "txtHeight"));
        typeAndLeave(child<QLineEdit>(&dialog, "txtX"), QStringLiteral("-5"));
        EXPECT_EQ(child<QLineEdit>(&dialog, "txtX")->text(), QStringLiteral("0"));
        dialog.show();
        click(&dialog, "cmdOK");
    }
    EXPECT_FLOAT_EQ(line.x, 0);
    EXPECT_FLOAT_EQ(line.height, -30);
    EXPECT_FLOAT_EQ(line.width, 50);

    // A text has a position and nothing else, so the three size boxes are disabled whatever the
    // record holds.
    OstrelEdit::Placement text{OstrelSub2::kText, 0, 5, 6, 0, 0, 0};
    frmHaiti dialog(session, text);
    for (const char* name : {"txtWidth", "txtHeight", "txtRadius"})
        EXPECT_FALSE(child<QLineEdit>(&dialog, name)->isEnabled()) << name;
    dialog.show();
    session.cancelFlag = 0;
    typeAndLeave(child<QLineEdit>(&dialog, "txtY"), QStringLiteral("77"));
    click(&dialog, "cmdCancel");
    EXPECT_EQ(session.cancelFlag, 1);
    // The box had taken 77, but the dialog writes to the caller's record only on OK, so after a
    // cancel y is still 6.
    EXPECT_FLOAT_EQ(text.y, 6);
}

// Covers both limits, the rounding to a whole number, and the difference between a pitch out of
// range and one that is no number.
TEST_F(EditorDialogs, PitchOutsideTwoToTwoHundredIsRefused)
{
    session.settings.gridPitch = 10;
    for (const char* typed : {"1", "250"}) {
        frmPitchInp dialog(session);
        dialog.show();
        typeAndLeave(child<QLineEdit>(&dialog, "txtPitch"), QString::fromLatin1(typed));
        click(&dialog, "cmdOK");
        EXPECT_TRUE(dialog.isVisible()) << typed;
        EXPECT_EQ(session.settings.gridPitch, 10);
    }
    // One prompt for each of the two values, with leaving and OK counted together.
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].prompt, QStringLiteral("間隔が小さ過ぎます"));
    EXPECT_EQ(messages.shown()[1].prompt, QStringLiteral("間隔が大き過ぎます"));

    frmPitchInp dialog(session);
    dialog.show();
    // The pitch is a whole number: 2.6 becomes 3 on leaving, and OK then stores the 3 the box
    // shows.
    typeAndLeave(child<QLineEdit>(&dialog, "txtPitch"), QStringLiteral("2.6"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "txtPitch")->text(), QStringLiteral("3"));
    click(&dialog, "cmdOK");
    EXPECT_EQ(session.settings.gridPitch, 3);

    // A full-width pitch is its number; one that is no number is named, not
    // refused as too small.
    frmPitchInp wide(session);
    typeAndLeave(child<QLineEdit>(&wide, "txtPitch"), QStringLiteral("１２"));
    EXPECT_EQ(child<QLineEdit>(&wide, "txtPitch")->text(), QStringLiteral("12"));
    messages.clear();
    typeAndLeave(child<QLineEdit>(&wide, "txtPitch"), QStringLiteral("a"));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("方眼間隔が数値ではありません"));
    QTest::qWait(1);
    click(&wide, "cmdOK");
    EXPECT_TRUE(wide.isVisible());
    // The 3 is from the dialog before. The 12 was shown but never confirmed, and the text that
    // replaced it was refused.
    EXPECT_EQ(session.settings.gridPitch, 3);
}

// Checks that a cancel writes nothing, that OK writes height, place and font together, and that
// the footer handles the place differently from the header.
TEST_F(EditorDialogs, HeaderAndFooterWriteOnlyOnOkAndTheFooterKeepsItsPlace)
{
    frmPropertySet properties(session);
    FmtHeadFoot header;
    header.HHeight = 4;
    header.HPos = 1;
    header.TName = QStringLiteral("ＭＳ ゴシック");
    header.TSize = 12;
    {
        frmHeader dialog(header, properties);
        dialog.show();
        auto* height = child<QLineEdit>(&dialog, "txtHeight");
        EXPECT_EQ(height->text(), QStringLiteral("4.0"));
        typeAndLeave(height, QStringLiteral("5"));
        EXPECT_EQ(height->text(), QStringLiteral("5.0"));
        child<QRadioButton>(&dialog, "optPos2")->click();
        click(&dialog, "cmdCancel");
    }
    EXPECT_FLOAT_EQ(header.HHeight, 4);
    EXPECT_EQ(header.HPos, 1);
    {
        frmHeader dialog(header, properties);
        dialog.show();
        typeAndLeave(child<QLineEdit>(&dialog, "txtHeight"), QStringLiteral("5"));
        child<QRadioButton>(&dialog, "optPos2")->click();
        // Queued before the font button is clicked, because that click opens the property dialog
        // and does not return until it is closed.
        whenShown<frmPropertySet>([](frmPropertySet* d) {
            child<QCheckBox>(d, "chkItalic")->setChecked(true);
            click(d, "cmdOK");
        });
        click(&dialog, "cmdFont");
        click(&dialog, "cmdOK");
    }
    EXPECT_FLOAT_EQ(header.HHeight, 5);
    EXPECT_EQ(header.HPos, 2);
    EXPECT_TRUE(header.TItalic);
    EXPECT_FLOAT_EQ(header.TSize, 12);
    // The title was never set in this test; OK writes this fixed text into the record, and the
    // footer has one of its own.
    EXPECT_EQ(header.HTitleMei, QStringLiteral("××××表（表名・フッタで入力）"));

    FmtHeadFoot footer;
    footer.HPos = 2;
    frmFooter dialog(footer, properties);
    // Shown before the options are checked, since children of a window that is not shown count as
    // invisible anyway and the check would prove nothing.
    dialog.show();
    for (const char* name : {"optPos0", "optPos1", "optPos2"})
        EXPECT_FALSE(child<QRadioButton>(&dialog, name)->isVisible()) << name;
    click(&dialog, "cmdOK");
    EXPECT_EQ(footer.HPos, 2);
    EXPECT_EQ(footer.HTitleMei, QStringLiteral("××××会社（表名・フッタで入力）"));
}

// The height box takes four typed characters but shows, and OK stores, the
// whole figure it formats, in the header and footer dialogs alike; a stored
// height the user does not type over comes back as it was.
TEST_F(EditorDialogs, TheHeightBoxShowsAndStoresTheWholeFigure)
{
    frmPropertySet properties(session);
    // Lets one body test both dialogs through their common base. The dialog writes into the record
    // given by reference, so the record has to outlive it.
    const auto open = [&](FmtHeadFoot& record, bool footer) -> std::unique_ptr<QDialog> {
        if (footer)
            return std::make_unique<frmFooter>(record, properties);
        return std::make_unique<frmHeader>(record, properties);
    };
    for (const bool footer : {false, true}) {
        SCOPED_TRACE(footer ? "footer" : "header");
        FmtHeadFoot record;
        // Six characters when shown, more than the four that can be typed; cutting the stored text
        // to the typing limit would turn it into 1234.
        record.HHeight = 1234.5f;
        {
            auto dialog = open(record, footer);
            dialog->show();
            EXPECT_EQ(child<QLineEdit>(dialog.get(), "txtHeight")->text(), "1234.5");
            click(dialog.get(), "cmdOK");
        }
        EXPECT_FLOAT_EQ(record.HHeight, 1234.5f);

        record.HHeight = 2.34f;
        {
            auto dialog = open(record, footer);
            dialog->show();
            auto* height = child<QLineEdit>(dialog.get(), "txtHeight");
            EXPECT_EQ(height->text(), "2.3");
            EXPECT_GE(height->width(), height->fontMetrics().horizontalAdvance("-999.0"));
            click(dialog.get(), "cmdOK");
        }
        // The box showed 2.3, so an untouched OK must keep the stored figure and not read the
        // rounded text back.
        EXPECT_FLOAT_EQ(record.HHeight, 2.34f);

        const struct
        {
            const char* typed;
            const char* shown;
            // Of 12345 the box takes 1234 and shows 1234.0. 9.96 is rounded to one decimal, so
            // 10.0 is shown and 10 is stored, not 9.96.
            float stored;
        } cases[] = {{"123", "123.0", 123}, {"12345", "1234.0", 1234}, {"9.96", "10.0", 10}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            auto dialog = open(record, footer);
            dialog->show();
            dialog->activateWindow();
            // The keys and the Tab need an active window, and activation may arrive late; the
            // assertion ends the test here instead of letting later checks fail for that reason.
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
            auto* height = child<QLineEdit>(dialog.get(), "txtHeight");
            height->setFocus(Qt::TabFocusReason);
            // The record carries the height stored by the case before, so the old text is selected
            // for the typing to replace it.
            height->selectAll();
            formtesting::typeText(height, QString::fromLatin1(c.typed));
            QTest::keyClick(height, Qt::Key_Tab);
            EXPECT_EQ(height->text(), QString::fromLatin1(c.shown));
            click(dialog.get(), "cmdOK");
            EXPECT_FLOAT_EQ(record.HHeight, c.stored);
        }
    }
}

// A stored place that no option names comes back as stored after an
// untouched OK: the footer cannot show its options at all, the header shows
// none chosen and stores the one the user chooses.
TEST_F(EditorDialogs, AStoredPlaceNoOptionNamesComesBackAsStored)
{
    frmPropertySet properties(session);
    // The options run from 0 to 2, so these values lie on either side of them.
    for (const qint32 stored : {5, -1}) {
        SCOPED_TRACE(stored);
        FmtHeadFoot footer;
        footer.HPos = stored;
        {
            frmFooter dialog(footer, properties);
            dialog.show();
            click(&dialog, "cmdOK");
        }
        EXPECT_EQ(footer.HPos, stored);

        FmtHeadFoot header;
        header.HPos = stored;
        {
            frmHeader dialog(header, properties);
            dialog.show();
            // With no option checked, OK has no choice to store and must leave the place alone;
            // falling back to the first option would change the record unasked.
            for (const char* name : {"optPos0", "optPos1", "optPos2"})
                EXPECT_FALSE(child<QRadioButton>(&dialog, name)->isChecked()) << name;
            click(&dialog, "cmdOK");
        }
        EXPECT_EQ(header.HPos, stored);
        {
            frmHeader dialog(header, properties);
            dialog.show();
            child<QRadioButton>(&dialog, "optPos1")->click();
            click(&dialog, "cmdOK");
        }
        EXPECT_EQ(header.HPos, 1);
    }
}

} // namespace
