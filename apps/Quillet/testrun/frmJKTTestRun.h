#pragma once

#include "apps/Quillet/testrun/JktTestRunBuild.h"
#include "base/core/CCodeHdr.h"
#include "base/ui/FormDialog.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/JktBuild.h"
#include "pricelib/core/CVrkBunrui.h"

#include <QString>

#include <functional>
#include <memory>

class Grid;
class JktJokenGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// テスト実行（条件入力）: the choices, variables and method condition of the
// table being edited are answered, the table is built into a construction
// unit price (JktTestRunBuild) and the result window shows it. The dialog
// works on its own copy of the table and writes nothing; every press of
// 単価表＞ is a build of its own, and a failed one keeps every answer.
class frmJKTTestRun : public FormDialog
{
    Q_OBJECT

public:
    explicit frmJKTTestRun(QWidget* parent = nullptr);
    ~frmJKTTestRun() override;

    // Shows the dialog modally on a copy of table (mode 1, the test run).
    static int FormShow(QWidget* parent, int mode, const ClsJKT& table, const QString& dbname);

    // The table to answer, copied so that nothing the dialog does reaches
    // the caller's rows and variables; dbname is its Tan.jkd.
    void setTable(const ClsJKT& table, const QString& dbname);
    [[nodiscard]] static std::shared_ptr<ClsJKT> WorkingCopy(const ClsJKT& table);

    // The input check before a build: the first refusal's message and where
    // the focus goes (the grid's line and column for a grid refusal).
    struct Refusal
    {
        enum class Focus { None, Meisyo, Joken, Grid };
        QString message;
        Focus focus = Focus::None;
        int col = 0;
        int row = 0;
    };
    [[nodiscard]] Refusal CheckJoken() const;
    [[nodiscard]] JktBuild::Answers answers() const;

    // The last build's result (empty before the first).
    [[nodiscard]] const JktTestRunBuild::Result& lastResult() const { return result_; }

    QLineEdit* txtMeisyo = nullptr;
    QLineEdit* txtKikaku = nullptr;
    QLineEdit* txtTekiyo = nullptr;
    QLineEdit* txtMemo = nullptr;
    QLabel* lblKSuryo = nullptr;
    QLabel* lblTani = nullptr;
    QLabel* lblJoken = nullptr;
    QLabel* lblJokenTitle = nullptr;
    QLabel* lblJokenSelNo = nullptr;
    QComboBox* cboJoken = nullptr;
    Grid* ssJ = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdHosei = nullptr;
    QPushButton* cmdTanka = nullptr;

    void cmdClose_Click();
    void cmdHosei_Click();
    // The build: true when the result window was shown.
    bool cmdTanka_Click();

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override { return closing_; }
    [[nodiscard]] int resultCode() const override { return 1; }
    // Esc is 閉じる.
    void reject() override { cmdClose_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dispJoken();
    // A table with a figure stored as none can be read or held (基準数量, a
    // variable's) is named as soon as it is shown, as 単価表＞ names it.
    void nameStoredFigure();

    std::shared_ptr<ClsJKT> table_ = std::make_shared<ClsJKT>();
    QString dbname_;
    std::unique_ptr<JktJokenGrid> grid_;
    CVrkBunrui bunrui_;
    CCodeHdr codes_;
    JktTestRunBuild::Result result_;
    bool closing_ = false;
};
