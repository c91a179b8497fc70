#pragma once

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
