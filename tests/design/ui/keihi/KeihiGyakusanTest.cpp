#include "FormTesting.h"
#include "ScreenCentre.h"
#include "ScriptedMessages.h"
#include "ShippedSampleJob.h"
#include "SourceTree.h"
#include "TestFolders.h"
#include "WaysOut.h"
#include "design/core/CVrkSekkei.h"
#include "design/ui/keihi/VrkKeihiGyakusan.h"
#include "design/ui/keihi/frmVrkKeihiKeisan0.h"
#include "design/ui/keihi/frmVrkKeihiKeisan1.h"
#include "design/ui/keihi/frmVrkKeihiKeisanR.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "overhead/core/CVrkKeihi.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "overhead/core/KeihiKingaku.h"
#include "overhead/core/VrkKeihiInf.h"
#include "platform/db/Database.h"
#include "platform/vb/VbFormat.h"
#include "tests/job/core/JobFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using formtesting::child;
using vb::Currency;

const QString ProgramFolder = QStringLiteral(VRK_PROGRAM_FOLDER);
const QString Job = QStringLiteral("sample2");

Currency yen(qint64 value)
{
    return Currency::fromInteger(value).value();
}

// Every row of every table of a database, one line each.
QStringList dump(const QString& path)
{
    QStringList lines;
    auto database = db::Database::open(path, QStringLiteral(";pwd=dozoruz"));
    if (!database)
        return {database.error().text};
    const auto tables = database->tables();
    if (!tables)
        return {tables.error().text};
    for (const QString& table : *tables) {
        auto query = database->prepare(
            QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteName(table)));
        if (!query)
            return {query.error().text};
        while (query->next()) {
            QStringList fields;
            for (int i = 0; i < query->columnCount(); ++i)
                fields.append(query->text(i));
            lines.append(table + u':' + fields.join(u'|'));
        }
    }
    return lines;
}

// A copy of the second sample job (道路改良工事, both design sides) with its
// job list, under the shipped land-family parameter file.
class KeihiGyakusanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(copyShippedSampleJob(ProgramFolder, Job, folders.workDir()), QString());
        const QString list = QStringLiteral("VrkKoji.lst");
        ASSERT_TRUE(QFile::copy(ProgramFolder + QStringLiteral("/Sample/") + list,
                                folders.workDir() + u'/' + list));
        QFile::setPermissions(folders.workDir() + u'/' + list,
                              QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QFile::copy(shippedData(QStringLiteral("program/keihi.inf")),
                                folders.programDir() + QStringLiteral("/keihi.inf")));
        // The defaults of a fresh installation, which the sample was made
        // with.
        kept = VrkDec::gKit;
        CVrkKiteiIO io;
        io.setSection(0);
        io.setFileNameSystem(ProgramFolder + QStringLiteral("/Vrk.ini"));
        io.setFileNameClient(ProgramFolder + QStringLiteral("/Vrk5cli-seed/vrk5cli.ini"));
        io.Read();
        CVrkKiteiIO::SetFormat();
        VrkDec::gKit.zeiritu = 10;
        VrkDec::gKekkaTyoku = {};
        keihi.KojiFol = folders.workDir();
        keihi.KojiHozonmei = Job;
        ASSERT_EQ(keihi.ReadKeihi(), 0) << keihi.msg.toStdString();
    }

    void TearDown() override
    {
        VrkDec::gKit = kept;
        CVrkKiteiIO::SetFormat();
        VrkDec::gKekkaTyoku = {};
    }

    QString jobPath() const { return folders.workDir() + u'/' + Job + QStringLiteral(".qe5"); }

    // The side's inputs as the input window hands them over after 計算.
    void inputOf(int side, KeihiInput& input, Currency& kakaku)
    {
        frmVrkKeihiKeisan1 form(KeihiFamily::Land, keihi, side);
        bool opened = false;
        form.reverseWindow = [&](QWidget*, KeihiFamily, CVrkKeihi&, const KeihiInput& in,
                                 Currency price, int s) {
            opened = true;
            input = in;
            kakaku = price;
            EXPECT_EQ(s, side);
            return false;
        };
        form.show();
        formtesting::click(&form, "cmdKeisan");
        child<QAction>(&form, "mnuGyaku")->trigger();
        ASSERT_TRUE(opened) << messages.lastPrompt().toStdString();
        form.close();
    }

    VrkKeihiGyakusan::Request request(int side, qint64 target)
    {
        VrkKeihiGyakusan::Request r;
        r.side = side;
        EXPECT_TRUE(VrkKeihi::ReadKeihiInf(r.param));
        inputOf(side, r.input, r.kakaku);
        r.target = yen(target);
        r.kojiFol = folders.workDir();
        r.hozonmei = Job;
        return r;
    }

    CVrkKeihi stored() const
    {
        CVrkKeihi set;
        set.KojiFol = folders.workDir();
        set.KojiHozonmei = Job;
        EXPECT_EQ(set.ReadKeihi(), 0);
        return set;
    }

    CVrkKojiTitle title() const
    {
        CVrkKojiTitle t;
        t.KojiFol = folders.workDir();
        t.KojiHozonmei = Job;
        EXPECT_EQ(t.ReadTitle(), 0);
        return t;
    }

    TestFolders folders;
    ScriptedMessages messages;
    CVrkKeihi keihi;
    KiteiRec kept;
};

