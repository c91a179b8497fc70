// The history combo boxes of the library's editors, driven as a user drives
// them: keys typed into the combo box itself, the focus moved on by Tab,
// Enter or a click into another control of the active window.

#include "EditorTesting.h"
#include "FormTesting.h"
#include "HistoryBoxScript.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/ui/frmVrkEq.h"
#include "pricelib/ui/frmVrkGyo.h"
#include "pricelib/ui/frmVrkKisotan.h"
#include "pricelib/ui/frmVrkPrtHyomeiFootInp2.h"
#include "pricelib/ui/frmVrkSekou.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace libraryhistory {

using namespace formtesting;

// CSeqFile numbers its entries from 1, so the loop includes GetCount itself; a count of 0 gives an
// empty list.
QStringList linesOf(const CSeqFile& list)
{
    QStringList lines;
    for (qint32 i = 1; i <= list.GetCount(); ++i)
        lines << list.List(i);
    return lines;
}

// Reads into a new CSeqFile, so the answer comes from the disk and not from a list changed in
// memory. The result of Read is dropped: a test that cares whether the file exists has to check
// that itself, as the footer test does.
QStringList fileLines(const QString& path)
{
    CSeqFile file;
    file.Filename(path);
    (void)file.Read();
    return linesOf(file);
}

// One history box of one editor: what is typed, what the box keeps of it,
// and whether Enter moves on (the formula dialog's Enter is its OK button's).
struct LibraryBox
{
    // Compared by name in open and history. open takes any name it does not know for frmVrkEq, so
    // a new editor needs a branch of its own there.
    const char* window;
    // Object name of the combo box in the dialog; history also uses it to tell the unit list from
    // the remark list.
    const char* box;
    QString typed;
    // The same as typed in each row of the table below, so the tests require the box to leave case
    // and character width alone.
    QString kept;
    bool enterMovesOn;
};

// The texts fit their boxes: ton-km/day has 10 single-byte characters and fills the 10 bytes of a
// unit exactly, while ｍ２・日 takes 4 × 2 = 8.
const QList<LibraryBox>& libraryBoxes()
{
    static const QList<LibraryBox> boxes = {
        {"frmVrkSekou", "cboTani", QStringLiteral("ton-km/day"), QStringLiteral("ton-km/day"),
         true},
        {"frmVrkSekou", "cboTekiyou", QStringLiteral("夜間施工"), QStringLiteral("夜間施工"), true},
        {"frmVrkGyo", "cboTani", QStringLiteral("ｍ２・日"), QStringLiteral("ｍ２・日"), true},
        {"frmVrkGyo", "cboTekiyou", QStringLiteral("市場単価"), QStringLiteral("市場単価"), true},
        {"frmVrkKisotan", "cboTani", QStringLiteral("袋"), QStringLiteral("袋"), true},
        {"frmVrkKisotan", "cboTekiyou", QStringLiteral("刊行物"), QStringLiteral("刊行物"), true},
        {"frmVrkEq", "cboSiki", QStringLiteral("#1_K*2"), QStringLiteral("#1_K*2"), false},
    };
    return boxes;
}

// Owns what the editors borrow by pointer: the two history lists, kit and sekou. As members they
// outlive the dialogs, which are local to the test bodies.
class LibraryHistoryTest : public ::testing::Test
{
protected:
    // Tests that open several editors call reset again for each one, or the words saved by the one
    // before would still be in the lists and files.
    void SetUp() override { reset(); }

