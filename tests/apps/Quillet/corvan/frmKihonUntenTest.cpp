/*
 * Drives the 基本運転 list, its entry dialog, and the pickers and line dialogs below them as a user
 * would, then checks grids, messages and the rows stored in the working Tan.jkd. A modal dialog
 * holds up the click that opens it, so the steps of a ModalScript are lined up before that click,
 * and the answer to a question is queued in messages_ before the click that asks it. Results are
 * read back over the test's own connection, through rows() and stored(), not from the dialog that
 * wrote them. Where a test changes the database by exec() before opening a window on it, the
 * matching CorvanSub load has to run again, because SetUp has already loaded the tables.
 */
#include "apps/Quillet/corvan/frmKihonUnten.h"

#include "CutTexts.h"
#include "FaultVfs.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "ModalScript.h"
#include "OnScreen.h"
#include "ScriptedMessages.h"
#include "StarterFolders.h"
#include "WholeInBox.h"
#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/corvan/QuilletCorvan.h"
#include "apps/Quillet/corvan/UntenRowEdit.h"
#include "apps/Quillet/corvan/UntenSearchBar.h"
#include "apps/Quillet/corvan/frmHDatInp.h"
#include "apps/Quillet/corvan/frmHDatInpSonryo.h"
#include "apps/Quillet/corvan/frmHimokuDatSel.h"
#include "apps/Quillet/corvan/frmUntenInp.h"
#include "base/ui/HistoryBox.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/ui/Grid.h"
#include "platform/vb/TypedFigure.h"
#include "tests/job/core/StoredWindowSize.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// A dialog of another class is reported with its class name, and null is returned. The check is an
// EXPECT because gtest's ASSERT macros work only in functions that return void.
template <class T> T* as(QDialog* d)
{
    auto* t = qobject_cast<T*>(d);
    EXPECT_TRUE(t) << "unexpected dialog " << d->metaObject()->className();
    return t;
}

// Finds a code in column 1 and returns its grid line. Lines count from 1, which leaves 0 free to
// mean "not found"; callers test for that before making the line active. Cells are trimmed but
// letter case counts, so "qa00000030" and "QA00000030" are different codes here.
int rowOf(Grid* grid, const QString& code)
{
    for (int r = 1; r <= grid->maxRows(); ++r)
        if (grid->text(1, r).trimmed() == code)
            return r;
    return 0;
}

// Blank lines are kept as empty strings, so position i of the result is grid line i + 1. A grid
// with unused lines at its end therefore gives a list with empty entries at its end.
QStringList column(Grid* grid, int col)
{
    QStringList texts;
    for (int r = 1; r <= grid->maxRows(); ++r)
        texts << grid->text(col, r).trimmed();
    return texts;
}

// StarterFolders builds its state_ before context_ and messages_ and destroys it after them. SetUp
// runs once the members exist, so context_ is made before the starter tables are loaded.
class KihonUnten : public StarterFolders
{
protected:
    // Gives the lines of one table as "単価コード|区分|名称|規格|単位|数量|摘要", ordered by rowid so that the
    // order of writing can be compared with the grid. The 基本運転コード itself is not among the columns,
    // which lets the lines of two tables, or of one table before and after its code changed, be
    // compared directly. The code is matched exactly, letter case included.
    QStringList stored(const QString& code) const
    {
        return rows(QStringLiteral("SELECT 単価コード, 区分, 名称, 規格, 単位, 数量, 摘要 FROM "
                                   "基本運転データ WHERE 基本運転コード = '%1' ORDER BY rowid")
                        .arg(code));
    }

    QuilletContext context_;
    ScriptedMessages messages_;
};

TEST_F(KihonUnten, TheOperationListStandsStillOverTenMaximisedClosings)
{
    // The first function builds a new window on each call, lets the helper work on it while it is
    // open and then closes it, so a size can pass from one round to the next only through what was
    // stored. The second reads that stored size.
    onscreen::expectStandsStillOverMaximisedClosings(
        {[this](const std::function<void(QWidget*)>& whileOpen) {
             frmKihonUnten window(context_, false, {}, nullptr);
             window.show();
             whileOpen(&window);
             window.close();
         },
         [] {
             return storedWindowSize(4);
         }});
}

