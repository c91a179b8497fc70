/*
 * Drives JktMainController without a window: the tests supply its beep and dialog callbacks, click
 * classes and tables by index, and read back the levels, the selections and the two table lists.
 * MainController prepares the sample database and loads the controller. TableCommands adds fake
 * editors in the process-wide window slots, so that the commands for new, modified and copied
 * tables run through to a stored table, and puts the former slots back afterwards. Message answers
 * are queued before the command that asks for them.
 */
#include "apps/Quillet/app/JktMainController.h"

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "apps/Quillet/app/QuilletWindows.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/Suchisiki.h"
#include "conditional/core/SuchisikiDlg.h"
#include "platform/msg/MessageService.h"

#include <gtest/gtest.h>

namespace {

// The shipped starter folder: 土工 (掘削工 with a table and the numeric table
// it uses, 埋戻し工, 運搬工 with a table), コンクリート工, 舗装工.
class MainController : public ::testing::Test
{
protected:
    // load() runs last, once the folder, the database, the static classification and both
    // callbacks are in place.
    void SetUp() override
    {
        JKTEditCom::CurCorvanFol = state_.folders().workDir();
        QString error;
        db_ = CorvanFixture::make(JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd"),
                                  {QStringLiteral("Tan.jkd.sql"), QStringLiteral("Tan.jkd.sample.sql")},
                                  VrkDBIO::SharedPassword(), error);
        ASSERT_TRUE(db_.isOpen()) << error.toStdString();
        CorvanSub::LoadKosyuBunrui();
        c_.beep = [this] { ++beeps_; };
        // Plays the name window: an empty nextName_ acts as Cancel, another text as that name
        // confirmed. The request is copied before meisyo is overwritten, so lastRequest_ keeps the
        // name the controller proposed.
        c_.nameDialog = [this](JktMainController::NameRequest& request) {
            lastRequest_ = request;
            if (nextName_.isEmpty())
                return false;
            request.meisyo = nextName_;
            return true;
        };
        c_.load();
    }

    // The index counts from 0, while currentLevel counts from 1: a click at index 0 makes
    // currentLevel 1.
    QStringList level(int index) const
    {
        QStringList texts;
        for (const auto& e : c_.levels[std::size_t(index)])
            texts << e.text;
        return texts;
    }

    // List 0 holds the conditional tables and list 1 the numeric formula tables; tableText is
    // given the list because the two are worded differently.
    QStringList tables(int list) const
    {
        QStringList texts;
        for (const auto& r : c_.tables[std::size_t(list)])
            texts << JktMainController::tableText(list, r);
        return texts;
    }

    // A levelSel below 0 means no selection and reads as an empty string.
    QString selected(int index) const
    {
        const int sel = c_.levelSel[std::size_t(index)];
        return sel < 0 ? QString() : level(index).value(sel);
    }

    // A text that is not shown gives index -1, which is passed on as it is, so a test has to name
    // an entry the level currently holds.
    void click(int index, const QString& text) { c_.clickLevel(index, level(index).indexOf(text)); }

