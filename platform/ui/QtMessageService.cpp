#include "platform/ui/QtMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ui {
namespace {

// The roles decide which button Escape presses: QMessageBox takes the one
// reject-role button, else the one no-role button, else a lone button. Abort,
// Retry and Ignore get the action role so that Escape presses none of them.
QMessageBox::ButtonRole roleOf(int result)
{
    switch (result) {
    case vbOK:
        return QMessageBox::AcceptRole;
    case vbCancel:
        return QMessageBox::RejectRole;
    case vbYes:
        return QMessageBox::YesRole;
    case vbNo:
        return QMessageBox::NoRole;
    }
    return QMessageBox::ActionRole;
}

QMessageBox::Icon iconOf(msg::Icon icon)
{
    switch (icon) {
    case msg::Icon::Critical:
        return QMessageBox::Critical;
    case msg::Icon::Question:
        return QMessageBox::Question;
    case msg::Icon::Exclamation:
        return QMessageBox::Warning;
    case msg::Icon::Information:
        return QMessageBox::Information;
    case msg::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The window a box stands over: the active one, or the window of the menu
// whose command shows it. A box that follows another at once (a refusal after
// the question that led to it) finds none active, as the desktop has not yet
// given the window back its activation: it stands over the window the box
// before stood over, not alone on the screen. Where that window has closed
// since (a dialog whose OK brings the box), the box stands over the window it
// stood over in turn, its parent's; so too where the closed dialog is still
// the active window, as on a desktop until the window manager has moved the
// activation.
QWidget* ownerOfBox()
{
    static QList<QPointer<QWidget>> lastAndItsOwners;
    QWidget* active = QApplication::activeWindow();
    while (active && active->windowType() == Qt::Popup && active->parentWidget())
        active = active->parentWidget()->window();
    if (active && active->windowType() != Qt::Popup) {
        lastAndItsOwners.clear();
        for (QWidget* w = active; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            lastAndItsOwners.append(w);
    }
    for (const QPointer<QWidget>& w : std::as_const(lastAndItsOwners)) {
        if (w && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

QString QtMessageService::captionOf(int result)
{
    switch (result) {
    case vbOK:
        return QStringLiteral("OK");
    case vbCancel:
        return QStringLiteral("キャンセル");
    case vbAbort:
        return QStringLiteral("中止");
    case vbRetry:
        return QStringLiteral("再試行");
    case vbIgnore:
        return QStringLiteral("無視");
    case vbYes:
        return QStringLiteral("はい");
    case vbNo:
        return QStringLiteral("いいえ");
    }
    return QString();
}

int QtMessageService::show(const msg::Message& message)
{
    QMessageBox box(ownerOfBox());
    box.setWindowModality(Qt::ApplicationModal);
    // An empty title shows the program's name, as the original did.
    box.setWindowTitle(message.title.isEmpty() ? QApplication::applicationDisplayName()
                                               : message.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(message.prompt);
    box.setIcon(iconOf(message.icon));

    const QList<int> results = msg::Message::resultsOf(message.buttons);
    QList<QPushButton*> buttons;
    for (int result : results)
        buttons.append(box.addButton(captionOf(result), roleOf(result)));
    box.setDefaultButton(buttons.value(message.defaultButton - 1, buttons.first()));

    box.exec();
    const qsizetype chosen = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return chosen >= 0 ? results.at(chosen) : message.defaultResult();
}

void installQtMessageService()
{
    static QtMessageService service;
    msg::setMessageService(&service);
}

} // namespace ui
