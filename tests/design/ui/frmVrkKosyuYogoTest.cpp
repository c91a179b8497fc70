/*
 * Drives the term chart and its entry dialog with mouse and key events, on a real dictionary file
 * in the client folder. FormShow blocks while its dialog is open, so a test first hands whenModal
 * a callback, then calls FormShow; the callback works the dialog and has to see it closed. Message
 * boxes are answered by the scripted messages, which also keep the last prompt and title. What was
 * stored is checked by reading the file again, apart from what the dialog shows.
 */
#include "design/ui/frmVrkKosyuYogo.h"

#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using formtesting::child;
using formtesting::click;
using formtesting::typeText;
using formtesting::whenModal;

// Keeps the shown order and any duplicates, so a comparison checks both.
QStringList texts(const QListWidget* list)
{
    QStringList all;
    for (int row = 0; row < list->count(); ++row)
        all << list->item(row)->text();
    return all;
}

// A chart cell by the column of the syllabary and the vowel row.
void clickCell(QDialog* form, int column, int row)
{
    auto* chart = child<QTableWidget>(form, "tblKana");
    // The chart runs from right to left: syllabary column 0 (あ) is the last table column, and
    // column 1 (か) the one to its left.
    QTableWidgetItem* cell = chart->item(row, frmVrkKosyuYogo::Columns - 1 - column);
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, chart->visualItemRect(cell).center());
}

// Clicks the first item with this text, which matters where a term is listed twice. A text not
// found fails the test but does not stop it.
void clickItem(QListWidget* list, const QString& text, bool twice = false)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text) {
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            if (twice) {
                // The rest of a real double click.
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
            }
            // Leaves at once, because the click may have closed the form or refilled the list the
            // loop is walking.
            return;
        }
    }
    ADD_FAILURE() << "no item " << text.toStdString();
}

// Every test gets a new fixture, so the terms one test adds or deletes never reach another.
class KosyuYogoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialogs are not told this path: they look for the dictionary in the client folder
        // themselves, so the file name has to match.
        path = state.clientDir() + QStringLiteral("/KosyuYogo.tb");
        auto database = db::Database::create(path);
        ASSERT_TRUE(database.ok());
        // The rows are out of reading order on purpose, so a sorted list can only come from the
        // dialog. They include plain, voiced and semi-voiced first letters, and 構造物工 twice for the
        // tests of duplicates.
        ASSERT_TRUE(
            database
                ->executeScript(QStringLiteral(
                    "CREATE TABLE 工種用語 (かな TEXT, 名称 TEXT);"
                    "INSERT INTO 工種用語 VALUES ('ぱいぷかるばーとこう', 'パイプカルバート工'),"
                    "('はいすいこう', '排水工'), ('ばしょうちこう', '場所打工'),"
                    "('かせつこう', '仮設工'), ('がーどれーるこう', 'ガードレール工'),"
                    "('きそこう', '基礎工'), ('ごがんこう', '護岸工'),"
                    "('こうぞうぶつこう', '構造物工'), ('こうぞうぶつこう', '構造物工'),"
                    "('やいたこう', '矢板工'), ('わくこう', '枠工'),"
                    "('あんきょこう', '暗渠工'), ('あしばこう', '足場工');"))
                .ok());
    }

    // Opens the file anew on each call, so it returns what is stored even while a dialog is open.
    // Each row reads as かな|名称, and duplicate rows stay separate. The file must exist.
    QStringList rows() const
    {
        auto database = db::Database::open(path);
        auto q = database->prepare(QStringLiteral("SELECT かな, 名称 FROM 工種用語 ORDER BY 1, 2"));
        QStringList all;
        while (q->next())
            all << q->text(0) + u'|' + q->text(1);
        return all;
    }

    ProgramState state;
    ScriptedMessages messages;
    QString path;
};

} // namespace

