/*
 * Runs the whole-job recalculation with price import against a private copy of the sample job, and
 * checks that an unreadable basic price stops it without altering the open document. SetUp copies
 * the job and its three price files into a work folder and points the job's title at them. Each
 * test step then rewrites one price in that folder, triggers the menu, and compares the window's
 * live document with a snapshot taken after a clean run.
 */
#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "design/ui/window/frmVrkRecalcParam.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "job/core/CVrkKojiTitle.h"
#include "tests/design/core/DesignFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

// 工事全体の再計算 of the shipped sample job after re-reading its prices
// from unit-price folders of its own, as a user runs it.
namespace storedprice {

class SekkeiStoredPriceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString work = state.folders().workDir();
        jobFol = work + QStringLiteral("/jobs");
        ASSERT_TRUE(QDir().mkpath(jobFol));
        copy(QStringLiteral("Sample/sample1.qe5"), jobFol + QStringLiteral("/sample1.qe5"));
        // section() takes the part before the slash, so "Kisotan/Tan.ktd" gives the folder
        // "Kisotan"; it must exist first because QFile::copy creates no folders.
        for (const char* folder : {"Kisotan/Tan.ktd", "Sekotan/Tan.std", "Corvan/Tan.jkd"}) {
            const QString name = QString::fromLatin1(folder);
            ASSERT_TRUE(QDir().mkpath(work + u'/' + name.section(u'/', 0, 0)));
            copy(name, work + u'/' + name);
        }
        // The title is read before it is written so that only the three price folders change.
        // kisotanfol must name the folder storeBasicPrice writes to, or the import would never
        // meet the altered price.
        CVrkKojiTitle title;
        title.KojiFol = jobFol;
        title.KojiHozonmei = QStringLiteral("sample1");
        ASSERT_EQ(title.ReadTitle(), 0) << title.msg.toStdString();
        title.kisotanfol = work + QStringLiteral("/Kisotan");
        title.sekotanfol = work + QStringLiteral("/Sekotan");
        title.corvanfol = work + QStringLiteral("/Corvan");
        ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();
    }

    static void copy(const QString& shipped, const QString& to)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VRK_PROGRAM_FOLDER "/") + shipped, to))
            << shipped.toStdString();
        // QFile::copy carries the source's permissions over, and a read-only original would leave
        // a copy that the title and price writes could not change.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }

    void storeBasicPrice(const QString& code, const QString& price)
    {
        designfixture::storeBasicPrice(state.folders().workDir() +
                                           QStringLiteral("/Kisotan/Tan.ktd"),
                                       VrkDBIO::SharedPassword(), code, price);
    }

    // 工事全体の再計算 with 「単価フォルダの施工単価、基礎単価を取り込み後、再計算」.
    void recalculateWithImport(frmVrkSekkeiMain& window)
    {
        // Armed before the trigger, because the modal dialog opens inside trigger() and holds it
        // until closed.
        formtesting::whenModal([](QDialog* d) {
            auto* param = static_cast<frmVrkRecalcParam*>(d);
            param->optP[1]->click();
            param->cmdOK[0]->click();
        });
        // Cleared for each run, so a count of 1 means this run showed its error and nothing after
        // it.
        messages.clear();
        window.mnuOptReCalc->trigger();
    }

    ProgramState state;
    ScriptedMessages messages;
    QString jobFol;
};

// 普通作業員 stored as no number in the job's basic folder: the recalculation
// names it and its code instead of 「処理が終了しました」, and the document
// keeps its 直工計, its sheets and its own prices; the forms the system
// writes are re-read as the figures they show.
TEST_F(SekkeiStoredPriceTest, ARecalculationWithImportMeetingAPriceThatIsNoNumberChangesNothing)
{
    frmVrkSekkeiMain window(nullptr, SekkeiWindows{});
    ASSERT_TRUE(window.Open(jobFol, QStringLiteral("sample1")));
    window.show();
    recalculateWithImport(window);
    ASSERT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    CVrkSekkei& doc = window.state().sekkei;
    ASSERT_EQ(doc.cyokkoGen, QStringLiteral("24573278"));
    // doc is a reference and follows every later recalculation; before keeps the figures of the
    // clean import.
    const CVrkSekkei before = doc;

    // The second value begins with digits, so a reader that stopped at the first non-digit would
    // accept it as 24400.
    for (const char* stored : {"abc", "24400円"}) {
        SCOPED_TRACE(stored);
        storeBasicPrice(QStringLiteral("T000000030"), QString::fromUtf8(stored));
        recalculateWithImport(window);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.shown().first().title, QStringLiteral("再計算"));
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("基礎単価データ（Tan.ktd）の単価が数値ではありません"
                                 "\r\n\r\n単価コード = T000000030"));
        EXPECT_EQ(doc.cyokkoGen, before.cyokkoGen);
        EXPECT_EQ(doc.fol[0].kingakuGen, before.fol[0].kingakuGen);
        // Sizes must match before the loop indexes both lists.
        ASSERT_EQ(doc.KisoTanGen.size(), before.KisoTanGen.size());
        for (qsizetype i = 0; i < doc.KisoTanGen.size(); ++i)
            EXPECT_EQ(doc.KisoTanGen[i].kisotan.tanka, before.KisoTanGen[i].kisotan.tanka);
    }
    // The same window recovers after two refusals: the grouped figure is accepted and the total is
    // again 24573278.
    storeBasicPrice(QStringLiteral("T000000030"), QStringLiteral("24,400"));
    recalculateWithImport(window);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    EXPECT_EQ(doc.cyokkoGen, before.cyokkoGen);
}

} // namespace storedprice
