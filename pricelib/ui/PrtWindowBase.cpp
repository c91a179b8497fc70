/*
 * Builds the shared frame of the print windows and carries their print options from opening to
 * closing. Loading fills options_ from the ini named by Cini; the 印刷オプション dialog edits a copy of
 * them, and closing writes them back. The other two dialogs are handed Cini itself and leave
 * options_ alone. A click on プレビュー or 印刷 looks up the format name in Fini and passes it to the
 * derived window's printNow. Cini has to be filled before the window loads, since formLoad already
 * reads it.
 */
#include "pricelib/ui/PrtWindowBase.h"

#include "platform/ini/ProfileUty.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/VrkPrtItiran.h"
#include "pricelib/ui/frmVrkPageOptInp.h"
#include "pricelib/ui/frmVrkPrtHyomeiFootInp2.h"
#include "report/ui/PrtDlgApi.h"
#include "report/ui/frmVrkPrtOption.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>

namespace Melwick {

namespace {

// Sizes and positions here are in twips; twipsToPixels turns them into pixels for this window.
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 375;
constexpr int kOptionWidth = 1695;

} // namespace

PrtWindowBase::PrtWindowBase(const QString& objectName, const QString& caption, int widthTwips,
                             int pMode, QWidget* parent)
    : FormDialog(parent), pMode_(pMode)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // No control box: the window closes through 閉じる (or Esc).
    ui::setWindowChrome(this, {.controlBox = false});

    auto button = [this](QWidget* parent, const QString& text, const QString& name, int x, int y,
                         int w) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        // In a dialog, a push button is auto-default unless told otherwise, and Enter would then
        // press it.
        b->setAutoDefault(false);
        b->setGeometry(ui::twipsToPixels(QRect(x, y, w, kButtonHeight), this));
        return b;
    };
    cmdClose =
        button(this, QStringLiteral("閉じる"), QStringLiteral("cmdClose"), 240, 360, kButtonWidth);
    cmdPrtSet = button(this, QStringLiteral("ﾌﾟﾘﾝﾀ設定"), QStringLiteral("cmdPrtSet"), 1920, 360,
                       kButtonWidth);
    cmdPrt[1] = button(this, QStringLiteral("プレビュー"), QStringLiteral("cmdPrt_1"), 3120, 360,
                       kButtonWidth);
    cmdPrt[0] =
        button(this, QStringLiteral("印刷"), QStringLiteral("cmdPrt_0"), 4260, 360, kButtonWidth);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("picOpt"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(ui::twipsToPixels(QRect(3240, 1080, kOptionWidth + 360, 1575), this));
    cmdPrtOpt[1] = button(panel, QStringLiteral("表名・フッタ"), QStringLiteral("cmdPrtOpt_1"), 180,
                          120, kOptionWidth);
    cmdPrtOpt[2] = button(panel, QStringLiteral("頁付与オプション"), QStringLiteral("cmdPrtOpt_2"),
                          180, 600, kOptionWidth);
    cmdPrtOpt[0] = button(panel, QStringLiteral("印刷オプション"), QStringLiteral("cmdPrtOpt_0"),
                          180, 1080, kOptionWidth);

    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPrtSet, &QPushButton::clicked, this, &PrtWindowBase::cmdPrtSet_Click);
    // The button's index is captured by value, since i is gone when the click comes.
    for (int i = 0; i < 2; ++i)
        connect(cmdPrt[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdPrt_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(cmdPrtOpt[size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdPrtOpt_Click(i); });
    setFixedSize(ui::twipsToPixels(QSize(widthTwips, 2820), this));
}

void PrtWindowBase::formLoad()
{
    ui::centreOnScreen(this);
    (void)VrkPrtItiran::ListParamIO(3, options_, Cini);
}

void PrtWindowBase::closeEvent(QCloseEvent* event)
{
    FormDialog::closeEvent(event);
    // A refused close keeps the window open, so nothing is written yet; saved_ keeps a second
    // close event from writing again.
    if (!event->isAccepted() || saved_)
        return;
    // Confirmed options stay for the next print, printed with or not.
    saved_ = true;
    (void)VrkPrtItiran::ListParamIO(4, options_, Cini);
}

QString PrtWindowBase::tablePath() const
{
    if (!TbPathC.isEmpty())
        return TbPathC;
    return QFileInfo(Cini).absolutePath();
}

void PrtWindowBase::cmdPrt_Click(int index)
{
    // If no format name is found, value(0) yields an empty string, and printNow still runs with
    // it.
    QStringList values;
    (void)ProfileUty::GetIniValues({Fini, QStringLiteral("書式"), QStringLiteral("書式名")},
                                   values);
    (void)printNow(index == 1, values.value(0));
}

void PrtWindowBase::cmdPrtSet_Click()
{
    PrtDlgApi::ShowPrinterSetup(this);
}

void PrtWindowBase::cmdPrtOpt_Click(int index)
{
    switch (index) {
    case 0: {
        // The dialog works on its own copies, so leaving it with a result other than 1 changes
        // nothing in options_.
        frmVrkPrtOption form(this);
        form.exetype = 2;
        form.PageDisp = options_.PageDisp;
        form.FirstPageNo = options_.FirstPageNo;
        form.FooterDisp = options_.FooterDisp;
        form.FooterPoint_H = options_.FooterPoint_H;
        form.GouDisp = options_.GouDisp;
        form.CodeDisp = options_.CodeDisp;
        form.Kananuki = options_.Kananuki;
        // The braces fill PrintOptions by position: this order has to match the order of its
        // fields.
        if (form.showModal() == 1)
            options_ = {form.PageDisp, form.FirstPageNo, form.FooterDisp, form.FooterPoint_H,
                        form.GouDisp,  form.CodeDisp,    form.Kananuki};
        break;
    }
    case 1: {
        frmVrkPrtHyomeiFootInp2 form(this);
        form.Cini = Cini;
        form.pMode = pMode_;
        form.TbPathC = tablePath();
        form.exec();
        // Handles events still pending after the dialog, such as repaints of the area it covered.
        QCoreApplication::processEvents();
        break;
    }
    case 2: {
        frmVrkPageOptInp form(this);
        form.Cini = Cini;
        form.exec();
        QCoreApplication::processEvents();
        break;
    }
    default:
        break;
    }
}

} // namespace Melwick
