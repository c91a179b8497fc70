#include "base/ui/FormDialog.h"

#include <QCloseEvent>

FormDialog::FormDialog(QWidget* parent) : QDialog(parent) {}

FormDialog::~FormDialog() = default;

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
