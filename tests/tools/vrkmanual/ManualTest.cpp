#include "DesktopOpenRecorder.h"
#include "PdfToText.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "apps/Vrk5/app/frmVrkMain.h"
#include "tests/tools/vrkmanual/PdfText.h"
#include "tools/vrkmanual/ManualBook.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text as a reader compares it: runs carry no blanks between them.
QString comparable(const QString& text)
{
    QString folded = text;
    folded.remove(QChar(u' '));
    folded.remove(QChar(u'\t'));
    folded.remove(QChar(u'\u3000'));
    folded.remove(QChar(u'\n'));
    return folded;
}

// Characters a PDF reader gives when a font names a glyph by the first of
// the code points that share it: the radicals (⼯ for 工), the hyphenation
// point (‧ for ・) and the division slash (∕ for ／).
qsizetype lookAlikes(const QString& text)
{
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) || c == u'\u2027' || c == u'\u2215';
    });
}

TEST(BuiltManual, HoldsEveryChapterTitleOnPagesOfItsOwn)
{
    const PdfText pdf = PdfText::read(readAll(QStringLiteral(VRK_PROGRAM_FOLDER "/Vrk5.pdf")));
    const QDir source(QStringLiteral(VRK_MANUAL_SOURCE));
    const QStringList chapters = source.entryList({QStringLiteral("*.md")}, QDir::Files);
    ASSERT_GE(chapters.size(), 11);
    // A cover, the contents and at least a page for each chapter.
    EXPECT_GE(pdf.pages, chapters.size() + 2);

    const QString text = comparable(pdf.text);
    for (const QString& chapter : chapters) {
        const QString title =
            ManualBook::chapterTitle(QString::fromUtf8(readAll(source.filePath(chapter))));
        ASSERT_FALSE(title.isEmpty()) << chapter.toStdString();
        // Once in the contents and once at the head of the chapter.
        EXPECT_GE(text.count(comparable(title)), 2) << title.toStdString();
    }
    EXPECT_TRUE(text.contains(comparable(QStringLiteral("目　次"))));
}

// What a reader's search finds in the built manual: each word at least as
// often as the chapters write it, and no look-alike in place of a character.
TEST(BuiltManual, ASearchFindsEveryWordTheChaptersWrite)
{
    QString error;
    const std::optional<QStringList> pages =
        pdfPageTexts(QStringLiteral(VRK_PROGRAM_FOLDER "/Vrk5.pdf"), &error);
    ASSERT_TRUE(pages) << error.toStdString();
    const QString text = comparable(pages->join(QString()));
    EXPECT_EQ(lookAlikes(text), 0);

    const QDir source(QStringLiteral(VRK_MANUAL_SOURCE));
    QString chapters;
    for (const QString& chapter : source.entryList({QStringLiteral("*.md")}, QDir::Files))
        chapters += QString::fromUtf8(readAll(source.filePath(chapter)));
    chapters = comparable(chapters);
    for (const char* word :
         {"工事", "一式", "入力", "日当り", "・", "／", "設計書", "単価", "Vrk5"}) {
        const QString w = QString::fromUtf8(word);
        SCOPED_TRACE(word);
        ASSERT_GT(chapters.count(w), 0);
        EXPECT_GE(text.count(w), chapters.count(w));
    }
}

// Every picture a chapter shows is in the build: taken of the program's own
// windows or kept beside the chapters. A shot dropped or renamed in the
// screenshot tool would leave the manual without its figure.
TEST(BuiltManual, EveryPictureTheChaptersShowIsTakenOrKept)
{
    const QDir source(QStringLiteral(VRK_MANUAL_SOURCE));
    const QDir kept(source.filePath(QStringLiteral("images")));
    const QDir taken(QStringLiteral(VRK_MANUAL_SHOTS));
    const QRegularExpression figure(QStringLiteral(R"(!\[[^\]]*\]\(images/([^)\s]+)\))"));
    int pictures = 0;
    for (const QString& chapter : source.entryList({QStringLiteral("*.md")}, QDir::Files)) {
        const QString text = QString::fromUtf8(readAll(source.filePath(chapter)));
        for (const QRegularExpressionMatch& match : figure.globalMatch(text)) {
            const QString picture = match.captured(1);
            ++pictures;
            EXPECT_TRUE(taken.exists(picture) || kept.exists(picture))
                << chapter.toStdString() << ": " << picture.toStdString();
        }
    }
    EXPECT_GE(pictures, 20);
}

class ManualBookTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    ManualBook book(const QStringList& imageDirs = {}) const
    {
        return ManualBook({QStringLiteral("操作マニュアル"), QStringLiteral("試し"), imageDirs});
    }
};

TEST_F(ManualBookTest, NumbersChaptersAndSectionsAndListsThemWithTheirPages)
{
    ManualBook manual = book();
    ASSERT_TRUE(manual.addChapter(QStringLiteral("01.md"),
                                  QStringLiteral("# 起動\n\n本文。\n\n## 準備\n\n本文。\n")));
    ASSERT_TRUE(manual.addChapter(QStringLiteral("02.md"),
                                  QStringLiteral("# 終了\n\n## 保存\n\n本文。\n")));
    ASSERT_TRUE(manual.writePdf(path(QStringLiteral("m.pdf")))) << manual.error().toStdString();

    const PdfText pdf = PdfText::read(readAll(path(QStringLiteral("m.pdf"))));
    // Cover, contents, one page per chapter.
    EXPECT_EQ(pdf.pages, 4);
    EXPECT_EQ(manual.pageCount(), 4);
    const QString text = comparable(pdf.text);
    // The contents give each heading its page; the chapters begin pages.
    EXPECT_TRUE(text.contains(comparable(QStringLiteral("第1章　起動3"))));
    EXPECT_TRUE(text.contains(comparable(QStringLiteral("1.1　準備3"))));
    EXPECT_TRUE(text.contains(comparable(QStringLiteral("第2章　終了4"))));
    EXPECT_TRUE(text.contains(comparable(QStringLiteral("2.1　保存4"))));
    EXPECT_EQ(manual.chapterTitles(),
              (QStringList{QStringLiteral("起動"), QStringLiteral("終了")}));
}

TEST_F(ManualBookTest, ASearchFindsTheWordsAsWritten)
{
    const QString body =
        QStringLiteral("工事・一覧／入力、一式、人工、日当り、見積り、力率、Vrk5、R6-0101。");
    ManualBook manual = book();
    ASSERT_TRUE(manual.addChapter(QStringLiteral("01.md"),
                                  QStringLiteral("# 工事の入力\n\n") + body + u'\n'));
    ASSERT_TRUE(manual.writePdf(path(QStringLiteral("m.pdf")))) << manual.error().toStdString();
    QString error;
    const std::optional<QStringList> pages = pdfPageTexts(path(QStringLiteral("m.pdf")), &error);
    ASSERT_TRUE(pages) << error.toStdString();
    const QString text = comparable(pages->join(QString()));
    EXPECT_EQ(lookAlikes(text), 0) << text.toStdString();
    EXPECT_TRUE(text.contains(body)) << text.toStdString();
    // The title in the contents, at the head of its chapter and in the
    // running head of its page.
    EXPECT_EQ(text.count(QStringLiteral("工事の入力")), 3) << text.toStdString();
}

TEST_F(ManualBookTest, PicturesAreTakenFromTheFirstFolderThatHasThemAndMissingOnesReported)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("shots"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("kept"))));
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(path(QStringLiteral("kept/main.png"))));

    ManualBook manual = book({path(QStringLiteral("shots")), path(QStringLiteral("kept"))});
    ASSERT_TRUE(manual.addChapter(
        QStringLiteral("01.md"),
        QStringLiteral("# 画面\n\n![メイン](images/main.png)\n\n![未作成](images/later.png)\n")));
    ASSERT_TRUE(manual.writePdf(path(QStringLiteral("m.pdf"))));

    EXPECT_EQ(manual.missingImages(), QStringList{QStringLiteral("01.md: later.png")});
    const QString text = comparable(PdfText::read(readAll(path(QStringLiteral("m.pdf")))).text);
    EXPECT_TRUE(text.contains(comparable(QStringLiteral("図1-1　メイン"))));
    EXPECT_FALSE(text.contains(comparable(QStringLiteral("未作成"))));
}