TEST_F(KeihiGyakusanTest, RescalesTheDocumentToTheTargetAndAdoptsTheOriginalSide)
{
    const CVrkKeihiRec henBefore = keihi.Hen();
    ASSERT_EQ(keihi.Gen().kojikakaku, yen(30'919'000));
    VrkKeihiGyakusan::Request r = request(0, 33'000'000);
    EXPECT_EQ(r.kakaku, yen(30'919'000));

    VrkKeihiGyakusan::Calculation calculation;
    QString message;
    ASSERT_EQ(VrkKeihiGyakusan::Calculate(r, calculation, message), VrkKeihiGyakusan::Status::Done)
        << message.toStdString();
    // The document reaches the chosen cost up to the unit prices' rounding,
    // and the price shown is that of the cost reached.
    ASSERT_NE(calculation.document, nullptr);
    EXPECT_EQ(VrkKeihi::NumberOf(calculation.document->cyokkoGen), calculation.cyokko);
    EXPECT_LT(std::abs(calculation.cyokko.toDouble() - calculation.chosen.toDouble()),
              calculation.chosen.toDouble() * 0.01);
    KeihiResult check;
    KeihiInput in = r.input;
    in.Cyokko = calculation.cyokko;
    ASSERT_TRUE(VrkKeihi::CalcKeihi(KeihiFamily::Land, in, check, r.param));
    EXPECT_EQ(calculation.kakaku, check.KojiKakaku);
    EXPECT_LT(std::abs(calculation.kakaku.toDouble() - 33'000'000.0), 330'000.0);
    // Nothing is written before adoption.
    EXPECT_EQ(stored().Gen().kojikakaku, yen(30'919'000));

    ASSERT_TRUE(VrkKeihiGyakusan::Adopt(KeihiFamily::Land, 0, calculation, keihi,
                                        QStringLiteral("工事費逆計算")))
        << messages.lastPrompt().toStdString();
    const CVrkKeihi after = stored();
    EXPECT_EQ(after.Gen().Cyokko, calculation.cyokko);
    EXPECT_EQ(after.Gen().kojikakaku, calculation.kakaku);
    EXPECT_EQ(after.Gen().Zei, VrkKeihi::TaxOf(calculation.kakaku, 10).value());
    EXPECT_EQ(after.Gen().Genba.raw(),
              calculation.result.GenbaRitu.raw() + keihi.Gen().GenbaTumi.raw());
    EXPECT_EQ(after.Hen(), henBefore);
    EXPECT_EQ(keihi.Gen(), after.Gen());
    EXPECT_EQ(title().Kakaku, calculation.kakaku);
    EXPECT_EQ(title().kojihi, after.Gen().KojihiKei);
    EXPECT_EQ(jobfixture::scalar(
                  folders.workDir() + QStringLiteral("/VrkKoji.lst"),
                  QStringLiteral("SELECT 工事価格 FROM 工事一覧 WHERE 保存名 = 'sample2'")),
              calculation.kakaku.raw());
    EXPECT_EQ(VrkDec::gKekkaTyoku[0], calculation.cyokko);
    EXPECT_TRUE(VrkDec::gKekkaTyoku[1].isZero());
    // The document stored is the rescaled one.
    CVrkSekkei reread;
    reread.Title.KojiFol = folders.workDir();
    reread.Title.KojiHozonmei = Job;
    ASSERT_EQ(reread.Title.ReadTitle(), 0);
    reread.setKojiFol(folders.workDir());
    reread.setKojiHozonmei(Job);
    ASSERT_EQ(reread.ReadSekkei(), 0);
    ASSERT_EQ(reread.ReCalc(0, 0), 0);
    EXPECT_EQ(VrkKeihi::NumberOf(reread.cyokkoGen), calculation.cyokko);
}

TEST_F(KeihiGyakusanTest, AdoptingTheChangedSideKeepsTheTitleOnTheOriginalPrice)
{
    const CVrkKeihiRec genBefore = keihi.Gen();
    VrkKeihiGyakusan::Request r = request(1, 25'000'000);
    VrkKeihiGyakusan::Calculation calculation;
    QString message;
    ASSERT_EQ(VrkKeihiGyakusan::Calculate(r, calculation, message), VrkKeihiGyakusan::Status::Done)
        << message.toStdString();
    EXPECT_EQ(VrkKeihi::NumberOf(calculation.document->cyokkoHen), calculation.cyokko);
    ASSERT_TRUE(VrkKeihiGyakusan::Adopt(KeihiFamily::Land, 1, calculation, keihi,
                                        QStringLiteral("工事費逆計算")));
    const CVrkKeihi after = stored();
    EXPECT_EQ(after.Hen().kojikakaku, calculation.kakaku);
    EXPECT_EQ(after.Gen(), genBefore);
    EXPECT_EQ(title().Kakaku, genBefore.kojikakaku);
    EXPECT_EQ(VrkDec::gKekkaTyoku[1], calculation.cyokko);
}

TEST_F(KeihiGyakusanTest, AFailedWriteLeavesTheJobAndTheSetAsTheyWere)
{
    VrkKeihiGyakusan::Request r = request(0, 33'000'000);
    VrkKeihiGyakusan::Calculation calculation;
    QString message;
    ASSERT_EQ(VrkKeihiGyakusan::Calculate(r, calculation, message), VrkKeihiGyakusan::Status::Done);
    // A title that cannot be written back: its job name is longer than its
    // field takes. The document and the overhead would be written first.
    jobfixture::exec(
        jobPath(),
        QStringLiteral("UPDATE タイトル SET 工事名 = '%1'").arg(QString(60, QChar(u'長'))));
    const QStringList before = dump(jobPath());
    const CVrkKeihi setBefore = keihi;
    EXPECT_FALSE(VrkKeihiGyakusan::Adopt(KeihiFamily::Land, 0, calculation, keihi,
                                         QStringLiteral("工事費逆計算")));
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("工事タイトルが保存できません")));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("工事費逆計算"));
    EXPECT_EQ(dump(jobPath()), before);
    EXPECT_EQ(keihi.Gen(), setBefore.Gen());
    EXPECT_TRUE(VrkDec::gKekkaTyoku[0].isZero());
}

