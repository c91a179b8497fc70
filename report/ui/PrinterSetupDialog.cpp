/*
 * Lets the user choose a printer, a paper and an orientation, and writes them to the given
 * QPrinter on OK. The constructor shows the printer's present state and fills the paper list,
 * which is filled again whenever another printer is picked. Until accept() runs, the choice lives
 * in the controls alone, so cancelling needs no undo. A disabled printer box means that there is
 * no printer, and both the paper list and accept() rely on that.
 */
#include "report/ui/PrinterSetupDialog.h"

#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data of a paper the printer keeps as it is (a size of its own that no
// standard size names).
constexpr int KeepPaper = -1;

// The papers offered when the printer names none (no printing system, or a
// printer that does not say).
const QPageSize::PageSizeId StandardPapers[] = {
    QPageSize::A3,    QPageSize::A4,     QPageSize::A5,    QPageSize::JisB4,
    QPageSize::JisB5, QPageSize::Letter, QPageSize::Legal,
};

} // namespace

PrinterSetupDialog::PrinterSetupDialog(QPrinter& printer, QWidget* parent)
    : QDialog(parent), printer_(printer)
{
    setObjectName(QStringLiteral("PrinterSetupDialog"));
    setWindowTitle(QStringLiteral("ﾌﾟﾘﾝﾀ設定"));
    ui::setWindowChrome(this, {});

    auto* printerBox = new QGroupBox(QStringLiteral("プリンタ"), this);
    cboPrinter = new QComboBox(printerBox);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->setMinimumContentsLength(28);
    QStringList names = QPrinterInfo::availablePrinterNames();
    const QString current = printer.printerName();
    // The current printer may be missing from the system's list; it is put first so that it can
    // stay chosen.
    if (!current.isEmpty() && !names.contains(current, Qt::CaseInsensitive))
        names.prepend(current);
    cboPrinter->addItems(names);
    // The text added here is a notice and not a printer name. Disabling the box marks it as such:
    // the constructor and accept() pass on an empty name while it is disabled.
    if (names.isEmpty()) {
        cboPrinter->addItem(QStringLiteral("プリンタがありません"));
        cboPrinter->setEnabled(false);
    } else {
        // A printer object without a name falls back to the system's default printer. A name that
        // is not in the list gives -1, which becomes the first entry.
        cboPrinter->setCurrentIndex(std::max<int>(
            0,
            int(names.indexOf(current.isEmpty() ? QPrinterInfo::defaultPrinterName() : current))));
    }
    auto* printerForm = new QFormLayout(printerBox);
    printerForm->addRow(QStringLiteral("名前(&N):"), cboPrinter);

    auto* paperBox = new QGroupBox(QStringLiteral("用紙"), this);
    cboPaper = new QComboBox(paperBox);
    cboPaper->setObjectName(QStringLiteral("cboPaper"));
    auto* paperForm = new QFormLayout(paperBox);
    paperForm->addRow(QStringLiteral("サイズ(&Z):"), cboPaper);

    auto* orientationBox = new QGroupBox(QStringLiteral("印刷の向き"), this);
    optOrientation[0] = new QRadioButton(QStringLiteral("縦(&O)"), orientationBox);
    optOrientation[1] = new QRadioButton(QStringLiteral("横(&A)"), orientationBox);
    optOrientation[0]->setObjectName(QStringLiteral("optOrientation_0"));
    optOrientation[1]->setObjectName(QStringLiteral("optOrientation_1"));
    auto* orientationLayout = new QVBoxLayout(orientationBox);
    for (QRadioButton* option : optOrientation)
        orientationLayout->addWidget(option);
    // Index 0 is upright and 1 is lying; accept() reads the buttons by the same indexes.
    const bool lying = printer.pageLayout().orientation() == QPageLayout::Landscape;
    optOrientation[lying ? 1 : 0]->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lower = new QHBoxLayout;
    lower->addWidget(paperBox, 1);
    lower->addWidget(orientationBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addLayout(lower);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The first fill is called directly, after the printer box has its entry; the signal is
    // connected afterwards, so filling that box does not fill the papers early.
    fillPapers(cboPrinter->isEnabled() ? cboPrinter->currentText() : QString());
    connect(cboPrinter, &QComboBox::currentTextChanged, this, &PrinterSetupDialog::fillPapers);
    // Centred on the screen, frame and all, as every print dialog is; Qt's
    // own placement centres the inside over the parent.
    ui::centreOnScreen(this);
}

// Lists the papers of the named printer, or the standard ones when the name is empty or the
// printer reports no sizes. The chosen id is read before the list is cleared, then looked up in
// the new list: if A4 was chosen and is the third entry now, index 2 is selected.
void PrinterSetupDialog::fillPapers(const QString& printerName)
{
    // A paper chosen before stays chosen where the other printer has it too.
    const int chosen = cboPaper->count() > 0 ? cboPaper->currentData().toInt()
                                             : int(printer_.pageLayout().pageSize().id());
    QList<QPageSize> sizes;
    if (!printerName.isEmpty())
        sizes = QPrinterInfo::printerInfo(printerName).supportedPageSizes();
    if (sizes.isEmpty()) {
        for (QPageSize::PageSizeId id : StandardPapers)
            sizes << QPageSize(id);
    }
    cboPaper->clear();
    for (const QPageSize& size : sizes) {
        // Sizes of the printer's own share the one id Custom, so an id could not tell them apart;
        // they are left out.
        if (size.id() != QPageSize::Custom)
            cboPaper->addItem(size.name(), int(size.id()));
    }
    int index = cboPaper->findData(chosen);
    // This holds on the first fill at most, when the id comes from the printer itself. List
    // entries never carry Custom, and the entry added here carries KeepPaper.
    if (index < 0 && chosen == int(QPageSize::Custom)) {
        cboPaper->addItem(printer_.pageLayout().pageSize().name(), KeepPaper);
        index = cboPaper->count() - 1;
    }
    // A paper the new printer lacks gives -1, and the first entry is taken instead.
    cboPaper->setCurrentIndex(std::max(0, index));
}

// Writes the choice to the printer, the printer name first, so that paper and orientation are
// applied to the newly chosen device.
void PrinterSetupDialog::accept()
{
    const QString name = cboPrinter->isEnabled() ? cboPrinter->currentText() : QString();
    // The same name in other letter case counts as the same printer, and it is not selected again.
    if (!name.isEmpty() && name.compare(printer_.printerName(), Qt::CaseInsensitive) != 0)
        printer_.setPrinterName(name);
    const int paper = cboPaper->currentData().toInt();
    // KeepPaper is no page size id and must not be cast to one; skipping the call leaves the
    // printer's own size in place.
    if (paper != KeepPaper)
        (void)printer_.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
    (void)printer_.setPageOrientation(optOrientation[1]->isChecked() ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait);
    // The base class closes the dialog with the Accepted result, once the printer has been
    // written.
    QDialog::accept();
}
