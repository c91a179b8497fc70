#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// 条件単価複写, 施工単価複写, 基礎単価複写: copies one unit-price database
// from a source folder into a destination folder (made on request). The
// destination's old file survives a failed copy.
class frmVrkTankaConvert : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkTankaConvert(QWidget* parent = nullptr);
    ~frmVrkTankaConvert() override;

    // 11 conditional (Tan.jkd), 12 construction (Tan.std), 13 basic (Tan.ktd).
    int exetype = 0;
    // The source folder proposed on opening.
    QString MotoFol;
    // Kept for the caller; the destination box starts empty.
    QString SakiFol;
    [[nodiscard]] int Status() const { return 7; }

    int showModal();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 7; }

private:
    void cmdRefSource_Click();
    void cmdRefDest_Click();
    void cmdExec_Click();

    QLabel* lblSource = nullptr;
    QLabel* lblDest = nullptr;
    QLineEdit* txtSource = nullptr;
    QLineEdit* txtDest = nullptr;
    QPushButton* cmdRefSource = nullptr;
    QPushButton* cmdRefDest = nullptr;
    QPushButton* cmdExec = nullptr;
    QPushButton* cmdCancel = nullptr;
};
