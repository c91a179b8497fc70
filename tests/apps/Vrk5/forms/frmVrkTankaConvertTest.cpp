#include "apps/Vrk5/forms/frmVrkTankaConvert.h"

#include "CraftedDatabase.h"
#include "Deadline.h"
#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTankaCopy.h"
#include "platform/ui/ScriptedPickers.h"
#include "tests/job/core/MaintenanceFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <functional>

using namespace formtesting;

namespace {

class TankaConvertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = state.folders().workDir() + "/src";
        ASSERT_EQ(maintfixture::make(source + "/Tan.std", {"unitprice/Tan.std.sql"},
                                     "INSERT INTO D_施工単価H (コード, 名称) VALUES ('A', 'new');"),
                  QString());
    }

    void run(const std::function<void(QDialog*)>& act, int exetype = 12)
    {
        whenModal(act);
        frmVrkTankaConvert form;
        form.exetype = exetype;
        form.MotoFol = source;
        EXPECT_EQ(form.showModal(), 7);
    }

    static void fill(QDialog* d, const QString& from, const QString& to)
    {
        child<QLineEdit>(d, "txtSource")->setText(from);
        child<QLineEdit>(d, "txtDest")->setText(to);
    }

    ProgramState state;
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    QString source;
};

TEST_F(TankaConvertTest, RefusalsComeBeforeAnythingIsMade)
{
    const QString work = state.folders().workDir();
    ProgramState::writeText(work + "/text/Tan.std", "not a database");
    ASSERT_TRUE(QDir().mkpath(work + "/empty"));
    const QString inProgram = VrkDec::gProgPath + "/NewSekotan";
    run([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "施工単価複写");
        EXPECT_EQ(child<QLineEdit>(d, "txtSource")->text(), source);
        EXPECT_EQ(child<QLineEdit>(d, "txtDest")->text(), "");
        EXPECT_EQ(child<QAbstractButton>(d, "cmdExec")->text(), "複写実行");
        const struct
        {
            QString from;
            QString to;
            QString message;
        } cases[] = {
            {"  ", work + "/dst", "フォルダを指定してください"},
            {source, " ", "フォルダを指定してください"},
            {work + "/empty", work + "/dst", "指定フォルダには単価ファイルが存在しません"},
            {work + "/text", work + "/dst", "指定フォルダの単価ファイルが使用できません\n\n"},
            {source, "dst", "ﾌｫﾙﾀﾞの設定が不正です"},
            {source + "/", work + "/x/../src/", "同一ﾌｫﾙﾀﾞは指定できません"},
            {source, inProgram,
             "マスター以外は、複写先のフォルダにシステムのフォルダを指定することはできません"},
        };
        for (const auto& c : cases) {
            fill(d, c.from, c.to);
            click(d, "cmdExec");
            EXPECT_TRUE(messages.lastPrompt().startsWith(c.message))
                << c.from.toStdString() << " → " << c.to.toStdString() << ": "
                << messages.lastPrompt().toStdString();
            EXPECT_EQ(messages.lastTitle(), "施工単価複写");
        }
        // No to making the folder, then No to starting: nothing is copied.
        fill(d, source, work + "/dst");
        messages.answer(vbNo);
        click(d, "cmdExec");
        EXPECT_EQ(messages.lastPrompt(), "指定されたフォルダは存在しません\n新規に作成しますか？");
        messages.answer(vbYes);
        messages.answer(vbNo);
        click(d, "cmdExec");
        EXPECT_EQ(messages.lastPrompt(), "処理を開始します。よろしいですか");
        click(d, "cmdCancel");
    });
    EXPECT_FALSE(QFileInfo::exists(inProgram));
    EXPECT_TRUE(QFileInfo(work + "/dst").isDir());
    EXPECT_FALSE(QFileInfo::exists(work + "/dst/Tan.std"));
    EXPECT_EQ(QDir(work + "/text").entryList(QDir::Files), QStringList{"Tan.std"});
}

TEST_F(TankaConvertTest, TheSourcePickerWantsTheKindsFile)
{
    const QString other = state.folders().workDir() + "/other";
    ASSERT_EQ(maintfixture::make(other + "/tan.STD", {"unitprice/Tan.std.sql"}), QString());
    pickers.answer(other + "/Tan.ktd");
    pickers.answer(other + "/tan.STD");
    run([&](QDialog* d) {
        click(d, "cmdRef_0");
        EXPECT_EQ(pickers.count(), 2);
        const ui::PickRequest request = pickers.lastRequest();
        EXPECT_EQ(request.title, "施工単価ﾌｧｲﾙ選択");
        EXPECT_EQ(request.filter, "施工単価ﾌｧｲﾙ(Tan.std)|Tan.std");
        EXPECT_EQ(request.fileName, "Tan.std");
        EXPECT_EQ(pickers.requests().front().startFolder, source);
        EXPECT_EQ(child<QLineEdit>(d, "txtSource")->text(), other);
        click(d, "cmdCancel");
    });
}

