/*
 * Copies lines between dat, counted from 1, and the base editor's item list, counted from 0:
 * AddItems before the dialog, GetItems after it.
 */
#include "pricelib/ui/frmItemEditEx.h"

#include "pricelib/core/CSeqFile.h"

frmItemEditEx::frmItemEditEx(QWidget* parent) : frmItemEdit(parent)
{
    setObjectName(QStringLiteral("frmItemEditEx"));
}

frmItemEditEx::~frmItemEditEx() = default;

void frmItemEditEx::AddItems()
{
    QStringList items;
    if (dat) {
        for (qint32 i = 1; i <= dat->GetCount(); ++i)
            items << dat->List(i);
    }
    frmItemEdit::AddItems(items);
}

void frmItemEditEx::GetItems()
{
    if (!dat)
        return;
    // Without this, the items would follow the old lines.
    dat->Clear();
    const QStringList items = frmItemEdit::GetItems();
    for (qsizetype i = 0; i < items.size() && i < MaxItems(); ++i)
        dat->Add(items.at(i));
}
