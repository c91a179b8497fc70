/*
 * Asks which kinds of external unit price to update and with which data, then starts the write.
 * ExternalUpdate works out the rights, asks for confirmation, lowers the dialog's flags for what
 * is refused and runs it. formLoad turns those flags into ticked and enabled controls, and the
 * toggled handlers copy each change into choice_, whether it comes from code or from the user.
 * After OK that choice goes to WriteGaibu.
 */
#include "pricemaint/ui/frmVrkKisoIkkatuGaibu.h"

#include "design/core/CVrkSekkei.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString Title = QStringLiteral("外部単価更新");

// Maps a list index to its field in the choice, by reference so that the caller can assign to it.
// An index without a case of its own falls to Sonota, so a new list constant needs a case here.
int& memberOf(kisoikkatu::GaibuChoice& choice, int index)
{
    using namespace kisoikkatu;
    switch (index) {
    case Shizai:
        return choice.Zairyo;
    case Roumu:
        return choice.Roumu;
    case Kikai:
        return choice.Kikai;
    case JktKikai:
        return choice.JktKikai;
    case Shijo:
        return choice.ShijoTanka;
    case Gaicyu:
        return choice.Gaicyu;
    default:
        return choice.Sonota;
    }
}

} // namespace

frmVrkKisoIkkatuGaibu::frmVrkKisoIkkatuGaibu(QWidget* parent) : FormDialog(parent)
{
    using namespace kisoikkatu;
    setObjectName(QStringLiteral("frmVrkKisoIkkatuGaibu"));
    setWindowTitle(Title);
    ui::setWindowChrome(this, {.controlBox = false});

    auto* layout = new QVBoxLayout(this);
    auto* kinds = new QGroupBox(QStringLiteral("対象区分"), this);
    auto* grid = new QGridLayout(kinds);
    // captions[i] labels chkK[i], so this order must follow the values of the list constants. Two
    // captions are the same; only the heading above each box tells them apart.
    const QString captions[ListCount] = {QStringLiteral("資材"),     QStringLiteral("労務費"),
                                         QStringLiteral("機械損料"), QStringLiteral("機械損料"),
                                         QStringLiteral("市場単価"), QStringLiteral("外注費"),
                                         QStringLiteral("その他")};
    for (int i = 0; i < ListCount; ++i) {
        chkK[size_t(i)] = new QCheckBox(captions[i], kinds);
        chkK[size_t(i)]->setObjectName(QStringLiteral("chkK%1").arg(i));
        connect(chkK[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkK_Click(i); });
    }
    lbl[0] = new QLabel(QStringLiteral("基礎単価"), kinds);
    lbl[1] = new QLabel(QStringLiteral("設計書時作成の"), kinds);
    lbl[2] = new QLabel(QStringLiteral("条件単価（損料算定表）"), kinds);
    grid->addWidget(lbl[0], 0, 0, 1, 5);
    grid->addWidget(lbl[1], 0, 5);
    grid->addWidget(lbl[2], 0, 6);
    // Display order, which differs from the index order. The first five boxes stand under lbl[0],
    // which spans columns 0 to 4, Shijo under lbl[1] in column 5 and JktKikai under lbl[2] in
    // column 6. Moving an entry would put a box under the wrong heading.
    const int order[ListCount] = {Shizai, Roumu, Gaicyu, Kikai, Sonota, Shijo, JktKikai};
    for (int column = 0; column < ListCount; ++column)
        grid->addWidget(chkK[size_t(order[column])], 1, column);
    layout->addWidget(kinds);

    auto* data = new QGroupBox(QStringLiteral("対象データ"), this);
    auto* dataLayout = new QHBoxLayout(data);
    const QString dataCaptions[2] = {QStringLiteral("新単価のみ"),
                                     QStringLiteral("新単価＋非更新単価")};
    for (int i = 0; i < 2; ++i) {
        optD[size_t(i)] = new QRadioButton(dataCaptions[i], data);
        optD[size_t(i)]->setObjectName(QStringLiteral("optD%1").arg(i));
        dataLayout->addWidget(optD[size_t(i)]);
        connect(optD[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                choice_.TaisyoData = i;
        });
    }
    dataLayout->addStretch();
    layout->addWidget(data);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString buttonCaptions[2] = {QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 2; ++i) {
        cmdOK[size_t(i)] = new QPushButton(buttonCaptions[i], this);
        cmdOK[size_t(i)]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        // Push buttons in a dialog are auto-default unless told otherwise; switching it off keeps
        // Enter in another control from pressing one.
        cmdOK[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(cmdOK[size_t(i)]);
        connect(cmdOK[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    }
    layout->addLayout(buttons);
}

frmVrkKisoIkkatuGaibu::~frmVrkKisoIkkatuGaibu() = default;

// Reads flgKiso, flgJkt and flgData, so they must be set before the dialog is shown.
void frmVrkKisoIkkatuGaibu::formLoad()
{
    using namespace kisoikkatu;
    setFixedSize(sizeHint());
    ui::centreOnScreen(this);

    for (int i : {Shizai, Roumu, Kikai, Gaicyu, Sonota, Shijo}) {
        // Ticking a box here also sets its field in choice_ to 1 through toggled. Clearing a box
        // that is already clear emits nothing and leaves the field as it was.
        chkK[size_t(i)]->setChecked(flgKiso == 1);
        chkK[size_t(i)]->setEnabled(flgKiso == 1);
    }
    lbl[0]->setEnabled(flgKiso == 1);
    lbl[1]->setEnabled(flgKiso == 1);
    // This kind starts unticked even when it is allowed, so the user has to choose it on purpose.
    chkK[JktKikai]->setChecked(false);
    chkK[JktKikai]->setEnabled(flgJkt == 1);
    lbl[2]->setEnabled(flgJkt == 1);
    // With flgData 1 the first option is checked and TaisyoData becomes 0. With any other value
    // the second is checked, giving 1, and the first cannot be chosen.
    if (flgData == 1) {
        optD[0]->setChecked(true);
    } else {
        optD[1]->setChecked(true);
        optD[0]->setEnabled(false);
    }
}

void frmVrkKisoIkkatuGaibu::chkK_Click(int index)
{
    memberOf(choice_, index) = chkK[size_t(index)]->isChecked() ? 1 : 0;
}

void frmVrkKisoIkkatuGaibu::cmdOK_Click(int index)
{
    if (index == 1) {
        status_ = 2;
        close();
        return;
    }
    // OK without a ticked kind shows a message and keeps the dialog open, with status_ unchanged.
    const bool any = std::any_of(chkK.cbegin(), chkK.cend(),
                                 [](const QCheckBox* box) { return box->isChecked(); });
    if (!any) {
        MsgBox(QStringLiteral("対象区分を選択してください"), vbCritical, Title);
        return;
    }
    status_ = 1;
    close();
}

namespace kisoikkatu {

// Returns 0 when there is nothing the user may update, when the question is not answered with yes,
// or when the dialog is not closed with OK; otherwise returns the result of WriteGaibu.
int ExternalUpdate(QWidget* parent, QWidget* grids, const CVrkSekkei& document, const Lists& lists,
                   const QString& caption)
{
    const GaibuRights rights =
        RightsFor(document.Title, VrkDec::gMasterFlag == 1, VrkDec::gProgPath);
    if (rights.nothing())
        return 0;
    // The second button, No, is the default, so pressing Enter does not start an update.
    if (MsgBox(QStringLiteral("外部単価を更新しますか"), vbYesNo | vbQuestion | vbDefaultButton2,
               caption) != vbYes)
        return 0;

    frmVrkKisoIkkatuGaibu dialog(parent);
    const QString notMaster = QStringLiteral("\r\nパスワードがマスターでないため更新できません");
    // Each refusal closes off only its own group of kinds; the dialog still opens for the rest.
    if (rights.kisoRefused) {
        MsgBox(QStringLiteral("システムの基礎単価を更新しようとしています") + notMaster,
               vbExclamation, caption);
        dialog.flgKiso = 0;
    }
    if (rights.jktRefused) {
        MsgBox(QStringLiteral("システムの条件単価の機械損料を更新しようとしています") + notMaster,
               vbExclamation, caption);
        dialog.flgJkt = 0;
    }
    dialog.flgData = 1;
    dialog.exec();
    if (dialog.Status() != 1)
        return 0;

    // busy is a local, so it lasts through the write and ends when the function returns.
    ui::BusyScope busy({grids});
    return WriteGaibu(document, lists, dialog.choice());
}

} // namespace kisoikkatu
