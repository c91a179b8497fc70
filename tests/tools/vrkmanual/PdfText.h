#pragma once

#include <QByteArray>
#include <QString>

// What a reader of a PDF written by Qt finds in it: the number of pages and
// the text of its pages, in drawing order with nothing between the runs.
// Knows only what Qt writes: objects in the clear, content streams
// compressed with Flate, Type0 fonts with a ToUnicode map.
struct PdfText
{
    int pages = 0;
    QString text;

    [[nodiscard]] static PdfText read(const QByteArray& pdf);
};