// A price whose 工事費 (price plus tax) Currency cannot hold is refused at
// adoption, naming the total, and nothing is written: stored as 0, the
// 工事費 would read as an overhead never computed.
TEST_F(KeihiGyakusanTest, APriceWhoseTotalWithTaxCannotBeHeldIsNotAdopted)
{
    VrkKeihiGyakusan::Request r = request(0, 33'000'000);
    VrkKeihiGyakusan::Calculation calculation;
    QString message;
    ASSERT_EQ(VrkKeihiGyakusan::Calculate(r, calculation, message), VrkKeihiGyakusan::Status::Done);
    // 838,488,366,986,799 plus its 10 % tax is one yen past the range.
    calculation.result.KojiKakaku = yen(838'488'366'986'799);
    calculation.kakaku = calculation.result.KojiKakaku;
    const QStringList before = dump(jobPath());
    const CVrkKeihi setBefore = keihi;
    EXPECT_FALSE(VrkKeihiGyakusan::Adopt(KeihiFamily::Land, 0, calculation, keihi,
                                         QStringLiteral("工事費逆計算")));
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("工事費逆計算の工事費が大きすぎます\r\n\r\n"
                             "扱える数値は ±922,337,203,685,477.5807 までです"));
    EXPECT_EQ(dump(jobPath()), before);
    EXPECT_EQ(keihi.Gen(), setBefore.Gen());

    // One yen less, and the sum is the range's last whole yen.
    calculation.result.KojiKakaku = yen(838'488'366'986'798);
    CVrkKeihiRec rec = keihi.Gen();
    ASSERT_TRUE(VrkKeihiGyakusan::StoreResult(KeihiFamily::Land, calculation.result, 10, rec));
    EXPECT_EQ(rec.KojihiKei, yen(922'337'203'685'477));
}

