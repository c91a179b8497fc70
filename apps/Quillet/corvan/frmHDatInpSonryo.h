#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
struct UntenRowEdit;

// データ入力 of a machine-loss line: specification, quantity, remarks and
// the time unit, which the machine's 日区分 must allow. Sets rowAccepted on
// OK.
class frmHDatInpSonryo : public QDialog
{
    Q_OBJECT

public:
    static void FormShow(QWidget* parent, UntenRowEdit& edit);

    frmHDatInpSonryo(UntenRowEdit& edit, QWidget* parent = nullptr);

    QLabel* lblCode = nullptr;
    QLabel* lblMeisyo = nullptr;
    QLabel* lblMeisyo2 = nullptr;
    QLabel* lblTani = nullptr;
    QLineEdit* txtKikaku = nullptr;
    QLineEdit* txtSuryo = nullptr;
    QLineEdit* txtTekiyo = nullptr;
    QPushButton* cmdKikaku = nullptr;
    QPushButton* cmdTani = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();

private:
    UntenRowEdit& edit_;
    // The machine's 日区分; none when the code is not in the table.
    std::optional<int> hiKubun_;
    // The refusal of a 日区分 stored as none can be read or held, which
    // decides no unit; empty for one read.
    QString hiKubunRefused_;
};
