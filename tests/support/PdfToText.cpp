#include "PdfToText.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// What pdftotext writes for the PDF with the given options; nothing, with the
// reason in error, when it did not run.
std::optional<QByteArray> runPdfToText(const QStringList& options, const QString& pdfPath,
                                       QString* error)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               options + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath,
                                     QStringLiteral("-")});
    if (!tool.waitForFinished(60'000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("pdftotext (poppler-utils, see scripts/install-deps): ") +
                     tool.errorString() + u' ' + QString::fromUtf8(tool.readAllStandardError());
        return std::nullopt;
    }
    return tool.readAllStandardOutput();
}

} // namespace

std::optional<QStringList> pdfPageTexts(const QString& pdfPath, QString* error)
{
    const std::optional<QByteArray> out = runPdfToText({QStringLiteral("-raw")}, pdfPath, error);
    if (!out)
        return std::nullopt;
    QStringList pages = QString::fromUtf8(*out).split(u'\f');
    // A form feed ends every page, the last one too.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString inkOf(const QString& text)
{
    QString ink;
    for (const QChar c : text) {
        // pdftotext gives the ideographic blank as a word gap too.
        if (c != u' ' && c != u'\n' && c != u'\r' && c != u'\t' && c != u'\f' && c != u'\u3000')
            ink.append(c);
    }
    std::sort(ink.begin(), ink.end());
    return ink;
}

std::optional<QList<QList<PdfWord>>> pdfPageWords(const QString& pdfPath, QString* error)
{
    const std::optional<QByteArray> out = runPdfToText({QStringLiteral("-bbox")}, pdfPath, error);
    if (!out)
        return std::nullopt;
    QList<QList<PdfWord>> pages;
    QXmlStreamReader xml(*out);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            pages.append(QList<PdfWord>());
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(),
                                  a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                      a.value(QLatin1String("yMax")).toDouble());
            pages.last().append({xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("pdftotext -bbox: ") + xml.errorString();
        return std::nullopt;
    }
    return pages;
}

QStringList overlappingWords(const QList<PdfWord>& words, const QRectF& within)
{
    // Boxes that only share an edge, as the glyphs of one run do, touch
    // without covering each other.
    constexpr double kTouch = 0.05;
    const auto inside = [&within](const PdfWord& w) {
        return within.contains(w.box.center());
    };
    QStringList found;
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const PdfWord& a = words.at(i);
            const PdfWord& b = words.at(j);
            if (inside(a) && inside(b))
                continue;
            const QRectF common = a.box.intersected(b.box);
            if (common.width() > kTouch && common.height() > kTouch)
                found.append(QStringLiteral("%1 (%2,%3 %4x%5) / %6 (%7,%8 %9x%10)")
                                 .arg(a.text)
                                 .arg(a.box.x(), 0, 'f', 1)
                                 .arg(a.box.y(), 0, 'f', 1)
                                 .arg(a.box.width(), 0, 'f', 1)
                                 .arg(a.box.height(), 0, 'f', 1)
                                 .arg(b.text)
                                 .arg(b.box.x(), 0, 'f', 1)
                                 .arg(b.box.y(), 0, 'f', 1)
                                 .arg(b.box.width(), 0, 'f', 1)
                                 .arg(b.box.height(), 0, 'f', 1));
        }
    }
    return found;
}
