#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkSubFromVrk4.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString ProgramFolder = QStringLiteral(VRK_PROGRAM_FOLDER);
const QStringList Jobs = {QStringLiteral("sample1"), QStringLiteral("sample2")};

int runTool(const QString& output)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral(VRKSAMPLEJOBS_PATH), {ProgramFolder, output});
    if (!tool.waitForFinished(120000))
        return -1;
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Every record of every table of a database in stored order, one line each.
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
                fields.append(query->columnName(i) + u'=' + query->text(i));
            lines.append(table + u':' + fields.join(u'|'));
        }
    }
    return lines;
}

// The first line where two dumps part, or an empty text when they agree.
std::string difference(const QStringList& a, const QStringList& b)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            return (a.value(i) + QStringLiteral("\n  <>\n") + b.value(i)).toStdString();
    }
    return {};
}

void forEachSheet(const QList<CVrkFol>& folders, const std::function<void(const CVrkTanka&)>& visit)
{
    for (const CVrkFol& folder : folders) {
        for (const CVrkTanka& sheet : folder.tanka)
            visit(sheet);
        forEachSheet(folder.fol, visit);
    }
}

// The sample jobs made by the tool into a folder of the test, read with the
// defaults a new installation starts with.
class SampleJobsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        made_ = new QTemporaryDir;
        built_ = runTool(made_->path() + QStringLiteral("/Sample"));
    }
    static void TearDownTestSuite()
    {
        delete made_;
        made_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_EQ(built_, 0);
        CVrkKiteiIO io;
        io.setSection(0);
        io.setFileNameSystem(ProgramFolder + QStringLiteral("/Vrk.ini"));
        io.setFileNameClient(ProgramFolder + QStringLiteral("/Vrk5cli-seed/vrk5cli.ini"));
        io.Read();
        CVrkKiteiIO::SetFormat();
    }

    static QString folder() { return made_->path() + QStringLiteral("/Sample"); }
    static QString job(const QString& name)
    {
        return folder() + u'/' + name + QStringLiteral(".qe5");
    }

    [[nodiscard]] CVrkSekkei read(const QString& name, const QString& in = folder()) const
    {
        CVrkSekkei doc;
        doc.setKojiFol(in);
        doc.setKojiHozonmei(name);
        doc.Title.KojiFol = in;
        doc.Title.KojiHozonmei = name;
        EXPECT_EQ(doc.Title.ReadTitle(), 0) << doc.Title.msg.toStdString();
        EXPECT_EQ(doc.ReadSekkei(), 0) << doc.Func_errmsg().toStdString();
        doc.Keihi.KojiFol = in;
        doc.Keihi.KojiHozonmei = name;
        EXPECT_EQ(doc.Keihi.ReadKeihi(), 0) << doc.Keihi.msg.toStdString();
        return doc;
    }

    ProgramState state;
    ScriptedMessages messages;
    static inline QTemporaryDir* made_ = nullptr;
    static inline int built_ = -1;
};

TEST_F(SampleJobsTest, RecalculationChangesNoStoredAmount)
{
    // Written back into a copy: the jobs made stay for the other tests.
    const QString copies = state.folders().workDir();
    for (const QString& name : Jobs) {
        const QString path = copies + u'/' + name + QStringLiteral(".qe5");
        ASSERT_TRUE(QFile::copy(job(name), path));
        // Pointed at the build's unit-price folders, as an installation's
        // first start points them at its own.
        CVrkKojiTitle title;
        title.KojiFol = copies;
        title.KojiHozonmei = name;
        ASSERT_EQ(title.ReadTitle(), 0) << title.msg.toStdString();
        title.corvanfol = ProgramFolder + QStringLiteral("/Corvan");
        title.sekotanfol = ProgramFolder + QStringLiteral("/Sekotan");
        title.kisotanfol = ProgramFolder + QStringLiteral("/Kisotan");
        ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();
        CVrkSekkei doc = read(name, copies);
        const QStringList before = dump(path);
        const CVrkKeihiRec gen = doc.Keihi.Gen();
        const CVrkKeihiRec hen = doc.Keihi.Hen();

        ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.ReCalc(1, 0), 0) << doc.Func_errmsg().toStdString();
        doc.SetKeihi();
        for (const auto& [stored, now] :
             {std::pair{&gen, &doc.Keihi.Gen()}, {&hen, &doc.Keihi.Hen()}}) {
            EXPECT_EQ(now->Cyokko, stored->Cyokko) << name.toStdString();
            EXPECT_EQ(now->KyotuTumi, stored->KyotuTumi) << name.toStdString();
            EXPECT_EQ(now->ImageTumi, stored->ImageTumi) << name.toStdString();
            EXPECT_EQ(now->GenbaTumi, stored->GenbaTumi) << name.toStdString();
            EXPECT_EQ(now->IppanTumi, stored->IppanTumi) << name.toStdString();
        }
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
        EXPECT_EQ(difference(dump(path), before), "") << name.toStdString();
    }
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

