/*
 * Drives the list print window, the sheet print window and the dialogs they open through their
 * widgets, then checks page texts, ini values and the footer history file. The list window gets
 * its databases, paths and ticked codes as one request, while the sheet window gets its price as
 * an object. The footer dialog needs just an ini and a table folder. A handler for a modal window
 * has to be queued with whenModal before the call that opens it, since that call returns only once
 * the window closes.
 */
#include "pricelib/ui/frmVrkPrtItiran.h"

#include "FormTesting.h"
#include "LibraryPrintTest.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "platform/db/Database.h"
#include "platform/ini/ProfileUty.h"
#include "platform/text/Cp932.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/VrkSqlFunc.h"
#include "pricelib/ui/UnitPricePrint.h"
#include "pricelib/ui/frmVrkPrtHyomeiFootInp2.h"
#include "pricelib/ui/frmVrkPrtSekoTan.h"
#include "report/gui/MakeMeta.h"
#include "tests/pricelib/core/UnitPriceFixture.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace formtesting;
using Melwick::frmVrkPrtHyomeiFootInp2;
using Melwick::frmVrkPrtItiran;
using Melwick::frmVrkPrtSekoTan;

// Adds to the shared print fixture a basic price T0010 and a construction price A0010 whose single
// row carries the code T0010.
class PrintWindowTest : public LibraryPrintTest
{
protected:
    void SetUp() override
    {
        LibraryPrintTest::SetUp();
        fini = folders.writeFile(QStringLiteral("client/Fmt.ini"),
                                 text::toCp932(QStringLiteral("[書式]\r\n書式名=試験,1\r\n")));
        QString error;
        // The record is passed by position: 2 is the code, 4 the name and 7 the price; the other
        // eight fields stay empty.
        QStringList item(11);
        item[2] = QStringLiteral("T0010");
        item[4] = QStringLiteral("砂");
        item[7] = QStringLiteral("1000");
        ASSERT_EQ(VrkSqlFunc::AddKisotanRec(ktd, 0, item, error), 0);
        sekou.CODE = QStringLiteral("A0010");
        sekou.Name = QStringLiteral("型枠工");
        CGyo g;
        g.CODE = QStringLiteral("T0010");
        // Named differently from the basic price 砂, so a printed row can be told from the price
        // that shares its code.
        g.Name = QStringLiteral("砂の行");
        sekou.gyo = {g};
        QString msg;
        ASSERT_EQ(VrkSqlFunc::WriteSekou(std, sekou, VrkSqlFunc::SekouWrite::Insert, msg), 0);
    }

    frmVrkPrtItiran::Request request(qint32 kind, const QStringList& codes)
    {
        frmVrkPrtItiran::Request r;
        r.TanKbn = kind;
        r.db0 = &ktd;
        r.db1 = &std;
        r.Fini = fini;
        r.Cini = cini;
        r.FmtPath = fmtPath;
        r.TbPathC = folders.workDir() + QStringLiteral("/client");
        // Kind 3 prints rows from inside a construction price, so it alone names the price that
        // holds them; its ticked codes are row codes.
        r.parentCode = kind == 3 ? QStringLiteral("A0010") : QString();
        r.codes = codes;
        return r;
    }

    QString clientValue(const QString& key)
    {
        QStringList values;
        // The unsplit value is returned, because some values are themselves comma lists, such as
        // 1,1,1,2,0,1,0.
        QString whole;
        (void)ProfileUty::GetIniValues({cini, QStringLiteral("単価エクスプローラ"), key}, values,
                                       &whole);
        return whole;
    }

    CSekou sekou;
    QString fini;
};

TEST_F(PrintWindowTest, EachKindPrintsItsTickedEntries)
{
    struct Case
    {
        qint32 kind;
        QString code;
        QString printed;
    };
    const Case cases[] = {
        {1, QStringLiteral("T0010"), QStringLiteral("砂")},
        {2, QStringLiteral("A0010"), QStringLiteral("型枠工")},
        {3, QStringLiteral("T0010"), QStringLiteral("砂の行")},
    };
    for (const Case& c : cases) {
        for (const int button : {1, 0}) {
            // Reset for each pass, so the check below counts one output and not a running sum over
            // kinds and buttons.
            outputs = 0;
            whenModal([button](QDialog* window) {
                EXPECT_EQ(window->windowTitle(), QStringLiteral("一覧表印刷"));
                click(window, button == 1 ? "cmdPrt_1" : "cmdPrt_0");
                click(window, "cmdClose");
            });
            frmVrkPrtItiran::printList(request(c.kind, {c.code}), nullptr);
            EXPECT_EQ(outputs, 1) << c.kind;
            EXPECT_EQ(lastPreview, button == 1);
            EXPECT_TRUE(pageTexts().contains(c.printed)) << c.kind;
        }
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PrintWindowTest, NothingTickedAsksForATarget)
{
    // No modal handler is queued here: with nothing ticked the call has to end in the message,
    // without a window waiting to be closed.
    frmVrkPrtItiran::printList(request(1, {}), nullptr);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("印刷対象単価を選択して下さい"));
    EXPECT_EQ(outputs, 0);
}

