#include "apps/Quillet/corvan/frmSonryo.h"

#include "CutTexts.h"
#include "FaultVfs.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "ModalScript.h"
#include "OnScreen.h"
#include "ScriptedMessages.h"
#include "StarterFolders.h"
#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/app/frmJKTChangeCode.h"
#include "apps/Quillet/corvan/UntenSearchBar.h"
#include "apps/Quillet/corvan/frmSonryInp.h"
#include "base/ui/HistoryBox.h"
#include "conditional/core/CorvanSub.h"
#include "platform/text/Cp932.h"
#include "platform/ui/Grid.h"
#include "platform/vb/TypedFigure.h"
#include "tests/job/core/StoredWindowSize.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

class Sonryo : public StarterFolders
{
protected:
    // Types into a box and leaves it, as the user does.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        QFocusEvent left(QEvent::FocusOut);
        QApplication::sendEvent(box, &left);
    }

    // Types text over cell (col, row) of the list through its editor, opened
    // by F2, and leaves the editor open.
    static void typeInto(frmSonryo& window, int col, int row, const QString& text)
    {
        window.ssList->setActiveCell(col, row);
        window.ssList->setFocus();
        QTest::keyClick(window.ssList, Qt::Key_F2);
        auto* box = qobject_cast<QLineEdit*>(window.ssList->activeEditor());
        ASSERT_TRUE(box);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // The same, and closes the editor.
    static void edit(frmSonryo& window, int col, int row, const QString& text)
    {
        ASSERT_NO_FATAL_FAILURE(typeInto(window, col, row, text));
        window.ssList->setEditMode(false);
    }

    // Every message shown, in order.
    QStringList prompts() const
    {
        QStringList out;
        for (const msg::Message& m : messages_.shown())
            out << m.prompt;
        return out;
    }

    QuilletContext context_;
    ScriptedMessages messages_;
};

TEST_F(Sonryo, ANewRecordIsStoredWithTheBoxPatterns)
{
    frmSonryInp entry(0, {});
    entry.show();
    EXPECT_EQ(entry.windowTitle(), QStringLiteral("損料算定表入力（追加）"));
    EXPECT_EQ(entry.txtCode->text(), QStringLiteral("QS00000060"));
    entry.txtKikaiMei->setText(QStringLiteral("タンパ"));
    entry.txtTani->setText(QStringLiteral("日"));
    entry.optKubun[1]->setChecked(true);
    entry.optHaisyutu[0]->setChecked(true);
    using namespace SonryoStore;
    type(entry.txtNumber[KisoKakaku], QStringLiteral("1234.5"));
    EXPECT_EQ(entry.txtNumber[KisoKakaku]->text(), QStringLiteral("1,235"));
    type(entry.txtNumber[Unten1JikanSonryo], QStringLiteral("2,345"));
    type(entry.txtNumber[Kw], QStringLiteral("3.456"));
    EXPECT_EQ(entry.txtNumber[Kw]->text(), QStringLiteral("3.46"));
    type(entry.txtNumber[UntenNissu], QStringLiteral("0"));
    EXPECT_EQ(entry.txtNumber[UntenNissu]->text(), QString()) << "zero shows empty";
    messages_.answer(vbCancel);
    entry.cmdOK->click();
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("損料算定表を更新します"));
    EXPECT_TRUE(entry.isVisible());
    messages_.answer(vbOK);
    entry.cmdOK->click();
    EXPECT_TRUE(entry.saved());
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT 機械名, 単位, 排出ガス対策型, 日区分, 基礎価格, 運転1時間損料, "
                  "供用1日損料, kW, 規格 IS NULL FROM 損料算定表 WHERE コード = 'QS00000060'")),
              QStringList{QStringLiteral("タンパ|日|1|1|1235|2345|0|3.46|1")});
}

