#pragma once

#include "pricelib/ui/SFlagRun.h"

#include <QDialog>

class QCheckBox;
class QListWidget;

// "使用ﾌﾗｸﾞ付与": chooses the conditional unit-price databases whose tables
// count as using a unit price, then sets the used flags.
class frmVrkSFlag : public QDialog
{
    Q_OBJECT

public:
    explicit frmVrkSFlag(QWidget* parent = nullptr);

    SFlagRun run;
    // 1 after a successful run, 0 after a failed run or a cancelled
    // confirmation, 2 after "ｷｬﾝｾﾙ".
    qint32 RtStatus = 2;

    // Reads the sets and fills the controls; false, after its message, when
    // no set shares the current folders (the dialog is then not shown).
    bool LoadSets();
    // "OK".
    void ApplyFlags();

    [[nodiscard]] QCheckBox* chkCurrent() const { return chkCurrent_; }
    [[nodiscard]] QListWidget* lstSetMei() const { return lstSetMei_; }

private:
    QCheckBox* chkCurrent_ = nullptr;
    QListWidget* lstSetMei_ = nullptr;
};
