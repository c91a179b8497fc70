#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

// What a reader finds in a PDF: the text of each page as poppler's pdftotext
// extracts it (UTF-8, in the order it was drawn, no layout). Nothing when the
// tool did not run; error then says why.
[[nodiscard]] std::optional<QStringList> pdfPageTexts(const QString& pdfPath,
                                                      QString* error = nullptr);

// The characters of text other than blanks and line ends, in code-point
// order: what two texts share when they differ only in layout.
[[nodiscard]] QString inkOf(const QString& text);

// A word of a PDF page as a reader finds it (poppler's pdftotext -bbox): its
// text and the box its glyphs take, in points from the page's top left.
struct PdfWord
{
    QString text;
    QRectF box;
};

// The words of each page, in the order they were drawn. Nothing when the
// tool did not run; error then says why.
[[nodiscard]] std::optional<QList<QList<PdfWord>>> pdfPageWords(const QString& pdfPath,
                                                                QString* error = nullptr);

// The words that stand on one another, one line for each pair: those of
// which at least one lies outside within (the page's table, say, whose
// tightly set lines of text a reader's boxes may make touch), in points.
[[nodiscard]] QStringList overlappingWords(const QList<PdfWord>& words, const QRectF& within = {});
