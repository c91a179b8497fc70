/*
 * Tests the dialog that merges one set of unit prices into another. The fixture registers four
 * sets in VrkDec::gFolTbl: the program's own, a copy with other values under the same keys, a
 * second name for that copy, and one lacking a database. The combo boxes list them in that order,
 * so the indexes 0 to 3 used by the tests are positions in the table. Refused and failed merges
 * are checked by comparing the destination file byte for byte, successful ones by reading its
 * rows.
 */
#include "apps/Vrk5/forms/frmVrkDBMerge.h"

#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "job/core/VrkDec.h"
#include "tests/job/core/MaintenanceFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace formtesting;

namespace {

class DBMergeFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString program = VrkDec::gProgPath;
        const QString copy = state.folders().workDir() + "/copy";
        // Both sets hold the keys A and K1 with different values, so an overwrite is visible in
        // the destination as "std A" and 100 in place of "old A" and 1.
        addSet("標準単価", program, "INSERT INTO D_施工単価H (コード, 名称) VALUES ('A', 'std A');",
               "INSERT INTO D_基礎単価 (コード, 単価) VALUES ('K1', '100');");
        addSet("複写", copy, "INSERT INTO D_施工単価H (コード, 名称) VALUES ('A', 'old A');",
               "INSERT INTO D_基礎単価 (コード, 単価) VALUES ('K1', '1');");
        // Another name for the same folders.
        VrkDec::gFolTbl.gyo.append(row(4, "別名", copy));
        // A set whose basic database is missing.
        const QString broken = state.folders().workDir() + "/broken";
        // Only the Sekotan database is made here, so opening the one under Kisotan has to fail.
        ASSERT_EQ(maintfixture::make(broken + "/Sekotan/Tan.std", {"unitprice/Tan.std.sql"}),
                  QString());
        VrkDec::gFolTbl.gyo.append(row(5, "壊れ", broken));
    }

    // The three folders hang under one root, so two rows with the same root, like the copy and its
    // other name, are the same set in all but title and number.
    static CFolTblRec row(int no, const QString& title, const QString& root)
    {
        CFolTblRec rec;
        rec.no = no;
        rec.dispno = no;
        rec.Title = title;
        rec.corvanfol = root + "/Corvan";
        rec.sekotanfol = root + "/Sekotan";
        rec.kisotanfol = root + "/Kisotan";
        return rec;
    }
    void addSet(const QString& title, const QString& root, const QString& stdSql,
                const QString& ktdSql)
    {
        ASSERT_EQ(maintfixture::make(root + "/Sekotan/Tan.std", {"unitprice/Tan.std.sql"}, stdSql),
                  QString());
        ASSERT_EQ(maintfixture::make(root + "/Kisotan/Tan.ktd", {"unitprice/Tan.ktd.sql"}, ktdSql),
                  QString());
        // The number is the row count plus one, which gives 1 and 2 for the two sets added this
        // way.
        VrkDec::gFolTbl.gyo.append(row(int(VrkDec::gFolTbl.gyo.size()) + 1, title, root));
    }

    // The folders of the current job are handed over before the dialog opens, and it looks for the
    // set that matches them to preselect the source.
    void run(const CFolTblRec& current, const std::function<void(QDialog*)>& act)
    {
        whenModal(act);
        frmVrkDBMerge form;
        form.corvanfol = current.corvanfol;
        form.sekotanfol = current.sekotanfol;
        form.kisotanfol = current.kisotanfol;
        form.showModal();
    }

    // An index of -1 clears the choice, which is how the tests reach the messages about a missing
    // source or destination.
    static void choose(QDialog* d, int source, int dest)
    {
        child<QComboBox>(d, "cboSource")->setCurrentIndex(source);
        child<QComboBox>(d, "cboDest")->setCurrentIndex(dest);
    }

    QString copyStd() const { return state.folders().workDir() + "/copy/Sekotan/Tan.std"; }
    QString copyKtd() const { return state.folders().workDir() + "/copy/Kisotan/Tan.ktd"; }

    ProgramState state;
    ScriptedMessages messages;
};

