#pragma once

#include "shell/kit/FormDialog.h"

#include <array>

class QComboBox;
class QLineEdit;

// "表名・フッタ設定": the names printed above the five list kinds and the
// footer common to every report, with the history of footers used. OK
// stores the names and footer in the client ini; every close stores the
// footer history.
class frmVrkPrtHyomeiFootInp : public FormDialog
{
    Q_OBJECT

public:
    static constexpr int HyomeiMaxBytes = 30;
    static constexpr int FooterMaxBytes = 50;
    static constexpr int HistoryMax = 10;

    explicit frmVrkPrtHyomeiFootInp(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();
    void cboFooter_Leave();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, 5> txtHyomei{};
    QComboBox* cboFooter = nullptr;
};
