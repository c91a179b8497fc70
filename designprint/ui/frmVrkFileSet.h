#pragma once

#include "base/ui/FormDialog.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

// "ＣＳＶ出力": where a report's CSV file goes. The caller sets InitFol,
// flgInput and exetype, shows the dialog modally and reads Status (1 OK, 2
// cancelled) and FileName. An existing file is replaced only after the user
// said yes.
class frmVrkFileSet : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkFileSet(QWidget* parent = nullptr);

    // Shows the dialog modally and returns Status.
    int showModal();

    // The folder "参照" starts in; empty for the picker's own choice.
    QString InitFol;
    // True lets the user type the name; otherwise it is chosen with 参照.
    bool flgInput = false;
    // 1 the CSV captions.
    qint32 exetype = 1;

    [[nodiscard]] QString FileName() const { return fileName_; }
    [[nodiscard]] qint32 Status() const { return status_; }

public slots:
    void cmdRef_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    // What differs in the Excel dialog.
    struct Kind
    {
        QString filter;
        QString extension; // appended to a chosen name without one
    };
    frmVrkFileSet(QWidget* parent, Kind kind);

    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

    // The layout above the name row, for the guide of the Excel dialog.
    QVBoxLayout* top_ = nullptr;
    QLabel* lbl_ = nullptr;
    QLineEdit* txtFileName = nullptr;
    // The CSV captions for exetype 1; the Excel dialog has its own.
    bool csvCaptions_ = true;

private:
    Kind kind_;
    QString fileName_;
    qint32 status_ = 2;
};
