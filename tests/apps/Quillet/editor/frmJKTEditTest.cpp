#include "apps/Quillet/editor/frmJKTEdit.h"

#include "CutTexts.h"
#include "EditorFixture.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "ModalScript.h"
#include "OnScreen.h"
#include "ScriptedMessages.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "apps/Quillet/editor/QuilletEditor.h"
#include "apps/Quillet/editor/frmJKTGyoAdd.h"
#include "apps/Quillet/editor/frmJKTGyoEdit.h"
#include "apps/Quillet/editor/frmJKTGyoEditS.h"
#include "apps/Quillet/editor/frmJKTHensuEdit.h"
#include "apps/Quillet/editor/frmJKTKohoJoken.h"
#include "apps/Quillet/editor/frmSusiki.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JKTIniFileIO.h"
#include "conditional/core/SuchisikiDlg.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/vb/TypedFigure.h"
#include "tests/job/core/StoredWindowSize.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class TableEditor : public EditorFixture
{
protected:
    QStringList column(Grid* grid, int col)
    {
        QStringList texts;
        for (int r = 1; r <= grid->maxRows(); ++r)
            texts << grid->text(col, r);
        return texts;
    }
};

template <class T> T* as(QDialog* d)
{
    auto* t = qobject_cast<T*>(d);
    EXPECT_TRUE(t) << "unexpected dialog " << d->metaObject()->className();
    return t;
}

