/*
 * Shows a document page by page in a window and prints it or writes it to a PDF from there. The
 * current page is drawn into an image the size of the sheet, and the sheet widget paints that
 * image inside a grey frame. A change of size therefore runs in order: place the sheet, redraw the
 * image, and bring the scroll bars into line. The flags resizing_, drawing_ and scrolling_ keep
 * these steps from setting each other off again. Printing more than one page goes through a panel
 * inside the window that asks for the range.
 */
#include "report/ui/frmPrev.h"

#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "report/gui/CLayer.h"
#include "report/ui/PrtDlgApi.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The ratio of the long to the short side of A-series paper; the sheet has this shape whatever
// paper the printer holds.
constexpr double kRoot2 = 1.41421356237;
constexpr int kBarHeight = 43;
constexpr int kFrameLeft = 6;
constexpr int kRightGap = 20;
constexpr int kBottomGap = 47;

// Turns a zoom step into a factor on the fitted size. The Double style knows steps 1 and 2, the
// other 1 to 3; a step outside these gives 1.0.
double zoomOf(int step, CLayer::Zoom style)
{
    if (style == CLayer::Zoom::Double)
        return step == 2 ? 2.0 : 1.0;
    switch (step) {
    case 2:
        return 1.8;
    case 3:
        return 2.5;
    default:
        return 1.0;
    }
}

} // namespace

