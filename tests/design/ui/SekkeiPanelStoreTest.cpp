#include "FormTesting.h"
#include "SampleJobWindow.h"
#include "design/core/CVrkSekkei.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "platform/ui/Grid.h"
#include "platform/vb/TypedFigure.h"
#include "tests/design/core/DesignFixture.h"
#include "tests/job/core/JobFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Whatever way the sheet panel of 設計書作成 is stored (a save, closing with
// はい, another sheet), it reads every figure box from what the box holds at
// that moment: a figure refused once is refused again however the box was
// left, switched away from or put back, and a stored figure the window cannot
// read is named, never stored as 0. 閉じる asks its question at once, as Esc
// and the title bar do.
// Named: the test sources of this folder are compiled together.
namespace panelstore {

const QString kDigging = QStringLiteral("掘削");
const QString kConcrete = QStringLiteral("生コンクリート");
const QString kSaveQuestion = QStringLiteral("データをファイルに保存しますか");
const QString kDone = QStringLiteral("処理が終了しました");
const QString kNoNumber = QStringLiteral("一位単価「掘削」の数量が数値ではありません");

// Clicked into and typed over, not left.
void typeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, text);
}

// A key, and the event loop before the next one, as a user gives it.
void press(QWidget* widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
    QApplication::processEvents();
}

// The user looks at another window and comes back.
void switchAwayAndBack(QWidget& window)
{
    QWidget other;
    other.show();
    samplejob::activate(other);
    samplejob::activate(window);
    QApplication::processEvents();
}

// The shipped sample job: 掘削 is 1,250 m3 at 371.4 (当初金額 464,250) and the
// job's direct cost 24,573,278.
class PanelStoreTest : public SampleJobWindowTest
{
protected:
    void SetUp() override { prepareJob(); }

    // A fresh copy of the sample in a folder of its own.
    void prepareJob()
    {
        copySample(QStringLiteral("jobs%1").arg(++jobs));
        saved = designfixture::dump(jobPath());
    }

    void TearDown() override
    {
        // Whatever a test left open goes without a question.
        if (window && window->isVisible()) {
            window->state().flgDataChanged = false;
            window->close();
        }
    }

    // 掘削's stored 数量 and 金額 of a side, 当初 unless told.
    [[nodiscard]] QString storedDigging(int side = 0) const
    {
        const CVrkSekkei doc = stored();
        const CVrkTanka& sheet = doc.fol[0].fol[0].fol[0].tanka[0];
        EXPECT_EQ(sheet.meisyo, kDigging);
        const CVrkTankaS& s = side == 1 ? sheet.Hen : sheet.Gen;
        return s.Suryo + u'/' + s.kingaku;
    }

    // The window closed by the title bar, the question answered.
    void closeByTitleBar(int answer)
    {
        messages.answer(answer);
        window->close();
        QApplication::processEvents();
    }

    int jobs = 0;
    QStringList saved;
};

// The first way: abc typed into 数量, a window switch, Tab refused,
// then the title bar's close with はい. The save reads the box again and
// refuses it; 掘削 keeps 1,250 and 464,250.
TEST_F(PanelStoreTest, AQuantityRefusedAfterAWindowSwitchIsRefusedAgainByTheSave)
{
    auto& w = open();
    select(kDigging);
    typeInto(w.txtSuryo, QStringLiteral("abc"));
    switchAwayAndBack(w);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_EQ(w.txtSuryo->text(), "abc");
    ASSERT_EQ(w.focusWidget(), w.txtSuryo);

    press(w.txtSuryo, Qt::Key_Tab);
    EXPECT_EQ(messages.lastPrompt(), kNoNumber);
    EXPECT_EQ(w.txtSuryo->text(), "abc") << "kept to be mended, never the earlier figure";
    EXPECT_EQ(w.focusWidget(), w.txtSuryo);

    messages.clear();
    closeByTitleBar(vbYes);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].prompt, kSaveQuestion);
    EXPECT_EQ(messages.shown()[1].prompt, kNoNumber);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtSuryo->text(), "abc");
    EXPECT_EQ(storedDigging(), "1250/464250");
    EXPECT_TRUE(designfixture::dump(jobPath()) == saved) << "nothing is written";
}

