#include "report/ui/PrinterSetupDialog.h"

#include "FormTesting.h"
#include "OnScreen.h"
#include "report/ui/PrtDlgApi.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class PrinterSetupTest : public ::testing::Test
{
protected:
    void SetUp() override { keep(QPageSize::A4, QPageLayout::Portrait); }
    void TearDown() override { keep(QPageSize::A4, QPageLayout::Portrait); }

    static void keep(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
    {
        QPrinter& printer = PrtDlgApi::currentPrinter();
        (void)printer.setPageSize(QPageSize(paper));
        (void)printer.setPageOrientation(orientation);
    }

    static QPushButton* standard(QDialog* dialog, QDialogButtonBox::StandardButton which)
    {
        auto* box = dialog->findChild<QDialogButtonBox*>();
        return box ? box->button(which) : nullptr;
    }
};

} // namespace

TEST_F(PrinterSetupTest, ItSetsUpPaperAndOrientationAndOffersNoPrinting)
{
    formtesting::whenModal([](QDialog* dialog) {
        auto* setup = qobject_cast<PrinterSetupDialog*>(dialog);
        ASSERT_TRUE(setup);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ﾌﾟﾘﾝﾀ設定"));
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            EXPECT_FALSE(button->text().contains(u"印刷")) << button->text().toStdString();
        EXPECT_TRUE(dialog->findChildren<QSpinBox*>().isEmpty()) << "no page range";
        EXPECT_EQ(setup->cboPaper->currentData().toInt(), int(QPageSize::A4));
        EXPECT_TRUE(setup->optOrientation[0]->isChecked());
        const int b4 = setup->cboPaper->findData(int(QPageSize::JisB4));
        ASSERT_GE(b4, 0);
        setup->cboPaper->setCurrentIndex(b4);
        QTest::mouseClick(setup->optOrientation[1], Qt::LeftButton);
        QPushButton* ok = standard(dialog, QDialogButtonBox::Ok);
        ASSERT_TRUE(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    PrtDlgApi::ShowPrinterSetup(nullptr);
    QPrinter& printer = PrtDlgApi::currentPrinter();
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::JisB4);
    EXPECT_EQ(MetaArea::PrinterOrientation(), 2);

    // Cancel leaves printer, paper and orientation as they were.
    formtesting::whenModal([](QDialog* dialog) {
        auto* setup = qobject_cast<PrinterSetupDialog*>(dialog);
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->cboPaper->currentData().toInt(), int(QPageSize::JisB4));
        EXPECT_TRUE(setup->optOrientation[1]->isChecked());
        setup->cboPaper->setCurrentIndex(setup->cboPaper->findData(int(QPageSize::A3)));
        setup->optOrientation[0]->setChecked(true);
        QPushButton* cancel = standard(dialog, QDialogButtonBox::Cancel);
        ASSERT_TRUE(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    PrtDlgApi::ShowPrinterSetup(nullptr);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::JisB4);
    EXPECT_EQ(MetaArea::PrinterOrientation(), 2);
}

// Opened over a window that stands off the screen's centre, as the design
// window's menu opens it, the dialog stands in the middle of the screen as
// every print dialog does.
TEST_F(PrinterSetupTest, ItOpensCentredOnTheScreenAtItsFinalSize)
{
    QWidget owner;
    owner.resize(500, 300);
    owner.move(owner.screen()->availableGeometry().topLeft() + QPoint(20, 20));
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    bool shown = false;
    formtesting::whenModal([&shown](QDialog* dialog) {
        shown = true;
        onscreen::expectCentredAtFinalSize(dialog);
        dialog->reject();
    });
    PrtDlgApi::ShowPrinterSetup(&owner);
    EXPECT_TRUE(shown);
}
