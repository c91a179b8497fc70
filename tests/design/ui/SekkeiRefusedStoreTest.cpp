#include "FormTesting.h"
#include "ModalMessages.h"
#include "SampleJobWindow.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "platform/ui/Grid.h"
#include "tests/design/core/DesignFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

// A command of 設計書作成 whose store of the sheet panel is refused does
// nothing else: 設計対象, the side shown, the selection, the flags and the
// job stay as they were, no window opens, the menu's checks stay where they
// were and the keyboard is back in the refused box.
// Named: the test sources of this folder are compiled together.
namespace refusedstore {

const QString kDone = QStringLiteral("処理が終了しました");

// Clicked into and typed over, not left.
void typeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, text);
}

// The menu that holds the action, and the bar or menu above it.
QWidget* holderOf(const QAction* action)
{
    for (QObject* holder : action->associatedObjects()) {
        if (qobject_cast<QMenu*>(holder) || qobject_cast<QMenuBar*>(holder))
            return static_cast<QWidget*>(holder);
    }
    return nullptr;
}

// A menu command chosen with the mouse, as a user does: the menu's title in
// the bar, each sub-menu's entry, then the command.
void chooseByMouse(QAction* command)
{
    QList<QAction*> path{command};
    while (auto* menu = qobject_cast<QMenu*>(holderOf(path.first())))
        path.prepend(menu->menuAction());
    for (QAction* action : path) {
        QWidget* holder = holderOf(action);
        ASSERT_NE(holder, nullptr) << action->text().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([holder] { return holder->isVisible(); }, 2000))
            << "the menu of " << action->text().toStdString() << " did not open";
        const QRect at = qobject_cast<QMenuBar*>(holder)
                             ? static_cast<QMenuBar*>(holder)->actionGeometry(action)
                             : static_cast<QMenu*>(holder)->actionGeometry(action);
        QTest::mouseClick(holder, Qt::LeftButton, {}, at.center());
    }
    QApplication::processEvents();
}

// Every dialog shown while it lives, other than a message box and the window
// itself, is named and closed at once: a command refused opens none.
class DialogWatch final : public QObject
{
public:
    explicit DialogWatch(const QWidget* window) : window_(window)
    {
        qApp->installEventFilter(this);
    }
    ~DialogWatch() override { qApp->removeEventFilter(this); }

    QStringList opened;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && dialog != window_ &&
            !qobject_cast<QMessageBox*>(dialog)) {
            opened << QString::fromLatin1(dialog->metaObject()->className());
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        }
        return false;
    }

private:
    const QWidget* window_;
};

class RefusedStoreTest : public SampleJobWindowTest
{
protected:
    void TearDown() override
    {
        if (window && window->isVisible()) {
            window->state().flgDataChanged = false;
            window->close();
        }
    }

    // The window with the windows it opens elsewhere recorded by name as
    // they are asked for.
    frmVrkSekkeiMain& openRecording()
    {
        SekkeiWindows windows;
        const std::pair<SekkeiWindows::Id, const char*> recorded[] = {
            {SekkeiWindows::Id::frmVrkGou, "単価番号付与"},
            {SekkeiWindows::Id::frmVrkPrtTankahyo, "単価表印刷"},
            {SekkeiWindows::Id::frmVrkSekkeiHosei, "労務費割増率"},
            {SekkeiWindows::Id::frmVrkKisoIkkatuTankaRepl, "単価一括修正"},
        };
        for (const auto& [id, name] : recorded) {
            windows.add(id, [this, name](QWidget*, SekkeiWindows::Call&) {
                elsewhere << QString::fromUtf8(name);
                return 7;
            });
        }
        window = std::make_unique<frmVrkSekkeiMain>(nullptr, std::move(windows));
        EXPECT_TRUE(window->Open(jobFol, QStringLiteral("sample1")));
        window->show();
        QApplication::processEvents();
        samplejob::activate(*window);
        return *window;
    }