// The second way, with no window switch: each refusal puts the
// focus back into the box, and each later store reads it again.
TEST_F(PanelStoreTest, AQuantityRefusedAgainAndAgainIsNeverStored)
{
    auto& w = open();
    select(kDigging);
    typeInto(w.txtSuryo, QStringLiteral("abc"));
    closeByTitleBar(vbYes);
    EXPECT_EQ(messages.lastPrompt(), kNoNumber);
    ASSERT_TRUE(w.isVisible());

    typeInto(w.txtSuryo, QStringLiteral("abc"));
    press(w.txtSuryo, Qt::Key_Tab);
    EXPECT_EQ(messages.lastPrompt(), kNoNumber);
    EXPECT_EQ(w.focusWidget(), w.txtSuryo);

    messages.clear();
    messages.answer(vbYes);
    QTest::mouseClick(w.cmdClose, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].prompt, kSaveQuestion);
    EXPECT_EQ(messages.shown()[1].prompt, kNoNumber);
    ASSERT_TRUE(w.isVisible());

    messages.clear();
    closeByTitleBar(vbYes);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[1].prompt, kNoNumber);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(designfixture::dump(jobPath()) == saved) << "nothing is written";

    // Mended, the next store takes it.
    typeInto(w.txtSuryo, QStringLiteral("1300"));
    messages.clear();
    w.mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), kDone);
    EXPECT_EQ(storedDigging(), "1,300/482820");
}

// 閉じる, ﾌｧｲﾙ → 閉じる, Esc and the title bar, with abc still in 数量: each
// asks at once, and keeps the text to mend. はい refuses naming the box and
// stays, いいえ closes without storing, ｷｬﾝｾﾙ stays without a word.
TEST_F(PanelStoreTest, EveryWayOfClosingAsksAtOnceAndKeepsARefusedQuantity)
{
    enum class Way { CloseButton, CloseMenu, Esc, TitleBar };
    const struct
    {
        const char* name;
        Way way;
    } ways[] = {{"閉じる", Way::CloseButton},
                {"ﾌｧｲﾙ → 閉じる", Way::CloseMenu},
                {"Esc", Way::Esc},
                {"title bar", Way::TitleBar}};
    for (const auto& way : ways) {
        for (const int answer : {vbYes, vbNo, vbCancel}) {
            SCOPED_TRACE(std::string(way.name) + " " + std::to_string(answer));
            auto& w = open();
            select(kDigging);
            typeInto(w.txtSuryo, QStringLiteral("abc"));
            messages.clear();
            messages.answer(answer);
            switch (way.way) {
            case Way::CloseButton:
                QTest::mouseClick(w.cmdClose, Qt::LeftButton);
                break;
            case Way::CloseMenu:
                w.mnuFileClose->trigger();
                break;
            case Way::Esc:
                QTest::keyClick(w.txtSuryo, Qt::Key_Escape);
                break;
            case Way::TitleBar:
                w.close();
                break;
            }
            QApplication::processEvents();
            ASSERT_GE(messages.count(), 1);
            EXPECT_EQ(messages.shown()[0].prompt, kSaveQuestion);
            EXPECT_EQ(w.isVisible(), answer != vbNo);
            if (answer == vbYes) {
                ASSERT_EQ(messages.count(), 2);
                EXPECT_EQ(messages.shown()[1].prompt, kNoNumber);
            } else {
                EXPECT_EQ(messages.count(), 1);
            }
            if (w.isVisible()) {
                EXPECT_EQ(w.txtSuryo->text(), "abc");
            }
            if (answer == vbYes) {
                EXPECT_EQ(w.focusWidget(), w.txtSuryo) << "given back to be mended";
            }
            EXPECT_TRUE(designfixture::dump(jobPath()) == saved) << "nothing is written";
            TearDown();
        }
    }
}