// 追加 → 労務費, 燃料費, 機械損料, 諸雑費 lines → 閉じる → はい: the table is
// stored with its lines in grid order and selected in the list.
TEST_F(KihonUnten, ATableIsBuiltFromTheCostItemPickersAndSaved)
{
    frmKihonUnten window(context_, false, {}, nullptr);
    window.show();
    // The four starter codes go up in steps of 10, so the entry opened below is expected to
    // propose QA00000050.
    EXPECT_EQ(column(window.ssList, 1),
              (QStringList{"QA00000010", "QA00000020", "QA00000030", "QA00000040"}));
    // Builds a script step that chooses one code in the picker. The code is captured by value
    // because the step runs later, when the string passed to pick() is gone.
    const auto pick = [](const QString& code) {
        return [code](QDialog* d) {
            auto* picker = as<frmHimokuDatSel>(d);
            const int r = rowOf(picker->ssData, code);
            ASSERT_GT(r, 0) << code.toStdString();
            picker->ssData->setActiveCell(1, r);
            picker->cmdNext->click();
        };
    };
    // The steps are in the order the dialogs are needed, not nested as the calls are: the first
    // step stays inside its clicks while the later ones run. Labour and fuel take two picker
    // steps, one to look at the list and one to choose; the machine takes one; 諸雑費 goes straight
    // to its line dialog without a picker.
    ModalScript script;
    script
        .then([this](QDialog* d) {
            auto* entry = as<frmUntenInp>(d);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("基本運転単価表入力（追加）"));
            EXPECT_EQ(entry->txtCode->text(), QStringLiteral("QA00000050"));
            EXPECT_FALSE(entry->txtMotoCode->isVisible());
            entry->txtMeisyo->setText(QStringLiteral("タンパ運転"));
            entry->cmdTani->click();
            EXPECT_EQ(entry->txtTani->text(), QStringLiteral("日"));
            entry->cmdHimoku[0]->click();
            EXPECT_EQ(entry->ssData->activeRow(), 2) << "on to the first blank line";
            entry->cmdHimoku[1]->click();
            entry->cmdHimoku[2]->click();
            entry->cmdHimoku[5]->click();
            // A table takes a single 諸雑費 line. The second click ends in a message instead of a
            // dialog, so the script has no step for it.
            entry->cmdHimoku[5]->click();
            EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("既に諸雑費の行が設定されています"));
            // Queued before the click because 閉じる asks whether to save, and the question is
            // answered while click() is still running.
            messages_.answer(vbYes);
            entry->cmdClose->click();
        })
        .then([](QDialog* d) {
            auto* picker = as<frmHimokuDatSel>(d);
            EXPECT_EQ(picker->lblHimoku->text(), QStringLiteral("労務費"));
            for (const QString& code : column(picker->ssData, 1))
                EXPECT_TRUE(code.startsWith(u'T')) << code.toStdString();
        })
        .then(pick(QStringLiteral("T000000030")))
        .then([](QDialog* d) {
            auto* row = as<frmHDatInp>(d);
            EXPECT_EQ(row->lblMeisyo->text(), QStringLiteral("普通作業員"));
            // The unit of a line taken from a basic price comes with that price and cannot be
            // switched, unlike the unit of a machine line below.
            EXPECT_FALSE(row->cmdTani->isEnabled());
            row->txtSuryo->setText(QStringLiteral("1.5"));
            row->cmdOK->click();
        })
        .then([](QDialog* d) {
            auto* picker = as<frmHimokuDatSel>(d);
            EXPECT_EQ(column(picker->ssData, 1),
                      (QStringList{"W900000010", "W900000020", "W900000030"}))
                << "fuel is the range W90000 to W90049 only";
        })
        .then(pick(QStringLiteral("W900000010")))
        .then([](QDialog* d) {
            auto* row = as<frmHDatInp>(d);
            EXPECT_EQ(row->lblMeisyo->text(), QStringLiteral("燃料費"));
            EXPECT_EQ(row->lblKikaku->text(), QStringLiteral("軽油"));
            EXPECT_EQ(row->lblMeisyo2->text(), QStringLiteral("1.2号 パトロール給油"));
            // Lies exactly halfway between 0.062 and 0.063 and is stored as 0.063, so the
            // three-decimal pattern rounds a half up; rounding to the even digit would give 0.062.
            row->txtSuryo->setText(QStringLiteral("0.0625"));
            row->cmdOK->click();
        })
        .then(pick(QStringLiteral("QS00000030")))
        .then([this](QDialog* d) {
            auto* row = as<frmHDatInpSonryo>(d);
            EXPECT_EQ(row->lblMeisyo->text(), QStringLiteral("機械損料"));
            EXPECT_EQ(row->lblTani->text(), QStringLiteral("供用日")) << "日区分 0";
            // The button steps through the units: 供用日, then 日, then the ｈ that the stored line
            // shows at the end. For this machine, with 日区分 0, OK refuses 日 and accepts ｈ.
            row->cmdTani->click();
            EXPECT_EQ(row->lblTani->text(), QStringLiteral("日"));
            row->cmdOK->click();
            EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("単位の設定が誤っています"));
            EXPECT_TRUE(row->isVisible());
            row->cmdTani->click();
            row->cmdKikaku->click();
            EXPECT_EQ(row->txtKikaku->text(),
                      QStringLiteral("振動ローラ（舗装用）搭乗・タンデム型 3～4t"));
            // The blanks around the figure are dropped and no decimals are added: a machine line
            // stores "6.3", where a labour line turns "1.5" into "1.500".
            row->txtSuryo->setText(QStringLiteral(" 6.3 "));
            row->cmdOK->click();
        })
        .then([](QDialog* d) {
            auto* row = as<frmHDatInp>(d);
            // The 諸雑費 line has a fixed quantity of one 式. It is stored with an empty 単価コード and the
            // quantity 1.000.
            EXPECT_TRUE(row->txtSuryo->isReadOnly());
            EXPECT_EQ(row->lblTani->text(), QStringLiteral("式"));
            row->cmdOK->click();
        });
    window.cmdAdd->click();

    EXPECT_EQ(
        stored(QStringLiteral("QA00000050")),
        (QStringList{
            "T000000030||普通作業員||人|1.500|サンプル値（公表値ではない）",
            "W900000010||燃料費|軽油|L|0.063|サンプル値（公表値ではない）",
            "QS00000030||機械損料|振動ローラ（舗装用）搭乗・タンデム型 3～4t|ｈ|6.3|サンプル値",
            "||諸雑費||式|1.000|"}));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT 名称, 単位 FROM 基本運転タイトル WHERE 基本運転コード = 'QA00000050'")),
              QStringList{QStringLiteral("タンパ運転|日")});
    EXPECT_EQ(window.ssList->activeRow(), 5);
    EXPECT_EQ(window.ssList->text(1, 5), QStringLiteral("QA00000050"));
}

