/*
 * Exercises a window that outputs one price table: how its inputs become a print request, what its
 * CSV button writes, and which figures stop an output. The first test calls the static request
 * builder alone. The window tests fill the form's public fields before show(), click buttons by
 * object name, then read the scripted messages, the request or the file. Handlers for modal
 * dialogs are set up before the click that may open one, because that click returns only after the
 * dialog has closed.
 */
#include "designprint/ui/frmVrkPrtTankahyo.h"

#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "designprint/core/VrkPrtSekkeisyoCsv.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "platform/ini/ProfileUty.h"
#include "platform/ui/ScriptedPickers.h"
#include "tests/designprint/core/PrintFixtures.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using formtesting::click;

// A file that cannot be opened gives the same empty array as an empty file, so two missing files
// would compare equal; callers must check for content first.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PrtTankahyoRequest, NamesTheOneTableByTypeAndCommonClass)
{
    CVrkSekkei doc = printfixtures::document();
    doc.Sekkeikubun = 1;
    PrtSekkeiParam options;
    options.PageDisp = 1;
    options.FirstPageNo = 7;
    options.Kananuki = 1;
    options.TgtUchiwake.TgtFlag = 1; // never carried over
    CVrkSekouTan own;
    own.Sekou.Kubun = QStringLiteral("0601");
    CVrkSekouTan common;
    common.Sekou.Kubun = QStringLiteral("0501");

    struct Case
    {
        qint32 type;
        const CVrkSekouTan* sekou;
        QString prefix;
        int ichii, sekouFlag, kyotu;
    };
    // Type 1 goes to TgtIchii and needs no sekou, hence the null pointer. Type 2 is decided by
    // whether Sekou.Kubun begins with the prefix: 0501 begins with 05 and goes to TgtKyotu, 0601
    // does not and goes to TgtSekou.
    const Case cases[] = {
        {1, nullptr, QStringLiteral("05"), 1, 0, 0},
        {2, &own, QStringLiteral("05"), 0, 1, 0},
        {2, &common, QStringLiteral("05"), 0, 0, 1},
        {2, &common, QStringLiteral("0501"), 0, 0, 1},
        {2, &common, QStringLiteral("05011"), 0, 1, 0}, // prefix longer than the class
        {2, &own, QString(), 0, 0, 1},                  // no prefix: every price is common
    };
    for (const Case& c : cases) {
        const PrtSekkeiParam r = frmVrkPrtTankahyo::BuildRequest(
            c.type, doc, c.sekou, QStringLiteral("3"), c.prefix, options);
        // Packs the type and two expected flags into one number: 210 is type 2 expecting TgtSekou,
        // 201 is type 2 expecting TgtKyotu. Rows with equal expectations share a number.
        SCOPED_TRACE(c.type * 100 + c.sekouFlag * 10 + c.kyotu);
        EXPECT_EQ(r.Sekkeikubun, 1);
        // The options came in with TgtUchiwake set, so a builder that merely copied them would
        // give 1 here.
        EXPECT_EQ(r.TgtHyoshi.TgtFlag + r.TgtUchiwake.TgtFlag + r.TgtKiso.TgtFlag, 0);
        EXPECT_EQ(r.TgtIchii.TgtFlag, c.ichii);
        EXPECT_EQ(r.TgtSekou.TgtFlag, c.sekouFlag);
        EXPECT_EQ(r.TgtKyotu.TgtFlag, c.kyotu);
        const PrtTarget& chosen = c.ichii ? r.TgtIchii : c.kyotu ? r.TgtKyotu : r.TgtSekou;
        EXPECT_EQ(chosen.TgtKeys, QStringList{QStringLiteral("3")});
        EXPECT_EQ(r.PageDisp, 1);
        EXPECT_EQ(r.FirstPageNo, 7);
        EXPECT_EQ(r.Kananuki, 1);
    }
}