TEST_F(KeihiGyakusanTest, RefusalsAndUnreadableDocuments)
{
    VrkKeihiGyakusan::Request r = request(0, 33'000'000);
    VrkKeihiGyakusan::Calculation calculation;
    QString message;
    struct Case
    {
        const char* what;
        std::function<void(VrkKeihiGyakusan::Request&)> change;
        VrkKeihiGyakusan::Status status;
        const char16_t* message;
    };
    const Case cases[] = {
        {"start below 10,000", [](auto& q) { q.target = yen(9'000); },
         VrkKeihiGyakusan::Status::Refused, u"計算できません"},
        {"no current price", [](auto& q) { q.kakaku = {}; }, VrkKeihiGyakusan::Status::Refused,
         u"計算できません"},
        {"no such job", [](auto& q) { q.hozonmei = QStringLiteral("none"); },
         VrkKeihiGyakusan::Status::Failed, u"現在、逆計算できません"},
        {"a job without a document",
         [this](auto& q) {
             ASSERT_EQ(jobfixture::makeJob(folders.workDir(), QStringLiteral("empty")), QString());
             jobfixture::exec(folders.workDir() + QStringLiteral("/empty.qe5"),
                              QStringLiteral("INSERT INTO タイトル (工事名) VALUES ('空')"));
             q.hozonmei = QStringLiteral("empty");
         },
         VrkKeihiGyakusan::Status::Failed, u"現在、逆計算できません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VrkKeihiGyakusan::Request q = r;
        c.change(q);
        EXPECT_EQ(VrkKeihiGyakusan::Calculate(q, calculation, message), c.status);
        EXPECT_TRUE(message.startsWith(QString::fromUtf16(c.message))) << message.toStdString();
        EXPECT_EQ(calculation.document, nullptr);
    }
}

TEST_F(KeihiGyakusanTest, ScalingASideWithoutDirectCostIsRefused)
{
    CVrkSekkei document;
    document.sekkeitaisyo = 1;
    QString error;
    EXPECT_EQ(VrkKeihiGyakusan::ScaleToCyokko(1, yen(1'000'000), document, error),
              VrkKeihiGyakusan::ZeroCyokko);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(document.Sekkeikubun, 0);
}

// The window as the user drives it: the target box, 計算 and 採用, then the
// windows it was opened from closing on their own.
TEST_F(KeihiGyakusanTest, TheWindowComputesAdoptsAndClosesTheChain)
{
    KeihiInput input;
    Currency kakaku;
    inputOf(0, input, kakaku);
    frmVrkKeihiKeisanR form(KeihiFamily::Land, keihi, input, kakaku, 0);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("工事費逆計算"));
    EXPECT_EQ(child<QLabel>(&form, "lblSekkeiKubun")->text(), QStringLiteral("＜当初設計＞"));
    EXPECT_EQ(child<QLabel>(&form, "lblGenKakaku")->text(), QStringLiteral("30,919,000"));
    auto* target = child<QLineEdit>(&form, "txtMokuKakaku");
    auto* adopt = child<QPushButton>(&form, "cmdEnd");
    EXPECT_FALSE(adopt->isEnabled());

    // Too large: refused as the box is left; the focus stays.
    target->setFocus();
    target->selectAll();
    QTest::keyClicks(target, QStringLiteral("1000000000000"));
    QTest::keyClick(target, Qt::Key_Tab);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("入力値が大きすぎます"));
    EXPECT_TRUE(target->hasFocus());
    // No number: named as the box is left, never a target of 0.
    target->selectAll();
    QTest::keyClicks(target, QStringLiteral("1.2.3"));
    QTest::keyClick(target, Qt::Key_Tab);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("目標工事価格が数値ではありません"));
    EXPECT_TRUE(target->hasFocus());
    target->selectAll();
    QTest::keyClicks(target, QStringLiteral("33000000"));
    QTest::keyClick(target, Qt::Key_Tab);
    EXPECT_EQ(target->text(), QStringLiteral("     33,000,000"));

    // Cancelling the question computes nothing; OK computes.
    messages.answer(vbCancel);
    formtesting::click(&form, "cmdCal");
    EXPECT_FALSE(adopt->isEnabled());
    messages.answer(vbOK);
    formtesting::click(&form, "cmdCal");
    ASSERT_TRUE(adopt->isEnabled()) << messages.lastPrompt().toStdString();
    const QString reached = child<QLabel>(&form, "lblKekkaKakaku")->text();
    EXPECT_FALSE(reached.isEmpty());

    // A later 計算 that is refused leaves nothing to adopt.
    target->setFocus();
    target->selectAll();
    QTest::keyClicks(target, QStringLiteral("5000"));
    QTest::keyClick(target, Qt::Key_Tab);
    messages.answer(vbOK);
    formtesting::click(&form, "cmdCal");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("計算できません"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("経費逆計算"));
    EXPECT_FALSE(adopt->isEnabled());
    EXPECT_TRUE(child<QLabel>(&form, "lblKekkaKakaku")->text().isEmpty());

    target->setFocus();
    target->selectAll();
    QTest::keyClicks(target, QStringLiteral("33000000"));
    QTest::keyClick(target, Qt::Key_Tab);
    messages.answer(vbOK);
    formtesting::click(&form, "cmdCal");
    ASSERT_TRUE(adopt->isEnabled());
    messages.answer(vbCancel);
    formtesting::click(&form, "cmdEnd");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(stored().Gen().kojikakaku, yen(30'919'000));
    messages.answer(vbOK);
    formtesting::click(&form, "cmdEnd");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.saved());
    EXPECT_EQ(vb::Format(stored().Gen().kojikakaku, u"#,##0"), reached);
}

