#include "pricelib/ui/CGdi.h"

#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/ui/ExploreController.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

const QColor BandColour(200, 255, 200);
const QColor PriceColour(0, 0, 255);

// The box round a cell, on the cell's own edge pixels, as a one-pixel pen
// draws it. A pen's four lines go through the painter's path machinery at
// nearly half the cost of the cell's text, at every cell of every page the
// list draws; where a pixel of the list is a pixel of the screen and edges
// are not smoothed, the same pixels are filled at a fraction of that. A
// scaled screen keeps the pen: its lines fall between the device's pixels
// otherwise than a fill does.
void drawBox(QPainter& painter, const QRect& cell, const QColor& colour)
{
    if (painter.deviceTransform().type() > QTransform::TxTranslate ||
        painter.testRenderHint(QPainter::Antialiasing)) {
        painter.setPen(colour);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        return;
    }
    painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), 1), colour);
    painter.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), colour);
    painter.fillRect(QRect(cell.left(), cell.top() + 1, 1, cell.height() - 2), colour);
    painter.fillRect(QRect(cell.right(), cell.top() + 1, 1, cell.height() - 2), colour);
}

} // namespace

CGdi::CGdi(Grid* grid, const ExploreController& controller, QIcon normal, QIcon used)
    : GridDelegate(grid), controller_(controller), normal_(std::move(normal)),
      used_(std::move(used))
{}

QString CGdi::displayText(const ExploreController& controller, int col, const QString& value)
{
    const int columns = controller.columnCount();
    const bool price = col == columns - 1 || (columns == 10 && col == 8);
    const bool quantity = columns == 10 && col == 7;
    if (!controller.kit || (!price && !quantity))
        return value;
    // A quantity as the price was worked out on it, a price as the editor
    // shows it: a row's 単価 as its amount is priced on it.
    if (quantity)
        return CVrkCalc::quantityShown(value, *controller.kit);
    if (controller.ListKind == 3 && col == 8)
        return CVrkCalc::rowPriceShown(value, *controller.kit);
    return CVrkCalc::priceShown(value, *controller.kit);
}

QString CGdi::shownText(int col, int row) const
{
    return displayText(controller_, col, GridDelegate::shownText(col, row));
}

void CGdi::paint(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const QRect cell = option.rect;
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    if (col >= 2) {
        if (selected)
            painter->fillRect(cell, option.palette.highlight());
        else if (row % 2 == 0)
            painter->fillRect(cell, BandColour);
        drawBox(*painter, cell, row % 2 == 0 ? QColor(192, 192, 192) : QColor(Qt::white));
    } else if (selected) {
        painter->fillRect(cell, option.palette.highlight());
    }
    if (row > controller_.ListCnt()) {
        painter->restore();
        return;
    }
    if (col == 1) {
        const QIcon& icon = controller_.showsUsed(row) ? used_ : normal_;
        icon.paint(painter, QRect(cell.left() + 2, cell.top() + 1, 16, 16));
        painter->restore();
        return;
    }
    QFont font = painter->font();
    font.setPixelSize(FontSize);
    painter->setFont(font);
    const int columns = controller_.columnCount();
    const bool price = col == columns - 1 || (columns == 10 && col == 8);
    const QString text = displayText(controller_, col, controller_.cell(row, col));
    Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeft;
    if (col == 6)
        align = Qt::AlignVCenter | Qt::AlignHCenter;
    else if (price || (columns == 10 && col == 7))
        align = Qt::AlignVCenter | Qt::AlignRight;
    QColor ink = price ? PriceColour : QColor(Qt::black);
    if (selected)
        ink = option.palette.highlightedText().color();
    painter->setPen(ink);
    // A name or 規格 that gives way to the figures ends in "…" (whole in
    // the cell's tooltip), never in a character cut in half. The list draws
    // a page of rows at every step through it: a text that could not pass
    // the cell's edge even with every character at the widest of its kind is
    // drawn as it stands, unmeasured.
    const QRect room = cell.adjusted(2, 0, -2, 0);
    const QFontMetrics metrics = painter->fontMetrics();
    if (painter->font() != boundsFont_) {
        boundsFont_ = painter->font();
        widestAscii_ = 0;
        for (char16_t c = u' '; c < 0x7f; ++c)
            widestAscii_ = std::max(widestAscii_, metrics.horizontalAdvance(QChar(c)));
        widestOther_ = std::max({widestAscii_, metrics.maxWidth(), metrics.height()});
    }
    int widest = 0;
    for (const QChar c : text)
        widest += c.unicode() < 0x80 ? widestAscii_ : widestOther_;
    painter->drawText(
        room, int(align),
        widest <= room.width() ? text : metrics.elidedText(text, Qt::ElideRight, room.width()));
    painter->restore();
}
