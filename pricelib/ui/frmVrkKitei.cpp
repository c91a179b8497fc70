/*
 * Builds the defaults dialog in code, copies kit into the boxes when the form loads and copies
 * them back only when it closes. Control runs from formLoad through the user's edits to
 * queryUnload, which calls entriesValid before it asks anything and store only after Yes. Two
 * combo boxes carry their values as list positions, so the order in which the constructor fills
 * them has to agree with formLoad and store. Disabled and hidden boxes still take part in storing.
 */
#include "pricelib/ui/frmVrkKitei.h"

#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/ui/IF_VRK.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A maxChars or width of 0 leaves Qt's own setting in place. The parent owns the box, so nothing
// here deletes it.
QLineEdit* makeBox(QWidget* parent, const char* name, int maxChars, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (maxChars > 0)
        box->setMaxLength(maxChars);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

// A number from low to high in a box, read as every typed figure is (a
// full-width "２" is 2); empty or other text fails.
bool digitsIn(const QLineEdit* box, int low, int high)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(box->text());
    if (!figure.isNumber())
        return false;
    // Both ends count and nothing is rounded first: with 0 to 3, a 3 passes and 3.5 fails.
    const double value = figure.toDouble();
    return value >= low && value <= high;
}

// The integer part of the figure a box holds; 0 for one that is no number
// (a box the closing does not check).
qint32 integerOf(const QLineEdit* box)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(box->text());
    // Truncation goes toward zero, so 2.9 gives 2 and -2.9 gives -2.
    return figure.isNumber() ? qint32(std::trunc(figure.toDouble())) : 0;
}

} // namespace