// The paper in the preview. It keeps no state of its own: it paints the owner's image and hands
// mouse releases to sheetReleased, in its own coordinates.
class frmPrev::Sheet : public QWidget
{
public:
    explicit Sheet(frmPrev* owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        setCursor(Qt::CrossCursor);
        // Qt no longer clears the background with this set, so paintEvent must cover the whole
        // widget itself. The white fill does that while the image is missing or smaller than the
        // sheet.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!owner_->image_.isNull())
            painter.drawImage(0, 0, owner_->image_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        owner_->sheetReleased(event->position().toPoint(), event->button(), event->buttons());
    }

private:
    frmPrev* owner_;
};

// Builds the controls by hand and wires them up. The layer is kept as a pointer and read on each
// redraw, so it must live as long as the window is in use.
frmPrev::frmPrev(CLayer* layer, QWidget* parent) : QDialog(parent), layer_(layer)
{
    setObjectName(QStringLiteral("frmPrev"));
    setWindowTitle(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"));
    ui::setWindowChrome(this, {.maxButton = true, .sizable = true});
    setMinimumSize(400, 300);

    picBar = new QWidget(this);
    picBar->setObjectName(QStringLiteral("picBar"));
    auto* bar = new QHBoxLayout(picBar);
    bar->setContentsMargins(4, 4, 4, 4);
    // Without auto-default, Enter does not press a bar button merely because it has the focus.
    auto button = [this, bar](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, picBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    cmdClose = button(QStringLiteral("閉じる"), "cmdClose");
    bar->addSpacing(16);
    cmdPrint = button(QStringLiteral("印刷"), "cmdPrint");
    cmdPdf = button(QStringLiteral("PDF出力"), "cmdPdf");
    bar->addSpacing(16);
    cmdMae = button(QStringLiteral("前頁"), "cmdMae");
    cmdTugi = button(QStringLiteral("次頁"), "cmdTugi");
    bar->addSpacing(24);
    auto* label1 = new QLabel(QStringLiteral("頁："), picBar);
    bar->addWidget(label1);
    lblPage = new QLabel(picBar);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setAlignment(Qt::AlignCenter);
    lblPage->setMinimumWidth(72);
    lblPage->setStyleSheet(
        QStringLiteral("background-color: #FFFFC0; color: blue; font-weight: bold;"));
    bar->addWidget(lblPage);
    cmdOpt = button(QStringLiteral("DocuWorks"), "cmdOpt");
    cmdOpt->hide();
    cmdPrtSet = button(QStringLiteral("ﾌﾟﾘﾝﾀ設定"), "cmdPrtSet");
    // Every way into the preview hides it: the print windows set the printer
    // up before they record their pages.
    cmdPrtSet->hide();
    bar->addStretch(1);

    picWaku = new QWidget(this);
    picWaku->setObjectName(QStringLiteral("picWaku"));
    picWaku->setAutoFillBackground(true);
    QPalette pal = picWaku->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    picWaku->setPalette(pal);
    // As a child of picWaku the sheet is clipped to the frame, and scrolling is simply moving it.
    picHyo = new Sheet(this, picWaku);
    picHyo->setObjectName(QStringLiteral("picHyo"));
    vsbPicture = new QScrollBar(Qt::Vertical, this);
    vsbPicture->setObjectName(QStringLiteral("vsbPicture"));
    hsbPicture = new QScrollBar(Qt::Horizontal, this);
    hsbPicture->setObjectName(QStringLiteral("hsbPicture"));
    // The bars start empty and disabled; LayoutScrollBars gives them a range once the sheet is
    // larger than the frame.
    for (QScrollBar* sb : {vsbPicture, hsbPicture}) {
        sb->setRange(0, 0);
        sb->setSingleStep(20);
        sb->setPageStep(67);
        sb->setEnabled(false);
    }

    picPrtMode = new QFrame(this);
    picPrtMode->setObjectName(QStringLiteral("picPrtMode"));
    picPrtMode->setFrameShape(QFrame::Panel);
    picPrtMode->setFrameShadow(QFrame::Raised);
    picPrtMode->setAutoFillBackground(true);
    auto* grid = new QGridLayout(picPrtMode);
    const char* const modes[] = {"全て印刷", "現在の頁を印刷", "頁を指定して印刷"};
    for (int i = 0; i < 3; ++i) {
        optMode[i] = new QRadioButton(QString::fromUtf8(modes[i]), picPrtMode);
        optMode[i]->setObjectName(QStringLiteral("optMode_%1").arg(i));
        grid->addWidget(optMode[i], i, 0, 1, 4);
        // clicked does not fire for setChecked, so SetPrtModeDlg calls optModeChanged itself when
        // it presets an option.
        connect(optMode[i], &QRadioButton::clicked, this, [this, i] { optModeChanged(i); });
    }
    for (int i = 0; i < 2; ++i) {
        txtPage[i] = new QLineEdit(picPrtMode);
        txtPage[i]->setObjectName(QStringLiteral("txtPage_%1").arg(i));
        txtPage[i]->setMaxLength(3);
        txtPage[i]->setFixedWidth(48);
        txtPage[i]->setAlignment(Qt::AlignRight);
    }
    grid->addWidget(txtPage[0], 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("～"), picPrtMode), 3, 2);
    grid->addWidget(txtPage[1], 3, 3);
    cmdOK = new QPushButton(QStringLiteral("OK"), picPrtMode);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("中止"), picPrtMode);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    grid->addWidget(cmdOK, 4, 0, 1, 2);
    grid->addWidget(cmdCancel, 4, 2, 1, 2);
    picPrtMode->adjustSize();
    picPrtMode->hide();

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrev::cmdPrint_Click);
    connect(cmdPdf, &QPushButton::clicked, this, &frmPrev::cmdPdf_Click);
    connect(cmdMae, &QPushButton::clicked, this, &frmPrev::cmdMae_Click);
    connect(cmdTugi, &QPushButton::clicked, this, &frmPrev::cmdTugi_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPrev::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrev::cmdCancel_Click);
    // Without mapping the orientation passed is 0, which PrinterSetting leaves alone. The layout
    // is done again afterwards because the sheet's shape follows the orientation.
    connect(cmdPrtSet, &QPushButton::clicked, this, [this] {
        MetaArea::PrinterSetting(this, layer_->PrtDlgType,
                                 layer_->MappingFlag ? layer_->PaperOrientation : 0);
        layoutForm();
    });
    // A bar's value is how far the sheet is pushed out of the frame, so 120 puts its left edge at
    // -120. While scrolling_ is set the change came from the code and the sheet must stay put.
    connect(hsbPicture, &QScrollBar::valueChanged, this, [this](int value) {
        if (scrolling_)
            return;
        scrolling_ = true;
        picHyo->move(-value, picHyo->y());
        scrolling_ = false;
    });
    connect(vsbPicture, &QScrollBar::valueChanged, this, [this](int value) {
        if (scrolling_)
            return;
        scrolling_ = true;
        picHyo->move(picHyo->x(), -value);
        scrolling_ = false;
    });