// Right after a save with the focus still in 数量, 閉じる closes without a
// question; a box entered and left, or switched away from and back to,
// without a change marks nothing, refuses nothing and keeps its figure.
TEST_F(PanelStoreTest, LeavingABoxUnchangedAfterASaveMarksNothing)
{
    auto& w = open();
    select(kDigging);
    typeInto(w.txtSuryo, QStringLiteral("1300"));
    w.mnuFileSave->trigger();
    ASSERT_EQ(messages.lastPrompt(), kDone);
    ASSERT_EQ(w.focusWidget(), w.txtSuryo);
    ASSERT_FALSE(w.state().flgDataChanged);

    switchAwayAndBack(w);
    for (QLineEdit* box : {w.txtSuryo, w.txtKSuryo}) {
        box->setFocus(Qt::TabFocusReason);
        press(box, Qt::Key_Tab);
    }
    w.txtSuryo->setFocus(Qt::TabFocusReason);
    switchAwayAndBack(w);
    EXPECT_EQ(w.txtSuryo->text(), "1,300");
    EXPECT_EQ(w.lblKingaku->text(), "482,820");
    EXPECT_FALSE(w.state().flgDataChanged);

    messages.clear();
    QTest::mouseClick(w.cmdClose, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.state().RetStatus, 6);
}

