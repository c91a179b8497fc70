#include "BoxMending.h"
#include "EditorFixture.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "apps/Quillet/editor/frmJKTEdit.h"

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

} // namespace quilletkeyboard