    // Declared before the database and the controller, hence destroyed after them, as both work in
    // its folders.
    ProgramState state_;
    db::Database db_;
    JktMainController c_;
    int beeps_ = 0;
    QString nextName_;
    JktMainController::NameRequest lastRequest_;
};

// The rows share one controller, so a refusal must also leave everything unselected, or the next
// row would no longer meet the state it is written for.
TEST_F(MainController, RefusalsBeforeAnySelection)
{
    const struct
    {
        const char* name;
        std::function<void(JktMainController&)> run;
        const char* prompt;
        const char* title;
    } cases[] = {
        {"class new", [](auto& c) { c.kbNew(); }, "工種分類を選択してください", "条件単価編集"},
        {"class rename", [](auto& c) { c.kbRename(); }, "工種分類を選択してください", "名称変更"},
        {"class delete", [](auto& c) { c.kbDelete(); }, "工種分類を選択してください", "削除"},
        {"class up", [](auto& c) { c.kbMove(true); }, "工種分類を選択してください", "上へ移動"},
        {"table new", [](auto& c) { (void)c.checkTableCommand(0); }, "工種分類を選択してください", "新規作成"},
        {"table modify", [](auto& c) { (void)c.checkTableCommand(1); }, "条件単価表を選択してください", "修正"},
        {"table delete", [](auto& c) { c.deleteTable(0); }, "条件単価表を選択してください", "削除"},
        {"numeric new", [](auto& c) { (void)c.checkTableCommand(4); }, "工種分類を選択してください", "新規作成"},
        {"numeric copy", [](auto& c) { (void)c.checkTableCommand(6); }, "数値式表を選択してください", "複写後修正"},
        {"table down", [](auto& c) { c.moveTable(false); }, "条件単価または数値式表を選択してください", "下へ移動"},
        {"class text empty", [](auto& c) { c.searchKB({}, 0); }, "文字を指定してください", "文字検索"},
        {"class next first", [](auto& c) { c.searchKB(QStringLiteral("工"), 1); }, "検索が終了しました", "文字検索"},
        {"table prev first", [](auto& c) { c.searchTable(QStringLiteral("掘削"), 2); }, "検索が終了しました", "文字検索"},
        {"code empty", [](auto& c) { c.searchCode({}); }, "対応コードを指定してください", "コード検索"},
    };
    for (const auto& tc : cases) {
        ScriptedMessages messages;
        tc.run(c_);
        ASSERT_EQ(messages.count(), 1) << tc.name;
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(tc.prompt)) << tc.name;
        EXPECT_EQ(messages.lastTitle(), QString::fromUtf8(tc.title)) << tc.name;
    }
    // None of the refused commands may have added, renamed, moved or removed a class.
    EXPECT_EQ(level(0), (QStringList{"土工", "コンクリート工", "舗装工"}));
}

TEST_F(MainController, SelectingAClassFillsTheLevelsBelowAndBothTableLists)
{
    click(0, QStringLiteral("土工"));
    EXPECT_EQ(c_.currentLevel, 1);
    EXPECT_EQ(level(1), (QStringList{"掘削工", "埋戻し工", "運搬工"}));
    // Tables are listed for the selected class itself, not for the classes beneath it: 掘削：バックホウ
    // belongs to 掘削工 and appears after the next click.
    EXPECT_TRUE(tables(0).isEmpty());
    click(1, QStringLiteral("掘削工"));
    EXPECT_EQ(c_.currentLevel, 2);
    EXPECT_EQ(tables(0), QStringList{"掘削：バックホウ"});
    EXPECT_EQ(tables(1), QStringList{"掘削 日当たり施工量"});
    // A click also sets the place from which a class search goes on. This level counts from 0, so
    // it is 1 where currentLevel is 2.
    EXPECT_EQ(c_.kbSearchLevel, 1);

    // 細分類 with no 小分類 chosen.
    c_.mouseDownLevel(3);
    ScriptedMessages messages;
    c_.kbNew();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("上位の工種分類を選択してください"));
    // Pressing the mouse in an empty level still makes it the current one, index 3 becoming level
    // 4, even though nothing can be created there yet.
    EXPECT_EQ(c_.currentLevel, 4);
    EXPECT_TRUE(tables(0).isEmpty()) << "a level without a selection shows no tables";
}