QPushButton* buttonOf(QDialog* d, const QString& caption)
{
    for (auto* b : d->findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

QRadioButton* optionOf(QDialog* d, const QString& caption)
{
    for (auto* b : d->findChildren<QRadioButton*>())
        if (b->text() == caption)
            return b;
    ADD_FAILURE() << "no option " << caption.toStdString();
    return nullptr;
}

// A 管理番号 at the largest 32-bit number leaves no next one: 新規作成 says so
// and names the limit instead of numbering the table -2147483648, and a save
// that numbers the table itself refuses it alike, writing nothing.
TEST_F(TableEditor, ANewTableAfterTheLargestNumberIsRefusedNamingTheLimit)
{
    ASSERT_TRUE(db_.execute("UPDATE 条件単価表ヘッダ SET 管理番号 = 2147483647 WHERE 管理番号 = "
                            "(SELECT MAX(管理番号) FROM 条件単価表ヘッダ)")
                    .ok());
    ScriptedMessages messages;
    frmJKTEdit window;
    EXPECT_EQ(window.open(request(1)), JKTEditCom::ErrNumberAtLimit);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("新しい管理番号をつけることができませんでした\r\n\r\nｴﾗｰ番号 = 6("
                             "番号が上限の 2147483647 に達しています)"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("新規作成"));

    ClsJKT table;
    table.meisyo = QStringLiteral("新しい掘削");
    EXPECT_EQ(JKTEditCom::WriteJkt(path_, table, true), JKTEditCom::ErrNumberAtLimit);
    auto count = db_.prepare("SELECT COUNT(*) FROM 条件単価表ヘッダ WHERE 名称 = '新しい掘削'");
    ASSERT_TRUE(count && count->next());
    EXPECT_EQ(count->integer(0), 0);
}

// The user path: a new table with a 一式計算 and a 諸雑費 row and a 数値入力
// variable, saved on 閉じる → はい.
TEST_F(TableEditor, ANewTableIsBuiltThroughItsDialogsAndSavedOnClose)
{
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(1)), 0);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("条件単価"));
    EXPECT_EQ(window.ssT->maxCols(), 8);
    EXPECT_EQ(window.ssT->colHeaderText(8), QStringLiteral("計算式"));
    window.txtMeisyo->setFocus();
    window.txtMeisyo->setText(QStringLiteral("新しい掘削"));
    // 基準数量 holds what was typed and shows it with separators when left.
    const auto type = [&window](const QString& text) {
        window.txtKSuryo->setFocus();
        window.txtKSuryo->selectAll();
        formtesting::typeText(window.txtKSuryo, text);
        QFocusEvent left(QEvent::FocusOut);
        QApplication::sendEvent(window.txtKSuryo, &left);
    };
    type(QStringLiteral("1234.5"));
    EXPECT_EQ(window.txtKSuryo->text(), QStringLiteral("1,234.5"));
    EXPECT_DOUBLE_EQ(window.kSuryo(), 1234.5);
    type(QStringLiteral("2.5"));
    EXPECT_EQ(window.txtKSuryo->text(), QStringLiteral("2.5")) << "not rounded to a whole number";
    EXPECT_DOUBLE_EQ(window.kSuryo(), 2.5);
    // Ten digits shown with their separators whole, where the box's own
    // length cut them to "1,234,567,".
    type(QStringLiteral("1234567890"));
    EXPECT_EQ(window.txtKSuryo->text(), QStringLiteral("1,234,567,890"));
    EXPECT_DOUBLE_EQ(window.kSuryo(), 1234567890);
    // Text that is no number stays as typed, is named where the box is left
    // and is no quantity (never 0 or 1); the save refuses it naming the box.
    {
        ScriptedMessages messages;
        type(QStringLiteral("1-2"));
        EXPECT_EQ(window.txtKSuryo->text(), QStringLiteral("1-2"));
        EXPECT_TRUE(std::isnan(window.kSuryo()));
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("基準数量が数値ではありません"));
        messages.answer(vbYes);
        window.cmdClose_Click();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("基準数量が数値ではありません"));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(messages.count(), 3);
    }
    type(QStringLiteral("2.5"));

    {
        ModalScript script;
        script
            .then([](QDialog* d) {
                EXPECT_EQ(d->windowTitle(), QStringLiteral("条件単価の追加"));
                EXPECT_FALSE(optionOf(d, QStringLiteral("運転単価"))->isEnabled());
                optionOf(d, QStringLiteral("一式計算"))->setChecked(true);
                buttonOf(d, QStringLiteral("次へ＞"))->click();
            })
            .then([](QDialog* d) {
                auto* edit = as<frmJKTGyoEdit>(d);
                EXPECT_EQ(d->windowTitle(), QStringLiteral("一式計算追加"));
                edit->txtMeisyo->setText(QStringLiteral("仮設費"));
                edit->formula->txtShiki->setFocus();
                QTest::keyClicks(edit->formula->txtShiki, QStringLiteral("a*2"));
                EXPECT_EQ(edit->formula->txtShiki->text(), QStringLiteral("A*2"));
                edit->cmdOK->click();
            });
        window.cmdT_Click(0);
    }
    {
        ModalScript script;
        script
            .then([](QDialog* d) {
                optionOf(d, QStringLiteral("諸雑費"))->setChecked(true);
                buttonOf(d, QStringLiteral("次へ＞"))->click();
            })
            .then([](QDialog* d) {
                auto* edit = as<frmJKTGyoEditS>(d);
                EXPECT_EQ(d->windowTitle(), QStringLiteral("諸雑費 追加"));
                edit->formula->txtShiki->setText(QStringLiteral("3"));
                edit->cmdOK->click();
            });
        window.cmdT_Click(0);
    }
    EXPECT_EQ(column(window.ssT, 1), (QStringList{"一式計算", "諸雑費"}));
    EXPECT_EQ(column(window.ssT, 4), (QStringList{"仮設費", "諸雑費"}));
    EXPECT_EQ(column(window.ssT, 8), (QStringList{"A*2", "3"}));
    // The lump sum's own rate cell is open and starts empty; the 諸雑費 row has
    // none.
    EXPECT_EQ(column(window.ssT, 7), (QStringList{"", ""}));
    EXPECT_FALSE(window.ssT->isLocked(7, 1));
    EXPECT_TRUE(window.ssT->isLocked(7, 2));

    window.tabH->setCurrentIndex(1);
    {
        ModalScript script;
        script
            .then([](QDialog* d) {
                optionOf(d, QStringLiteral("数値入力"))->setChecked(true);
                buttonOf(d, QStringLiteral("次へ＞"))->click();
            })
            .then([](QDialog* d) {
                auto* edit = as<frmJKTHensuEdit>(d);
                EXPECT_EQ(d->windowTitle(), QStringLiteral("数値入力 追加"));
                edit->txtTitle->setText(QStringLiteral("延長"));
                edit->txtValName->setText(QStringLiteral("enchou"));
                edit->txtKagen->setText(QStringLiteral("100"));
                edit->txtJogen->setText(QStringLiteral("10"));
                edit->cmdOK->click();
            });
        window.cmdH_Click(0);
    }
    EXPECT_EQ(column(window.ssH, 5), QStringList{"enchou"});
    EXPECT_EQ(column(window.ssH, 10), QStringList{"10.0"}) << "bounds swapped";

    // The close box does nothing; 閉じる asks, and はい stores.
    QCloseEvent closeBox;
    QApplication::sendEvent(&window, &closeBox);
    EXPECT_TRUE(window.isVisible());
    {
        ScriptedMessages messages;
        messages.answer(vbYes);
        window.cmdClose_Click();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("データを保存しますか"));
    }
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.controller().result, 0);
    ClsJKT stored;
    ASSERT_EQ(JKTEditCom::ReadJkt(path_, window.storedKno(), stored), 0);
    EXPECT_EQ(stored.meisyo, QStringLiteral("新しい掘削"));
    EXPECT_DOUBLE_EQ(stored.Ksuryo, 2.5);
    ASSERT_EQ(stored.TankaCnt(), 2);
    EXPECT_EQ(stored.TankaGyo(1)->Kubun, JktRowKind::Issiki);
    EXPECT_EQ(stored.TankaGyo(1)->Shiki, QStringLiteral("A*2"));
    EXPECT_EQ(stored.TankaGyo(2)->Shiki, QStringLiteral("3"));
    ASSERT_EQ(stored.HensuCnt(), 1);
    EXPECT_DOUBLE_EQ(stored.HensuGyo(1)->Kagen, 10);
    EXPECT_DOUBLE_EQ(stored.HensuGyo(1)->Jogen, 100);
    EXPECT_EQ(stored.HensuGyo(1)->SyosuKeta, 3);
}

