/*
 * Records the job list from made-up titles and checks it as page operations, as a CSV file, and
 * through the window that picks its options. jobs() supplies the titles, the options and the
 * footer global set in SetUp() decide what surrounds the rows, and pageTexts() reduces a recorded
 * page to its strings. A page holds ten jobs, so the page and CSV tests use eleven to reach a
 * second one. The window test works on stored options instead: what one window leaves in the ini
 * file is what the next one must show.
 */
#include "designprint/ui/VrkPrtMitumori.h"

#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "designprint/ui/frmVrkPrtMituhyoParam.h"
#include "job/core/CVrkKojiTitle.h"
#include "platform/text/Cp932.h"
#include "report/gui/MakeMeta.h"
#include "tests/designprint/core/PrintFixtures.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The key goes straight to the window, without running pending events first
// (a dialog waiting to be answered must see the Esc's own file dialog).
void pressEscape(QWidget* form)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &press);
}

using formtesting::child;
using formtesting::click;

QList<CVrkKojiTitle> jobs(int n)
{
    // Job i gets the number i and a price of i million, so job 11 costs 11,000,000. Only the year
    // of its date is set, which is why the tests look for 6// with month and day left blank.
    QList<CVrkKojiTitle> titles;
    for (int i = 1; i <= n; ++i) {
        CVrkKojiTitle t;
        t.MituNo = QString::number(i);
        t.KojiHozonmei = QStringLiteral("JOB%1").arg(i);
        t.Kojimei = QStringLiteral("工事%1").arg(i);
        t.Nen = QStringLiteral("6");
        t.Kakaku = vb::Currency::fromInteger(1000000LL * i).value();
        titles << t;
    }
    return titles;
}

QStringList pageTexts(const MakeMeta& page)
{
    QStringList out;
    for (const MakeMeta::Op& op : page.ops()) {
        if (op.kind == MakeMeta::Op::Kind::Text)
            out << op.text;
    }
    return out;
}

class JobList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printfixtures::tableNames();
        VrkDec::gHyomeiFoot.Footer = QStringLiteral("フッタ文");
        options.PageDisp = 1;
        options.FooterDisp = 1;
    }

    ProgramState state;
    ScriptedMessages messages;
    MituParam options;
};

TEST(JobListTexts, DatesAndAmountsAreFormedOnlyFromWhatIsFilled)
{
    // The slashes stay as soon as one part is filled, so a lone day gives //3; with no part at all
    // the text is empty instead of //.
    EXPECT_EQ(VrkPrtMitumori::dateText("6", "4", "1"), QStringLiteral("6/4/1"));
    EXPECT_EQ(VrkPrtMitumori::dateText("6", "", ""), QStringLiteral("6//"));
    EXPECT_EQ(VrkPrtMitumori::dateText("", "", "3"), QStringLiteral("//3"));
    EXPECT_EQ(VrkPrtMitumori::dateText("", "", ""), QString());
    EXPECT_EQ(VrkPrtMitumori::amountText(vb::Currency()), QString());
    // 3,300,000,000 is above 2,147,483,647, so an amount squeezed through a signed 32-bit integer
    // on the way would fail here.
    EXPECT_EQ(VrkPrtMitumori::amountText(vb::Currency::fromInteger(3300000000LL).value()),
              QStringLiteral("3,300,000,000"));
}

