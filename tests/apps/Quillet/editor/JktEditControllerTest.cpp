/*
 * Drives JktEditController without a window. A fixture answers the controller's request for the
 * header from a member the tests can alter, so what a user would type is set between one call and
 * the next. Tests open a table as new (mode 1), as a copy (2) or for editing (3), then close or
 * save it. They check the outcome through the controller's table, result and changed flag, the
 * scripted message answers, and the database read by query or byte for byte.
 */
#include "apps/Quillet/editor/JktEditController.h"

#include "EditorFixture.h"
#include "ScriptedMessages.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/msg/MessageService.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class EditController : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Returns a copy of header_ as it stands at the time of the call, so a test that changes
        // header_ changes what the next close or save reads.
        c_.readHeader = [this] {
            return header_;
        };
    }

    QByteArray fileBytes() const
    {
        QFile f(path_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Gives -1 when the statement can't be prepared or yields no row, which keeps a failure apart
    // from a true count of 0.
    qint64 count(const QString& sql)
    {
        auto q = db_.prepare(sql);
        return q && q->next() ? q->value(0).toLongLong() : -1;
    }

    JktEditController c_;
    // The quantity is held twice, as a number and as typed text; a test that changes one must
    // change the other.
    JktEditController::Header header_{
        QString(), QStringLiteral("新表"), QStringLiteral("規格"), QString(), QStringLiteral("m3"),
        10,        QStringLiteral("10")};
};

TEST_F(EditController, OpensInItsThreeModes)
{
    ScriptedMessages messages;
    ASSERT_EQ(c_.open(request(1)), 0);
    EXPECT_EQ(c_.table.kno, 7) << "provisional: the largest number + 1";
    EXPECT_EQ(c_.table.TBunrui, QStringLiteral("掘削工"));
    EXPECT_FALSE(c_.changed);

    ASSERT_EQ(c_.open(request(2, 1)), 0);
    EXPECT_EQ(c_.table.meisyo, QStringLiteral("掘削"));
    EXPECT_EQ(c_.table.TreeDispNo, 2);
    EXPECT_EQ(c_.table.KohoJoken()->JokenCnt(), 2);
    EXPECT_TRUE(c_.changed) << "a copy counts as changed at once";

    ASSERT_EQ(c_.open(request(3, 2)), 0);
    EXPECT_EQ(c_.table.kno, 2);
    EXPECT_EQ(c_.table.DBunrui, QStringLiteral("コンクリート工"));
    // Checked before the failing open below, since the count covers every message so far.
    EXPECT_EQ(messages.count(), 0);

    EXPECT_EQ(c_.open(request(3, 99)), -1);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("修正"));
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("指定データが読み込めませんでした")));
}

TEST_F(EditController, ClosePathsAndWhatTheyWrite)
{
    const QByteArray before = fileBytes();
    ASSERT_EQ(c_.open(request(1)), 0);
    {
        ScriptedMessages messages;
        EXPECT_FALSE(c_.requestClose(false)) << "the close box is refused";
        EXPECT_TRUE(c_.requestClose(true)) << "nothing changed: closes without a question";
        EXPECT_EQ(messages.count(), 0);
    }
    // From here a close has something to ask about: Cancel keeps the window, No lets it go with
    // result -1.
    c_.touch();
    {
        ScriptedMessages messages;
        messages.answer(vbCancel);
        EXPECT_FALSE(c_.requestClose(true));
        messages.answer(vbNo);
        EXPECT_TRUE(c_.requestClose(true));
        EXPECT_EQ(c_.result, -1);
    }
    EXPECT_EQ(fileBytes(), before) << "No writes nothing";

    // Yes with a refused check stays open with the focus where it points.
    header_.ksuryo = 0;
    header_.ksuryoText = QStringLiteral("0");
    JktEdit::Refusal shown;
    // Stays installed for the later closes too, so shown has to live as long as the test makes
    // them.
    c_.showRefusal = [&shown](const JktEdit::Refusal& r) {
        shown = r;
    };
    {
        ScriptedMessages messages;
        messages.answer(vbYes);
        EXPECT_FALSE(c_.requestClose(true));
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("基準数量は０より大きい数を指定してください"));
        EXPECT_EQ(shown.focus, JktEdit::Refusal::Focus::KSuryo);
    }
    // 0.5 is a quantity as typed; a name and specification in use refuse.
    header_.ksuryo = 0.5;
    header_.ksuryoText = QStringLiteral("0.5");
    header_.meisyo = QStringLiteral("掘削");
    header_.kikaku = QStringLiteral("バックホウ");
    {
        ScriptedMessages messages;
        messages.answer(vbYes);
        EXPECT_FALSE(c_.requestClose(true));
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("名称、規格が別の表と重複しています"));
    }
    EXPECT_EQ(fileBytes(), before);

    // A new name alone lifts the refusal, though the specification バックホウ is still in use: the pair
    // is what must be unique.
    header_.meisyo = QStringLiteral("新表");
    {
        ScriptedMessages messages;
        messages.answer(vbYes);
        EXPECT_TRUE(c_.requestClose(true));
        EXPECT_EQ(messages.count(), 1);
    }
    EXPECT_EQ(c_.result, 0);
    EXPECT_EQ(c_.table.kno, 7);
    // count reads whole numbers, so the stored 0.5 is multiplied by ten and compared as 5.
    EXPECT_EQ(
        count(QStringLiteral("SELECT 基準数量 * 10 FROM 条件単価表ヘッダ WHERE 管理番号 = 7")), 5);
}