    // 80 % of the screen, centred.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1280, 1024);
    // An available area of 1920 by 1040 gives a window of 1536 by 832.
    resize(int(screen.width() * 0.8), int(screen.height() * 0.8));
    ui::centreOnScreen(this);
    // Places everything before the window is shown; activated_ is still unset, so nothing is drawn
    // yet.
    layoutForm();
}

frmPrev::~frmPrev() = default;

void frmPrev::DocuWorksIcon(bool on)
{
    docuWorksIcon_ = on;
    cmdOpt->setVisible(on);
}

int frmPrev::orientation() const
{
    return layer_->outputOrientation();
}

// Gives the sheet the largest size with the paper's shape that fits 95 % of the frame, centres it
// and then applies the zoom. Nothing is redrawn here, so Redisp has to follow to bring the image
// to the new size.
void frmPrev::SetPictureSize(int orientation, int step)
{
    const double fw = picWaku->width();
    const double fh = picWaku->height();
    double w = 0;
    double h = 0;
    double x = 0;
    double y = 0;
    if (orientation == 2) {
        // Lying paper in a frame of 957 by 705: 705 × 1.414 is 997, more than 957, so the width
        // sets the size. The sheet becomes 909 by 643 at (24, 31).
        if (fh * kRoot2 > fw) {
            w = 0.95 * fw;
            h = w / kRoot2;
            x = 0.025 * fw;
            y = (fh - h) / 2;
        } else {
            h = 0.95 * fh;
            w = h * kRoot2;
            x = (fw - w) / 2;
            y = 0.025 * fh;
        }
    } else {
        // Upright paper in the same frame: 705 is less than 957 × 1.414 = 1353, so the height sets
        // the size. The sheet becomes 474 by 670 at (242, 18).
        if (fh > fw * kRoot2) {
            w = 0.95 * fw;
            h = w * kRoot2;
            x = 0.025 * fw;
            y = (fh - h) / 2;
        } else {
            h = 0.95 * fh;
            w = h / kRoot2;
            x = (fw - w) / 2;
            y = 0.025 * fh;
        }
    }
    // The zoom comes after the position, so x and y still belong to the fitted sheet;
    // sheetReleased moves a sheet enlarged by steps itself.
    w *= zoomOf(step, layer_->PreviewZoom);
    h *= zoomOf(step, layer_->PreviewZoom);
    if (layer_->PreviewZoom == CLayer::Zoom::Double && step == 2) {
        x = 0;
        y = 0;
    }
    // At least one pixel each way, so that Redisp can make a valid image from the sheet's size.
    picHyo->setGeometry(int(std::lround(x)), int(std::lround(y)), std::max(1, int(std::lround(w))),
                        std::max(1, int(std::lround(h))));
}

// Lays the bars along the frame's lower and right edges and sets each range to the part of the
// sheet that does not fit: a sheet 1206 high in a frame of 705 scrolls from 0 to 501.
void frmPrev::LayoutScrollBars()
{
    const QRect frame = picWaku->geometry();
    // QRect's bottom() and right() are the last pixels inside the frame, hence the + 1.
    hsbPicture->setGeometry(frame.left(), frame.bottom() + 1, frame.width(),
                            hsbPicture->sizeHint().height());
    vsbPicture->setGeometry(frame.right() + 1, frame.top(), vsbPicture->sizeHint().width(),
                            frame.height());
    const bool wide = picHyo->width() > frame.width();
    const bool tall = picHyo->height() > frame.height();
    // A smaller range can pull a bar's value down and emit valueChanged; the flag stops the
    // handlers from moving the sheet then.
    scrolling_ = true;
    hsbPicture->setEnabled(wide);
    hsbPicture->setRange(0, wide ? picHyo->width() - frame.width() : 0);
    vsbPicture->setEnabled(tall);
    vsbPicture->setRange(0, tall ? picHyo->height() - frame.height() : 0);
    scrolling_ = false;
}

