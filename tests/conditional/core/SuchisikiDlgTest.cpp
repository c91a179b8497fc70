/*
 * Drives Suchisiki::ShowSusikiDlg against a real Tan.jkd, with two lambdas standing in for its
 * shape and value dialogs. Each lambda adds its letter to shown_ and returns the next flag of
 * script_: 1 goes to the other dialog, 0 saves, -1 closes without saving. A test therefore fills
 * script_ before the call and afterwards compares shown_, the result, the number kno and the
 * stored row count. The failing cases also read the message that ScriptedMessages caught.
 */
#include "conditional/core/SuchisikiDlg.h"

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/Suchisiki.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Two fake dialogs that answer from one script and record which was shown.
class SusikiDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Calls that pass no path work on the Tan.jkd of this folder, the same file that count()
        // reads through db_.
        JKTEditCom::CurCorvanFol = state_.folders().workDir();
        QString error;
        db_ = CorvanFixture::make(JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd"),
                                  {QStringLiteral("Tan.jkd.sql")}, VrkDBIO::SharedPassword(), error);
        ASSERT_TRUE(db_.isOpen()) << error.toStdString();
        // The lambda copies daiBunrui when it is entered, so a test sees what ShowSusikiDlg had
        // put into Suchisiki::Cur before the dialog opened.
        Suchisiki::Dialogs().shape = [this] {
            shown_ += u'S';
            titleSeen_ = Suchisiki::Cur.daiBunrui;
            Suchisiki::Cur.title = QStringLiteral("表");
            return next();
        };
        Suchisiki::Dialogs().value = [this](QString& picked) {
            shown_ += u'V';
            picked = QStringLiteral("a*2");
            return next();
        };
    }

    // The lambdas hold this, so the global slots are emptied before the fixture they point to is
    // destroyed.
    void TearDown() override { Suchisiki::Dialogs() = {}; }

    // An exhausted script answers -1, so a dialog shown more often than planned counts as closed
    // and shows up as an extra letter in shown_.
    int next()
    {
        if (script_.empty())
            return -1;
        const int flag = script_.front();
        script_.pop_front();
        return flag;
    }

    // A failed query gives -1, which cannot be mistaken for an empty table.
    qint32 count()
    {
        auto q = db_.prepare(QStringLiteral("SELECT count(*) FROM 数値式タイトル"));
        return q && q->next() ? qint32(q->integer(0)) : -1;
    }

    // Declared before db_ and so destroyed after it, since the database file lies in the work
    // folder of this object.
    ProgramState state_;
    db::Database db_;
    std::deque<int> script_;
    QString shown_;
    QString titleSeen_;
};

TEST_F(SusikiDialogs, ModesWalkTheTwoDialogsAndStore)
{
    // The cases run in order on one database, and stored is the running total: the new table makes
    // 1, the copy makes 2, and neither modify adds a row.
    const struct
    {
        const char* mode;
        std::deque<int> script;
        const char* shown;
        qint32 result;
        bool newNumber;
        int stored;
    } cases[] = {
        // new: shape, to values, back to shape, saved there
        {"0", {1, 1, 0}, "SVS", 0, true, 1},
        // modify: the values first; closed without saving
        {"2", {1, -1}, "VS", -1, false, 1},
        // copy: saved from the shape dialog as another table
        {"1", {0}, "S", 0, true, 2},
        // modify saved from the values: the same number
        {"2", {0}, "V", 0, false, 2},
    };
    // Stays -1 until the first case has stored its table; the later cases then start from that
    // number.
    qint32 first = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        script_ = c.script;
        shown_.clear();
        qint32 kno = first;
        QString picked;
        const qint32 result = Suchisiki::ShowSusikiDlg(QString::fromUtf8(c.mode), QStringLiteral("土工"),
                                                       {}, {}, {}, kno, 1, picked);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(shown_, QString::fromUtf8(c.shown));
        if (first < 0)
            first = kno;
        // The mode is wrapped in QByteArray to compare its characters; two plain pointers would
        // compare addresses.
        if (c.newNumber && QByteArray(c.mode) == "1") {
            EXPECT_NE(kno, first) << "a copy gets a number of its own";
        }
        if (!c.newNumber) {
            EXPECT_EQ(kno, first);
        }
        EXPECT_EQ(count(), c.stored);
        // The last case shows the value dialog alone, so there titleSeen_ still holds the text
        // from the case before.
        EXPECT_EQ(titleSeen_, QStringLiteral("土工"));
    }
    EXPECT_GT(first, 0);
}

