#pragma once

#include <QDialog>

class ClsHGyo;
class Grid;
class JktEditController;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The variable dialogs of the table editor: the kind chooser, the editor of
// one variable and its options (計算順位 and 丸め).
class frmJKTHensuAdd : public QDialog
{
    Q_OBJECT

public:
    // mode 1 add, 2 insert; 1 filled, 2 cancelled.
    static int FormShow(QWidget* parent, int mode, ClsHGyo& variable, JktEditController& editor);
};

// Picks a numeric formula table for a 数値式表 variable, starting at the
// table given (or the editor's remembered classification); the editor
// remembers the classification shown last. True with kno and name set.
bool PickSusiki(QWidget* parent, JktEditController& editor, qint32& kno, QString& name);

class frmJKTHensuEdit : public QDialog
{
    Q_OBJECT

public:
    // mode 1 add, 2 insert, 3 modify; kind 101, 102 or 103; 1 OK, 2 cancel.
    static int FormShow(QWidget* parent, int mode, int kind, ClsHGyo& variable,
                        JktEditController& editor);

    frmJKTHensuEdit(int mode, int kind, ClsHGyo& variable, JktEditController& editor,
                    QWidget* parent = nullptr);

    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtValName = nullptr;
    QLineEdit* txtSelNo = nullptr;
    // 101
    QLineEdit* txtShikiCnt = nullptr;
    Grid* ssShiki = nullptr;
    // 102
    QLineEdit* txtKagen = nullptr;
    QLineEdit* txtJogen = nullptr;
    // 103
    QLabel* lblHyoName = nullptr;
    QPushButton* cmdHyoSel = nullptr;
    QLineEdit* txtSyosuKeta = nullptr;
    QPushButton* cmdOption = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    [[nodiscard]] int status() const { return status_; }
    void shikiCntLeft();
    void cmdOK_Click();
    void cmdOption_Click();
    void cmdHyoSel_Click();

    // The options the dialog holds until OK.
    QString keisanJuni;
    qint32 marume = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    // The figure of 入力範囲 or 小数桁 as typed figures are read; false, with
    // the box named and given the focus again, for text that is no number.
    [[nodiscard]] bool figureOf(QLineEdit* box, double& value);

    int kind_;
    ClsHGyo& variable_;
    JktEditController& editor_;
    qint32 suHyoKno_ = 0;
    int status_ = 2;
    // A refused box is being given the focus again.
    bool refusing_ = false;
};

class frmJKTHensuOpt : public QDialog
{
    Q_OBJECT

public:
    // All three in and out; 1 OK, 2 cancel (values as they came).
    static int FormShow(QWidget* parent, QString& keisanJuni, qint32& syosuKeta, qint32& marume);
};