    // Histories of a few words each, on disk and in memory.
    void reset()
    {
        // Emptied first, because Add would otherwise extend the words of the previous case and
        // Save would write them all.
        tani.Clear();
        tekiyou.Clear();
        tani.Filename(folders.workDir() + QStringLiteral("/TaniMei.tb"));
        tekiyou.Filename(folders.workDir() + QStringLiteral("/tekiyo.tb"));
        for (const char* unit : {"m3", "m2", "kg"})
            tani.Add(QString::fromUtf8(unit));
        for (const char* remark : {"現場", "設計"})
            tekiyou.Add(QString::fromUtf8(remark));
        // Saved before an editor opens, so that memory and disk hold the same words at the start.
        ASSERT_EQ(tani.Save(), 0);
        ASSERT_EQ(tekiyou.Save(), 0);
        // The formula history is reached through the folder and not through a list: frmVrkEq gets
        // TableDir, and its file has to be there with its one entry.
        CSeqFile siki;
        siki.Filename(sikiPath());
        siki.Add(QStringLiteral("#1_K*0.05"));
        ASSERT_EQ(siki.Save(), 0);

        sekou.CODE = QStringLiteral("A0010");
        sekou.Name = QStringLiteral("コンクリート");
        sekou.amount = QStringLiteral("1");
        // Row 1 carries 2 and 1000, which give the total 2000 set below. Row 2, 諸雑費, has neither
        // figure and is the one the formula dialog is opened on.
        sekou.gyo = {editortesting::row({}, QStringLiteral("砂"), QStringLiteral("2"),
                                        QStringLiteral("1000")),
                     editortesting::row({}, QStringLiteral("諸雑費"), {}, {})};
        sekou.gyo[0].total = QStringLiteral("2000");
    }

    QString sikiPath() const { return folders.workDir() + QStringLiteral("/siki.tb"); }

    // The editor opened for editing, shown on the active desktop.
    std::unique_ptr<QDialog> open(const QString& window)
    {
        std::unique_ptr<QDialog> dialog;
        if (window == QLatin1String("frmVrkSekou")) {
            auto w = std::make_unique<Melwick::frmVrkSekou>();
            w->dat = sekou;
            // The copy in the dialog keeps just the first row; the fixture's own sekou still has
            // both for the other editors.
            w->dat.gyo = {sekou.gyo[0]};
            w->EditFlag = 1;
            w->kit = &kit;
            w->Tani = &tani;
            w->h_tekiyou = &tekiyou;
            w->TableDir = folders.workDir();
            dialog = std::move(w);
        } else if (window == QLatin1String("frmVrkGyo")) {
            auto w = std::make_unique<Melwick::frmVrkGyo>();
            w->Sekou = sekou;
            // The row and its number belong together: gyo[0] is row 1, as row numbers start at 1
            // and indexes at 0.
            w->gyou = sekou.gyo[0];
            w->GyouNo = 1;
            w->EditFlag = 1;
            w->kit = &kit;
            // The row editor adds its words to these lists themselves, which is why history looks
            // for them in memory.
            w->Tani = &tani;
            w->h_tekiyou = &tekiyou;
            dialog = std::move(w);
        } else if (window == QLatin1String("frmVrkKisotan")) {
            auto w = std::make_unique<Melwick::frmVrkKisotan>();
            w->dat.CODE = QStringLiteral("T0010");
            w->dat.Name = QStringLiteral("セメント");
            w->dat.tanka = QStringLiteral("800");
            w->EditFlag = 1;
            w->kit = &kit;
            w->Tani = &tani;
            w->h_tekiyou = &tekiyou;
            dialog = std::move(w);
        } else {
            // The formula editor gets sekou by pointer, so it works on the fixture's object, and
            // row 2 is 諸雑費.
            auto w = std::make_unique<Melwick::frmVrkEq>();
            w->Sekou = &sekou;
            w->kit = &kit;
            w->GyouNo = 2;
            w->TableDir = folders.workDir();
            dialog = std::move(w);
        }
        dialog->show();
        dialog->activateWindow();
        // Keys and focus changes need an active window. EXPECT is used because ASSERT cannot
        // return from a function that has a return value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    // What the editor's history holds once OK has done its part: the file
    // for the editors that write it, the list handed back for the row editor
    // (its opener writes it).
    QStringList history(const LibraryBox& c)
    {
        const QString window = QString::fromLatin1(c.window);
        const bool unit = qstrcmp(c.box, "cboTani") == 0;
        // Decided before unit is looked at: cboSiki is not cboTani and would otherwise be taken
        // for a remark box.
        if (window == QLatin1String("frmVrkEq"))
            return fileLines(sikiPath());
        if (window == QLatin1String("frmVrkGyo"))
            return linesOf(unit ? tani : tekiyou);
        // Filename without an argument gives back the path set in reset, the file the editor was
        // expected to write.
        return fileLines(unit ? tani.Filename() : tekiyou.Filename());
    }

    TestFolders folders;
    ScriptedMessages messages;
    CVrkKitei kit;
    CSeqFile tani;
    CSeqFile tekiyou;
    CSekou sekou;
};

} // namespace libraryhistory