TEST_F(KihonUnten, ModifyShowsTheStoredLinesAndKeepsTheCode)
{
    // Mode 1 is 修正, 0 starts an empty table and 2 copies one. The record carries only the title's
    // fields, so the lines checked below were read from the database by the dialog itself.
    frmUntenInp entry(context_, 1,
                      {QStringLiteral("QA00000030"),
                       QStringLiteral("振動ローラ運転"),
                       {},
                       QStringLiteral("日"),
                       {}});
    entry.show();
    EXPECT_EQ(entry.windowTitle(), QStringLiteral("基本運転単価表入力（修正）"));
    EXPECT_TRUE(entry.txtCode->isReadOnly());
    EXPECT_FALSE(entry.isChanged());
    EXPECT_EQ(column(entry.ssData, 1).mid(0, 6),
              (QStringList{"T000000070", "W900000010", "QS00000030", "U100000010", "", ""}));
    EXPECT_EQ(entry.ssData->text(2, 5), QStringLiteral("諸雑費"));

    // ↑ on line 1 and ↓ on line 20 do nothing; a move carries the whole line.
    entry.ssData->setActiveCell(1, 1);
    // isChanged() is tested after each move that has no effect, so that a later question about
    // saving can come only from a real change.
    entry.cmdUp->click();
    EXPECT_FALSE(entry.isChanged());
    entry.ssData->setActiveCell(1, 20);
    entry.cmdDown->click();
    EXPECT_FALSE(entry.isChanged());
    entry.ssData->setActiveCell(1, 2);
    entry.cmdUp->click();
    EXPECT_EQ(entry.ssData->activeRow(), 1);
    entry.ssData->setActiveCell(1, 4);
    messages_.answer(vbOK);
    entry.cmdClear->click();
    // 修正 of a blank line is refused; of the 諸雑費 line it opens its dialog.
    entry.cmdEdit->click();
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("データ設定済の行を選択して下さい"));
    entry.ssData->setActiveCell(1, 5);
    {
        ModalScript script;
        script.then([this](QDialog* d) {
            auto* row = as<frmHDatInp>(d);
            EXPECT_TRUE(row->txtSuryo->isReadOnly());
            messages_.answer(vbCancel);
            row->cmdOK->click();
            EXPECT_TRUE(row->isVisible()) << "Cancel of the overwrite question keeps it open";
            row->txtTekiyo->setText(QStringLiteral("端数"));
            messages_.answer(vbOK);
            row->cmdOK->click();
        });
        entry.cmdEdit->click();
    }
    messages_.answer(vbYes);
    entry.cmdClose->click();
    ASSERT_TRUE(entry.saved());
    QStringList codes;
    for (const QString& line : stored(QStringLiteral("QA00000030")))
        codes << line.section(u'|', 0, 0);
    EXPECT_EQ(codes, (QStringList{"W900000010", "T000000070", "QS00000030", ""}));
    // 摘要 is the last column that stored() selects, so the new remark has to stand at the end of
    // the line, behind the last separator.
    EXPECT_TRUE(stored(QStringLiteral("QA00000030")).last().endsWith(QStringLiteral("|端数")));
}

// Esc, like 閉じる, asks about a changed table: Cancel keeps the dialog and
// the typed text, No leaves it unwritten, Yes stores it.
TEST_F(KihonUnten, EscAsksAboutAChangedTableAsCloseDoes)
{
    // Taken before the dialog opens, to show that answering No left the stored lines as they were.
    const QStringList before = stored(QStringLiteral("QA00000030"));
    const CorvanSub::KihonUntenTitleRec title{QStringLiteral("QA00000030"),
                                              QStringLiteral("振動ローラ運転"),
                                              {},
                                              QStringLiteral("日"),
                                              {}};
    const QString question = QStringLiteral("入力データを保存しますか？");
    // Selects the old text first so that the typed remark replaces it. The remark is typed rather
    // than set, so the dialog sees the change as it would from a user.
    const auto typeRemark = [](frmUntenInp& entry, const QString& text) {
        entry.txtTekiyo->setFocus();
        entry.txtTekiyo->selectAll();
        formtesting::typeText(entry.txtTekiyo, text);
    };
    {
        // One dialog takes Cancel and then No, which shows that a cancelled Esc leaves it able to
        // ask again. No closes it, so Yes needs a second dialog.
        frmUntenInp entry(context_, 1, title);
        entry.show();
        typeRemark(entry, QStringLiteral("夜間"));
        messages_.answer(vbCancel);
        QTest::keyClick(&entry, Qt::Key_Escape);
        EXPECT_EQ(messages_.lastPrompt(), question);
        EXPECT_TRUE(entry.isVisible());
        EXPECT_EQ(entry.txtTekiyo->text(), QStringLiteral("夜間"));
        messages_.answer(vbNo);
        QTest::keyClick(&entry, Qt::Key_Escape);
        EXPECT_FALSE(entry.isVisible());
        EXPECT_FALSE(entry.saved());
    }
    EXPECT_EQ(stored(QStringLiteral("QA00000030")), before);
    {
        frmUntenInp entry(context_, 1, title);
        entry.show();
        typeRemark(entry, QStringLiteral("夜間"));
        // Drops the question recorded in the first block; otherwise the check of the prompt below
        // could pass without a new question being asked.
        messages_.clear();
        messages_.answer(vbYes);
        QTest::keyClick(&entry, Qt::Key_Escape);
        EXPECT_EQ(messages_.lastPrompt(), question);
        EXPECT_FALSE(entry.isVisible());
        EXPECT_TRUE(entry.saved());
    }
    // The remark typed here belongs to the whole table and is stored in 基本運転タイトル, not with the
    // lines.
    EXPECT_EQ(rows(QStringLiteral("SELECT 摘要 FROM 基本運転タイトル WHERE 基本運転コード = "
                                  "'QA00000030'")),
              QStringList{QStringLiteral("夜間")});
}

