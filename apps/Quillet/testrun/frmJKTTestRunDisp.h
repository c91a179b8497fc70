#pragma once

#include "base/ui/FormDialog.h"
#include "pricelib/core/CSekou.h"

#include <QList>
#include <QPair>
#include <QString>

class CCodeHdr;
class CGyo;
class CVrkBunrui;
class Grid;
class QLabel;
class QPushButton;

// テスト実行: a unit price a test run built (sType 1), or one of its
// operation unit prices opened from such a window (sType 2). From a "QA"
// line it opens that line's operation unit price in a window of its own;
// 施工単価作成 hands the price and all its operation prices to the save.
// Only 確認 closes it. The window changes nothing.
class frmJKTTestRunDisp : public FormDialog
{
    Q_OBJECT

public:
    explicit frmJKTTestRunDisp(QWidget* parent = nullptr);
    ~frmJKTTestRunDisp() override;

    // An operation unit price and the 1-based line of dat that uses it.
    void AddUntenTankaHyo(qint32 row, const CSekou& price);
    void DispData(const CSekou& price);
    void DispGyo(const CGyo& row, int line);

    qint32 sType = 1;
    CSekou dat;
    QString kisotanPath;
    QString sekouPath;
    // The labour surcharge and wage-ratio flag the result was built with,
    // for the save.
    QString RWari;
    qint32 RWariHyo = 0;
    CVrkBunrui* BunruiTb = nullptr;
    const CCodeHdr* cdhdr = nullptr;

    [[nodiscard]] const QList<QPair<qint32, CSekou>>& untenList() const { return unten_; }

    QLabel* lblMeisyo = nullptr;
    QLabel* lblKikaku = nullptr;
    QLabel* lblTekiyo = nullptr;
    QLabel* lblMemo = nullptr;
    QLabel* lblKSuryo = nullptr;
    QLabel* lblTani = nullptr;
    QLabel* lblTanka = nullptr;
    QLabel* lblTotal = nullptr;
    Grid* ss = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdUnten = nullptr;
    QPushButton* cmdSave = nullptr;

    void cmdOK_Click();
    void cmdUnten_Click();
    void cmdSave_Click();

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override { return closing_; }
    [[nodiscard]] int resultCode() const override { return 1; }
    // Esc does not close it either.
    void reject() override {}

private:
    void lineChanged(int line);

    QList<QPair<qint32, CSekou>> unten_;
    bool closing_ = false;
};