    // The sheet of that name, shown on 変更・予算 by its option.
    void showChanged(const QString& name)
    {
        select(name);
        QTest::mouseClick(window->optS[1], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(window->state().sekkei.Sekkeikubun, 1);
    }

    [[nodiscard]] static const CVrkTanka* sheetNamed(const CVrkSekkei& doc, const QString& name)
    {
        const CVrkTanka* found = nullptr;
        const std::function<void(const QList<CVrkFol>&)> walk = [&](const QList<CVrkFol>& list) {
            for (const CVrkFol& folder : list) {
                walk(folder.fol);
                for (const CVrkTanka& sheet : folder.tanka) {
                    if (sheet.meisyo == name)
                        found = &sheet;
                }
            }
        };
        walk(doc.fol);
        return found;
    }

    // Figures as numbers: the window stores them as it shows them, with
    // separators.
    static QString number(const QString& stored)
    {
        return QString::number(sekkeinum::num(stored), 'g', 15);
    }

    static QString figures(const CVrkTankaS& side)
    {
        return number(side.Suryo) + u'/' + number(side.tanka) + u'/' + number(side.kingaku);
    }

    static QStringList rows(const CVrkTankaS& side)
    {
        QStringList lines;
        for (const CVrkTankaGyo& row : side.gyo)
            lines << row.Code + u' ' + row.meisyo + u' ' + number(row.Suryo) + u'/' +
                         number(row.tanka);
        return lines;
    }

    ModalMessages modal;
    QStringList elsewhere;
};

// The steps: 水替 and 掘削 shown on 変更・予算, abc typed into 数量
// and the box not left, ｵﾌﾟｼｮﾝ → 設計対象 → 当初設計のみ. The refusal keeps
// 当初設計／変更・予算 with its check, the side options and the 変更 side;
// the figure mended on that side and saved goes into 変更, and 当初 keeps
// its own rows and amounts, where it took the 変更 side's.
TEST_F(RefusedStoreTest, OriginalOnlyRefusedByTheQuantityKeepsTheChangedSideApart)
{
    const struct
    {
        const char* sheet;
        const char* shown;  // 数量 / 単価 / 金額 on 変更・予算
        const char* mended; // typed into 数量 after the refusal
        const char* gen;    // 当初 as stored, before and after
        const char* hen;    // 変更 as saved
        const char* cyokko; // 河川改修工事 当初
    } cases[] = {
        {"掘削", "1,380/371.4/512,532", "1300", "1250/371.4/464250", "1300/371.4/482820",
         "24573278"},
        {"水替", "58/23,430/1,358,940", "58", "45/20940/942300", "58/23430/1358940", "24573278"},
    };
    int copy = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        copySample(QStringLiteral("job%1").arg(++copy));
        const QString name = QString::fromUtf8(c.sheet);
        const CVrkSekkei original = stored();
        frmVrkSekkeiMain& w = openRecording();
        showChanged(name);
        EXPECT_EQ(w.txtSuryo->text() + u'/' + w.lblTanka->text() + u'/' + w.lblKingaku->text(),
                  QString::fromUtf8(c.shown));

        typeInto(w.txtSuryo, QStringLiteral("abc"));
        modal.clear();
        chooseByMouse(w.mnuOptTaisyo[0]);
        ModalMessages::settle();
        ASSERT_EQ(modal.count(), 1);
        EXPECT_EQ(modal.lastPrompt(),
                  QStringLiteral("一位単価「%1」の数量が数値ではありません").arg(name));
        EXPECT_EQ(QApplication::focusWidget(), w.txtSuryo) << keyboardHolder().toStdString();
        EXPECT_EQ(w.txtSuryo->text(), "abc");
        EXPECT_EQ(w.state().sekkei.sekkeitaisyo, 1);
        EXPECT_EQ(w.state().sekkei.Sekkeikubun, 1);
        EXPECT_TRUE(w.mnuOptTaisyo[1]->isChecked());
        EXPECT_FALSE(w.mnuOptTaisyo[0]->isChecked());
        EXPECT_TRUE(w.fraS->isVisible());
        EXPECT_TRUE(w.optS[1]->isChecked());
        EXPECT_TRUE(w.state().flgGouDone);

        typeInto(w.txtSuryo, QString::fromUtf8(c.mended));
        QTest::keyClick(w.txtSuryo, Qt::Key_Tab);
        modal.clear();
        chooseByMouse(w.mnuFileSave);
        ModalMessages::settle();
        EXPECT_EQ(modal.lastPrompt(), kDone);
        EXPECT_FALSE(modal.anyContains(QStringLiteral("単価番号を付与しますか")))
            << "the refused command cleared nothing";

        const CVrkSekkei saved = stored();
        const CVrkTanka* sheet = sheetNamed(saved, name);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(figures(sheet->Gen), QString::fromUtf8(c.gen));
        EXPECT_EQ(figures(sheet->Hen), QString::fromUtf8(c.hen));
        EXPECT_EQ(rows(sheet->Gen), rows(sheetNamed(original, name)->Gen))
            << "当初 keeps its own rows";
        EXPECT_EQ(saved.sekkeitaisyo, 1);
        ASSERT_EQ(saved.fol[0].Title, QStringLiteral("河川改修工事"));
        EXPECT_EQ(saved.fol[0].kingakuGen, QString::fromUtf8(c.cyokko));
        TearDown();
    }
}

