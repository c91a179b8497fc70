/*
 * Recalculates the prices as a chain of timer events instead of one loop. showEvent queues Recalc,
 * which collects the codes, begins the transactions and queues step; each step handles one code
 * and queues the next. Every end of the run goes through finish, which commits, reports a failure
 * and closes the dialog. busy_, ran_ and finished_ keep a run from starting twice and the dialog
 * from closing in the middle.
 */
#include "pricelib/ui/frmVrkRecalcDlg.h"

#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString CodeCaption = QStringLiteral("ｺｰﾄﾞ ： ");
// The labels and the bar are redrawn at most this often; every pass of the
// loop would otherwise paint them.
constexpr qint64 RedrawMs = 100;

} // namespace

frmVrkRecalcDlg::frmVrkRecalcDlg(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkRecalcDlg"));
    setWindowTitle(QStringLiteral("再計算中..."));
    // No close box: the run ends by itself or through 中断.
    ui::setWindowChrome(this, {.controlBox = false});

    auto* message = new QLabel(QStringLiteral("ただいま施工単価を再計算しています..."), this);
    lblCode = new QLabel(this);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    lblCode->setMinimumWidth(220);
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCount->setMinimumWidth(110);
    prgBar = new QProgressBar(this);
    prgBar->setObjectName(QStringLiteral("prgBar"));
    prgBar->setTextVisible(false);
    prgBar->setMinimumWidth(360);
    cmdAbort = new QPushButton(QStringLiteral("中断"), this);
    cmdAbort->setObjectName(QStringLiteral("cmdAbort"));
    cmdAbort->setDefault(true);
    cmdAbort->setCursor(Qt::ArrowCursor);
    // The click only sets a flag, which step looks at once the current price is done, so no price
    // is cut off halfway.
    connect(cmdAbort, &QPushButton::clicked, this, [this] { abort_ = true; });

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(lblCode, 1);
    codeRow->addWidget(lblCount);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(cmdAbort);
    buttonRow->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addWidget(message);
    top->addLayout(codeRow);
    top->addWidget(prgBar);
    top->addLayout(buttonRow);
}

frmVrkRecalcDlg::~frmVrkRecalcDlg() = default;

void frmVrkRecalcDlg::formLoad()
{
    abort_ = false;
    ran_ = false;
    lblCode->setText(CodeCaption);
    lblCount->clear();
    ui::centreOnScreen(this);
}

void frmVrkRecalcDlg::showEvent(QShowEvent* event)
{
    FormDialog::showEvent(event);
    // Activation: the run starts once the dialog is on screen, in its own
    // event loop; a second activation during the run starts nothing.
    if (!busy_ && !ran_)
        QTimer::singleShot(0, this, [this] {
            // Checked again because two show events could each queue a timer before the first one
            // fires.
            if (!busy_ && !ran_)
                Recalc();
        });
}

bool frmVrkRecalcDlg::queryUnload()
{
    // Refuses a close request that arrives while prices are still being worked on.
    return finished_ || !busy_;
}

void frmVrkRecalcDlg::Recalc()
{
    busy_ = true;
    finished_ = false;
    failed_ = false;
    done_ = 0;
    index_ = 0;
    codes_.clear();
    setCursor(Qt::WaitCursor);

    calc_ = std::make_unique<CVrkCalc>();
    calc_->kit = kit;
    // The names shift by one here: the engine's db1 is the basic database and its db2 the
    // construction database.
    calc_->db1 = db0;
    calc_->db2 = db1;

    // The current generation's codes, in code order: older generations keep
    // copies of the same codes, and their prices are not recalculated.
    CSekou table;
    table.setDb(db1);
    const int rc = table.QueryBunrui(QString(), 0);
    // A result of -1 is not treated as a failure: the loop below is skipped and the run ends
    // quietly with an empty list.
    if (rc != 0 && rc != -1) {
        // Keeps the failure message from naming a code left over from an earlier run.
        current_.clear();
        failed_ = true;
        calc_->msg = table.msg;
        finish();
        return;
    }
    while (rc == 0 && !table.rs.atEnd()) {
        if (table.GetData() != 0)
            break;
        codes_.append(table.CODE);
        table.rs.next();
    }
    table.rs.close();
    if (codes_.isEmpty()) {
        finish();
        return;
    }

    // Held over the whole run for speed: every unit price is still written
    // whole or not at all as a part of its own, and whatever was written is
    // committed at every end of the run.
    if (db0 && db0 != db1) {
        // Begun only when the basic prices have a database of their own; if both pointers are the
        // same, the one transaction below serves for both. If none can be begun, the run goes on
        // without it.
        if (auto begun = db0->transaction())
            basicRead_ = std::make_unique<db::Transaction>(std::move(*begun));
    }
    if (db1) {
        if (auto begun = db1->transaction())
            writes_ = std::make_unique<db::Transaction>(std::move(*begun));
    }
    prgBar->setRange(0, int(codes_.size()));
    prgBar->setValue(0);
    shown_.invalidate();
    QTimer::singleShot(0, this, &frmVrkRecalcDlg::step);
}