TEST_F(Sonryo, CodeChecksRefuseInTheirOrder)
{
    const struct
    {
        const char* code;
        const char* message;
    } cases[] = {
        {"", "コードを入力して下さい。"},
        {"qs000123", "コードの先頭は QS を指定して下さい。"},
        {"QS000010", "コードは 9 桁以上で指定して下さい"},
        {"QS00000010", "コードが重複しています"},
    };
    for (const auto& c : cases) {
        const QStringList before = FaultVfs::contents(jkd_);
        frmSonryInp entry(0, {});
        entry.show();
        entry.txtCode->setText(QString::fromUtf8(c.code));
        messages_.clear();
        entry.cmdOK->click();
        EXPECT_EQ(messages_.lastPrompt(), QString::fromUtf8(c.message)) << c.code;
        EXPECT_EQ(messages_.lastTitle(), QStringLiteral("損料算定表入力"));
        EXPECT_EQ(messages_.count(), 1) << "refused before the question";
        EXPECT_TRUE(entry.isVisible());
        EXPECT_EQ(FaultVfs::contents(jkd_), before);
    }
    frmSonryInp entry(0, {});
    entry.show();
    entry.txtNumber[SonryoStore::Ps]->setText(QStringLiteral("12馬力"));
    messages_.clear();
    entry.cmdOK->click();
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("機関出力（PS）が数値ではありません"));
    EXPECT_TRUE(entry.isVisible());
}

// Each box is read as every typed figure is, where it is left and at OK:
// full-width digits and exponent forms keep their value; what is no number,
// or more than the record holds, is named by its box and nothing is stored.
TEST_F(Sonryo, AFigureTheRecordCannotHoldIsRefusedNamingItsBox)
{
    using namespace SonryoStore;
    frmSonryInp entry(0, {});
    entry.show();
    type(entry.txtNumber[KisoKakaku], QStringLiteral("１２３４．５"));
    EXPECT_EQ(entry.txtNumber[KisoKakaku]->text(), QStringLiteral("1,235"));
    type(entry.txtNumber[Kw], QStringLiteral("1.5e1"));
    EXPECT_EQ(entry.txtNumber[Kw]->text(), QStringLiteral("15.00"));
    // Eight digits shown whole with their separators, where the box's own
    // length cut "99,999,999" to "99,999,9", another number.
    type(entry.txtNumber[Kyoyo1NichiSonryo], QStringLiteral("99999999"));
    EXPECT_EQ(entry.txtNumber[Kyoyo1NichiSonryo]->text(), QStringLiteral("99,999,999"));
    EXPECT_EQ(messages_.count(), 0);
    const struct
    {
        NumberField field;
        const char* typed;
        QString message;
    } cases[] = {
        {UntenJikan, "-", QStringLiteral("年間標準運転時間が数値ではありません")},
        {Situryo, "1e20", vb::TooLargeMessage(QStringLiteral("機械質量"))},
        // Read into 32 bits by the loaders, where it would wrap.
        {Unten1JikanKansan, "9e9",
         QStringLiteral("運転１時間当たり換算値損料額が大きすぎます\r\n\r\n"
                        "扱える数値は ±2,147,483,647 までです")},
    };
    const QStringList before = FaultVfs::contents(jkd_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages_.clear();
        type(entry.txtNumber[c.field], QString::fromUtf8(c.typed));
        EXPECT_EQ(messages_.lastPrompt(), c.message);
        messages_.clear();
        entry.cmdOK->click();
        EXPECT_EQ(messages_.lastPrompt(), c.message);
        EXPECT_EQ(messages_.count(), 1) << "refused before the question";
        EXPECT_TRUE(entry.isVisible());
        entry.txtNumber[c.field]->clear();
    }
    EXPECT_EQ(FaultVfs::contents(jkd_), before);
    messages_.answer(vbOK);
    entry.cmdOK->click();
    EXPECT_TRUE(entry.saved());
    EXPECT_EQ(rows(QStringLiteral("SELECT 基礎価格, kW, 年間標準運転時間, 供用1日損料 FROM "
                                  "損料算定表 WHERE コード = 'QS00000060'")),
              QStringList{QStringLiteral("1235|15.0|0|99999999")})
        << "an empty box stores 0";
}