// The bounds of 入力範囲 take digits, "-" and ".", and 小数桁 digits and ".":
// a text of those that is no number is named where the box is left and at
// OK, which keeps the dialog open; it was stored as 0.
TEST_F(TableEditor, AVariablesBoundOrDecimalsThatIsNoNumberIsNamed)
{
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(1)), 0);
    window.show();
    window.tabH->setCurrentIndex(1);
    ScriptedMessages messages;
    const auto leave = [](QLineEdit* box, const char* text) {
        box->setText(QString::fromLatin1(text));
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &left);
    };
    {
        ModalScript script;
        script
            .then([](QDialog* d) {
                optionOf(d, QStringLiteral("数値入力"))->setChecked(true);
                buttonOf(d, QStringLiteral("次へ＞"))->click();
            })
            .then([&](QDialog* d) {
                auto* edit = as<frmJKTHensuEdit>(d);
                edit->txtTitle->setText(QStringLiteral("延長"));
                edit->txtValName->setText(QStringLiteral("enchou"));
                const struct
                {
                    QLineEdit* box;
                    const char* typed;
                    const char* message;
                } refused[] = {
                    {edit->txtKagen, "-", "入力範囲の下限が数値ではありません"},
                    {edit->txtJogen, "1-2", "入力範囲の上限が数値ではありません"},
                    {edit->txtSyosuKeta, ".", "小数桁が数値ではありません"},
                };
                for (const auto& r : refused) {
                    messages.clear();
                    leave(r.box, r.typed);
                    EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(r.message)) << r.typed;
                    EXPECT_EQ(r.box->text(), QString::fromLatin1(r.typed));
                    QApplication::processEvents();
                }
                // OK names the first box that holds no number, and stores nothing.
                for (const auto& r : refused) {
                    messages.clear();
                    edit->cmdOK->click();
                    EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(r.message));
                    EXPECT_TRUE(edit->isVisible());
                    r.box->setText(QStringLiteral("2"));
                    QApplication::processEvents();
                }
                // An emptied 小数桁 is no 0 decimals.
                edit->txtSyosuKeta->clear();
                messages.clear();
                edit->cmdOK->click();
                EXPECT_EQ(messages.lastPrompt(), QStringLiteral("小数桁を入力して下さい"));
                EXPECT_TRUE(edit->isVisible());
                edit->txtSyosuKeta->setText(QStringLiteral("2"));
                QApplication::processEvents();
                leave(edit->txtJogen, "1,500");
                EXPECT_EQ(edit->txtJogen->text(), QStringLiteral("1500.0"));
                edit->cmdOK->click();
            });
        window.cmdH_Click(0);
    }
    EXPECT_EQ(column(window.ssH, 10), QStringList{"2.0"});
    EXPECT_EQ(column(window.ssH, 11), QStringList{"1500.0"});
}

TEST_F(TableEditor, RowsMoveAndDeleteWithTheCursorAndRateCellsAreHeld)
{
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 2)), 0);
    window.show();
    EXPECT_EQ(column(window.ssT, 4), (QStringList{"生コンクリート", "特殊作業員", "普通作業員",
                                                  "土木一般世話役", "養生費", "諸雑費"}));
    const qint32 gno = window.controller().table.TankaGyo(2)->GNo;
    window.ssT->setActiveCell(3, 2);
    window.cmdT_Click(4);
    EXPECT_EQ(window.ssT->activeRow(), 1);
    EXPECT_EQ(window.ssT->activeCol(), 3);
    EXPECT_EQ(window.ssT->text(4, 1), QStringLiteral("特殊作業員"));
    EXPECT_EQ(window.controller().table.TankaGyo(1)->GNo, gno);
    EXPECT_TRUE(window.controller().changed);

    // 諸雑費率 typed: held to 0 … 100, text cleared; ○ by double-click only.
    const struct
    {
        const char* typed;
        const char* kept;
    } rates[] = {{"150", "100"}, {"-3", "0"}, {"12.5", "12.5"}};
    for (const auto& rate : rates) {
        window.ssT->setText(7, 2, QString::fromUtf8(rate.typed));
        window.tankaChanged(7, 2);
        EXPECT_EQ(window.ssT->text(7, 2), QString::fromUtf8(rate.kept)) << rate.typed;
    }

    // Full-width digits are the rate they show; text that is no number is
    // named and kept to be mended, where it was cleared without a word; a
    // typed ○ is cleared, the mark being set by a double-click.
    {
        ScriptedMessages messages;
        window.ssT->setText(7, 2, QStringLiteral("１０"));
        window.tankaChanged(7, 2);
        EXPECT_EQ(window.ssT->text(7, 2), QStringLiteral("10"));
        EXPECT_EQ(messages.count(), 0);
        window.ssT->setText(7, 2, QStringLiteral("ａ"));
        window.tankaChanged(7, 2);
        EXPECT_EQ(window.ssT->text(7, 2), QStringLiteral("ａ"));
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("2行目の諸雑費率が数値ではありません"));
        messages.clear();
        messages.answer(vbYes);
        window.cmdClose_Click();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("2行目の諸雑費率が数値ではありません"));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.ssT->activeCol(), 7);
        EXPECT_EQ(window.ssT->activeRow(), 2);
        window.ssT->setText(7, 2, QStringLiteral("○"));
        window.tankaChanged(7, 2);
        EXPECT_EQ(window.ssT->text(7, 2), QString());
    }
    window.tankaDoubleClicked(7, 2);
    EXPECT_EQ(window.ssT->text(7, 2), QStringLiteral("○"));
    EXPECT_EQ(window.ssT->activeCol(), 8);
    window.tankaDoubleClicked(7, 6); // 諸雑費: nothing
    EXPECT_EQ(window.ssT->text(7, 6), QString());

    // Delete the third row; a new row takes its freed number.
    const qint32 freed = window.controller().table.TankaGyo(3)->GNo;
    window.ssT->setActiveCell(1, 3);
    {
        ScriptedMessages messages;
        messages.answer(vbOK);
        window.cmdT_Click(3);
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("指定行を削除します"));
    }
    EXPECT_EQ(window.ssT->maxRows(), 5);
    {
        ModalScript script;
        script
            .then([](QDialog* d) {
                optionOf(d, QStringLiteral("一式計算"))->setChecked(true);
                buttonOf(d, QStringLiteral("次へ＞"))->click();
            })
            .then([](QDialog* d) {
                auto* edit = as<frmJKTGyoEdit>(d);
                edit->txtMeisyo->setText(QStringLiteral("追加費"));
                edit->cmdOK->click();
            });
        window.cmdT_Click(0);
    }
    EXPECT_EQ(window.controller().table.TankaGyo(6)->GNo, freed);

    // Without changes to save, No closes with -1.
    ScriptedMessages messages;
    messages.answer(vbNo);
    window.cmdClose_Click();
    EXPECT_EQ(window.controller().result, -1);
}

