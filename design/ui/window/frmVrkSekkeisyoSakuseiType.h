#pragma once

#include "base/ui/FormDialog.h"

#include <array>

class QPushButton;
class QRadioButton;

// 既定値設定: chooses the editor of 設計書作成, 0 the tree-and-grid window, 1
// the table-input editor.
class frmVrkSekkeisyoSakuseiType : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeisyoSakuseiType(QWidget* parent = nullptr);

    [[nodiscard]] int SekType() const { return sekType_; }
    void SekType(int type) { sekType_ = type == 1 ? 1 : 0; }
    // 1 OK, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }

    int showModal();

    // Shows the dialog with the system's setting and, on OK, stores the
    // choice in Vrk.ini and tells the user it takes effect after a restart.
    // True when a new value was stored.
    static bool ChangeSekkeiType(QWidget* parent);

    std::array<QRadioButton*, 2> opt{};
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    int sekType_ = 0;
    int status_ = 2;
};