TEST_F(DBMergeFormTest, ChoicesThatCannotBeMergedAreRefused)
{
    const QByteArray before = TestFolders::readFile(copyStd());
    run(VrkDec::gFolTbl.gyo[1], [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "単価一括併合");
        auto* source = child<QComboBox>(d, "cboSource");
        EXPECT_EQ(source->count(), 4);
        // Sets 1 and 2 have the same folders, and the first match is the one selected.
        EXPECT_EQ(source->currentIndex(), 1) << "the set of the current job";
        EXPECT_EQ(child<QComboBox>(d, "cboDest")->currentIndex(), -1);
        EXPECT_TRUE(child<QRadioButton>(d, "optKeep")->isChecked());
        EXPECT_TRUE(child<QWidget>(d, "txtCurrent")->isHidden());

        // The pair 1 and 2 differs in name but not in folders, so sameness must be judged by the
        // folders. The pair 1 and 0 would write to the program's own set, which needs master
        // rights. The last two put the incomplete set on either side.
        const struct
        {
            int source;
            int dest;
            QString message;
        } cases[] = {
            {-1, 1, "併合元を選択してください"},
            {0, -1, "併合先を選択してください"},
            {1, 1, "併合元と併合先は、異なる設定単価を指定してください"},
            {1, 2, "併合元と併合先は、異なる設定単価を指定してください"},
            {1, 0, "システムの単価に対して併合処理を行なう場合は、マスターパスワードで起動してください"},
            {0, 3, "併合先の基礎単価が使用できません\n\n"},
            {3, 1, "併合元の基礎単価が使用できません\n\n"},
        };
        for (const auto& c : cases) {
            choose(d, c.source, c.dest);
            click(d, "cmdExec");
            // Only the start is compared, because the messages about an unusable database go on
            // with details after the blank line.
            EXPECT_TRUE(messages.lastPrompt().startsWith(c.message))
                << c.source << "→" << c.dest << ": " << messages.lastPrompt().toStdString();
            EXPECT_EQ(messages.lastTitle(), "単価一括併合");
            EXPECT_TRUE(d->isVisible());
        }
        // No to the question changes nothing either.
        choose(d, 0, 1);
        messages.answer(vbNo);
        click(d, "cmdExec");
        EXPECT_EQ(messages.lastPrompt(), "併合処理を開始します。よろしいですか");
        EXPECT_TRUE(d->isVisible());
        click(d, "cmdCancel");
    });
    EXPECT_TRUE(TestFolders::readFile(copyStd()) == before);

    // Folders that match no set preselect nothing.
    CFolTblRec none = VrkDec::gFolTbl.gyo[0];
    // One differing folder out of three is enough for the set not to match.
    none.corvanfol += "x";
    run(none, [&](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "cboSource")->currentIndex(), -1);
        click(d, "cmdCancel");
    });
}

TEST_F(DBMergeFormTest, AMergeOverwritesAndCloses)
{
    run(VrkDec::gFolTbl.gyo[0], [&](QDialog* d) {
        choose(d, 0, 1);
        // The dialog starts with optKeep checked, so overwriting has to be chosen before the merge
        // is run.
        child<QRadioButton>(d, "optOverwrite")->click();
        messages.answer(vbYes);
        click(d, "cmdExec");
        EXPECT_EQ(messages.lastPrompt(), "正常に終了しました");
    });
    EXPECT_EQ(maintfixture::rows(copyStd(), "SELECT コード, 名称 FROM D_施工単価H"),
              QStringList{"A|std A"});
    EXPECT_EQ(maintfixture::rows(copyKtd(), "SELECT コード, 単価 FROM D_基礎単価"),
              QStringList{"K1|100"});
}

TEST_F(DBMergeFormTest, AFailedMergeIsShownAndTheDialogStaysReady)
{
    // Removing a column from the source database makes the merge fail once it has been started,
    // past the checks on the choices. The message has to name that column.
    maintfixture::exec(VrkDec::gProgPath + "/Kisotan/Tan.ktd",
                       "ALTER TABLE D_基礎単価 DROP COLUMN メモ");
    const QByteArray before = TestFolders::readFile(copyStd());
    run(VrkDec::gFolTbl.gyo[0], [&](QDialog* d) {
        choose(d, 0, 1);
        child<QRadioButton>(d, "optOverwrite")->click();
        messages.answer(vbYes);
        click(d, "cmdExec");
        EXPECT_TRUE(messages.lastPrompt().contains("メモ")) << messages.lastPrompt().toStdString();
        EXPECT_TRUE(d->isVisible());
        // The buttons must be usable again and the progress fields hidden, so that the user can
        // choose other sets or leave.
        EXPECT_TRUE(child<QWidget>(d, "cmdExec")->isEnabled());
        EXPECT_TRUE(child<QWidget>(d, "cmdCancel")->isEnabled());
        EXPECT_TRUE(child<QWidget>(d, "txtCurrent")->isHidden());
        EXPECT_TRUE(child<QWidget>(d, "lblCurrent")->isHidden());
        click(d, "cmdCancel");
    });
    // The fault lies in the Kisotan database, yet the Sekotan one must be unchanged too: a failed
    // merge leaves no half of its work behind there.
    EXPECT_TRUE(TestFolders::readFile(copyStd()) == before);
}

} // namespace
