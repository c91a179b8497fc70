#pragma once

#include "apps/Quillet/app/JktMainController.h"

#include <QDialog>

class CCText;
class QLabel;
class QLineEdit;
class QPushButton;

// The name of a classification entry, new or renamed. OK accepts a name that
// is not empty and not already in the level (compared without regard to
// case and width); ｷｬﾝｾﾙ and Esc leave status 2.
class frmJktKBMeisyoInput : public QDialog
{
    Q_OBJECT

public:
    frmJktKBMeisyoInput(const JktMainController::NameRequest& request, QWidget* parent = nullptr);

    [[nodiscard]] int status() const { return status_; }
    [[nodiscard]] QString meisyo() const { return meisyo_; }

    // Shows the dialog modally and fills the request's name on OK.
    static bool ask(JktMainController::NameRequest& request, QWidget* parent);

    QLineEdit* txtMeisyo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    JktMainController::NameRequest request_;
    CCText* hook_ = nullptr;
    int status_ = 2;
    QString meisyo_;
};
