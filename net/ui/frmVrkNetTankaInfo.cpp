/*
 * Fetches the announcements while the window loads, shows them in a read-only box and prints what
 * the box holds. The form owns the transfer and the service that uses it, and attaches a
 * NetProgress as the transfer's observer. For printing, MakePages wraps the text by byte width and
 * lays it out on as many A4 pages as it needs, one MakeMeta to a page, which it hands to a CLayer.
 */
#include "net/ui/frmVrkNetTankaInfo.h"

#include "net/core/CNetService.h"
#include "net/core/NetTransfer.h"
#include "net/ui/NetProgress.h"
#include "platform/msg/MessageService.h"
#include "platform/text/Cp932.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowPlacement.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("お知らせ");

// A4 upright, in 0.1 mm.
constexpr double PageWidth = 2100;
constexpr double PageHeight = 2970;
constexpr double Margin = 200;
// Character heights in 0.1 mm: 12 and 10 points.
constexpr double CaptionSize = 42;
// Half of this is the width of a half-width character: 1700 / 17.5 is 97.14, so BytesPerLine is
// 97.
constexpr double TextSize = 35;
constexpr double CaptionPitch = 64;
constexpr double TextPitch = 50;
// Half-width characters fitting the printed width at the text size.
constexpr int BytesPerLine = int((PageWidth - 2 * Margin) / (TextSize / 2));

// The line cut into pieces of at most BytesPerLine bytes, never inside a
// character.
QStringList wrap(const QString& line)
{
    QStringList pieces;
    QString piece;
    int bytes = 0;
    for (const QChar c : line) {
        const int width = text::cp932Width(c.unicode());
        // With 96 bytes collected, a character of width 2 would make 98, so the piece ends at 96
        // and the character opens the next one. The test for an empty piece keeps a cut from
        // producing one.
        if (bytes + width > BytesPerLine && !piece.isEmpty()) {
            pieces.append(piece);
            piece.clear();
            bytes = 0;
        }
        piece += c;
        bytes += width;
    }
    // Appended even when empty, so that an empty line yields one piece and keeps its height on the
    // page.
    pieces.append(piece);
    return pieces;
}

} // namespace

frmVrkNetTankaInfo::frmVrkNetTankaInfo(QWidget* parent)
    : FormDialog(parent), inet_(std::make_unique<net::NetTransfer>()),
      service_(std::make_unique<CNetService>())
{
    setObjectName(QStringLiteral("frmVrkNetTankaInfo"));
    setWindowTitle(Caption);
    txtInfo = new QPlainTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    txtInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdPrint = new QPushButton(QStringLiteral("印刷"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtInfo);
    layout->addLayout(buttons);
    resize(640, 480);

    progress_ = new NetProgress(this);
    inet_->setObserver(progress_);
    // The service gets a plain pointer to the transfer. inet_ is declared before service_, so the
    // service is destroyed first.
    service_->ctlInet(inet_.get());
    connect(cmdPrint, &QPushButton::clicked, this, &frmVrkNetTankaInfo::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

frmVrkNetTankaInfo::~frmVrkNetTankaInfo()
{
    // progress_ is a child object and is deleted after the members, but the transfer is detached
    // from it here before either goes.
    inet_->setObserver(nullptr);
}

int frmVrkNetTankaInfo::FormShow(QWidget* parent)
{
    frmVrkNetTankaInfo form(parent);
    return form.exec();
}

void frmVrkNetTankaInfo::formLoad()
{
    ui::centreOnScreen(this);
    const ui::BusyScope busy;
    // An error text goes into the same box as the announcements, so a failed fetch still opens the
    // window.
    QString shown = service_->GetTankaInfo() == 0 ? service_->NetTankaInfo() : service_->errmsg();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtInfo->setPlainText(shown);
}

bool frmVrkNetTankaInfo::queryUnload()
{
    // A reminder, not a question: the window closes whatever the answer.
    if (service_->flgConnect())
        MsgBox(QStringLiteral("この先インターネットを使用しない場合は、切断してください"),
               vbInformation, Caption);
    return true;
}

void frmVrkNetTankaInfo::MakePages(CLayer& doc, const QString& text)
{
    QStringList lines;
    // A carriage return left in the line would count toward its width in wrap.
    for (const QString& line : text.split(u'\n'))
        lines.append(wrap(QString(line).remove(u'\r')));

    std::shared_ptr<MakeMeta> page;
    double y = 0;
    // The finished page is put on its layer before AddPage, because GetPageCount then still names
    // that page. The last page has no successor to do this for it, so the end of the function
    // repeats the two steps.
    const auto newPage = [&] {
        if (page) {
            page->CloseMeta();
            (void)doc.SetLayer(doc.GetPageCount(), 1, page);
        }
        page = std::make_shared<MakeMeta>();
        page->CreateMeta(PageWidth, PageHeight);
        (void)doc.AddPage();
        (void)doc.AddLayer(doc.GetPageCount(), 1);
        y = Margin;
    };
    newPage();
    page->FontName(QStringLiteral("ＭＳ ゴシック"));
    page->PrintMeta(Caption, Margin, y, true, CaptionSize, false);
    y += 2 * CaptionPitch;
    page->FontName(QStringLiteral("ＭＳ 明朝"));
    // PrintMeta gets true for the first non-empty line of the body on a page and false for the
    // rest. A new page is a new MakeMeta, so the font name and this flag start over there.
    bool fontSet = false;
    for (const QString& line : std::as_const(lines)) {
        // The body must end by 2770. The first page starts it at 200 + 128 = 328 and holds 48
        // lines; a further page starts at 200 and holds 51.
        if (y + TextPitch > PageHeight - Margin) {
            newPage();
            page->FontName(QStringLiteral("ＭＳ 明朝"));
            fontSet = false;
        }
        if (!line.isEmpty()) {
            page->PrintMeta(line, Margin, y, !fontSet, TextSize, false);
            fontSet = true;
        }
        y += TextPitch;
    }
    page->CloseMeta();
    (void)doc.SetLayer(doc.GetPageCount(), 1, page);
}

void frmVrkNetTankaInfo::cmdPrint_Click()
{
    if (MsgBox(QStringLiteral("印刷しますか"), vbYesNo + vbQuestion, Caption) != vbYes)
        return;
    const ui::BusyScope busy;
    CLayer doc;
    doc.hParentWnd = this;
    doc.PaperOrientation = 1;
    MakePages(doc, txtInfo->toPlainText());
    // A printer that refuses the pages is reported by the engine.
    (void)doc.PrintOut(false);
}