TEST_F(MainController, ClassificationEntriesAreCreatedRenamedMovedAndDeleted)
{
    click(0, QStringLiteral("土工"));
    click(1, QStringLiteral("掘削工"));
    nextName_ = QStringLiteral("法面工");
    c_.kbNew();
    // level is the 1-based level of the new entry, and d names the 大分類 it is created under.
    EXPECT_EQ(lastRequest_.level, 2);
    EXPECT_EQ(lastRequest_.d, QStringLiteral("土工"));
    EXPECT_EQ(lastRequest_.siblings, (QStringList{"掘削工", "埋戻し工", "運搬工"}));
    // The new entry is added at the end and becomes the selection, which is what the rename below
    // acts on.
    EXPECT_EQ(level(1), (QStringList{"掘削工", "埋戻し工", "運搬工", "法面工"}));
    EXPECT_EQ(selected(1), QStringLiteral("法面工"));

    nextName_ = QStringLiteral("法面保護工");
    c_.kbRename();
    EXPECT_EQ(lastRequest_.meisyo, QStringLiteral("法面工"));
    EXPECT_FALSE(lastRequest_.siblings.contains(QStringLiteral("法面工")))
        << "the entry may keep its own name";
    EXPECT_EQ(selected(1), QStringLiteral("法面保護工"));

    // The first entry cannot go up: a beep and nothing else.
    ScriptedMessages messages;
    click(1, QStringLiteral("掘削工"));
    c_.kbMove(true);
    EXPECT_EQ(beeps_, 1);
    c_.kbMove(false);
    EXPECT_EQ(level(1), (QStringList{"埋戻し工", "掘削工", "運搬工", "法面保護工"}));
    // The selection follows the entry, not its position: 掘削工 went from index 0 to 1 and is still
    // the one selected.
    EXPECT_EQ(selected(1), QStringLiteral("掘削工"));
    EXPECT_EQ(tables(0), QStringList{"掘削：バックホウ"}) << "the tables move with their class";

    // A class with tables is kept.
    c_.kbDelete();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("既存条件単価ﾃﾞｰﾀがあります"));
    ASSERT_EQ(JKTEditCom::DeleteJkt(c_.jkdPath(), 1), 0);
    // The table was deleted directly in the file, so another class is selected and then this one
    // again to have the lists read anew. With the conditional table gone, the numeric table is the
    // next thing that blocks the deletion.
    click(1, QStringLiteral("埋戻し工"));
    click(1, QStringLiteral("掘削工"));
    c_.kbDelete();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("既存数値式表ﾃﾞｰﾀがあります"));

    click(1, QStringLiteral("法面保護工"));
    messages.answer(vbNo);
    c_.kbDelete();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("法面保護工 を削除します"));
    // After No the entry is still there and still selected, so the same command can be repeated
    // with Yes.
    EXPECT_EQ(level(1).size(), 4);
    messages.answer(vbYes);
    c_.kbDelete();
    EXPECT_EQ(level(1), (QStringList{"埋戻し工", "掘削工", "運搬工"}));
    EXPECT_EQ(selected(0), QStringLiteral("土工")) << "the parent stays selected";

    // The stored classification is the one shown.
    CorvanSub::LoadKosyuBunrui();
    QStringList stored;
    // The rows come in stored order, one for each 中分類 of 土工, so the comparison checks the saved
    // order as well as the names.
    for (const auto& r : CorvanSub::KosyuBunrui())
        if (r.daiBunrui == u"土工")
            stored << r.chuBunrui;
    EXPECT_EQ(stored, (QStringList{"埋戻し工", "掘削工", "運搬工"}));
}