// Every command that stores the panel first, with abc typed into 数量 of
// 基礎コンクリート on 変更・予算 and the box not left, chosen as the user
// chooses it: the refusal naming the box is all it does. No dialog opens
// (工事全体の再計算 asked its question first, and its 外部単価変更 could change
// the job's folders), and closing with はい leaves 設計書作成 returning 7, as
// no save ran (it returned 6).
TEST_F(RefusedStoreTest, ACommandWhoseStoreIsRefusedDoesNothingElse)
{
    const QString sheetName = QStringLiteral("基礎コンクリート");
    const QString refusal =
        QStringLiteral("一位単価「基礎コンクリート」の数量が数値ではありません");
    const QStringList job = designfixture::dump(jobPath());
    const auto button = [](auto frmVrkSekkeiMain::*buttons, std::size_t i) {
        return [buttons, i](frmVrkSekkeiMain& w) {
            QTest::mouseClick((w.*buttons)[i], Qt::LeftButton);
        };
    };
    const auto menu = [](QAction* frmVrkSekkeiMain::*command) {
        return [command](frmVrkSekkeiMain& w) {
            chooseByMouse(w.*command);
        };
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        return [k, modifiers](frmVrkSekkeiMain& w) {
            QTest::keyClick(w.txtSuryo, k, modifiers);
        };
    };
    const struct
    {
        const char* name;
        std::function<void(frmVrkSekkeiMain&)> choose;
        int answer = vbOK; // to the first message, when it asks
    } commands[] = {
        {"ｵﾌﾟｼｮﾝ → 設計対象 → 当初設計のみ",
         [](frmVrkSekkeiMain& w) {
             chooseByMouse(w.mnuOptTaisyo[0]);
         }},
        {"当初設計 option", button(&frmVrkSekkeiMain::optS, 0)},
        {"another sheet in the tree",
         [this](frmVrkSekkeiMain& w) {
             QTreeWidgetItem* other = node(QStringLiteral("掘削"));
             QTest::mouseClick(w.tvwTree->viewport(), Qt::LeftButton, {},
                               w.tvwTree->visualItemRect(other).center());
         }},
        {"ﾌｧｲﾙ → 保存", menu(&frmVrkSekkeiMain::mnuFileSave)},
        {"ﾌｧｲﾙ → 単価表印刷", menu(&frmVrkSekkeiMain::mnuFilePrint)},
        {"閉じる, はい", [](frmVrkSekkeiMain& w) { QTest::mouseClick(w.cmdClose, Qt::LeftButton); },
         vbYes},
        {"ｵﾌﾟｼｮﾝ → 工事全体の再計算", menu(&frmVrkSekkeiMain::mnuOptReCalc)},
        {"ｵﾌﾟｼｮﾝ → 単価番号付与", menu(&frmVrkSekkeiMain::mnuOptGou)},
        {"単価一括修正",
         [](frmVrkSekkeiMain& w) {
             QTest::mouseClick(w.cmdOpt0, Qt::LeftButton);
         }},
        {"ｵﾌﾟｼｮﾝ → 逆計算", menu(&frmVrkSekkeiMain::mnuOptGyaku)},
        {"単価編集 → 複写", menu(&frmVrkSekkeiMain::mnuEditT_Copy)},
        {"単価編集 → 労務費割増率", menu(&frmVrkSekkeiMain::mnuEditT_RWari)},
        {"上へ移動 (Ctrl+R)", key(Qt::Key_R, Qt::ControlModifier)},
        {"費目表示", button(&frmVrkSekkeiMain::cmdTanka, 3)},
        {"階層表示", button(&frmVrkSekkeiMain::cmdTanka, 5)},
        {"次を検索 (F3)", key(Qt::Key_F3)},
        {"行追加", button(&frmVrkSekkeiMain::cmdTankaGyo, 0)},
        {"行編集", button(&frmVrkSekkeiMain::cmdTankaGyo, 1)},
        {"再計算 of the sheet", button(&frmVrkSekkeiMain::cmdTankaGyo, 7)},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        frmVrkSekkeiMain& w = openRecording();
        showChanged(sheetName);
        w.searchParam().SearchString = QStringLiteral("掘削");
        QTreeWidgetItem* shown = w.tvwTree->currentItem();
        typeInto(w.txtSuryo, QStringLiteral("abc"));
        // Closing asks only while there is something to save.
        const bool changed = command.answer == vbYes;
        w.state().flgDataChanged = changed;
        modal.clear();
        modal.answer(command.answer);
        elsewhere.clear();
        DialogWatch dialogs(&w);
        command.choose(w);
        ModalMessages::settle();
        // Offscreen, a box raised by a command of the menu bar stands over
        // the menu it came from, and once both are gone nothing activates
        // the window again, as the desktop does.
        if (!w.isActiveWindow())
            samplejob::activate(w);
        ASSERT_GE(modal.count(), 1);
        EXPECT_EQ(modal.lastPrompt(), refusal);
        EXPECT_EQ(modal.count(), command.answer == vbYes ? 2 : 1) << "the refusal is all";
        EXPECT_EQ(dialogs.opened, QStringList());
        EXPECT_EQ(elsewhere, QStringList());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.txtSuryo) << keyboardHolder().toStdString();
        EXPECT_EQ(w.txtSuryo->text(), "abc");
        EXPECT_EQ(w.tvwTree->currentItem(), shown);
        EXPECT_EQ(w.txtMeisyo->text(), sheetName);
        EXPECT_EQ(w.state().sekkei.Sekkeikubun, 1);
        EXPECT_TRUE(w.optS[1]->isChecked());
        EXPECT_EQ(w.state().sekkei.sekkeitaisyo, 1);
        EXPECT_TRUE(w.mnuOptTaisyo[1]->isChecked());
        EXPECT_TRUE(w.fraS->isVisible());
        EXPECT_EQ(w.state().flgDataChanged, changed);
        EXPECT_TRUE(w.state().flgGouDone);
        EXPECT_EQ(w.state().RetStatus, 7);
        EXPECT_TRUE(designfixture::dump(jobPath()) == job) << "nothing is written";
        TearDown();
    }
}

} // namespace refusedstore