// ｷｬﾝｾﾙ and Esc drop a record typed only after a question; untouched, the
// dialog closes at once.
TEST_F(Sonryo, CancelAndEscAskBeforeARecordTypedIsDropped)
{
    {
        frmSonryInp entry(0, {});
        entry.show();
        entry.cmdCancel->click();
        EXPECT_FALSE(entry.isVisible());
        EXPECT_EQ(messages_.count(), 0);
    }
    const QStringList before = FaultVfs::contents(jkd_);
    frmSonryInp entry(0, {});
    entry.show();
    entry.txtKikaiMei->setFocus();
    formtesting::typeText(entry.txtKikaiMei, QStringLiteral("ランマ"));
    const QString question =
        QStringLiteral("データが保存されていません\r\n終了してよろしいですか？");
    messages_.answer(vbCancel);
    QTest::keyClick(&entry, Qt::Key_Escape);
    EXPECT_EQ(messages_.lastPrompt(), question);
    EXPECT_TRUE(entry.isVisible());
    messages_.answer(vbCancel);
    entry.cmdCancel->click();
    EXPECT_TRUE(entry.isVisible());
    EXPECT_EQ(messages_.count(), 2);
    messages_.answer(vbOK);
    entry.cmdCancel->click();
    EXPECT_FALSE(entry.isVisible());
    EXPECT_FALSE(entry.saved());
    EXPECT_EQ(FaultVfs::contents(jkd_), before);
}

// A converted value that is no number is named where it is left and when the
// values are written, and the entry mode stays; leaving the window by Esc or
// its close box in the entry mode asks about the values typed, where they
// were dropped without a word.
TEST_F(Sonryo, ConvertedValuesAreCheckedAndAskedAboutByEveryWayOut)
{
    {
        frmSonryo window(context_);
        window.show();
        window.ssList->setActiveCell(1, 1);
        window.cmdKansan->click();
        messages_.clear();
        edit(window, 4, 1, QStringLiteral("-"));
        const QString refused = QStringLiteral("QS00000010の運転１時間換算値が数値ではありません");
        EXPECT_EQ(messages_.lastPrompt(), refused);
        messages_.clear();
        window.cmdKansan->click();
        EXPECT_EQ(messages_.lastPrompt(), refused);
        EXPECT_EQ(messages_.count(), 1);
        EXPECT_TRUE(window.inKansanMode());
        EXPECT_EQ(window.ssList->activeCol(), 4);

        // Esc asks; the values are written on OK and the window closes.
        edit(window, 4, 1, QStringLiteral("6000"));
        messages_.clear();
        messages_.answer(vbOK);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("換算値を更新します"));
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(
        rows(QStringLiteral("SELECT 運転1時間換算値 FROM 損料算定表 WHERE コード = 'QS00000010'")),
        QStringList{QStringLiteral("6000")});
    {
        frmSonryo window(context_);
        window.show();
        window.ssList->setActiveCell(1, 1);
        window.cmdKansan->click();
        edit(window, 5, 1, QStringLiteral("25000"));
        messages_.clear();
        messages_.answer(vbOK);
        window.close();
        EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("換算値を更新します"));
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(
        rows(QStringLiteral("SELECT 供用1日換算値 FROM 損料算定表 WHERE コード = 'QS00000010'")),
        QStringList{QStringLiteral("25000")});
}

TEST_F(Sonryo, ModifyKeepsTheCodeAndAFailedSaveKeepsTheDialogOpen)
{
    frmSonryInp entry(1, QStringLiteral("QS00000020"));
    entry.show();
    EXPECT_FALSE(entry.txtCode->isEnabled());
    EXPECT_EQ(entry.txtKikaiMei->text(), QStringLiteral("ダンプトラック"));
    EXPECT_TRUE(entry.optKubun[1]->isChecked());
    EXPECT_EQ(entry.txtNumber[SonryoStore::Kyoyo1NichiSonryo]->text(), QStringLiteral("4,600"));
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 損料算定表 BEGIN "
                        "SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = FaultVfs::contents(jkd_);
    type(entry.txtNumber[SonryoStore::Kyoyo1NichiSonryo], QStringLiteral("4700"));
    messages_.answer(vbOK);
    entry.cmdOK->click();
    EXPECT_TRUE(messages_.lastPrompt().startsWith(
        QStringLiteral("指定データを更新できませんでした\r\n\r\nｴﾗｰ番号=")));
    EXPECT_TRUE(entry.isVisible());
    EXPECT_EQ(FaultVfs::contents(jkd_), before);
    exec(QStringLiteral("DROP TRIGGER refuse"));
    messages_.answer(vbOK);
    entry.cmdOK->click();
    EXPECT_TRUE(entry.saved());
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT count(*), max(供用1日損料) FROM 損料算定表 WHERE コード = 'QS00000020'")),
              QStringList{QStringLiteral("1|4700")});
}

