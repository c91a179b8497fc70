#include "platform/ui/QtMessageService.h"

#include "FieldLimits.h"
#include "FormTesting.h"
#include "OnScreen.h"
#include "QuestionOnScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the action on the message box once it is on screen and returns what
// MsgBox answered; the box's texts are kept for checking.
struct Shown
{
    int result = 0;
    QString title, text;
    QStringList buttons;
    QString defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

Shown showAndAct(int style, const std::function<void(QMessageBox*)>& act)
{
    ui::QtMessageService service;
    const msg::ScopedMessageService installed(&service);
    Shown shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            shown.buttons << b->text();
        if (box->defaultButton())
            shown.defaultButton = box->defaultButton()->text();
        act(box);
        // A box the action could not close is closed with its first button.
        QTimer::singleShot(50, box, [box] {
            if (box->isVisible())
                box->buttons().first()->click();
        });
    });
    shown.result = MsgBox("プロンプト", style, "タイトル");
    return shown;
}

std::function<void(QMessageBox*)> click(const QString& caption)
{
    return [caption](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == caption)
                QTest::mouseClick(b, Qt::LeftButton);
        }
    };
}

void pressEscape(QMessageBox* box)
{
    QTest::keyClick(box, Qt::Key_Escape);
}

} // namespace

TEST(QtMessageService, ShowsJapaneseButtonsAndReturnsTheirCodes)
{
    struct Case
    {
        int style;
        const char* press;
        int expected;
    };
    const Case cases[] = {
        {vbOKOnly, "OK", vbOK},
        {vbOKCancel, "キャンセル", vbCancel},
        {vbAbortRetryIgnore, "中止", vbAbort},
        {vbAbortRetryIgnore, "再試行", vbRetry},
        {vbAbortRetryIgnore, "無視", vbIgnore},
        {vbYesNoCancel, "はい", vbYes},
        {vbYesNo, "いいえ", vbNo},
        {vbRetryCancel, "再試行", vbRetry},
    };
    for (const Case& c : cases) {
        const Shown s = showAndAct(c.style, click(QString::fromUtf8(c.press)));
        EXPECT_EQ(s.result, c.expected) << c.style << " " << c.press;
    }
}

