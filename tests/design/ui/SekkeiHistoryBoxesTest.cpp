// The history combo boxes of the design-document window and its dialogs,
// driven as a user drives them: keys typed into the combo box itself, the
// focus moved on by Tab or Enter, the window closed while a word is still
// being typed.

#include "FormTesting.h"
#include "HistoryBoxScript.h"
#include "ModalScript.h"
#include "SekkeiWindowFixture.h"
#include "TableHistory.h"
#include "base/ui/HistoryBox.h"
#include "design/core/CVrkCal.h"
#include "design/ui/window/frmVrkSekkeiEq.h"
#include "design/ui/window/frmVrkSekkeiGyoEdit.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"
#include "platform/msg/MessageService.h"
#include "tests/design/core/DesignFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace sekkeihistory {

using namespace formtesting;

const QString kSheet = QStringLiteral("1/1/1/1_");

// One history box: the table its history is kept in, the bytes a word is cut
// to when the box is left.
struct SekkeiBox
{
    const char* window;
    const char* box;
    int table;
    int bytes;
};

const QList<SekkeiBox>& sekkeiBoxes()
{
    static const QList<SekkeiBox> boxes = {
        {"frmVrkSekkeiMain", "cboTekiyo", 4, 40},     {"frmVrkSekkeiMain", "cboGyosyaMei", 8, 50},
        {"frmVrkSekkeiGyoEdit", "cboTekiyoT", 4, 40}, {"frmVrkSekkeiGyoEdit", "cboTekiyoS", 4, 40},
        {"frmVrkSekkeiGyoEdit", "cboTekiyoF", 4, 40}, {"frmVrkSekkeiEq", "cboSiki", 5, 255},
    };
    return boxes;
}

TblList& tableOf(int kind)
{
    return kind == 4 ? VrkDec::gTekiyoTbl : kind == 8 ? VrkDec::gGyosyaTbl : VrkDec::gSikiTbl;
}

class SekkeiHistoryTest : public SekkeiWindowTest
{
protected:
    // The window of the box, shown and active; close() closes it the way
    // its Part writes the history.
    QWidget* openWindowOf(const SekkeiBox& c)
    {
        const QString window = QString::fromLatin1(c.window);
        QWidget* shown = nullptr;
        if (window == QLatin1String("frmVrkSekkeiMain")) {
            VrkDec::gVariantMode = qstrcmp(c.box, "cboGyosyaMei") == 0 ? 1 : 0;
            open();
            select(kSheet);
            shown = this->window.get();
            close_ = [this] {
                // The document itself is not saved.
                if (this->window->state().flgDataChanged)
                    messages.answer(vbNo);
                this->window->close();
            };
        } else if (window == QLatin1String("frmVrkSekkeiGyoEdit")) {
            const int kind = c.box[9] == 'T' ? 1 : c.box[9] == 'S' ? 3 : 4;
            sheet_.Gen.gyo = {
                designfixture::row(kind, kind == 1 ? QStringLiteral("T0010") : QString(), 1)};
            auto* editor = new frmVrkSekkeiGyoEdit(nullptr, SekkeiWindows());
            editor->setAttribute(Qt::WA_DeleteOnClose);
            editor->sekkei = &doc_;
            editor->tanka = &sheet_;
            editor->CurRow = 1;
            shown = editor;
            close_ = historyscript::pressEscape;
        } else {
            record_ = RowFormulaRecord();
            EXPECT_TRUE(record_.setRowCount(1));
            record_.GyoNo = 1;
            auto* eq = new frmVrkSekkeiEq(record_);
            eq->setAttribute(Qt::WA_DeleteOnClose);
            shown = eq;
            close_ = historyscript::pressEscape;
        }
        shown->show();
        QApplication::setActiveWindow(shown);
        shown->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        return shown;
    }

    std::function<void()> close_;
    CVrkSekkei doc_;
    CVrkTanka sheet_;
    RowFormulaRecord record_;
};

} // namespace sekkeihistory

using namespace sekkeihistory;

TEST_F(SekkeiHistoryTest, TypedWordsJoinTheHistoryByTabEnterOrClosingAndAreWrittenOnClosing)
{
    for (const SekkeiBox& c : sekkeiBoxes()) {
        SCOPED_TRACE(std::string(c.window) + "/" + c.box);
        tablehistory::expectTypedWordsStored(
            c.table, tableOf(c.table), c.bytes,
            [&] { return child<QComboBox>(openWindowOf(c), c.box); }, [this] { close_(); });
        window.reset();
    }
}

// A box that lost its list (the table could not be read at start-up) never
// writes the file empty; the formula history the user cleared is written
// empty.
TEST_F(SekkeiHistoryTest, AnEmptyBoxNeverEmptiesItsFileButAClearedHistoryIsWritten)
{
    for (const SekkeiBox& c : sekkeiBoxes()) {
        SCOPED_TRACE(std::string(c.window) + "/" + c.box);
        tablehistory::storeThenLose(c.table, tableOf(c.table), {QStringLiteral("既存")});
        QWidget* shown = openWindowOf(c);
        close_();
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(tablehistory::stored(c.table), QStringList{QStringLiteral("既存")});
        window.reset();
    }

    VrkDec::gSikiTbl.Item = {QStringLiteral("#1_K")};
    QWidget* shown = openWindowOf(sekkeiBoxes().last());
    messages.answer(vbOK);
    click(shown, "cmdRirekiCls");
    EXPECT_EQ(child<QComboBox>(shown, "cboSiki")->count(), 0);
    close_();
    EXPECT_EQ(tablehistory::stored(5), QStringList());
}

// A remark typed in 行編集 joins the one remark list at once: the design
// window's own 摘要 box offers it, and closing the design window, with or
// without saving, writes the list with it rather than the list as the window
// found it at opening.
TEST_F(SekkeiHistoryTest, ARemarkTypedInTheRowEditorStaysWhenTheDesignWindowCloses)
{
    for (const int answer : {vbNo, vbYes}) {
        SCOPED_TRACE(answer == vbYes ? "saved" : "not saved");
        tablehistory::storeThenLose(4, VrkDec::gTekiyoTbl, {QStringLiteral("既存")});
        VrkDec::gTekiyoTbl.Item = {QStringLiteral("既存")};
        const QString word =
            answer == vbYes ? QStringLiteral("夜間施工") : QStringLiteral("二期工事");
        QWidget* main = openWindowOf(sekkeiBoxes().first());
        auto* own = child<QComboBox>(main, "cboTekiyo");
        window->ssT->setActiveCell(1, 1);
        ModalScript script;
        script.then([&word](QDialog* d) {
            auto* editor = qobject_cast<frmVrkSekkeiGyoEdit*>(d);
            ASSERT_NE(editor, nullptr);
            QApplication::setActiveWindow(editor);
            ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
            typeIntoCombo(editor->cboTekiyoF, word);
            QTest::keyClick(editor->cboTekiyoF, Qt::Key_Tab);
            EXPECT_EQ(editor->cboTekiyoF->itemText(0), word);
            editor->cmdOK[0]->click();
        });
        window->cmdTankaGyo[1]->click();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(itemsOf(*own), (QStringList{word, QStringLiteral("既存")}));

        messages.answer(answer);
        if (answer == vbYes) {
            // The fixture's other sheets hold figures their rows do not give:
            // stored as the rows give them.
            messages.answer(vbYes);
            messages.answer(vbNo); // no numbering
        }
        window->close();
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(tablehistory::stored(4), (QStringList{word, QStringLiteral("既存")}));
        window.reset();
    }
}
