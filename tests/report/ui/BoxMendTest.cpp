#include "BoxMending.h"
#include "FormTesting.h"
#include "ModalMessages.h"
#include "report/ui/PageOptForm.h"
#include "report/ui/frmVrkPrtOption.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// The print options' figure boxes refuse a figure where they are left. The
// message is answered in the programs' own box, which takes the keyboard; the
// keyboard is to be back in the refused box then, so that what the user
// types next mends it rather than the control the Tab or the click was going
// to.
namespace reportboxmend {

using formtesting::child;

// The page-number options kept nowhere: the form as both programs show it.
class PageOptions final : public PageOptForm
{
public:
    PageOptValues loadOptions() override
    {
        PageOptValues values;
        values.IPagePoint_V = 10;
        return values;
    }
    bool saveOptions(const PageOptValues&) override { return true; }
};

void showActive(QWidget& window)
{
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
}

// The boxes let digits and the period through: "1..2" is what a user can type
// that is no figure.
TEST(ReportBoxMend, ThePageNumberPlaceGivesTheKeyboardBackToTheRefusedDistance)
{
    ModalMessages messages;
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "left with a click" : "left with Tab");
        PageOptions form;
        showActive(form);
        auto* box = child<QLineEdit>(&form, "txtPoint_0");
        if (byClick) {
            boxmending::expectTheMendLandsInTheBoxLeftByAClick(
                box, child<QLineEdit>(&form, "txtStyle_0"), messages, QStringLiteral("1..2"),
                QStringLiteral("表上端よりが数値ではありません"), QStringLiteral("5"),
                QStringLiteral("5"));
        } else {
            boxmending::expectTheMendLandsInTheRefusedBox(
                box, messages, QStringLiteral("1..2"),
                QStringLiteral("表上端よりが数値ではありません"), QStringLiteral("5"),
                QStringLiteral("5"));
        }
    }
}

// 開始頁 is the window's only box: Tab takes the keyboard to OK.
TEST(ReportBoxMend, ThePrintOptionsGiveTheKeyboardBackToTheRefusedFirstPage)
{
    ModalMessages messages;
    frmVrkPrtOption form;
    form.FirstPageNo = 1;
    showActive(form);
    boxmending::expectTheMendLandsInTheRefusedBox(
        child<QLineEdit>(&form, "txtFirstPage"), messages, QStringLiteral("1..2"),
        QStringLiteral("開始頁が数値ではありません"), QStringLiteral("3"), QStringLiteral("3"));
}

} // namespace reportboxmend