TEST_F(Sonryo, ConvertedValuesAreWrittenOnOkAndRestoredOnCancel)
{
    frmSonryo window(context_);
    window.show();
    ASSERT_EQ(window.ssList->maxRows(), 5);
    window.ssList->setActiveCell(1, 2);
    window.cmdKansan->click();
    EXPECT_EQ(window.cmdKansan->text(), QStringLiteral("換算値入力終了"));
    EXPECT_FALSE(window.cmdAdd->isEnabled());
    EXPECT_FALSE(window.cmdClose->isEnabled());
    EXPECT_TRUE(window.ssList->isLocked(2, 2));
    EXPECT_FALSE(window.ssList->isLocked(4, 2));
    EXPECT_EQ(window.ssList->activeCol(), 4);
    EXPECT_EQ(window.ssList->activeRow(), 2);

    const auto edit = [&window](int col, int row, const QString& text) {
        window.ssList->setActiveCell(col, row);
        window.ssList->setFocus();
        QTest::keyClick(window.ssList, Qt::Key_F2);
        QWidget* editor = window.ssList->activeEditor();
        ASSERT_TRUE(editor);
        auto* box = qobject_cast<QLineEdit*>(editor);
        ASSERT_TRUE(box);
        box->selectAll();
        QTest::keyClicks(box, text);
        window.ssList->setEditMode(false);
    };
    edit(4, 2, QStringLiteral("18000"));
    edit(5, 3, QStringLiteral("6600.5"));
    messages_.answer(vbOK);
    window.cmdKansan->click();
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("換算値を更新します"));
    EXPECT_EQ(window.cmdKansan->text(), QStringLiteral("換算値入力"));
    EXPECT_TRUE(window.cmdAdd->isEnabled());
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT 運転1時間換算値, 供用1日換算値 FROM 損料算定表 ORDER BY コード")),
              (QStringList{"5880|24100", "18000|12800", "2050|6601", "0|2370", "4150|17500"}));

    window.cmdKansan->click();
    edit(4, 1, QStringLiteral("1"));
    messages_.answer(vbCancel);
    window.cmdKansan->click();
    EXPECT_EQ(window.ssList->text(4, 1), QStringLiteral("5880"))
        << "Cancel shows the stored values";
    EXPECT_EQ(
        rows(QStringLiteral("SELECT 運転1時間換算値 FROM 損料算定表 WHERE コード = 'QS00000010'")),
        QStringList{QStringLiteral("5880")});

    // The machine table the pickers and the test run use follows on closing.
    window.close();
    QString message;
    EXPECT_EQ(CorvanSub::CalcSonryo(QStringLiteral("QS00000020"), 1, 0, 0, message).toDouble(),
              18000);
}