// Needs no dialog or dictionary, hence TEST and a suite name of its own: googletest does not allow
// TEST and TEST_F in one suite.
TEST(KosyuYogoChart, CellsStandForTheirLetters)
{
    struct Case
    {
        int column;
        int row;
        const char* kana;
        const char* letters;
    };
    // A cell stands for its letter and the voiced forms of it, so は gives はばぱ and き gives きぎ. The
    // gaps in や and わ, and positions off the chart such as column 10, column -1 or row 5, give
    // empty results.
    const Case cases[] = {
        {0, 0, "あ", "あ"},   {0, 4, "お", "お"},     {1, 0, "か", "かが"},   {1, 1, "き", "きぎ"},
        {2, 1, "し", "しじ"}, {3, 1, "ち", "ちぢ"},   {3, 2, "つ", "つづ"},   {3, 4, "と", "とど"},
        {4, 2, "ぬ", "ぬ"},   {5, 0, "は", "はばぱ"}, {5, 4, "ほ", "ほぼぽ"}, {6, 3, "め", "め"},
        {7, 0, "や", "や"},   {7, 1, "", ""},         {7, 2, "ゆ", "ゆ"},     {7, 3, "", ""},
        {7, 4, "よ", "よ"},   {8, 2, "る", "る"},     {9, 0, "わ", "わ"},     {9, 1, "", ""},
        {9, 2, "", ""},       {9, 3, "", ""},         {9, 4, "ん", "ん"},     {10, 0, "", ""},
        {-1, 0, "", ""},      {0, 5, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        EXPECT_EQ(frmVrkKosyuYogo::CellKana(c.column, c.row), QString::fromUtf8(c.kana));
        EXPECT_EQ(frmVrkKosyuYogo::CellLetters(c.column, c.row).join(QString()),
                  QString::fromUtf8(c.letters));
    }
}

TEST_F(KosyuYogoTest, CellsListTheTermsOfTheirLettersInReadingOrder)
{
    whenModal([&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "工種用語登録");
        EXPECT_FALSE(child<QPushButton>(form, "cmdSelect")->isVisible());
        EXPECT_EQ(child<QPushButton>(form, "cmdCancel")->text(), "閉じる");
        auto* list = child<QListWidget>(form, "lstYogo");
        // Opened on あ.
        EXPECT_EQ(texts(list), QStringList({"足場工", "暗渠工"}));
        // Nothing is selected yet, so there is no term to change or delete.
        for (const char* name : {"cmdEdit", "cmdDel"})
            EXPECT_FALSE(child<QPushButton>(form, name)->isEnabled()) << name;

        struct Case
        {
            int column;
            int row;
            QStringList names;
        };
        // The first letter is compared with its voicing: は, then ば, then ぱ. If voicing were
        // ignored, ぱいぷ would come before ばしょう, as い precedes し. Both copies of 構造物工 are listed,
        // and ん has no terms.
        const Case cases[] = {
            {5, 0, {"排水工", "場所打工", "パイプカルバート工"}},
            {1, 0, {"仮設工", "ガードレール工"}},
            {1, 1, {"基礎工"}},
            {1, 4, {"構造物工", "構造物工", "護岸工"}},
            {9, 0, {"枠工"}},
            {9, 4, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
            clickCell(form, c.column, c.row);
            EXPECT_EQ(texts(list), c.names);
        }
        // The empty cells of や and わ are no choice: the chart and the list
        // stay on か.
        clickCell(form, 1, 0);
        for (const auto& [column, row] : {std::pair{7, 1}, std::pair{7, 3}, std::pair{9, 2}}) {
            clickCell(form, column, row);
            // CurrentColumn counts as the syllabary does, from あ, so か is 1 wherever the table
            // draws it.
            auto* f = static_cast<frmVrkKosyuYogo*>(form);
            EXPECT_EQ(f->CurrentColumn(), 1);
            EXPECT_EQ(f->CurrentRow(), 0);
            EXPECT_EQ(texts(list), QStringList({"仮設工", "ガードレール工"}));
        }
        clickItem(list, "仮設工");
        EXPECT_TRUE(child<QPushButton>(form, "cmdEdit")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(form, "cmdDel")->isEnabled());
        click(form, "cmdCancel");
    });
    // Mode 0 is for maintaining the terms and returns an empty text even though one was selected.
    EXPECT_EQ(frmVrkKosyuYogo::FormShow(nullptr, 0), "");
}

TEST_F(KosyuYogoTest, PickModeReturnsTheTermAndCancelReturnsNothing)
{
    whenModal([&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "工種用語選択");
        EXPECT_EQ(child<QPushButton>(form, "cmdCancel")->text(), "ｷｬﾝｾﾙ");
        EXPECT_FALSE(child<QPushButton>(form, "cmdSelect")->isEnabled());
        clickCell(form, 3, 2); // つ: nothing
        clickCell(form, 7, 0);
        // No button is clicked after this: the double click alone has to choose the term and close
        // the form, or FormShow would not return.
        clickItem(child<QListWidget>(form, "lstYogo"), "矢板工", true);
    });
    EXPECT_EQ(frmVrkKosyuYogo::FormShow(nullptr, 1), "矢板工");

    whenModal([&](QDialog* form) {
        // A single click only selects. Cancelling afterwards must not return the selected term.
        clickItem(child<QListWidget>(form, "lstYogo"), "足場工");
        EXPECT_TRUE(child<QPushButton>(form, "cmdSelect")->isEnabled());
        click(form, "cmdCancel");
    });
    EXPECT_EQ(frmVrkKosyuYogo::FormShow(nullptr, 1), "");
}

