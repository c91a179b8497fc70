#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "ShippedSampleJob.h"
#include "designprint/core/VrkPrtSub.h"
#include "designprint/ui/frmVrkFileSet.h"
#include "designprint/ui/frmVrkFileSetExcel.h"
#include "designprint/ui/frmVrkPrtSekkei.h"
#include "designprint/ui/frmVrkPrtSoukatu.h"
#include "platform/ini/ProfileUty.h"
#include "platform/text/Cp932.h"
#include "platform/ui/ScriptedPickers.h"
#include "tests/designprint/core/PrintFixtures.h"
#include "tests/job/core/JobFixture.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

// 設計書印刷 and 設計総括表印刷 on the shipped sample job whose sheet
// 基礎コンクリート has stored figures edited outside: what cannot be read is
// named and nothing is written, and a blank of any kind is written as empty.

namespace {

using formtesting::child;
using formtesting::click;

const QString Kiso = QStringLiteral("基礎コンクリート");

class PrintStoredFigures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printfixtures::tableNames();
        ASSERT_TRUE(
            printfixtures::installFormat(ShippedFormats::upright(), QStringLiteral("標準")));
        ASSERT_TRUE(ProfileUty::PutIniValue(
            {state.systemIni(), QStringLiteral("印刷"), QStringLiteral("設計書ＣＳＶタイプ")},
            QStringLiteral("A")));
    }

    // A fresh copy of the sample job with the sheet's stored figures set so.
    void job(const QString& set)
    {
        jobFolder = state.programDir() + QStringLiteral("/jobs%1").arg(++jobs_);
        QDir().mkpath(jobFolder);
        ASSERT_EQ(copyShippedSampleJob(QStringLiteral(VRK_PROGRAM_FOLDER),
                                       QStringLiteral("sample1"), jobFolder),
                  QString());
        jobfixture::exec(
            jobFolder + QStringLiteral("/sample1.qe5"),
            QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET %1 WHERE 名称 = '基礎コンクリート'")
                .arg(set));
    }

    void load(frmVrkPrtSekkei& form)
    {
        QString message;
        ASSERT_EQ(
            VrkPrtSub::LoadPrintData(jobFolder, QStringLiteral("sample1"), form.sekkei, message), 0)
            << qPrintable(message);
        form.sekkei.Sekkeikubun = 0;
    }

    static void choose(QListWidget* list, const QString& text)
    {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().trimmed() == text)
                list->item(i)->setSelected(true);
        }
    }

    // Presses the output button and answers the file dialog that comes with
    // the path; the messages shown on the way.
    template <typename Dialog> void output(QWidget* form, const char* button, const QString& path)
    {
        ui::ScriptedPickers pickers;
        pickers.answer(path);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                poll.stop();
                click(dialog, "cmdRef");
                click(dialog, "cmdOK_0");
            }
        });
        poll.start(10);
        messages.clear();
        click(form, button);
    }

    ProgramState state;
    ScriptedMessages messages;
    QString jobFolder;

private:
    int jobs_ = 0;
};

QString textOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return text::fromCp932(file.readAll());
}

// The fields of a CSV line as written (each between double quotes).
QStringList fieldsOf(const QString& line)
{
    QStringList fields;
    for (const QString& f : line.split(QStringLiteral("\",\"")))
        fields.append(QString(f).remove(u'"'));
    return fields;
}