// A figure of a record that another program or an outside edit left as no
// number or past the range (QS00000010's 換算値 'abc' and 1e2000000,
// QS00000020's kW, 供用1日損料 and 日区分) showed as 0 or as an empty box,
// and a store wrote 0 over it without a word. The list shows it as stored
// and 換算値入力 of another line leaves it so; the entry dialog shows it as
// stored and refuses it by name, box by box, until it is mended.
TEST_F(Sonryo, AFigureNoneCanReadIsShownAsStoredAndNeverStoredOver)
{
    exec(QStringLiteral("UPDATE 損料算定表 SET 運転1時間換算値 = 'abc', 供用1日換算値 = 1e2000000 "
                        "WHERE コード = 'QS00000010'"));
    exec(QStringLiteral("UPDATE 損料算定表 SET kW = 'zz', 供用1日損料 = 5000000000, 日区分 = '１x' "
                        "WHERE コード = 'QS00000020'"));
    const auto stored = [this](const char* code) {
        return rows(QStringLiteral("SELECT typeof(運転1時間換算値), 運転1時間換算値, "
                                   "供用1日換算値 FROM 損料算定表 WHERE コード = '%1'")
                        .arg(QString::fromLatin1(code)));
    };
    {
        frmSonryo window(context_);
        window.show();
        ASSERT_EQ(window.ssList->text(1, 1), QStringLiteral("QS00000010"));
        EXPECT_EQ(window.ssList->text(4, 1), QStringLiteral("abc"));
        EXPECT_EQ(window.ssList->text(5, 1), QStringLiteral("Inf"));

        window.ssList->setActiveCell(1, 2);
        window.cmdKansan->click();
        edit(window, 4, 2, QStringLiteral("18000"));
        messages_.clear();
        messages_.answer(vbOK);
        window.cmdKansan->click();
        EXPECT_EQ(prompts(), QStringList{QStringLiteral("換算値を更新します")});
        EXPECT_FALSE(window.inKansanMode());
        EXPECT_EQ(stored("QS00000010"), QStringList{QStringLiteral("text|abc|Inf")});
        EXPECT_EQ(stored("QS00000020"), QStringList{QStringLiteral("integer|18000|12800")});
        EXPECT_EQ(window.ssList->text(4, 1), QStringLiteral("abc"));

        // Mended, it is stored; the other value of the line stays as stored.
        window.cmdKansan->click();
        edit(window, 4, 1, QStringLiteral("6000"));
        messages_.answer(vbOK);
        window.cmdKansan->click();
        EXPECT_EQ(stored("QS00000010"), QStringList{QStringLiteral("integer|6000|Inf")});
    }

    using namespace SonryoStore;
    const QStringList before = FaultVfs::contents(jkd_);
    frmSonryInp entry(1, QStringLiteral("QS00000020"));
    entry.show();
    EXPECT_EQ(entry.txtNumber[Kw]->text(), QStringLiteral("zz"));
    EXPECT_EQ(entry.txtNumber[Kyoyo1NichiSonryo]->text(), QStringLiteral("5000000000"));
    for (QRadioButton* option : entry.optKubun)
        EXPECT_FALSE(option->isChecked()) << "日区分 is stored as no figure";
    const QString refusals[] = {
        QStringLiteral("機関出力（kW）が数値ではありません"),
        QStringLiteral("供用１日当たり損料額が大きすぎます\r\n\r\n扱える数値は ±2,147,483,647 "
                       "までです"),
        QStringLiteral("区分が数値ではありません"),
    };
    const std::function<void()> mends[] = {
        [&] { type(entry.txtNumber[Kw], QStringLiteral("12")); },
        [&] { type(entry.txtNumber[Kyoyo1NichiSonryo], QStringLiteral("4700")); },
        [&] { entry.optKubun[1]->click(); },
    };
    for (int i = 0; i < 3; ++i) {
        messages_.clear();
        entry.cmdOK->click();
        EXPECT_EQ(prompts(), QStringList{refusals[i]});
        EXPECT_TRUE(entry.isVisible());
        EXPECT_EQ(FaultVfs::contents(jkd_), before);
        mends[i]();
    }
    messages_.clear();
    messages_.answer(vbOK);
    entry.cmdOK->click();
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("損料算定表を更新します"));
    EXPECT_TRUE(entry.saved());
    EXPECT_EQ(rows(QStringLiteral("SELECT kW, 供用1日損料, 日区分 FROM 損料算定表 WHERE コード = "
                                  "'QS00000020'")),
              QStringList{QStringLiteral("12.0|4700|1")});
}

