#pragma once

#include "base/ui/FormDialog.h"

#include <array>

class CCText;
class QLabel;
class QLineEdit;
class QPushButton;

// 数量入力: asks for the quantity of a unit price that is being taken in.
class frmVrkSekkeiSuryoInput : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiSuryoInput(QWidget* parent = nullptr);

    // In: the initial quantity; out: the entered quantity as shown.
    QString Suryo;
    // In: the unit shown beside the box.
    QString Tani;
    // Out: 1 OK, 2 cancelled.
    qint32 Status = 2;

    int showModal();

    // The box's text as it shows a quantity: thousands separators, at most
    // three decimals (cut), at most 15 characters; "" for text that is no
    // number.
    [[nodiscard]] static QString FormatSuryo(const QString& text);

    QLineEdit* txt = nullptr;
    QLabel* lblTani = nullptr;
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return Status; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click(int index);
    // Reads the box as leaving it does; false, with the refusal shown and
    // the box focused, for text that is no quantity or one too large.
    [[nodiscard]] bool takeFigure();

    CCText* hook_ = nullptr;
    bool refusing_ = false;
};
