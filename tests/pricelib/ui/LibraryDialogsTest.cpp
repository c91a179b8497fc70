/*
 * Drives the library's modal dialogs for search, code entry, password and classification as a user
 * would, and checks what they hand back and what they leave on disk. Each run hands a function to
 * whenModal before the blocking call starts; the function works the controls while the dialog is
 * open and has to get it closed, or the call would not return. Afterwards the tests read the
 * result from public fields or reference arguments, the prompts from ScriptedMessages and the
 * saved files from TestFolders.
 */
#include "pricelib/ui/frmVrkBunrui.h"
#include "pricelib/ui/frmVrkCodeNyuryoku.h"
#include "pricelib/ui/frmVrkSerch.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "base/core/CCodeHdr.h"
#include "platform/db/Database.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/core/CVrkBunrui.h"
#include "pricelib/core/Interface.h"
#include "pricelib/core/VrkSqlFunc.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using formtesting::child;
using formtesting::click;
using formtesting::typeText;
using formtesting::whenModal;

// Splits at the CR LF pair, so "A\r\nB\r\n" gives A, B and an empty piece, which is dropped. A
// file that cannot be opened gives the same empty list as an empty file. Latin-1 is enough for the
// plain codes it is used on.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// ---- search dialog ----------------------------------------------------------

class SearchDialogTest : public ::testing::Test
{
protected:
    // Loads both histories before the dialog is first shown, so it starts with two codes and two
    // words and saves to the same two files.
    void SetUp() override
    {
        codePath = folders.writeFile(QStringLiteral("code.tb"), "T0001\r\nA0001\r\n");
        wordPath = folders.writeFile(QStringLiteral("word.tb"), "abc\r\nxyz\r\n");
        dialog.CodeT.Filename(codePath);
        dialog.WordT.Filename(wordPath);
        (void)dialog.CodeT.Read();
        (void)dialog.WordT.Read();
        dialog.cdhdr = &captions;
    }

    // Opens the dialog, lets `act` drive it, and returns Word.
    QString search(qint32 type, const std::function<void(QDialog*)>& act)
    {
        // The tests use 0 for the code search and 1 for the text search. whenModal has to come
        // before exec, which blocks until the dialog closes. The same dialog object serves all
        // searches of a test, so its state carries over from one to the next.
        dialog.SerchType = type;
        whenModal(act);
        dialog.exec();
        return dialog.Word;
    }

    // Clears what an earlier search left and then sends keys to the inner line edit, so the box's
    // handling of typed input takes part.
    static void typeInto(QDialog* form, const char* combo, const QString& text)
    {
        auto* box = child<QComboBox>(form, combo);
        box->lineEdit()->clear();
        typeText(box->lineEdit(), text);
    }

    TestFolders folders;
    ScriptedMessages messages;
    // Declared before dialog, which holds its address, and therefore destroyed after it.
    CCodeHdr captions;
    frmVrkSerch dialog;
    QString codePath;
    QString wordPath;
};

TEST_F(SearchDialogTest, TextSearchSumsTheTickedFields)
{
    struct Case
    {
        bool name, spec, remark;
        qint32 koumoku;
    };
    // chkKoumoku3 alone gives 3 and the other two together 6, so all three give 6 + 3 = 9.
    const Case cases[] = {{true, true, true, 9}, {true, false, true, 6}, {false, true, false, 3}};
    for (const Case& c : cases) {
        const QString word = search(1, [&](QDialog* form) {
            typeInto(form, "cboSerchWord", QStringLiteral("掘削"));
            child<QCheckBox>(form, "chkKoumoku2")->setChecked(c.name);
            child<QCheckBox>(form, "chkKoumoku3")->setChecked(c.spec);
            child<QCheckBox>(form, "chkKoumoku4")->setChecked(c.remark);
            click(form, "cmdOK");
        });
        EXPECT_EQ(word, QStringLiteral("掘削"));
        EXPECT_EQ(dialog.koumoku, c.koumoku);
        EXPECT_EQ(dialog.Taisho, 1);
    }
    // Read back from the disk: the two words of SetUp and the new one make 3, although the same
    // word was searched three times.
    CSeqFile saved;
    saved.Filename(wordPath);
    (void)saved.Read();
    EXPECT_EQ(saved.GetCount(), 3);
    EXPECT_EQ(saved.List(1), QStringLiteral("掘削"));
}