TEST_F(TankaConvertTest, ACopyReplacesTheDestinationOrLeavesItWhole)
{
    const QString dest = state.folders().workDir() + "/dst";
    ASSERT_EQ(maintfixture::make(dest + "/Tan.std", {"unitprice/Tan.std.sql"},
                                 "INSERT INTO D_施工単価H (コード, 名称) VALUES ('A', 'old');"),
              QString());
    const QByteArray before = TestFolders::readFile(dest + "/Tan.std");
    {
        // The destination is in use: the copy fails and the old file stays.
        db::Database user = maintfixture::open(dest + "/Tan.std");
        auto reading = user.prepare("SELECT コード FROM D_施工単価H");
        ASSERT_TRUE(reading.ok() && reading->next());
        run([&](QDialog* d) {
            fill(d, source, dest);
            messages.answer(vbYes); // overwrite
            messages.answer(vbYes); // start
            click(d, "cmdExec");
            EXPECT_TRUE(messages.lastPrompt().startsWith("単価が複写できません\n（"));
            EXPECT_TRUE(messages.lastPrompt().contains("使用中"));
            EXPECT_TRUE(d->isVisible());
            click(d, "cmdCancel");
        });
    }
    EXPECT_TRUE(TestFolders::readFile(dest + "/Tan.std") == before);

    run([&](QDialog* d) {
        fill(d, source, dest + "/");
        messages.answer(vbYes);
        messages.answer(vbYes);
        click(d, "cmdExec");
        EXPECT_EQ(messages.shown().at(messages.count() - 2).prompt,
                  "指定フォルダには既に単価ファイルがあります\n上書きしますか？");
    });
    EXPECT_EQ(maintfixture::rows(dest + "/Tan.std", "SELECT 名称 FROM D_施工単価H"),
              QStringList{"new"});
}

