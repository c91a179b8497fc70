/*
 * Offers a column of buttons that open the password table editor and the job administration as
 * dialogs over the menu. The constructor makes the command buttons from a small table, formLoad
 * enables them by the login state, and cmd_Click picks the dialog by the index the button was made
 * with.
 */
#include "apps/Vrk5/app/frmVrkKankyoSetMenu.h"

#include "apps/Vrk5/app/frmVrkKanriMente.h"
#include "apps/Vrk5/app/frmVrkPwKanri.h"
#include "job/core/VrkDec.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum Command { PwKanri = 0, KanriMente = 2, FolChange = 5 };

} // namespace

frmVrkKankyoSetMenu::frmVrkKankyoSetMenu(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(QStringLiteral("環境設定"));
    ui::setWindowChrome(this, {.controlBox = false});

    const std::pair<int, const char*> commands[] = {
        {PwKanri, "ﾊﾟｽﾜｰﾄﾞ管理"}, {KanriMente, "管理者保守"}, {FolChange, "工事ﾌｫﾙﾀﾞ変更"}};
    auto* layout = new QVBoxLayout(this);
    const QSize buttonSize = ui::twipsToPixels(QSize(2800, 500), this);
    for (const auto& [index, caption] : commands) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QStringLiteral("cmd_%1").arg(index));
        button->setAutoDefault(false);
        button->setMinimumSize(buttonSize);
        // The index is copied into the lambda, as the loop variable is gone when a click arrives.
        // It is also the slot in cmd, whose places 1, 3 and 4 stay null.
        connect(button, &QPushButton::clicked, this, [this, i = index] { cmd_Click(i); });
        layout->addWidget(button);
        cmd[index] = button;
    }
    cmd[FolChange]->setVisible(false);

    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    cmdClose->setMinimumSize(buttonSize);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    layout->addSpacing(12);
    layout->addWidget(cmdClose);
}

frmVrkKankyoSetMenu::~frmVrkKankyoSetMenu() = default;

void frmVrkKankyoSetMenu::formLoad()
{
    ui::centreOnScreen(this);
    // Main sets gMasterFlag to 1 also when login is not in use, so the master flag alone would not
    // do; gPasswordUse must be nonzero too.
    cmd[PwKanri]->setEnabled(VrkDec::gPasswordUse != 0 && VrkDec::gMasterFlag == 1);
    cmd[KanriMente]->setEnabled(true);
}

void frmVrkKankyoSetMenu::cmd_Click(int index)
{
    switch (index) {
    case PwKanri:
        frmVrkPwKanri::FormShow(this);
        break;
    case KanriMente:
        (void)frmVrkKanriMente::FormShow(this, selectKojiFol_);
        break;
    default:
        break;
    }
}