TEST_F(JobList, TenJobsFillAPageAndTheEleventhOpensTheNext)
{
    for (int n : {10, 11}) {
        VrkPrt::Pages pages;
        VrkPrtMitumori::RecordMitumori(jobs(n), options, QStringLiteral("/jobs"), pages);
        ASSERT_EQ(pages.size(), size_t(n == 10 ? 1 : 2));
        const QStringList last = pageTexts(*pages.back());
        for (const char* s :
             {"見 積 工 事 一 覧 表", "/jobs", "見積書NO", "工  事  費", "フッタ文"})
            EXPECT_TRUE(last.contains(QString::fromUtf8(s))) << s;
        EXPECT_TRUE(last.contains(n == 10 ? QStringLiteral("P.1") : QStringLiteral("P.2")));
        EXPECT_EQ(last.contains(QStringLiteral("工事11")), n == 11);
        EXPECT_TRUE(last.contains(QStringLiteral("6//")));
        EXPECT_EQ(pages.back()->MetaWidth(), 2850);
    }
    // The eleventh job stands in the first row of page 2.
    VrkPrt::Pages pages;
    VrkPrtMitumori::RecordMitumori(jobs(11), options, QString(), pages);
    // The row's place is 450 + 11 + 46 = 507 in layout units, and recorded points are five times
    // that, 2535.
    for (const MakeMeta::Op& op : pages[1]->ops()) {
        if (op.kind == MakeMeta::Op::Kind::Text && op.text == u"工事11") {
            EXPECT_EQ(op.points[0].y(), (450 + 11 + 46) * 5);
        }
    }
}

TEST_F(JobList, CsvRepeatsThePageHeadAndBlanksWhatIsNotFormed)
{
    QList<CVrkKojiTitle> titles = jobs(11);
    titles[0].Kakaku = vb::Currency();
    const QString path = state.programDir() + QStringLiteral("/一覧.csv");
    ASSERT_EQ(VrkPrtMitumori::WriteMitumoriCsv(titles, options, QStringLiteral("/jobs"), path), 0);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("CSVファイルを作成しました"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = text::fromCp932(f.readAll()).split(QStringLiteral("\r\n"));
    f.close();
    EXPECT_EQ(lines[0], QStringLiteral("\"P.1\""));
    EXPECT_EQ(lines[2], QStringLiteral("\"工事フォルダ：\",\"/jobs\""));
    EXPECT_EQ(lines[6], QStringLiteral("\"'1\",\"\",\"\",\" \",\"\",\" \""));
    EXPECT_EQ(lines[8], QStringLiteral("\"JOB1\",\"6//\",\"\",\" \",\"\",\" \""));
    EXPECT_EQ(lines[6 + 30], QStringLiteral("\"P.2\""));
    EXPECT_EQ(lines[6 + 30 + 6], QStringLiteral("\"'11\",\"\",\"\",\" \",\"\",\"11,000,000\""));

    // An empty folder: one page head and a job of empty fields.
    ASSERT_EQ(VrkPrtMitumori::WriteMitumoriCsv({CVrkKojiTitle()}, MituParam(), QString(), path), 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList empty = text::fromCp932(f.readAll()).split(QStringLiteral("\r\n"));
    // With default options in place of the fixture's, the head is one line shorter: the first job
    // line is at index 5 instead of 6.
    EXPECT_EQ(empty[5], QStringLiteral("\"'\",\"\",\"\",\" \",\"\",\" \""));
}

TEST_F(JobList, ParameterWindowReportsTheChoiceAndKeepsTheOptions)
{
    {
        frmVrkPrtMituhyoParam form;
        form.show();
        EXPECT_EQ(form.Status(), 7);
        EXPECT_TRUE(form.Prev());
        click(&form, "optP_1");
        click(&form, "optFP_2");
        pressEscape(&form); // Esc is CSV出力
        EXPECT_EQ(form.Status(), 6);
        EXPECT_TRUE(form.CSV());
        EXPECT_FALSE(form.Prev());
        EXPECT_EQ(form.FooterPoint_H(), 2);
    }
    MituParam stored;
    ASSERT_TRUE(VrkIniFileIOforPrt::MituParam(3, stored));
    EXPECT_EQ(stored.PageDisp, 1);
    EXPECT_EQ(stored.FooterPoint_H, 2);
    // Nothing is clicked for the footer position in this second window, so a checked optFP_2 has
    // to come from the stored options.
    frmVrkPrtMituhyoParam again;
    again.show();
    EXPECT_TRUE(child<QRadioButton>(&again, "optFP_2")->isChecked());
    click(&again, "cmdClose");
    EXPECT_EQ(again.Status(), 7);
}

} // namespace
