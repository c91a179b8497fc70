#include "EditorFixture.h"
#include "FormTesting.h"
#include "ModalScript.h"
#include "ScriptedMessages.h"
#include "apps/Quillet/editor/frmSusiki.h"
#include "conditional/core/Suchisiki.h"
#include "conditional/core/SuchisikiDlg.h"
#include "conditional/ui/frmSusikiInp.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Types into a cell and stays in it, the editor open, as a user who goes
// straight to a button does.
void typeInCell(Grid* grid, int col, int row, const QString& text)
{
    grid->setFocus();
    grid->setActiveCell(col, row);
    grid->setEditMode(true);
    auto* line = qobject_cast<QLineEdit*>(grid->activeEditor());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    line->insert(text);
}

// A numeric formula table entered through its two real dialogs, as the main
// window's 新規作成 and 修正 open them.
class SusikiEntry : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        saved_ = Suchisiki::Dialogs();
        frmSusiki::install();
        Suchisiki::installValueDialog();
    }
    void TearDown() override
    {
        Suchisiki::Dialogs() = saved_;
        Suchisiki::Cur = Suchisiki::SusikiTable{};
    }

    qint32 tables()
    {
        auto q = db_.prepare(QStringLiteral("SELECT COUNT(*) FROM 数値式タイトル"));
        return q && q->next() ? qint32(q->integer(0)) : -1;
    }

    QString storedCell(const QString& title, int row, int col)
    {
        auto q = db_.prepare(QStringLiteral(
            "SELECT d.数値式 FROM 数値式データ d JOIN 数値式タイトル t ON t.管理番号 = d.管理番号 "
            "WHERE t.表タイトル = ?1 AND d.行添字 = ?2 AND d.列添字 = ?3 AND d.ヘッダ添字 = 1"));
        if (!q)
            return QStringLiteral("?");
        q->bindAll({title, row, col});
        return q->next() ? q->text(0) : QStringLiteral("(none)");
    }

    // 新規作成: the shape typed in the shape dialog, then 次へ＞.
    static void shapeNew(QDialog* d)
    {
        auto* shape = qobject_cast<frmSusiki*>(d);
        ASSERT_NE(shape, nullptr);
        shape->txtHyoTitle->setFocus();
        formtesting::typeText(shape->txtHyoTitle, QStringLiteral("深さ別 施工量"));
        typeInCell(shape->ssItems[1], 1, 1, QStringLiteral("浅い"));
        typeInCell(shape->ssItems[2], 1, 1, QStringLiteral("標準"));
        shape->cmdNext->click();
    }

    qint32 enter(const char* mode, qint32& kno)
    {
        QString picked;
        return Suchisiki::ShowSusikiDlg(QString::fromLatin1(mode), QStringLiteral("土工"),
                                        QStringLiteral("掘削工"), {}, {}, kno, 3, picked);
    }

    static frmSusikiInp* values(QDialog* d)
    {
        auto* v = qobject_cast<frmSusikiInp*>(d);
        EXPECT_NE(v, nullptr) << d->metaObject()->className();
        return v;
    }

    ScriptedMessages messages_;
    Suchisiki::DialogSlots saved_;
};

// A table shaped in one dialog and stored from the other: OK in the value
// grid asks and stores it, where it closed without a word and nothing was
// stored; so does a value typed, ＜戻る and 次へ＞ again.
TEST_F(SusikiEntry, ANewTableIsStoredFromTheValueGridWhateverDialogItWasChangedIn)
{
    const qint32 before = tables();
    {
        ModalScript script;
        script.then(shapeNew).then([](QDialog* d) { values(d)->cmdOK->click(); });
        messages_.answer(vbYes);
        qint32 kno = 0;
        EXPECT_EQ(enter("0", kno), 0);
        EXPECT_GT(kno, 0);
    }
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("データを保存しますか"));
    EXPECT_EQ(tables(), before + 1);

    {
        ModalScript script;
        script
            .then([](QDialog* d) {
                auto* shape = qobject_cast<frmSusiki*>(d);
                ASSERT_NE(shape, nullptr);
                shape->txtHyoTitle->setFocus();
                formtesting::typeText(shape->txtHyoTitle, QStringLiteral("幅別 施工量"));
                typeInCell(shape->ssItems[1], 1, 1, QStringLiteral("狭い"));
                typeInCell(shape->ssItems[2], 1, 1, QStringLiteral("標準"));
                shape->cmdNext->click();
            })
            .then([](QDialog* d) {
                typeInCell(values(d)->grdData, 1, 1, QStringLiteral("12.5"));
                values(d)->cmdBack->click();
            })
            .then([](QDialog* d) { qobject_cast<frmSusiki*>(d)->cmdNext->click(); })
            .then([](QDialog* d) { values(d)->cmdOK->click(); });
        messages_.clear();
        messages_.answer(vbYes);
        qint32 kno = 0;
        EXPECT_EQ(enter("0", kno), 0);
    }
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("データを保存しますか"));
    EXPECT_EQ(tables(), before + 2);
    EXPECT_EQ(storedCell(QStringLiteral("幅別 施工量"), 1, 1), QStringLiteral("12.5"));
}

