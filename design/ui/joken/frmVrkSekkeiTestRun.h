#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/CVrkSekouTan.h"

#include <QList>

class CVrkSekkei;
class CVrkTanka;
class Grid;
class QLabel;
class QPushButton;

// 一位単価表示: a unit price just built from a conditional table (exetype 1,
// side 0 recalculated on opening) or one of its operation unit prices
// (exetype 2, 運転単価表示). Only its buttons close it: Status 1 and CloseMode
// 1 back, 2 create, 3 save as a construction unit price.
class frmVrkSekkeiTestRun : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiTestRun(QWidget* parent = nullptr);
    ~frmVrkSekkeiTestRun() override;

    qint32 exetype = 1;
    CVrkSekkei* sekkei = nullptr;
    CVrkTanka* tanka = nullptr;
    CVrkSekouTan Sekoutan;
    // Built rows (1-based) of side 0 that hold operation unit prices.
    QList<qint32> UntenIdx;
    bool flgGaibu = true;
    [[nodiscard]] qint32 Status() const { return status_; }
    [[nodiscard]] qint32 CloseMode() const { return closeMode_; }

    // Whether a user may save here: not without master rights while the
    // construction folder lies in the program folder.
    [[nodiscard]] static bool SaveAllowed(bool masterRights, const QString& sekotanfol,
                                          const QString& programFolder);

    Grid* ssT = nullptr;
    QLabel* lblMeisyo = nullptr;
    QLabel* lblKikaku = nullptr;
    QLabel* lblTekiyo = nullptr;
    QLabel* lblMemo = nullptr;
    QLabel* lblTani = nullptr;
    QLabel* lblRWari = nullptr;
    QLabel* lblSuryo = nullptr;
    QLabel* lblTanka = nullptr;
    QLabel* lblKingaku = nullptr;
    QLabel* lblKSuryo = nullptr;
    QLabel* lblKTanka = nullptr;
    QLabel* lblKKingaku = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdUnten = nullptr;
    QPushButton* cmdGaibu = nullptr;
    QPushButton* cmdCreate = nullptr;

    void cmdUnten_Click();

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override { return closing_; }
    [[nodiscard]] int resultCode() const override { return status_; }
    void reject() override {}

private:
    void finish(qint32 mode);
    void showTanka();
    void showSekou();
    void updateUntenButton();

    qint32 status_ = 2;
    qint32 closeMode_ = 1;
    bool closing_ = false;
};