// A lump sum's own 諸雑費率 counts in its table's price, so the grid shows it
// and takes it as it takes any other row's: typed, held to 0 … 100, switched
// to ○ by a double-click, kept by the row's editor and saved.
TEST_F(TableEditor, ALumpSumsOwnRateIsShownEditedAndSaved)
{
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 2)), 0);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(window.ssT->text(4, 5), QStringLiteral("養生費"));
    ASSERT_EQ(window.ssT->text(1, 5), QStringLiteral("一式計算"));
    EXPECT_EQ(window.ssT->text(7, 5), QStringLiteral("10"));
    EXPECT_FALSE(window.ssT->isLocked(7, 5));
    EXPECT_TRUE(window.ssT->isLocked(7, 6)) << "the 諸雑費 row";
    EXPECT_EQ(window.ssT->text(7, 6), QString());

    // Typed as a user types: the grid takes the first key, its editor the rest.
    const struct
    {
        const char* typed;
        const char* kept;
    } rates[] = {{"150", "100"}, {"1.2.5", "1.25"}, {"7.5", "7.5"}};
    window.ssT->setFocus();
    for (const auto& rate : rates) {
        window.ssT->setActiveCell(7, 5);
        for (const QChar c : QString::fromUtf8(rate.typed))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(window.ssT->text(7, 5), QString::fromUtf8(rate.kept)) << rate.typed;
    }
    window.tankaDoubleClicked(7, 5);
    EXPECT_EQ(window.ssT->text(7, 5), QStringLiteral("○"));
    EXPECT_EQ(window.ssT->activeCol(), 8);
    window.tankaDoubleClicked(7, 5);
    EXPECT_EQ(window.ssT->text(7, 5), QString());
    window.ssT->setText(7, 5, QStringLiteral("5"));
    window.tankaChanged(7, 5);

    // Its editor has no rate field and leaves the rate as the grid gave it.
    {
        ModalScript script;
        script.then([](QDialog* d) {
            auto* edit = as<frmJKTGyoEdit>(d);
            EXPECT_EQ(edit->txtRitu, nullptr);
            edit->txtMeisyo->setText(QStringLiteral("養生費（散水）"));
            edit->cmdOK->click();
        });
        window.ssT->setActiveCell(1, 5);
        window.cmdT_Click(2);
    }
    EXPECT_EQ(window.ssT->text(4, 5), QStringLiteral("養生費（散水）"));
    EXPECT_EQ(window.ssT->text(7, 5), QStringLiteral("5"));

    {
        ScriptedMessages messages;
        messages.answer(vbYes);
        window.cmdClose_Click();
        ASSERT_EQ(window.controller().result, 0) << messages.lastPrompt().toStdString();
    }
    ClsJKT stored;
    ASSERT_EQ(JKTEditCom::ReadJkt(path_, window.storedKno(), stored), 0);
    EXPECT_EQ(stored.TankaGyo(5)->Kubun, JktRowKind::Issiki);
    EXPECT_EQ(stored.TankaGyo(5)->SyozappiRitu, QStringLiteral("5"));
}

// A variable's 入力範囲 stored as no figure can be read or held, as another
// program or an outside edit may leave it: the editor showed 0.0 and saved
// 0 in its place without a word, and an answer of 30 was held to it. It
// shows the figure as stored, names it with the table and the variable as
// soon as it opens, the variable in view, and refuses the save, storing
// nothing, until the variable is entered anew; its dialog shows it as
// stored and refuses it at OK until it is mended.
TEST_F(TableEditor, AVariablesFigureThatCannotBeReadIsNamedAndStoredOnlyMended)
{
    const auto storedBound = [this] {
        auto query = db_.prepare("SELECT typeof(数値入力上限) || ':' || 数値入力上限 FROM "
                                 "条件単価表変数 WHERE 管理番号 = 2 AND 変数名 = 'dasetu'");
        EXPECT_TRUE(query && query->next());
        return query ? query->text(0) : QString();
    };
    ASSERT_TRUE(db_.execute("UPDATE 条件単価表変数 SET 数値入力上限 = 'abc' "
                            "WHERE 管理番号 = 2 AND 変数名 = 'dasetu'")
                    .ok());
    const QString refusal = QStringLiteral("条件単価表「コンクリート打設」の変数「1回当たり打設量」"
                                           "の入力範囲の上限が数値ではありません");
    ScriptedMessages messages;
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 2)), 0);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(messages.lastPrompt(), refusal);
    EXPECT_EQ(window.tabH->currentIndex(), 1);
    const int row = window.ssH->activeRow();
    EXPECT_EQ(window.ssH->text(3, row), QStringLiteral("1回当たり打設量"));
    EXPECT_EQ(window.ssH->text(11, row), QStringLiteral("abc"));

    formtesting::typeAndLeave(window.txtTekiyo, QStringLiteral("修正"));
    messages.clear();
    messages.answer(vbYes);
    window.cmdClose_Click();
    EXPECT_EQ(messages.lastPrompt(), refusal);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(storedBound(), QStringLiteral("text:abc"));

    bool edited = false;
    {
        ModalScript script;
        script.then([&](QDialog* d) {
            auto* edit = as<frmJKTHensuEdit>(d);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->txtJogen->text(), QStringLiteral("abc"));
            messages.clear();
            edit->cmdOK->click();
            EXPECT_EQ(messages.lastPrompt(), QStringLiteral("入力範囲の上限が数値ではありません"));
            EXPECT_TRUE(edit->isVisible());
            edit->txtJogen->setText(QStringLiteral("100"));
            QApplication::processEvents();
            edit->cmdOK->click();
            edited = !edit->isVisible();
        });
        window.cmdH[2]->click();
    }
    EXPECT_TRUE(edited);
    EXPECT_EQ(window.ssH->text(11, row), QStringLiteral("100.0"));
    messages.answer(vbYes);
    window.cmdClose_Click();
    EXPECT_FALSE(window.isVisible()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(storedBound(), QStringLiteral("real:100.0"));
}

