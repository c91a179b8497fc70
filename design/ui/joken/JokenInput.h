#pragma once

#include "conditional/core/ClsJKT.h"
#include "conditional/ui/JktJokenGrid.h"
#include "design/core/CVrkSekkei.h"
#include "design/ui/joken/JktSheetBuild.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class CVrkTanka;

// The state of the condition input apart from its widgets: the document and
// sheet it works for, the current table, the corrections every build uses,
// the operation rows of the last build, and the backup of the document's
// unit-price state that every tentative build is undone from.
class JokenInput
{
public:
    CVrkSekkei* sekkei = nullptr;
    // 0 工事内優先, 1 外部再取り込み.
    qint32 TankaSetteihouhou = 0;
    std::shared_ptr<ClsJKT> Corvan = std::make_shared<ClsJKT>();
    QString dbname;
    CVrkTanka* tanka = nullptr;
    // RunRoumu's two fields, then RunKikaisonryo's.
    std::array<QString, 4> corrections;
    // 2 nothing created, 1 the sheet was created.
    qint32 Status = 2;
    // Built rows (1-based) of the last build that hold operation unit prices.
    QList<qint32> untenRows;

    // The corrections of the sheet's earlier answers, or the client ini's for
    // a sheet without answers. Nothing is written.
    void seedCorrections();
    // Writes the corrections into the client ini.
    void saveCorrections() const;

    // The table of the conditional folder with its number; 0, or the read's
    // error number with the message to show.
    [[nodiscard]] static qint32 ReadTable(const QString& dbname, qint32 kno, ClsJKT& table,
                                          QString& message);

    // A build into work, a copy of the sheet; the operation prices it
    // registers stay in the document. A failure leaves the document as it
    // was and empties untenRows.
    [[nodiscard]] JktSheetBuild::Result Build(const JktBuild::Answers& answers,
                                              const JktSheetBuild::Texts& texts, CVrkTanka& work,
                                              const JktBuild::Notify& notify = {});

    // The document's unit-price state before a tentative build, and back.
    void Backup();
    void Restore();
    // The same after the whole document was recalculated on replaced
    // prices: its sides are recalculated again from the restored prices.
    // 0, or the status of the first side that failed, with its reason in
    // restoreMessage() (empty when the failure has shown its own message).
    [[nodiscard]] int RestoreRecalc();
    [[nodiscard]] const QString& restoreMessage() const { return restoreMessage_; }
    [[nodiscard]] bool hasBackup() const { return backedUp_; }

    // The answers of the dialog into the sheet: the corrections, the texts,
    // the method condition and one line per grid row.
    void StoreAnswers(CVrkTanka& target, const JktSheetBuild::Texts& texts, qint32 method,
                      const QList<JktJokenGrid::StoredLine>& lines) const;

    // The built unit price as a library construction unit price (side 0).
    [[nodiscard]] static CSekou TankaToSekou(const CVrkTanka& work);
    // The operation unit prices of the last build from side 0 of the
    // document; false when one is missing (nothing appended then).
    [[nodiscard]] bool GetUntenSekou(const CVrkTanka& work, QList<QPair<qint32, CSekou>>& out) const;

private:
    CVrkSekkei backup_;
    bool backedUp_ = false;
    QString restoreMessage_;
};
