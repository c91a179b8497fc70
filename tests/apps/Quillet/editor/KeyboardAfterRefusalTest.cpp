#include "BoxMending.h"
#include "EditorFixture.h"
#include "GridMending.h"
#include "KeysLeaving.h"
#include "ModalMessages.h"
#include "apps/Quillet/editor/frmJKTEdit.h"
#include "platform/vb/TypedFigure.h"

#include <QApplication>
#include <QTest>

// The table editor's refusals answered in the programs' own message box,
// which takes the keyboard: when it closes, the window gave the keyboard to
// its first control, 対応コード, and the mend typed next replaced the code,
// which 閉じる → はい then stored; after a refused 基準数量 the keyboard was in
// 単位, and the mend was added to the unit.
namespace quilletkeyboard {

class QuilletEditorKeyboard : public EditorFixture
{
protected:
    void open(frmJKTEdit& window, qint32 kno)
    {
        ASSERT_EQ(window.open(request(3, kno)), 0);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Opened on a table whose opening names a figure: the message comes as
    // the window shows, then the window is the active one again.
    void openNamed(frmJKTEdit& window, qint32 kno)
    {
        ASSERT_EQ(window.open(request(3, kno)), 0);
        window.show();
        QApplication::processEvents();
        ModalMessages::settle();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    ClsJKT stored(qint32 kno) const
    {
        ClsJKT table;
        EXPECT_EQ(JKTEditCom::ReadJkt(path_, kno, table), 0);
        return table;
    }

    void closeAndSave(frmJKTEdit& window)
    {
        messages.answer(vbYes);
        QTest::mouseClick(window.cmdClose, Qt::LeftButton);
        ModalMessages::settle();
        EXPECT_FALSE(window.isVisible()) << messages.lastPrompt().toStdString();
    }

    ModalMessages messages;
};

TEST_F(QuilletEditorKeyboard, AMendedRateIsStoredAndTheCodeKept)
{
    const ClsJKT before = stored(1);
    ASSERT_FALSE(before.taioucode.isEmpty());
    frmJKTEdit window;
    open(window, 1);
    gridmending::expectTheMendLandsInTheRefusedCell(
        *window.ssT, messages, 7, 2, gridmending::Tab, QStringLiteral("-"),
        QStringLiteral("2行目の諸雑費率が数値ではありません"), QStringLiteral("10"),
        QStringLiteral("10"));
    EXPECT_EQ(window.txtTaiouCode->text(), before.taioucode);
    closeAndSave(window);

    const ClsJKT after = stored(1);
    EXPECT_EQ(after.taioucode, before.taioucode);
    EXPECT_EQ(after.TankaGyo(2)->SyozappiRitu, QStringLiteral("10"));
}

TEST_F(QuilletEditorKeyboard, AMendedBaseQuantityIsStoredAndTheUnitKept)
{
    const ClsJKT before = stored(1);
    ASSERT_FALSE(before.Tani.isEmpty());
    frmJKTEdit window;
    open(window, 1);
    boxmending::expectTheMendLandsInTheRefusedBox(
        window.txtKSuryo, messages, QStringLiteral("0"),
        QStringLiteral("基準数量は０より大きい数を指定してください"), QStringLiteral("10"),
        QStringLiteral("10"));
    EXPECT_EQ(window.txtTani->text(), before.Tani);
    closeAndSave(window);

    const ClsJKT after = stored(1);
    EXPECT_DOUBLE_EQ(after.Ksuryo, 10);
    EXPECT_EQ(after.Tani, before.Tani);
}

// Every command the table editor gives by keys, with 基準数量 or a 諸雑費率
// its rule refuses typed and not left: the box or cell refuses once and
// nothing else happens, the keyboard staying where it was typed. 基準数量
// let 項目幅初期値 act past it; the rate, taken as its edit ends, refuses as
// the menu bar takes the keyboard, and its menu does not open. 閉じる asks
// its question about what was typed.
TEST_F(QuilletEditorKeyboard, EveryKeyCommandKeepsTheKeyboardInARefusedBoxOrCell)
{
    const struct
    {
        const char* name;
        std::function<QWidget*(frmJKTEdit&)> type;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"基準数量",
         [](frmJKTEdit& w) {
             boxmending::clickInAndType(w.txtKSuryo, QStringLiteral("0"));
             return w.txtKSuryo;
         },
         "0", "基準数量は０より大きい数を指定してください"},
        {"諸雑費率",
         [](frmJKTEdit& w) {
             gridmending::click(*w.ssT, 7, 2);
             gridmending::type(QStringLiteral("-"));
             return w.ssT;
         },
         "-", "2行目の諸雑費率が数値ではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmJKTEdit window;
        open(window, 1);
        QWidget* control = c.type(window);
        EXPECT_EQ(keysleaving::expectEveryKeyLeavesFirst(
                      window, *control, QString::fromUtf8(c.typed), QString::fromUtf8(c.refusal),
                      {QStringLiteral("閉じる(&C)")}, messages),
                  QStringList{QStringLiteral("Alt+O,K 項目幅初期値(&K)")});
        messages.answer(vbNo);
        QTest::mouseClick(window.cmdClose, Qt::LeftButton);
        ModalMessages::settle();
    }
}

// 基準数量 is kept as a sheet built from the table keeps it and is priced on
// it, three decimals cut: 1.0009 shows, and is stored, as 1, where it was
// stored as typed and priced on every decimal; 0.0004, kept as 0, is refused
// where the box is left, by Tab or by a click, and at the save, where it was
// stored, and the mend typed next lands in the box.
TEST_F(QuilletEditorKeyboard, ABaseQuantityKeptAsZeroIsRefusedAndTheMendIsStoredAsItIsPriced)
{
    const QString refusal = QStringLiteral("基準数量は０より大きい数を指定してください");
    frmJKTEdit window;
    open(window, 2);
    formtesting::typeAndLeave(window.txtKSuryo, QStringLiteral("1.0009"));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_EQ(window.txtKSuryo->text(), QStringLiteral("1"));

    boxmending::expectTheMendLandsInTheRefusedBox(window.txtKSuryo, messages,
                                                  QStringLiteral("0.0004"), refusal,
                                                  QStringLiteral("2.5"), QStringLiteral("2.5"));
    boxmending::expectTheMendLandsInTheBoxLeftByAClick(
        window.txtKSuryo, window.txtTani, messages, QStringLiteral("0.0004"), refusal,
        QStringLiteral("1.0009"), QStringLiteral("1"));

    // Typed and never left: the save reads it, refuses it and nothing is
    // stored; the mend typed next is what 閉じる → はい stores.
    window.txtKSuryo->setFocus(Qt::TabFocusReason);
    window.txtKSuryo->selectAll();
    QTest::keyClick(window.txtKSuryo, Qt::Key_Delete);
    formtesting::typeText(window.txtKSuryo, QStringLiteral("0.0004"));
    const qsizetype shown = messages.count();
    messages.answer(vbYes);
    QTest::mouseClick(window.cmdClose, Qt::LeftButton);
    ModalMessages::settle();
    ASSERT_EQ(messages.count(), shown + 2);
    EXPECT_EQ(messages.lastPrompt(), refusal);
    EXPECT_TRUE(window.isVisible());
    EXPECT_DOUBLE_EQ(stored(2).Ksuryo, 10);
    EXPECT_TRUE(boxmending::keyboardIn(window.txtKSuryo))
        << "the keyboard is in " << keyboardHolder().toStdString();
    formtesting::typeText(QApplication::focusWidget(), QStringLiteral("1.0009"));
    closeAndSave(window);
    EXPECT_DOUBLE_EQ(stored(2).Ksuryo, 1);
}

// A table stored with more decimals, or kept as 0, opens showing what it is
// priced on: 1.0009 shows as 1 and is saved so with the next change; 0.0004
// shows as 0 and the save refuses it, naming the box.
TEST_F(QuilletEditorKeyboard, AStoredBaseQuantityShowsAsItIsKept)
{
    const auto storeBase = [this](double base) {
        ASSERT_TRUE(
            db_.execute("UPDATE 条件単価表ヘッダ SET 基準数量 = ?1 WHERE 管理番号 = 2", {base})
                .ok());
    };
    storeBase(1.0009);
    {
        frmJKTEdit window;
        open(window, 2);
        EXPECT_EQ(window.txtKSuryo->text(), QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(window.kSuryo(), 1);
        formtesting::typeAndLeave(window.txtTekiyo, QStringLiteral("修正"));
        closeAndSave(window);
        EXPECT_DOUBLE_EQ(stored(2).Ksuryo, 1);
    }
    storeBase(0.0004);
    frmJKTEdit window;
    open(window, 2);
    EXPECT_EQ(window.txtKSuryo->text(), QStringLiteral("0"));
    formtesting::typeAndLeave(window.txtTekiyo, QStringLiteral("修正"));
    messages.answer(vbYes);
    QTest::mouseClick(window.cmdClose, Qt::LeftButton);
    ModalMessages::settle();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("基準数量は０より大きい数を指定してください"));
    EXPECT_TRUE(boxmending::keyboardIn(window.txtKSuryo))
        << "the keyboard is in " << keyboardHolder().toStdString();
    EXPECT_DOUBLE_EQ(stored(2).Ksuryo, 0.0004);
    messages.answer(vbNo);
    QTest::mouseClick(window.cmdClose, Qt::LeftButton);
    ModalMessages::settle();
}

// A 基準数量 stored as no figure a price can be made on: 1e2000000, which
// the database keeps as Inf, or text another program left. The editor
// showed 1.#INF or 0 and said nothing. It shows the figure as stored and
// names it with the table as soon as it opens, the keyboard in the box;
// left, the box refuses it as it refuses such a figure typed; closed as it
// is, nothing is stored; the mend typed into the box is what is stored.
TEST_F(QuilletEditorKeyboard, AStoredBaseQuantityThatCannotBeReadIsNamedAndStoredOnlyMended)
{
    const QString table = QStringLiteral("条件単価表「コンクリート打設」の基準数量");
    const QString box = QStringLiteral("基準数量");
    const QString noNumber = QStringLiteral("が数値ではありません");
    const struct
    {
        const char* stored;
        const char* shown;
        QString named;
        QString refused;
    } cases[] = {
        {"1e2000000", "Inf", vb::TooLargeMessage(table), vb::TooLargeMessage(box)},
        {"'abc'", "abc", table + noNumber, box + noNumber},
        {"'NaN'", "NaN", table + noNumber, box + noNumber},
    };
    const auto storedBase = [this] {
        auto query = db_.prepare(
            "SELECT typeof(基準数量) || ' ' || 基準数量 FROM 条件単価表ヘッダ WHERE 管理番号 = 2");
        EXPECT_TRUE(query && query->next());
        return query ? query->text(0) : QString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(db_.execute(QStringLiteral("UPDATE 条件単価表ヘッダ SET 基準数量 = %1 "
                                               "WHERE 管理番号 = 2")
                                    .arg(QString::fromLatin1(c.stored)))
                        .ok());
        const QString before = storedBase();
        {
            messages.clear();
            frmJKTEdit window;
            openNamed(window, 2);
            EXPECT_EQ(window.txtKSuryo->text(), QString::fromLatin1(c.shown));
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.lastPrompt(), c.named);
            EXPECT_TRUE(boxmending::keyboardIn(window.txtKSuryo))
                << "the keyboard is in " << keyboardHolder().toStdString();

            QTest::keyClick(window.txtKSuryo, Qt::Key_Tab);
            ModalMessages::settle();
            ASSERT_EQ(messages.count(), 2);
            EXPECT_EQ(messages.lastPrompt(), c.refused);
            EXPECT_TRUE(boxmending::keyboardIn(window.txtKSuryo))
                << "the keyboard is in " << keyboardHolder().toStdString();
            EXPECT_EQ(window.txtKSuryo->text(), QString::fromLatin1(c.shown));

            QTest::mouseClick(window.cmdClose, Qt::LeftButton);
            ModalMessages::settle();
            EXPECT_FALSE(window.isVisible()) << messages.lastPrompt().toStdString();
            EXPECT_EQ(storedBase(), before);
        }
        frmJKTEdit window;
        openNamed(window, 2);
        formtesting::typeText(QApplication::focusWidget(), QStringLiteral("10"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        closeAndSave(window);
        EXPECT_EQ(storedBase(), QStringLiteral("real 10.0"));
    }
}

// A figure typed into 基準数量 with an exponent lost its e: 1e1 was taken
// as 11, a figure the user never typed, and 1e-4, left as 1-4, was named as
// no number. The box takes every form a typed figure is read in: 1e1 is 10,
// and 1e-4 forms to 0 and is refused as 0.0004 is.
TEST_F(QuilletEditorKeyboard, ABaseQuantityTypedWithAnExponentIsReadAsTyped)
{
    frmJKTEdit window;
    open(window, 2);
    formtesting::typeAndLeave(window.txtKSuryo, QStringLiteral("1e1"));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_EQ(window.txtKSuryo->text(), QStringLiteral("10"));
    boxmending::expectTheMendLandsInTheRefusedBox(
        window.txtKSuryo, messages, QStringLiteral("1e-4"),
        QStringLiteral("基準数量は０より大きい数を指定してください"), QStringLiteral("2E0"),
        QStringLiteral("2"));
    closeAndSave(window);
    EXPECT_DOUBLE_EQ(stored(2).Ksuryo, 2);
}

} // namespace quilletkeyboard