// A heading that fits at the foot of a page while the first line after it
// does not stood alone there, its text starting the next page. Pictures of
// as many heights before the sections put the headings at every height of
// the pages.
TEST_F(ManualBookTest, AHeadingStandsOnThePageWhereItsTextBegins)
{
    constexpr int sections = 400;
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("kept"))));
    QString markdown = QStringLiteral("# 見出しの位置\n\n");
    for (int n = 1; n <= sections; ++n) {
        QImage picture(40, 1 + n % 53, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        const QString name = QStringLiteral("p%1.png").arg(n);
        ASSERT_TRUE(picture.save(path(QStringLiteral("kept/") + name)));
        markdown +=
            QStringLiteral("![図](images/%2)\n\n## 節%1号\n\n段落%1号。\n\n").arg(n).arg(name);
    }
    ManualBook manual = book({path(QStringLiteral("kept"))});
    ASSERT_TRUE(manual.addChapter(QStringLiteral("01.md"), markdown));
    ASSERT_TRUE(manual.writePdf(path(QStringLiteral("m.pdf")))) << manual.error().toStdString();
    QString error;
    const auto pages = pdfPageWords(path(QStringLiteral("m.pdf")), &error);
    ASSERT_TRUE(pages) << error.toStdString();
    // What prints: a block across the foot of a page is drawn on both pages,
    // cut to each page's text area, 24 mm from the top and the bottom of A4
    // (a millimetre more, for the boxes a reader rounds).
    const QRectF textArea(0, 23 / 25.4 * 72, 210 / 25.4 * 72, 251 / 25.4 * 72);
    const auto printedOn = [&pages, &textArea](qsizetype p, const QString& text) {
        return std::any_of(pages->at(p).cbegin(), pages->at(p).cend(), [&](const PdfWord& word) {
            return textArea.contains(word.box) && word.text.contains(text);
        });
    };
    for (int n = 1; n <= sections; ++n) {
        // The body's page of the heading is the last that prints it, past
        // the contents.
        qsizetype heading = pages->size() - 1;
        while (heading >= 0 && !printedOn(heading, QStringLiteral("節%1号").arg(n)))
            --heading;
        ASSERT_GE(heading, 0) << n;
        EXPECT_TRUE(printedOn(heading, QStringLiteral("段落%1号").arg(n))) << "節" << n << "号";
    }
}

TEST_F(ManualBookTest, BadSourcesAndUnwritableTargetsFail)
{
    ManualBook empty = book();
    EXPECT_FALSE(empty.addChapters(dir.path()));
    EXPECT_TRUE(empty.error().contains(QStringLiteral("no chapters")));

    ManualBook untitled = book();
    EXPECT_FALSE(untitled.addChapter(QStringLiteral("01.md"), QStringLiteral("本文だけ。\n")));
    EXPECT_TRUE(untitled.error().contains(QStringLiteral("01.md")));

    // A folder in the file's place: nothing can replace it.
    ManualBook manual = book();
    ASSERT_TRUE(manual.addChapter(QStringLiteral("01.md"), QStringLiteral("# 起動\n")));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("taken.pdf"))));
    EXPECT_FALSE(manual.writePdf(path(QStringLiteral("taken.pdf"))));
    EXPECT_FALSE(manual.error().isEmpty());
}

class HelpMenuTest : public ::testing::Test
{
protected:
    ProgramState state;
    ScriptedMessages messages;
    DesktopOpenRecorder recorder;

    void SetUp() override
    {
        VrkDec::gMasterFlag = 1;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    static QAction* manualEntry(const frmVrkMain& window)
    {
        return window.findChild<QAction*>(QStringLiteral("mnuManual"));
    }
};

TEST_F(HelpMenuTest, TheOnlineManualOpensTheBuiltPdfThroughTheDesktop)
{
    const QString manual = state.programDir() + QStringLiteral("/Vrk5.pdf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VRK_PROGRAM_FOLDER "/Vrk5.pdf"), manual));

    frmVrkMain window;
    QAction* entry = manualEntry(window);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();

    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl::fromLocalFile(manual));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(HelpMenuTest, WithoutTheManualTheEntryStaysUnavailable)
{
    frmVrkMain window;
    QAction* entry = manualEntry(window);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_EQ(entry->toolTip(), QStringLiteral("この機能はまだ使用できません。"));
    EXPECT_TRUE(recorder.opened.isEmpty());
}

} // namespace