TEST_F(SearchDialogTest, NoTickedFieldIsRefusedAndTheDialogStays)
{
    // A refused OK leaves exec waiting, so the function notes that the dialog is still there and
    // then cancels it.
    bool stayed = false;
    const QString word = search(1, [&](QDialog* form) {
        typeInto(form, "cboSerchWord", QStringLiteral("abc"));
        child<QCheckBox>(form, "chkKoumoku2")->setChecked(false);
        click(form, "cmdOK");
        stayed = form->isVisible();
        click(form, "cmdCancel");
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(word, QString());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("対象項目をチェックしてください"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("文字検索"));
}

// The file starts as T0001, A0001. The lower-case entry must be changed to A0001 before it is
// compared with the history, or the file would end up with three lines.
TEST_F(SearchDialogTest, CodeSearchUpperCasesAndSavesAUsedCodeOnTop)
{
    const QString word = search(0, [](QDialog* form) {
        typeInto(form, "cboSerchCode", QStringLiteral("a0001"));
        click(form, "cmdOK");
    });
    EXPECT_EQ(word, QStringLiteral("A0001"));
    EXPECT_EQ(dialog.Taisho, 2);
    EXPECT_EQ(dialog.koumoku, 0);
    // Already in the history: moved to the top, not listed twice.
    EXPECT_EQ(linesOf(codePath), (QStringList{QStringLiteral("A0001"), QStringLiteral("T0001")}));
}

TEST_F(SearchDialogTest, CancelGivesNoWordAndWritesNoHistory)
{
    const QByteArray before = TestFolders::readFile(wordPath);
    const QString word = search(1, [](QDialog* form) {
        typeInto(form, "cboSerchWord", QStringLiteral("new"));
        // Takes the focus out of the box before Cancel, so the test covers a word whose box has
        // already been left: that word must not reach the file either.
        child<QPushButton>(form, "cmdOK")->setFocus();
        click(form, "cmdCancel");
    });
    EXPECT_EQ(word, QString());
    EXPECT_EQ(TestFolders::readFile(wordPath), before);
    // The next search shows the history as saved, not the cancelled entry.
    search(1, [](QDialog* form) {
        EXPECT_EQ(child<QComboBox>(form, "cboSerchWord")->count(), 2);
        click(form, "cmdCancel");
    });
}

TEST_F(SearchDialogTest, TargetListFollowsTheTargetOption)
{
    // The target is set before the dialog opens and must come up selected. S to Z are 8 letters
    // and A to P 16, each with 全て added, hence 9 and 17. T is not among A to P, so the change of
    // option falls back to 全て.
    dialog.lblTaishou(QStringLiteral("T(労務)"));
    search(1, [&](QDialog* form) {
        auto* targets = child<QComboBox>(form, "cboTaishou");
        EXPECT_EQ(targets->count(), 9); // 全て, S to Z
        EXPECT_EQ(targets->currentText(), QStringLiteral("T(労務)"));
        click(form, "optTaisho1");
        EXPECT_EQ(targets->count(), 17); // 全て, A to P
        EXPECT_EQ(targets->currentText(), QStringLiteral("全て"));
        click(form, "cmdCancel");
    });
}

TEST_F(SearchDialogTest, FieldBoxesLetTheKeyboardMoveOnTickAndCancel)
{
    // One key press on one box: its tick before, the key, then the control that must have the
    // focus and the tick the box must have afterwards.
    struct Case
    {
        const char* box;
        bool ticked;
        Qt::Key key;
        QString focusAfter; // empty: the dialog has closed
        bool tickedAfter;
    };
    const QString name = QStringLiteral("chkKoumoku2");
    const QString spec = QStringLiteral("chkKoumoku3");
    const QString remark = QStringLiteral("chkKoumoku4");
    // Tab and Backtab move without changing a tick, Space toggles in both directions, Escape
    // closes, and a letter key does nothing. Enter depends on the tick and therefore has two rows.
    const Case cases[] = {
        {"chkKoumoku2", true, Qt::Key_Tab, spec, true},
        {"chkKoumoku3", false, Qt::Key_Tab, remark, false},
        {"chkKoumoku4", false, Qt::Key_Backtab, spec, false},
        {"chkKoumoku3", false, Qt::Key_Space, spec, true},
        {"chkKoumoku2", true, Qt::Key_Space, name, false},
        {"chkKoumoku4", true, Qt::Key_Escape, QString(), true},
        {"chkKoumoku3", false, Qt::Key_A, spec, false},
        // Enter ticks an unticked box and moves on from a ticked one.
        {"chkKoumoku3", false, Qt::Key_Return, spec, true},
        {"chkKoumoku3", true, Qt::Key_Return, QStringLiteral("cmdOK"), true},
    };
    for (const Case& c : cases) {
        QString focusAfter;
        bool tickedAfter = false;
        const QString word = search(1, [&](QDialog* form) {
            typeInto(form, "cboSerchWord", QStringLiteral("掘削"));
            auto* box = child<QCheckBox>(form, c.box);
            box->setChecked(c.ticked);
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            box->setFocus();
            // Qt delivers Shift+Tab as Key_Backtab together with the Shift modifier, so the pair
            // is put together here.
            const Qt::KeyboardModifiers modifiers =
                c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::keyClick(box, c.key, modifiers);
            tickedAfter = box->isChecked();
            // Escape has already closed the dialog, and focusAfter stays empty as its row expects.
            // In the other cases the dialog is still open and has to be cancelled here to let exec
            // return.
            if (form->isVisible()) {
                focusAfter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                         : QStringLiteral("<none>");
                click(form, "cmdCancel");
            }
        });
        const std::string label = std::string(c.box) + " key " + std::to_string(c.key);
        EXPECT_EQ(focusAfter, c.focusAfter) << label;
        EXPECT_EQ(tickedAfter, c.tickedAfter) << label;
        // The cases end by Cancel or Escape, so no word may come back, even from the row where
        // Enter moves the focus to cmdOK: reaching the button must not press it.
        EXPECT_EQ(word, QString()) << label;
    }
    EXPECT_EQ(messages.count(), 0);
}

// ---- code entry -------------------------------------------------------------

class CodeEntryTest : public ::testing::Test
{
protected:
    // Stores one used code of each kind, T0000010 among the basic prices and A0000010 among the
    // construction prices, so the check for used codes is tested against both databases.
    void SetUp() override
    {
        QString error;
        ktd = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.ktd"),
                                     {QStringLiteral("Tan.ktd.sql")}, {}, error);
        std = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.std"),
                                     {QStringLiteral("Tan.std.sql")}, {}, error);
        ASSERT_TRUE(ktd.isOpen() && std.isOpen()) << error.toStdString();
        // T0000010 only in an old generation: still taken.
        QStringList item(11);
        // The code is the third of the record's 11 fields; the others stay empty.
        item[2] = QStringLiteral("T0000010");
        ASSERT_EQ(VrkSqlFunc::AddKisotanRec(ktd, 1, item, error), 0) << error.toStdString();
        CSekou s;
        s.CODE = QStringLiteral("A0000010");
        ASSERT_EQ(VrkSqlFunc::WriteSekou(std, s, VrkSqlFunc::SekouWrite::Insert, error), 0);
        kisotan.setDb(&ktd);
        sekou.setDb(&std);
    }

    // Types the code and presses OK; the dialog's RtStatus, and whether it
    // stayed open.
    std::pair<int, bool> enter(const QString& start, const QString& typed)
    {
        // A new dialog for each call, so no status is left over from the case before. The starting
        // code also gives the kind: its first letter becomes CodeHdr.
        frmVrkCodeNyuryoku dialog;
        dialog.CODE = start;
        dialog.CodeHdr = start.left(1);
        dialog.Kdat = &kisotan;
        dialog.Sdat = &sekou;
        // The minimum length that the message for T12 quotes as 7桁以上.
        dialog.CodeKetasu = 7;
        bool stayed = false;
        whenModal([&](QDialog* form) {
            auto* box = child<QLineEdit>(form, "txtCode");
            box->clear();
            typeText(box, typed);
            click(form, "cmdOK");
            // Has to be noted inside the function, because once exec has returned the dialog is
            // closed whether the code was accepted or not.
            stayed = form->isVisible();
            if (stayed)
                click(form, "cmdCancel");
        });
        dialog.exec();
        return {dialog.RtStatus, stayed};
    }

    TestFolders folders;
    ScriptedMessages messages;
    // The databases are declared before kisotan and sekou, which are given their addresses, so
    // they are destroyed after them.
    db::Database ktd;
    // The name does not disturb std::pair in this class: before :: the language looks up
    // namespaces and types and passes over a data member.
    db::Database std;
    CKisotan kisotan;
    CSekou sekou;
};