// 数量 of a line is a figure or a formula: a figure is stored whole in its
// pattern, where the first 15 characters of "1e15" formed as
// "1000000000000000.000" were stored as 1e14; one past Currency's range is
// named where the box is left and at OK, which keeps the dialog open.
TEST_F(KihonUnten, ALinesQuantityIsStoredWholeOrRefusedNamingTheBox)
{
    frmUntenInp entry(context_, 0, {});
    entry.show();
    const auto pick = [](const QString& code) {
        return [code](QDialog* d) {
            auto* picker = as<frmHimokuDatSel>(d);
            const int r = rowOf(picker->ssData, code);
            ASSERT_GT(r, 0) << code.toStdString();
            picker->ssData->setActiveCell(1, r);
            picker->cmdNext->click();
        };
    };
    // Sends the box a focus-out event directly, so the check made on leaving it runs without
    // depending on which window is active. sendEvent() returns after the event has been handled,
    // so a message it raises can be tested on the next line.
    const auto typeAndLeave = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        formtesting::typeText(box, text);
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &left);
    };
    const QString tooLarge = vb::TooLargeMessage(QStringLiteral("数量"));
    {
        ModalScript script;
        script.then(pick(QStringLiteral("T000000030"))).then([&](QDialog* d) {
            auto* row = as<frmHDatInp>(d);
            // Currency ends a little above 922 trillion, about 9.22e14. 1e15 is therefore refused,
            // while the 1e14 typed later fits.
            typeAndLeave(row->txtSuryo, QStringLiteral("1e15"));
            EXPECT_EQ(messages_.lastPrompt(), tooLarge);
            // Forgets the message raised on leaving the box, so that the same text found after OK
            // must come from OK's own check.
            messages_.clear();
            row->cmdOK->click();
            EXPECT_EQ(messages_.lastPrompt(), tooLarge);
            EXPECT_TRUE(row->isVisible());
            typeAndLeave(row->txtSuryo, QStringLiteral("1e14"));
            row->cmdOK->click();
        });
        entry.ssData->setActiveCell(1, 1);
        entry.cmdHimoku[0]->click();
    }
    // The stored text has 15 digits, a point and three decimals, 19 characters in all, so a cut at
    // 15 characters would show here.
    EXPECT_EQ(entry.ssData->text(5, 1), QStringLiteral("100000000000000.000"));
    {
        ModalScript script;
        script.then(pick(QStringLiteral("QS00000030"))).then([&](QDialog* d) {
            auto* row = as<frmHDatInpSonryo>(d);
            messages_.clear();
            typeAndLeave(row->txtSuryo, QStringLiteral("9999999999999999"));
            EXPECT_EQ(messages_.lastPrompt(), tooLarge);
            row->cmdOK->click();
            EXPECT_TRUE(row->isVisible());
            // Full-width digits, comma and point are accepted. The figure comes out in half width
            // without the thousands comma, and without added decimals because this is a machine
            // line.
            typeAndLeave(row->txtSuryo, QStringLiteral("１，２３４．５"));
            row->cmdOK->click();
        });
        entry.ssData->setActiveCell(1, 2);
        entry.cmdHimoku[2]->click();
    }
    EXPECT_EQ(entry.ssData->text(5, 2), QStringLiteral("1234.5"));
    messages_.answer(vbNo);
    entry.cmdClose->click();
}

