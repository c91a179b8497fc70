/*
 * Lets the user choose between two ways of making design documents and stores the choice.
 * ChangeSekkeiType runs the whole exchange: it reads the setting, preselects it through SekType,
 * shows the form and writes the choice back after OK. The radio buttons and the OK pair just
 * record into sekType_ and status_, which are read once the form has closed.
 */
#include "design/ui/window/frmVrkSekkeisyoSakuseiType.h"

#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmVrkSekkeisyoSakuseiType::frmVrkSekkeisyoSakuseiType(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(QStringLiteral("既定値設定"));
    setObjectName(QStringLiteral("frmVrkSekkeisyoSakuseiType"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("設計書作成方法"), this);
    auto* options = new QVBoxLayout(frame);
    const QStringList captions = {QStringLiteral("標準（工種ツリー形式）"),
                                  QStringLiteral("表入力")};
    // The index of a radio button is the stored setting itself, so the captions must keep this
    // order.
    for (int i = 0; i < 2; ++i) {
        opt[size_t(i)] = new QRadioButton(captions[i], frame);
        opt[size_t(i)]->setObjectName(QStringLiteral("opt%1").arg(i));
        options->addWidget(opt[size_t(i)]);
        // clicked is not emitted by setChecked, so the preselection in formLoad does not pass
        // through here. A click changes sekType_ at once, even if the user then cancels.
        connect(opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { sekType_ = i; });
    }
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    const QStringList texts = {QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 2; ++i) {
        cmdOK[size_t(i)] = new QPushButton(texts[i], this);
        cmdOK[size_t(i)]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        buttons->addWidget(cmdOK[size_t(i)]);
        connect(cmdOK[size_t(i)], &QPushButton::clicked, this, [this, i] {
            status_ = i == 0 ? 1 : 2;
            close();
        });
    }
    cmdOK[1]->setAutoDefault(false);
    layout->addLayout(buttons);
}

int frmVrkSekkeisyoSakuseiType::showModal()
{
    exec();
    return status_;
}

void frmVrkSekkeisyoSakuseiType::formLoad()
{
    ui::centreOnScreen(this);
    // The SekType setter turns anything but 1 into 0, which keeps this index within the two
    // buttons.
    opt[size_t(sekType_)]->setChecked(true);
}

bool frmVrkSekkeisyoSakuseiType::ChangeSekkeiType(QWidget* parent)
{
    qint32 current = 0;
    // The result is not examined; current starts at 0, the tree form, in case the call leaves it
    // untouched.
    VrkIniFileIO::SekkeiType(VrkIniFileIO::ModeRead, current);
    frmVrkSekkeisyoSakuseiType form(parent);
    form.SekType(current);
    if (form.showModal() != 1)
        return false;
    qint32 chosen = form.SekType();
    // The choice is not compared with current, so OK on an unchanged setting also writes and
    // returns true.
    if (!VrkIniFileIO::SekkeiType(VrkIniFileIO::ModeWrite, chosen)) {
        MsgBox(QStringLiteral("設定が保存できません"), vbCritical, form.windowTitle());
        return false;
    }
    MsgBox(QStringLiteral("設計書作成方法を変更しました。プログラムを再起動してください。"),
           vbInformation, form.windowTitle());
    return true;
}