// A figure of the sheet that cannot be read stops the CSV and the workbook
// of 設計内訳書 and 一位単価 before anything is written, naming the sheet and
// the figure: it was written as it stood, as an empty quantity, or summed
// as 0 under the folder's total.
TEST_F(PrintStoredFigures, AFigureThatCannotBeReadIsNamedAndNothingIsWritten)
{
    const QString range = QStringLiteral("が大きすぎます\r\n\r\n扱える数値は");
    const struct
    {
        const char* name;
        QString set;
        QString why;
    } cases[] = {
        {"a 数量 that is no number", QStringLiteral("当初数量 = 'abc'"),
         QStringLiteral("一位単価「基礎コンクリート」の当初数量が数値ではありません")},
        {"a 単価 past the range", QStringLiteral("当初単価 = '1e2000000'"),
         QStringLiteral("一位単価「基礎コンクリート」の当初単価") + range},
        {"a 金額 that is no number", QStringLiteral("当初金額 = 'abc'"),
         QStringLiteral("一位単価「基礎コンクリート」の当初金額が数値ではありません")},
        {"a 基準数量 that is no number", QStringLiteral("当初基準数量 = 'ｘ'"),
         QStringLiteral("一位単価「基礎コンクリート」の当初基準数量が数値ではありません")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        job(c.set);
        frmVrkPrtSekkei form;
        load(form);
        form.show();
        choose(form.list(frmVrkPrtSekkei::Uchiwake), QStringLiteral("基礎工"));
        choose(form.list(frmVrkPrtSekkei::Ichii), Kiso);
        const QString csv = state.programDir() + QStringLiteral("/%1.csv").arg(c.name);
        output<frmVrkFileSet>(&form, "cmdCsv", csv);
        ASSERT_GE(messages.count(), 1);
        EXPECT_TRUE(messages.shown().first().prompt.startsWith(c.why))
            << messages.shown().first().prompt.toStdString();
        EXPECT_EQ(messages.shown().first().icon, msg::Icon::Critical);
        EXPECT_FALSE(QFile::exists(csv));

        choose(form.list(frmVrkPrtSekkei::Uchiwake), QStringLiteral("基礎工"));
        choose(form.list(frmVrkPrtSekkei::Ichii), Kiso);
        const QString xlsx = state.programDir() + QStringLiteral("/%1.xlsx").arg(c.name);
        output<frmVrkFileSetExcel>(&form, "cmdExcel", xlsx);
        EXPECT_TRUE(messages.lastPrompt().startsWith(c.why)) << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
        EXPECT_FALSE(QFile::exists(xlsx));
        form.close();
    }
}

// A blank of any kind is an empty figure and is written as empty, where the
// tab or the full-width blank went into the file as it stood.
TEST_F(PrintStoredFigures, BlanksAreWrittenEmpty)
{
    const struct
    {
        const char* name;
        QString set;
    } cases[] = {
        {"a tab", QStringLiteral("当初単価 = char(9), 当初金額 = char(9)")},
        {"a full-width blank", QStringLiteral("当初単価 = '　', 当初金額 = '　'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        job(c.set);
        frmVrkPrtSekkei form;
        load(form);
        form.show();
        choose(form.list(frmVrkPrtSekkei::Uchiwake), QStringLiteral("基礎工"));
        const QString csv = state.programDir() + QStringLiteral("/%1.csv").arg(c.name);
        output<frmVrkFileSet>(&form, "cmdCsv", csv);
        ASSERT_EQ(messages.lastPrompt(), QStringLiteral("CSVファイルを作成しました"));

        QStringList kiso;
        for (const QString& line : textOf(csv).split(QStringLiteral("\r\n"))) {
            const QStringList fields = fieldsOf(line);
            if (fields.first() == Kiso)
                kiso = fields;
        }
        ASSERT_FALSE(kiso.isEmpty()) << textOf(csv).toStdString();
        // 名称, 単位, 数量, then the emptied 単価 and 金額.
        ASSERT_GE(kiso.size(), 5);
        EXPECT_EQ(kiso[2], QStringLiteral("36"));
        EXPECT_EQ(kiso[3], QString());
        EXPECT_EQ(kiso[4], QString());
        form.close();
    }
}

// 設計総括表印刷 names a figure that cannot be read before its window opens,
// where the table wrote an empty quantity.
TEST_F(PrintStoredFigures, TheSummarySheetNamesAFigureThatCannotBeRead)
{
    job(QStringLiteral("当初数量 = 'abc'"));
    frmVrkPrtSekkei form;
    load(form);
    form.show();
    bool opened = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* soukatu = qobject_cast<frmVrkPrtSoukatu*>(QApplication::activeModalWidget())) {
            opened = true;
            soukatu->close();
        }
    });
    poll.start(10);
    messages.clear();
    click(&form, "cmdSoukatu");
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("一位単価「基礎コンクリート」の当初数量が数値ではありません"));
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
}

} // namespace