// Places everything for the present window size: first the bar and frame, then the sheet, which is
// measured from the frame, then the scroll bars, which are measured from both.
void frmPrev::layoutForm()
{
    // A minimized window has no useful size, and a call from within a running layout would start
    // it over.
    if (resizing_ || isMinimized())
        return;
    resizing_ = true;
    picBar->setGeometry(0, 0, width(), kBarHeight);
    const int vbw = vsbPicture->sizeHint().width();
    const int top = kBarHeight + 5;
    // A window of 1000 by 800 with a scroll bar 17 wide leaves a frame of 957 by 705. The lower
    // limit of 50 keeps the frame usable in a tiny window.
    picWaku->setGeometry(kFrameLeft, top, std::max(50, width() - kFrameLeft - kRightGap - vbw),
                         std::max(50, height() - top - kBottomGap));
    SetPictureSize(orientation(), zoomStep_);
    LayoutScrollBars();
    // The open print panel stays in the middle when the window changes size.
    if (picPrtMode->isVisible())
        picPrtMode->move((width() - picPrtMode->width()) / 2,
                         (height() - picPrtMode->height()) / 2);
    resizing_ = false;
    // Drawing waits for the first show; earlier calls, such as the constructor's, only place the
    // controls.
    if (activated_)
        Redisp();
}

void frmPrev::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutForm();
}

void frmPrev::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        // Redisp sets these two buttons just for documents of several pages, so for one page or
        // none they are turned off here.
        if (layer_->GetPageCount() <= 1) {
            cmdMae->setEnabled(false);
            cmdTugi->setEnabled(false);
        }
    }
    Redisp();
}

void frmPrev::closeEvent(QCloseEvent* event)
{
    // Set before the base class acts, so a late resize or show does not draw a page for a window
    // that is going away.
    closing_ = true;
    QDialog::closeEvent(event);
}

// Draws the current page into a fresh image the size of the sheet, then updates the page label and
// the page buttons. It must run after a change of page or sheet size, because the sheet paints the
// image unscaled.
void frmPrev::Redisp()
{
    // drawing_ turns away a call that arrives while a page is still being drawn.
    if (closing_ || drawing_)
        return;
    drawing_ = true;
    ui::BusyScope busy;
    const int count = layer_->GetPageCount();
    if (count > 0) {
        image_ = QImage(picHyo->size(), QImage::Format_RGB32);
        image_.fill(Qt::white);
        {
            // The painter has its own block so that it has finished with the image before the
            // sheet is asked to paint it.
            QPainter painter(&image_);
            (void)layer_->Disp(currentPage_, painter, QSizeF(image_.size()));
        }
        picHyo->update();
        lblPage->setText(QStringLiteral("%1/%2").arg(currentPage_).arg(count));
    } else {
        lblPage->setText(QStringLiteral("No Data"));
    }
    // On page 1 of 3 the next button is on and the previous one off; on page 3 it is the other way
    // round.
    if (count > 1) {
        cmdTugi->setEnabled(currentPage_ < count);
        cmdMae->setEnabled(currentPage_ > 1);
    }
    drawing_ = false;
}

void frmPrev::cmdMae_Click()
{
    // The button is normally off on the first page; this check keeps currentPage_ from falling
    // below 1 should a click come through all the same.
    if (currentPage_ <= 1 || layer_->GetPageCount() == 0) {
        MsgBox(QStringLiteral("前頁はありません。"), vbInformation, QStringLiteral("確認"));
        return;
    }
    --currentPage_;
    Redisp();
}

void frmPrev::cmdTugi_Click()
{
    // An empty document ends here as well, since its page count is 0.
    if (currentPage_ >= layer_->GetPageCount()) {
        MsgBox(QStringLiteral("次の頁はありません。"), vbInformation, QStringLiteral("確認"));
        return;
    }
    ++currentPage_;
    Redisp();
}