TEST_F(MainController, TablesAreDeletedAndMovedInTheirList)
{
    click(0, QStringLiteral("土工"));
    click(1, QStringLiteral("掘削工"));
    ScriptedMessages messages;
    c_.clickTable(1, 0);
    // OK is ready for whatever is asked, yet the table must stay, because a conditional table
    // still refers to it.
    messages.answer(vbOK);
    c_.deleteTable(1);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("この数値式表は次の条件単価表に指定されています\r\n\r\n掘削 : バックホウ"));
    EXPECT_EQ(tables(1).size(), 1);

    // Conditional tables go without a use test.
    c_.clickTable(0, 0);
    messages.answer(vbCancel);
    c_.deleteTable(0);
    EXPECT_EQ(tables(0).size(), 1);
    messages.answer(vbOK);
    c_.deleteTable(0);
    EXPECT_TRUE(tables(0).isEmpty());

    // Two tables under 運搬工: the second goes up.
    ASSERT_TRUE(db_.execute(QStringLiteral("UPDATE 条件単価表ヘッダ SET 大分類 = '土工', 中分類 = '運搬工', ツリー表示順 = 2 "
                                           "WHERE 管理番号 = 2"))
                    .ok());
    // The class is selected after the UPDATE, so the list is read with the table just filed there.
    // Its display order of 2 puts コンクリート打設 behind 土砂運搬.
    click(1, QStringLiteral("運搬工"));
    ASSERT_EQ(tables(0), (QStringList{"土砂運搬：ダンプトラック 10t積級", "コンクリート打設：人力打設"}));
    c_.clickTable(0, 1);
    // The selected table is already the last one, so moving it down beeps and changes nothing.
    // Moving it up swaps the two, and the selection follows it from index 1 to 0.
    c_.moveTable(false);
    EXPECT_EQ(beeps_, 1);
    c_.moveTable(true);
    EXPECT_EQ(tables(0), (QStringList{"コンクリート打設：人力打設", "土砂運搬：ダンプトラック 10t積級"}));
    EXPECT_EQ(c_.tableSel[0], 0);
}

TEST_F(MainController, SearchesMoveTheirPositionAndEnd)
{
    ScriptedMessages messages;
    // The second argument is 0 to search from the beginning, 1 for the next match and 2 for the
    // previous one.
    c_.searchKB(QStringLiteral("工"), 0);
    EXPECT_EQ(selected(0), QStringLiteral("土工"));
    EXPECT_EQ(c_.currentLevel, 1);
    // The search goes down before it goes on: after 土工 the next 工 is 掘削工 beneath it, not コンクリート工
    // beside it.
    c_.searchKB(QStringLiteral("工"), 1);
    EXPECT_EQ(selected(1), QStringLiteral("掘削工"));
    EXPECT_EQ(tables(0), QStringList{"掘削：バックホウ"});
    c_.searchKB(QStringLiteral("舗装"), 0);
    EXPECT_EQ(selected(0), QStringLiteral("舗装工"));
    EXPECT_EQ(messages.count(), 0);
    // By the second step at the latest no match is left. The end is reported and the order falls
    // back to -1, so there is no position to continue from.
    c_.searchKB(QStringLiteral("舗装"), 1);
    c_.searchKB(QStringLiteral("舗装"), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("検索が終了しました"));
    EXPECT_EQ(c_.kbSearchOrder, -1);

    // A table search selects the class that holds the match and then the table in it, so the user
    // sees the match in its place.
    c_.searchTable(QStringLiteral("運搬"), 0);
    EXPECT_EQ(selected(1), QStringLiteral("運搬工"));
    EXPECT_EQ(c_.tableSel[0], 0);
    EXPECT_EQ(c_.tableSearchKind, 1);

    c_.searchCode(QStringLiteral("a000000020"));
    EXPECT_EQ(selected(0), QStringLiteral("コンクリート工"));
    EXPECT_EQ(selected(1), QStringLiteral("無筋構造物"));
    EXPECT_EQ(c_.tableSel[0], 0);
    messages.clear();
    c_.searchCode(QStringLiteral("ZZZ"));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("指定対応コードの条件単価がみつかりません"));
}