// A machine whose 日区分 another program or an outside edit left as no
// number decides no unit: its line is refused naming the table, the column
// and the machine, where the 日区分 read as 0 let a unit through.
TEST_F(KihonUnten, AMachineWhoseDayBasisCannotBeReadTakesNoLine)
{
    exec(QStringLiteral("UPDATE 損料算定表 SET 日区分 = 'x' WHERE コード = 'QS00000030'"));
    // SetUp loaded 損料算定表 before the update, so it is loaded again to bring in the unreadable 日区分.
    CorvanSub::LoadSonryoTable();
    frmUntenInp entry(context_, 0, {});
    entry.show();
    {
        ModalScript script;
        script
            .then([](QDialog* d) {
                auto* picker = as<frmHimokuDatSel>(d);
                const int r = rowOf(picker->ssData, QStringLiteral("QS00000030"));
                ASSERT_GT(r, 0);
                picker->ssData->setActiveCell(1, r);
                picker->cmdNext->click();
            })
            .then([this](QDialog* d) {
                auto* row = as<frmHDatInpSonryo>(d);
                // A valid quantity, so that the refusal can only be about the 日区分.
                row->txtSuryo->setText(QStringLiteral("2"));
                messages_.clear();
                row->cmdOK->click();
                EXPECT_EQ(messages_.lastPrompt(),
                          QStringLiteral("条件単価データ（Tan.jkd）の損料算定表の日区分が数値では"
                                         "ありません\r\n\r\n単価コード = QS00000030"));
                EXPECT_TRUE(row->isVisible());
                row->cmdCancel->click();
            });
        entry.ssData->setActiveCell(1, 1);
        entry.cmdHimoku[2]->click();
    }
    // Cancel after the refusal must leave the line blank, with nothing of the chosen machine
    // carried into the grid.
    EXPECT_EQ(entry.ssData->text(1, 1).trimmed(), QString());
    messages_.answer(vbNo);
    entry.cmdClose->click();
}

// A table stored under a code in small letters (an older file, a merge) is
// saved under its code in capitals: its old title and lines go, where the
// delete by the exact code left them and every read found the lines twice.
TEST_F(KihonUnten, ATableStoredInSmallLettersIsReplacedNotDoubled)
{
    // The title and its lines are changed alike, so that they still belong together under the
    // small-letter code.
    exec(QStringLiteral("UPDATE 基本運転タイトル SET 基本運転コード = 'qa00000030' WHERE "
                        "基本運転コード = 'QA00000030'"));
    exec(QStringLiteral("UPDATE 基本運転データ SET 基本運転コード = 'qa00000030' WHERE "
                        "基本運転コード = 'QA00000030'"));
    CorvanSub::LoadKihonUntenList();
    const QStringList before = stored(QStringLiteral("qa00000030"));
    // With no lines the comparisons below would hold for an empty table too, and the test would
    // show nothing.
    ASSERT_GE(before.size(), 2);

    frmKihonUnten window(context_, false, {}, nullptr);
    window.show();
    // rowOf() compares letter case, so finding the line also shows that the list displays the code
    // as it is stored.
    const int line = rowOf(window.ssList, QStringLiteral("qa00000030"));
    ASSERT_GT(line, 0);
    window.ssList->setActiveCell(1, line);
    ModalScript script;
    script.then([this](QDialog* d) {
        auto* entry = as<frmUntenInp>(d);
        // Only the name is edited. The lines must therefore come back as they were, and the change
        // of code to capitals is the save's own doing.
        entry->txtMeisyo->setText(QStringLiteral("振動ローラ運転 改"));
        messages_.answer(vbYes);
        entry->cmdClose->click();
    });
    window.cmdEdit->click();

    // upper() matches the code in either letter case, so a single row shows both that the new
    // title was written and that the old one is gone.
    EXPECT_EQ(rows(QStringLiteral("SELECT 基本運転コード, 名称 FROM 基本運転タイトル WHERE "
                                  "upper(基本運転コード) = 'QA00000030'")),
              QStringList{QStringLiteral("QA00000030|振動ローラ運転 改")});
    // The two lists can be compared although the code has changed, because stored() leaves the
    // code out of its columns.
    EXPECT_EQ(stored(QStringLiteral("QA00000030")), before);
    EXPECT_TRUE(stored(QStringLiteral("qa00000030")).isEmpty());
    QList<CorvanSub::KihonUntenDataRec> read;
    {
        db::Database d = open();
        // Reads through the program's own reader rather than by SQL, since it is there that lines
        // left under the old code would turn up a second time.
        ASSERT_EQ(CorvanSub::ReadKihonUntenData(d, QStringLiteral("QA00000030"), read), 0);
    }
    EXPECT_EQ(read.size(), before.size()) << "the lines read back once";
    EXPECT_EQ(column(window.ssList, 1).count(QStringLiteral("QA00000030")), 1);

    // 削除 of a table stored in either letter case takes all of it.
    exec(QStringLiteral("INSERT INTO 基本運転データ (基本運転コード, 単価コード) VALUES "
                        "('qa00000030', 'T000000070')"));
    EXPECT_TRUE(CorvanSub::DeleteKihonUnten(QStringLiteral("QA00000030")));
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM 基本運転データ WHERE upper(基本運転コード) = "
                                    "'QA00000030'"))
                    .isEmpty());
}

