/*
 * Runs the design document print window against a copied sample job or a small built document,
 * with messages, file pickers and output scripted so that nobody has to answer. The document goes
 * into form.sekkei, show() fills the target lists from it, list and cover selections become the
 * request, and the buttons turn that into pages, a CSV file or a question. Modal dialogs block the
 * click that opens them, so whatever answers them is set up before the click. The file dialogs are
 * also tested alone, and the last test checks where the print window and its dialogs appear on
 * screen.
 */
#include "designprint/ui/frmVrkPrtSekkei.h"

#include "../../design/ui/ModalScript.h"
#include "FormTesting.h"
#include "OnScreen.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "ShippedSampleJob.h"
#include "design/ui/window/SekkeiMainController.h"
#include "designprint/core/VrkPrtSub.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "designprint/ui/VrkPrtSekkeisyo.h"
#include "designprint/ui/frmVrkFileSet.h"
#include "designprint/ui/frmVrkFileSetExcel.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "platform/ini/ProfileUty.h"
#include "platform/ui/ScriptedPickers.h"
#include "tests/designprint/core/PrintFixtures.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using formtesting::child;
using formtesting::click;

QStringList entries(const QListWidget* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all.append(list->item(i)->text());
    return all;
}

QByteArray bytesOf(const QString& path)
{
    // A file that cannot be opened gives empty bytes rather than a failure, so comparing against a
    // non-empty earlier copy also notices a missing file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the file the pickers hold in the CSV file dialog once it opens: the
// copy is recalculated, pumping events, before the file dialog.
void answerCsvFileDialog(QTimer& poll)
{
    // Other modal windows may come first, so each tick looks again until the active one is the
    // file dialog. The timer is stopped before the clicks, which end the dialog and could
    // otherwise meet a second tick. It is held by reference and must outlive the caller's click.
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        if (auto* dialog = qobject_cast<frmVrkFileSet*>(QApplication::activeModalWidget())) {
            poll.stop();
            click(dialog, "cmdRef");
            click(dialog, "cmdOK_0");
        }
    });
    poll.start(10);
}

class PrtSekkeiWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printfixtures::tableNames();
        ASSERT_TRUE(
            printfixtures::installFormat(ShippedFormats::upright(), QStringLiteral("標準")));
        jobFolder = state.programDir() + QStringLiteral("/jobs");
        QDir().mkpath(jobFolder);
        // The helper returns an error text, empty when the copy worked. A failed assertion in
        // SetUp() keeps the test body from running on a half-made job folder.
        ASSERT_EQ(copyShippedSampleJob(QStringLiteral(VRK_PROGRAM_FOLDER),
                                       QStringLiteral("sample1"), jobFolder),
                  QString());
    }

    ProgramState state;
    ScriptedMessages messages;
    QString jobFolder;
};

