/*
 * Lets the user choose how the summary sheet looks, then sends it to pages, a CSV file or an Excel
 * workbook. The choices live in param_, which formLoad() reads from the saved settings,
 * setControls() shows, option clicks change and queryUnload() writes back. Both output commands
 * start with prepare(), which loads and recalculates the job when readflg is set and moves the
 * texts and ticks into param_. When prepare() returns false the command ends before any output.
 * kFields and groups_ share one index order, so a new option group needs the same position in
 * both.
 */
#include "designprint/ui/frmVrkPrtSoukatu.h"

#include "base/ui/CCText.h"
#include "design/core/VrkSekkeiCom.h"
#include "designprint/core/VrkPrtExcel.h"
#include "designprint/core/VrkPrtSoukatuData.h"
#include "designprint/core/VrkPrtSub.h"
#include "designprint/ui/PrtDialogKit.h"
#include "designprint/ui/PrtProgress.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "designprint/ui/frmVrkFileSet.h"
#include "designprint/ui/frmVrkFileSetExcel.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("設計総括表印刷");

using Field = qint32 SoukatuParam::*;
// The option groups in the order of the window's groups_.
constexpr Field kFields[] = {
    &SoukatuParam::InsatuYoshiki, &SoukatuParam::HyoNameDisp, &SoukatuParam::KojiNameDisp,
    &SoukatuParam::HeaderDisp,    &SoukatuParam::PageDisp,    &SoukatuParam::FooterDisp,
    &SoukatuParam::FooterPoint_H, &SoukatuParam::Kananuki,    &SoukatuParam::NameWrap};

} // namespace