TEST_F(SampleJobsTest, JobsHoldBothSidesEverySheetKindAndNestedPrices)
{
    for (const QString& name : Jobs) {
        const CVrkSekkei doc = read(name);
        EXPECT_EQ(doc.sekkeitaisyo, 1);
        // No folder of the build's: an installation's first start points
        // them at its own.
        EXPECT_EQ(doc.Title.corvanfol, QStringLiteral("<PROGRAM>/Corvan"));
        EXPECT_EQ(doc.Title.sekotanfol, QStringLiteral("<PROGRAM>/Sekotan"));
        EXPECT_EQ(doc.Title.kisotanfol, QStringLiteral("<PROGRAM>/Kisotan"));
        EXPECT_GT(doc.Keihi.Gen().Cyokko, vb::Currency());
        EXPECT_NE(doc.Keihi.Hen().Cyokko, doc.Keihi.Gen().Cyokko);

        int sheets = 0;
        QSet<int> kinds;
        forEachSheet(doc.fol, [&](const CVrkTanka& sheet) {
            ++sheets;
            kinds.insert(sheet.sakuseikubun);
        });
        EXPECT_GE(sheets, 15) << name.toStdString();
        EXPECT_EQ(kinds, QSet<int>({2, 3, 4, 5})) << name.toStdString();

        const bool nested = std::any_of(
            doc.SekouTanGen.cbegin(), doc.SekouTanGen.cend(), [](const CVrkSekouTan& s) {
                return std::any_of(s.Sekou.gyo.cbegin(), s.Sekou.gyo.cend(), [](const CGyo& g) {
                    return VrkSubFromVrk4::GetCodeKind(g.CODE) == 2;
                });
            });
        EXPECT_TRUE(nested) << name.toStdString();
    }
}

// The overhead is computed on both sides; the title and the job list carry
// the 当初 price.
TEST_F(SampleJobsTest, OverheadComputedAndThePriceAgrees)
{
    auto opened = db::Database::open(folder() + QStringLiteral("/VrkKoji.lst"),
                                     QStringLiteral(";pwd=dozoruz"));
    ASSERT_TRUE(opened) << opened.error().text.toStdString();
    db::Database& list = *opened;
    for (const QString& name : Jobs) {
        const CVrkSekkei doc = read(name);
        for (const CVrkKeihiRec* rec : {&doc.Keihi.Gen(), &doc.Keihi.Hen()}) {
            EXPECT_GT(rec->kojikakaku, rec->KOJIGENKA) << name.toStdString();
            EXPECT_GT(rec->KOJIGENKA, rec->JunKojihi) << name.toStdString();
            EXPECT_GT(rec->JunKojihi, rec->Cyokko) << name.toStdString();
            EXPECT_EQ(rec->kojikakaku.raw() % (1000 * vb::Currency::Scale), 0);
            EXPECT_GT(rec->Zei, vb::Currency());
            EXPECT_EQ(rec->KojihiKei.raw(), rec->kojikakaku.raw() + rec->Zei.raw());
        }
        EXPECT_EQ(doc.Title.Kakaku, doc.Keihi.Gen().kojikakaku) << name.toStdString();
        EXPECT_EQ(doc.Title.Zei, doc.Keihi.Gen().Zei) << name.toStdString();
        EXPECT_EQ(doc.Title.kojihi, doc.Keihi.Gen().KojihiKei) << name.toStdString();
        auto price =
            list.prepare(QStringLiteral("SELECT 工事価格 FROM 工事一覧 WHERE 保存名 = ?1"));
        ASSERT_TRUE(price);
        price->bind(1, name);
        ASSERT_TRUE(price->next());
        EXPECT_EQ(price->integer(0), doc.Keihi.Gen().kojikakaku.raw()) << name.toStdString();
    }
}

TEST_F(SampleJobsTest, MakingThemAgainGivesTheSameContent)
{
    QTemporaryDir again;
    ASSERT_EQ(runTool(again.path()), 0);
    // The build's own Sample folder, when it has been made, too.
    QStringList others = {again.path()};
    if (QFileInfo::exists(ProgramFolder + QStringLiteral("/Sample/VrkKoji.lst")))
        others << ProgramFolder + QStringLiteral("/Sample");
    QStringList files = Jobs;
    for (QString& file : files)
        file += QStringLiteral(".qe5");
    files << QStringLiteral("VrkKoji.lst");
    for (const QString& other : others) {
        for (const QString& file : files) {
            EXPECT_EQ(difference(dump(other + u'/' + file), dump(folder() + u'/' + file)), "")
                << (other + u'/' + file).toStdString();
        }
    }
}

} // namespace