TEST_F(PrtSekkeiWindow, ListsTheJobAndRefillsTheUnitPricesOnASideChange)
{
    frmVrkPrtSekkei form;
    QString message;
    ASSERT_EQ(VrkPrtSub::LoadPrintData(jobFolder, QStringLiteral("sample1"), form.sekkei, message),
              0)
        << qPrintable(message);
    // Chosen before show(), so the lists start on the 当初 side and the later click on optSekkei_1
    // is a real change.
    form.sekkei.Sekkeikubun = 0;
    form.show();
    EXPECT_TRUE(child<QFrame>(&form, "fraSekkei")->isVisible());
    EXPECT_EQ(child<QRadioButton>(&form, "optSekkei_1")->text(), QStringLiteral("変更・予算"));
    QListWidget* uchiwake = form.list(frmVrkPrtSekkei::Uchiwake);
    QListWidget* sekou = form.list(frmVrkPrtSekkei::Sekou);
    QListWidget* kiso = form.list(frmVrkPrtSekkei::Kiso);
    ASSERT_GT(uchiwake->count(), 3);
    // Summary lines are not listed; sub-folders are indented two blanks a level.
    EXPECT_FALSE(entries(uchiwake).contains(QStringLiteral("直接工事費")));
    EXPECT_TRUE(entries(uchiwake).join(u'|').contains(QStringLiteral("|  ")));
    EXPECT_EQ(form.keys(frmVrkPrtSekkei::Uchiwake).first(), QStringLiteral("1/"));
    EXPECT_GT(form.list(frmVrkPrtSekkei::Ichii)->count(), 10);
    EXPECT_TRUE(form.keys(frmVrkPrtSekkei::Ichii).first().endsWith(u'_'));
    ASSERT_GT(kiso->count(), 0);
    EXPECT_EQ(child<QLabel>(&form, "lblCount_4")->text(),
              QStringLiteral("%1 件").arg(kiso->count()));
    // Basic unit prices by code: the 15-byte code column, then the name.
    const QStringList basic = entries(kiso);
    QStringList sorted = basic;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(basic, sorted);
    // The key is a position counted from 1 in KisoTanGen, so 1 is taken off to index it. The list
    // is sorted by code, so its first row need not be the first record.
    EXPECT_EQ(basic.first().mid(15).trimmed(),
              form.printCopy()
                  .KisoTanGen.value(form.keys(frmVrkPrtSekkei::Kiso).first().toInt() - 1)
                  .kisotan.Name.trimmed());

    // One selection in a folder list and one in a unit price list: the side change must keep the
    // first, while the second is lost as its list is refilled.
    uchiwake->item(1)->setSelected(true);
    sekou->selectAll();
    QTest::mouseClick(child<QRadioButton>(&form, "optSekkei_1"), Qt::LeftButton);
    EXPECT_EQ(form.request().Sekkeikubun, 1);
    EXPECT_TRUE(uchiwake->item(1)->isSelected());
    EXPECT_TRUE(sekou->selectedItems().isEmpty());
    EXPECT_EQ(kiso->count(), form.printCopy().KisoTanHen.size());
}

TEST_F(PrtSekkeiWindow, AsksForATargetAndRefusesACoverOnlyWorkbook)
{
    CVrkSekkei doc = printfixtures::document();
    doc.sekkeitaisyo = 0;
    frmVrkPrtSekkei form;
    form.sekkei = doc;
    form.show();
    EXPECT_FALSE(child<QFrame>(&form, "fraSekkei")->isVisible());
    click(&form, "cmdPreview");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("印刷対象を選択してください"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("設計書印刷"));
    // The cover alone is enough of a target for paper, but the workbook leaves the cover out, so
    // the same choice is refused there.
    child<QCheckBox>(&form, "chkHyoshi")->setChecked(true);
    click(&form, "cmdExcel");
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("表紙は印刷対象外です。印刷対象を選択してください"));
    EXPECT_EQ(messages.count(), 2);
    for (const char* name : {"cmdSoukatu", "cmdHikaku", "cmdCyosyo"})
        EXPECT_TRUE(child<QPushButton>(&form, name)->isEnabled()) << name;
    EXPECT_FALSE(child<QPushButton>(&form, "cmdGou")->isEnabled());
}