TEST_F(Sonryo, TheLossListStandsStillOverTenMaximisedClosings)
{
    onscreen::expectStandsStillOverMaximisedClosings(
        {[this](const std::function<void(QWidget*)>& whileOpen) {
             frmSonryo window(context_);
             window.show();
             whileOpen(&window);
             window.close();
         },
         [] {
             return storedWindowSize(6);
         }});
}

TEST_F(Sonryo, DeletingTheLastLineSelectsTheNewLastLine)
{
    frmSonryo window(context_);
    window.show();
    window.ssList->setActiveCell(1, 5);
    messages_.answer(vbOK);
    window.cmdDelete->click();
    EXPECT_EQ(window.ssList->maxRows(), 4);
    EXPECT_EQ(window.ssList->activeRow(), 4);
    EXPECT_TRUE(
        rows(QStringLiteral("SELECT 1 FROM 損料算定表 WHERE コード = 'QS00000050'")).isEmpty());
}

TEST_F(Sonryo, AddAndCopyReselectTheCodeHandedBack)
{
    frmSonryo window(context_);
    window.show();
    window.ssList->setActiveCell(1, 3);
    ModalScript script;
    script.then([this](QDialog* d) {
        auto* entry = qobject_cast<frmSonryInp*>(d);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->windowTitle(), QStringLiteral("損料算定表入力（複写後修正）"));
        EXPECT_EQ(entry->txtMotoCode->text(), QStringLiteral("QS00000030"));
        EXPECT_EQ(entry->txtKikaiMei->text(), QStringLiteral("振動ローラ（舗装用）"));
        messages_.answer(vbOK);
        entry->cmdOK->click();
    });
    window.cmdCopy->click();
    EXPECT_EQ(window.ssList->maxRows(), 6);
    EXPECT_EQ(window.ssList->text(1, window.ssList->activeRow()), QStringLiteral("QS00000060"));
    EXPECT_TRUE(window.isChanged());
}

// コード変更 of the development mode: the list and, once it closes, the
// machine table of the pickers know the machine under its new code.
TEST_F(Sonryo, ACodeChangeIsSeenByTheListAndThePickers)
{
    ProgramState::writeText(state_.systemIni(), QStringLiteral("[System]\n開発モード=1\n"));
    frmSonryo window(context_);
    window.show();
    EXPECT_TRUE(window.mnuOption->isVisible());
    window.ssList->setActiveCell(1, 1);
    ModalScript script;
    script.then([this](QDialog* d) {
        auto* change = qobject_cast<frmJKTChangeCode*>(d);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->txtOldCode->text(), QStringLiteral("QS00000010"));
        change->txtNewCode->setText(QStringLiteral("QS00000099"));
        messages_.answer(vbYes);
        change->cmdExec->click();
        change->cmdClose->click();
    });
    window.mnuChangeCode_Click();
    EXPECT_EQ(window.ssList->text(1, 5), QStringLiteral("QS00000099"));
    window.close();
    const auto& table = CorvanSub::SonryoTable();
    EXPECT_TRUE(std::any_of(table.cbegin(), table.cend(), [](const CorvanSub::SonryoRec& r) {
        return r.code == QStringLiteral("QS00000099");
    }));
    EXPECT_EQ(rows(QStringLiteral("SELECT 単価コード FROM 基本運転データ WHERE 基本運転コード = "
                                  "'QA00000010' ORDER BY rowid")),
              (QStringList{"T000000070", "U000000040", "QS00000099"}));
}