// A document whose stored figures its rows no longer give (擁壁コンクリート's
// 当初数量 stored with four decimals, beside the amount they made): the
// rescaling starts from the document recalculated, so 計算 first names what
// that changes, as the design window shows it and as the rows give it.
// いいえ computes nothing and leaves the job as it was; はい computes, and
// 採用 stores the document rescaled from the figures the rows give. Nothing
// was said, and the sheet was scaled from a figure the user never saw.
TEST_F(KeihiGyakusanTest, ARecalculationThatChangesStoredFiguresIsAskedAboutBeforeComputing)
{
    jobfixture::exec(jobPath(),
                     QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初数量 = '64.0009', "
                                    "当初金額 = '1511061' WHERE 名称 = '擁壁コンクリート'"));
    const QStringList before = dump(jobPath());
    KeihiInput input;
    Currency kakaku;
    inputOf(0, input, kakaku);
    frmVrkKeihiKeisanR form(KeihiFamily::Land, keihi, input, kakaku, 0);
    form.show();
    auto* target = child<QLineEdit>(&form, "txtMokuKakaku");
    auto* adopt = child<QPushButton>(&form, "cmdEnd");
    waysout::typeInto(target, QStringLiteral("33000000"));
    QTest::keyClick(target, Qt::Key_Tab);

    messages.clear();
    messages.answer(vbOK);
    messages.answer(vbNo);
    formtesting::click(&form, "cmdCal");
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("工事費逆計算"));
    const QString prompt = messages.lastPrompt();
    for (const QString& line :
         {QStringLiteral("保存されている金額が、明細から計算した金額と異なります。"),
          QStringLiteral("擁壁コンクリート（当初設計）\n　金額　1,511,061 → 1,511,040"),
          QStringLiteral("設計書（当初設計）\n　直工計　")})
        EXPECT_TRUE(prompt.contains(line)) << line.toStdString() << "\n" << prompt.toStdString();
    EXPECT_FALSE(adopt->isEnabled());
    EXPECT_TRUE(child<QLabel>(&form, "lblKekkaKakaku")->text().isEmpty());
    EXPECT_EQ(dump(jobPath()), before);

    messages.clear();
    messages.answer(vbOK);
    messages.answer(vbYes);
    formtesting::click(&form, "cmdCal");
    EXPECT_EQ(messages.count(), 2);
    ASSERT_TRUE(adopt->isEnabled()) << messages.lastPrompt().toStdString();
    messages.answer(vbOK);
    formtesting::click(&form, "cmdEnd");
    EXPECT_TRUE(form.saved());
    EXPECT_NE(dump(jobPath()), before);
}

