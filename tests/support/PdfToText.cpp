#include "PdfToText.h"

#include <QProcess>

#include <algorithm>

std::optional<QStringList> pdfPageTexts(const QString& pdfPath, QString* error)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath,
                QStringLiteral("-")});
    if (!tool.waitForFinished(60'000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("pdftotext (poppler-utils, see scripts/install-deps): ") +
                     tool.errorString() + u' ' + QString::fromUtf8(tool.readAllStandardError());
        return std::nullopt;
    }
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\f');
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