// The editors are faked: each records what it was opened on and stores a
// table the way the real one does, so the lists show what a user would see.
class TableCommands : public MainController
{
protected:
    // The base class prepares the data first. Both sets of slots are saved before a fake goes in,
    // since TearDown has to put back what was there before this test.
    void SetUp() override
    {
        MainController::SetUp();
        savedOpeners_ = QuilletWindows::openers();
        savedSlots_ = Suchisiki::Dialogs();
        // Plays the window for the method conditions; false stands for Cancel, after which the
        // table editor must not open.
        QuilletWindows::openers().kohoJokenNew = [this](QWidget*, ClsKohoJoken& koho) {
            ++kohoRuns_;
            koho.Setteiflg = 0;
            return kohoAnswer_;
        };
        // Mode 1 is a new table, 2 a copy and 3 a modification. A new one has nothing to read, and
        // a modified one keeps its class and name. The last argument of WriteJkt is true for new
        // and copied tables and false for a table changed in place.
        QuilletWindows::openers().jktEdit = [this](QWidget*,
                                                   const QuilletWindows::JktEditRequest& r) {
            requests_.push_back(r);
            // The request is recorded even when the editor is to end without storing, so a test
            // can still see that it was opened.
            if (editorResult_ != 0)
                return editorResult_;
            ClsJKT table;
            if (r.mode != 1) {
                EXPECT_EQ(JKTEditCom::ReadJkt(r.dbName, r.kno, table), 0);
            }
            if (r.mode != 3) {
                table.DBunrui = r.bunrui[0];
                table.TBunrui = r.bunrui[1];
                table.SBunrui = r.bunrui[2];
                table.ABunrui = r.bunrui[3];
                table.TreeDispNo = r.treeDispNo;
                table.meisyo = QStringLiteral("新しい表");
                // The specification is the number of editor openings so far, so a list entry tells
                // which one stored it: 新しい表：1 came from the first and 新しい表：3 from the third.
                table.Kikaku = QString::number(requests_.size());
                table.Ksuryo = 1;
            }
            return JKTEditCom::WriteJkt(r.dbName, table, r.mode != 3);
        };
        Suchisiki::Dialogs().shape = [] { return -1; };
        Suchisiki::Dialogs().value = [](QString&) { return -1; };
        // The path handed in is recorded before it is replaced, which lets a test check the class
        // the picker starts from, even when it is cancelled.
        c_.classPicker = [this](std::array<QString, 4>& path) {
            pickerStart_ = path;
            if (!pickAnswer_)
                return false;
            path = pickTo_;
            return true;
        };
    }
    // The slots outlive the test while the fakes capture this fixture; left in place, they would
    // run on an object already destroyed.
    void TearDown() override
    {
        QuilletWindows::openers() = savedOpeners_;
        Suchisiki::Dialogs() = savedSlots_;
    }

    QuilletWindows::Openers savedOpeners_;
    Suchisiki::DialogSlots savedSlots_;
    std::vector<QuilletWindows::JktEditRequest> requests_;
    // 0 lets the fake editor store its table; any other value is returned at once, like an editor
    // closed without saving.
    qint32 editorResult_ = 0;
    bool kohoAnswer_ = true;
    int kohoRuns_ = 0;
    bool pickAnswer_ = true;
    std::array<QString, 4> pickTo_;
    std::array<QString, 4> pickerStart_;
};

// Commands 0, 1 and 2 are new, modify and copy for conditional tables, and 4, 5 and 6 the same for
// numeric ones. They depend on windows that others install, while 3 and 7 do not.
TEST_F(TableCommands, AvailableOnlyWithTheirWindows)
{
    EXPECT_TRUE(JktMainController::tableCommandAvailable(0));
    EXPECT_TRUE(JktMainController::tableCommandAvailable(6));
    QuilletWindows::openers().jktEdit = nullptr;
    Suchisiki::Dialogs().shape = nullptr;
    for (int button : {0, 1, 2, 4, 5, 6})
        EXPECT_FALSE(JktMainController::tableCommandAvailable(button)) << button;
    EXPECT_TRUE(JktMainController::tableCommandAvailable(3));
    EXPECT_TRUE(JktMainController::tableCommandAvailable(7));
}

