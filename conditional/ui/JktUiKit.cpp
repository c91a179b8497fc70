/*
 * Builds named controls for the dialogs and looks after their window placement, letter case and
 * error texts. Each builder makes its widget with the given parent, which then owns it, so callers
 * keep a plain pointer and delete nothing. The two placement functions are a pair: they use the
 * same ini record, in twips, and meet only when both are called with the same kind.
 */
#include "conditional/ui/JktUiKit.h"

#include "base/ui/HistoryBox.h"
#include "conditional/core/JktDb.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/db/Error.h"
#include "platform/text/ByteText.h"
#include "platform/ui/WindowPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace JktUiKit {

QPushButton* button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

HistoryBox* searchBox(QWidget* parent, const QString& name)
{
    constexpr int maximum = 50;
    constexpr int bytes = 50;
    auto* box = new HistoryBox(maximum, parent);
    box->setObjectName(name);
    box->setWordForm([](const QString& text) { return text::fitToBytes(text, bytes); });
    return box;
}

QLabel* valueLabel(QWidget* parent, const QString& name, int minimumWidth, bool right)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(minimumWidth);
    if (right)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void forceLetterCase(QLineEdit* box, bool upper)
{
    // textEdited reports the user's edits but not setText, so the setText below does not call this
    // handler again, and a text set by code keeps its case.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, upper](const QString& text) {
        const QString changed = upper ? text.toUpper() : text.toLower();
        if (changed == text)
            return;
        // setText moves the cursor to the end; putting it back lets typing go on in the middle of
        // the word.
        const int cursor = box->cursorPosition();
        box->setText(changed);
        box->setCursorPosition(cursor);
    });
}

void restorePlacement(QWidget* window, int kind)
{
    VrkIniFileIO::WindowRect rect;
    // A stored height of 0 counts as no placement.
    if (!VrkIniFileIO::WindowSize(VrkIniFileIO::ModeRead, rect, kind) || rect.Height == 0) {
        ui::centreOnScreen(window);
        return;
    }
    ui::restoreWindowRectTwips(window, QRect(rect.Left, rect.Top, rect.Width, rect.Height));
    // The normal rectangle is set first, so leaving the maximised state has a size to return to.
    if (rect.WindowState == 2)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void storePlacement(const QWidget* window, int kind)
{
    // The normal rectangle is taken even from a maximised window; the state goes separately, as 2
    // or 0.
    const QRect r = ui::normalWindowRectTwips(window);
    VrkIniFileIO::WindowRect rect;
    rect.WindowState = window->isMaximized() ? 2 : 0;
    rect.Left = r.left();
    rect.Top = r.top();
    rect.Width = r.width();
    rect.Height = r.height();
    (void)VrkIniFileIO::WindowSize(VrkIniFileIO::ModeWrite, rect, kind);
}

QString errorText(qint32 number)
{
    return jktdb::errorText(number);
}

} // namespace JktUiKit
