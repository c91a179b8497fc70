#pragma once

#include "base/ui/FormDialog.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CVrkCalc;
class CVrkKitei;
class QLabel;
class QProgressBar;
class QPushButton;

namespace db {
class Database;
class Transaction;
}

// "再計算中..." recalculates every current construction unit price of a
// folder (generation 0, in code order) against the current basic and
// construction unit prices, writing each result back, and shows the code, the
// count done of the total and a progress bar. One unit price is recalculated
// per pass of the dialog's own event loop, so 中断 is taken between two unit
// prices. The dialog closes itself when the run has ended.
//
// Unit prices written before a failure or an interruption stay written; only
// the write of the unit price that failed is undone.
class frmVrkRecalcDlg : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkRecalcDlg(QWidget* parent = nullptr);
    ~frmVrkRecalcDlg() override;

    // The open basic (Tan.ktd) and construction (Tan.std) databases.
    db::Database* db0 = nullptr;
    db::Database* db1 = nullptr;
    // The library defaults the engine formats with; a default set when none.
    CVrkKitei* kit = nullptr;

    // Starts the run; the dialog must be shown (the run goes on in its event
    // loop). The first activation calls it.
    void Recalc();

    // True after a run that ended by a failure.
    [[nodiscard]] bool failed() const { return failed_; }
    // The number of unit prices recalculated and written.
    [[nodiscard]] int doneCount() const { return done_; }

signals:
    // After each unit price, i counted from 1.
    void priceDone(int i);

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }
    [[nodiscard]] bool queryUnload() override;
    void showEvent(QShowEvent* event) override;

private:
    void step();
    void finish();
    void showProgress(bool force);

    QLabel* lblCode = nullptr;
    QLabel* lblCount = nullptr;
    QProgressBar* prgBar = nullptr;
    QPushButton* cmdAbort = nullptr;

    std::unique_ptr<CVrkCalc> calc_;
    std::unique_ptr<db::Transaction> basicRead_;
    std::unique_ptr<db::Transaction> writes_;
    QStringList codes_;
    QString current_;
    int index_ = 0;
    int done_ = 0;
    bool abort_ = false;
    bool ran_ = false;
    bool busy_ = false;
    bool failed_ = false;
    bool finished_ = false;
    QElapsedTimer shown_;
};

// Opens the bulk recalculation over the open databases; the explorer's
// "施工単価一括再計算(&K)" calls it after its own question. Returns when the
// run has ended; true unless it failed.
bool VrkRecalcAll(QWidget* parent, db::Database* basic, db::Database* construction,
                  CVrkKitei* kit);