// checkDuplicate returns true when the pair is free. The pairs are set on the table directly,
// after collect where it is called, so that they are what gets checked.
TEST_F(EditController, DuplicatePairByMode)
{
    ScriptedMessages messages;
    // Mode 3 keeps its own name and specification.
    ASSERT_EQ(c_.open(request(3, 2)), 0);
    c_.collect();
    c_.table.meisyo = QStringLiteral("コンクリート打設");
    c_.table.Kikaku = QStringLiteral("人力打設");
    EXPECT_TRUE(c_.checkDuplicate());
    // A copy of it, unchanged, does not: nor does a case-blind match.
    ASSERT_EQ(c_.open(request(2, 2)), 0);
    EXPECT_FALSE(c_.checkDuplicate());
    c_.table.Kikaku = QStringLiteral("人力打設 ");
    EXPECT_TRUE(c_.checkDuplicate());
    ASSERT_EQ(c_.open(request(1)), 0);
    c_.table.meisyo = QStringLiteral("土砂運搬");
    c_.table.Kikaku = QStringLiteral("ダンプトラック 10T積級");
    EXPECT_FALSE(c_.checkDuplicate());
}

TEST_F(EditController, TheNumberIsTakenWhenTheTableIsStored)
{
    ScriptedMessages messages;
    JktEditController other;
    other.readHeader = [] {
        return JktEditController::Header{{}, QStringLiteral("他方"), {}, {}, {},
                                         1,  QStringLiteral("1")};
    };
    ASSERT_EQ(c_.open(request(1)), 0);
    ASSERT_EQ(other.open(request(1)), 0);
    EXPECT_EQ(c_.table.kno, other.table.kno) << "both windows show the same provisional number";
    c_.collect();
    other.collect();
    // Saved in the reverse of the order they were opened: the first to save gets 7, and the other
    // moves on to 8.
    ASSERT_TRUE(other.save());
    ASSERT_TRUE(c_.save());
    EXPECT_EQ(other.table.kno, 7);
    EXPECT_EQ(c_.table.kno, 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 条件単価表ヘッダ")), 8);
}

TEST_F(EditController, AFailedSaveKeepsTheWindowAndTheFile)
{
    ASSERT_EQ(c_.open(request(3, 2)), 0);
    c_.collect();
    c_.touch();
    // The fixture's connection holds SQLite's exclusive lock, so the controller's save can't get
    // through.
    ASSERT_TRUE(db_.execute(QStringLiteral("BEGIN EXCLUSIVE")).ok());
    const QByteArray before = fileBytes();
    {
        ScriptedMessages messages;
        messages.answer(vbYes);
        EXPECT_FALSE(c_.requestClose(true));
        // Either message will do, as the lock may already stop the duplicate check that reads the
        // tables before the save.
        EXPECT_TRUE(messages.anyContains(QStringLiteral("保存時にエラーが発生しました")) ||
                    messages.anyContains(QStringLiteral("重複チェックができませんでした")));
    }
    EXPECT_EQ(c_.result, -1);
    EXPECT_TRUE(c_.changed);
    ASSERT_TRUE(db_.execute(QStringLiteral("ROLLBACK")).ok());
    EXPECT_EQ(fileBytes(), before);
}

} // namespace