// The same question comes during the calculation, with its progress due: the
// progress waits for the answer, and the question stands over any progress,
// keeps the keyboard and takes a click on はい. A second after the question
// came, 「工事費逆計算 30%」 came up over it and took its keyboard; はい,
// いいえ, Return and Space did nothing while the window looked frozen.
TEST_F(KeihiGyakusanTest, TheQuestionDuringTheCalculationStandsAboveItsProgress)
{
    jobfixture::exec(jobPath(),
                     QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初数量 = '64.0009', "
                                    "当初金額 = '1511061' WHERE 名称 = '擁壁コンクリート'"));
    KeihiInput input;
    Currency kakaku;
    inputOf(0, input, kakaku);
    frmVrkKeihiKeisanR form(KeihiFamily::Land, keihi, input, kakaku, 0);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
    auto* target = child<QLineEdit>(&form, "txtMokuKakaku");
    waysout::typeInto(target, QStringLiteral("33000000"));
    QTest::keyClick(target, Qt::Key_Tab);

    ModalMessages modal(ModalMessages::AnswerBy::Click);
    bool asked = false;
    modal.whileShown([&](const msg::Message& message, QMessageBox& box) {
        if (!message.prompt.startsWith(QStringLiteral("保存されている金額が")))
            return;
        asked = true;
        expectAboveAnyProgress(box);
    });
    modal.answer(vbOK);
    modal.answer(vbYes);
    formtesting::click(&form, "cmdCal");
    EXPECT_TRUE(asked);
    EXPECT_EQ(modal.count(), 2);
    EXPECT_TRUE(child<QPushButton>(&form, "cmdEnd")->isEnabled())
        << modal.lastPrompt().toStdString();
    EXPECT_FALSE(child<QLabel>(&form, "lblKekkaKakaku")->text().isEmpty());
    EXPECT_TRUE(form.findChildren<QProgressDialog*>().isEmpty());
}