// The checks of 閉じる → はい as the user meets them: each refusal keeps the
// dialog open and writes nothing.
TEST_F(KihonUnten, SaveChecksRefuseAndKeepTheDialogOpen)
{
    // A title without lines. The case "qa00000090" has to be refused against it, so the duplicate
    // check must go by titles and disregard letter case.
    exec(QStringLiteral(
        "INSERT INTO 基本運転タイトル (基本運転コード, 名称) VALUES ('QA00000090', '行なし')"));
    // ini is added below [System], and a null message means that the save must succeed. "qa123"
    // appears twice: its 5 characters fall short of the 7 required without a setting, but pass
    // once 運転単価コード最低桁数 is 5.
    const struct
    {
        const char* ini;
        const char* code;
        const char* name;
        const char* message;
    } cases[] = {
        {"", "qa123", "名前", "基本運転コードは 7 桁以上で指定して下さい"},
        {"", "QA00000020", "名前", "基本運転コードが重複または異常です"},
        {"", "qa00000090", "名前", "基本運転コードが重複または異常です"},
        {"", "XA00000100", "名前", "基本運転コードの先頭は QA として下さい"},
        {"", "QA00000100", "", "基本運転コードまたは名称が未入力です"},
        {"運転単価コード最低桁数=5\n", "qa123", "名前", nullptr},
    };
    for (const auto& c : cases) {
        // The file is rewritten for each case before the dialog is made, so the setting of one
        // case does not carry over into the next.
        ProgramState::writeText(state_.systemIni(),
                                QStringLiteral("[System]\n") + QString::fromUtf8(c.ini));
        // A new snapshot for each case; a refused save must leave the database exactly as it was
        // just before the dialog opened.
        const QStringList before = FaultVfs::contents(jkd_);
        frmUntenInp entry(context_, 0, {});
        entry.show();
        entry.txtCode->setText(QString::fromUtf8(c.code));
        entry.txtMeisyo->setText(QString::fromUtf8(c.name));
        messages_.clear();
        messages_.answer(vbYes);
        entry.cmdClose->click();
        // The accepted case writes to the database and closes its dialog, so the checks for a
        // refusal do not apply to it. The code typed as "qa123" is saved in capitals.
        if (!c.message) {
            EXPECT_TRUE(entry.saved());
            EXPECT_EQ(entry.savedTitle().code, QStringLiteral("QA123"));
            continue;
        }
        EXPECT_EQ(messages_.lastPrompt(), QString::fromUtf8(c.message)) << c.code;
        EXPECT_EQ(messages_.lastTitle(), QStringLiteral("保存"));
        EXPECT_FALSE(entry.saved());
        EXPECT_TRUE(entry.isVisible());
        EXPECT_EQ(FaultVfs::contents(jkd_), before) << c.code;
    }
    // No line was entered for this table, so a title alone can be saved.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT 名称 FROM 基本運転タイトル WHERE 基本運転コード = 'QA123'")),
        QStringList{QStringLiteral("名前")});
}

// A code of fifteen letters shows whole in the entry's code box.
TEST_F(KihonUnten, TheEntryShowsAWholeCodeOfFifteenLetters)
{
    frmUntenInp entry(context_, 0, {});
    entry.show();
    // Whether the text fits depends on the box's final width, which is settled only once the
    // window has been laid out and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&entry));
    // W is about the widest letter in a proportional font, so a box that shows fifteen of them has
    // room for other codes of that length.
    entry.txtCode->setText(QString(15, u'W'));
    EXPECT_TRUE(showsWhole(*entry.txtCode));
    entry.txtCode->clear();
}

TEST_F(KihonUnten, AFailedWriteIsReportedAndTheEntriesStay)
{
    // The trigger is part of the database file, so it also fires for the connection that the
    // dialog opens itself. It aborts the first line inserted, which makes the save fail inside the
    // database.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 基本運転データ BEGIN "
                        "SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = FaultVfs::contents(jkd_);
    // Mode 2 copies a table: the source code is shown in txtMotoCode, and the next free code is
    // proposed for the copy.
    frmUntenInp entry(context_, 2,
                      {QStringLiteral("QA00000010"), QStringLiteral("バックホウ運転"), {}, {}, {}});
    entry.show();
    EXPECT_EQ(entry.txtMotoCode->text(), QStringLiteral("QA00000010"));
    EXPECT_EQ(entry.txtCode->text(), QStringLiteral("QA00000050"));
    EXPECT_TRUE(entry.isChanged()) << "the proposed code counts as a change";
    messages_.answer(vbYes);
    entry.cmdClose->click();
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("基本運転ﾃﾞｰﾀの書込みに失敗しました"));
    EXPECT_FALSE(entry.saved());
    EXPECT_TRUE(entry.isVisible());
    // Comparing the whole contents, not just the lines, shows that a title written in the same
    // save does not stay behind either.
    EXPECT_EQ(FaultVfs::contents(jkd_), before);

    // No closes without writing; Cancel keeps the dialog open.
    messages_.answer(vbCancel);
    entry.cmdClose->click();
    EXPECT_TRUE(entry.isVisible());
    // With the trigger gone, the same dialog saves what it still holds; nothing is entered again
    // after the failure.
    exec(QStringLiteral("DROP TRIGGER refuse"));
    messages_.answer(vbYes);
    entry.cmdClose->click();
    EXPECT_TRUE(entry.saved());
    EXPECT_EQ(stored(QStringLiteral("QA00000050")), stored(QStringLiteral("QA00000010")))
        << "a copy carries every line in order";
}