frmVrkPrtSoukatu::frmVrkPrtSoukatu(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPrtSoukatu"));
    setWindowTitle(kCaption);
    ui::setWindowChrome(this, {.controlBox = false});

    // The index bound to each numbered command picks its route in cmdPrt_Click(): 0 and 1 produce
    // pages, any other value a CSV file.
    std::vector<PrtDialogKit::Command> outputs =
        PrtDialogKit::numberedOutputs([this](int index) { cmdPrt_Click(index); });
    outputs.push_back({QStringLiteral("Excel出力"), QStringLiteral("cmdExcel"), [this] {
                           cmdExcel_Click();
                       }});
    // Esc runs the Excel output and the control box is off, so the window needs this close command
    // as its way out.
    auto* top = PrtDialogKit::commandBar(
        this, [this] { close(); }, outputs);

    lblSekkei = new QLabel(this);
    lblSekkei->setObjectName(QStringLiteral("lblSekkei"));
    lblSekkei->setStyleSheet(QStringLiteral("color: blue;"));

    top->addSpacing(16);
    top->addWidget(lblSekkei);
    top->addStretch(1);

    // An option group: its buttons by index, each click stored at once.
    auto group = [this](int which, QGroupBox* frame, QBoxLayout* row, const char* name,
                        PrtDialogKit::Choices choices) {
        // The handler runs long after the constructor has returned, so it holds its own copy of
        // which. The same number selects the member to store into: a click in group 7 writes the
        // button's id to Kananuki.
        groups_[size_t(which)] =
            PrtDialogKit::optionGroup(frame, row, QString::fromLatin1(name), choices,
                                      [this, which](int id) { param_.*kFields[which] = id; });
    };
    auto frame = [this](const QString& title) {
        auto* f = new QGroupBox(title, this);
        return f;
    };
    auto hooked = [this](QWidget* parent, const char* name) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QString::fromLatin1(name));
        auto* hook = new CCText(this);
        // The hook belongs to the window rather than to the box, so nothing here has to keep or
        // delete it.
        hook->Hook(box);
        hook->MaxLength(30);
        hook->LimitFlag(0);
        hook->SelectText(true);
        hook->EnterKey(false);
        return box;
    };

    auto* fraY = frame(QStringLiteral("印刷様式"));
    auto* yRow = new QHBoxLayout(fraY);
    auto* gY = new QButtonGroup(this);
    const QString yNames[] = {QStringLiteral("縦"), QStringLiteral("縦２段"), QStringLiteral("横")};
    // This group is built by hand because each button has a picture below it. The ids run from 1
    // because they are stored as InsatuYoshiki and passed to layoutPicture(), hence i - 1 for the
    // name.
    for (int i = 1; i <= 3; ++i) {
        auto* column = new QVBoxLayout;
        auto* b = new QRadioButton(yNames[i - 1], fraY);
        b->setObjectName(QStringLiteral("optY_%1").arg(i));
        gY->addButton(b, i);
        auto* picture = new QLabel(fraY);
        picture->setObjectName(QStringLiteral("picY_%1").arg(i));
        picture->setPixmap(layoutPicture(i));
        column->addWidget(b);
        column->addWidget(picture);
        yRow->addLayout(column);
    }
    // Qt emits idClicked for clicks but not for setChecked(), so checking a button from code does
    // not write to param_ here.
    connect(gY, &QButtonGroup::idClicked, this, [this](int id) { param_.InsatuYoshiki = id; });
    groups_[0] = gY;

    auto* fraN = frame(QStringLiteral("表名"));
    auto* nLayout = new QVBoxLayout(fraN);
    auto* nRow = new QHBoxLayout;
    group(1, fraN, nRow, "optN",
          {{1, QStringLiteral("表示する")}, {0, QStringLiteral("表示しない")}});
    txtHyoName = hooked(fraN, "txtHyoName");
    nLayout->addLayout(nRow);
    nLayout->addWidget(txtHyoName);

    auto twoWay = [&](int which, const QString& title, const char* name, const QString& on,
                      const QString& off) {
        auto* f = frame(title);
        auto* row = new QHBoxLayout(f);
        group(which, f, row, name, {{1, on}, {0, off}});
        return f;
    };
    const QString show = QStringLiteral("表示する");
    const QString hide = QStringLiteral("表示しない");
    auto* fraKj = twoWay(2, QStringLiteral("工事名"), "optKj", show, hide);
    auto* fraH = twoWay(3, QStringLiteral("ヘッダ"), "optH", show, hide);
    // The kit numbers its own groups from 0, while here they start at index 4. Its group 2
    // therefore stores into kFields[6], FooterPoint_H. The copy below applies the same shift to
    // groups_, and the amount group follows at 7.
    const PrtDialogKit::PageFooter pf = PrtDialogKit::pageAndFooter(
        this, [this](int which, int id) { param_.*kFields[which + 4] = id; });
    std::copy(pf.groups.begin(), pf.groups.end(), groups_.begin() + 4);

    auto* lblUti = new QLabel(QStringLiteral("内訳表のタイトル"), this);
    txtUtiTitle = hooked(this, "txtUtiTitle");
    auto* fraK = frame(QStringLiteral("金額"));
    auto* kRow = new QHBoxLayout(fraK);
    // The stored value means "leave the amounts out", so 0 is the choice with amounts, unlike the
    // show/hide groups where 1 shows.
    group(7, fraK, kRow, "optK", {{0, QStringLiteral("金入り")}, {1, QStringLiteral("金抜き")}});
    auto* fraKakko = frame(QStringLiteral("数量、金額のカッコ"));
    auto* kakkoRow = new QHBoxLayout(fraKakko);
    const QString chkNames[] = {QStringLiteral("当初につける"),
                                QStringLiteral("変更・予算につける")};
    for (int i = 0; i < 2; ++i) {
        chk[size_t(i)] = new QCheckBox(chkNames[i], fraKakko);
        chk[size_t(i)]->setObjectName(QStringLiteral("chk_%1").arg(i));
        kakkoRow->addWidget(chk[size_t(i)]);
    }
    auto* fraO = frame(QStringLiteral("名称折り返し表示"));
    auto* oRow = new QHBoxLayout(fraO);
    group(8, fraO, oRow, "optO", {{1, QStringLiteral("する")}, {0, QStringLiteral("しない")}});

    auto* grid = new QGridLayout;
    grid->addWidget(fraY, 0, 0, 3, 1);
    grid->addWidget(fraN, 0, 1, 1, 2);
    grid->addWidget(fraKj, 1, 1);
    grid->addWidget(fraH, 1, 2);
    grid->addWidget(pf.page, 2, 1);
    grid->addWidget(pf.footer, 2, 2);
    auto* uti = new QHBoxLayout;
    uti->addWidget(lblUti);
    uti->addWidget(txtUtiTitle, 1);
    grid->addLayout(uti, 3, 0);
    grid->addWidget(fraK, 3, 1);
    grid->addWidget(fraKakko, 4, 0);
    grid->addWidget(fraO, 4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    PrtDialogKit::handleEnter(this);
}

