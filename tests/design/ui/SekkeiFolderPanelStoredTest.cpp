#include "FormTesting.h"
#include "SampleJobWindow.h"
#include "design/core/SekkeiNumber.h"
#include "platform/ui/Grid.h"

#include <QLabel>
#include <QLineEdit>

// 設計書作成's folder panel on the shipped sample job whose sheet 基礎コンクリート
// has a stored 金額 edited outside: one that cannot be read is shown as
// stored, and the sums it would enter show that they cannot be formed.

// Named: the test sources of this folder are compiled together.
namespace folderpanel_stored {

const QString Unheld = sekkeinum::Unheld;
const QString Kiso = QStringLiteral("基礎コンクリート");

class SekkeiFolderPanelStoredTest : public SampleJobWindowTest
{
protected:
    void storeAmount(const QString& amount)
    {
        jobfixture::exec(jobPath(), QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初金額 = '%1' "
                                                   "WHERE 名称 = '基礎コンクリート'")
                                        .arg(amount));
    }

    // A click on the node, as the user makes it.
    void click(const QString& name)
    {
        QTreeWidgetItem* item = node(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        window->tvwTree->scrollToItem(item);
        QTest::mouseClick(window->tvwTree->viewport(), Qt::LeftButton, {},
                          window->tvwTree->visualItemRect(item).center());
    }

    // The panel's amount of the row named so.
    [[nodiscard]] QString rowAmount(const QString& name) const
    {
        for (int r = 1; r <= window->ssF->maxRows(); ++r) {
            if (window->ssF->text(1, r) == name)
                return window->ssF->text(3, r);
        }
        return QStringLiteral("(no row)");
    }
};

// A stored 金額 that is no number or past the range is shown as stored and
// every sum it would enter (the folder's 合計金額, the sub-folder's row above
// it, 直工計) shows that it cannot be formed; a blank of any kind is the
// empty amount 0. Summed as 0, 直工計 showed 23,283,398 and the sub-folder
// 護岸工 its sum without the sheet.
TEST_F(SekkeiFolderPanelStoredTest, AStoredSheetAmountThatCannotBeReadIsNeverSummedAsZero)
{
    const struct
    {
        const char* name;
        QString stored;
        QString shown;
        bool summed;
    } cases[] = {
        {"text that is no number", QStringLiteral("abc"), QStringLiteral("abc"), false},
        {"past the range", QStringLiteral("1e2000000"), QStringLiteral("1e2000000"), false},
        {"a tab", QStringLiteral("\t"), QStringLiteral("0"), true},
        {"a full-width blank", QStringLiteral("　"), QStringLiteral("0"), true},
    };
    int job = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        copySample(QStringLiteral("jobs-%1").arg(++job));
        storeAmount(c.stored);
        open();

        click(QStringLiteral("基礎工"));
        EXPECT_EQ(rowAmount(Kiso), c.shown);
        if (c.summed) {
            EXPECT_EQ(window->lblKingakuCyokko->text(), QStringLiteral("23,283,398"));
            EXPECT_EQ(window->lblKingakuFol->text(), QStringLiteral("565,200"));
            window.reset();
            continue;
        }
        EXPECT_EQ(window->lblKingakuFol->text(), Unheld);
        EXPECT_EQ(window->lblKingakuCyokko->text(), Unheld);
        // The stacked amounts do not take the sheet in.
        EXPECT_NE(window->lblKingakuKyotu->text(), Unheld);

        click(QStringLiteral("河川改修工事"));
        EXPECT_EQ(rowAmount(QStringLiteral("護岸工")), Unheld);
        EXPECT_EQ(window->lblKingakuFol->text(), Unheld);
        window.reset();
    }
}

// Another sheet's figures are still taken: the unreadable amount is formed
// anew at the save, which asks first, naming the sheet's amount and 直工計
// as the panel showed them.
TEST_F(SekkeiFolderPanelStoredTest, OtherSheetsTakeEntriesAndTheSaveAsksBeforeFormingTheAmount)
{
    storeAmount(QStringLiteral("abc"));
    open();
    click(QStringLiteral("掘削"));
    const QString shown = window->txtSuryo->text();
    messages.clear();
    formtesting::typeAndLeave(window->txtSuryo, shown);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();

    messages.clear();
    messages.answer(vbNo);
    window->mnuFileSave->trigger();
    ASSERT_GE(messages.count(), 1);
    const QString prompt = messages.shown().last().prompt;
    EXPECT_TRUE(prompt.contains(QStringLiteral("直工計　*************** → 24,573,278")))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("金額　abc → 1,289,880"))) << prompt.toStdString();
}

} // namespace folderpanel_stored
