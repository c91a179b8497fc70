#pragma once

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "platform/ui/KeyedTree.h"
#include "tests/design/core/DesignFixture.h"
#include "tests/job/core/JobFixture.h"

#include <QDir>
#include <QTreeWidgetItem>

#include <memory>

// A job "job1" in a job folder with its list row, title, overhead rows and a
// design document: the new-document skeleton with four sheets in 種別１ (key
// 1/1/1/n_): two with free rows, one using the basic price T0010 the job
// holds, and a 市場単価 sheet without rows. The job's unit-price databases
// are empty.
class SekkeiWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        jobFol = state.folders().workDir() + QStringLiteral("/jobs");
        ASSERT_TRUE(QDir().mkpath(jobFol));
        ASSERT_EQ(jobfixture::makeJob(jobFol, QStringLiteral("job1")), QString());
        ASSERT_EQ(jobfixture::makeList(jobFol), QString());
        jobfixture::exec(listPath(), QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事価格) "
                                                    "VALUES ('job1', 123450000)"));
        CVrkKojiTitle title;
        title.KojiFol = jobFol;
        title.KojiHozonmei = QStringLiteral("job1");
        title.Kojimei = QStringLiteral("河川護岸工事");
        // Empty unit-price databases: the job's own copies are all there is.
        const QString prices = jobFol + QStringLiteral("/prices");
        EXPECT_TRUE(QDir().mkpath(prices));
        designfixture::PriceFolder folder(prices);
        title.kisotanfol = prices;
        title.sekotanfol = prices;
        title.corvanfol = prices;
        title.Kakaku = vb::Currency::fromInteger(12345).value();
        title.Zei = vb::Currency::fromInteger(1234).value();
        title.kojihi = vb::Currency::fromInteger(13579).value();
        ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();

        CVrkSekkei doc = document();
        doc.setKojiFol(jobFol);
        doc.setKojiHozonmei(QStringLiteral("job1"));
        // Stored as the program stores a job: as its rows give it.
        doc.Title = title;
        ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.ReCalc(1, 0), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    }

    static CVrkTankaGyo freeRow(int n)
    {
        CVrkTankaGyo g = designfixture::row(4, QString(), n);
        g.siki.clear();
        g.Suryo = QStringLiteral("2");
        g.tanka = QStringLiteral("%1").arg(1000 * n);
        g.kingaku = QStringLiteral("%1").arg(2000 * n);
        for (auto& himoku : g.Himokus)
            himoku.Gaku.clear();
        g.Himokus[size_t(n % 5)].Gaku = g.kingaku;
        return g;
    }

    static CVrkTanka sheet(int sakuseikubun, const QString& name, QList<CVrkTankaGyo> rows)
    {
        CVrkTanka t = designfixture::sheet(sakuseikubun, 0);
        t.meisyo = name;
        t.flgHenko = false;
        t.Gen.RWari.clear();
        t.Gen.RWariHyo = 0;
        t.Gen.gyo = rows;
        t.Hen.gyo = rows;
        return t;
    }

    static CVrkSekkei document()
    {
        CVrkSekkei doc;
        VrkSekkeiCom::InitSekkeiFol(doc);
        doc.sekkeitaisyo = 1;
        CVrkTankaGyo basic = freeRow(3);
        basic.gyotype = 1;
        basic.Code = QStringLiteral("T0010");
        CVrkFol& syubetu = doc.fol[0].fol[0].fol[0];
        syubetu.tanka = {sheet(3, QStringLiteral("護岸工"), {freeRow(1), freeRow(2)}),
                         sheet(3, QStringLiteral("根固工"), {basic}),
                         sheet(4, QStringLiteral("市場単価"), {}),
                         sheet(3, QStringLiteral("仮設工"), {freeRow(4)})};
        CVrkKisoTan kiso = designfixture::kiso(QStringLiteral("T0010"));
        kiso.kisotan.tanka = QStringLiteral("3000");
        doc.KisoTanGen = {kiso};
        doc.KisoTanHen = {kiso};
        return doc;
    }

    [[nodiscard]] QString jobPath() const { return jobFol + QStringLiteral("/job1.qe5"); }
    [[nodiscard]] QString listPath() const { return jobFol + QStringLiteral("/VrkKoji.lst"); }

    // The window, open and shown, on the job.
    frmVrkSekkeiMain& open(SekkeiWindows windows = {})
    {
        window = std::make_unique<frmVrkSekkeiMain>(nullptr, std::move(windows));
        EXPECT_TRUE(window->Open(jobFol, QStringLiteral("job1")));
        window->show();
        return *window;
    }

    void select(const QString& key)
    {
        QTreeWidgetItem* node = window->tvwTree->node(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        window->treeWrapper()->SelectNode(node);
    }

    [[nodiscard]] CVrkSekkei stored() const
    {
        CVrkSekkei doc;
        doc.setKojiFol(jobFol);
        doc.setKojiHozonmei(QStringLiteral("job1"));
        EXPECT_EQ(doc.ReadSekkei(), 0);
        return doc;
    }

    // Stores doc as the program stores a job: recalculated from the job's
    // prices, so that the window finds every figure as its rows give it.
    void storeAsRowsGive(CVrkSekkei& doc) const
    {
        doc.Title.KojiFol = jobFol;
        doc.Title.KojiHozonmei = QStringLiteral("job1");
        ASSERT_EQ(doc.Title.ReadTitle(), 0);
        ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.ReCalc(1, 0), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    }

    [[nodiscard]] qint64 titlePrice() const
    {
        return jobfixture::scalar(jobPath(), QStringLiteral("SELECT 工事価格 FROM タイトル"));
    }
    [[nodiscard]] qint64 listPrice() const
    {
        return jobfixture::scalar(listPath(), QStringLiteral("SELECT 工事価格 FROM 工事一覧"));
    }

    ProgramState state;
    ScriptedMessages messages;
    QString jobFol;
    std::unique_ptr<frmVrkSekkeiMain> window;
};
