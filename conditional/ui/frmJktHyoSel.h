#pragma once

#include "base/ui/FormDialog.h"
#include "conditional/ui/JKTKosyuListUi.h"

#include <QRect>
#include <QString>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class HistoryBox;

// Picks a conditional unit-price table (mode 2), a numeric formula table
// (mode 3) or a node of the work classification (mode 1) of one Tan.jkd.
// Set the inputs, show it modally, then read Status and, after 1, kno,
// HyoName and SelBunrui (filled on cancel too).
class frmJktHyoSel : public FormDialog
{
    Q_OBJECT

public:
    explicit frmJktHyoSel(QWidget* parent = nullptr);
    ~frmJktHyoSel() override;

    QString JktDBName;
    qint32 exetype = 2;
    qint32 kno = 0;
    QString HyoName;
    QString InitDBunrui;
    QString InitTBunrui;
    QString InitSBunrui;
    QString InitABunrui;

    [[nodiscard]] QString SelBunrui(int i) const
    {
        return i >= 0 && i < 4 ? selBunrui_[size_t(i)] : QString();
    }
    [[nodiscard]] qint32 Status() const { return status_; }
    // Makes list i the current level and paints the lists.
    void ChangeCurrentKB(int i);

    std::array<QListWidget*, 4> lstBunrui{};
    std::array<QLabel*, 4> lblBunrui{};
    QToolButton* cmdHS = nullptr;
    HistoryBox* cboMojiKB = nullptr;
    std::array<QPushButton*, 3> cmdMojiSearchKB{};
    QFrame* picH = nullptr;
    QLabel* lblHyoName = nullptr;
    QListWidget* lstJKT = nullptr;
    QWidget* picCmdH = nullptr;
    QLabel* lblCode = nullptr;
    QLineEdit* txtTaiouCode = nullptr;
    QPushButton* cmdCodeSearch = nullptr;
    HistoryBox* cboMojiH = nullptr;
    std::array<QPushButton*, 3> cmdMojiSearchH{};
    std::array<QPushButton*, 2> cmdOK{};
    QLabel* lblMsg = nullptr;
    QLabel* lblSelKosyuMei = nullptr;

    // The current level (1 to 4, -1 none) and the two search positions.
    [[nodiscard]] int currentLevel() const { return curLevel_; }
    [[nodiscard]] qint32 tableSearchNumber() const { return jktPos_; }

    void cmdOK_Click(int index);
    void cmdMojiSearchKB_Click(int index);
    void cmdMojiSearchH_Click(int index);
    void cmdCodeSearch_Click();

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return status_; }
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] JKTKosyuList::BunruiLists lists() const;
    [[nodiscard]] std::array<QString, 4> selectedPath() const;
    void lstBunrui_Selected(int i);
    void lstBunrui_MouseDown(int i);
    void listTables();
    void saveOnClose();

    std::array<QString, 4> selBunrui_;
    qint32 status_ = 2;
    int curLevel_ = -1;
    qint32 kbOrder_ = -1;
    qint32 kbLevel_ = -1;
    qint32 jktPos_ = -1;
    qint32 jktKind_ = 1;
    bool wide_ = false;
    bool mouseDown_ = false;
    bool loading_ = false;
    bool closing_ = false;
};