TEST_F(PrtSekkeiWindow, SplitsCommonUnitPricesByTheNumberingClassification)
{
    CVrkGouParam param;
    // Classifications starting with B01 count as common: B0103 and B0104 go to the Kyotu list,
    // A0101 and A0102 to Sekou. The setting is stored before the window that uses it is made.
    param.Kubun = QStringLiteral("B01");
    ASSERT_TRUE(VrkIniFileIOforPrt::GouParam(4, param));
    CVrkSekkei doc = printfixtures::document();
    auto sekou = [](const char* code, const char* kubun, const char* gou) {
        CVrkSekouTan s;
        s.Sekou.CODE = QString::fromLatin1(code);
        s.Sekou.Kubun = QString::fromLatin1(kubun);
        s.Sekou.Name = QStringLiteral("名") + QString::fromLatin1(code);
        s.gou = QString::fromLatin1(gou);
        return s;
    };
    // Keys are positions in this list from 1, not codes. A1 and A2 share number 5 and go by code,
    // giving 3 then 1; B2 has number 1 and B1 number 2, giving 4 then 2.
    doc.SekouTanGen = {sekou("A2", "A0101", "5"), sekou("B1", "B0103", "2"),
                       sekou("A1", "A0102", "5"), sekou("B2", "B0104", "1")};
    frmVrkPrtSekkei form;
    form.sekkei = doc;
    form.show();
    // Ordered by number, then code: equal numbers go by code.
    EXPECT_EQ(form.keys(frmVrkPrtSekkei::Sekou), (QStringList{"3", "1"}));
    EXPECT_EQ(form.keys(frmVrkPrtSekkei::Kyotu), (QStringList{"4", "2"}));
    EXPECT_EQ(entries(form.list(frmVrkPrtSekkei::Sekou)).first(),
              QStringLiteral("A1             名A1"));
}

TEST_F(PrtSekkeiWindow, NumbersPrintAtOnceAndAreSavedOnlyWhenAsked)
{
    const QString job = jobFolder + QStringLiteral("/sample1.qe5");
    const QByteArray before = bytesOf(job);
    SekkeiWindows windows;
    int opened = 0;
    // Runs in place of the numbering window: it gives each record of SekouTanGen the number 99
    // through the pointer in the call and returns 6, after which the form takes the numbers over.
    windows.add(SekkeiWindows::Id::frmVrkGou, [&opened](QWidget*, SekkeiWindows::Call& call) {
        ++opened;
        for (CVrkSekouTan& s : call.sekkei->SekouTanGen)
            s.gou = QStringLiteral("99");
        return 6;
    });
    frmVrkPrtSekkei form(nullptr, windows);
    QString message;
    ASSERT_EQ(VrkPrtSub::LoadPrintData(jobFolder, QStringLiteral("sample1"), form.sekkei, message),
              0);
    form.sekkei.Sekkeikubun = 0;
    form.show();
    ASSERT_FALSE(form.printCopy().SekouTanGen.isEmpty());
    QListWidget* kiso = form.list(frmVrkPrtSekkei::Kiso);
    QListWidget* sekou = form.list(frmVrkPrtSekkei::Sekou);
    ASSERT_GT(kiso->count(), 1);
    kiso->item(1)->setSelected(true);
    sekou->selectAll();
    messages.answer(vbNo);
    click(&form, "cmdGou");
    EXPECT_EQ(opened, 1);
    // The construction lists are refilled with the new numbers; the basic
    // list, which has none, keeps what the user selected.
    EXPECT_TRUE(sekou->selectedItems().isEmpty());
    ASSERT_EQ(kiso->selectedItems().size(), 1);
    EXPECT_TRUE(kiso->item(1)->isSelected());
    EXPECT_TRUE(messages.lastPrompt().startsWith(
        QStringLiteral("単価番号が変更されました。（印刷対象を再選択してください）\n\nデータをファ"
                       "イルに保存しますか")));
    // Answering No leaves the file byte for byte as it was, while the copy used for printing
    // already has the new numbers.
    EXPECT_EQ(bytesOf(job), before);
    EXPECT_EQ(form.printCopy().SekouTanGen.first().gou, QStringLiteral("99"));

    // A write that fails is reported.
    ASSERT_TRUE(QFile::remove(job));
    messages.answer(vbYes);
    click(&form, "cmdGou");
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.shown()[2].icon, msg::Icon::Critical);
    EXPECT_FALSE(messages.lastPrompt().isEmpty());
}

