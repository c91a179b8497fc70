/*
 * Lets the user choose the current set, other sets or both, and has run put the usage flags on the
 * prices they use. LoadSets fills in the titles, so it has to succeed before the choice means
 * anything. ApplyFlags gathers the ticked titles, asks for confirmation and starts the work.
 * RtStatus becomes 1 or 0 after the work and 2 from the cancel button.
 */
#include "pricelib/ui/frmVrkSFlag.h"

#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/DelayedProgress.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString Title = QStringLiteral("使用ﾌﾗｸﾞ付与");

} // namespace

frmVrkSFlag::frmVrkSFlag(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Title);
    setObjectName(QStringLiteral("frmVrkSFlag"));
    ui::setWindowChrome(this, {.controlBox = false});
    const qreal dpi = ui::logicalDpiX(this);
    // Positions are given in twips, 1440 to the inch: at 96 dpi 15 twips make a pixel, so the
    // width of 6000 becomes 400 pixels.
    const auto px = [dpi](int t) { return ui::twipsToPixels(t, dpi); };
    setFixedSize(ui::twipsToPixels(QSize(6000, 3990), this));

    auto* text = new QLabel(
        QStringLiteral("条件単価が使用している単価（施工単価、基礎単価）にﾌﾗｸﾞを付与します。"), this);
    text->setWordWrap(true);
    text->setGeometry(px(473), px(240), px(6000 - 2 * 473), px(560));
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chkCurrent_ = new QCheckBox(QStringLiteral("現在使用している条件単価()"), this);
    chkCurrent_->setObjectName(QStringLiteral("chkCurrent"));
    chkCurrent_->setChecked(true);
    chkCurrent_->move(px(473), px(840));
    auto* label = new QLabel(QStringLiteral("対象とする条件単価の設定単価名"), this);
    label->setStyleSheet(QStringLiteral("color: blue"));
    label->move(px(480), px(1320));
    lstSetMei_ = new QListWidget(this);
    lstSetMei_->setObjectName(QStringLiteral("lstSetMei"));
    lstSetMei_->setGeometry(px(653), px(1680), px(4695), px(1320));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    ok->setGeometry(px(1560), px(3240), px(1215), px(420));
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(px(3240), px(3240), px(1215), px(420));
    connect(ok, &QPushButton::clicked, this, &frmVrkSFlag::ApplyFlags);
    connect(cancel, &QPushButton::clicked, this, [this] {
        RtStatus = 2;
        reject();
    });
}

bool frmVrkSFlag::LoadSets()
{
    // On failure the captions and the list stay as they were, and the caller gets false.
    if (!run.LoadSets())
        return false;
    chkCurrent_->setText(QStringLiteral("現在使用している条件単価(") + run.currentTitle + u')');
    // The box was placed by hand and no layout resizes it, so the longer caption would be cut off
    // without this.
    chkCurrent_->adjustSize();
    lstSetMei_->clear();
    for (const SFlagRun::OtherSet& set : run.others) {
        auto* item = new QListWidgetItem(set.title, lstSetMei_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Other sets start unticked, so at first only the current set is chosen.
        item->setCheckState(Qt::Unchecked);
    }
    return true;
}

void frmVrkSFlag::ApplyFlags()
{
    QStringList titles;
    for (int i = 0; i < lstSetMei_->count(); ++i) {
        if (lstSetMei_->item(i)->checkState() == Qt::Checked)
            titles.append(lstSetMei_->item(i)->text());
    }
    const bool current = chkCurrent_->isChecked();
    // With nothing chosen the dialog stays open, so the user can still tick a set.
    if (!current && titles.isEmpty()) {
        MsgBox(QStringLiteral("対象となる条件単価が選択されていません"), vbCritical, Title);
        return;
    }
    if (MsgBox(QStringLiteral("使用ﾌﾗｸﾞ付与を実行します。以前のﾌﾗｸﾞは全て消去されます。"),
               vbExclamation | vbOKCancel, Title) != vbOK) {
        // Declining closes the whole dialog instead of going back to the choice, and RtStatus is
        // left alone.
        reject();
        return;
    }
    bool ok = false;
    {
        // The inner block ends the busy state and the progress display before the dialog closes
        // itself below.
        ui::BusyScope busy({this});
        ui::DelayedProgress progress(this, Title, Title);
        ok = run.ApplyFlags(current, titles, [&](int done, int total) {
            // The total comes with every call, so the range is set again each time, before the
            // value.
            progress.setRange(0, total);
            progress.setValue(done);
        });
    }
    RtStatus = ok ? 1 : 0;
    if (ok)
        accept();
    else
        reject();
}
