#include "base/ui/FormDialog.h"

#include <QCloseEvent>

FormDialog::FormDialog(QWidget* parent) : QDialog(parent) {}

FormDialog::~FormDialog()
{
    // The controls go after the form's own part is gone: the box holding the
    // focus loses it then and finishes its editing, and a handler of the
    // form's would run on a form half destroyed.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void FormDialog::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        formLoad();
    }
    QDialog::showEvent(event);
}

void FormDialog::closeEvent(QCloseEvent* event)
{
    if (loaded_ && !queryUnload()) {
        event->ignore();
        return;
    }
    loaded_ = false;
    event->accept();
    done(resultCode());
}

// Esc closes the form the way its close box does, question included.
void FormDialog::reject()
{
    close();
}
