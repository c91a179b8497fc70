/*
 * Edits five table names and a footer kept in VrkDec::gHyomeiFoot, with a footer history kept in
 * VrkDec::gFooterTbl. Names and footer are saved as one record that is rolled back on failure,
 * while the history is saved separately.
 */
#include "designprint/ui/frmVrkPrtHyomeiFootInp.h"

#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "design/ui/DialogParts.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "designprint/ui/PrtDialogKit.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kFooterTable = 9;

} // namespace

frmVrkPrtHyomeiFootInp::frmVrkPrtHyomeiFootInp(QWidget* parent)
    : HyomeiFootForm(5, QStringLiteral("単価表の表名"), parent)
{
    const char* const captions[] = {"設計内訳書", "一位単価", "施工単価", "共通単価", "基礎単価"};
    for (int i = 0; i < 5; ++i)
        lblHyomei[i]->setText(QString::fromUtf8(captions[i]));
    dialogparts::setHistoryRules(*cboFooter, FooterMaxBytes);
    // Enter does nothing in the footer's box, as in the title boxes.
    cboFooter->textHook().EnterKey(false);
}

void frmVrkPrtHyomeiFootInp::loadNames()
{
    // Mode 1 fills the box from the table; saveHistory uses mode 2 for the way back.
    VrkSekkeiCom::TransferHistoryList(1, VrkDec::gFooterTbl, *cboFooter, HistoryMax);
    for (int i = 0; i < 5; ++i)
        txtHyomei[i]->setText(VrkDec::gHyomeiFoot.Hyoudai[i]);
    // Set after the history is loaded, since adding items to a combo box can change its edit text.
    cboFooter->setEditText(VrkDec::gHyomeiFoot.Footer);
}

bool frmVrkPrtHyomeiFootInp::saveNames()
{
    HyomeiFootRec rec;
    for (int i = 0; i < 5; ++i)
        rec.Hyoudai[i] = txtHyomei[i]->text();
    rec.Footer = cboFooter->currentText();
    const HyomeiFootRec before = VrkDec::gHyomeiFoot;
    // saveKitei is handed no record, so the new values must be in the global before the call.
    VrkDec::gHyomeiFoot = rec;
    if (!PrtDialogKit::saveKitei(9, caption())) {
        // What every later print reads stays what the file holds.
        VrkDec::gHyomeiFoot = before;
        return false;
    }
    return true;
}

void frmVrkPrtHyomeiFootInp::saveHistory()
{
    // The history is kept whichever button closed the dialog.
    QString description;
    // The table file is written only if the transfer back into gFooterTbl returns true.
    if (VrkSekkeiCom::TransferHistoryList(2, VrkDec::gFooterTbl, *cboFooter, HistoryMax))
        (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, kFooterTable, VrkDec::gFooterTbl,
                                      description);
}
