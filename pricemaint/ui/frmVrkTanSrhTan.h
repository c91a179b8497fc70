#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// The search-file picker. Its caption chooses the mode: "検索単価変更" picks
// another search file, "検索対象削除" picks one to delete (the caller
// deletes it; the current one is refused). RtStatus 1 chosen, 0 cancelled,
// 2 there is no search file.
class frmVrkTanSrhTan : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkTanSrhTan(QWidget* parent = nullptr);

    // In: the current search file's name; out (RtStatus 1): the chosen one.
    QString FileName;
    int RtStatus = 0;

    QListWidget* lstTanMei = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void noFile();
};