TEST(QtMessageService, TitleTextIconAndDefaultButton)
{
    const Shown s = showAndAct(vbYesNoCancel + vbExclamation + vbDefaultButton2,
                               [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(s.title, "タイトル");
    EXPECT_EQ(s.text, "プロンプト");
    EXPECT_EQ(s.icon, QMessageBox::Warning);
    EXPECT_EQ(s.buttons.size(), 3);
    EXPECT_EQ(s.defaultButton, "いいえ");
    EXPECT_EQ(s.result, vbNo);

    EXPECT_EQ(showAndAct(vbOKOnly + vbCritical, click("OK")).icon, QMessageBox::Critical);
    EXPECT_EQ(showAndAct(vbYesNo + vbQuestion, click("はい")).icon, QMessageBox::Question);
    EXPECT_EQ(showAndAct(vbOKOnly + vbInformation, click("OK")).icon, QMessageBox::Information);
}

TEST(QtMessageService, EscapeAnswersCancelNoOrOk)
{
    EXPECT_EQ(showAndAct(vbOKCancel, pressEscape).result, vbCancel);
    EXPECT_EQ(showAndAct(vbYesNoCancel, pressEscape).result, vbCancel);
    EXPECT_EQ(showAndAct(vbRetryCancel, pressEscape).result, vbCancel);
    EXPECT_EQ(showAndAct(vbYesNo + vbDefaultButton1, pressEscape).result, vbNo);
    EXPECT_EQ(showAndAct(vbOKOnly, pressEscape).result, vbOK);
    // Escape presses nothing in an Abort/Retry/Ignore box; the helper then
    // closes it with its first button.
    EXPECT_EQ(showAndAct(vbAbortRetryIgnore + vbDefaultButton3, pressEscape).result, vbAbort);
}

// A refusal that follows a question at once finds no window active, as the
// desktop has not yet given the window its activation back: it stands over
// the window the question stood over, not alone in a corner of the screen.
TEST(QtMessageService, ABoxThatFollowsAnotherStandsOverTheSameWindow)
{
    QWidget window;
    window.resize(400, 300);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    QList<QWidget*> owners;
    const auto answer = [&owners] {
        QTimer::singleShot(0, [&owners] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            owners << box->parentWidget();
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    ui::QtMessageService service;
    const msg::ScopedMessageService installed(&service);
    answer();
    EXPECT_EQ(MsgBox("保存しますか", vbYesNo), vbYes);
    // Offscreen nothing activates the window again, as on a desktop before
    // the window manager has.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    answer();
    EXPECT_EQ(MsgBox("数量が数値ではありません", vbCritical), vbOK);
    EXPECT_EQ(owners, (QList<QWidget*>{&window, &window}));
}

// 設計書印刷's Excel出力 closes on OK, having asked whether to write over the
// file, and 設計書印刷 says at once that the file is being written: that box
// stands over 設計書印刷, which the dialog stood over, not alone at the
// centre of the screen, whether the desktop has given 設計書印刷 its
// activation back yet or not, and whether the dialog is only hidden or
// already gone.
TEST(QtMessageService, ABoxAfterTheDialogItFollowsClosedOpensCentredOverTheDialogsOwner)
{
    if (onscreen::onDisplay() && !onscreen::underWindowManager())
        GTEST_SKIP() << "on a display without a window manager no window is made active";
    ui::QtMessageService service;
    const msg::ScopedMessageService installed(&service);
    QWidget print;
    print.setWindowTitle(QStringLiteral("設計書印刷"));
    print.resize(400, 300);
    print.move(print.screen()->availableGeometry().topLeft());
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(print));
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "dialog gone" : "dialog hidden");
        auto excel = std::make_unique<QDialog>(&print);
        excel->setWindowTitle(QStringLiteral("Excel出力"));
        excel->resize(500, 250);
        QTimer::singleShot(0, excel.get(), [&excel] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(excel.get()));
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    QTest::keyClick(box, Qt::Key_Return);
            });
            EXPECT_EQ(MsgBox("既に存在します。上書きしますか", vbYesNo + vbQuestion), vbYes);
            excel->accept();
        });
        ASSERT_EQ(excel->exec(), QDialog::Accepted);
        if (gone)
            excel.reset();

        QWidget* owner = nullptr;
        QPoint centre;
        QTimer::singleShot(0, [&owner, &centre] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            owner = box->parentWidget();
            centre = box->geometry().center();
            QTest::keyClick(box, Qt::Key_Return);
        });
        MsgBox("終了メッセージが表示されるまで、しばらくお待ち下さい", vbInformation, "設計書印刷");
        EXPECT_EQ(owner, &print);
        // The box's frame, where a window manager adds one, sets it off its
        // owner's centre by that frame's size at most.
        const QPoint off = centre - print.geometry().center();
        EXPECT_LE(off.manhattanLength(), 60) << off.x() << "," << off.y();
    }
}

namespace {

// The window a box the program shows now stands over, and how far the box's
// centre stands off that window's centre.
struct Placed
{
    QWidget* owner = nullptr;
    QPoint off;
};

Placed placeOfBox(const QString& prompt, const QString& title)
{
    Placed placed;
    QTimer::singleShot(0, [&placed] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        placed.owner = box->parentWidget();
        if (placed.owner)
            placed.off = box->geometry().center() - placed.owner->geometry().center();
        QTest::keyClick(box, Qt::Key_Return);
    });
    MsgBox(prompt, vbInformation, title);
    return placed;
}

} // namespace