// Moves on to the next zoom step on a left click. The sheet is resized, positioned and redrawn
// before the scroll bars are adjusted, because their ranges depend on its new size.
void frmPrev::sheetReleased(QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    // A left release while the right or middle button is still down does not count as a click.
    if (button != Qt::LeftButton || (held & (Qt::RightButton | Qt::MiddleButton)))
        return;
    // The click is kept as a fraction of the sheet, taken before the sheet changes size: 355 on a
    // sheet 474 wide is about 0.75, whatever the next zoom.
    const double rx = double(pos.x()) / std::max(1, picHyo->width());
    const double ry = double(pos.y()) / std::max(1, picHyo->height());
    if (layer_->PreviewZoom == CLayer::Zoom::Double) {
        // Fitted and doubled; the view stays at the top left.
        zoomStep_ = zoomStep_ == 1 ? 2 : 1;
        SetPictureSize(orientation(), zoomStep_);
        Redisp();
        LayoutScrollBars();
        return;
    }
    // The steps go 1, 2, 3 and back to 1.
    zoomStep_ = zoomStep_ % 3 + 1;
    SetPictureSize(orientation(), zoomStep_);
    const int fw = picWaku->width();
    const int fh = picWaku->height();
    const int sw = picHyo->width();
    const int sh = picHyo->height();
    if (zoomStep_ > 1) {
        // The clicked point to the middle of the frame, as far as the edges
        // allow.
        int left = (fw - sw) / 2;
        // A sheet 1184 wide in a frame of 957 may have its left edge from -227 to 0; beyond that
        // the grey frame would show beside it.
        if (sw > fw)
            left = std::clamp(int(std::lround(fw / 2.0 - rx * sw)), fw - sw, 0);
        int top = 0;
        if (sh > fh)
            top = std::clamp(int(std::lround(fh / 2.0 - ry * sh)), fh - sh, 0);
        picHyo->move(left, top);
    } else {
        // Back at the fitted size the sheet is centred across, and it keeps the height
        // SetPictureSize gave it.
        picHyo->move(sw < fw ? (fw - sw) / 2 : 0, picHyo->y());
    }
    Redisp();
    LayoutScrollBars();
    // A changed value runs the bar's handler, which puts the sheet at minus that value. With a
    // range of 227 and a click at 0.75 the value is 170 and the left edge ends at -170.
    if (hsbPicture->isEnabled())
        hsbPicture->setValue(picHyo->x() == 0 ? 0 : int(std::lround(hsbPicture->maximum() * rx)));
    if (vsbPicture->isEnabled())
        vsbPicture->setValue(picHyo->y() == 0 ? 0 : int(std::lround(vsbPicture->maximum() * ry)));
}

// Prints pages start to end, counted from 1 with both included. The callers have already asked the
// user to confirm. Messages belong to this window, as hParentWnd is set first.
bool frmPrev::printRange(int start, int end)
{
    bool printed = false;
    {
        ui::BusyScope busy;
        layer_->hParentWnd = this;
        printed = layer_->PrintOut(false, start, end);
    }
    // Printing a document with mapping can turn the printer, so the sheet is laid out again. The
    // busy scope above has ended by then, and Redisp opens its own.
    layoutForm();
    return printed;
}

// One page leaves nothing to choose, so a plain question is enough. From two pages on the panel
// opens, and cmdOK_Click does the asking and printing.
void frmPrev::cmdPrint_Click()
{
    const int count = layer_->GetPageCount();
    if (count < 2) {
        if (MsgBox(QStringLiteral("印刷します　よろしいですか？"), vbOKCancel | vbQuestion,
                   QStringLiteral("印刷")) == vbOK)
            (void)printRange(1, count);
        return;
    }
    SetPrtModeDlg(true);
}

// Opens or closes the range panel. It is part of this window and not a dialog, so the sheet and
// the button bar are disabled while it is open to keep the page and zoom from changing.
void frmPrev::SetPrtModeDlg(bool show)
{
    if (show) {
        picPrtMode->adjustSize();
        picPrtMode->move((width() - picPrtMode->width()) / 2,
                         (height() - picPrtMode->height()) / 2);
        // Each opening starts with all pages; setChecked emits no clicked signal, so the page
        // boxes are disabled by the direct call.
        optMode[0]->setChecked(true);
        optModeChanged(0);
        picPrtMode->show();
        picPrtMode->raise();
        picHyo->setEnabled(false);
        picBar->setEnabled(false);
        cmdOK->setDefault(true);
    } else {
        picHyo->setEnabled(true);
        picBar->setEnabled(true);
        picPrtMode->hide();
    }
}

