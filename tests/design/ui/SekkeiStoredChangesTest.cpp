#include "FormTesting.h"
#include "SampleJobWindow.h"
#include "base/ui/MemoBox.h"
#include "platform/db/Database.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

// 設計書作成 on the shipped sample job whose stored figures are not what its
// rows give as they are read now (a file of an earlier version, of another
// program or edited outside): the save names each figure it would change,
// as the window showed it and as it would be stored, and stores nothing on
// いいえ, now or at the next save.

// Named: the test sources of this folder are compiled together.
namespace storedchanges_window {

// The job's file as it is, byte for byte.
QByteArray fileOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QString textOf(const QString& path, const QString& sql)
{
    db::Database database = jobfixture::open(path);
    auto query = database.prepare(sql);
    if (!query || !query->next())
        return QStringLiteral("(none)");
    return query->text(0);
}

const QString Kiso = QStringLiteral("河川改修工事 / 護岸工 / 基礎工 / 基礎コンクリート");
const QString Utsu = QStringLiteral("河川改修工事 / 護岸工 / 天端工 / コンクリート打設");

// A stored figure and where the window finds it.
struct Stale
{
    const char* name;
    // Makes the job's file so.
    const char* sql;
    // The stored figure read back, and what the recalculation stores.
    const char* stored;
    const char* before;
    const char* after;
    // The lines the question holds.
    QStringList lines;
};

class SekkeiStoredChangesTest : public SampleJobWindowTest
{
protected:
    [[nodiscard]] QString read(const char* sql) const
    {
        return textOf(jobPath(), QString::fromUtf8(sql));
    }

    // 保存 from the menu, answering the question (if one comes) with answer.
    void save(int answer)
    {
        messages.clear();
        messages.answer(answer);
        window->mnuFileSave->trigger();
    }

    static std::vector<Stale> cases()
    {
        return {
            {"the job's copy of A000000020 with 基準数量 0.0004",
             "UPDATE 施工単価Ｈ SET 数量 = '0.0004' WHERE コード = 'A000000020' AND 設計区分 = 0",
             "SELECT 当初金額 FROM \"1位の単価ヘッダ\" WHERE 名称 = '基礎コンクリート'",
             "1289880",
             "8938800",
             {QStringLiteral("設計書（当初設計）\n　直工計　24,573,278 → 70,470,398"),
              Kiso + QStringLiteral("（当初設計）"),
              QStringLiteral("　金額　1,289,880 → 8,938,800"),
              QStringLiteral("　1 行目の単価　23,610 → 236,100")}},
            {"a sheet's 基準数量 1.2345",
             "UPDATE \"1位の単価ヘッダ\" SET 当初基準数量 = '1.2345' WHERE 名称 = "
             "'基礎コンクリート'",
             "SELECT 当初金額 FROM \"1位の単価ヘッダ\" WHERE 名称 = '基礎コンクリート'",
             "1289880",
             "1045440",
             {QStringLiteral("設計書（当初設計）\n　直工計　24,573,278 → 24,328,838"),
              Kiso + QStringLiteral("（当初設計）\n　単価　35,830 → 29,040"),
              QStringLiteral("　金額　1,289,880 → 1,045,440"),
              QStringLiteral("　基準数量の単価　35,830 → 29,040")}},
            {"a sheet's 当初数量 1.2345",
             "UPDATE \"1位の単価ヘッダ\" SET 当初数量 = '1.2345', 当初金額 = '44232' "
             "WHERE 名称 = '基礎コンクリート'",
             "SELECT 当初金額 FROM \"1位の単価ヘッダ\" WHERE 名称 = '基礎コンクリート'",
             "44232",
             "44214",
             {Kiso + QStringLiteral("（当初設計）"), QStringLiteral("　金額　44,232 → 44,214")}},
            {"a sheet's 変更数量 68.0009",
             "UPDATE \"1位の単価ヘッダ\" SET 変更数量 = '68.0009', 変更金額 = '1605501' "
             "WHERE 名称 = 'コンクリート打設'",
             "SELECT 変更金額 FROM \"1位の単価ヘッダ\" WHERE 名称 = 'コンクリート打設'",
             "1605501",
             "1605480",
             {Utsu + QStringLiteral("（変更・予算）"),
              QStringLiteral("　金額　1,605,501 → 1,605,480")}},
        };
    }
};

// 保存 of a job whose stored figures its rows no longer give asks first,
// naming the sheet as the tree shows it, the figure as shown and the one the
// store writes; いいえ stores nothing, and the next 保存 asks again rather
// than storing what the first one computed; はい stores it.
TEST_F(SekkeiStoredChangesTest, ASaveThatWouldChangeAShownFigureAsksAndNoStoresNothing)
{
    int job = 0;
    for (const Stale& c : cases()) {
        SCOPED_TRACE(c.name);
        copySample(QStringLiteral("jobs-%1").arg(++job));
        jobfixture::exec(jobPath(), QString::fromUtf8(c.sql));
        open();
        const QByteArray before = fileOf(jobPath());
        EXPECT_EQ(read(c.stored), QString::fromUtf8(c.before));

        for (int turn = 0; turn < 2; ++turn) {
            save(vbNo);
            ASSERT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("データ保存"));
            const QString prompt = messages.lastPrompt();
            EXPECT_TRUE(prompt.startsWith(
                QStringLiteral("保存されている金額が、明細から計算した金額と異なります。")))
                << prompt.toStdString();
            for (const QString& line : c.lines)
                EXPECT_TRUE(prompt.contains(line)) << line.toStdString() << "\n"
                                                   << prompt.toStdString();
            EXPECT_EQ(fileOf(jobPath()), before) << "turn " << turn;
            EXPECT_EQ(window->state().RetStatus, 7);
        }

        save(vbYes);
        ASSERT_EQ(messages.count(), 2);
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
        EXPECT_EQ(read(c.stored), QString::fromUtf8(c.after));
        // Stored as asked, the figures ask nothing more.
        save(vbYes);
        EXPECT_EQ(messages.count(), 1) << messages.shown().first().prompt.toStdString();
        window.reset();
    }
}