// 基準数量 divides the table's total into its unit price. A figure not
// greater than 0, none included, was refused only by the save and the test
// run; it is now named where the box is left as well. A refused figure is no
// longer named when another window takes the focus for a while, and left for
// 閉じる it is read by the closing's question alone, so that the question
// comes at the first click; はい refuses it and stores nothing, the window
// staying open.
TEST_F(TableEditor, ABaseQuantityNotAboveZeroIsRefusedWhereItIsLeftAndAtTheSave)
{
    const auto storedBase = [this] {
        auto query = db_.prepare("SELECT 基準数量 FROM 条件単価表ヘッダ WHERE 管理番号 = 2");
        EXPECT_TRUE(query && query->next());
        return query ? query->real(0) : 0.0;
    };
    const double before = storedBase();
    ASSERT_GT(before, 0);
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 2)), 0);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ScriptedMessages messages;
    const QString refusal = QStringLiteral("基準数量は０より大きい数を指定してください");
    // The box takes only what a figure is read with.
    for (const char* typed : {"0", "", "0.000", "-5"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        formtesting::typeAndLeave(window.txtKSuryo, QString::fromLatin1(typed));
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), refusal);
    }
    for (const char* typed : {"0.5", "10"}) {
        messages.clear();
        formtesting::typeAndLeave(window.txtKSuryo, QString::fromLatin1(typed));
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        EXPECT_EQ(window.txtKSuryo->text(), QString::fromLatin1(typed));
    }

    window.txtKSuryo->setFocus(Qt::TabFocusReason);
    window.txtKSuryo->selectAll();
    QTest::keyClick(window.txtKSuryo, Qt::Key_Delete);
    formtesting::typeText(window.txtKSuryo, QStringLiteral("1-2"));
    messages.clear();
    {
        QWidget other;
        other.setWindowTitle(QStringLiteral("他のプログラム"));
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    ASSERT_TRUE(window.txtKSuryo->hasFocus());

    messages.answer(vbYes);
    QTest::mouseClick(window.cmdClose, Qt::LeftButton);
    ASSERT_EQ(messages.count(), 2) << messages.lastPrompt().toStdString();
    EXPECT_EQ(messages.shown().value(0).prompt, QStringLiteral("データを保存しますか"));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("基準数量が数値ではありません"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(storedBase(), before);
    messages.answer(vbNo);
    QTest::mouseClick(window.cmdClose, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(storedBase(), before);
}

TEST_F(TableEditor, TheTableEditorStandsStillOverTenMaximisedClosings)
{
    onscreen::expectStandsStillOverMaximisedClosings(
        {[this](const std::function<void(QWidget*)>& whileOpen) {
             frmJKTEdit window;
             ASSERT_EQ(window.open(request(3, 1)), 0);
             window.show();
             whileOpen(&window);
             ScriptedMessages messages;
             messages.answer(vbNo);
             window.cmdClose_Click();
         },
         [] {
             return storedWindowSize(2);
         }});
}

// Codes and names open whole. A width the user drags is remembered, in
// whole characters rounded up, and a text takes it back at the next opening,
// while a code opens as wide as the 15 characters it holds however narrow it
// was dragged; a table opened and closed untouched remembers nothing, and
// 項目幅初期値 forgets what was remembered and fits the codes again.
TEST_F(TableEditor, ATextKeepsTheWidthTheUserSetAndACodeIsNeverCut)
{
    const auto openAndClose = [this](const std::function<void(frmJKTEdit&)>& act) {
        frmJKTEdit window;
        ASSERT_EQ(window.open(request(3, 3)), 0);
        window.show();
        QApplication::processEvents();
        act(window);
        ScriptedMessages messages;
        messages.answer(vbNo);
        window.cmdClose_Click();
    };
    const auto stored = [] {
        JKTIniFileIO::SpreadWidths widths{};
        (void)JKTIniFileIO::SpreadWidthIO(3, widths);
        return widths;
    };
    constexpr int Code = 3;
    constexpr int Kikaku = 5;

    openAndClose([&](frmJKTEdit& window) {
        EXPECT_EQ(cutTexts(window.ssT, 7), QStringList());
        EXPECT_EQ(cutTexts(window.ssH, 11), QStringList());
    });
    EXPECT_EQ(stored(), JKTIniFileIO::SpreadWidths{}) << "no width was set by the user";

    int kikaku = 0;
    openAndClose([&](frmJKTEdit& window) {
        QHeaderView* header = window.ssT->horizontalHeader();
        header->resizeSection(Code - 1, window.ssT->colWidthToPixels(5));
        // A width between whole characters.
        kikaku = header->sectionSize(Kikaku - 1) + window.ssT->colWidthToPixels(1.5) -
                 window.ssT->cellPadding();
        header->resizeSection(Kikaku - 1, kikaku);
    });
    EXPECT_EQ(stored()[Code - 1], 5);
    EXPECT_GT(stored()[Kikaku - 1], 0);
    EXPECT_EQ(stored()[0], 0) << "only the widths the user set are remembered";
    EXPECT_EQ(stored()[19], 0) << "the other grid's were not set";

    ASSERT_TRUE(db_.execute("UPDATE 条件単価表明細 SET 単価コード = 'QA0000000000020' "
                            "WHERE 管理番号 = 3")
                    .ok());
    openAndClose([&](frmJKTEdit& window) {
        ASSERT_EQ(window.ssT->text(Code, 1), QStringLiteral("QA0000000000020"));
        EXPECT_EQ(cutTexts(window.ssT, 3), QStringList()) << "the code is fitted again";
        EXPECT_GE(window.ssT->columnWidth(Kikaku - 1), kikaku)
            << "規格 takes the user's width back, none of it lost to rounding";
        EXPECT_LE(window.ssT->columnWidth(Kikaku - 1),
                  kikaku + window.ssT->colWidthToPixels(1) - window.ssT->cellPadding());
        window.ssT->horizontalHeader()->resizeSection(Code - 1, window.ssT->colWidthToPixels(5));
        window.mnuWidths->trigger();
        QApplication::processEvents();
        EXPECT_EQ(cutTexts(window.ssT, 7), QStringList());
    });
    EXPECT_EQ(stored(), JKTIniFileIO::SpreadWidths{})
        << "項目幅初期値 forgets the remembered widths";
    openAndClose([&](frmJKTEdit& window) { EXPECT_EQ(cutTexts(window.ssT, 7), QStringList()); });
}

TEST_F(TableEditor, MethodConditionsOffAndOnKeepTheFirstFormula)
{
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 2)), 0);
    window.show();
    EXPECT_EQ(window.ssT->text(8, 2), QStringLiteral("(0.4+2/dasetu)*kozo"));
    {
        ModalScript script;
        script.then([](QDialog* d) {
            auto* k = as<frmJKTKohoJoken>(d);
            k->optSet->setChecked(true);
            k->txtTitle->setText(QStringLiteral("条件"));
            k->txtJokenCnt->setText(QStringLiteral("3"));
            k->jokenCntLeft();
            k->ssJ->setText(1, 1, QStringLiteral("標準"));
            k->cmdOK->click();
        });
        window.cmdKohoJoken_Click();
    }
    EXPECT_EQ(window.ssT->maxCols(), 10);
    EXPECT_EQ(window.ssT->colHeaderText(8), QStringLiteral("標準"));
    EXPECT_EQ(window.ssT->colHeaderText(9), QStringLiteral(" "));
    EXPECT_EQ(window.ssT->text(8, 2), QStringLiteral("(0.4+2/dasetu)*kozo"));
    EXPECT_EQ(window.ssT->text(9, 2), QString());
    EXPECT_EQ(window.lblJokenTitle->text(), QStringLiteral("条件"));
    window.ssT->setText(9, 2, QStringLiteral("x"));
    {
        ModalScript script;
        script.then([](QDialog* d) {
            auto* k = as<frmJKTKohoJoken>(d);
            k->optNone->setChecked(true);
            k->cmdOK->click();
        });
        window.cmdKohoJoken_Click();
    }
    EXPECT_EQ(window.ssT->maxCols(), 8);
    EXPECT_EQ(window.ssT->colHeaderText(8), QStringLiteral("計算式"));
    EXPECT_EQ(window.ssT->text(8, 2), QStringLiteral("(0.4+2/dasetu)*kozo"));
    EXPECT_EQ(window.controller().table.KohoJoken()->JokenCnt(), 0);
    ScriptedMessages messages;
    messages.answer(vbNo);
    window.cmdClose_Click();
}