// pcnt is the number of codes already held when PrtTaisho is called, so the caller raises it from
// 0 to 2 between the calls. The list keeps the order of ticking.
TEST_F(PrintWindowTest, CodeListGrowsWithEachTickedEntry)
{
    frmVrkPrtItiran form;
    form.pcnt = 0;
    form.PrtTaisho(QStringLiteral("A0010"));
    form.pcnt = 1;
    form.PrtTaisho(QStringLiteral("T0010"));
    form.pcnt = 2;
    form.PrtTaisho(QStringLiteral("T0020"));
    EXPECT_EQ(form.codes(), (QStringList{QStringLiteral("A0010"), QStringLiteral("T0010"),
                                         QStringLiteral("T0020")}));
    EXPECT_EQ(form.CloseMode(), 0);
}

TEST_F(PrintWindowTest, OptionsComeFromTheIniAndConfirmedOnesAreKeptAtUnload)
{
    // A fresh client ini gets the defaults, written back at unload.
    {
        whenModal([](QDialog* window) { click(window, "cmdClose"); });
        frmVrkPrtItiran::printList(request(1, {QStringLiteral("T0010")}), nullptr);
    }
    EXPECT_EQ(clientValue(QStringLiteral("一覧表パラメータ")), QStringLiteral("1,1,1,2,0,1,0"));

    // A second window reads the ini the first one wrote, so it starts from those defaults.
    frmVrkPrtItiran form;
    form.Cini = cini;
    form.Fini = fini;
    form.show();
    // Cancelled changes are not taken.
    whenModal([](QDialog* option) {
        click(option, "optKingaku_1");
        click(option, "cmdCancel");
    });
    // The argument picks the dialog: 0 opens the print options, 1 the titles and footer, 2 the
    // page numbering.
    form.cmdPrtOpt_Click(0);
    EXPECT_EQ(form.options().Kananuki, 0);
    whenModal([](QDialog* option) {
        EXPECT_EQ(option->windowTitle(), QStringLiteral("印刷オプション"));
        click(option, "optKingaku_1");
        click(option, "optPage_0");
        click(option, "cmdOK");
    });
    form.cmdPrtOpt_Click(0);
    EXPECT_EQ(form.options().Kananuki, 1);
    form.close();
    // Against the defaults 1,1,1,2,0,1,0 two fields differ: optPage_0 turned the first from 1 to
    // 0, and optKingaku_1 turned the last, Kananuki, from 0 to 1.
    EXPECT_EQ(clientValue(QStringLiteral("一覧表パラメータ")), QStringLiteral("0,1,1,2,0,1,1"));
}

TEST_F(PrintWindowTest, SheetWindowPrintsTheEditorsPriceAndKeepsHistoryInTheClientFolder)
{
    frmVrkPrtSekoTan form;
    CSekou shown = sekou;
    // The window prints from the object it points to. No database is set on it, so the row text
    // expected on the page comes from this copy.
    form.dat = &shown;
    form.Fini = fini;
    form.Cini = cini;
    form.FmtPath = fmtPath;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("施工単価印刷"));
    click(&form, "cmdPrt_1");
    EXPECT_EQ(outputs, 1);
    EXPECT_TRUE(pageTexts().contains(QStringLiteral("砂の行")));
    EXPECT_TRUE(pageTexts().contains(QStringLiteral("施工単価")));

    // Without a table folder the footer history goes beside the client ini,
    // not to the root; the sheet window edits 詳細表題.
    whenModal([](QDialog* dialog) {
        EXPECT_EQ(child<QLabel>(dialog, "lblHyomei_0")->text(), QStringLiteral("施工詳細の表名"));
        child<QLineEdit>(dialog, "txtHyomei_0")->setText(QStringLiteral("明細"));
        click(dialog, "cmdOK");
    });
    form.cmdPrtOpt_Click(1);
    EXPECT_TRUE(QFile::exists(folders.workDir() + QStringLiteral("/client/Footer.tb")));
    EXPECT_EQ(clientValue(QStringLiteral("詳細表題")), QStringLiteral("明細"));
    // Only the sheet title was typed over, so the list title keeps its standard text.
    EXPECT_EQ(clientValue(QStringLiteral("一覧表表題")), QStringLiteral("単価一覧表"));
    form.close();
}

TEST_F(PrintWindowTest, PageOptionsGoToTheLibrarysSection)
{
    frmVrkPrtItiran form;
    form.Cini = cini;
    form.show();
    whenModal([](QDialog* dialog) {
        EXPECT_EQ(child<QLineEdit>(dialog, "txtStyle_0")->text(), QStringLiteral("P."));
        child<QLineEdit>(dialog, "txtStyle_0")->setText(QStringLiteral("-"));
        child<QLineEdit>(dialog, "txtStyle_1")->setText(QStringLiteral("-"));
        click(dialog, "optPointH_0");
        click(dialog, "cmdOK");
    });
    form.cmdPrtOpt_Click(2);
    // The two style boxes are stored as one value joined by a comma.
    EXPECT_EQ(clientValue(QStringLiteral("頁付与スタイル")), QStringLiteral("-,-"));
    EXPECT_TRUE(clientValue(QStringLiteral("頁付与位置")).endsWith(QStringLiteral(",0")));
    form.close();
}