TEST_F(KihonUnten, SelectModeHandsBackTheChosenTableOrNothing)
{
    // Registers the window openers, through which the list is opened below as other parts of the
    // program open it.
    QuilletCorvan::install();
    // The three ways out of the list: 0 is the select button, 1 is cancel and 2 closes the window
    // itself. The last two must both give back nothing.
    for (const int how : {0, 1, 2}) {
        ModalScript script;
        script.then([how](QDialog* d) {
            auto* list = as<frmKihonUnten>(d);
            // In select mode the button and the menus are not created at all; the pointers are
            // null rather than the widgets hidden.
            EXPECT_FALSE(list->cmdAdd);
            EXPECT_FALSE(list->menus);
            EXPECT_EQ(list->ssList->activeRow(), 3) << "opened on the code given";
            if (how == 0)
                list->cmdSelect->click();
            else if (how == 1)
                list->cmdCancel->click();
            else
                list->close();
        });
        const auto chosen =
            QuilletWindows::openers().kihonUntenSelect(nullptr, QStringLiteral("QA00000030"));
        ASSERT_EQ(chosen.has_value(), how == 0);
        if (chosen) {
            EXPECT_EQ(chosen->title.meisyo, QStringLiteral("振動ローラ運転"));
            ASSERT_EQ(chosen->rows.size(), 5);
            EXPECT_EQ(chosen->rows[1].tankaCode, QStringLiteral("W900000010"));
        }
    }
}

TEST_F(KihonUnten, DeleteSelectsANeighbourAndReportsAFailure)
{
    frmKihonUnten window(context_, false, {}, nullptr);
    window.show();
    window.ssList->setActiveCell(1, 4);
    // Cancel is tried first and must leave four lines; OK on the same line then deletes it.
    messages_.answer(vbCancel);
    window.cmdDelete->click();
    EXPECT_EQ(window.ssList->maxRows(), 4);
    messages_.answer(vbOK);
    window.cmdDelete->click();
    EXPECT_EQ(column(window.ssList, 1), (QStringList{"QA00000010", "QA00000020", "QA00000030"}));
    EXPECT_EQ(window.ssList->activeRow(), 3) << "the new last line";
    EXPECT_TRUE(stored(QStringLiteral("QA00000040")).isEmpty());

    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON 基本運転データ BEGIN "
                        "SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = FaultVfs::contents(jkd_);
    window.ssList->setActiveCell(1, 1);
    messages_.answer(vbOK);
    window.cmdDelete->click();
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("基本運転ﾃﾞｰﾀの削除に失敗しました"));
    EXPECT_EQ(FaultVfs::contents(jkd_), before) << "title and lines stay together";
    EXPECT_EQ(window.ssList->maxRows(), 3);
}

TEST_F(KihonUnten, TextSearchFindsNamesAndSpecificationsWithoutRegardToCase)
{
    frmKihonUnten window(context_, false, {}, nullptr);
    window.show();
    UntenSearchBar* search = window.search;
    search->cboMoji->setEditText(QString());
    search->search(0);
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("文字を指定してください"));
    // Half-width katakana finds the full-width name.
    search->cboMoji->setEditText(QStringLiteral("ﾊﾞｯｸﾎｳ"));
    search->search(0);
    EXPECT_EQ(window.ssList->activeRow(), 4) << "検索 starts below the active line";
    search->search(1);
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("検索が終了しました"));
    EXPECT_EQ(window.ssList->activeRow(), 4);
    search->search(0);
    EXPECT_EQ(window.ssList->activeRow(), 1) << "past the last line 検索 starts again at the top";
    search->search(2);
    EXPECT_EQ(window.ssList->activeRow(), 1);
    search->cboMoji->setEditText(QStringLiteral("10T積級"));
    search->search(1);
    EXPECT_EQ(window.ssList->activeRow(), 2) << "規格 is searched too";
    search->cboMoji->setEditText(QStringLiteral("0.8m3"));
    search->search(2);
    EXPECT_EQ(window.ssList->activeRow(), 1);

    // The word joins the shared history when the box is left, and the file
    // when the window closes.
    window.activateWindow();
    // Keyboard focus moves only in an active window. Without this wait, the Tab below might not
    // make the box lose its focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    search->cboMoji->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(search->cboMoji, Qt::Key_Tab);
    // Closing comes before both checks, because the history file is written when the window
    // closes.
    window.close();
    ASSERT_FALSE(context_.untWord.Item.isEmpty());
    EXPECT_EQ(context_.untWord.Item.first(), QStringLiteral("0.8m3"));
    EXPECT_TRUE(TestFolders::readFile(state_.clientDir() + QStringLiteral("/UntWord.tb"))
                    .contains("0.8m3"));
}

TEST_F(KihonUnten, ThePickerReopensOnTheLineChosenLast)
{
    // The picker is built directly here, and SetUp loads no basic prices, so they are loaded first
    // and then grouped by cost item.
    CorvanSub::LoadKisoTanka();
    CorvanSub::GroupKisoTanka();
    // Carries data both ways: himokuIndex tells the picker which cost item to list, and rowCode
    // brings back the code chosen.
    UntenRowEdit edit;
    edit.himokuIndex = UntenRowEdit::Roumu;
    {
        frmHimokuDatSel picker(context_, edit);
        EXPECT_EQ(picker.ssData->activeRow(), 1);
        picker.ssData->setActiveCell(1, 3);
        picker.cmdNext_Click();
        EXPECT_EQ(edit.rowCode, QStringLiteral("T000000030"));
    }
    // The line is remembered in context_, separately for each cost item, so it outlives the picker
    // that set it.
    EXPECT_EQ(context_.lastPickedRow.of(UntenRowEdit::Roumu), 3);
    {
        frmHimokuDatSel picker(context_, edit);
        EXPECT_EQ(picker.ssData->activeRow(), 3);
    }
    context_.lastPickedRow.set(UntenRowEdit::Roumu, 99);
    {
        frmHimokuDatSel picker(context_, edit);
        EXPECT_EQ(picker.ssData->activeRow(), 1) << "the list became shorter";
    }
}