// A code is checked for being empty, then for length, kind and earlier use, and the first failure
// gives the message. Starting from T, the codes S0000001 and A0000099 are refused. Starting from
// A, T and R are refused while Q and P pass, so the construction kind covers more letters than the
// A it starts with.
TEST_F(CodeEntryTest, ChecksInOrderAndKeepsTheKindBeingEdited)
{
    struct Case
    {
        const char* start;
        QString typed;
        QString message; // empty: accepted
    };
    const Case cases[] = {
        {"T0000001", QString(), QStringLiteral("コードを入力して下さい")},
        {"T0000001", QStringLiteral("T12"), QStringLiteral("コードは7桁以上で発番して下さい")},
        {"T0000001", QStringLiteral("S0000001"), QStringLiteral("コードが不正です")},
        {"T0000001", QStringLiteral("A0000099"), QStringLiteral("コードが不正です")},
        {"A0000001", QStringLiteral("T0000099"), QStringLiteral("コードが不正です")},
        {"A0000001", QStringLiteral("R0000099"), QStringLiteral("コードが不正です")},
        {"T0000001", QStringLiteral("T0000010"), QStringLiteral("T0000010は既に使用しています")},
        {"A0000001", QStringLiteral("a0000010"), QStringLiteral("A0000010は既に使用しています")},
        // A quote is a plain character of the code.
        {"T0000001", QStringLiteral("T000'001"), QString()},
        {"A0000001", QStringLiteral("Q0000001"), QString()},
        {"A0000001", QStringLiteral("p0000001"), QString()},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count and the last prompt belong to the code just entered.
        messages.clear();
        const auto [status, stayed] = enter(QString::fromLatin1(c.start), c.typed);
        if (c.message.isEmpty()) {
            EXPECT_EQ(status, 1) << c.typed.toStdString();
            EXPECT_EQ(messages.count(), 0) << c.typed.toStdString();
        } else {
            // A refused code must leave the dialog open; enter then cancels it, which is why the
            // status is 0.
            EXPECT_TRUE(stayed) << c.typed.toStdString();
            EXPECT_EQ(status, 0);
            EXPECT_EQ(messages.lastPrompt(), c.message) << c.typed.toStdString();
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("ｺｰﾄﾞ入力"));
        }
    }
}

