#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

#include <array>

class QComboBox;
class QPushButton;

// 工事区分設定 / 名称変更 of a top folder: the name is typed or picked from the
// 工事区分 name table (Kjkbn.tb), which the dialog leaves as it is.
class frmVrkSekkeiKjKbn : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiKjKbn(QWidget* parent = nullptr);

    // In and out: the name.
    QString kjkbn;
    // 1 add, 2 rename.
    int exetype = 1;
    // 1 OK, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }

    int showModal();

    QComboBox* cboKjKbn = nullptr;
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cboKjKbnLeave();

    int status_ = 2;
};
