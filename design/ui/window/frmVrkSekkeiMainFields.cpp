// How the header fields of the shown unit-price sheet behave while the user
// edits them: Enter, leaving a field, the derived amounts and the histories.

#include "base/ui/CCText.h"
#include "base/ui/FigureBoxes.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/SekkeiFolderEdit.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiSheetFields.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

namespace {

constexpr int kHistoryMax = 100;

bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void frmVrkSekkeiMain::setupFieldEditing()
{
    // Enter stays in these boxes; the hooks would otherwise move on.
    for (CCText* hook : texts_)
        hook->EnterKey(false);
    for (QWidget* box : std::initializer_list<QWidget*>{txtMeisyo, txtKikaku, txtTani, txtSuryo,
                                                        txtKSuryo, txtSuryoDay, txtTanka, txtMemo})
        box->installEventFilter(this);
    // The 摘要 list is the program's from the moment a word joins it.
    connect(cboTekiyo, &HistoryBox::left, this, [this] {
        VrkSekkeiCom::TransferHistoryList(2, VrkDec::gTekiyoTbl, *cboTekiyo, kHistoryMax);
    });
    for (QLineEdit* box : {txtTani, txtSuryo, txtKSuryo, txtSuryoDay, txtTanka})
        box->setAttribute(Qt::WA_InputMethodEnabled, false);

    connect(txtMeisyo, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (flgDisp || !CurNode)
            return;
        if (const CVrkTanka* sheet = state_.CurTanka()) {
            CVrkTanka shown = *sheet;
            shown.meisyo = text;
            CurNode->setText(0, tvw_->sheetText(shown));
        }
    });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
    watchFigures();
}

