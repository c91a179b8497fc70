/*
 * Drawn pages pass from the QPdfWriter through the filter to target; finish() destroys the writer
 * first, which ends its output.
 */
#include "report/gui/PdfTextWriter.h"

#include <QPdfWriter>

PdfTextWriter::PdfTextWriter(QIODevice* target)
    : filter_(target, [this] { return text_.corrections(); })
{
    (void)filter_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    writer_ = std::make_unique<QPdfWriter>(&filter_);
}

PdfTextWriter::~PdfTextWriter() = default;

bool PdfTextWriter::finish()
{
    writer_.reset();
    return filter_.finish();
}