frmVrkKitei::frmVrkKitei(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkKitei"));
    setWindowTitle(QStringLiteral("既定値２入力"));

    auto* form = new QFormLayout;
    txtNengou = makeBox(this, "txtNengou", 0, 80);
    form->addRow(QStringLiteral("元号"), txtNengou);

    // Builds one row of digit box and two radio buttons and stores the pointers through the
    // references, so the quantity and unit price rows behave alike. Option 0 is without rounding,
    // option 1 with it; formLoad and store rely on these positions.
    auto digitRow = [this](QLineEdit*& box, std::array<QRadioButton*, 2>& options,
                           const char* boxName, const char* optionName) {
        box = makeBox(this, boxName, 1, 30);
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        // Each row needs its own group: all four radio buttons have the dialog as parent, and
        // without groups Qt would let only one of the four be checked.
        auto* group = new QButtonGroup(this);
        const QString captions[2] = {QStringLiteral("桁数の丸めなし"),
                                     QStringLiteral("桁数の丸めあり")};
        for (int i = 0; i < 2; ++i) {
            options[i] = new QRadioButton(captions[i], this);
            options[i]->setObjectName(QString::fromLatin1(optionName) + QString::number(i));
            group->addButton(options[i], i);
            row->addWidget(options[i]);
        }
        row->addStretch();
        // The digits can be edited only while rounding is on. The signal comes only when the
        // button changes state, so formLoad also sets the enabled state itself.
        connect(options[1], &QRadioButton::toggled, box, &QLineEdit::setEnabled);
        return row;
    };
    form->addRow(QStringLiteral("数量小数以下桁数"), digitRow(txtSketa, optSketa, "txtSketa", "optSketa"));
    form->addRow(QStringLiteral("単価小数以下桁数"), digitRow(txtTketa, optTketa, "txtTketa", "optTketa"));
    txtKketa = makeBox(this, "txtKketa", 1, 30);
    form->addRow(QStringLiteral("金額小数点以下桁数"), txtKketa);
    cboHstype = new QComboBox(this);
    cboHstype->setObjectName(QStringLiteral("cboHstype"));
    // The position in the list is the value kept in hstype, 0 to 2, so the order of these entries
    // must stay.
    cboHstype->addItems({QStringLiteral("0：四捨五入"), QStringLiteral("1：切上げ"),
                         QStringLiteral("2：切捨て")});
    form->addRow(QStringLiteral("端数処理タイプ"), cboHstype);
    cboDep = new QComboBox(this);
    cboDep->setObjectName(QStringLiteral("cboDep"));
    // The position is the depth less 5: depth 5 is at 0, 12 at 7 and 20 at 15. A new lower limit
    // has to be carried into formLoad and store as well.
    for (int depth = 5; depth <= 20; ++depth)
        cboDep->addItem(QString::number(depth));
    form->addRow(QStringLiteral("階層最大深さ"), cboDep);
    txtZei = makeBox(this, "txtZei", 3, 50);
    auto* zeiRow = new QHBoxLayout;
    zeiRow->addWidget(txtZei);
    zeiRow->addWidget(new QLabel(QStringLiteral("(％)"), this));
    zeiRow->addStretch();
    form->addRow(QStringLiteral("消費税率"), zeiRow);
    const QString tables[5] = {QStringLiteral("表名(設計書/合計)"), QStringLiteral("表名(設計書/一般)"),
                               QStringLiteral("表名(一般施工単価)"), QStringLiteral("表名(共通施工単価)"),
                               QStringLiteral("表名(基礎単価)")};
    for (int i = 0; i < 5; ++i) {
        txtHyoumei[i] = makeBox(this, "txtHyoumei", 0, 260);
        // Replaces the name given by makeBox, so the five boxes are told apart as txtHyoumei0 to
        // txtHyoumei4.
        txtHyoumei[i]->setObjectName(QStringLiteral("txtHyoumei%1").arg(i));
        form->addRow(tables[i], txtHyoumei[i]);
    }
    cboGou = new QComboBox(this);
    cboGou->setObjectName(QStringLiteral("cboGou"));
    cboGou->addItems({QStringLiteral("階層追込み"), QStringLiteral("行追込み")});
    form->addRow(QStringLiteral("見積書の号取得ﾀｲﾌﾟ"), cboGou);
    txtKyotu = makeBox(this, "txtKyotu", 2, 40);
    txtKyotu->setText(QStringLiteral("02"));
    form->addRow(QStringLiteral("共通施工単価区分"), txtKyotu);

    // Kept hidden: the template and the unit list are set elsewhere.
    fraHidden = new QWidget(this);
    fraHidden->setObjectName(QStringLiteral("fraHidden"));
    auto* hidden = new QFormLayout(fraHidden);
    // Both boxes are children of the frame, so hiding the frame hides them too.
    txtTemplete = makeBox(fraHidden, "txtTemplete", 0, 200);
    txtUnits = makeBox(fraHidden, "txtUnits", 0, 200);
    hidden->addRow(QStringLiteral("印刷帳票ﾃﾝﾌﾟﾚｰﾄ"), txtTemplete);
    hidden->addRow(QStringLiteral("金なし時数量非表示単位"), txtUnits);
    fraHidden->setVisible(false);

    auto* cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Enter moves between the fields here, so the button must not become the one that Enter
    // presses.
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(fraHidden);
    top->addLayout(buttons);

    // These loops have to come after the last box is built, since findChildren sees only what
    // exists by now. The search goes down into fraHidden too.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(this);
    for (QComboBox* box : findChildren<QComboBox*>())
        box->installEventFilter(this);
    for (QRadioButton* box : findChildren<QRadioButton*>())
        box->installEventFilter(this);
}

frmVrkKitei::~frmVrkKitei() = default;