void frmPrev::optModeChanged(int index)
{
    const bool range = index == 2;
    for (QLineEdit* box : txtPage)
        box->setEnabled(range);
    // The boxes are filled when both are empty, so a range typed earlier survives a switch between
    // options. A document of 5 pages offers 1 to 5.
    if (range && txtPage[0]->text().isEmpty() && txtPage[1]->text().isEmpty()) {
        txtPage[0]->setText(QStringLiteral("1"));
        txtPage[1]->setText(QString::number(layer_->GetPageCount()));
    }
}

// Works out the range from the chosen option, asks for confirmation and prints. The range starts
// as the whole document, and the other two options replace it.
void frmPrev::cmdOK_Click()
{
    const int count = layer_->GetPageCount();
    int start = 1;
    int end = count;
    QString question = QStringLiteral("全頁を印刷します　よろしいですか？");
    if (optMode[1]->isChecked()) {
        start = end = currentPage_;
        question = QStringLiteral("現在の頁を印刷します　よろしいですか？");
    } else if (optMode[2]->isChecked()) {
        // Read as every typed figure is: "2-3" is no page, where its leading
        // number printed page 2.
        const vb::TypedFigure firstTyped = vb::TypedFigure::read(txtPage[0]->text());
        const vb::TypedFigure lastTyped = vb::TypedFigure::read(txtPage[1]->text());
        const double first = firstTyped.toDouble();
        const double last = lastTyped.toDouble();
        // With 5 pages, 2 to 3 passes, while 0 to 2, 4 to 3 and 3 to 6 are refused. The panel
        // stays open so that the figures can be corrected.
        if (!firstTyped.isNumber() || !lastTyped.isNumber() || last < first || first <= 0 ||
            last > count) {
            MsgBox(QStringLiteral("頁指定が不正です"), vbCritical, QStringLiteral("エラー"));
            return;
        }
        start = int(first);
        end = int(last);
        question = QStringLiteral("指定頁(%1～%2頁)を印刷します　よろしいですか？")
                       .arg(txtPage[0]->text().trimmed(), txtPage[1]->text().trimmed());
    }
    // Declining the question leaves the panel open with its settings; once a print has been tried
    // it closes, whether or not the print succeeded.
    if (MsgBox(question, vbOKCancel | vbQuestion, QStringLiteral("印刷")) != vbOK)
        return;
    (void)printRange(start, end);
    SetPrtModeDlg(false);
}

void frmPrev::cmdCancel_Click()
{
    SetPrtModeDlg(false);
}

// Writes the whole document to a PDF file, whichever page is on view. An empty path or a declined
// overwrite ends it without writing.
void frmPrev::cmdPdf_Click()
{
    QString path =
        ui::saveFileName(this, QStringLiteral("PDF出力"), QStringLiteral("PDFﾌｧｲﾙ(*.pdf)|*.pdf"));
    if (path.isEmpty())
        return;
    // "report" becomes "report.pdf", while "REPORT.PDF" stays as it is. This comes before the
    // check for an existing file, which has to look at the final name.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // The second button, No, is the default, so a hasty Enter does not overwrite the file.
    if (QFileInfo::exists(path) &&
        MsgBox(QStringLiteral("｢%1」は既に存在します。\n上書きしますか？")
                   .arg(QFileInfo(path).fileName()),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("PDF出力")) != vbYes)
        return;
    bool written;
    {
        // The block ends the busy scope before the closing message waits for the user.
        ui::BusyScope busy({picBar});
        written = layer_->WritePdf(path, 1, layer_->GetPageCount());
    }
    // A failure has told its own message.
    if (written)
        MsgBox(QStringLiteral("PDFファイルを作成しました") + u'\n' + path, vbInformation,
               QStringLiteral("PDF出力"));
}