TEST_F(SusikiDialogs, PickShowsTheValuesAloneAndReadFailuresShowNoDialog)
{
    // Mode 3 needs a stored table to read, so one is saved first under mode 0, which puts its
    // number into kno.
    qint32 kno = -1;
    QString picked;
    script_ = {0};
    ASSERT_EQ(Suchisiki::ShowSusikiDlg(QStringLiteral("0"), QStringLiteral("土工"), {}, {}, {}, kno,
                                       1, picked),
              0);
    shown_.clear();
    script_ = {0};
    EXPECT_EQ(Suchisiki::ShowSusikiDlg(QStringLiteral("3"), {}, {}, {}, {}, kno, 0, picked), 0);
    EXPECT_EQ(shown_, QStringLiteral("V"));
    EXPECT_EQ(picked, QStringLiteral("a*2"));

    shown_.clear();
    ScriptedMessages messages;
    // Only one table is stored, so 999 matches none: mode 2 reports it and gives -2 before a
    // dialog opens.
    qint32 missing = 999;
    EXPECT_EQ(Suchisiki::ShowSusikiDlg(QStringLiteral("2"), {}, {}, {}, {}, missing, 0, picked), -2);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("数値式表がありません"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("数値式表読込"));
    EXPECT_TRUE(shown_.isEmpty());
    // An unknown mode returns 0 without looking at the number, which is still the absent 999.
    EXPECT_EQ(Suchisiki::ShowSusikiDlg(QStringLiteral("9"), {}, {}, {}, {}, missing, 0, picked), 0);
    EXPECT_TRUE(shown_.isEmpty());
}

// A read or write that fails gives its number with its reason, which names
// the file: never an empty pair of brackets.
TEST_F(SusikiDialogs, AFailedReadOrWriteGivesItsReason)
{
    const QString elsewhere = state_.folders().workDir() + QStringLiteral("/none/Tan.jkd");
    const QString damaged = state_.folders().workDir() + QStringLiteral("/page/Tan.jkd");
    // 40 copies of a 32-byte text make a 1280-byte file that does not begin with the SQLite
    // header, which SQLite reports as error 26.
    ProgramState::writeBytes(damaged, QByteArray("<html>Service unavailable</html>").repeated(40));
    const struct
    {
        const char* mode;
        QString path;
        const char* head;
        const char* title;
        QString reason;
    } cases[] = {
        {"3", elsewhere, "指定データが読み込めませんでした", "数値式表読込",
         "ｴﾗｰ番号=3024(ファイル '" + elsewhere + "' が見つかりません。)"},
        {"2", damaged, "指定データが読み込めませんでした", "数値式表読込",
         "ｴﾗｰ番号=26(ファイル '" + QFileInfo(damaged).canonicalFilePath() +
             "' はデータベースではないか、壊れています。)"},
        {"0", elsewhere, "指定データを更新できませんでした", "数値式表更新",
         "ｴﾗｰ番号=3024(ファイル '" + elsewhere + "' が見つかりません。)"},
    };
    // Mode 0 has nothing to read, so its dialog answers 0 and the failure comes from the write;
    // modes 2 and 3 already fail while reading.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ScriptedMessages messages;
        script_ = {0};
        qint32 kno = 1;
        QString picked;
        EXPECT_NE(Suchisiki::ShowSusikiDlg(QString::fromUtf8(c.mode), QStringLiteral("土工"), {},
                                           {}, {}, kno, 1, picked, c.path),
                  0);
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.head) + "\r\n\r\n" + c.reason);
        EXPECT_EQ(messages.lastTitle(), QString::fromUtf8(c.title));
    }
}

TEST_F(SusikiDialogs, AnEmptySlotIsUnavailable)
{
    // With no shape dialog to call, mode 0 ends as if closed, with -1, and stores nothing.
    Suchisiki::Dialogs().shape = nullptr;
    ScriptedMessages messages;
    qint32 kno = -1;
    QString picked;
    EXPECT_EQ(Suchisiki::ShowSusikiDlg(QStringLiteral("0"), QStringLiteral("土工"), {}, {}, {}, kno,
                                       1, picked),
              -1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("この機能はまだ使用できません。"));
    EXPECT_EQ(count(), 0);
}

} // namespace
