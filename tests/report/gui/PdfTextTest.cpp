#include "report/gui/CLayer.h"

#include "FailingDisk.h"
#include "PdfToText.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "report/gui/MakeMeta.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Every kind of text the reports print, each drawn on a line of its own.
const char* const kTexts[] = {
    "工事 金額 一式 人工 土木 設計書",   // kanji that share glyphs with radicals
    "ひらがな カタカナ 「ヶ」・〒",     // kana and punctuation
    "ﾊﾞｯｸﾎｳ ｺﾝｸﾘｰﾄ ｱｽﾌｧﾙﾄ",            // half-width katakana
    "100m3当たり 10t積級 第3号 2.5㎡",  // digits inside kanji
    "R6-0101 H=3.0m L=120m",            // ASCII with digits
    "ABC xyz !\"#$%&'()*+,-./:;<=>?@[]^_`{|}~",
    "ＡＢＣ１２３（）［］＝＋／＊",     // full-width forms
    "５～１０ｍ　－２０　①Ⅲ№㈱",      // ～ －, the full-width blank, NEC signs
    "￥1,234,567 ¥ \\ ― ‐ ∥ ￢",
};

std::shared_ptr<MakeMeta> textPage(const QStringList& lines, int variant)
{
    auto page = std::make_shared<MakeMeta>();
    page->CreateMeta(2000, 2850);
    double y = 100;
    for (const QString& line : lines) {
        switch (variant) {
        case 0: // the usual call, the default serif
            page->PrintMeta(line, 100, y, true, 35.0);
            break;
        case 1: // a Gothic face, bold, right-aligned
            page->FontName(QStringLiteral("ＭＳ ゴシック"));
            page->PrintMeta(line, 1900, y, true, 40.0, true, {}, MakeMeta::TA_RIGHT);
            break;
        case 2: // wrapped into a box, proportional face
            page->FontName(QStringLiteral("ＭＳ Ｐ明朝"));
            page->PrintExMeta(line, 100, y, 1900, y + 100, 200, 40.0, false, true, 30.0);
            break;
        default: // narrowed glyphs, as the table pages' long names
            page->FontWHPortion(0.35);
            page->PrintMeta(line, 100, y, true, 32.0);
            break;
        }
        y += 150;
    }
    page->CloseMeta();
    return page;
}

QStringList nonEmptyLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

void addPage(CLayer& doc, std::shared_ptr<MakeMeta> page)
{
    (void)doc.AddPage();
    const int k = doc.GetPageCount();
    (void)doc.AddLayer(k, 1);
    (void)doc.SetLayer(k, 1, std::move(page));
}

} // namespace

