#include "BoxMending.h"
#include "FormTesting.h"
#include "ModalMessages.h"
#include "apps/Ostrel/formatedit/FormatEditorSession.h"
#include "apps/Ostrel/formatedit/frmHaiti.h"
#include "apps/Ostrel/formatedit/frmHeader.h"
#include "apps/Ostrel/formatedit/frmHyoSet.h"
#include "apps/Ostrel/formatedit/frmPitchInp.h"
#include "apps/Ostrel/formatedit/frmPropertySet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The format editor's figure boxes (配置, ヘッダ, 表設定, 方眼間隔) refuse a
// figure where they are left. The message is answered in the programs' own
// box, which takes the keyboard; the keyboard is to be back in the refused
// box then, so that what the user types next mends it rather than the
// control the Tab or the click was going to.
namespace ostrelboxmend {

using formtesting::child;

class OstrelBoxMend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EditorSettings& d = session.settings;
        d.textName = QStringLiteral("ＭＳ Ｐ明朝");
        d.textSize = 11;
        d.gridPitch = 10;
        header.HHeight = 4;
        header.TName = QStringLiteral("ＭＳ ゴシック");
        header.TSize = 12;
        format.HyoSet2.Gyosu = 12;
    }

    FormatEditorSession session;
    ModalMessages messages;
    frmPropertySet properties{session};
    OstrelEdit::Placement placement{OstrelSub2::kGraph, 0, 10, 50, 50, 30, 0};
    FmtHeadFoot header;
    FmtRecord format;
};

TEST_F(OstrelBoxMend, EachFigureDialogGivesTheKeyboardBackToTheBoxItRefused)
{
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> open;
        const char* box;
        // Clicked to leave the box the other way; none where it is the
        // dialog's only box.
        const char* elsewhere;
        QString refused;
        QString refusal;
        QString mend;
        QString mended;
    } mends[] = {
        {"配置", [this] { return std::make_unique<frmHaiti>(session, placement); }, "txtX", "txtY",
         QStringLiteral("abc"), QStringLiteral("Xが数値ではありません"), QStringLiteral("12.5"),
         QStringLiteral("12.5")},
        {"ヘッダ", [this] { return std::make_unique<frmHeader>(header, properties); }, "txtHeight",
         "txtName", QStringLiteral("1/2"), QStringLiteral("高さが数値ではありません"),
         QStringLiteral("5"), QStringLiteral("5.0")},
        {"表設定", [this] { return std::make_unique<frmHyoSet>(format, properties); }, "txtRows",
         "txtOuter", QStringLiteral("x"), QStringLiteral("１頁データ行数が数値ではありません"),
         QStringLiteral("15"), QStringLiteral("15")},
        {"方眼間隔", [this] { return std::make_unique<frmPitchInp>(session); }, "txtPitch", nullptr,
         QStringLiteral("a"), QStringLiteral("方眼間隔が数値ではありません"), QStringLiteral("12"),
         QStringLiteral("12")},
    };
    for (const auto& m : mends) {
        for (const bool byClick : {false, true}) {
            if (byClick && !m.elsewhere)
                continue;
            SCOPED_TRACE(std::string(m.name) +
                         (byClick ? ", left with a click" : ", left with Tab"));
            const std::unique_ptr<QDialog> dialog = m.open();
            ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*dialog));
            auto* box = child<QLineEdit>(dialog.get(), m.box);
            if (byClick) {
                boxmending::expectTheMendLandsInTheBoxLeftByAClick(
                    box, child<QLineEdit>(dialog.get(), m.elsewhere), messages, m.refused,
                    m.refusal, m.mend, m.mended);
            } else {
                boxmending::expectTheMendLandsInTheRefusedBox(box, messages, m.refused, m.refusal,
                                                              m.mend, m.mended);
            }
            dialog->reject();
        }
    }
}

// ﾌﾟﾛﾊﾟﾃｨ設定's size, which is no number, left by a click on 太字 or by the
// wheel over 線の太さ: the size refuses once, the keyboard is back in it, and
// the click or the turn does nothing else, whether the click's release came
// or the message box took it. 太字 was switched, or left drawn pressed, as if
// no size had been refused.
TEST_F(OstrelBoxMend, ASizeRefusedByAClickOrTheWheelElsewhereHoldsThatClick)
{
    formtesting::whenModal([this](QDialog* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        auto* size = child<QComboBox>(d, "cboSize");
        auto* bold = child<QCheckBox>(d, "chkBold");
        const QString refusal = QStringLiteral("ﾌｫﾝﾄｻｲｽﾞが数値ではありません");
        for (const bool releaseLost : {false, true}) {
            SCOPED_TRACE(releaseLost ? "the release lost" : "a click");
            messages.clear();
            QTest::mouseClick(size->lineEdit(), Qt::LeftButton);
            size->lineEdit()->selectAll();
            formtesting::typeText(size, QStringLiteral("1x"));
            const bool wasBold = bold->isChecked();
            if (releaseLost)
                QTest::mousePress(bold, Qt::LeftButton);
            else
                QTest::mouseClick(bold, Qt::LeftButton);
            ModalMessages::settle();
            EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
            EXPECT_EQ(messages.lastPrompt(), refusal);
            EXPECT_EQ(bold->isChecked(), wasBold);
            EXPECT_FALSE(bold->isDown());
            EXPECT_TRUE(boxmending::keyboardIn(size->lineEdit())) << keyboardHolder().toStdString();
            formtesting::typeText(QApplication::focusWidget(), QStringLiteral("12"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ModalMessages::settle();
        }
        boxmending::expectTheWheelOverTheListDoesNothingElse(
            size->lineEdit(), child<QComboBox>(d, "lstWidth"), messages, QStringLiteral("1x"),
            refusal, QStringLiteral("14"), QStringLiteral("14"));
        d->reject();
    });
    properties.showForElement();
}

} // namespace ostrelboxmend
