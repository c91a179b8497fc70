#pragma once

#include "FormTesting.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CSekou.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// Small helpers of the unit-price editors' tests.
namespace editortesting {

inline CGyo row(const QString& code, const QString& name, const QString& amount,
                const QString& tanka, const QString& siki = {})
{
    CGyo g;
    g.CODE = code;
    g.Name = name;
    g.amount = amount;
    g.tanka = tanka;
    g.Tani = QStringLiteral("m");
    g.siki = siki;
    return g;
}

// Types into a box as a user would: focus, select all, type, leave.
inline void retype(QLineEdit* box, const QString& text)
{
    // Focus changes reach a window only while it is the active one.
    QApplication::setActiveWindow(box->window());
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, text);
}

} // namespace editortesting
