#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class QListWidget;
class QPushButton;

// The unit-name picker: offers the names of the unit-name table as it was
// loaded at start-up, in table order, with the given name preselected.
class frmVrkTaniSel : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkTaniSel(QWidget* parent = nullptr);
    ~frmVrkTaniSel() override;

    // 1 with the chosen name in taniMei, 2 when cancelled (taniMei unchanged).
    static int FormShow(QWidget* parent, QString& taniMei);

    // in: the name to preselect (compared exactly); out: the chosen name.
    QString TaniMei;
    // 1 OK, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void cmdOK_Click();

    QListWidget* lstTani = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    int status_ = 2;
};
