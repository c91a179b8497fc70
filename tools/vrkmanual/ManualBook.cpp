#include "tools/vrkmanual/ManualBook.h"

#include "platform/io/FileWrite.h"
#include "platform/ui/Fonts.h"
#include "report/gui/PdfTextWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

// Qt measures a picture's given size and tab stops in pixels of its default
// resolution and scales them to the paint device.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace {

// The layout runs in the PDF's own units, so that the fonts are measured as
// they print; 300 units to the inch keeps the pictures' placement exact.
constexpr qreal kResolution = 300;
// Screenshots are taken on a 96 dpi screen and print at that size.
constexpr qreal kScreenDpi = 96;

constexpr qreal mm(qreal value)
{
    return value / 25.4 * kResolution;
}

constexpr qreal kPaperWidth = mm(210);
constexpr qreal kPaperHeight = mm(297);
constexpr qreal kLeft = mm(22);
constexpr qreal kRight = mm(20);
constexpr qreal kTop = mm(24);
constexpr qreal kBottom = mm(24);
constexpr qreal kBodyWidth = kPaperWidth - kLeft - kRight;
constexpr qreal kBodyHeight = kPaperHeight - kTop - kBottom;

// Placeholder page numbers of the table of contents, replaced once the body
// has been laid out; right-aligned, so the real numbers move nothing.
const QString kPagePlaceholder = QStringLiteral("000");

const QString kJoinMark = QStringLiteral("\u2060");

// The suite's typefaces: 明朝 for the text, ゴシック for headings and captions.
QString serif()
{
    return ui::substituteFontFamily(QStringLiteral("ＭＳ 明朝"));
}

QString sans()
{
    return ui::substituteFontFamily(QStringLiteral("ＭＳ ゴシック"));
}

QTextCharFormat textFormat(const QString& family, qreal points, bool bold)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontStyleStrategy(PdfTextWriter::GlyphPerCharacter);
    return format;
}

// Which level of heading a block is, counting only what the book numbers.
struct Heading
{
    QTextBlock block;
    int level = 0; // 1 chapter, 2 section
    QString title; // with its number
};

const QRegularExpression& figureLine()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*!\[([^\]]*)\]\(([^)\s]+)\)\s*$)"));
    return pattern;
}

void formatBlockText(QTextBlock block, const QTextCharFormat& format)
{
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // Replaced whole: the Markdown reader's own size step of headings would
    // otherwise stay on top of the size given here.
    cursor.setCharFormat(format);
    cursor.setBlockCharFormat(format);
}

// Tells text what the laid-out document draws, each character in the face
// that draws it: a character the chosen face lacks comes from another.
void tellDrawn(const QTextDocument& doc, PdfTextMap& text)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString drawn = fragment.text();
            const int from = fragment.position() - block.position();
            const QList<QGlyphRun> runs = layout->glyphRuns(from, fragment.length());
            if (runs.size() == 1) {
                text.addText(text.faceOf(runs.front().rawFont()), drawn);
                continue;
            }
            for (int i = 0; i < drawn.size(); ++i) {
                for (const QGlyphRun& run : layout->glyphRuns(from + i, 1))
                    text.addText(text.faceOf(run.rawFont()), QStringView(drawn).mid(i, 1));
            }
        }
    }
}

} // namespace

ManualBook::ManualBook(Options options) : options_(std::move(options)) {}

QString ManualBook::chapterTitle(const QString& markdown)
{
    const QStringList lines = markdown.split(u'\n');
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("# ")))
            return line.mid(2).trimmed();
    }
    return {};
}

bool ManualBook::addChapters(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        error_ = QStringLiteral("no chapters (*.md) in %1").arg(folder);
        return false;
    }
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        if (!addChapter(name, QString::fromUtf8(file.readAll())))
            return false;
    }
    return true;
}

bool ManualBook::addChapter(const QString& fileName, const QString& markdown)
{
    const QString title = chapterTitle(markdown);
    if (title.isEmpty()) {
        error_ = QStringLiteral("%1: the chapter has no title line (\"# …\")").arg(fileName);
        return false;
    }
    chapters_.append({fileName, markdown});
    titles_.append(title);
    return true;
}

