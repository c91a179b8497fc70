#pragma once

#include "base/ui/FormDialog.h"
#include "design/ui/joken/TankaRepl.h"

#include <QList>

class CVrkSekkei;
class CVrkTanka;
class Grid;
class QLabel;
class QPushButton;

// 使用単価入れ替え: the basic unit prices and machine losses a built unit
// price uses, each replaceable by a price found with the unit-price search;
// 単価作成＞ applies the replacements to both sides and shows the result.
// Only its buttons close it: Status 1 with CloseMode 1 back, or the one-price
// display's 2 (create) or 3 (save as a construction unit price). After
// CloseMode 2 or 3 the document and the working sheet hold the replacements;
// after 1 they are as they were.
class frmVrkSekkeiTankaRepl : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiTankaRepl(QWidget* parent = nullptr);
    ~frmVrkSekkeiTankaRepl() override;

    CVrkSekkei* sekkei = nullptr;
    qint32 TankaSetteihouhou = 0;
    CVrkTanka* tanka = nullptr;
    QList<qint32> UntenIdx;
    [[nodiscard]] qint32 Status() const { return status_; }
    [[nodiscard]] qint32 CloseMode() const { return closeMode_; }
    [[nodiscard]] bool flgRepl() const { return flgRepl_; }

    // Side 0 of the working sheet recalculated; 0 or the model's status.
    [[nodiscard]] int RecalcTanka();

    // The list as shown, and the replacement of grid row r (1-based) by a
    // found price, as the search does it.
    [[nodiscard]] const QList<TankaRepl::Entry>& entries() const { return entries_; }
    void Replace(int r, const QString& name, const QString& kikaku, const QString& tani,
                 const QString& price, const QString& tekiyo);

    void cmdSearch_Click();
    void cmdCreate_Click();

    Grid* ssT = nullptr;
    QLabel* lblHouhou = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdCreate = nullptr;

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override { return closing_; }
    [[nodiscard]] int resultCode() const override { return status_; }
    void reject() override {}

private:
    void fillGrid();
    void finish(qint32 mode);

    QList<TankaRepl::Entry> entries_;
    qint32 status_ = 2;
    qint32 closeMode_ = 1;
    bool flgRepl_ = false;
    bool closing_ = false;
};