TEST_F(TableEditor, AVariableWithChoicesMovesWhole)
{
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 1)), 0);
    window.show();
    const ClsJKT& t = window.controller().table;
    ASSERT_EQ(t.HensuCnt(), 2);
    const qint32 rows = t.HensuGyo(1)->ShikiCnt();
    ASSERT_GE(rows, 2);
    const QString first = t.HensuGyo(1)->ValName;
    // ↓ from the variable's last choice row moves all its rows.
    window.ssH->setActiveCell(4, int(rows));
    window.cmdH_Click(5);
    EXPECT_EQ(t.HensuGyo(2)->ValName, first);
    EXPECT_EQ(window.ssH->activeRow(), 2) << "the cursor on the moved variable's first row";
    EXPECT_EQ(window.ssH->activeCol(), 4);
    EXPECT_EQ(window.ssH->text(5, 2), first);
    EXPECT_EQ(window.ssH->maxRows(), int(rows) + 1);
    window.cmdH_Click(4);
    EXPECT_EQ(t.HensuGyo(1)->ValName, first);
    EXPECT_EQ(window.ssH->activeRow(), 1);
    ScriptedMessages messages;
    messages.answer(vbNo);
    window.cmdClose_Click();
}

TEST_F(TableEditor, ConditionCountIsCutOnlyAfterTheQuestion)
{
    ClsKohoJoken koho;
    koho.Setteiflg = 1;
    for (const char* name : {"a", "b", "c", "d", "e"})
        koho.AddJoken(QString::fromUtf8(name));
    frmJKTKohoJoken dialog(2, koho);
    dialog.txtJokenCnt->setText(QStringLiteral("3"));
    {
        ScriptedMessages messages;
        messages.answer(vbCancel);
        dialog.jokenCntLeft();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("条件数以降の条件は消去されます"));
    }
    EXPECT_EQ(dialog.ssJ->maxRows(), 5);
    dialog.cmdOK_Click();
    EXPECT_EQ(koho.JokenCnt(), 5) << "the grid's rows, whatever the box shows";
    EXPECT_EQ(dialog.status(), 1);
}