using namespace libraryhistory;

// Follows one word through three stages: typing changes the text alone, Tab puts the word on top
// of the items, and OK writes it out. The items noted before typing are the expected remainder at
// both later stages.
TEST_F(LibraryHistoryTest, ATypedWordJoinsTheHistoryOnLeavingAndOkWritesIt)
{
    for (const LibraryBox& c : libraryBoxes()) {
        SCOPED_TRACE(std::string(c.window) + "/" + c.box);
        reset();
        std::unique_ptr<QDialog> dialog = open(QString::fromLatin1(c.window));
        auto* box = child<QComboBox>(dialog.get(), c.box);
        const QStringList before = itemsOf(*box);

        typeIntoCombo(box, c.typed);
        EXPECT_EQ(box->currentText(), c.kept);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(box->hasFocus()) << "Tab moves on";
        EXPECT_EQ(itemsOf(*box), QStringList{c.kept} + before)
            << "the word joins the top of the list when the box is left";

        click(dialog.get(), "cmdOK");
        EXPECT_FALSE(dialog->isVisible()) << messages.lastPrompt().toStdString();
        // value and mid tolerate a list that is too short, so a history that was not written fails
        // the comparison instead of reading past the end.
        EXPECT_EQ(history(c).value(0), c.kept);
        EXPECT_EQ(history(c).mid(1), before) << "the older words stay, in their order";
    }
}

// Where Enter moves on, one more key is sent to whatever has the focus. If the box still took it,
// its text would no longer equal the kept word.
TEST_F(LibraryHistoryTest, EnterInAHistoryBoxMovesOnWithTheWordOrPressesTheDefaultButton)
{
    for (const LibraryBox& c : libraryBoxes()) {
        SCOPED_TRACE(std::string(c.window) + "/" + c.box);
        reset();
        std::unique_ptr<QDialog> dialog = open(QString::fromLatin1(c.window));
        auto* box = child<QComboBox>(dialog.get(), c.box);
        typeIntoCombo(box, c.typed);
        QTest::keyClick(box, Qt::Key_Return);
        if (c.enterMovesOn) {
            EXPECT_TRUE(dialog->isVisible());
            // The combo box and the line edit inside it are separate widgets, and the focus on
            // either would mean that Enter had not moved on.
            EXPECT_NE(QApplication::focusWidget(), box);
            EXPECT_NE(QApplication::focusWidget(), box->lineEdit());
            typeText(QApplication::focusWidget(), QStringLiteral("1"));
            EXPECT_EQ(box->currentText(), c.kept) << "the next key goes to the next control";
            EXPECT_EQ(box->itemText(0), c.kept);
            dialog->close();
        } else {
            EXPECT_FALSE(dialog->isVisible()) << "Enter is the OK button's";
            // Enter is the one key pressed after the word, with no Tab before it, so this press
            // alone must both take the word into the history and write it.
            EXPECT_EQ(history(c).value(0), c.kept);
        }
    }
}