// Checks the history in Footer.tb, which holds one footer per line with the newest at the top, and
// the values the dialog writes to the ini.
class FooterHistoryTest : public ::testing::Test
{
protected:
    // The ini holds just a line break, so the dialog finds no stored titles or footer and starts
    // from its defaults.
    void SetUp() override { cini = folders.writeFile(QStringLiteral("client/c.ini"), "\r\n"); }

    QString historyFile() const { return folders.workDir() + QStringLiteral("/client/Footer.tb"); }

    // Writes numbered footers in CP932 with CRLF ends. フッタ1 stands at the top as the newest, and
    // the last line is the oldest.
    void writeHistory(int count)
    {
        QByteArray bytes;
        for (int i = 1; i <= count; ++i)
            bytes += text::toCp932(QStringLiteral("フッタ%1\r\n").arg(i));
        (void)folders.writeFile(QStringLiteral("client/Footer.tb"), bytes);
    }

    // Gives an empty list when the file cannot be opened. Skipping empty parts drops the piece
    // after the final CRLF, which would otherwise count as an extra footer.
    QStringList history() const
    {
        QFile file(historyFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return text::fromCp932(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Types a footer and leaves the combo, then closes with the button.
    void enter(frmVrkPrtHyomeiFootInp2& form, const QString& footer, const char* button)
    {
        form.Cini = cini;
        form.TbPathC = folders.workDir() + QStringLiteral("/client");
        whenModal([&](QDialog* dialog) {
            auto* combo = child<QComboBox>(dialog, "cboFooter");
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            formtesting::typeIntoCombo(combo, footer);
            // Called directly, so the leave handling runs without depending on a real change of
            // focus.
            form.cboFooter_Leave();
            click(dialog, button);
        });
        form.exec();
    }

    TestFolders folders;
    ScriptedMessages messages;
    QString cini;
};

TEST_F(FooterHistoryTest, MissingFileIsSilentAndWrittenOnClose)
{
    frmVrkPrtHyomeiFootInp2 form;
    // Even closing with cancel writes the footer to the history.
    enter(form, QStringLiteral("株式会社 翠嶺"), "cmdCancel");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(history(), QStringList{QStringLiteral("株式会社 翠嶺")});
}

TEST_F(FooterHistoryTest, KnownFooterKeepsItsPlaceAndNewOnesPushOutTheOldest)
{
    writeHistory(10);
    {
        frmVrkPrtHyomeiFootInp2 form;
        // This footer is already third in the list, so nothing moves and nothing is added.
        enter(form, QStringLiteral("フッタ3"), "cmdOK");
    }
    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("フッタ%1").arg(i);
    EXPECT_EQ(history(), expected);
    {
        frmVrkPrtHyomeiFootInp2 form;
        // Thirty characters are typed and 25 are kept, in the history as well as in the ini value
        // checked below.
        enter(form, QString(30, QChar(u'翠')), "cmdOK");
    }
    expected.removeLast();
    // フッタ10 falls off the end and the shortened footer goes to the top, so the count stays at ten.
    expected.prepend(QString(25, QChar(u'翠')));
    EXPECT_EQ(history(), expected);
    QStringList values;
    QString whole;
    (void)ProfileUty::GetIniValues(
        {cini, QStringLiteral("単価エクスプローラ"), QStringLiteral("一覧表フッタ")}, values,
        &whole);
    EXPECT_EQ(whole, QString(25, QChar(u'翠')));
}

TEST_F(FooterHistoryTest, ListModeEditsTheListTitle)
{
    frmVrkPrtHyomeiFootInp2 form;
    // Mode 0 edits the title of the list; opened from the sheet window, the same label reads
    // 施工詳細の表名 instead.
    form.pMode = 0;
    form.Cini = cini;
    form.TbPathC = folders.workDir() + QStringLiteral("/client");
    whenModal([](QDialog* dialog) {
        EXPECT_EQ(child<QLabel>(dialog, "lblHyomei_0")->text(), QStringLiteral("一覧表の表名"));
        EXPECT_EQ(child<QLineEdit>(dialog, "txtHyomei_0")->text(), QStringLiteral("単価一覧表"));
        child<QLineEdit>(dialog, "txtHyomei_0")->setText(QStringLiteral("一覧"));
        click(dialog, "cmdOK");
    });
    form.exec();
    QStringList values;
    QString whole;
    (void)ProfileUty::GetIniValues(
        {cini, QStringLiteral("単価エクスプローラ"), QStringLiteral("一覧表表題")}, values, &whole);
    EXPECT_EQ(whole, QStringLiteral("一覧"));
}

} // namespace