// t0000001 turns into T0000001, the code the dialog started with. That counts as no change: the
// dialog closes with status 0 and without a message.
TEST_F(CodeEntryTest, UnchangedStartingCodeClosesAsCancel)
{
    const auto [status, stayed] = enter(QStringLiteral("T0000001"), QStringLiteral("t0000001"));
    EXPECT_FALSE(stayed);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(messages.count(), 0);
}

// ---- password ---------------------------------------------------------------

TEST(PasswordDialog, BlanksAreRefusedAndTheTextIsTrimmedAndHidden)
{
    ScriptedMessages messages;
    frmVrkPassWdInp dialog;
    whenModal([&](QDialog* form) {
        auto* box = child<QLineEdit>(form, "txtName");
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        // Three blanks must be treated like no entry at all, so the check has to look at the
        // trimmed text.
        typeText(box, QStringLiteral("   "));
        click(form, "cmdOK");
        // The refused OK keeps the dialog open, and the second entry is made in the same run of
        // exec.
        EXPECT_TRUE(form->isVisible());
        box->clear();
        typeText(box, QStringLiteral(" secret "));
        click(form, "cmdOK");
    });
    dialog.exec();
    // One message for two presses of OK: the second text was accepted silently, and its
    // surrounding blanks are gone from PassWord.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("パスワードを入力してください"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("確認"));
    EXPECT_EQ(dialog.RtStatus, 1);
    EXPECT_EQ(dialog.PassWord, QStringLiteral("secret"));
}

// ---- the library's classification dialog ------------------------------------

