/*
 * Builds the controls shared by the unit-price dialogs and applies the rules for their fields.
 * Builders name each control and hand it to a Qt parent, which then owns it. The functions that
 * check a field pass its text to SekouRows and either show the refusal or write the normalised
 * text back. The pickers send the current value to another window through a Call and take it back
 * from the same Call only when that window returns 1.
 */
#include "pricemaint/ui/SekouDialogParts.h"

#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "design/ui/DialogParts.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "pricemaint/core/SekouRows.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sekouparts {

namespace {

// The remarks history among the program's text tables.
constexpr int kTekiyoTable = 4;

} // namespace

QLabel* valueLabel(const char* name, QWidget* parent, bool right)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(120);
    if (right)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* textBox(const char* name, QWidget* parent, int bytes, bool right)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (right)
        box->setAlignment(Qt::AlignRight);
    auto* hook = new CCText(box);
    hook->Hook(box);
    if (bytes > 0)
        hook->MaxLength(bytes);
    hook->SelectText(true);
    return box;
}

HistoryBox* tekiyoCombo(const char* name, QWidget* parent)
{
    HistoryBox* box = dialogparts::historyBox(name, parent, TekiyoMax, TekiyoBytes);
    box->setMinimumContentsLength(30);
    return box;
}

// With a null box the history table is written as it stands in memory. With a box, its list goes
// into the table first, and the file is written only if that transfer returns true.
void saveTekiyo(HistoryBox* box)
{
    // A box without entries has nothing to add to the file.
    if (box && !VrkSekkeiCom::TransferHistoryList(2, VrkDec::gTekiyoTbl, *box, TekiyoMax))
        return;
    QString description;
    (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, kTekiyoTable, VrkDec::gTekiyoTbl,
                                  description);
}

namespace {

// Shared end of the field checks. A refused entry leaves the box as typed so the user can correct
// it, and the false result lets the caller stop.
bool taken(QLineEdit& box, const SekouRows::Entry& entry, const QString& caption)
{
    if (!entry.taken()) {
        MsgBox(entry.refusal, vbCritical, caption);
        return false;
    }
    // setText drops the selection and the undo history, so a box that already shows the normalised
    // text is left alone.
    if (box.text() != entry.shown)
        box.setText(entry.shown);
    return true;
}

} // namespace

bool tankaLeft(QLineEdit& box, const QString& caption, const QString& what)
{
    return taken(box, SekouRows::priceEntry(box.text(), what), caption);
}

bool quantityLeft(QLineEdit& box, const QString& caption, const QString& what)
{
    return taken(box, SekouRows::quantityEntry(box.text(), what), caption);
}

bool baseQuantityLeft(QLineEdit& box, const QString& caption)
{
    return taken(box, SekouRows::baseQuantityEntry(box.text(), QStringLiteral("基準数量")),
                 caption);
}

// The unit travels both ways in call.text; any result but 1 leaves the box unchanged.
void pickUnit(const SekkeiWindows& windows, QWidget* parent, QLineEdit& box)
{
    SekkeiWindows::Call call;
    call.text = box.text();
    if (windows.open(SekkeiWindows::Id::frmVrkTaniSel, parent, call) == 1)
        box.setText(call.text);
}

// Unlike the unit picker, this one carries its value in call.code, with the tree in call.kind.
void pickBunrui(const SekkeiWindows& windows, QWidget* parent, QLabel& label, int tree)
{
    SekkeiWindows::Call call;
    call.kind = tree;
    call.code = label.text();
    if (windows.open(SekkeiWindows::Id::ShowBunruiDlg, parent, call) == 1)
        label.setText(call.code);
}

std::array<QPushButton*, 2> okCancel(QDialog* dialog, QBoxLayout* layout,
                                     const std::function<void(int)>& clicked)
{
    std::array<QPushButton*, 2> buttons{};
    auto* row = new QHBoxLayout();
    row->addStretch();
    const std::array<const char*, 2> names = {"cmdOK0", "cmdOK1"};
    const QStringList texts = {QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 2; ++i) {
        buttons[size_t(i)] = dialogparts::button(texts[i], names[size_t(i)], dialog);
        row->addWidget(buttons[size_t(i)]);
        // The lambda keeps its own copy of clicked, so the caller may pass a temporary; whatever
        // that function refers to must live as long as the dialog. The dialog as context ends the
        // connection with it.
        QObject::connect(buttons[size_t(i)], &QPushButton::clicked, dialog,
                         [clicked, i] { clicked(i); });
    }
    layout->addLayout(row);
    return buttons;
}

// The new grid becomes the page's layout, so the page must not have one yet.
FrameRows::FrameRows(QWidget* page) : FrameRows(page, new QGridLayout(page)) {}

FrameRows::FrameRows(QWidget* owner, QGridLayout* grid) : owner_(owner), grid_(grid)
{
    grid_->setColumnStretch(1, 1);
}

// Rows count from 0 for this object, whatever a given grid already holds. With an extra widget,
// both share column 1 and the field takes the spare width.
QLabel* FrameRows::add(const QString& caption, QWidget* field, QWidget* extra)
{
    auto* label = new QLabel(caption, owner_);
    grid_->addWidget(label, row_, 0, Qt::AlignRight | Qt::AlignTop);
    if (extra) {
        auto* line = new QHBoxLayout();
        line->addWidget(field, 1);
        line->addWidget(extra);
        grid_->addLayout(line, row_, 1);
    } else {
        grid_->addWidget(field, row_, 1);
    }
    ++row_;
    return label;
}

} // namespace sekouparts