// Draws the paper first and then one or two table blocks on it, all in whole pixels without
// antialiasing so that the thin lines stay sharp. Any value other than 1 or 2 gets a single block,
// and only 3 turns the paper on its side.
QPixmap frmVrkPrtSoukatu::layoutPicture(int layout)
{
    // The paper at 1 pixel to 4 mm (upright 53 × 75, lying 75 × 53) with its
    // blocks: the table's frame, its heading band and a few rule lines.
    const bool lying = layout == 3;
    // The canvas leaves 4 pixels before the paper and 5 after it, as in 4 + 53 + 5 = 62, which
    // leaves room for the shadow.
    QPixmap pixmap(lying ? QSize(84, 62) : QSize(62, 84));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect paper = lying ? QRect(4, 4, 75, 53) : QRect(4, 4, 53, 75);
    // The shadow lies 2 pixels right and down and must come before the paper, which covers all but
    // its edge.
    p.fillRect(paper.translated(2, 2), QColor(128, 128, 128));
    p.fillRect(paper, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(paper);
    auto block = [&](int top, int height) {
        const QRect table(paper.left() + 5, top, paper.width() - 10, height);
        p.drawRect(table);
        // A one-pixel pen draws a rectangle's outline one pixel beyond its width, so the inside is
        // width - 1 wide. For upright paper the table is 43 wide, its outline runs from x = 9 to
        // 52 and the band fills 10 to 51.
        p.fillRect(QRect(table.left() + 1, table.top() + 1, table.width() - 1, 3),
                   QColor(200, 200, 200));
        for (int y = table.top() + 7; y < table.bottom(); y += 3)
            p.drawLine(table.left(), y, table.right(), y);
        // Three lines split the table into four columns, starting just under the heading band.
        // Integer division places them at 10, 21 and 32 pixels from the left edge of a table 43
        // wide.
        for (int i = 1; i < 4; ++i) {
            const int x = table.left() + table.width() * i / 4;
            p.drawLine(x, table.top() + 4, x, table.bottom());
        }
    };
    if (layout == 1)
        block(paper.top() + 7, paper.height() - 13);
    else if (layout == 2) {
        // Half of 75 is 37, so both blocks are 29 high, with tops at 9 and 44. That leaves a gap
        // between them in the middle of the sheet.
        block(paper.top() + 5, paper.height() / 2 - 8);
        block(paper.top() + paper.height() / 2 + 3, paper.height() / 2 - 8);
    } else {
        block(paper.top() + 6, paper.height() - 12);
    }
    return pixmap;
}

// Sets every field before exec(), because formLoad() needs DanSu and Sekkeikubun for the title and
// the label. The given document is copied into the form; with readflg set it is ignored, since
// prepare() fills prtdat itself. The result does not tell whether an output succeeded.
int frmVrkPrtSoukatu::FormShow(QWidget* parent, bool readflg, const QString& pFol,
                               const QString& pHozonmei, const CVrkSekkei* prtdat, qint32 danSu,
                               qint32 sekkeikubun, const VrkPrt::OutputStep& output)
{
    frmVrkPrtSoukatu form(parent);
    form.readflg = readflg;
    form.pFol = pFol;
    form.pHozonmei = pHozonmei;
    if (!readflg && prtdat)
        form.prtdat = *prtdat;
    form.DanSu = danSu;
    form.Sekkeikubun = sekkeikubun;
    form.output = output;
    form.exec();
    return 0;
}

void frmVrkPrtSoukatu::formLoad()
{
    ui::centreOnScreen(this);
    // A comparison covers both sides, so no side name is shown. The title set here also heads the
    // later messages, which take it from windowTitle().
    if (DanSu == 2) {
        lblSekkei->clear();
        setWindowTitle(QStringLiteral("設計総括表（当初、変更比較）印刷"));
    } else {
        lblSekkei->setText(u'＜' + VrkSekkeiCom::SekkeiKubunName(Sekkeikubun) + u'＞');
    }
    (void)VrkIniFileIOforPrt::SoukatuParam(3, param_);
    setControls();
}

// Needs param_ to be loaded already. A bracket box is ticked only for a stored value of exactly 1.
void frmVrkPrtSoukatu::setControls()
{
    PrtDialogKit::checkChoices(groups_, param_, kFields);
    txtHyoName->setText(param_.HyoName);
    txtUtiTitle->setText(param_.UtiTitle);
    chk[0]->setChecked(param_.KakkoGen == 1);
    chk[1]->setChecked(param_.KakkoHen == 1);
}

// Closing is never held back, whatever the write returns. Option clicks are already in param_ by
// now, while the texts and bracket ticks are those of the last successful prepare().
bool frmVrkPrtSoukatu::queryUnload()
{
    (void)VrkIniFileIOforPrt::SoukatuParam(4, param_);
    return true;
}

// Each failure returns before param_ is touched. With readflg off, prtdat is used as it was handed
// over, without another recalculation.
bool frmVrkPrtSoukatu::prepare()
{
    if (readflg) {
        CVrkSekkei loaded;
        QString message;
        int status;
        {
            // The inner block ends the busy state before a message box can open.
            ui::BusyScope busy;
            status = VrkPrtSub::LoadPrintData(pFol, pHozonmei, loaded, message);
        }
        if (status != 0) {
            MsgBox(message, vbCritical, windowTitle());
            return false;
        }
        // The figures are checked as read from the job, before the print copy is built from them.
        if (const QString fault = VrkPrtSub::StoredFigureFault(loaded); !fault.isEmpty()) {
            MsgBox(fault, vbCritical, windowTitle());
            return false;
        }
        ui::BusyScope busy;
        if (VrkPrtSub::BuildPrintSekkei(DanSu, Sekkeikubun, loaded, prtdat) != 0)
            return false;
        // Both sides are recalculated even when only one is to be printed.
        for (int side = 0; side < 2; ++side) {
            if (prtdat.ReCalc_forPrint(side, 0) != 0) {
                VrkSekkeiCom::showCalcFailure(prtdat, windowTitle());
                return false;
            }
        }
    }
    // The caller's values replace those that came with the saved settings, so an earlier run
    // cannot decide which side is printed.
    param_.DanSu = DanSu;
    param_.Sekkeikubun = Sekkeikubun;
    param_.HyoName = txtHyoName->text();
    param_.UtiTitle = txtUtiTitle->text();
    param_.KakkoGen = chk[0]->isChecked() ? 1 : 0;
    param_.KakkoHen = chk[1]->isChecked() ? 1 : 0;
    return true;
}

void frmVrkPrtSoukatu::cmdPrt_Click(int index)
{
    if (!prepare())
        return;
    if (index == 0 || index == 1) {
        // A comparison prints both sides, unless the document has only 当初設計:
        // its 変更 overhead is never computed.
        QList<int> sides{DanSu == 2 ? 0 : Sekkeikubun};
        // With DanSu 1 and Sekkeikubun 1 the list is {1}. With DanSu 2 it is {0, 1}, or {0} when
        // sekkeitaisyo is 0.
        if (DanSu == 2 && prtdat.sekkeitaisyo != 0)
            sides.append(1);
        if (PrtDialogKit::confirmKeihi(prtdat, sides, index == 1, windowTitle()))
            (void)VrkPrt::PrintSoukatu(prtdat, param_, index == 1, this, output);
        return;
    }
    frmVrkFileSet dialog(this);
    dialog.InitFol = QString();
    dialog.exetype = 1;
    // A result of 2 means no file was chosen, and nothing is written.
    if (dialog.showModal() == 2)
        return;
    (void)VrkPrtSoukatu::WriteSoukatuCsv(prtdat, param_, dialog.FileName());
}

// Also reached through reject(), so Esc leads here; leaving the file dialog with result 2 returns
// to the window.
void frmVrkPrtSoukatu::cmdExcel_Click()
{
    if (!prepare())
        return;
    frmVrkFileSetExcel dialog(this);
    dialog.InitFol = QString();
    dialog.exetype = 2;
    if (dialog.showModal() == 2)
        return;
    // The box is modal, so writing starts only after the user has closed it.
    MsgBox(QStringLiteral("終了メッセージが表示されるまで、しばらくお待ち下さい"), vbInformation,
           windowTitle());
    QString message;
    int status;
    {
        ui::BusyScope busy;
        status = VrkPrtExcel::WriteSoukatuExcel(prtdat, param_, dialog.FileName(), message);
    }
    if (status != 0)
        MsgBox(message, vbCritical, windowTitle());
    else
        MsgBox(QStringLiteral("Excelファイルを作成しました"), vbInformation, windowTitle());
}
