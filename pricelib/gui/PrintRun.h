#pragma once

#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/LibraryPrint.h"
#include "pricelib/gui/UnitPricePages.h"
#include "report/core/OstrelSub.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CGyo;
class CKisotan;
class CSekou;
class MakeMeta;

namespace Melwick {

// One print call of the library up to its pages: the format in a record of
// its own (the main program's loaded format stays as it is), the texts of the
// client ini, the pages, and the codes that were not found. Each step shows
// the message of its failure itself; what becomes of the pages is the
// caller's.
class PrintRun
{
public:
    PrintRun(const QString& fmtPath, const QString& cini, const PrintRequest& request);
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    // 0, or the loader's result after "書式を読めません".
    [[nodiscard]] int load();

    // The pages of each print member on the loaded format: 0; -1 after
    // "ページ数が多すぎます。印刷対象を減らしてください", and the pages must not
    // leave; else the error number of a look-up after its message.
    // The sheet of the construction unit price with its rows.
    [[nodiscard]] int recordSekou(const CSekou& sekou);
    // The list of the request's construction codes, each looked up through
    // sekou.
    [[nodiscard]] int recordSekou1(CSekou& sekou);
    // The sheet of the request's parent (code 0) with the rows of the codes
    // listed, looked up under that parent through gyo.
    [[nodiscard]] int recordSekouGyo(CGyo& gyo);
    // The list of the request's basic codes, each looked up through kiso.
    [[nodiscard]] int recordKisotan(CKisotan& kiso);

    [[nodiscard]] const std::vector<std::shared_ptr<MakeMeta>>& pages() const;
    // The paper of the format: 2 lying, else 1 upright.
    [[nodiscard]] int orientation() const;
    // The codes of the request that were not found, in the order met.
    [[nodiscard]] const QStringList& missingCodes() const { return missing_; }
    [[nodiscard]] const PrintRequest& request() const { return request_; }

private:
    UnitPricePages& begin(const QString& title);
    template <typename Price> int lookUp(Price& price, const QString& code);
    template <typename Price, typename PrintRow> int recordList(Price& price, PrintRow printRow);

    QString fmtPath_;
    PrintRequest request_;
    FmtRecord fmt_;
    CVrkKitei kit_;
    std::optional<UnitPricePages> pages_;
    QStringList missing_;
};

} // namespace Melwick