// 閉じる → はい asks the same; いいえ keeps the window open with nothing
// stored, and FormShow would still report no save.
TEST_F(SekkeiStoredChangesTest, ClosingWithYesAsksTooAndNoKeepsTheWindowOpen)
{
    jobfixture::exec(jobPath(),
                     QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初数量 = '1.2345', "
                                    "当初金額 = '44232' WHERE 名称 = '基礎コンクリート'"));
    open();
    const QByteArray before = fileOf(jobPath());
    // A change elsewhere makes 閉じる ask to save.
    select(QStringLiteral("掘削"));
    window->txtMemo->setFocus();
    formtesting::typeText(window->txtMemo, QStringLiteral("確認済"));
    ASSERT_TRUE(window->state().flgDataChanged);

    messages.clear();
    messages.answer(vbYes);
    messages.answer(vbNo);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown().first().prompt, QStringLiteral("データをファイルに保存しますか"));
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("　金額　44,232 → 44,214")));
    EXPECT_FALSE(messages.lastPrompt().contains(QStringLiteral("掘削")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(fileOf(jobPath()), before);
    EXPECT_EQ(window->state().RetStatus, 7);

    messages.clear();
    messages.answer(vbYes);
    messages.answer(vbYes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(window->state().RetStatus, 6);
    EXPECT_EQ(read("SELECT 当初金額 FROM \"1位の単価ヘッダ\" WHERE 名称 = '基礎コンクリート'"),
              QStringLiteral("44214"));
    EXPECT_EQ(read("SELECT メモ FROM \"1位の単価ヘッダ\" WHERE 名称 = '掘削'"),
              QStringLiteral("確認済"));
}

// A document whose stored figures are what its rows give saves without a
// question, and so does one whose figures the user changed and saw changed.
TEST_F(SekkeiStoredChangesTest, FiguresAsTheRowsGiveThemAndTheUsersOwnEditsAskNothing)
{
    open();
    save(vbYes);
    ASSERT_EQ(messages.count(), 1) << messages.shown().first().prompt.toStdString();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));

    // 基礎コンクリート's 数量 36 → 40: the panel shows 1,433,200 at once, and
    // the save stores it without a word.
    select(QStringLiteral("基礎コンクリート"));
    window->txtSuryo->setFocus();
    window->txtSuryo->selectAll();
    QTest::keyClicks(window->txtSuryo, QStringLiteral("40"));
    window->txtMemo->setFocus();
    EXPECT_EQ(window->lblKingaku->text(), QStringLiteral("1,433,200"));
    save(vbYes);
    ASSERT_EQ(messages.count(), 1) << messages.shown().first().prompt.toStdString();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    EXPECT_EQ(read("SELECT 当初金額 FROM \"1位の単価ヘッダ\" WHERE 名称 = '基礎コンクリート'"),
              QStringLiteral("1433200"));
}

} // namespace storedchanges_window

namespace storedchanges_window {

// After 保存 → いいえ, and after 閉じる → はい → いいえ, the keyboard is where
// it was, in the sheet's grid: the save disabled the grid for its work, and
// the keyboard went on to 行追加 (a Space then opened its dialog) or to
// 再作成.
TEST_F(SekkeiStoredChangesTest, TheKeyboardGoesBackWhereItWasAfterNo)
{
    jobfixture::exec(jobPath(),
                     QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初数量 = '1.2345', "
                                    "当初金額 = '44232' WHERE 名称 = '基礎コンクリート'"));
    open();
    select(QStringLiteral("基礎コンクリート"));
    window->ssT->setFocus();
    window->ssT->setActiveCell(4, 2);
    ASSERT_TRUE(window->ssT->hasFocus());

    save(vbNo);
    ASSERT_EQ(messages.count(), 1);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window->ssT)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("none"));
    EXPECT_EQ(window->ssT->activeRow(), 2);

    window->state().flgDataChanged = true;
    messages.clear();
    messages.answer(vbYes);
    messages.answer(vbNo);
    EXPECT_FALSE(window->close());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window->ssT)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("none"));
    window->state().flgDataChanged = false;
}

} // namespace storedchanges_window