// 修正 → a cell changed → 項目変更 → OK keeps the new value, where the shape
// dialog, knowing no change of its own, closed without storing it; ｷｬﾝｾﾙ
// there asks.
TEST_F(SusikiEntry, AValueChangedBeforeTheItemsAreChangedIsStoredOrAskedAbout)
{
    const QString title = QStringLiteral("掘削 日当たり施工量");
    ASSERT_EQ(storedCell(title, 1, 1), QStringLiteral("500"));
    {
        ModalScript script;
        script
            .then([](QDialog* d) {
                typeInCell(values(d)->grdData, 1, 1, QStringLiteral("777"));
                values(d)->cmdBack->click();
            })
            .then([](QDialog* d) {
                auto* shape = qobject_cast<frmSusiki*>(d);
                ASSERT_NE(shape, nullptr);
                EXPECT_TRUE(shape->cmdOK->isVisible());
                shape->cmdOK->click();
            });
        messages_.answer(vbYes);
        qint32 kno = 1;
        EXPECT_EQ(enter("2", kno), 0);
    }
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("データを保存しますか"));
    EXPECT_EQ(storedCell(title, 1, 1), QStringLiteral("777"));

    // ｷｬﾝｾﾙ of the shape dialog after a value changed in the grid asks; its
    // Cancel keeps the entry open, where the change was dropped at once.
    {
        ModalScript script;
        script
            .then([](QDialog* d) {
                typeInCell(values(d)->grdData, 2, 2, QStringLiteral("99"));
                values(d)->cmdBack->click();
            })
            .then([](QDialog* d) { qobject_cast<frmSusiki*>(d)->cmdCancel->click(); })
            .then([](QDialog* d) {
                EXPECT_TRUE(d->isVisible());
                QTest::keyClick(d, Qt::Key_Escape);
            });
        messages_.clear();
        messages_.answer(vbCancel);
        messages_.answer(vbOK);
        qint32 kno = 1;
        EXPECT_EQ(enter("2", kno), -1);
    }
    ASSERT_EQ(messages_.count(), 2);
    for (const msg::Message& m : messages_.shown())
        EXPECT_EQ(m.prompt,
                  QStringLiteral("データが保存されていません\r\n終了してよろしいですか？"));
    EXPECT_EQ(storedCell(title, 2, 2), QStringLiteral("160"));
}

// Every way out of the value grid of a new table: ｷｬﾝｾﾙ and Esc ask, where
// the table shaped in the other dialog was dropped without a word; the
// title bar's close does nothing; No to the save question stores nothing.
TEST_F(SusikiEntry, EveryExitOfTheValueGridAsksAboutANewTable)
{
    const qint32 before = tables();
    ModalScript script;
    script.then(shapeNew)
        .then([](QDialog* d) { values(d)->cmdCancel->click(); })
        .then([](QDialog* d) {
            EXPECT_TRUE(d->isVisible());
            QTest::keyClick(d, Qt::Key_Escape);
        })
        .then([](QDialog* d) {
            EXPECT_TRUE(d->isVisible());
            d->close();
            EXPECT_TRUE(d->isVisible());
            values(d)->cmdOK->click();
        });
    messages_.answer(vbCancel);
    messages_.answer(vbCancel);
    messages_.answer(vbNo);
    qint32 kno = 0;
    EXPECT_EQ(enter("0", kno), -1);
    ASSERT_EQ(messages_.count(), 3);
    EXPECT_EQ(messages_.shown().at(0).title, QStringLiteral("数値表入力"));
    EXPECT_EQ(messages_.shown().at(1).title, QStringLiteral("数値表入力"));
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("データを保存しますか"));
    EXPECT_EQ(tables(), before);
}

} // namespace