// A source crafted against the program, or one the program could not use,
// is refused before a byte of it is copied, named with its file and the
// table (and field) at fault, whichever of the three kinds it is: an endless
// view would hang the first reading of the copy, a trigger would run at its
// first write, a huge value would be taken whole, a missing table, a table
// without the rowid its reader needs or a definition calling an unknown
// function would fail every later reading, and a missing column that the
// program writes back or a CHECK it may not pass every later save. The
// user's file at the destination stays byte for byte as it was.
TEST_F(TankaConvertTest, ACraftedSourceIsRefusedAndNothingReachesTheDestination)
{
    const QString work = state.folders().workDir();
    const struct
    {
        const char* name;
        int exetype;
        const char* file;
        const char* script;
        std::function<QString(db::Database&)> craft;
        QString refusal; // after the source's file name
    } cases[] = {
        {"endless rows", 12, "Tan.std", "unitprice/Tan.std.sql",
         [](db::Database& d) { return replaceByEndlessView(d, "D_施工単価G"); },
         "' にはビュー 'D_施工単価G' があるため使用できません。"},
        {"endless prices", 13, "Tan.ktd", "unitprice/Tan.ktd.sql",
         [](db::Database& d) { return replaceByEndlessView(d, "D_基礎単価"); },
         "' にはビュー 'D_基礎単価' があるため使用できません。"},
        {"endless classification", 11, "Tan.jkd", "conditional/Tan.jkd.sql",
         [](db::Database& d) { return replaceByEndlessView(d, "工種分類"); },
         "' にはビュー '工種分類' があるため使用できません。"},
        {"trigger", 11, "Tan.jkd", "conditional/Tan.jkd.sql",
         [](db::Database& d) { return addEmptyingTrigger(d, "条件単価表ヘッダ"); },
         "' にはトリガー 'crafted_条件単価表ヘッダ_INSERT' があるため使用できません。"},
        {"huge 名称", 12, "Tan.std", "unitprice/Tan.std.sql",
         [](db::Database& d) {
             const db::Error e = d.execute(
                 "INSERT INTO D_施工単価G (単価管理番号, 行番号, 親コード) VALUES (0, 1, 'A')");
             return e.ok() ? fillColumn(d, "D_施工単価G", "名称", 3'000'000) : e.text;
         },
         "' のテーブル 'D_施工単価G' のフィールド '名称' に長すぎる値があります（50バイトまで）。"},
        // Every file of the system has the tables the readers need; without
        // them every construction price, or every conditional table, of the
        // copy would fail to load.
        {"no rows", 12, "Tan.std", "unitprice/Tan.std.sql",
         [](db::Database& d) { return d.executeScript("DROP TABLE D_施工単価G").text; },
         "' にテーブル 'D_施工単価G' がありません。"},
        {"no conditional rows", 11, "Tan.jkd", "conditional/Tan.jkd.sql",
         [](db::Database& d) { return d.executeScript("DROP TABLE 条件単価表明細").text; },
         "' にテーブル '条件単価表明細' がありません。"},
        {"no wage ratios", 11, "Tan.jkd", "conditional/Tan.jkd.sql",
         [](db::Database& d) { return d.executeScript("DROP TABLE 割増対象賃金比").text; },
         "' にテーブル '割増対象賃金比' がありません。"},
        {"without rowid", 11, "Tan.jkd", "conditional/Tan.jkd.sql",
         [](db::Database& d) { return rebuildWithoutRowid(d, "条件単価表明細"); },
         "' のテーブル '条件単価表明細' は行番号（rowid）を持たないため使用できません。"},
        {"unknown function", 12, "Tan.std", "unitprice/Tan.std.sql",
         [](db::Database& d) { return addUnknownFunctionIndex(d, "D_施工単価G", "名称"); },
         "' のテーブル 'D_施工単価G' は関数 'zz_evil' を使っているため使用できません。"},
        // No reader takes them, but every conditional table saved into the
        // copy writes them.
        {"no 単価数", 11, "Tan.jkd", "conditional/Tan.jkd.sql",
         [](db::Database& d) { return dropColumn(d, "条件単価表明細", "単価数"); },
         "' のテーブル '条件単価表明細' にフィールド '単価数' がありません。"},
        {"no 式選択数", 11, "Tan.jkd", "conditional/Tan.jkd.sql",
         [](db::Database& d) { return dropColumn(d, "条件単価表変数", "式選択数"); },
         "' のテーブル '条件単価表変数' にフィールド '式選択数' がありません。"},
        // The engine's own functions, which the library's later writes of
        // a longer code would trip on.
        {"CHECK on コード", 12, "Tan.std", "unitprice/Tan.std.sql",
         [](db::Database& d) { return addCheck(d, "D_施工単価H", "length(\"コード\") < 8"); },
         "' のテーブル 'D_施工単価H' にはチェック制約（CHECK）があるため使用できません。"},
        // A key of its own would refuse a later save of a table named as
        // another, or of a price the file's own key does not hold apart.
        {"UNIQUE 名称", 11, "Tan.jkd", "conditional/Tan.jkd.sql",
         [](db::Database& d) {
             return d.executeScript("CREATE UNIQUE INDEX 名称だけ ON 条件単価表ヘッダ (名称)").text;
         },
         "' のテーブル '条件単価表ヘッダ' には一意のインデックス '名称だけ'があるため使用できま"
         "せん。"},
        {"UNIQUE コード", 13, "Tan.ktd", "unitprice/Tan.ktd.sql",
         [](db::Database& d) {
             return d.executeScript("CREATE UNIQUE INDEX コードだけ ON D_基礎単価 (コード)").text;
         },
         "' のテーブル 'D_基礎単価' には一意のインデックス 'コードだけ'があるため使用できませ"
         "ん。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString from = work + "/crafted/" + QString::fromUtf8(c.name);
        const QString to = work + "/dst/" + QString::fromUtf8(c.name);
        const QString file = QString::fromUtf8(c.file);
        ASSERT_EQ(maintfixture::make(from + u'/' + file, {QString::fromUtf8(c.script)}), QString());
        {
            db::Database crafted = maintfixture::open(from + u'/' + file);
            ASSERT_EQ(c.craft(crafted), QString());
        }
        // The user's own file of the kind, which must come out unchanged.
        ASSERT_EQ(maintfixture::make(to + u'/' + file, {QString::fromUtf8(c.script)}), QString());
        const QByteArray users = TestFolders::readFile(to + u'/' + file);
        const QString refusal = "データベース '" + from + u'/' + file + c.refusal;
        run(
            [&](QDialog* d) {
                fill(d, from, to);
                const Deadline deadline(std::chrono::seconds(60), "checking a crafted source");
                click(d, "cmdExec");
                EXPECT_EQ(messages.lastPrompt(),
                          "指定フォルダの単価ファイルが使用できません\n\n" + refusal);
                click(d, "cmdCancel");
            },
            c.exetype);
        // The copy itself checks again before it copies.
        EXPECT_EQ(VrkTankaCopy::copy(c.exetype, from, to), refusal);
        EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden), QStringList{file});
        EXPECT_TRUE(TestFolders::readFile(to + u'/' + file) == users);
    }
}

} // namespace