TEST_F(KosyuYogoTest, EntryChecksTheReadingAndTheName)
{
    struct Case
    {
        const char* kana;
        const char* name;
        const char* message; // nullptr: saved
    };
    const char* missing = "未入力項目があります";
    const char* notKana = "入力が誤っています\nかなの最初の文字は必ずかなで入力して下さい";
    // Blank text counts as missing. The reading must then start with a full-size hiragana: カ,
    // small ぁ, a Latin letter, a kanji and katakana ン are refused, while ん passes. The last two
    // cases are saved, one of them with surrounding spaces to be trimmed.
    const Case cases[] = {
        {"", "工", missing},
        {"  ", "工", missing},
        {"こう", "  ", missing},
        {"カコウ", "工", notKana},
        {"ぁこう", "工", notKana},
        {"a", "工", notKana},
        {"工", "工", notKana},
        {"ンこう", "工", notKana},
        // The box takes no character that the code page cannot hold.
        {"ゔ", "工", missing},
        {" んこう ", " ん工 ", nullptr},
        {"あ", "亜", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kana);
        // Otherwise the prompt of the case before could satisfy this one.
        messages.clear();
        QString kana;
        QString name;
        whenModal([&](QDialog* entry) {
            EXPECT_EQ(entry->windowTitle(), "工種用語追加");
            typeText(child<QLineEdit>(entry, "txtKana"), QString::fromUtf8(c.kana));
            typeText(child<QLineEdit>(entry, "txtName"), QString::fromUtf8(c.name));
            click(entry, "cmdOK");
            // A refused entry keeps the dialog open for correction, so the callback has to cancel
            // it. A saved entry closes by itself.
            if (c.message) {
                EXPECT_TRUE(entry->isVisible());
                EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.message));
                EXPECT_EQ(messages.lastTitle(), "工種用語登録");
                click(entry, "cmdCancel");
            }
        });
        // Mode 0 adds a term. The result is true only when it was saved, and kana and name then
        // carry the trimmed texts back.
        EXPECT_EQ(frmVrkKosyuYogoTrk::FormShow(nullptr, 0, kana, name), c.message == nullptr);
        if (!c.message) {
            EXPECT_EQ(kana, QString::fromUtf8(c.kana).trimmed());
            EXPECT_EQ(name, QString::fromUtf8(c.name).trimmed());
            // The entry dialog writes the row itself; its caller only receives the texts.
            EXPECT_TRUE(rows().contains(kana + u'|' + name));
        }
    }
    // Both boxes take 20 characters.
    whenModal([&](QDialog* entry) {
        auto* box = child<QLineEdit>(entry, "txtName");
        typeText(box, QString(25, QChar(u'工')));
        EXPECT_EQ(box->text().size(), 20);
        click(entry, "cmdCancel");
    });
    QString kana;
    QString name;
    EXPECT_FALSE(frmVrkKosyuYogoTrk::FormShow(nullptr, 0, kana, name));
}