void frmVrkKitei::formLoad()
{
    // A dialog shown again must not report the save of an earlier run.
    RtStatus = 0;
    fraHidden->setVisible(false);
    if (kit) {
        // Only plain trailing spaces are cut: "令和  " becomes "令和", while a full-width space at the
        // end stays.
        QString era = kit->nengou;
        while (era.endsWith(u' '))
            era.chop(1);
        txtNengou->setText(era);
        txtSketa->setText(QString::number(kit->sketa));
        txtTketa->setText(QString::number(kit->tketa));
        txtKketa->setText(QString::number(kit->kketa));
        optSketa[kit->SketaFlag ? 1 : 0]->setChecked(true);
        optTketa[kit->TketaFlag ? 1 : 0]->setChecked(true);
        txtSketa->setEnabled(kit->SketaFlag);
        txtTketa->setEnabled(kit->TketaFlag);
        // A stored value outside the list selects nothing, and entriesValid then refuses the
        // closing until the user picks one.
        cboHstype->setCurrentIndex(kit->hstype >= 0 && kit->hstype <= 2 ? kit->hstype : -1);
        // A depth of 12 selects entry 7; 4 or 21 selects none.
        cboDep->setCurrentIndex(kit->dep >= 5 && kit->dep <= 20 ? kit->dep - 5 : -1);
        // QString::number gives six significant digits, so the float nearest to 8.1 shows as "8.1"
        // without its binary tail.
        txtZei->setText(QString::number(double(kit->zeiritu)));
        txtTemplete->setText(kit->TempleteName);
    }
    txtUnits->clear();
    cboGou->setCurrentIndex(-1);
    ui::centreOnScreen(this);
    txtNengou->setFocus();
}

bool frmVrkKitei::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is used up here, so neither the field nor a default button gets to act on
            // it.
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Combo boxes and radio buttons give null in the cast and are passed over. The event still
        // goes on to FormDialog, so the normal focus handling takes place.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            IF_VRK::TxtHanten(box);
    }
    return FormDialog::eventFilter(watched, event);
}

// The digit boxes are checked even while rounding is off and they are disabled, because store
// writes their numbers in either case.
bool frmVrkKitei::entriesValid() const
{
    // The hidden template box is not checked: nobody can see or mend it.
    return !vb::Trim(txtNengou->text()).isEmpty() && digitsIn(txtSketa, 0, 3) &&
           digitsIn(txtTketa, 0, 3) && digitsIn(txtKketa, 0, 3) &&
           cboHstype->currentIndex() >= 0 && cboDep->currentIndex() >= 0 &&
           digitsIn(txtZei, 0, 100) && cboGou->currentIndex() >= 0;
}

// Needs a kit and entries that passed entriesValid; queryUnload sees to both before calling.
void frmVrkKitei::store()
{
    kit->nengou = txtNengou->text();
    kit->sketa = integerOf(txtSketa);
    kit->tketa = integerOf(txtTketa);
    kit->kketa = integerOf(txtKketa);
    kit->hstype = cboHstype->currentIndex();
    // Reverses the offset of formLoad: entry 7 is stored as depth 12.
    kit->dep = cboDep->currentIndex() + 5;
    // Unlike the digit counts, the rate keeps its fraction: 2.5 stays 2.5.
    kit->zeiritu = float(vb::TypedFigure::read(txtZei->text()).toDouble());
    kit->SketaFlag = optSketa[1]->isChecked();
    kit->TketaFlag = optTketa[1]->isChecked();
    kit->TempleteName = txtTemplete->text();
    // Pads the box to two digits: "5" becomes "05", and an empty box becomes "00" because
    // integerOf gives 0.
    txtKyotu->setText(QStringLiteral("%1").arg(integerOf(txtKyotu), 2, 10, QLatin1Char('0')));
    // What was entered is what is written: the formats follow the entries.
    kit->deriveFormats();
    kit->Save();
    (void)kit->Read();
}

// Returning false keeps the dialog open. The check comes before the question, so even leaving
// without saving needs valid entries.
bool frmVrkKitei::queryUnload()
{
    if (!entriesValid()) {
        ui::beep();
        MsgBox(QStringLiteral("データが不正です"), vbCritical, QStringLiteral("ｴﾗｰ"));
        return false;
    }
    const int answer =
        MsgBox(QStringLiteral("既定値情報入力を終了します  入力データを保存しますか"),
               vbYesNoCancel + vbQuestion, QStringLiteral("既定値情報入力終了"));
    if (answer == vbCancel)
        return false;
    // Without a kit, Yes closes the dialog with nothing written, and RtStatus stays 0.
    if (answer == vbYes && kit) {
        store();
        RtStatus = 1;
    }
    return true;
}
