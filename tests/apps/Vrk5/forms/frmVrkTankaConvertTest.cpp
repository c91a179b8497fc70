#include "apps/Vrk5/forms/frmVrkTankaConvert.h"

#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "job/core/VrkDec.h"
#include "platform/ui/ScriptedPickers.h"
#include "tests/job/core/MaintenanceFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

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

} // namespace