TEST_F(PrtSekkeiWindow, PreviewsTheChosenPagesAndKeepsTheOptions)
{
    frmVrkPrtSekkei form;
    QString message;
    ASSERT_EQ(VrkPrtSub::LoadPrintData(jobFolder, QStringLiteral("sample1"), form.sekkei, message),
              0);
    form.show();
    child<QCheckBox>(&form, "chkHyoshi")->setChecked(true);
    // One item from each list that has any, together with the cover, sends several kinds of page
    // through one recording. An empty list has no item(0), hence the count test.
    for (int i = 0; i < frmVrkPrtSekkei::ListCount; ++i) {
        QListWidget* list = form.list(frmVrkPrtSekkei::List(i));
        if (list->count() > 0)
            list->item(0)->setSelected(true);
    }
    // The pages are recorded under a progress dialog first; the preview is
    // the modal window that comes after it.
    QString caption;
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The progress dialog is a QDialog too, so the title decides. After 500 ticks of 20 ms,
        // about ten seconds, the timer gives up.
        if (preview && preview->windowTitle() == u"プレビュー") {
            caption = preview->windowTitle();
            preview->close();
            poll.stop();
        } else if (++tries > 500) {
            poll.stop();
        }
    });
    poll.start(20);
    click(&form, "cmdPreview");
    EXPECT_EQ(caption, QStringLiteral("プレビュー"));
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
    EXPECT_TRUE(form.request().TgtIchii.TgtKeys.isEmpty()); // cleared after the run

    form.close();
    PrtSekkeiParam stored;
    // A value the reading has to overwrite, so a number left unread cannot pass for the stored
    // one.
    stored.FirstPageNo = -1;
    ASSERT_TRUE(VrkIniFileIOforPrt::TankahyoParam(3, stored));
    EXPECT_EQ(stored.FirstPageNo, form.request().FirstPageNo);
}

