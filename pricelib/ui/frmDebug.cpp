/*
 * Lays out a sizable dialog around a single child, the public Text1, which holds read-only text
 * for whoever opens the window to fill in.
 */
#include "pricelib/ui/frmDebug.h"

#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

frmDebug::frmDebug(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(QStringLiteral("デバッグ"));
    ui::setWindowChrome(this, {.maxButton = true, .sizable = true});
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    // Long lines stay on one line and are reached with the scroll bar.
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Text1);
    // The minimum goes through the same twips conversion as other sizes.
    const QSize least = ui::twipsToPixels(QSize(1000, 1000), this);
    setMinimumSize(least);
    ui::resizeTwips(this, 7200, 6000);
    ui::centreOnScreen(this);
}

frmDebug::~frmDebug() = default;
