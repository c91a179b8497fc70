#pragma once

#include <QDialog>

class CCText;
class QLineEdit;
class QPushButton;

// Gives an operating-cost table (taisyo 1) or a machine-loss record
// (taisyo 2) a new code, rewriting its references; stays open for further
// changes. status is 6 once a change succeeded, else 7.
class frmJKTChangeCode : public QDialog
{
    Q_OBJECT

public:
    frmJKTChangeCode(int taisyo, const QString& oldcode, QWidget* parent = nullptr);

    [[nodiscard]] int status() const { return status_; }

    QLineEdit* txtOldCode = nullptr;
    QLineEdit* txtNewCode = nullptr;
    QPushButton* cmdExec = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void cmdExec_Click();

private:
    int taisyo_ = 1;
    int status_ = 7;
};