// The save of the design document leaves the overhead, the price, the tax
// and the cost at 0 until 経費計算 adopts a result again. A cover printed or
// previewed from such a job asks first, and only Yes prints it; the tables
// alone print as before, and a computed overhead asks nothing.
TEST_F(PrtSekkeiWindow, CoverAsksFirstWhileTheSaveLeftTheOverheadUncomputed)
{
    // The save also puts the cleared price into the folder's job list.
    const QString list = jobFolder + QStringLiteral("/VrkKoji.lst");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VRK_PROGRAM_FOLDER "/Sample/VrkKoji.lst"), list));
    // QFile::copy() carries the permissions over, and a read-only source would leave a list that
    // the save cannot write.
    QFile::setPermissions(list, QFile::ReadOwner | QFile::WriteOwner);
    SekkeiMainController editor;
    ASSERT_TRUE(editor.Load(jobFolder, QStringLiteral("sample1")));
    // Without a computed overhead before the save, the question below would prove nothing about
    // the save itself.
    ASSERT_FALSE(editor.sekkei.Keihi.Gen().KojihiKei.isZero()) << "sample1 is computed";
    ASSERT_EQ(editor.SaveSekkeisyo(), 0) << qPrintable(messages.lastPrompt());
    messages.clear();

    frmVrkPrtSekkei form;
    QString message;
    ASSERT_EQ(VrkPrtSub::LoadPrintData(jobFolder, QStringLiteral("sample1"), form.sekkei, message),
              0);
    std::vector<bool> outputs; // preview or print, one entry per run output
    // Notes the kind of each run instead of opening a preview or printing. The second window below
    // gets the same callback and writes to the same list.
    form.output = [&](const VrkPrtSekkeisyo::Pages& pages, int, bool preview, QWidget*) {
        EXPECT_FALSE(pages.empty());
        outputs.push_back(preview);
    };
    form.show();
    form.list(frmVrkPrtSekkei::Uchiwake)->item(0)->setSelected(true);
    click(&form, "cmdPreview");
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
    EXPECT_EQ(outputs, std::vector<bool>{true});

    child<QCheckBox>(&form, "chkHyoshi")->setChecked(true);
    struct Case
    {
        const char* button;
        int answer;
        std::vector<bool> output;
        const char* question;
    };
    // An empty output goes with the answer No; otherwise the entry is true for the preview button
    // and false for print. The end of the question changes with the button as well.
    const Case cases[] = {{"cmdPreview", vbNo, {}, "このままプレビューしますか"},
                          {"cmdPreview", vbYes, {true}, "このままプレビューしますか"},
                          {"cmdPrint", vbNo, {}, "このまま印刷しますか"},
                          {"cmdPrint", vbYes, {false}, "このまま印刷しますか"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << ' ' << c.answer);
        outputs.clear();
        messages.clear();
        messages.answer(c.answer);
        click(&form, c.button);
        ASSERT_EQ(messages.count(), 1);
        const msg::Message& asked = messages.shown().first();
        EXPECT_TRUE(asked.prompt.startsWith(QStringLiteral("経費計算が行われていません\n\n")));
        EXPECT_TRUE(asked.prompt.endsWith(QString::fromUtf8(c.question)));
        EXPECT_EQ(asked.title, QStringLiteral("設計書印刷"));
        EXPECT_EQ(asked.icon, msg::Icon::Question);
        EXPECT_EQ(asked.buttons, msg::Buttons::YesNo);
        EXPECT_EQ(asked.defaultResult(), vbNo);
        EXPECT_EQ(outputs, c.output);
    }

    // 経費計算 adopts a result again: the cover prints without a word.
    CVrkKeihiRec& gen = form.sekkei.Keihi.Gen();
    // gen refers into form.sekkei, so the second window, which is given that document, gets a
    // computed overhead. Totals equal to the direct cost are enough, as long as they are not 0.
    gen.kojikakaku = gen.Cyokko;
    gen.KojihiKei = gen.Cyokko;
    form.close();
    frmVrkPrtSekkei computed;
    computed.sekkei = form.sekkei;
    computed.output = form.output;
    computed.show();
    child<QCheckBox>(&computed, "chkHyoshi")->setChecked(true);
    outputs.clear();
    messages.clear();
    click(&computed, "cmdPrint");
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
    EXPECT_EQ(outputs, std::vector<bool>{false});
}

TEST_F(PrtSekkeiWindow, CsvClosesItsProgressBarBeforeTheClosingMessage)
{
    ASSERT_TRUE(ProfileUty::PutIniValue(
        {state.systemIni(), QStringLiteral("印刷"), QStringLiteral("設計書ＣＳＶタイプ")},
        QStringLiteral("A")));
    ui::ScriptedPickers pickers;
    frmVrkPrtSekkei form;
    QString message;
    ASSERT_EQ(VrkPrtSub::LoadPrintData(jobFolder, QStringLiteral("sample1"), form.sekkei, message),
              0);
    form.show();
    child<QCheckBox>(&form, "chkHyoshi")->setChecked(true);
    // Looks at the form as each message comes up, then lets the script answer.
    struct Watch : msg::MessageService
    {
        std::function<void()> look;
        // Taken when watch is constructed, while the scripted service is still the current one.
        // Read after the switch below, it would be watch itself, and show() would call itself
        // without end.
        msg::MessageService* script = msg::messageService();
        int show(const msg::Message& message) override
        {
            look();
            return script->show(message);
        }
    } watch;
    // Starts as true, so the check also fails if no message comes up to run look.
    bool barWithMessage = true;
    watch.look = [&] {
        barWithMessage = !form.findChildren<QProgressDialog*>().isEmpty();
    };
    // Declared after watch and so undone before watch is destroyed. look is set by now; calling an
    // empty std::function would throw.
    const msg::ScopedMessageService watching(&watch);
    // The cover alone, then the cover with every table of the 設計内訳書.
    for (bool tables : {false, true}) {
        SCOPED_TRACE(tables);
        QListWidget* list = form.list(frmVrkPrtSekkei::Uchiwake);
        ASSERT_GT(list->count(), 0);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(tables);
        // Each run writes its own file, 設計書0.csv then 設計書1.csv; a second run on the same path
        // would meet the overwrite question.
        const QString path = state.programDir() + QStringLiteral("/設計書%1.csv").arg(int(tables));
        pickers.answer(path);
        // A new timer for each run, because the helper connects a handler every time and a kept
        // timer would run both.
        QTimer poll;
        answerCsvFileDialog(poll);
        messages.clear();
        click(&form, "cmdCsv");
        ASSERT_EQ(messages.count(), 1) << qPrintable(messages.lastPrompt());
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("CSVファイルを作成しました"));
        EXPECT_FALSE(barWithMessage) << "the bar would come up over the message";
        EXPECT_TRUE(QFile::exists(path));
    }
}

