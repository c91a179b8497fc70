#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class QLineEdit;
class QProgressBar;
class QPushButton;

// A 建設物価 price-book file made into a unit-price search file. The file's
// header shows its edition and providing city and proposes the name; 実　行
// imports it. KenTanDBName names the search file written (empty after
// ｷｬﾝｾﾙ or when nothing was written).
class frmVrkTanSrhImpKB : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkTanSrhImpKB(QWidget* parent = nullptr);

    QString ImportDBName;
    QString TmpPath;
    QString KenTanDBName;

    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrose = nullptr;
    QLineEdit* lblYYMM = nullptr;
    QLineEdit* lblToshi = nullptr;
    QLineEdit* txtfMeisyo = nullptr;
    QProgressBar* prgBar = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The file box takes a path as 参照 gives it.
    void setFile(const QString& path);

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }
    [[nodiscard]] bool queryUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdBrose_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void fileChanged();

    bool running_ = false;
};