bool ManualBook::writePdf(const QString& path)
{
    missing_.clear();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    PdfTextWriter out(&pdf);
    QPdfWriter& writer = out.writer();
    writer.setResolution(int(kResolution));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(options_.title);
    writer.setCreator(options_.title);

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setPageSize(QSizeF(kBodyWidth, kBodyHeight));
    doc.setDocumentMargin(0);
    QFont base(serif());
    base.setPointSizeF(10);
    base.setStyleStrategy(PdfTextWriter::GlyphPerCharacter);
    doc.setDefaultFont(base);
    doc.setUndoRedoEnabled(false);

    QTextCursor cursor(&doc);

    // The cover.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat coverTitle = centred;
    coverTitle.setTopMargin(mm(85));
    cursor.setBlockFormat(coverTitle);
    cursor.insertText(options_.title, textFormat(sans(), 26, true));
    QTextBlockFormat coverSubtitle = centred;
    coverSubtitle.setTopMargin(mm(10));
    cursor.insertBlock(coverSubtitle, textFormat(sans(), 14, false));
    cursor.insertText(options_.subtitle);

    // The table of contents, filled in below once the headings are known.
    QTextBlockFormat tocHeading;
    tocHeading.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    tocHeading.setBottomMargin(mm(8));
    cursor.insertBlock(tocHeading, textFormat(sans(), 18, true));
    cursor.insertText(QStringLiteral("目　次"));
    const QTextBlock tocAnchor = cursor.block();

    QTextBlockFormat paragraph;
    paragraph.setLineHeight(160, QTextBlockFormat::ProportionalHeight);
    paragraph.setBottomMargin(mm(1.5));
    QTextCharFormat bodyText = textFormat(serif(), 10, false);

    QList<Heading> headings;
    // Blocks that must stand on one page with the block after them: headings
    // with their first lines, pictures with their captions.
    QList<QTextBlock> keepWithNext;
    QList<int> chapterPageOf; // filled after layout, one per chapter
    int figureCount = 0;
    for (int c = 0; c < chapters_.size(); ++c) {
        const int chapterNumber = c + 1;
        int sectionNumber = 0;
        figureCount = 0;
        cursor.movePosition(QTextCursor::End);
        const int chapterStart = cursor.block().blockNumber() + 1;

        // Text runs between figures go through the Markdown reader; figure
        // lines are placed here.
        QStringList run;
        auto flushRun = [&] {
            const QString text = run.join(u'\n');
            run.clear();
            if (text.trimmed().isEmpty())
                return;
            // Inserted Markdown joins its first block to the block at the
            // cursor, which keeps its own format: a heading there would lose
            // its level. A mark leads instead, and goes once it has joined.
            cursor.movePosition(QTextCursor::End);
            const int at = cursor.position();
            cursor.insertMarkdown(kJoinMark + QStringLiteral("\n\n") + text,
                                  QTextDocument::MarkdownDialectGitHub);
            QTextCursor mark(&doc);
            mark.setPosition(at);
            mark.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            if (mark.selectedText() == kJoinMark)
                mark.removeSelectedText();
        };
        for (const QString& line : chapters_[c].markdown.split(u'\n')) {
            const QRegularExpressionMatch figure = figureLine().match(line);
            if (!figure.hasMatch()) {
                run.append(line);
                continue;
            }
            flushRun();
            const QString caption = figure.captured(1);
            const QString name = QFileInfo(figure.captured(2)).fileName();
            QImage image;
            for (const QString& dir : options_.imageDirs) {
                if (image.load(QDir(dir).filePath(name)))
                    break;
            }
            if (image.isNull()) {
                missing_.append(chapters_[c].fileName + QStringLiteral(": ") + name);
                continue;
            }
            ++figureCount;
            qreal width = image.width() * kResolution / kScreenDpi;
            qreal height = image.height() * kResolution / kScreenDpi;
            const qreal fit = std::min({1.0, kBodyWidth / width, kBodyHeight * 0.7 / height});
            width *= fit;
            height *= fit;
            const QString key = QStringLiteral("figure:%1/%2").arg(chapterNumber).arg(name);
            doc.addResource(QTextDocument::ImageResource, QUrl(key), image);
            QTextImageFormat picture;
            picture.setName(key);
            const qreal toPixels = qt_defaultDpiY() / kResolution;
            picture.setWidth(width * toPixels);
            picture.setHeight(height * toPixels);
            // Set apart from the text's line spacing, which would stretch a
            // picture's line by as much.
            QTextBlockFormat figureBlock = centred;
            figureBlock.setLineHeight(100, QTextBlockFormat::SingleHeight);
            figureBlock.setTopMargin(mm(3));
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock(figureBlock, bodyText);
            cursor.insertImage(picture);
            keepWithNext.append(cursor.block());
            QTextBlockFormat captionBlock = centred;
            captionBlock.setLineHeight(100, QTextBlockFormat::SingleHeight);
            captionBlock.setTopMargin(mm(1.5));
            captionBlock.setBottomMargin(mm(4));
            captionBlock.setNonBreakableLines(true);
            cursor.insertBlock(captionBlock, textFormat(sans(), 8.5, false));
            cursor.insertText(
                QStringLiteral("図%1-%2　%3").arg(chapterNumber).arg(figureCount).arg(caption));
        }
        flushRun();

        // Headings: numbered, in the heading face, chapters on a new page.
        cursor.movePosition(QTextCursor::End);
        for (QTextBlock block = doc.findBlockByNumber(chapterStart); block.isValid();
             block = block.next()) {
            const int level = block.blockFormat().headingLevel();
            if (level == 0) {
                if (!block.blockFormat().hasProperty(QTextFormat::LineHeight) &&
                    block.textList() == nullptr) {
                    QTextCursor(block).mergeBlockFormat(paragraph);
                }
                continue;
            }
            QTextCursor at(block);
            QTextBlockFormat format = block.blockFormat();
            QString number;
            qreal points = 11;
            if (level == 1) {
                number = QStringLiteral("第%1章　").arg(chapterNumber);
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                format.setTopMargin(mm(4));
                format.setBottomMargin(mm(6));
                points = 20;
            } else if (level == 2) {
                number = QStringLiteral("%1.%2　").arg(chapterNumber).arg(++sectionNumber);
                format.setTopMargin(mm(7));
                format.setBottomMargin(mm(2.5));
                points = 13.5;
            } else {
                format.setTopMargin(mm(4));
                format.setBottomMargin(mm(1.5));
            }
            format.setLineHeight(100, QTextBlockFormat::SingleHeight);
            at.setBlockFormat(format);
            at.insertText(number);
            formatBlockText(block, textFormat(sans(), points, true));
            if (level <= 2)
                headings.append({block, level, block.text()});
            if (level >= 2)
                keepWithNext.append(block);
        }
    }
    // Tables ruled with single thin lines across the text width.
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorderCollapse(true);
        format.setBorder(mm(0.2));
        format.setBorderBrush(Qt::black);
        format.setCellSpacing(0);
        format.setCellPadding(mm(1.2));
        format.setTopMargin(mm(2));
        format.setBottomMargin(mm(3));
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setHeaderRowCount(1);
        table->setFormat(format);
        for (int c = 0; c < table->columns(); ++c) {
            QTextCursor head = table->cellAt(0, c).firstCursorPosition();
            head.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            head.mergeCharFormat(bold);
            QTextTableCellFormat cell = table->cellAt(0, c).format().toTableCellFormat();
            cell.setBackground(QColor(0xe8, 0xec, 0xf2));
            table->cellAt(0, c).setFormat(cell);
        }
    }

    // Markdown leaves the document ending in an empty block at times.
    while (doc.lastBlock().text().isEmpty() && doc.blockCount() > 1) {
        QTextCursor last(doc.lastBlock());
        last.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        last.removeSelectedText();
    }

    // The entries of the table of contents, page numbers after the layout.
    QTextCursor toc(tocAnchor);
    toc.movePosition(QTextCursor::EndOfBlock);
    QList<QTextBlock> entries;
    for (const Heading& heading : headings) {
        QTextBlockFormat entry;
        const qreal indent = heading.level == 1 ? 0 : mm(8);
        // Tab stops are measured from the left margin, as pictures are.
        entry.setTabPositions({QTextOption::Tab(
            (kBodyWidth - indent) * qt_defaultDpiY() / kResolution, QTextOption::RightTab)});
        entry.setNonBreakableLines(true);
        entry.setLeftMargin(indent);
        if (heading.level == 1) {
            entry.setTopMargin(mm(3.5));
            entry.setBottomMargin(mm(1));
            toc.insertBlock(entry, textFormat(sans(), 11, true));
        } else {
            entry.setBottomMargin(mm(0.8));
            toc.insertBlock(entry, textFormat(serif(), 10, false));
        }
        toc.insertText(heading.title + u'\t' + kPagePlaceholder);
        entries.append(toc.block());
    }

    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    auto pageOf = [&](const QTextBlock& block) {
        return int((layout->blockBoundingRect(block).top() + 1) / kBodyHeight) + 1;
    };
    // The page a block's first line prints on whole: one that does not fit
    // at the foot of a page is moved to the next one, or prints across the
    // page's edge, while its block's top stays behind.
    auto firstLinePageOf = [&](const QTextBlock& block) {
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() == 0)
            return pageOf(block);
        const QTextLine first = lines->lineAt(0);
        const qreal bottom = layout->blockBoundingRect(block).top() + first.y() + first.height();
        return int((bottom + 1) / kBodyHeight) + 1;
    };
    // A block whose follower would start the next page moves there too. In
    // document order, so each move is seen by the checks after it.
    for (const QTextBlock& block : keepWithNext) {
        const QTextBlock next = block.next();
        if (!next.isValid() || pageOf(block) == firstLinePageOf(next))
            continue;
        const qreal top = layout->blockBoundingRect(block).top();
        if (top - (pageOf(block) - 1) * kBodyHeight < mm(1))
            continue; // already at the top of its page
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }

    for (int i = 0; i < headings.size(); ++i) {
        QTextCursor number(entries[i]);
        number.movePosition(QTextCursor::EndOfBlock);
        number.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor,
                            int(kPagePlaceholder.size()));
        number.insertText(QString::number(pageOf(headings[i].block)));
    }

    // The running head of a page names the chapter it belongs to.
    const int pages = doc.pageCount();
    QStringList heads(pages + 1);
    for (const Heading& heading : headings) {
        if (heading.level != 1)
            continue;
        for (int p = pageOf(heading.block); p <= pages; ++p)
            heads[p] = heading.title;
    }

    const QFont headFont = [] {
        QFont font(sans());
        font.setPointSizeF(8);
        font.setStyleStrategy(PdfTextWriter::GlyphPerCharacter);
        return font;
    }();
    tellDrawn(doc, out.text());
    for (int p = 2; p <= pages; ++p)
        out.text().addText(headFont, heads[p] + QStringLiteral("- %1 -").arg(p));
    QPainter painter;
    if (!painter.begin(&writer)) {
        error_ = QStringLiteral("cannot start the PDF");
        return false;
    }
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            writer.newPage();
        painter.save();
        // A picture that starts the next page may reach a hair above it.
        painter.setClipRect(QRectF(kLeft, kTop, kBodyWidth, kBodyHeight - 3));
        painter.translate(kLeft, kTop - (p - 1) * kBodyHeight);
        QAbstractTextDocumentLayout::PaintContext context;
        // Lines ending on the page's lower edge belong to it alone: without
        // the inset the next page would draw them again, clipped away but
        // still in its text.
        context.clip = QRectF(0, (p - 1) * kBodyHeight + 1, kBodyWidth, kBodyHeight - 2);
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        painter.restore();
        if (p == 1)
            continue; // the cover
        painter.setFont(headFont);
        painter.setPen(QPen(Qt::black, mm(0.15)));
        if (!heads[p].isEmpty()) {
            const QRectF head(kLeft, mm(12), kBodyWidth, mm(6));
            painter.drawText(head, Qt::AlignRight | Qt::AlignBottom, heads[p]);
            painter.drawLine(QPointF(kLeft, mm(19)), QPointF(kLeft + kBodyWidth, mm(19)));
        }
        const QRectF foot(kLeft, kPaperHeight - mm(16), kBodyWidth, mm(6));
        painter.drawText(foot, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("- %1 -").arg(p));
    }
    if (!painter.end() || !out.finish()) {
        error_ = QStringLiteral("cannot finish the PDF");
        return false;
    }
    pages_ = pages;

    const io::WriteResult written = io::replaceFile(path, pdf.data());
    if (!written.ok()) {
        error_ = QStringLiteral("%1: %2").arg(path, written.detail);
        return false;
    }
    return true;
}