// A figure stored as nothing the calculation can read (an edit outside the
// program) is named when the window opens, its sheet shown to mend it, and
// again at every later use: the save refuses it rather than store the
// sheet's amount as 0. An empty 数量 is 0.
TEST_F(PanelStoreTest, AStoredFigureThatIsNoNumberIsNamedAndNeverStoredAsZero)
{
    const struct
    {
        const char* name;
        const char* update; // SQL on the job
        // At opening, and again by every later use: a figure of a box as the
        // box names it, on the side it is shown on; a figure of a row or of
        // a side never shown with its side, as the save's recalculation
        // names it.
        const char* named;
        const char* box;    // the panel's box that shows it, or nullptr
        const char* mended; // what mends it in that box
        int side = 0;       // the side it is shown on
    } cases[] = {
        {"掘削 当初数量", "UPDATE [1位の単価ヘッダ] SET 当初数量 = 'abc' WHERE 名称 = '掘削'",
         "一位単価「掘削」の数量が数値ではありません", "txtSuryo", "1300"},
        {"掘削 当初基準数量",
         "UPDATE [1位の単価ヘッダ] SET 当初基準数量 = '1O0' WHERE 名称 = '掘削'",
         "一位単価「掘削」の基準数量が数値ではありません", "txtKSuryo", "100"},
        {"大型土のう 当初単価",
         "UPDATE [1位の単価ヘッダ] SET 当初単価 = '6,8OO' WHERE 名称 = '大型土のう'",
         "一位単価「大型土のう」の単価が数値ではありません", "txtTanka", "6800"},
        // The document shows both sides: a 変更 figure is shown on 変更 in
        // its box, and named as that box names it.
        {"掘削 変更数量", "UPDATE [1位の単価ヘッダ] SET 変更数量 = 'abc' WHERE 名称 = '掘削'",
         "一位単価「掘削」の数量が数値ではありません", "txtSuryo", "1300", 1},
        {"掘削 変更基準数量",
         "UPDATE [1位の単価ヘッダ] SET 変更基準数量 = '1O0' WHERE 名称 = '掘削'",
         "一位単価「掘削」の基準数量が数値ではありません", "txtKSuryo", "100", 1},
        {"大型土のう 変更単価",
         "UPDATE [1位の単価ヘッダ] SET 変更単価 = '6,8OO' WHERE 名称 = '大型土のう'",
         "一位単価「大型土のう」の単価が数値ではありません", "txtTanka", "6800", 1},
        // 当初のみ: the 変更 side is never shown, and keeps its side.
        {"掘削 変更数量, 当初のみ",
         "UPDATE [1位の単価ヘッダ] SET 変更数量 = 'abc' WHERE 名称 = '掘削'; "
         "UPDATE 設計書ヘッダ SET 設計対象 = 0",
         "一位単価「掘削」の変更数量が数値ではありません", nullptr, nullptr},
        {"水替 row 1 当初数量",
         "UPDATE [1位の単価明細] SET 数量 = 'abc' WHERE 親no = 13 AND 設計区分 = 0 "
         "AND 行番号 = 1",
         "一位単価「水替」の 1 行目（T000000030 普通作業員）の当初数量が数値ではありません",
         nullptr, nullptr},
        {"水替 row 2 当初単価",
         "UPDATE [1位の単価明細] SET 単価 = 'abc' WHERE 親no = 13 AND 設計区分 = 0 "
         "AND 行番号 = 2",
         "一位単価「水替」の 2 行目（発動発電機損料）の当初単価が数値ではありません", nullptr,
         nullptr},
        {"水替 row 1 変更数量",
         "UPDATE [1位の単価明細] SET 数量 = 'abc' WHERE 親no = 13 AND 設計区分 = 1 "
         "AND 行番号 = 1",
         "一位単価「水替」の 1 行目（T000000030 普通作業員）の変更数量が数値ではありません",
         nullptr, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareJob();
        jobfixture::exec(jobPath(), QString::fromUtf8(c.update));
        const QStringList corrupted = designfixture::dump(jobPath());
        messages.clear();
        auto& w = open();
        const QString named = QString::fromUtf8(c.named);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), named);
        EXPECT_EQ(messages.lastTitle(), "設計書作成");
        auto* box = c.box ? w.findChild<QLineEdit*>(QString::fromLatin1(c.box)) : nullptr;
        if (box) {
            // Shown as stored, never emptied or 0, on its side, with the
            // focus to mend it.
            EXPECT_EQ(w.state().sekkei.Sekkeikubun, c.side);
            EXPECT_TRUE(w.optS[std::size_t(c.side)]->isChecked());
            // The keyboard comes back from the event loop, before the
            // user's next key.
            QApplication::processEvents();
            EXPECT_EQ(w.focusWidget(), box);
            EXPECT_FALSE(vb::TypedFigure::read(box->text()).isNumber())
                << box->text().toStdString();
            messages.clear();
            w.mnuFileSave->trigger();
            EXPECT_EQ(messages.lastPrompt(), named) << "one name for the box";
            EXPECT_FALSE(messages.anyContains(kDone));
            EXPECT_TRUE(designfixture::dump(jobPath()) == corrupted) << "nothing is written";
            QApplication::processEvents();
            typeInto(box, QString::fromUtf8(c.mended));
            messages.clear();
            w.mnuFileSave->trigger();
            EXPECT_EQ(messages.lastPrompt(), kDone);
            if (box == w.txtSuryo) {
                EXPECT_EQ(storedDigging(c.side), "1,300/482820");
            }
        } else {
            EXPECT_EQ(w.state().sekkei.Sekkeikubun, c.side);
            // The steps: another sheet changed, then 保存.
            select(kConcrete);
            typeInto(w.txtSuryo, QStringLiteral("13"));
            messages.clear();
            w.mnuFileSave->trigger();
            EXPECT_EQ(messages.lastPrompt(), named);
            EXPECT_EQ(messages.lastTitle(), "設計書全体の再計算");
            EXPECT_TRUE(designfixture::dump(jobPath()) == corrupted) << "nothing is written";
        }
        TearDown();
    }

    // An empty 数量 is 0: nothing to name, and the save stores 金額 0.
    prepareJob();
    jobfixture::exec(
        jobPath(),
        QStringLiteral("UPDATE [1位の単価ヘッダ] SET 当初数量 = '' WHERE 名称 = '掘削'"));
    messages.clear();
    auto& w = open();
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    w.mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), kDone);
    EXPECT_EQ(storedDigging(), "/0");
    EXPECT_EQ(w.state().sekkei.cyokkoGen, QString::number(24573278 - 464250));
}

} // namespace panelstore