TEST_F(TableCommands, NewModifyAndCopyOpenTheEditorAndSelectWhatWasStored)
{
    click(0, QStringLiteral("土工"));
    click(1, QStringLiteral("掘削工"));
    ScriptedMessages messages;

    // 新規作成: the method conditions first; cancelling them opens nothing.
    kohoAnswer_ = false;
    c_.tableCommand(0);
    EXPECT_EQ(kohoRuns_, 1);
    EXPECT_TRUE(requests_.empty());
    kohoAnswer_ = true;
    c_.tableCommand(0);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].mode, 1);
    EXPECT_EQ(requests_[0].bunrui[1], QStringLiteral("掘削工"));
    EXPECT_EQ(requests_[0].treeDispNo, 2) << "after the one table filed there";
    ASSERT_TRUE(requests_[0].kohoJoken);
    EXPECT_EQ(tables(0), (QStringList{"掘削：バックホウ", "新しい表：1"}));
    EXPECT_EQ(c_.tableSel[0], 1) << "the new table, last in its class, is selected";
    EXPECT_EQ(c_.tableSel[1], -1);

    // 修正 keeps the selected index.
    c_.clickTable(0, 0);
    c_.tableCommand(1);
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_[1].mode, 3);
    EXPECT_EQ(c_.tableSel[0], 0);

    // 複写後修正: the picker starts at the current class; cancelling it
    // opens nothing.
    pickAnswer_ = false;
    c_.tableCommand(2);
    EXPECT_EQ(pickerStart_[0], QStringLiteral("土工"));
    EXPECT_EQ(pickerStart_[1], QStringLiteral("掘削工"));
    EXPECT_EQ(requests_.size(), 2u);

    // Copied into another class: that class is selected with the copy.
    pickAnswer_ = true;
    pickTo_ = {QStringLiteral("土工"), QStringLiteral("運搬工"), {}, {}};
    c_.clickTable(0, 0);
    // Read before the command runs, because afterwards tables[0] holds the tables of 運搬工, the
    // class copied into.
    const qint32 source = c_.tables[0][0].kno;
    c_.tableCommand(2);
    ASSERT_EQ(requests_.size(), 3u);
    EXPECT_EQ(requests_[2].mode, 2);
    EXPECT_EQ(requests_[2].kno, source);
    EXPECT_EQ(requests_[2].bunrui[1], QStringLiteral("運搬工"));
    EXPECT_EQ(selected(1), QStringLiteral("運搬工"));
    ASSERT_EQ(c_.tables[0].size(), 2);
    // The copy is filed behind the table already in 運搬工, so it is selected at index 1.
    EXPECT_EQ(c_.tableSel[0], 1);
    EXPECT_EQ(tables(0).last(), QStringLiteral("新しい表：3"));
    EXPECT_EQ(messages.count(), 0);

    // An editor closed without saving leaves the lists alone.
    editorResult_ = -1;
    c_.clickTable(0, 0);
    c_.tableCommand(1);
    EXPECT_EQ(c_.tableSel[0], 0);
}

TEST_F(TableCommands, NumericTablesGoThroughTheEntryWithTheirModes)
{
    // Suchisiki::Mode is shared state, so it is read at the moment a dialog is asked for. New,
    // modify and copy give 0, 2 and 1 here, not the 1, 3 and 2 of the conditional table editor.
    // Three entries in all also show that each command reached one dialog.
    QStringList modes;
    Suchisiki::Dialogs().shape = [&modes] {
        modes << Suchisiki::Mode;
        return -1;
    };
    Suchisiki::Dialogs().value = [&modes](QString&) {
        modes << Suchisiki::Mode;
        return -1;
    };
    click(0, QStringLiteral("土工"));
    click(1, QStringLiteral("掘削工"));
    c_.tableCommand(4);
    c_.clickTable(1, 0);
    c_.tableCommand(5);
    pickTo_ = {QStringLiteral("舗装工"), {}, {}, {}};
    c_.clickTable(1, 0);
    c_.tableCommand(6);
    EXPECT_EQ(modes, (QStringList{"0", "2", "1"}));
    EXPECT_EQ(pickerStart_[1], QStringLiteral("掘削工"));
}

} // namespace