void frmVrkRecalcDlg::showProgress(bool force)
{
    // An unforced call 40 ms after the last redraw returns at once. The first price, the last one
    // and an interruption are forced.
    if (!force && shown_.isValid() && shown_.elapsed() < RedrawMs)
        return;
    shown_.start();
    lblCode->setText(CodeCaption + current_);
    // The label counts the price being worked on and the bar those finished: at the first of 50
    // the label shows "1/50" and the bar stands at 0.
    lblCount->setText(QStringLiteral("%1/%2").arg(index_ + 1).arg(codes_.size()));
    prgBar->setValue(index_);
}

void frmVrkRecalcDlg::step()
{
    // A step still queued after the end of the run must not touch the list or the transactions.
    if (finished_)
        return;
    const int n = int(codes_.size());
    current_ = codes_.at(index_);
    showProgress(index_ == 0 || index_ + 1 == n);

    CSekou loaded;
    loaded.setDb(db1);
    if (!loaded.GetTanka(current_)) {
        failed_ = true;
        calc_->msg = loaded.msg.isEmpty() ? QStringLiteral("現在の単価が見つかりません") : loaded.msg;
        finish();
        return;
    }
    CSekou result;
    if (!calc_->Recalc(loaded, result)) {
        failed_ = true;
        finish();
        return;
    }
    ++done_;
    // From here on index_ is the number of finished prices, which is why priceDone counts from 1.
    ++index_;
    // showProgress ran before the count went up and left the bar at n - 1, so the last step fills
    // it here.
    if (index_ == n)
        prgBar->setValue(index_);
    emit priceDone(index_);

    if (abort_) {
        showProgress(true);
        // By now the current price is finished and counted. After No the flag is cleared, so the
        // question returns only on another click.
        if (MsgBox(QStringLiteral("中断します"), vbYesNo + vbQuestion + vbDefaultButton2,
                   QStringLiteral("再計算中断")) == vbYes) {
            finish();
            return;
        }
        abort_ = false;
    }
    if (index_ >= n) {
        finish();
        return;
    }
    // Going back to the event loop between two prices lets the window repaint and the button click
    // arrive.
    QTimer::singleShot(0, this, &frmVrkRecalcDlg::step);
}

void frmVrkRecalcDlg::finish()
{
    // Set first, so that queryUnload allows the close below.
    finished_ = true;
    if (basicRead_)
        (void)basicRead_->commit();
    basicRead_.reset();
    if (writes_) {
        // Committed after a failure or an interruption as well, which keeps the prices finished
        // before it.
        const db::Error committed = writes_->commit();
        // A failed commit is reported only if nothing failed earlier, so the message shows the
        // first cause.
        if (!committed.ok() && !failed_) {
            failed_ = true;
            calc_->msg = committed.text;
        }
    }
    writes_.reset();
    unsetCursor();
    if (failed_) {
        QString prompt = QStringLiteral("再計算に失敗しました");
        if (!current_.isEmpty())
            prompt += QStringLiteral("\n\nコード：") + current_;
        if (calc_ && !calc_->msg.isEmpty())
            prompt += u'\n' + calc_->msg;
        MsgBox(prompt, vbCritical, QStringLiteral("再計算ｴﾗｰ"));
    }
    // Set before closing, so that a further show event does not start the run again; formLoad
    // clears it.
    ran_ = true;
    busy_ = false;
    close();
}

bool VrkRecalcAll(QWidget* parent, db::Database* basic, db::Database* construction,
                  CVrkKitei* kit)
{
    // exec returns once finish has closed the dialog. An interrupted run also gives true, since
    // only a failure sets failed_.
    frmVrkRecalcDlg dialog(parent);
    dialog.db0 = basic;
    dialog.db1 = construction;
    dialog.kit = kit;
    dialog.exec();
    return !dialog.failed();
}