TEST_F(KosyuYogoTest, EntryKeysMoveBetweenTheBoxes)
{
    QString kana = QStringLiteral("きそこう");
    QString name = QStringLiteral("基礎工");
    whenModal([&](QDialog* entry) {
        EXPECT_EQ(entry->windowTitle(), "工種用語修正");
        entry->activateWindow();
        // A widget has the focus only in the active window, so the focus checks below depend on
        // this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(entry));
        auto* kanaBox = child<QLineEdit>(entry, "txtKana");
        auto* nameBox = child<QLineEdit>(entry, "txtName");
        EXPECT_EQ(kanaBox->text(), "きそこう");
        EXPECT_EQ(nameBox->text(), "基礎工");
        kanaBox->setFocus();
        // Return moves on to the next box instead of accepting the dialog.
        QTest::keyClick(kanaBox, Qt::Key_Return);
        EXPECT_TRUE(nameBox->hasFocus());
        QTest::keyClick(nameBox, Qt::Key_Up);
        EXPECT_TRUE(kanaBox->hasFocus());
        QTest::keyClick(kanaBox, Qt::Key_Down);
        EXPECT_TRUE(nameBox->hasFocus());
        QTest::keyClick(nameBox, Qt::Key_Down);
        EXPECT_TRUE(child<QPushButton>(entry, "cmdOK")->hasFocus());
        // Goes back to the name box to show that Return leads to OK just as Down did.
        nameBox->setFocus();
        QTest::keyClick(nameBox, Qt::Key_Return);
        auto* ok = child<QPushButton>(entry, "cmdOK");
        EXPECT_TRUE(ok->hasFocus());
        // Enter on the focused OK saves, as Space does.
        nameBox->setText("基礎工事");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        EXPECT_FALSE(entry->isVisible());
    });
    // Mode 1 changes an existing term: the two texts go in as the term to change and come back as
    // edited.
    EXPECT_TRUE(frmVrkKosyuYogoTrk::FormShow(nullptr, 1, kana, name));
    EXPECT_EQ(kana, "きそこう");
    EXPECT_EQ(name, "基礎工事");
}

TEST_F(KosyuYogoTest, ChangeMovesATermToItsNewCellAndAFailedChangeKeepsIt)
{
    // A name the database refuses, as a full or damaged disk would.
    {
        // The trigger fires on INSERT, so it catches a change only because the new row is written
        // by an insert. RAISE(ABORT) undoes just the failing statement, so an old row deleted
        // earlier in the same transaction would return only by a rollback.
        auto database = db::Database::open(path);
        ASSERT_TRUE(
            database
                ->executeScript(QStringLiteral(
                    "CREATE TRIGGER refuse BEFORE INSERT ON 工種用語 WHEN NEW.名称 = '失敗' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;"))
                .ok());
    }
    whenModal([&](QDialog* form) {
        auto* list = child<QListWidget>(form, "lstYogo");
        clickCell(form, 1, 0);
        clickItem(list, "仮設工");
        // Registered before the click on cmdEdit, since that click does not return until the entry
        // dialog has closed.
        whenModal([&](QDialog* entry) {
            auto* name = child<QLineEdit>(entry, "txtName");
            name->selectAll();
            typeText(name, "失敗");
            click(entry, "cmdOK");
            EXPECT_TRUE(entry->isVisible());
            EXPECT_EQ(messages.lastTitle(), "工種用語登録");
            click(entry, "cmdCancel");
        });
        click(form, "cmdEdit");
        // The refused change must leave both the stored row and the list as they were.
        EXPECT_TRUE(rows().contains("かせつこう|仮設工"));
        EXPECT_EQ(texts(list), QStringList({"仮設工", "ガードレール工"}));

        clickItem(list, "仮設工");
        whenModal([&](QDialog* entry) {
            auto* kana = child<QLineEdit>(entry, "txtKana");
            kana->selectAll();
            // Changing かせつこう to さわこう moves the term from the か cell to the さ cell.
            typeText(kana, "さわこう");
            click(entry, "cmdOK");
        });
        click(form, "cmdEdit");
        // The chart stays on か after the change, so the term disappears from this list and shows
        // up only when さ is clicked.
        EXPECT_EQ(texts(list), QStringList({"ガードレール工"}));
        clickCell(form, 2, 0);
        EXPECT_EQ(texts(list), QStringList({"仮設工"}));
        // Makes sure the selection checked below comes from the add and not from an earlier click.
        ASSERT_EQ(list->selectedItems().size(), 0);

        // An added term in the current cell comes back selected.
        whenModal([&](QDialog* entry) {
            typeText(child<QLineEdit>(entry, "txtKana"), "さぼうこう");
            typeText(child<QLineEdit>(entry, "txtName"), "砂防工");
            click(entry, "cmdOK");
        });
        click(form, "cmdAdd");
        EXPECT_EQ(texts(list), QStringList({"砂防工", "仮設工"})) << "さぼ before さわ";
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->selectedItems().first()->text(), "砂防工");
        click(form, "cmdCancel");
    });
    frmVrkKosyuYogo::FormShow(nullptr, 0);
    EXPECT_TRUE(rows().contains("さわこう|仮設工"));
    EXPECT_FALSE(rows().contains("かせつこう|仮設工"));
}

