#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class CCText;
class LoginPasswordStore;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login at start-up (パスワード入力). The entry must be a password of
// gPasswordTbl. With the table empty nobody could log in, so the dialog asks
// instead for the first master password, entered twice, and adds it to the
// table and to "Password.tb".
class frmPassWord : public FormDialog
{
    Q_OBJECT

public:
    // store keeps the remembered password; null or without a keyring the
    // dialog remembers nothing and says so.
    explicit frmPassWord(LoginPasswordStore* store, QWidget* parent = nullptr);
    ~frmPassWord() override;

    // 1 with the trimmed entry in password once the user confirmed a valid
    // password; 2 when the dialog was cancelled.
    static int FormShow(LoginPasswordStore* store, QString& password);

    // True while the dialog asks for the first master password.
    [[nodiscard]] bool isFirstPassword() const { return firstPassword_; }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return result_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    [[nodiscard]] bool acceptFirstPassword(const QString& entry);
    void refuse(const QString& prompt, QLineEdit* focus);

    QLabel* lblGuide = nullptr;
    QLineEdit* txtPassWord = nullptr;
    QLabel* lblConfirm = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QCheckBox* chkSave = nullptr;
    QLabel* lblKeyring = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClear = nullptr;
    CCText* passwordHook_ = nullptr;
    CCText* confirmHook_ = nullptr;

    LoginPasswordStore* store_ = nullptr;
    bool keyring_ = false;
    bool firstPassword_ = false;
    QString remembered_;
    QString password_;
    int result_ = 2;
};
