// The history combo boxes of the job's unit-price editors (remarks,
// subcontractors), driven as a user drives them: keys typed into the combo
// box itself, the focus moved on by Tab or Enter, the window closed while a
// word is still being typed.

#include "../SekouFixture.h"
#include "FormTesting.h"
#include "HistoryBoxScript.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "TableHistory.h"
#include "design/core/CVrkKisoTan.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"
#include "platform/msg/MessageService.h"
#include "pricemaint/ui/frmVrkGaicyuSet.h"
#include "pricemaint/ui/frmVrkKisotanEdit.h"
#include "pricemaint/ui/frmVrkSekou.h"
#include "pricemaint/ui/frmVrkSekouGyoEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pricehistory {

using designfixture::jobConstruction;
using designfixture::jobRow;
using formtesting::child;

// One history box: the table its history is kept in (4 remarks, 8
// subcontractors) and the bytes a word is cut to when the box is left.
struct PriceBox
{
    const char* window;
    const char* box;
    int table;
    int bytes;
    int row; // the row the row editor edits
};

const QList<PriceBox>& priceBoxes()
{
    static const QList<PriceBox> boxes = {
        {"frmVrkSekou", "cboTekiyo", 4, 40, 0},
        {"frmVrkSekouGyoEdit", "cboTekiyoK", 4, 40, 2},
        {"frmVrkSekouGyoEdit", "cboTekiyoF", 4, 40, 3},
        {"frmVrkKisotanEdit", "cboTekiyo", 4, 40, 0},
        {"frmVrkGaicyuSet", "cboGyosyaMei", 8, 50, 0},
    };
    return boxes;
}

class PriceHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        prices.setFolders(doc);
        sekoufixture::fillChain(doc);
        ASSERT_EQ(doc.ReCalcSekouTan(0, doc.SekouTanGen[0]), 0);
        CGyo machine = jobRow(QStringLiteral("QS0001"), QStringLiteral("2"), QStringLiteral("500"));
        machine.Name = QStringLiteral("損料");
        CGyo free = jobRow(QString(), QStringLiteral("3"), QStringLiteral("10"));
        free.Name = QStringLiteral("運搬費");
        price =
            jobConstruction(QStringLiteral("C1"), QStringLiteral("1"),
                            {jobRow(QStringLiteral("Z0001"), QStringLiteral("1")), machine, free});
        basic = doc.KisoTanGen[0];
    }

    // The window of the box, shown and active, and how a user closes it.
    QWidget* openWindowOf(const PriceBox& c)
    {
        const QString name = QString::fromLatin1(c.window);
        if (name == QLatin1String("frmVrkSekou")) {
            auto* form = new frmVrkSekou(nullptr, windows);
            form->sekkei = &doc;
            form->FirstTankaIdx = 1;
            shown_.reset(form);
            close_ = [this, form] {
                // What was typed is kept, not the unit price.
                messages.answer(vbNo);
                form->close();
            };
        } else if (name == QLatin1String("frmVrkSekouGyoEdit")) {
            auto* editor = new frmVrkSekouGyoEdit(nullptr, windows);
            editor->sekkei = &doc;
            editor->tanka = &price;
            editor->CurRow = c.row;
            shown_.reset(editor);
            close_ = historyscript::pressEscape;
        } else if (name == QLatin1String("frmVrkKisotanEdit")) {
            auto* dialog = new frmVrkKisotanEdit(nullptr, windows);
            dialog->kisotan = &basic;
            shown_.reset(dialog);
            close_ = historyscript::pressEscape;
        } else {
            shown_ = std::make_unique<frmVrkGaicyuSet>();
            close_ = historyscript::pressEscape;
        }
        shown_->show();
        QApplication::setActiveWindow(shown_.get());
        shown_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown_.get()));
        return shown_.get();
    }

    static TblList& tableOf(int kind)
    {
        return kind == 4 ? VrkDec::gTekiyoTbl : VrkDec::gGyosyaTbl;
    }

    ProgramState state;
    ScriptedMessages messages;
    designfixture::PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
    CVrkSekouTan price;
    CVrkKisoTan basic;
    SekkeiWindows windows;
    std::unique_ptr<QWidget> shown_;
    std::function<void()> close_;
};

} // namespace pricehistory

using namespace pricehistory;

TEST_F(PriceHistoryTest, TypedWordsJoinTheHistoryByTabEnterOrClosingAndAreWrittenOnClosing)
{
    for (const PriceBox& c : priceBoxes()) {
        SCOPED_TRACE(std::string(c.window) + "/" + c.box);
        tablehistory::expectTypedWordsStored(
            c.table, tableOf(c.table), c.bytes,
            [&] { return child<QComboBox>(openWindowOf(c), c.box); }, [this] { close_(); });
    }
}

// A box that lost its list (the table could not be read at start-up) never
// writes the file empty.
TEST_F(PriceHistoryTest, AnEmptyBoxNeverEmptiesItsFile)
{
    for (const PriceBox& c : priceBoxes()) {
        SCOPED_TRACE(std::string(c.window) + "/" + c.box);
        tablehistory::storeThenLose(c.table, tableOf(c.table), {QStringLiteral("既存")});
        QWidget* shown = openWindowOf(c);
        close_();
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(tablehistory::stored(c.table), QStringList{QStringLiteral("既存")});
    }
}