// 設計書 CSV on a report format that cannot be read says so while the run's
// progress is due: the progress waits for the answer, and the box keeps the
// keyboard and takes a click. A second after 「書式を読めません」 came, the
// bar came up over it and took its keyboard, and its OK did nothing.
TEST_F(PrtSekkeiWindow, AnUnreadableFormatIsSaidAboveTheCsvProgress)
{
    ASSERT_TRUE(ProfileUty::PutIniValue(
        {state.systemIni(), QStringLiteral("印刷"), QStringLiteral("設計書ＣＳＶタイプ")},
        QStringLiteral("A")));
    // The format name is stored before the run, and as no installed format has it, loading fails
    // once the run reads it.
    QString fmtIni;
    VrkIniFileIO::GetIniFileName(3, fmtIni);
    ASSERT_TRUE(ProfileUty::PutIniValue({fmtIni, QStringLiteral("書式"), QStringLiteral("書式名")},
                                        QStringLiteral("無い書式")));
    ui::ScriptedPickers pickers;
    frmVrkPrtSekkei form;
    QString message;
    ASSERT_EQ(VrkPrtSub::LoadPrintData(jobFolder, QStringLiteral("sample1"), form.sekkei, message),
              0);
    // The box can be tested for the keyboard only when the program's window is active. The wrapper
    // is needed because a fatal failure inside a helper returns from the helper alone.
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
    form.list(frmVrkPrtSekkei::Uchiwake)->selectAll();
    pickers.answer(state.programDir() + QStringLiteral("/設計書.csv"));
    QTimer poll;
    answerCsvFileDialog(poll);

    // A real box answered by a real click: what counts here is the window itself and its place
    // over the progress.
    ModalMessages modal(ModalMessages::AnswerBy::Click);
    bool said = false;
    modal.whileShown([&said](const msg::Message& shown, QMessageBox& box) {
        said = shown.prompt == QStringLiteral("書式を読めません");
        expectAboveAnyProgress(box);
    });
    click(&form, "cmdCsv");
    EXPECT_TRUE(said) << qPrintable(modal.lastPrompt());
    EXPECT_EQ(modal.count(), 1);
    EXPECT_TRUE(form.findChildren<QProgressDialog*>().isEmpty());
}

