#pragma once

#include <QDialog>

class QPlainTextEdit;

// "デバッグ": a dump of a data object's fields, read only, in a window that
// never shrinks below 1000 × 1000 twips.
class frmDebug : public QDialog
{
    Q_OBJECT

public:
    explicit frmDebug(QWidget* parent = nullptr);
    ~frmDebug() override;

    QPlainTextEdit* Text1 = nullptr;
};