TEST_F(KihonUnten, TheOptionMenuFollowsTheDevelopmentSwitch)
{
    {
        // The switch is read when the window is built. The first window therefore has its own
        // block, and a second one is made after the ini file is written. Without the key the menu
        // stays hidden.
        frmKihonUnten window(context_, false, {}, nullptr);
        EXPECT_FALSE(window.mnuOption->isVisible());
    }
    ProgramState::writeText(state_.systemIni(), QStringLiteral("[System]\n開発モード=1\n"));
    frmKihonUnten window(context_, false, {}, nullptr);
    EXPECT_TRUE(window.mnuOption->isVisible());
}

} // namespace

namespace {

// Names, 規格 and remarks at the lengths their fields allow: the list opens
// with its codes and units whole and every column in view, the texts
// giving way.
TEST_F(KihonUnten, AtTheFieldsLimitsTheCodesAndUnitsStayWholeInView)
{
    // The update has no WHERE, so every title gets the long texts. The three texts go into a
    // single arg() call, which replaces the markers in one pass, so a % inside a text is not taken
    // for another marker.
    exec(QStringLiteral("UPDATE 基本運転タイトル SET 名称 = '%1', 規格 = '%2', 摘要 = '%3'")
             .arg(fieldlimits::name(), fieldlimits::kikaku(), fieldlimits::remark()));
    CorvanSub::LoadKihonUntenList();
    frmKihonUnten window(context_, false, {}, nullptr);
    window.show();
    // Lets pending layout and resize events run, since the column widths are measured below.
    QApplication::processEvents();
    Grid* grid = window.ssList;
    ASSERT_GT(grid->maxRows(), 0);
    // Makes sure that the long name really reached the grid; with short texts the width checks
    // would pass without testing anything.
    ASSERT_EQ(grid->text(2, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    // Columns 1 and 4 hold the codes and units that must not be cut. The name and 規格 between them
    // are left out because they are the ones that give way.
    EXPECT_EQ(cuttexts::inGrid(*grid, {1, 4}), QStringList());
    window.close();
}

} // namespace

namespace {

// The cost-item picker over basic prices, and the entry of an operating
// cost's lines, with names, 規格 and remarks at their fields' lengths and
// quantities at the 15 bytes theirs holds: codes, units and quantities
// stay whole and in view, the texts giving way.
TEST_F(KihonUnten, AtTheFieldsLimitsThePickerAndTheEntryKeepTheirCodesWholeInView)
{
    {
        // Basic prices are in Tan.ktd in another folder, which exec() does not reach. The block
        // ends this connection before the prices are loaded below.
        auto ktd = db::Database::open(JKTEditCom::CurKisotanFol + QStringLiteral("/Tan.ktd"),
                                      QStringLiteral(";pwd=dozoruz"));
        ASSERT_TRUE(bool(ktd));
        ASSERT_TRUE(
            ktd->execute(QStringLiteral("UPDATE D_基礎単価 SET 名称 = ?1, 規格 = ?2, "
                                        "摘要 = ?3"),
                         {fieldlimits::name(), fieldlimits::kikaku(), fieldlimits::remark()})
                .ok());
    }
    exec(QStringLiteral("UPDATE 基本運転データ SET 名称 = '%1', 規格 = '%2', 摘要 = '%3', "
                        "数量 = '%4'")
             .arg(fieldlimits::name(), fieldlimits::kikaku(), fieldlimits::remark(),
                  fieldlimits::quantity));
    // Loaded after the update so that the picker lists the long texts, and loaded before grouping,
    // which works on what was loaded.
    CorvanSub::LoadKisoTanka();
    CorvanSub::GroupKisoTanka();
    UntenRowEdit edit;
    edit.himokuIndex = UntenRowEdit::Roumu;
    {
        frmHimokuDatSel picker(context_, edit);
        picker.show();
        QApplication::processEvents();
        ASSERT_GT(picker.ssData->maxRows(), 0);
        ASSERT_EQ(picker.ssData->text(2, 1).trimmed(), fieldlimits::name());
        EXPECT_EQ(cuttexts::outOfView(*picker.ssData), QStringList());
        EXPECT_EQ(cuttexts::inGrid(*picker.ssData, {1, 4}), QStringList());
        picker.close();
    }
    frmUntenInp entry(context_, 1,
                      {QStringLiteral("QA00000030"),
                       QStringLiteral("振動ローラ運転"),
                       {},
                       QStringLiteral("日"),
                       {}});
    entry.show();
    QApplication::processEvents();
    ASSERT_EQ(entry.ssData->text(2, 1).trimmed(), fieldlimits::name());
    EXPECT_EQ(cuttexts::outOfView(*entry.ssData), QStringList());
    // Column 5, the quantity, is checked here as well; the picker's grid above is checked for
    // codes and units only.
    EXPECT_EQ(cuttexts::inGrid(*entry.ssData, {1, 4, 5}), QStringList());
    entry.close();
}

} // namespace