TEST_F(KosyuYogoTest, DeleteRemovesEveryCopyAfterTheQuestion)
{
    whenModal([&](QDialog* form) {
        auto* list = child<QListWidget>(form, "lstYogo");
        clickCell(form, 1, 4);
        clickItem(list, "構造物工");
        // The answer has to be set first, because the question is asked while the click on cmdDel
        // is still running.
        messages.answer(vbCancel);
        click(form, "cmdDel");
        EXPECT_EQ(messages.lastPrompt(), "選択されてる工種用語を削除します");
        EXPECT_EQ(messages.lastTitle(), "用語削除");
        // Cancelled, so both copies of 構造物工 and 護岸工 remain.
        EXPECT_EQ(list->count(), 3);

        messages.answer(vbOK);
        click(form, "cmdDel");
        // Only one copy was selected, but both go: the delete matches the term, not a single row.
        EXPECT_EQ(texts(list), QStringList({"護岸工"}));
        EXPECT_FALSE(child<QPushButton>(form, "cmdDel")->isEnabled());
        click(form, "cmdCancel");
    });
    frmVrkKosyuYogo::FormShow(nullptr, 0);
    EXPECT_FALSE(rows().join(u' ').contains("構造物工"));
}

TEST_F(KosyuYogoTest, AMissingDictionaryComesFromTheSeedOnce)
{
    // Takes away the dictionary that SetUp made.
    ASSERT_TRUE(QFile::remove(path));
    // Without a dictionary anywhere, reading reports and the list stays empty.
    whenModal([&](QDialog* form) {
        EXPECT_EQ(child<QListWidget>(form, "lstYogo")->count(), 0);
        click(form, "cmdCancel");
    });
    frmVrkKosyuYogo::FormShow(nullptr, 1);
    EXPECT_EQ(messages.lastPrompt(), "工種用語読取りエラーです");
    EXPECT_EQ(messages.lastTitle(), "工種用語");
    // Reading must not leave a new file behind: it would pass for the user's own dictionary, which
    // the seed does not replace.
    EXPECT_FALSE(QFile::exists(path));

    // The program's seed holds one: the client folder gets a copy.
    const QString seed = state.programDir() + QStringLiteral("/Vrk5cli-seed/KosyuYogo.tb");
    // SQLite creates the file but not the folders above it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(seed).absolutePath()));
    {
        auto database = db::Database::create(seed);
        ASSERT_TRUE(
            database
                ->executeScript(QStringLiteral("CREATE TABLE 工種用語 (かな TEXT, 名称 TEXT);"
                                               "INSERT INTO 工種用語 VALUES ('あぜこう', '畦工');"))
                .ok());
    }
    messages.clear();
    whenModal([&](QDialog* form) {
        // The form opens on あ and あぜこう starts with it, so the term shows without a click.
        EXPECT_EQ(texts(child<QListWidget>(form, "lstYogo")), QStringList{"畦工"});
        click(form, "cmdCancel");
    });
    frmVrkKosyuYogo::FormShow(nullptr, 1);
    // The messages were cleared above, so zero means the copy was made and read without any
    // report.
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(rows(), QStringList{"あぜこう|畦工"});

    // The copy is the user's from now on: the seed never replaces it.
    {
        // Empties the table but leaves the file in place: the file's presence, not its number of
        // terms, decides whether the seed is copied.
        auto database = db::Database::open(path);
        ASSERT_TRUE(database->execute(QStringLiteral("DELETE FROM 工種用語")).ok());
    }
    whenModal([&](QDialog* form) {
        EXPECT_EQ(child<QListWidget>(form, "lstYogo")->count(), 0);
        click(form, "cmdCancel");
    });
    frmVrkKosyuYogo::FormShow(nullptr, 1);
    EXPECT_TRUE(rows().isEmpty());
}