bool frmVrkSekkeiMain::eventFilter(QObject* watched, QEvent* event)
{
    // メモ and the history boxes move on by themselves.
    if (isEnter(event)) {
        for (QLineEdit* box :
             {txtMeisyo, txtKikaku, txtTani, txtSuryo, txtKSuryo, txtSuryoDay, txtTanka})
            if (watched == box)
                return true;
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkSekkeiMain::watchFigures()
{
    figures_ = new FigureBoxes(this, windowTitle());
    // 閉じる asks its question at once, as Esc and the title bar do: a box
    // left for it is read by the save that question may lead to, if at all.
    figures_->passFreely(cmdClose);
    const auto named = [this](const QString& field) {
        return [this, field] {
            return sekkeinum::sheetPlace(txtMeisyo->text()) + QStringLiteral("の") + field;
        };
    };
    const auto quantity = [](const vb::TypedFigure& figure) {
        return figure.cut(3);
    };
    // Read in this order at a store: 数量 before the boxes whose amounts
    // follow from it. A box the sheet's kind hides holds only what was
    // shown and is passed over.
    figures_->watch(txtSuryoDay, {.what = QStringLiteral("日当り施工量"),
                                  .empty = FigureBoxes::WhenEmpty::Zero,
                                  .form = quantity,
                                  .refuse = {},
                                  .named = named(QStringLiteral("日当り施工量")),
                                  .taken = {},
                                  .onlyWhileShown = true});
    for (QLineEdit* box : {txtSuryo, txtKSuryo, txtTanka}) {
        const QString field = box == txtSuryo    ? QStringLiteral("数量")
                              : box == txtKSuryo ? QStringLiteral("基準数量")
                                                 : QStringLiteral("単価");
        // 基準数量 divides: it has no figure until one is given.
        const FigureBoxes::WhenEmpty empty =
            box == txtKSuryo ? FigureBoxes::WhenEmpty::Refused : FigureBoxes::WhenEmpty::Zero;
        figures_->watch(box, {.what = field,
                              .empty = empty,
                              .form = quantity,
                              .refuse =
                                  [this, box](const vb::TypedFigure& figure) {
                                      return figureRefusal(box, figure);
                                  },
                              .named = named(field),
                              .taken = [this, box](const vb::TypedFigure&) { figureTaken(box); },
                              .onlyWhileShown = true});
    }
}

QString frmVrkSekkeiMain::amountRefusal(const vb::Result<QString>& derived,
                                        const vb::Result<QString>& amount,
                                        const QString& derivedField)
{
    const QString place = sekkeinum::sheetPlace(txtMeisyo->text());
    if (!derived)
        return sekkeinum::tooLarge(place, derivedField);
    if (!amount)
        return sekkeinum::tooLarge(place, QStringLiteral("金額"));
    const CVrkTanka* sheet = state_.CurTanka();
    if (!sheet)
        return QString();
    const int side = state_.sekkei.Sekkeikubun;
    // The sums beside the sheet are summed once for the sheet shown; each
    // entry then adds its amount to them.
    if (!amountCheck_ || !amountCheck_->isFor(*sheet, side))
        amountCheck_ =
            std::make_unique<sekkeifolder::SheetAmountCheck>(state_.sekkei, side, *sheet);
    return amountCheck_->refusal(amount.value(), place);
}

void frmVrkSekkeiMain::settleFigures()
{
    for (QLineEdit* box : {txtSuryo, txtKSuryo, txtTanka})
        settled_.insert(box, box->text());
    derived_ = {};
}

bool frmVrkSekkeiMain::isSettled(const QLineEdit* box, const QString& formed) const
{
    const auto it = settled_.constFind(box);
    return it != settled_.cend() && formed == it.value();
}

frmVrkSekkeiMain::Derived frmVrkSekkeiMain::derive(const QLineEdit* box,
                                                   const QString& formed) const
{
    if (box == txtSuryo)
        return {box, formed, lblTanka->text(), sheetfields::kingaku(formed, lblTanka->text())};
    // 単価 of a sheet without rows is its price; 基準数量 divides the total.
    const vb::Result<QString> price =
        box == txtKSuryo ? sheetfields::kijunTanka(lblKKingaku->text(), formed) : formed;
    return {box, formed, price, sheetfields::kingaku(txtSuryo->text(), price.valueOr(QString()))};
}

QString frmVrkSekkeiMain::figureRefusal(const QLineEdit* box, const vb::TypedFigure& figure)
{
    const QString formed = figure.cut(3);
    // A 基準数量 that keeps as 0 is refused even as shown: what the panel
    // showed and stores back passes the check a typed figure passes.
    if (isSettled(box, formed) && !(box == txtKSuryo && formed == u"0"))
        return QString();
    if (box == txtKSuryo) {
        QString zero = sheetfields::baseQuantityRefusal(
            figure, sekkeinum::sheetPlace(txtMeisyo->text()) + QStringLiteral("の基準数量"));
        if (!zero.isEmpty())
            return zero;
    }
    Derived derived = derive(box, formed);
    QString refusal = amountRefusal(derived.price, derived.amount,
                                    box == txtKSuryo ? QStringLiteral("単価") : QString());
    if (refusal.isEmpty())
        derived_ = std::move(derived);
    return refusal;
}

// What a figure taken leads to, as its refusal derived it (an empty box, 0,
// derives it here); the refusal has checked that it can be held.
void frmVrkSekkeiMain::figureTaken(const QLineEdit* box)
{
    const QString formed = box->text();
    if (isSettled(box, formed))
        return;
    const Derived derived =
        derived_.box == box && derived_.formed == formed ? derived_ : derive(box, formed);
    derived_ = {};
    settled_.insert(box, formed);
    const QString price = derived.price.valueOr(QString());
    const QString amount = derived.amount.valueOr(QString());
    if (box == txtSuryo) {
        setTankaLabel(lblKingaku, amount);
    } else if (box == txtKSuryo) {
        setTankaLabel(lblKTanka, price);
    } else {
        // A sheet without rows: its price is its total, its 基準 price and
        // its price alike.
        const bool chain = flgChain_;
        flgChain_ = false;
        setTankaLabel(lblKKingaku, price);
        setTankaLabel(lblKTanka, price);
        setTankaLabel(lblTanka, price);
        flgChain_ = chain;
        setTankaLabel(lblKingaku, amount);
    }
}

bool frmVrkSekkeiMain::takePanelFigures()
{
    return !state_.CurTanka() || figures_->takeAll();
}

bool frmVrkSekkeiMain::storeShownSheet()
{
    panelRefused_ = false;
    CVrkTanka* sheet = state_.CurTanka();
    if (!sheet)
        return true;
    if (!takePanelFigures()) {
        panelRefused_ = true;
        return false;
    }
    GetTankaFromScreen(*ssT, *sheet, state_.sekkei.Sekkeikubun);
    return true;
}

void frmVrkSekkeiMain::markChanged()
{
    if (!flgDisp)
        state_.flgDataChanged = true;
}

void frmVrkSekkeiMain::setTankaLabel(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    // The panel being filled shows the stored amounts as they are.
    if (flgDisp)
        return;
    markChanged();
    if (!flgChain_)
        return;
    if (label == lblKKingaku)
        lblKKingaku_Change();
    else if (label == lblKTanka)
        lblKTanka_Change();
    else if (label == lblTanka)
        lblTanka_Change();
}

// The entries that start the chain have been checked: what they lead to can
// be held.
void frmVrkSekkeiMain::lblKKingaku_Change()
{
    setTankaLabel(lblKTanka,
                  sheetfields::kijunTanka(lblKKingaku->text(), txtKSuryo->text()).valueOr({}));
}

void frmVrkSekkeiMain::lblKTanka_Change()
{
    setTankaLabel(lblTanka, lblKTanka->text());
}

void frmVrkSekkeiMain::lblTanka_Change()
{
    setTankaLabel(lblKingaku, sheetfields::kingaku(txtSuryo->text(), lblTanka->text()).valueOr({}));
}