class LibraryBunruiTest : public ::testing::Test
{
protected:
    // Path and password are set before Read, which needs both. A failure here stops the test
    // before a dialog is opened on trees that were not loaded.
    void SetUp() override
    {
        path = folders.workDir() + QStringLiteral("/Bunrui.tb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VRK_SHIPPED_BUNRUI), path));
        // A copy can take over a read-only state from the shipped file, so write permission is set
        // explicitly.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        trees.Filename(path);
        trees.pass(QStringLiteral("dozoruz"));
        ASSERT_TRUE(trees.Read().ok());
        entry.pass2 = QStringLiteral("dozoruz");
    }

    // Blocks until act has closed the dialog. type, kubun and head are the fixture's own members:
    // a test sets them before the call where it needs a starting value and reads them again
    // afterwards. The return value is true even when nothing was chosen; the choice is told by
    // entry.RtStatus.
    bool open(qint32 mode, qint32 flags, const std::function<void(QDialog*)>& act)
    {
        whenModal(act);
        return entry.BunruiDlgDoModal(trees, mode, type, kubun, QString(), head, flags);
    }

    TestFolders folders;
    ScriptedMessages messages;
    QString path;
    CVrkBunrui trees;
    Interface entry;
    qint32 type = 0;
    QString kubun;
    bool head = false;
};

TEST_F(LibraryBunruiTest, OptionsOfferedByDisplayFlagsAndMode)
{
    struct Case
    {
        qint32 mode;
        qint32 flags;
        bool basic, construction, market;
    };
    // Flags 1 offer the basic prices, 2 the construction prices, 4 basic and market prices, 8 all
    // three. 5 is 1 + 4 and shows what those two show together. Mode 2 offers all three even with
    // flags 0.
    const Case cases[] = {
        {1, 1, true, false, false}, {1, 2, false, true, false}, {1, 4, true, false, true},
        {1, 8, true, true, true},   {1, 5, true, false, true},  {2, 0, true, true, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open(c.mode, c.flags, [&](QDialog* form) {
            EXPECT_EQ(child<QRadioButton>(form, "optType0")->isVisible(), c.basic) << c.flags;
            EXPECT_EQ(child<QRadioButton>(form, "optType1")->isVisible(), c.construction) << c.flags;
            EXPECT_EQ(child<QRadioButton>(form, "optType2")->isVisible(), c.market) << c.flags;
            EXPECT_EQ(child<QRadioButton>(form, "optType0")->text(), QStringLiteral("基礎単価(T～Y)"));
            EXPECT_EQ(child<QRadioButton>(form, "optType2")->text(),
                      QStringLiteral("建設物価・市場単価(S,Z)"));
            EXPECT_FALSE(child<QCheckBox>(form, "chkHdr")->isVisible());
            // Closing without a choice is enough here, as just the visible options are checked.
            form->close();
        }));
    }
}

TEST_F(LibraryBunruiTest, ChoiceAlwaysMatchesTheBeginningAndGivesTheTree)
{
    // Type 1 is the construction tree, the one option that flags 2 leave visible.
    type = 1;
    ASSERT_TRUE(open(1, 2, [](QDialog* form) {
        auto* large = child<QListWidget>(form, "lstDai");
        ASSERT_GT(large->count(), 0);
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list widget around it.
        QTest::mouseClick(large->viewport(), Qt::LeftButton, {},
                          large->visualItemRect(large->item(0)).center());
        EXPECT_EQ(child<QPushButton>(form, "cmdOK")->text(), QStringLiteral("選択"));
        click(form, "cmdOK");
    }));
    EXPECT_EQ(entry.RtStatus, 1);
    EXPECT_EQ(type, 1);
    // Choosing an entry of the first list alone gives a code of two characters. head comes back as
    // true although it started as false and the dialog shows no tick box for it.
    EXPECT_EQ(kubun.size(), 2);
    EXPECT_TRUE(head);
}

// In edit mode cmdClose takes the place of cmdCancel, and Escape has to work without a visible
// cancel button. kubun gets a starting value so that an unwanted change would show.
TEST_F(LibraryBunruiTest, EscapeInEditModeClosesWithNothingChosen)
{
    kubun = QStringLiteral("01");
    ASSERT_TRUE(open(2, 0, [](QDialog* form) {
        EXPECT_TRUE(child<QPushButton>(form, "cmdClose")->isVisible());
        EXPECT_FALSE(child<QPushButton>(form, "cmdCancel")->isVisible());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("分類 編集"));
        QTest::keyClick(form, Qt::Key_Escape);
    }));
    EXPECT_EQ(entry.RtStatus, 0);
    EXPECT_EQ(kubun, QStringLiteral("01")); // handed back only after OK
}

TEST_F(LibraryBunruiTest, UpdateRefusesAClassificationCodeOutsideTheRange)
{
    const QByteArray before = TestFolders::readFile(path);
    ASSERT_TRUE(open(2, 0, [](QDialog* form) {
        auto* large = child<QListWidget>(form, "lstDai");
        ASSERT_GT(large->count(), 0);
        // An entry has to be selected first, so that cmdUpdate has something to change.
        QTest::mouseClick(large->viewport(), Qt::LeftButton, {},
                          large->visualItemRect(large->item(0)).center());
        auto* code = child<QLineEdit>(form, "txtKubun");
        EXPECT_FALSE(code->isReadOnly());
        // Both values are tried on the same entry in one run of the dialog, so the second also
        // shows that a refusal leaves the field and the button usable. setText does not ask a
        // validator, and the text reaches the check behind cmdUpdate.
        for (const QString& typed : {QStringLiteral("00"), QStringLiteral("100")}) {
            code->setText(typed);
            click(form, "cmdUpdate");
        }
        click(form, "cmdClose");
    }));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown().at(0).prompt, QStringLiteral("区分が不正です"));
    EXPECT_EQ(messages.shown().at(1).prompt, QStringLiteral("区分が不正です"));
    // Compared byte for byte after the dialog has closed: neither the refused updates nor the
    // closing may have rewritten the file.
    EXPECT_EQ(TestFolders::readFile(path), before);
}

} // namespace