// 設計書印刷's, 単価表印刷's and 設計総括表印刷's Excel出力 write a new file:
// no box came while the dialog was up, and the box that says the file is
// being written stood alone at the centre of the screen, whatever window the
// program showed. A box whose owner is gone stands centred over the window
// the program had active last (or the window that one stood over); without
// one, over the window the program shows; and where another window is
// active, over that one.
TEST(QtMessageService, ABoxWithNoLiveOwnerOpensCentredOverTheProgramsWindow)
{
    if (onscreen::onDisplay() && !onscreen::underWindowManager())
        GTEST_SKIP() << "on a display without a window manager no window is made active";
    ui::QtMessageService service;
    const msg::ScopedMessageService installed(&service);
    const QString waiting = QStringLiteral("終了メッセージが表示されるまで、しばらくお待ち下さい");
    // Frames a window manager adds set a box off its owner's centre by their
    // size at most.
    constexpr int framed = 60;

    for (const char* print : {"設計書印刷", "単価表印刷", "設計総括表印刷"}) {
        for (const bool gone : {false, true}) {
            SCOPED_TRACE(std::string(print) + (gone ? ", dialog gone" : ", dialog hidden"));
            QWidget window;
            window.setWindowTitle(QString::fromUtf8(print));
            window.resize(400, 300);
            window.move(window.screen()->availableGeometry().topLeft());
            ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
            auto excel = std::make_unique<QDialog>(&window);
            excel->setWindowTitle(QStringLiteral("Excel出力"));
            excel->resize(500, 250);
            QTimer::singleShot(0, excel.get(), [&excel] {
                EXPECT_TRUE(QTest::qWaitForWindowActive(excel.get()));
                excel->accept();
            });
            ASSERT_EQ(excel->exec(), QDialog::Accepted);
            if (gone)
                excel.reset();
            const Placed placed = placeOfBox(waiting, window.windowTitle());
            EXPECT_EQ(placed.owner, &window);
            EXPECT_LE(placed.off.manhattanLength(), framed)
                << placed.off.x() << "," << placed.off.y();
        }
    }

    {
        SCOPED_TRACE("the window last active closed, none active");
        QWidget main;
        main.setWindowTitle(QStringLiteral("Vrk5"));
        main.resize(600, 400);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(main));
        auto tool = std::make_unique<QWidget>();
        tool->setWindowTitle(QStringLiteral("単価表印刷"));
        tool->resize(300, 200);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*tool));
        tool.reset();
        const Placed placed = placeOfBox(waiting, QString());
        EXPECT_EQ(placed.owner, &main);
        EXPECT_LE(placed.off.manhattanLength(), framed) << placed.off.x() << "," << placed.off.y();
    }

    {
        SCOPED_TRACE("another window active");
        QWidget main;
        main.resize(600, 400);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(main));
        auto first = std::make_unique<QWidget>();
        first->resize(300, 200);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*first));
        EXPECT_EQ(placeOfBox(QStringLiteral("一つ目"), QString()).owner, first.get());
        first.reset();
        QWidget other;
        other.resize(350, 250);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(other));
        const Placed placed = placeOfBox(waiting, QString());
        EXPECT_EQ(placed.owner, &other);
        EXPECT_LE(placed.off.manhattanLength(), framed) << placed.off.x() << "," << placed.off.y();
    }
}

namespace {

// A box as it stood on the screen, in global coordinates.
struct BoxOnScreen
{
    QRect area;
    QRect frame;
    QRect label;
    QList<QRect> buttons;
    QString text;
    QSize size;
};

QRect globalRect(const QWidget* w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

BoxOnScreen showBox(const QString& prompt, int style = vbYesNo + vbQuestion)
{
    ui::QtMessageService service;
    const msg::ScopedMessageService installed(&service);
    BoxOnScreen seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        seen.area = box->screen()->availableGeometry();
        seen.frame = box->frameGeometry();
        seen.size = box->size();
        seen.text = box->text();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            seen.label = globalRect(label);
        for (QAbstractButton* b : box->buttons())
            seen.buttons << globalRect(b);
        QTest::keyClick(box, Qt::Key_Return);
    });
    MsgBox(prompt, style, QStringLiteral("設計書作成"));
    return seen;
}

QStringList linesOf(const QString& text)
{
    return text.split(u'\n');
}

// The question before a store at the longest names the fields allow: sheets
// named by their folders and names of 25 full-width characters each, wider
// than the box, so that every holder wraps to several lines.
QString storeQuestion(int holders, int more)
{
    const QString name(25, QChar(u'掘'));
    QString text = QStringLiteral("保存されている金額が、明細から計算した金額と異なります。\n"
                                  "保存すると次のとおりになります。\n");
    for (int i = 0; i < holders; ++i) {
        text += QStringLiteral("\n") + QStringList(4, name).join(u'／') +
                QStringLiteral("（当初設計）");
        text += QStringLiteral("\n　金額　1,289,880 → 8,938,800");
    }
    return text + QStringLiteral("\n\nほか %1 件\n\nこのまま保存しますか？").arg(more);
}

} // namespace

