#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class CKisotan;
class CSekou;
class QLineEdit;
class QPushButton;

// "コード入力": a new code for the unit price being edited, typed or numbered
// automatically, and refused unless it is of the kind being edited and no
// generation of the database uses it yet.
//
// The caller sets CodeHdr, Kdat (a basic unit price) or Sdat (a construction
// unit price), EditMode, CodeKetasu and CODE, shows the dialog modally and,
// when RtStatus is 1, reads the new code from code().
class frmVrkCodeNyuryoku : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkCodeNyuryoku(QWidget* parent = nullptr);
    ~frmVrkCodeNyuryoku() override;

    QString CODE;
    // The prefix of automatic numbering (the code's first letter).
    QString CodeHdr;
    // The price being edited; its open database is numbered and searched.
    // Not owned.
    CSekou* Sdat = nullptr;
    CKisotan* Kdat = nullptr;
    qint32 EditMode = 0;
    qint32 CodeKetasu = 0;
    // 1 when a new code was accepted.
    qint32 RtStatus = 0;

    // The text of the code box.
    [[nodiscard]] QString code() const;

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }
    [[nodiscard]] bool queryUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdAuto_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    [[nodiscard]] bool validate();
    void refuse(const QString& message);
    void tidy();
    // The kind being edited: true for a basic unit price.
    [[nodiscard]] bool basic() const;

    QLineEdit* txtCode = nullptr;
    QPushButton* cmdAuto = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QString startCode_;
    QString beforeAuto_;
    bool numbered_ = false;
    bool closing_ = false;
};

// "ＤＢパスワード入力": the password of another unit-price database. The box
// hides what is typed; the text is kept only in PassWord.
class frmVrkPassWdInp : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkPassWdInp(QWidget* parent = nullptr);
    ~frmVrkPassWdInp() override;

    // The trimmed password after OK.
    QString PassWord;
    // 1 after OK.
    qint32 RtStatus = 0;

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }

private:
    void cmdOK_Click();

    QLineEdit* txtName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
