/*
 * Asks which kind of price row to create and passes the caller's row on to the editor for that
 * kind. The chosen radio button is turned into a kind, and cmdNext_Click hides the dialog, runs
 * the pick that kind needs, and opens the editor on the same row. The editor's result becomes
 * status_, which FormShow returns after exec ends. A cancelled pick or editor closes this dialog
 * too, rather than bringing the choice back.
 */
#include "apps/Quillet/editor/frmJKTGyoAdd.h"

#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "apps/Quillet/editor/frmJKTGyoEdit.h"
#include "apps/Quillet/editor/frmJKTGyoEditS.h"
#include "apps/Quillet/editor/frmJKTGyoEditUS.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/ui/JKTEditComExplorer.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Runs parallel to optKubun and the captions: the button at index i stands for kKinds[i], so index
// 2 gives Unten. Reorder all three together.
constexpr int kKinds[6] = {JktRowKind::Tanka,        JktRowKind::TankaSentaku,
                           JktRowKind::Unten,        JktRowKind::UntenSentaku,
                           JktRowKind::Issiki,       JktRowKind::Syozappi};

} // namespace

int frmJKTGyoAdd::FormShow(QWidget* parent, int mode, ClsTGyo& row, const ClsKohoJoken& conditions)
{
    frmJKTGyoAdd dialog(mode, row, conditions, parent);
    dialog.exec();
    return dialog.status();
}

frmJKTGyoAdd::frmJKTGyoAdd(int mode, ClsTGyo& row, const ClsKohoJoken& conditions,
                           QWidget* parent)
    : QDialog(parent), mode_(mode), row_(row), conditions_(conditions)
{
    setWindowTitle(mode == 2 ? QStringLiteral("条件単価の挿入") : QStringLiteral("条件単価の追加"));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* frame = new QGroupBox(QStringLiteral("区分"), this);
    auto* options = new QVBoxLayout(frame);
    const QString captions[6] = {QStringLiteral("単価"),         QStringLiteral("単価選択"),
                                 QStringLiteral("運転単価"),     QStringLiteral("運転単価選択"),
                                 QStringLiteral("一式計算"),     QStringLiteral("諸雑費")};
    for (int i = 0; i < 6; ++i) {
        optKubun[std::size_t(i)] = new QRadioButton(captions[i], frame);
        optKubun[std::size_t(i)]->installEventFilter(this);
        options->addWidget(optKubun[std::size_t(i)]);
    }
    // The two operating-cost kinds pick from the operating-cost list.
    if (!QuilletWindows::openers().kihonUntenSelect) {
        // Indexes 2 and 3 are Unten and UntenSentaku in kKinds. cmdNext_Click calls
        // kihonUntenSelect without testing it, so disabling the buttons is what keeps an unset
        // opener from being reached.
        for (int i : {2, 3}) {
            optKubun[std::size_t(i)]->setEnabled(false);
            optKubun[std::size_t(i)]->setToolTip(QStringLiteral("この機能はまだ使用できません。"));
        }
    }
    optKubun[0]->setChecked(true);
    cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdNext = EditorKit::button(QStringLiteral("次へ＞"), this);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJKTGyoAdd::reject);
    connect(cmdNext, &QPushButton::clicked, this, &frmJKTGyoAdd::cmdNext_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(EditorKit::centredRow({cmdCancel, cmdNext}));
    adjustSize();
    ui::centreOnScreen(this);
}

int frmJKTGyoAdd::kind() const
{
    for (int i = 0; i < 6; ++i)
        if (optKubun[std::size_t(i)]->isChecked())
            return kKinds[i];
    // Reached only if no button is checked; the constructor checks the first one, which is this
    // same kind.
    return JktRowKind::Tanka;
}

bool frmJKTGyoAdd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The filter sits on the radio buttons only. Enter on one of them moves the focus on,
            // and returning true keeps the key from reaching the button.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmJKTGyoAdd::cmdNext_Click()
{
    const int k = kind();
    hide();
    // Stays 2, cancelled, unless an editor runs and returns something else, so leaving a pick
    // empty-handed counts as a cancel.
    int result = 2;
    switch (k) {
    case JktRowKind::Tanka: {
        QString code = JKTEditCom::LastTankaCode;
        QString name, kikaku, tani;
        if (JKTEditCom::SelectTankaByExplorer(1, 3, code, &name, &kikaku, &tani)) {
            // The pick is written to row_ before the editor opens because the editor's constructor
            // fills its labels from the row. Cancelling the editor afterwards does not undo these
            // fields, so a caller must go by the returned status.
            row_.TankaCode = code;
            row_.meisyo = name;
            row_.Kikaku = kikaku;
            row_.Tani = tani;
            JKTEditCom::LastTankaCode = code;
            result = frmJKTGyoEdit::FormShow(parentWidget(), mode_, k, row_, conditions_);
        }
        break;
    }
    case JktRowKind::TankaSentaku:
    case JktRowKind::Issiki:
        result = frmJKTGyoEdit::FormShow(parentWidget(), mode_, k, row_, conditions_);
        break;
    case JktRowKind::Unten: {
        const auto chosen =
            QuilletWindows::openers().kihonUntenSelect(parentWidget(), JKTEditCom::LastUntenCode);
        if (chosen) {
            row_.TankaCode = chosen->title.code;
            row_.meisyo = chosen->title.meisyo;
            row_.Kikaku = chosen->title.kikaku;
            row_.Tani = chosen->title.tani;
            JKTEditCom::LastUntenCode = chosen->title.code;
            result = frmJKTGyoEdit::FormShow(parentWidget(), mode_, k, row_, conditions_);
        }
        break;
    }
    case JktRowKind::UntenSentaku:
        // No table is picked beforehand here: this editor has its own list and adds tables to it.
        result = frmJKTGyoEditUS::FormShow(parentWidget(), mode_, k, row_, conditions_);
        break;
    case JktRowKind::Syozappi:
        result = frmJKTGyoEditS::FormShow(parentWidget(), mode_, row_, conditions_);
        break;
    default:
        break;
    }
    // Set before done, since FormShow reads status_ and not the dialog's own result code.
    status_ = result;
    done(result == 1 ? Accepted : Rejected);
}

void frmJKTGyoAdd::reject()
{
    status_ = 2;
    QDialog::reject();
}
