/*
 * Tests the dialog that compacts and repairs a database file, from the checks on the name to the
 * result of the run. A database with much unused space is made first, so that a successful run
 * shows as a smaller file. The handler given to run() acts while the dialog is open, and the
 * dialog's status comes back once it has closed: 6 after a completed run, 7 after a cancel or an
 * error.
 */
#include "apps/Vrk5/forms/frmVrkDBHosyu.h"

#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "platform/ui/ScriptedPickers.h"
#include "tests/job/core/MaintenanceFixture.h"

#include <QFileInfo>
#include <QLineEdit>

using namespace formtesting;

namespace {

class DBHosyuTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return state.folders().workDir() + u'/' + name; }

    // Builds a file with slack to reclaim: 1000 rows of 200 characters are about 200,000 bytes of
    // text, and deleting all but the first 10 leaves about 2,000. SQLite normally keeps the freed
    // pages in the file until it is compacted.
    void makeLoose(const QString& name)
    {
        ASSERT_EQ(maintfixture::make(path(name), {},
                                     "CREATE TABLE t (v TEXT);"
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < 1000) "
                                     "INSERT INTO t SELECT printf('%.200d', i) FROM n;"
                                     "DELETE FROM t WHERE rowid > 10;"),
                  QString());
    }

    // Runs the dialog with `act` and returns its status.
    int run(const std::function<void(QDialog*)>& act)
    {
        // The handler has to be registered first, because showModal() does not return until the
        // dialog closes.
        whenModal(act);
        frmVrkDBHosyu form;
        form.exetype = 1;
        form.InitFol = state.folders().workDir();
        return form.showModal();
    }

    static void enter(QDialog* d, const QString& text)
    {
        child<QLineEdit>(d, "txtFileName")->setText(text);
        child<QAbstractButton>(d, "cmdExec")->click();
    }

    ProgramState state;
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
};

TEST_F(DBHosyuTest, NamesThatCannotBeCompactedKeepTheDialogOpen)
{
    makeLoose("SAMPLE1.QE5");
    ProgramState::writeText(path("abc.mdb"), "x");
    // The size serves as the sign of compaction: it must be the same after No.
    const qint64 before = QFileInfo(path("SAMPLE1.QE5")).size();
    const int status = run([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "最適化・修復");
        // Its title bar carries no close, minimise or maximise button.
        EXPECT_TRUE(d->windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_FALSE(d->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinMaxButtonsHint));
        // The refusals are a blank name, a file that does not exist, and one that exists but has
        // an extension the dialog does not handle.
        const struct
        {
            QString text;
            QString message;
        } refusals[] = {
            {"   ", "データベースファイル名を指定してください"},
            {path("none.qe5"), "指定データベースファイルが存在しません"},
            {path("abc.mdb"), "処理対象外のファイルが指定されています"},
        };
        for (const auto& r : refusals) {
            enter(d, r.text);
            EXPECT_EQ(messages.lastPrompt(), r.message) << r.text.toStdString();
            EXPECT_EQ(messages.lastTitle(), "最適化・修復");
            EXPECT_TRUE(d->isVisible());
        }
        // No to the question changes nothing.
        messages.answer(vbNo);
        // The blanks around the path are ignored: the file is found and the dialog gets as far as
        // its question.
        enter(d, "  " + path("SAMPLE1.QE5") + "  ");
        EXPECT_EQ(messages.lastPrompt(), "処理を開始します。よろしいですか");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QFileInfo(path("SAMPLE1.QE5")).size(), before);
        click(d, "cmdCancel");
    });
    EXPECT_EQ(status, 7);
}

TEST_F(DBHosyuTest, ARunClosesTheDialogWithItsResult)
{
    makeLoose("SAMPLE1.QE5");
    const qint64 before = QFileInfo(path("SAMPLE1.QE5")).size();
    // 参照 offers the kinds of database and puts the chosen file in the box.
    pickers.answer(path("SAMPLE1.QE5"));
    // The picked path is used as it stands: cmdExec is clicked without typing a name, so the run
    // depends on what cmdRef put in the box.
    EXPECT_EQ(run([&](QDialog* d) {
                  click(d, "cmdRef");
                  EXPECT_EQ(pickers.lastRequest().title, "ファイル選択");
                  EXPECT_TRUE(pickers.lastRequest().filter.startsWith(
                      "工事データ (*.qe5)|*.qe5|工事リスト (*.lst)|*.lst|条件単価"));
                  messages.answer(vbYes);
                  click(d, "cmdExec");
                  EXPECT_EQ(messages.lastPrompt(), "処理が終了しました");
              }),
              6);
    EXPECT_LT(QFileInfo(path("SAMPLE1.QE5")).size(), before);

    // A file in use elsewhere: the error is shown and the dialog closes.
    db::Database other = maintfixture::open(path("SAMPLE1.QE5"));
    // A statement that has stepped to a row but not finished keeps its read lock on the database.
    // It must stay alive during the run below, or the file would no longer be in use.
    auto reading = other.prepare("SELECT v FROM t");
    ASSERT_TRUE(reading.ok() && reading->next());
    // An error after the question closes the dialog with 7, unlike a refused name, which keeps it
    // open.
    EXPECT_EQ(run([&](QDialog* d) {
                  messages.answer(vbYes);
                  enter(d, path("SAMPLE1.QE5"));
                  EXPECT_TRUE(messages.lastPrompt().startsWith("処理中にエラーが発生しました\n\n"));
                  EXPECT_TRUE(messages.lastPrompt().contains("使用中"));
              }),
              7);
}

} // namespace