// Another program's window taking the focus from 条件数 is no leaving of the
// box: the question that deletes the named rows is asked only when the user
// leaves the box within the dialog, not at the switch with OK waiting for the
// Enter the user presses on coming back.
TEST_F(TableEditor, ConditionCountIsNotLeftByAWindowSwitch)
{
    ClsKohoJoken koho;
    koho.Setteiflg = 1;
    for (const char* name : {"a", "b", "c", "d", "e"})
        koho.AddJoken(QString::fromUtf8(name));
    frmJKTKohoJoken dialog(2, koho);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.txtJokenCnt->setFocus(Qt::TabFocusReason);
    dialog.txtJokenCnt->setText(QStringLiteral("3"));

    ScriptedMessages messages;
    {
        QWidget other;
        other.setWindowTitle(QStringLiteral("他のプログラム"));
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_FALSE(dialog.txtJokenCnt->hasFocus());
    }
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
    EXPECT_TRUE(dialog.txtJokenCnt->hasFocus());
    EXPECT_EQ(dialog.ssJ->maxRows(), 5);

    // Enter moves on, leaving the box within the dialog: now it asks.
    messages.answer(vbCancel);
    QTest::keyClick(dialog.txtJokenCnt, Qt::Key_Return);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("条件数以降の条件は消去されます"));
    EXPECT_EQ(dialog.ssJ->maxRows(), 5);
    dialog.cmdCancel->click();
}

// With method conditions the rate is a grid of one row; the grid is as high
// as its heading and that row, with no empty band below it.
TEST_F(TableEditor, MiscExpenseRatesOfMethodConditionsFillTheirGrid)
{
    ClsKohoJoken koho;
    koho.Setteiflg = 1;
    for (const char* name : {"標準", "狭小", "夜間"})
        koho.AddJoken(QString::fromUtf8(name));
    ClsTGyo row;
    row.ReserveJShikiArea(1, 3);
    row.setJShiki(1, QStringLiteral("3"));
    frmJKTGyoEditS dialog(3, row, koho);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Grid* grid = dialog.formula->ssShiki;
    ASSERT_TRUE(grid);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("諸雑費 修正"));
    EXPECT_EQ(grid->viewport()->height(), grid->rowHeight(0));
    EXPECT_EQ(grid->text(1, 1), QStringLiteral("3"));
    dialog.cmdCancel->click();

    // Twelve conditions of long names: a scroll bar under the row, and the
    // row still the whole height of the cells.
    ClsKohoJoken many;
    many.Setteiflg = 1;
    for (int i = 1; i <= 12; ++i)
        many.AddJoken(QStringLiteral("条件その%1（夜間・狭小）").arg(i));
    frmJKTGyoEditS wide(3, row, many);
    wide.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wide));
    Grid* cells = wide.formula->ssShiki;
    QApplication::processEvents();
    EXPECT_TRUE(cells->horizontalScrollBar()->isVisible());
    EXPECT_EQ(cells->viewport()->height(), cells->rowHeight(0));
    wide.cmdCancel->click();
}

TEST_F(TableEditor, ShapeDialogRulesOfNumericTables)
{
    // Table 1 of the starter folder is paged; shown in mode "2".
    Suchisiki::Mode = QStringLiteral("2");
    Suchisiki::Cur.kno = 1;
    ASSERT_EQ(Suchisiki::ReadSusiki(path_), 0);
    const Suchisiki::SusikiTable before = Suchisiki::Cur;
    ASSERT_TRUE(before.hasHeader);
    frmSusiki dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数値式表項目変更"));
    // あり → なし keeps header item 1's cells.
    dialog.optHeaderNasi->click();
    EXPECT_FALSE(dialog.ssItems[0]->isEnabled());
    // 行 shrinks by one.
    dialog.txtCount[1]->setText(QString::number(before.rowCount - 1));
    {
        ScriptedMessages messages;
        dialog.cmdNext_Click();
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    }
    EXPECT_EQ(dialog.status(), 1);
    const Suchisiki::SusikiTable& after = Suchisiki::Cur;
    EXPECT_FALSE(after.hasHeader);
    EXPECT_EQ(after.headerCount, 1);
    EXPECT_EQ(after.rowCount, before.rowCount - 1);
    EXPECT_EQ(after.cell(1, 1, 1), before.cell(1, 1, 1));

    // Header count 1 with あり, and a title another table uses, are refused.
    Suchisiki::Cur = before;
    frmSusiki again;
    again.txtCount[0]->setText(QStringLiteral("1"));
    {
        ScriptedMessages messages;
        EXPECT_FALSE(again.countLeft(0));
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("項目数が正しくありません。"));
    }
    Suchisiki::Cur = Suchisiki::SusikiTable{};
}

TEST_F(TableEditor, InstalledWindowsEnableTheMainWindowsCommands)
{
    QuilletEditor::install();
    EXPECT_TRUE(QuilletWindows::openers().jktEdit);
    EXPECT_TRUE(QuilletWindows::openers().kohoJokenNew);
    EXPECT_TRUE(Suchisiki::Dialogs().shape);
}

} // namespace

