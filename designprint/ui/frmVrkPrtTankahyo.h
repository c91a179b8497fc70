#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/CVrkGouParam.h"
#include "designprint/core/VrkPrtParam.h"

class CVrkSekkei;
class CVrkSekouTan;
class CVrkTanka;

// "単価表印刷": prints, previews or exports the one unit-price table an editor
// shows — a unit-price sheet (一位単価) of the design-document editor or a
// construction unit price (施工単価 or 共通単価) of the construction
// unit-price editor — from the caller's own document, through the
// design-document report with a request naming that one table. The caller
// sets the four properties and shows the window modally.
class frmVrkPrtTankahyo : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkPrtTankahyo(QWidget* parent = nullptr);

    // 1 a unit-price sheet (tanka), 2 a construction unit price (sekouTan).
    qint32 TankaType = 1;
    const CVrkSekkei* sekkei = nullptr;
    const CVrkTanka* tanka = nullptr;
    const CVrkSekouTan* sekouTan = nullptr;
    // The sheet key for type 1; the unit price's index in its side's
    // collection for type 2.
    QString DataKey;

    // The request for one table: the document's side, no cover, 設計内訳書 or
    // 基礎単価; type 1 the sheet under 一位単価; type 2 the unit price under
    // 共通単価 when its classification begins with the numbering parameters'
    // common class (gouKubun), else under 施工単価. options carries the seven
    // stored options over.
    [[nodiscard]] static PrtSekkeiParam
    BuildRequest(qint32 tankaType, const CVrkSekkei& document, const CVrkSekouTan* sekouTan,
                 const QString& dataKey, const QString& gouKubun, const PrtSekkeiParam& options);

    [[nodiscard]] const PrtSekkeiParam& request() const { return request_; }

public slots:
    void cmdPreview_Click();
    void cmdPrint_Click();
    void cmdCsv_Click();
    void cmdExcel_Click();
    void cmdOption_Click();

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    [[nodiscard]] bool buildRequest();

    CVrkGouParam gouParam_;
    PrtSekkeiParam request_;
};