// The unit is 10 bytes, the remark 80: the limit holds for what is typed
// into the combo box.
TEST_F(LibraryHistoryTest, TypingStopsAtTheBoxesByteLimit)
{
    const struct
    {
        const char* window;
        const char* box;
        int bytes;
    } cases[] = {{"frmVrkSekou", "cboTani", 10},   {"frmVrkSekou", "cboTekiyou", 80},
                 {"frmVrkGyo", "cboTani", 10},     {"frmVrkGyo", "cboTekiyou", 80},
                 {"frmVrkKisotan", "cboTani", 10}, {"frmVrkKisotan", "cboTekiyou", 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + "/" + c.box);
        reset();
        std::unique_ptr<QDialog> dialog = open(QString::fromLatin1(c.window));
        auto* box = child<QComboBox>(dialog.get(), c.box);
        // With 10 bytes, four 工 take 8, "ab" fills the remaining 2 and the last 工 finds no room;
        // with 80 it is 39 × 2 + 2. A limit counted in characters would let that last 工 in.
        typeIntoCombo(box, QString(c.bytes / 2 - 1, u'工') + QStringLiteral("ab工"));
        EXPECT_EQ(box->currentText(), QString(c.bytes / 2 - 1, u'工') + QStringLiteral("ab"));
        dialog->close();
    }
}

// Lists the editors could not read stay on disk: OK never writes an empty box
// over them.
TEST_F(LibraryHistoryTest, OkNeverWritesAnEmptyBoxOverItsFile)
{
    // These two editors take both lists and write both files on OK; the row editor leaves the
    // writing to its opener.
    for (const char* window : {"frmVrkSekou", "frmVrkKisotan"}) {
        SCOPED_TRACE(window);
        reset();
        // Clearing after reset empties the lists in memory while the files keep their words, the
        // same state as after a failed read. The paths stay set, and the checks below use them.
        tani.Clear();
        tekiyou.Clear();
        std::unique_ptr<QDialog> dialog = open(QString::fromLatin1(window));
        EXPECT_EQ(child<QComboBox>(dialog.get(), "cboTani")->count(), 0);
        click(dialog.get(), "cmdOK");
        EXPECT_FALSE(dialog->isVisible()) << messages.lastPrompt().toStdString();
        EXPECT_EQ(fileLines(tani.Filename()), (QStringList{"m3", "m2", "kg"}));
        EXPECT_EQ(fileLines(tekiyou.Filename()), (QStringList{"現場", "設計"}));
    }
}

// The library's 表名・フッタ設定: a footer typed is cut to 50 bytes and joins
// the history when the box is left or the dialog closed while it is being
// typed; every close writes the history, and makes a missing file.
TEST_F(LibraryHistoryTest, FootersJoinTheHistoryAndEveryCloseWritesIt)
{
    // A folder of its own with no history in it, so the first close has to create the file.
    const QString client = folders.workDir() + QStringLiteral("/client");
    ASSERT_TRUE(QDir().mkpath(client));
    Melwick::frmVrkPrtHyomeiFootInp2 form;
    form.TbPathC = client;
    form.Cini = client + QStringLiteral("/vrk5cli.ini");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    historyscript::pressEscape();
    EXPECT_TRUE(QFile::exists(form.historyPath())) << "closing makes the file";
    EXPECT_TRUE(fileLines(form.historyPath()).isEmpty());

    // The second dialog starts from a history with one word, to show that new footers go in front
    // and the old one is kept.
    CSeqFile footers;
    footers.Filename(form.historyPath());
    footers.Add(QStringLiteral("既存"));
    ASSERT_EQ(footers.Save(), 0);
    Melwick::frmVrkPrtHyomeiFootInp2 again;
    again.TbPathC = client;
    again.Cini = form.Cini;
    again.show();
    again.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    auto* box = child<QComboBox>(&again, "cboFooter");
    // The script gets the 50-byte limit and the way to close, and returns the words in the order
    // the file must list them ahead of the older one.
    const QStringList typed = historyscript::typeLeaveAndClose(box, 50, historyscript::pressEscape);
    EXPECT_EQ(fileLines(again.historyPath()), typed + QStringList{QStringLiteral("既存")});
}
