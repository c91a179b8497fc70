#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for one folder (caption and label set by the caller), with the folder
// picker and, in mode 0, an offer to create a missing folder. A folder is an
// absolute path other than the root.
class frmVrkFolderSet : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkFolderSet(QWidget* parent = nullptr);
    ~frmVrkFolderSet() override;

    // Returns 1 when a folder was confirmed, 0 when cancelled. folder is in:
    // the proposed folder; out: the confirmed one without a trailing "/", or
    // an empty text after a cancel. An empty caption shows "ﾌｫﾙﾀﾞ設定". Mode 0
    // may create a missing folder; any other mode wants one that exists.
    static int FormShow(QWidget* parent, QString& folder, const QString& caption,
                        const QString& label, int mode);

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return result_; }

private:
    void cmdRef_Click();
    void cmdOk_Click();

    QLabel* lblCaption = nullptr;
    QLineEdit* txtSetFol = nullptr;
    QPushButton* cmdRef = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    QString folder_;
    int mode_ = 0;
    int result_ = 0;
};
