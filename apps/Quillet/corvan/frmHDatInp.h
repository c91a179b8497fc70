#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct UntenRowEdit;

// データ入力 of a labour, fuel, wear or rent line or of the 諸雑費 line:
// quantity and remarks. Sets rowAccepted on OK.
class frmHDatInp : public QDialog
{
    Q_OBJECT

public:
    static void FormShow(QWidget* parent, UntenRowEdit& edit);

    frmHDatInp(UntenRowEdit& edit, QWidget* parent = nullptr);

    QLabel* lblCode = nullptr;
    QLabel* lblMeisyo = nullptr;
    QLabel* lblMeisyo2 = nullptr;
    QLabel* lblKikaku = nullptr;
    QLabel* lblTani = nullptr;
    QLineEdit* txtSuryo = nullptr;
    QLineEdit* txtTekiyo = nullptr;
    QPushButton* cmdTani = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();

private:
    UntenRowEdit& edit_;
};