TEST(PrtTankahyoWindow, WritesLayoutAWhateverTheIniSaysAndKeepsTheOptions)
{
    ProgramState state;
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    printfixtures::tableNames();
    ASSERT_TRUE(printfixtures::installFormat(ShippedFormats::upright(), QStringLiteral("標準")));
    // B is set so that a window obeying this entry would differ from the WriteCsvA output compared
    // below, wherever the two layouts differ.
    ASSERT_TRUE(ProfileUty::PutIniValue(
        {state.systemIni(), QStringLiteral("印刷"), QStringLiteral("設計書ＣＳＶタイプ")},
        QStringLiteral("B")));
    // The 3 in second place is the FirstPageNo expected in the request and again after the window
    // closes.
    ASSERT_TRUE(ProfileUty::PutIniValue(
        {state.clientIni(), QStringLiteral("印刷"), QStringLiteral("単価表パラメータ")},
        QStringLiteral("1,3,0,0,0,1,0")));

    CVrkSekkei doc = printfixtures::document();
    doc.Sekkeikubun = 0;
    frmVrkPrtTankahyo form;
    form.TankaType = 1;
    form.sekkei = &doc;
    // Points into the local doc, which is declared before the form and so outlives it. The key
    // below is the same path counted from one: indexes 0, 0, 1 give 1/1/2.
    form.tanka = &doc.fol[0].fol[0].tanka[1];
    form.DataKey = QStringLiteral("1/1/2_");
    form.show();

    const QString path = state.programDir() + QStringLiteral("/単価表.csv");
    pickers.answer(path);
    // cmdRef takes the path queued in the pickers, and cmdOK_0 then confirms the dialog.
    formtesting::whenModal([&](QDialog* dialog) {
        click(dialog, "cmdRef");
        click(dialog, "cmdOK_0");
    });
    click(&form, "cmdCsv");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("CSVファイルを作成しました"));
    EXPECT_EQ(form.request().TgtIchii.TgtKeys, QStringList{QStringLiteral("1/1/2_")});
    EXPECT_EQ(form.request().FirstPageNo, 3);

    const QString expected = state.programDir() + QStringLiteral("/expected.csv");
    // Built from the window's own request, so the comparison tests the writer and layout used, not
    // the request, which the checks above cover.
    ASSERT_EQ(VrkPrtSekkeisyo::WriteCsvA(doc, form.request(), expected), 0);
    const QByteArray written = bytesOf(path);
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(written, bytesOf(expected));

    // A cancelled file dialog writes nothing.
    QFile::remove(path);
    formtesting::whenModal([&](QDialog* dialog) { click(dialog, "cmdOK_1"); });
    // The message of the first run is still counted, so the cancelled run is compared with this
    // count and not with zero.
    const qsizetype shown = messages.count();
    click(&form, "cmdCsv");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(messages.count(), shown);

    form.close();
    PrtSekkeiParam stored;
    ASSERT_TRUE(VrkIniFileIOforPrt::TankahyoParam(3, stored));
    EXPECT_EQ(stored.FirstPageNo, 3);
    EXPECT_EQ(stored.CodeDisp, 1);
}

// A figure of the sheet that cannot be read stops every output before the
// file dialog, naming the sheet and the figure: the table went on paper and
// into files with the figure as it stood.
TEST(PrtTankahyoWindow, AFigureThatCannotBeReadIsNamedBeforeAnythingIsWritten)
{
    ProgramState state;
    ScriptedMessages messages;
    printfixtures::tableNames();
    ASSERT_TRUE(printfixtures::installFormat(ShippedFormats::upright(), QStringLiteral("標準")));

    const struct
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(CVrkTanka&);
        QString why;
    } cases[] = {
        {"a 金額 that is no number", [](CVrkTanka& t) { t.Gen.kingaku = QStringLiteral("abc"); },
         QStringLiteral("の当初金額が数値ではありません")},
        {"a row's 数量 past the range",
         [](CVrkTanka& t) { t.Hen.gyo[0].Suryo = QStringLiteral("1e2000000"); },
         QStringLiteral("の変更数量が大きすぎます")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case keeps the bad figure of one case from being reported in the
        // next.
        CVrkSekkei doc = printfixtures::document();
        CVrkTanka& sheet = doc.fol[0].fol[0].tanka[1];
        // The second case writes to gyo[0], so a row has to exist before set is called.
        if (sheet.Hen.gyo.isEmpty())
            sheet.Hen.gyo.append(CVrkTankaGyo());
        c.set(sheet);
        frmVrkPrtTankahyo form;
        form.TankaType = 1;
        form.sekkei = &doc;
        form.tanka = &sheet;
        form.DataKey = QStringLiteral("1/1/2_");
        form.show();
        for (const char* button : {"cmdCsv", "cmdExcel", "cmdPreview"}) {
            // A dialog or a preview is the output going on: it is closed
            // so that the test ends.
            bool opened = false;
            // The timer keeps firing inside a modal dialog's own event loop, so it can close a
            // dialog while click() is still waiting on it.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    opened = true;
                    modal->close();
                }
            });
            poll.start(10);
            // Cleared for each button, so that the count of 1 below belongs to this click alone.
            messages.clear();
            click(&form, button);
            poll.stop();
            EXPECT_FALSE(opened) << button;
            // Has to be an ASSERT: the checks after it read the last message, and last() on an
            // empty list is invalid.
            ASSERT_EQ(messages.count(), 1) << button;
            EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("一位単価「") +
                                                         sheet.meisyo + QStringLiteral("」")))
                << messages.lastPrompt().toStdString();
            EXPECT_TRUE(messages.lastPrompt().contains(c.why))
                << messages.lastPrompt().toStdString();
            EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
        }
        form.close();
    }
}

} // namespace
