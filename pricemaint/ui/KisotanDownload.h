#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The labour-price download without its window: the list of published sets
// (kisotan.inf) and the write of one set's labour prices into a basic
// unit-price table (Tan.ktd, a search file *.kts or any file of that form).
namespace KisotanDownload {

// One published set: the two items of its line in kisotan.inf, shown in the
// list and, in this order, the two path segments of its address.
struct RoumuSet
{
    QString item1;
    QString item2;
};

// Reads kisotan.inf (code page 932, items separated by commas or line ends,
// texts in double quotes) two items a set. 0, or the error number with its
// description: 62 for an odd number of items, -1 for an item that could
// leave its place in the address; sets is empty on any error.
[[nodiscard]] int ReadList(const QString& path, QList<RoumuSet>& sets, QString& description);

// The path of the set's Tan.ktd below the server.
[[nodiscard]] QStringList Segments(const RoumuSet& set);

struct [[nodiscard]] WriteResult
{
    int status = 0;    // 0 written, else an error number or -1
    QString message;   // the whole message to show on failure
    int count = 0;     // rows written on success
    [[nodiscard]] bool ok() const { return status == 0; }
};

// Writes the labour prices (rows of D_基礎単価 whose コード begins with "T")
// of the downloaded database into the target, in one transaction: the 単価
// of each code in the current generation (単価管理番号 0) is set, and the row
// is added with all ten fields when the target has no row of that code and
// 単価管理番号. Both files open with the shared password; the downloaded one
// as a file from outside. Nothing is written unless every labour row carries
// a number as its price. progress(done, total) follows the rows.
WriteResult WriteRoumu(const QString& downloaded, const QString& target,
                       const std::function<void(int, int)>& progress = {});

} // namespace KisotanDownload
