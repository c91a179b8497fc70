/*
 * Builds the print options dialog for one list and keeps the chosen values in param_. formLoad
 * passes param_ to the ini call with 3 and checks the radio buttons from it, clicks write straight
 * back into it, and queryUnload passes it to the same call with 4. The command buttons record how
 * the dialog ended in status_, prev_ and csv_ before they close it.
 */
#include "report/frmVrkPrtMituhyoParam.h"

#include "platform/ui/WindowPlacement.h"
#include "report/PrtDialogKit.h"
#include "report/VrkIniFileIOforPrt.h"
#include "report/engine/PrtDlgApi.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using Field = qint32 MituParam::*;
// A field's position is the number its group has in the constructor, and formLoad walks groups_
// with the same index. A new option needs its entry here, its group call and its place in groups_
// together.
constexpr Field kFields[] = {&MituParam::PageDisp, &MituParam::FooterDisp,
                             &MituParam::FooterPoint_H};

} // namespace

frmVrkPrtMituhyoParam::frmVrkPrtMituhyoParam(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPrtMituhyoParam"));
    setWindowTitle(QStringLiteral("見積工事一覧表印刷"));
    // CustomizeWindowHint drops the default title bar controls, so the bar shows no close button
    // of its own.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    auto button = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    auto* cmdClose = button(QStringLiteral("閉じる"), QStringLiteral("cmdClose"));
    auto* cmdPrinter = button(QStringLiteral("ﾌﾟﾘﾝﾀ設定"), QStringLiteral("cmdPrinter"));
    auto* top = new QHBoxLayout;
    top->addWidget(cmdClose);
    top->addWidget(cmdPrinter);
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        status_ = 7;
        close();
    });
    connect(cmdPrinter, &QPushButton::clicked, this, [this] { PrtDlgApi::ShowPrinterSetup(this); });
    const std::pair<int, QString> outputs[] = {{1, QStringLiteral("プレビュー")},
                                               {0, QStringLiteral("印刷")},
                                               {2, QStringLiteral("CSV出力")}};
    for (const auto& [index, text] : outputs) {
        auto* b = button(text, QStringLiteral("cmdPrt_%1").arg(index));
        connect(b, &QPushButton::clicked, this, [this, index] { cmdPrt_Click(index); });
        top->addWidget(b);
    }

    auto group = [this](int which, QGroupBox* frame, QBoxLayout* row, const char* name,
                        std::initializer_list<std::pair<int, QString>> buttons) {
        // Two option sets share the footer frame. Radio buttons with one parent exclude each other
        // unless they are grouped, so each set needs its own QButtonGroup.
        auto* g = new QButtonGroup(this);
        for (const auto& [index, text] : buttons) {
            auto* b = new QRadioButton(text, frame);
            b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(index));
            g->addButton(b, index);
            row->addWidget(b);
        }
        // idClicked fires on a click but not on setChecked, so filling the buttons in formLoad
        // does not write to param_.
        connect(g, &QButtonGroup::idClicked, this,
                [this, which](int id) { param_.*kFields[which] = id; });
        groups_[size_t(which)] = g;
    };
    auto* fraP = new QGroupBox(QStringLiteral("頁"), this);
    auto* pRow = new QHBoxLayout(fraP);
    group(0, fraP, pRow, "optP",
          {{1, QStringLiteral("付与する")}, {0, QStringLiteral("付与しない")}});
    auto* fraF = new QGroupBox(QStringLiteral("フッタ"), this);
    auto* fLayout = new QVBoxLayout(fraF);
    auto* fRow = new QHBoxLayout;
    auto* fpRow = new QHBoxLayout;
    group(1, fraF, fRow, "optF",
          {{1, QStringLiteral("表示する")}, {0, QStringLiteral("表示しない")}});
    group(2, fraF, fpRow, "optFP",
          {{0, QStringLiteral("左端")}, {1, QStringLiteral("中央")}, {2, QStringLiteral("右端")}});
    fLayout->addLayout(fRow);
    fLayout->addLayout(fpRow);

    auto* frames = new QHBoxLayout;
    frames->addWidget(fraP);
    frames->addWidget(fraF);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(frames);
    PrtDialogKit::handleEnter(this);
}

void frmVrkPrtMituhyoParam::formLoad()
{
    ui::centreOnScreen(this);
    (void)VrkIniFileIOforPrt::MituParam(3, param_);
    for (size_t i = 0; i < groups_.size(); ++i) {
        // A stored value without a matching button, such as 5 for a group with ids 0 and 1, gives
        // a null button. The group then shows no choice, and param_ keeps the value until a click
        // replaces it.
        if (QAbstractButton* b = groups_[i]->button(param_.*kFields[i]))
            b->setChecked(true);
    }
}

bool frmVrkPrtMituhyoParam::queryUnload()
{
    (void)VrkIniFileIOforPrt::MituParam(4, param_);
    return true;
}

void frmVrkPrtMituhyoParam::cmdPrt_Click(int index)
{
    status_ = 6;
    // Index 0 leaves both flags false and so means plain printing; 1 sets only prev_ and 2 only
    // csv_.
    prev_ = index == 1;
    csv_ = index == 2;
    close();
}
