#pragma once

#include "platform/vb/Currency.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

// Bringing the items of a 建設物価 price-book file (KbPriceBook.h) into the
// current basic unit prices (単価管理番号 0) of a unit-price set's Tan.ktd.
// Each item gets a code made from its item code ("S" and the item code in
// hexadecimal, "Z" for the market prices of class 96). 通常 adds the items
// the set lacks and reprices the ones it has; 互換ﾓｰﾄﾞ first translates item
// codes to the set's own codes through the import database's 対照TB and only
// reprices (and, if chosen, updates fields of) codes the set already has.
//
// The import database (Kbimport.inf in the program folder) is read only: its
// 単位TB gives the unit names of the file's two-character unit codes, its
// 対照TB the correspondence of item codes to own codes. The whole import is
// one transaction on the target: a failure or a cancel leaves it as it was.

// The options of 互換ﾓｰﾄﾞ, one record for the life of the process, all off at
// start; the options window changes them.
struct KbImportOptions
{
    // Update chosen fields besides the price.
    bool UpdFld = false;
    // 名称, 規格, 単位, 摘要, in this order.
    std::array<bool, 4> fields{};
    enum Field { Name = 0, Kikaku = 1, Tani = 2, Tekiyo = 3 };
};
[[nodiscard]] KbImportOptions& kbImportOptions();

// The value in upper-case hexadecimal digits without leading zeros ("0" for
// 0); the value is a non-negative whole number (a ten-digit item code).
[[nodiscard]] QString hex_ex(vb::Currency value);

// The basic unit-price code and cost item (費目) of an item code: "Z" + hex
// and "00" for class 96; else "S" + hex and the cost item of the first two
// digits of the number without its leading zeros (60-62 "04" machines, 80
// "00", 81 "02" labour, 85-95 "00", any other "01" materials).
struct KbCode
{
    QString code;
    QString himoku;
};
[[nodiscard]] KbCode kbCodeOf(QStringView itemCode);

// A field value made safe to use: Null (an invalid QVariant) becomes false
// for a Boolean column, 0 for a numeric one and "" for any other, judged by
// the column's declared type.
[[nodiscard]] QVariant chk_DbValue(const QVariant& value, const QString& declaredType);

// Which item lines an import or a count takes: every one, or those whose
// item code begins with one of the chosen major classes (two digits; at most
// 100 are used).
struct KbFilter
{
    bool all = true;
    QStringList classes;
    [[nodiscard]] bool passes(QByteArrayView line) const;
};

// Called every few thousand lines and at the end with the lines taken so
// far; returning false cancels.
using KbProgress = std::function<bool(qint64 items)>;

struct KbCountResult
{
    qint64 count = 0;
    bool cancelled = false;
    // Why the count stopped early; empty when it read the whole file.
    QString error;
};
// The item lines of the file that pass the filter (the header never does).
[[nodiscard]] KbCountResult kbCount(const QString& path, const KbFilter& filter,
                                    const KbProgress& progress = {});

enum class KbImportType { Normal, Compat };

struct KbImportRequest
{
    QString priceBook;   // the price-book file
    QString importDb;    // Kbimport.inf
    QString target;      // the set's Tan.ktd
    QString pass;        // password of both databases
    KbFilter filter;
    KbImportType type = KbImportType::Normal;
    KbImportOptions options;
};

struct KbImportResult
{
    enum class Status { Done, Failed, Cancelled };
    Status status = Status::Failed;
    // Item lines taken from the file (a repeated code counts once).
    qint64 items = 0;
    // Rows of the target added, and rows repriced (or updated).
    qint64 added = 0;
    qint64 updated = 0;
    QString error;
    [[nodiscard]] bool ok() const { return status == Status::Done; }
};
[[nodiscard]] KbImportResult kbImport(const KbImportRequest& request,
                                      const KbProgress& progress = {});