// 複写後修正 stores a copy with every value of the rows it copies, the lump
// sum's own rate included.
TEST_F(TableEditor, ACopyKeepsEveryRowValueItDoesNotShow)
{
    ClsJKT original;
    ASSERT_EQ(JKTEditCom::ReadJkt(path_, 2, original), 0);
    ASSERT_EQ(original.TankaGyo(5)->Kubun, JktRowKind::Issiki);
    ASSERT_EQ(original.TankaGyo(5)->SyozappiRitu, QStringLiteral("10"));

    frmJKTEdit window;
    ASSERT_EQ(window.open(request(2, 2)), 0);
    window.show();
    EXPECT_EQ(window.ssT->text(7, 5), QStringLiteral("10"));
    window.txtKikaku->setText(QStringLiteral("人力打設 小型構造物"));
    window.ssT->setText(8, 2, QStringLiteral("(0.5+2/dasetu)*kozo"));
    window.tankaChanged(8, 2);
    {
        ScriptedMessages messages;
        messages.answer(vbYes);
        window.cmdClose_Click();
        ASSERT_EQ(window.controller().result, 0) << messages.lastPrompt().toStdString();
    }
    ASSERT_NE(window.storedKno(), 2);
    ClsJKT copy;
    ASSERT_EQ(JKTEditCom::ReadJkt(path_, window.storedKno(), copy), 0);
    ASSERT_EQ(copy.TankaCnt(), original.TankaCnt());
    for (qint32 r = 1; r <= copy.TankaCnt(); ++r) {
        SCOPED_TRACE(r);
        const auto& a = *original.TankaGyo(r);
        const auto& b = *copy.TankaGyo(r);
        EXPECT_EQ(b.Kubun, a.Kubun);
        EXPECT_EQ(b.SyozappiRitu, a.SyozappiRitu);
        EXPECT_EQ(b.meisyo, a.meisyo);
        EXPECT_EQ(b.Tani, a.Tani);
        EXPECT_EQ(b.Shiki, r == 2 ? QStringLiteral("(0.5+2/dasetu)*kozo") : a.Shiki);
    }
}

namespace {

// Rows named and specified at the 50 bytes their fields hold: the editor
// opens with its codes, 単位 and quantity formulas whole and in view, 名称
// and 規格 giving way.
TEST_F(TableEditor, AtTheFieldsLimitsTheCodesAndFormulasStayWholeInView)
{
    const db::Error error = db_.execute(
        QStringLiteral("UPDATE 条件単価表明細 SET 名称 = ?1, 規格 = ?2 WHERE 管理番号 = 1"),
        {fieldlimits::name(), fieldlimits::kikaku()});
    ASSERT_TRUE(error.ok()) << error.text.toStdString();
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 1)), 0);
    window.show();
    QApplication::processEvents();
    Grid* grid = window.ssT;
    QList<int> whole{1, 3, 6, 7};
    for (int col = 8; col <= grid->maxCols(); ++col)
        whole << col;
    EXPECT_EQ(cuttexts::inGrid(*grid, whole), QStringList());
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    ScriptedMessages messages;
    messages.answer(vbNo);
    window.cmdClose_Click();
}

} // namespace

namespace {

// A price choice row and a formula choice variable named, specified and
// formulated at the lengths their fields hold: the row editor's codes, and
// the variable editor's formulas beside their choice names, stay whole and
// in view.
TEST_F(TableEditor, AtTheFieldsLimitsTheRowAndVariableEditorsKeepCodesAndFormulasInView)
{
    ClsTGyo row;
    row.meisyo = fieldlimits::name();
    row.SelNo = QStringLiteral("1");
    for (int j = 1; j <= 3; ++j) {
        auto choice = std::make_shared<ClsTSel>();
        choice->TCode = QStringLiteral("K00000000%1").arg(j);
        choice->meisyo = fieldlimits::name();
        choice->Kikaku = fieldlimits::kikaku();
        row.AddTanka(choice);
    }
    ClsKohoJoken none;
    {
        frmJKTGyoEdit edit(3, JktRowKind::TankaSentaku, row, none);
        edit.show();
        QApplication::processEvents();
        ASSERT_EQ(edit.ssTSel->text(2, 1), fieldlimits::name());
        EXPECT_EQ(cuttexts::outOfView(*edit.ssTSel), QStringList());
        EXPECT_EQ(cuttexts::inGrid(*edit.ssTSel, {1}), QStringList());
        edit.close();
    }

    ClsHGyo variable;
    variable.Title = fieldlimits::name();
    variable.ValName = QStringLiteral("sentaku");
    for (int j = 1; j <= 3; ++j) {
        auto choice = std::make_shared<ClsSSel>();
        choice->SelectName = fieldlimits::name();
        // A formula of the 50 characters its cell takes.
        choice->Shiki = QStringLiteral("(a+b)*c/2").repeated(5) + QStringLiteral("+12345");
        variable.AddShiki(choice);
    }
    JktEditController editor;
    frmJKTHensuEdit edit(3, JktHensuKind::ShikiSentaku, variable, editor);
    edit.show();
    QApplication::processEvents();
    ASSERT_EQ(edit.ssShiki->text(1, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::outOfView(*edit.ssShiki), QStringList());
    EXPECT_EQ(cuttexts::inGrid(*edit.ssShiki, {2}), QStringList());
    edit.close();
}

} // namespace