// A box stands whole on the screen it shows on, at any length of its text:
// its frame, the label with its last line and its buttons. The question
// before a store counted its lines, but a line wider than the box wraps and
// was counted once: on a notebook's screen the box stood 999 pixels tall at
// the top of an 800-pixel screen, the count of the rest, the question and
// both buttons below its edge. Lines too wide are cut in the middle, and
// lines left out of the middle are counted in their place: the first line
// and the question stay, and no line goes without a word.
TEST(QtMessageService, ALongBoxStandsWholeOnTheScreen)
{
    struct Case
    {
        const char* what;
        QString text;
    };
    QString manyLines;
    for (int i = 1; i <= 400; ++i)
        manyLines += QStringLiteral("工事区分%1／工種／種別／掘削\n").arg(i);
    QString manyLongLines = QStringLiteral("次の単価が見つかりません\n");
    for (int i = 1; i <= 80; ++i)
        manyLongLines += QString(150, QChar(u'長')) + QString::number(i) + u'\n';
    const Case cases[] = {
        {"the question before a store, 14 holders", storeQuestion(14, 186)},
        {"the question before a store, 40 holders", storeQuestion(40, 160)},
        {"400 lines", manyLines + QStringLiteral("このまま保存しますか？")},
        {"80 long lines", manyLongLines + QStringLiteral("このまま保存しますか？")},
        {"one line of 20,000 characters", QString(20000, QChar(u'長'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoxOnScreen seen = showBox(c.text);
        EXPECT_TRUE(seen.area.contains(seen.frame)) << ::testing::PrintToString(seen.frame);
        EXPECT_TRUE(seen.area.contains(seen.label)) << ::testing::PrintToString(seen.label);
        ASSERT_EQ(seen.buttons.size(), 2);
        for (const QRect& button : seen.buttons)
            EXPECT_TRUE(seen.area.contains(button)) << ::testing::PrintToString(button);

        const QStringList given = linesOf(c.text);
        const QStringList shown = linesOf(seen.text);
        if (given.size() == 1) {
            EXPECT_EQ(shown.size(), 1);
            continue;
        }
        EXPECT_EQ(shown.first(), given.first());
        EXPECT_EQ(shown.last(), given.last());
        // Every line is shown, cut at most, or counted where it was left out.
        static const QRegularExpression leftOut(QStringLiteral("^…（(\\d+) 行省略）…$"));
        qsizetype counted = shown.size();
        for (const QString& line : shown) {
            if (const QRegularExpressionMatch m = leftOut.match(line); m.hasMatch())
                counted += m.captured(1).toInt() - 1;
        }
        EXPECT_EQ(counted, given.size());
    }
}

// A box that fits is the box Qt makes: its text whole and its size as a
// plain message box of the same text has it.
TEST(QtMessageService, ABoxThatFitsTheScreenIsAsQtMakesIt)
{
    QString twenty = QStringLiteral("保存されている金額が、明細から計算した金額と異なります。\n");
    for (int i = 1; i <= 20; ++i)
        twenty += QStringLiteral("\n掘削工／掘削（当初設計）　金額　%1 → %2").arg(i).arg(i + 1);
    for (const QString& text :
         {QStringLiteral("保存しますか"), twenty,
          QStringLiteral("工事費逆計算を実行します\n計算結果表示までしばらくお待ち下さい")}) {
        const BoxOnScreen seen = showBox(text);
        EXPECT_EQ(seen.text, text);
        QMessageBox plain;
        plain.setWindowTitle(QStringLiteral("設計書作成"));
        plain.setTextFormat(Qt::PlainText);
        plain.setText(text);
        plain.setIcon(QMessageBox::Question);
        plain.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
        plain.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
        plain.show();
        EXPECT_EQ(seen.size, plain.size()) << text.left(20).toStdString();
        plain.hide();
    }
}

namespace {

// The question before a store as it names sheets: each by its folders and its
// own name, as the tree names it, joined by " / ", and its figures indented
// under it.
struct Holder
{
    QString what;
    QStringList figures;
};

QString questionOf(const QList<Holder>& holders, int more)
{
    QString text = QStringLiteral("保存されている金額が、明細から計算した金額と異なります。\n"
                                  "保存すると次のとおりになります。\n");
    for (const Holder& holder : holders) {
        text += u'\n' + holder.what;
        for (const QString& figure : holder.figures)
            text += QStringLiteral("\n　") + figure;
    }
    if (more > 0)
        text += QStringLiteral("\n\nほか %1 件").arg(more);
    return text + QStringLiteral("\n\nこのまま保存しますか？");
}

QString fullWidthNumber(int n)
{
    QString digits;
    for (const QChar c : QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')))
        digits += QChar(u'０' + (c.unicode() - u'0'));
    return digits;
}

} // namespace

// Sheets of the longest names in folders of the longest titles, in a box
// that must cut its lines to stand on the screen: the lines were cut in
// their middle, where the sheet's own name begins, and fourteen lines read
// 「…大型土のう設置撤去第三工区（当初設計）」 alike, and a box that left
// lines out of its middle left a sheet's figure without its sheet. Each line
// names one sheet only, its folders giving way first and what tells it from
// another (where it differs, its place, its side) standing; a sheet's
// figures stand with it or are left out with it.
TEST(QtMessageService, CutToTheScreenTheQuestionTellsEverySheetApart)
{
    const QString folders = QStringList(3, fieldlimits::folderTitle()).join(QStringLiteral(" / ")) +
                            QStringLiteral(" / ");
    const QString name =
        fieldlimits::fullWidth(25, u"河川改修工事仮締切大型土のう設置撤去第三工区");
    QList<Holder> atTheirStart, inTheirMiddle, byPlaceAndSide;
    for (int i = 1; i <= 14; ++i) {
        atTheirStart.append(
            {folders + fullWidthNumber(i) + name.left(22) + QStringLiteral("（当初設計）"),
             {QStringLiteral("金額　408,001 → 408,000")}});
        inTheirMiddle.append(
            {folders + name.left(11) + fullWidthNumber(i) + name.mid(11, 11) +
                 QStringLiteral("（当初設計）"),
             {QStringLiteral("単価　6,801 → 6,800"), QStringLiteral("金額　408,001 → 408,000")}});
    }
    for (int place = 1; place <= 4; ++place) {
        for (const char* side : {"（当初設計）", "（変更・予算）"}) {
            byPlaceAndSide.append({folders + name + QStringLiteral("（%1 番目）").arg(place) +
                                       QString::fromUtf8(side),
                                   {QStringLiteral("金額　408,001 → 408,000")}});
        }
    }
    struct Case
    {
        const char* what;
        QList<Holder> holders;
        int more;
    };
    const Case cases[] = {
        {"names that differ at their start", atTheirStart, 186},
        {"names that differ in their middle", inTheirMiddle, 186},
        {"one name in four places, on both sides", byPlaceAndSide, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = questionOf(c.holders, c.more);
        const BoxOnScreen seen = showBox(text);
        EXPECT_TRUE(seen.area.contains(seen.frame)) << ::testing::PrintToString(seen.frame);
        for (const QRect& button : seen.buttons)
            EXPECT_TRUE(seen.area.contains(button)) << ::testing::PrintToString(button);
        QStringList holders;
        for (const Holder& holder : c.holders)
            holders.append(holder.what);
        questiononscreen::expectHoldersApart(seen.text, text, holders);
    }
}

// A stored figure of a million characters in the question froze the program
// for most of a minute before the box stood: Qt lays a text out whole,
// several times over, and the box cut it to the screen only then. It is cut
// before: the label never holds more than a screenful, and the figure shows
// its beginning and its end.
TEST(QtMessageService, AHugeTextIsCutBeforeTheBoxLaysItOutOnTheScreen)
{
    const QString figure = QStringLiteral("0.") + QString(1'000'000, u'0') + u'4';
    const QString text = QStringLiteral("保存されている金額が、明細から計算した金額と異なります。\n"
                                        "保存すると次のとおりになります。\n\n"
                                        "河川改修工事 / 護岸工 / 基礎工 / 基礎コンクリート\n"
                                        "　基準数量　") +
                         figure + QStringLiteral(" → 1\n\nこのまま保存しますか？");
    for (const QString& given : {text, figure}) {
        const questiononscreen::LabelWatch watch;
        const BoxOnScreen seen = showBox(given);
        EXPECT_LT(watch.most(), 5'000);
        EXPECT_TRUE(seen.area.contains(seen.frame)) << ::testing::PrintToString(seen.frame);
        for (const QRect& button : seen.buttons)
            EXPECT_TRUE(seen.area.contains(button)) << ::testing::PrintToString(button);
        const QStringList lines = linesOf(seen.text);
        ASSERT_EQ(lines.size(), linesOf(given).size());
        if (given == figure) {
            EXPECT_TRUE(lines.first().startsWith(QStringLiteral("0.00")));
            EXPECT_TRUE(lines.first().endsWith(QStringLiteral("004")));
            continue;
        }
        EXPECT_EQ(lines.first(), linesOf(given).first());
        EXPECT_EQ(lines.last(), linesOf(given).last());
        const QString& shown = lines.at(4);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("　基準数量　0.00"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("04 → 1"))) << shown.toStdString();
    }
}
