#include "platform/ui/BoxWidth.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// What a line edit keeps between its contents and its text on either side,
// as QLineEdit lays its text out.
constexpr int kTextMargin = 2;

// The text with every digit made the font's widest one.
QString widestForm(const QString& text, const QFontMetricsF& metrics)
{
    QChar widest = u'0';
    double width = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        const double w = metrics.horizontalAdvance(QChar(d));
        if (w > width) {
            width = w;
            widest = QChar(d);
        }
    }
    QString form = text;
    for (QChar& c : form) {
        if (c >= u'0' && c <= u'9')
            c = widest;
    }
    return form;
}

} // namespace

double figureWidth(const QFontMetricsF& metrics, const QString& text)
{
    return metrics.horizontalAdvance(widestForm(text, metrics));
}

QString widestFigure(int digits, int decimals, bool separators)
{
    QString figure = QStringLiteral("-");
    for (int i = digits; i > 0; --i) {
        figure += u'9';
        if (separators && i > 1 && (i - 1) % 3 == 0)
            figure += u',';
    }
    if (decimals > 0)
        figure += u'.' + QString(decimals, u'9');
    return figure;
}

int boxWidthFor(const QLineEdit* box, const QString& text)
{
    const QFontMetricsF metrics(box->font());
    // The text, then the cursor and the pixel QLineEdit keeps beyond the
    // text before it starts to scroll.
    const int cursor = box->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box);
    const QMargins margins = box->textMargins();
    const int inside = int(std::ceil(figureWidth(metrics, text))) + 1 + std::max(1, cursor) +
                       2 * kTextMargin + margins.left() + margins.right();
    const int height = box->sizeHint().height();
    // The frame and padding the style gives a line edit, as QLineEdit's own
    // size hint asks for them.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (box->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return box->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inside, height), box)
        .width();
}

void fitBoxTo(QLineEdit* box, const QString& widest)
{
    if (!box)
        return;
    const int width = boxWidthFor(box, widest);
    if (box->minimumWidth() == box->maximumWidth())
        box->setFixedWidth(std::max(box->minimumWidth(), width));
    else
        box->setMinimumWidth(std::max(box->minimumWidth(), width));
}

} // namespace ui
