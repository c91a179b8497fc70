/*
 * Shows a set of cost items read-only, each with its amount and percentage, above their sum. The
 * caller fills Himokus before the window loads; formLoad then turns it into list lines, taking the
 * percentages from shares and summing the amounts itself. Both paths read an amount through
 * amountOf and carry a failure along instead of replacing it with 0, so one unreadable amount
 * blanks the percentages and the total while the stored texts still appear. Sums and ratios are
 * formed on exact currency values, and double is used only to format a finished share.
 */
#include "pricelib/ui/frmVrkHimokuView.h"

#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Melwick {

namespace {

// An empty item is 0; one that is no number or past the range is an error:
// taken as 0 it would give the other items the whole.
vb::Result<vb::Currency> amountOf(const CHimoku& item)
{
    // Stored amounts may carry thousands separators: "1,234" is read as 1234.
    QString text = item.Gaku;
    text.remove(u',');
    if (vb::IsBlankFigure(text))
        return vb::Currency();
    return vb::Currency::fromString(text);
}

// amount / total in hundredths of a percent, half away from zero as "0.00"
// rounds, worked on the exact amounts: in binary a share of 0.145 % came to
// 14.4999... hundredths and showed as 0.14 %.
qint64 hundredthsOfPercent(vb::Currency amount, vb::Currency total)
{
    // Both raw values have the same scale, so it cancels out in the quotient. The factor 10000
    // makes the whole 100.00 %, and the wide type keeps the product from overflowing. Amount 1 of
    // total 3 gives 3333, that is 33.33 %.
    __int128 n = __int128(amount.raw()) * 10000;
    __int128 d = total.raw();
    // The sign moves to the numerator, so only n decides which way to round. The total must not be
    // zero; shares returns before calling with one.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Integer division truncates towards zero, so half a unit is added in the direction of n: a
    // quotient of 0.5 becomes 1 and one of -0.5 becomes -1.
    const __int128 half = n < 0 ? -d : d;
    return qint64((2 * n + half) / (2 * d));
}

} // namespace

QStringList frmVrkHimokuView::shares(const CHimokuSet& items)
{
    // One empty string per item, so an early return still gives a list that matches the items by
    // position.
    QStringList out(items.size());
    vb::Result<vb::Currency> total = vb::Currency();
    int nonZero = 0;
    int first = -1;
    // The first pass must finish before a share can be worked out: it forms the total and finds
    // the first item with an amount.
    for (int i = 0; i < int(items.size()); ++i) {
        const vb::Result<vb::Currency> read = amountOf(items[i]);
        if (!read)
            return out;
        const vb::Currency amount = read.value();
        total = total + amount;
        if (!amount.isZero()) {
            ++nonZero;
            if (first < 0)
                first = i;
        }
    }
    // Amounts that cancel out, such as 500 and -500, give a zero total and therefore no shares.
    if (nonZero == 0 || !total || total.value().isZero())
        return out;
    const QString percent = QStringLiteral(" %");
    if (nonZero == 1) {
        out[first] = QStringLiteral("100.00") + percent;
        return out;
    }
    // Shares in hundredths of a percent, so that the remainder is exact.
    qint64 others = 0;
    // The first pass has already returned on an unreadable amount, so value() needs no check here.
    for (int i = first + 1; i < int(items.size()); ++i) {
        const vb::Currency amount = amountOf(items[i]).value();
        if (amount.isZero())
            continue;
        const qint64 hundredths = hundredthsOfPercent(amount, total.value());
        others += hundredths;
        out[i] = vb::Format(double(hundredths) / 100, u"0.00") + percent;
    }
    // Three equal amounts give 3333 twice in the loop, and the first item gets 10000 - 6666 =
    // 3334, shown as 33.34 %.
    out[first] = vb::Format(double(10000 - others) / 100, u"0.00") + percent;
    return out;
}

frmVrkHimokuView::frmVrkHimokuView(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkHimokuView"));
    setWindowTitle(QStringLiteral("費目表示"));
    ui::setWindowChrome(this, {.controlBox = false});

    lvw = new QTreeWidget(this);
    lvw->setObjectName(QStringLiteral("lvw"));
    lvw->setRootIsDecorated(false);
    lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    lvw->setHeaderLabels({QStringLiteral("区分"), QStringLiteral("   費目名"),
                          QStringLiteral("金   額（円）      "), QStringLiteral("割  合（％）  ")});
    const int widths[4] = {300, 800, 1600, 980};
    for (int c = 0; c < 4; ++c)
        lvw->setColumnWidth(c, ui::twipsToPixels(widths[c] * 14 / 10, ui::logicalDpiX()));
    lvw->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lvw->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // 3680 is the sum of the four column widths above, scaled by the same 14 / 10, with 300 twips
    // to spare. Change it together with them.
    lvw->setMinimumWidth(ui::twipsToPixels(3680 * 14 / 10 + 300, ui::logicalDpiX()));

    lblKei = new QLabel(this);
    lblKei->setObjectName(QStringLiteral("lblKei"));
    lblKei->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblKei->setMinimumWidth(140);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    auto* sum = new QHBoxLayout;
    sum->addStretch();
    sum->addWidget(new QLabel(QStringLiteral("合計金額"), this));
    sum->addWidget(lblKei);
    sum->addWidget(new QLabel(QStringLiteral("円"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addWidget(lvw);
    top->addLayout(sum);
    top->addLayout(buttons);
}

frmVrkHimokuView::~frmVrkHimokuView() = default;

void frmVrkHimokuView::formLoad()
{
    // Loading again would otherwise append a second set of lines.
    lvw->clear();
    const QStringList share = shares(Himokus);
    vb::Result<vb::Currency> total = vb::Currency();
    for (int i = 0; i < int(Himokus.size()); ++i) {
        const CHimoku& item = Himokus[i];
        // An item without a code shows its position instead: 00 for the first, 01 for the next.
        const QString code = item.CODE.isEmpty() ? QStringLiteral("0%1").arg(i) : item.CODE;
        auto* line = new QTreeWidgetItem(lvw, {code, CHimoku::Names(i), item.Gaku, share.value(i)});
        line->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        line->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        total = total + amountOf(item);
    }
    // A total that cannot be formed shows none, never 0.
    lblKei->setText(total ? vb::Format(total.value(), u"#,##0") : QString());
    ui::centreOnScreen(this);
    // The row height is measured on the first line, so this must come after the list is filled. It
    // leaves room for six rows and the header.
    lvw->setMinimumHeight(lvw->sizeHintForRow(0) * 6 + lvw->header()->height() + 8);
}

} // namespace Melwick
