#include "designprint/gui/VrkPrtSekkeisyo.h"

#include "PdfToText.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSub.h"
#include "report/core/OstrelSub.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "tests/designprint/core/PrintFixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Every folder and sheet of a side, keyed as the print window keys them.
void addKeys(const QList<CVrkFol>& folders, const QString& parent, PrtSekkeiParam& request)
{
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString key = parent + QString::number(i + 1) + u'/';
        request.TgtUchiwake.TgtKeys.append(key);
        for (qsizetype t = 0; t < folders[i].tanka.size(); ++t)
            request.TgtIchii.TgtKeys.append(key + QString::number(t + 1) + u'_');
        addKeys(folders[i].fol, key, request);
    }
}

PrtSekkeiParam everything(const CVrkSekkei& doc)
{
    PrtSekkeiParam request;
    request.PageDisp = 1;
    request.FirstPageNo = 1;
    request.FooterDisp = 1;
    for (PrtTarget* target : {&request.TgtHyoshi, &request.TgtUchiwake, &request.TgtIchii,
                              &request.TgtSekou, &request.TgtKiso})
        target->TgtFlag = 1;
    addKeys(doc.fol, QString(), request);
    for (qsizetype i = 0; i < doc.SekouTanGen.size(); ++i)
        request.TgtSekou.TgtKeys.append(QString::number(i + 1));
    for (qsizetype i = 0; i < doc.KisoTanGen.size(); ++i)
        request.TgtKiso.TgtKeys.append(QString::number(i + 1));
    return request;
}

// The texts of a page; with boxed false, only those drawn without a box to
// clip them (a boxed text that overflows shows, and reads back, in part).
QString drawnText(const MakeMeta& page, bool boxed)
{
    QString all;
    for (const MakeMeta::Op& op : page.ops()) {
        if (op.kind == MakeMeta::Op::Kind::Text && (boxed || !op.clip))
            all += op.text;
    }
    return all;
}

// The characters of text that other lacks, counting repeats.
QString missingFrom(const QString& other, const QString& text)
{
    QString rest = other;
    QString missing;
    for (const QChar c : text) {
        const qsizetype at = rest.indexOf(c);
        if (at < 0)
            missing.append(c);
        else
            rest.remove(at, 1);
    }
    return missing;
}

} // namespace

// The design document of each shipped sample job and of a new job, printed
// whole to PDF: every page reads back with the very characters drawn on it.
TEST(SekkeiPdf, SampleJobsReadBackAsDrawn)
{
    ProgramState state;
    ScriptedMessages messages;
    printfixtures::tableNames();
    ASSERT_TRUE(printfixtures::installFormat(ShippedFormats::upright(), QStringLiteral("標準")));
    ASSERT_EQ(OstrelSub::LoadFormat(VrkDec::gFmtPath, QStringLiteral("標準")), 0);
    const QString jobs = state.programDir() + QStringLiteral("/jobs");
    QDir().mkpath(jobs);
    for (const char* sample : {"sample1", "sample2"}) {
        const QString job = jobs + u'/' + QString::fromLatin1(sample) + QStringLiteral(".qe5");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VRK_PROGRAM_FOLDER "/Sample/") +
                                    QString::fromLatin1(sample) + QStringLiteral(".qe5"),
                                job));
        QFile::setPermissions(job, QFile::ReadOwner | QFile::WriteOwner);
    }
    for (const char* name : {"sample1", "sample2", "new"}) {
        SCOPED_TRACE(name);
        CVrkSekkei doc;
        if (QByteArrayView(name) == "new") {
            // A new job as its design window first shows it: the title typed
            // in, the folders of a new document and no sheet yet.
            doc.Title.Kojimei = QStringLiteral("県道１２３号線（仮称）道路改良工事");
            doc.Title.KojiBasyo = QStringLiteral("本町１丁目地内");
            VrkSekkeiCom::InitSekkeiFol(doc);
        } else {
            QString message;
            ASSERT_EQ(VrkPrtSub::LoadPrintData(jobs, QString::fromLatin1(name), doc, message), 0)
                << message.toStdString();
        }
        CVrkSekkei copy;
        (void)VrkPrtSub::BuildPrintSekkei(2, 0, doc, copy);
        VrkPrtSekkeisyo::Pages pages;
        const int recorded = VrkPrtSekkeisyo::RecordPages(copy, everything(copy), pages);
        ASSERT_TRUE(recorded == 0 || recorded == -1) << recorded; // -1: the 50-page limit
        ASSERT_FALSE(pages.empty());

        CLayer layer;
        layer.MappingFlag = false;
        layer.OutType(1);
        for (size_t k = 0; k < pages.size(); ++k) {
            if (pages[k]->isRecording())
                pages[k]->CloseMeta();
            (void)layer.AddPage();
            (void)layer.AddLayer(int(k) + 1, 1);
            (void)layer.SetLayer(int(k) + 1, 1, pages[k]);
        }
        const QString pdf = jobs + u'/' + QString::fromLatin1(name) + QStringLiteral(".pdf");
        ASSERT_TRUE(layer.writePdfFile(pdf, 1, layer.GetPageCount()).ok());
        QString error;
        const std::optional<QStringList> read = pdfPageTexts(pdf, &error);
        ASSERT_TRUE(read) << error.toStdString();
        ASSERT_EQ(read->size(), qsizetype(pages.size()));
        for (size_t k = 0; k < pages.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "page " << k + 1);
            const QString got = inkOf(read->at(qsizetype(k)));
            EXPECT_EQ(missingFrom(inkOf(drawnText(*pages[k], true)), got).toStdString(), "")
                << "read but never drawn";
            EXPECT_EQ(missingFrom(got, inkOf(drawnText(*pages[k], false))).toStdString(), "")
                << "drawn but not read";
        }
    }
    EXPECT_EQ(messages.count(), 0);
}