// 採用 stores what 計算 computed from the target the box shows: a target
// typed after 計算, refused on Tab or read after a turn to another window,
// takes 採用 away until 計算 runs on it, where 採用 stored the earlier result
// beside the new target.
TEST_F(KeihiGyakusanTest, AdoptionWaitsForTheTargetShownToBeComputed)
{
    for (const char* typed : {"1.2.3", "34000000"}) {
        SCOPED_TRACE(typed);
        KeihiInput input;
        Currency kakaku;
        inputOf(0, input, kakaku);
        frmVrkKeihiKeisanR form(KeihiFamily::Land, keihi, input, kakaku, 0);
        form.show();
        auto* target = child<QLineEdit>(&form, "txtMokuKakaku");
        auto* adopt = child<QPushButton>(&form, "cmdEnd");
        waysout::typeInto(target, QStringLiteral("33000000"));
        QTest::keyClick(target, Qt::Key_Tab);
        messages.answer(vbOK);
        formtesting::click(&form, "cmdCal");
        ASSERT_TRUE(adopt->isEnabled()) << messages.lastPrompt().toStdString();
        waysout::typeInto(target, QString::fromLatin1(typed));
        waysout::switchAwayAndBack(&form);
        QTest::keyClick(target, Qt::Key_Tab);
        EXPECT_FALSE(adopt->isEnabled());
        messages.answer(vbOK);
        QTest::mouseClick(adopt, Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.saved());
        EXPECT_EQ(stored().Gen().kojikakaku, yen(30'919'000));
        form.close();
    }
}

// 工事費逆計算 opens in the middle of the screen, wherever the input window
// it is opened from stands.
TEST_F(KeihiGyakusanTest, TheWindowOpensCentred)
{
    frmVrkKeihiKeisan1 input(KeihiFamily::Land, keihi, 0);
    input.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&input));
    input.move(input.screen()->availableGeometry().topLeft());
    formtesting::click(&input, "cmdKeisan");
    bool opened = false;
    formtesting::whenModal([&opened](QDialog* d) {
        opened = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("工事費逆計算"));
        expectCentred(*d);
        formtesting::click(d, "cmdCancel");
    });
    child<QAction>(&input, "mnuGyaku")->trigger();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(input.isVisible());
}

TEST_F(KeihiGyakusanTest, ASavedReverseComputationClosesTheInputAndResultWindows)
{
    // The input window before 計算 refuses; after it, a saved reverse
    // computation closes it with its own result.
    frmVrkKeihiKeisan1 input(KeihiFamily::Land, keihi, 0);
    input.reverseWindow = [](QWidget*, KeihiFamily, CVrkKeihi&, const KeihiInput&, Currency, int) {
        return true;
    };
    input.show();
    child<QAction>(&input, "mnuGyaku")->trigger();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("一旦計算後、実行して下さい"));
    EXPECT_TRUE(input.isVisible());
    formtesting::click(&input, "cmdKeisan");
    child<QAction>(&input, "mnuGyaku")->trigger();
    EXPECT_FALSE(input.isVisible());
    EXPECT_EQ(input.outcome(), KeihiInputResult::SavedByReverse);

    // The result window closes without its save question and reports 6.
    frmVrkKeihiKeisan0 result(KeihiFamily::Land, folders.workDir(), Job);
    result.inputWindow = [](QWidget*, KeihiFamily, CVrkKeihi&, int) {
        return KeihiInputResult::SavedByReverse;
    };
    result.correctionWindow = [](QWidget*, KeihiFamily, CVrkKeihi& set, int) {
        set.Gen().kojikakaku = yen(1);
        return KeihiInputResult::Adopted;
    };
    ASSERT_TRUE(result.prepare(1, 0));
    result.show();
    formtesting::click(&result, "cmdKingakuSyusei");
    EXPECT_TRUE(result.mUpdateFlag);
    const qsizetype shown = messages.count();
    formtesting::click(&result, "cmdKeihiKeisan");
    EXPECT_FALSE(result.isVisible());
    EXPECT_EQ(messages.count(), shown);
    EXPECT_EQ(result.status(), 6);
}

} // namespace