TEST(PdfText, ReadsBackAsDrawnCharacterForCharacter)
{
    ScriptedMessages messages;
    QStringList drawn;
    for (const char* t : kTexts)
        drawn.append(QString::fromUtf8(t));
    CLayer doc;
    doc.MappingFlag = false;
    doc.OutType(1);
    for (int variant = 0; variant < 4; ++variant)
        addPage(doc, textPage(drawn, variant));
    TestFolders folders;
    const QString pdf = folders.workDir() + QStringLiteral("/文字.pdf");
    ASSERT_TRUE(doc.WritePdf(pdf, 1, doc.GetPageCount()));

    QString error;
    const std::optional<QStringList> pages = pdfPageTexts(pdf, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    ASSERT_EQ(pages->size(), 4);
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(testing::Message() << "page " << variant + 1);
        const QStringList read = nonEmptyLines(pages->at(variant));
        ASSERT_EQ(read.size(), drawn.size()) << pages->at(variant).toStdString();
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            // pdftotext gives the ideographic blank as a word gap, a blank: the
            // one character its output cannot tell apart.
            QString expected = drawn.at(i);
            expected.replace(QChar(0x3000), QChar(u' '));
            EXPECT_EQ(read.at(i).toStdString(), expected.toStdString());
        }
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST(PdfText, TextDrawnCellByCellOrUprightReadsBackWithTheSameCharacters)
{
    const QString text = QStringLiteral("工事費１００ｍ３当たり R6-0101 ﾊﾞｯｸﾎｳ ～－");
    auto page = std::make_shared<MakeMeta>();
    page->CreateMeta(2000, 2850);
    // Fixed pitch: every byte its own cell.
    page->FontInterval(2);
    page->PrintExMeta(text, 100, 100, 1900, 200, 200, {}, true, true, 35.0);
    // Vertical writing, a glyph per cell turned upright.
    MakeMeta::FieldStyle style;
    style.vertical = true;
    style.size = 35.0;
    page->PrintFieldMeta(text, 1000, 400, 3, 0, style);
    page->CloseMeta();
    CLayer doc;
    doc.MappingFlag = false;
    doc.OutType(1);
    addPage(doc, page);
    TestFolders folders;
    const QString pdf = folders.workDir() + QStringLiteral("/cells.pdf");
    ASSERT_TRUE(doc.writePdfFile(pdf, 1, 1).ok());
    QString error;
    const std::optional<QStringList> pages = pdfPageTexts(pdf, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    ASSERT_EQ(pages->size(), 1);
    EXPECT_EQ(inkOf(pages->at(0)).toStdString(), inkOf(text + text).toStdString());
}

TEST(PdfText, FullOrFailingDiskKeepsTheEarlierPdfAndNamesTheCause)
{
    const struct
    {
        int errorCode;
        qint64 bytesAllowed;
        FailingDisk::Call call;
        int number;
        const char* cause;
    } cases[] = {
        {ENOSPC, 0, FailingDisk::Call::Write, 61, "ディスクの空き容量が不足しています。"},
        {ENOSPC, 2000, FailingDisk::Call::Write, 61, "ディスクの空き容量が不足しています。"},
        {ENOSPC, 40'000, FailingDisk::Call::Write, 61, "ディスクの空き容量が不足しています。"},
        {EIO, 2000, FailingDisk::Call::Write, 57, "デバイス I/O エラーです。"},
        {ENOSPC, 0, FailingDisk::Call::Sync, 61, "ディスクの空き容量が不足しています。"},
        {EIO, 0, FailingDisk::Call::Sync, 57, "デバイス I/O エラーです。"},
    };
    CLayer doc;
    doc.MappingFlag = false;
    doc.OutType(1);
    QStringList lines;
    for (const char* t : kTexts)
        lines.append(QString::fromUtf8(t));
    // Large enough that Qt's own buffering would hide a failure.
    for (int k = 0; k < 40; ++k)
        addPage(doc, textPage(lines, k % 4));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "errno " << c.errorCode << " after " << c.bytesAllowed
                                        << (c.call == FailingDisk::Call::Sync ? " at sync" : ""));
        ScriptedMessages messages;
        TestFolders folders;
        const QByteArray old = "%PDF-1.4 an earlier print\n";
        const QString pdf = folders.writeFile("設計書.pdf", old);
        {
            const FailingDisk disk(folders.workDir(), c.errorCode, c.bytesAllowed, c.call);
            EXPECT_FALSE(doc.WritePdf(pdf, 1, doc.GetPageCount()));
            EXPECT_GT(disk.failures(), 0);
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt().toStdString(),
                  (QStringLiteral("ﾌｧｲﾙに書き込めませんでした\n") + pdf + u'\n' +
                   QString::fromUtf8(c.cause))
                      .toStdString());
        EXPECT_EQ(TestFolders::readFile(pdf), old);
        EXPECT_EQ(QDir(folders.workDir()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("設計書.pdf")});
        {
            const FailingDisk disk(folders.workDir(), c.errorCode, c.bytesAllowed, c.call);
            EXPECT_EQ(doc.writePdfFile(pdf, 1, 2).errorNumber, c.number);
        }
    }
}