// コード変更 refills the list: a 換算値 being typed is taken first, as a
// click on a button takes it. One refused is named and no change of code
// comes, the value staying in its cell with the caret to be mended; the
// change went on, and the refill dropped what was typed.
TEST_F(Sonryo, ACodeChangeTakesTheValueBeingTypedFirst)
{
    ProgramState::writeText(state_.systemIni(), QStringLiteral("[System]\n開発モード=1\n"));
    frmSonryo window(context_);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    window.ssList->setActiveCell(1, 1);
    window.cmdKansan->click();
    ASSERT_TRUE(window.inKansanMode());
    QAction* change = window.mnuOption->menu()->actions().constFirst();
    int changes = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&changes] {
        if (auto* dialog = qobject_cast<frmJKTChangeCode*>(QApplication::activeModalWidget())) {
            ++changes;
            dialog->reject();
        }
    });
    watch.start(5);
    messages_.clear();
    ASSERT_NO_FATAL_FAILURE(typeInto(window, 4, 1, QStringLiteral("-")));
    change->trigger();
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("QS00000010の運転１時間換算値が数値ではありません")});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(window.ssList->text(4, 1), QStringLiteral("-"));
    EXPECT_EQ(window.ssList->activeCol(), 4);
    EXPECT_EQ(window.ssList->activeRow(), 1);

    ASSERT_NO_FATAL_FAILURE(typeInto(window, 4, 1, QStringLiteral("6000")));
    change->trigger();
    QTest::qWait(20);
    EXPECT_EQ(messages_.count(), 1) << messages_.lastPrompt().toStdString();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(window.ssList->text(4, 1), QStringLiteral("6000"));
    messages_.answer(vbCancel);
    window.close();
}

} // namespace

// The search word, typed into 文字 as a user does: Return moves on, 検索 finds
// it in the list of words, and 閉じる writes the list to UntWord.tb.
TEST_F(Sonryo, TheSearchWordJoinsTheHistoryWrittenOnClosing)
{
    context_.untWord.Item = {QStringLiteral("ローラ")};
    frmSonryo window(context_);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    HistoryBox* box = window.search->cboMoji;
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(box->hasFocus());
    formtesting::typeText(box, QStringLiteral("ダンプ"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->hasFocus());
    formtesting::typeText(QApplication::focusWidget(), QStringLiteral("X"));
    EXPECT_EQ(box->currentText(), QStringLiteral("ダンプ"));

    QTest::mouseClick(window.search->cmdMojiSearch[0], Qt::LeftButton);
    EXPECT_TRUE(window.ssList->text(2, window.ssList->activeRow()).contains(u"ダンプ"));
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("ダンプ"));

    QTest::mouseClick(window.cmdClose, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(TestFolders::readFile(state_.clientDir() + QStringLiteral("/UntWord.tb")),
              text::toCp932(u"ダンプ\r\nローラ\r\n"));
}

// A history that did not load leaves its file as it was.
TEST_F(Sonryo, AnEmptySearchBoxNeverEmptiesTheHistoryFile)
{
    const QString file = state_.clientDir() + QStringLiteral("/UntWord.tb");
    const QByteArray words = text::toCp932(u"ローラ\r\n");
    ProgramState::writeBytes(file, words);
    context_.untWord.Item.clear();
    frmSonryo window(context_);
    window.show();
    window.cmdClose->click();
    EXPECT_EQ(TestFolders::readFile(file), words);
}

namespace {

// Machine names and 規格 at the lengths their fields allow and values of
// the eight digits a 換算値 takes: the list opens with its codes and values
// whole and in view, and 換算値入力 brings its column into view without
// scrolling ｺｰﾄﾞ away.
TEST_F(Sonryo, AtTheFieldsLimitsTheCodesAndValuesStayWholeInView)
{
    exec(QStringLiteral("UPDATE 損料算定表 SET 機械名 = '%1', 規格 = '%2', 運転1時間換算値 = "
                        "99999999, 供用1日換算値 = 88888888")
             .arg(fieldlimits::name(), fieldlimits::kikaku()));
    CorvanSub::LoadSonryoTable();
    frmSonryo window(context_);
    window.show();
    QApplication::processEvents();
    Grid* grid = window.ssList;
    ASSERT_GT(grid->maxRows(), 0);
    ASSERT_EQ(grid->text(2, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    EXPECT_EQ(cuttexts::inGrid(*grid, {1, 4, 5}), QStringList());

    grid->setActiveCell(1, 2);
    window.cmdKansan->click();
    QApplication::processEvents();
    ASSERT_EQ(grid->activeCol(), 4);
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    EXPECT_EQ(cuttexts::inGrid(*grid, {1, 4, 5}), QStringList());
    messages_.answer(vbCancel);
    window.cmdKansan->click();
    window.close();
}

} // namespace