TEST(FileSetDialogs, AskBeforeReplacingAFileAndAddTheExtension)
{
    ProgramState state;
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    const QString existing = state.programDir() + QStringLiteral("/old.csv");
    ProgramState::writeBytes(existing, "x");

    frmVrkFileSet form;
    form.exetype = 1;
    // Answers are used in order: the first 参照 gets a name without extension, which becomes 新規.csv,
    // the second the existing file, which brings the overwrite question.
    pickers.answer(state.programDir() + QStringLiteral("/新規"));
    pickers.answer(existing);
    formtesting::whenModal([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ＣＳＶ出力"));
        // The name comes from 参照 alone, and the box shows it plainly: it
        // takes neither the focus nor what is typed.
        auto* box = child<QLineEdit>(dialog, "txtFileName");
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(box->placeholderText(), QStringLiteral("「参照」で指定してください"));
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(box->hasFocus());
        click(dialog, "cmdOK_0");
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("ファイル名を指定してください\n\n"
                                 "「参照」で出力先のファイルを選んでください"));
        EXPECT_TRUE(dialog->isVisible());
        // Back to where the name is chosen, never into the locked box.
        EXPECT_EQ(dialog->focusWidget(), child<QPushButton>(dialog, "cmdRef"));
        click(dialog, "cmdRef");
        EXPECT_EQ(box->text(), state.programDir() + QStringLiteral("/新規.csv"));
        click(dialog, "cmdRef");
        // No leaves the dialog open with the name still chosen, so the same button can be pressed
        // again and the file accepted with Yes.
        messages.answer(vbNo);
        click(dialog, "cmdOK_0");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("指定されたファイルは既に存在します\n上書きしますか？"));
        messages.answer(vbYes);
        click(dialog, "cmdOK_0");
    });
    EXPECT_EQ(form.showModal(), 1);
    EXPECT_EQ(form.FileName(), existing);

    frmVrkFileSetExcel excel;
    pickers.answer(state.programDir() + QStringLiteral("/設計書"));
    formtesting::whenModal([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Excel出力"));
        EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("picGuide_0")));
        click(dialog, "cmdRef");
        EXPECT_EQ(child<QLineEdit>(dialog, "txtFileName")->text(),
                  state.programDir() + QStringLiteral("/設計書.xlsx"));
        click(dialog, "cmdOK_1");
    });
    EXPECT_EQ(excel.showModal(), 2);
    // The box showed a path, but cancelling returns 2 and leaves FileName() empty, so a caller
    // cannot pick up a file nobody confirmed.
    EXPECT_EQ(excel.FileName(), QString());
    EXPECT_TRUE(pickers.requests().last().filter.startsWith(QStringLiteral("Excelﾌｧｲﾙ(*.xlsx)")));
}

} // namespace

// Opened from the main window, the print window and each dialog of its side
// panel stand in the middle of the screen at the size their contents take,
// a sample text that widens the page-number dialog included.
TEST_F(PrtSekkeiWindow, ThePrintWindowAndEachOfItsDialogsOpensCentredAtItsFinalSize)
{
    // Set before the dialog opens, since its size must already allow for this long text when it is
    // centred.
    VrkDec::gPageOpt = {QStringLiteral("ページ－"), QStringLiteral("－／全頁"), 0, 5, 1};
    QMainWindow main;
    main.resize(640, 480);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const char* const buttons[] = {"cmdFmtSel", "cmdHyomei", "cmdPageOpt", "cmdOption"};
    QStringList opened;
    ModalScript script;
    // This step is still running while the next four run: each click opens a dialog and returns
    // when that dialog's own step has closed it. The steps are therefore queued before FormShow(),
    // which itself returns after print->close().
    script.then([&buttons](QDialog* print) {
        onscreen::expectCentredAtFinalSize(print);
        for (const char* button : buttons)
            formtesting::click(print, button);
        print->close();
    });
    // One step for each of the four buttons; the collected titles are compared in the order of the
    // buttons, so a change to one list needs the others changed too.
    for (int i = 0; i < 4; ++i) {
        script.then([&opened](QDialog* dialog) {
            opened << dialog->windowTitle();
            onscreen::expectCentredAtFinalSize(dialog);
            dialog->reject();
        });
    }
    EXPECT_EQ(
        frmVrkPrtSekkei::FormShow(&main, true, jobFolder, QStringLiteral("sample1"), nullptr, {}),
        0);
    EXPECT_EQ(opened, (QStringList{"帳表様式選択", "表名・フッタ設定", "頁付与ｵﾌﾟｼｮﾝ設定",
                                   "印刷オプション"}));
}
