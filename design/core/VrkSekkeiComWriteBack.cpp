/*
 * Writes unit prices from a design document, or from given lists, back into the basic price and
 * condition price databases. Most entry points create a Target per database, walk the document or
 * list, call ready before each write and commit at the end; a failure on the way returns before
 * the commit. The single-price functions open, write and finish without a Target. Document-based
 * updates report failures in a message box, while the InDB functions hand the text back to their
 * caller.
 */
#include "design/core/VrkSekkeiComWriteBack.h"

#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"
#include "platform/vb/VbNumber.h"

#include <algorithm>
#include <optional>

namespace VrkSekkeiCom {

namespace {

constexpr int KindJkd = 11;
constexpr int KindKtd = 13;

// Separates the statement of what failed from the detail that follows it.
const QString BlankLines = QStringLiteral("\r\n\r\n");

// The price a text spells, thousands separators allowed; none for an empty
// or non-numeric text, which must never reach a stored price.
std::optional<double> priceOf(const QString& text)
{
    if (!vb::IsNumeric(text))
        return std::nullopt;
    // Passing IsNumeric does not guarantee a conversion, so the result is checked again. A text
    // such as "1,250" gives 1250.
    const vb::Result<double> value = vb::CDbl(text);
    if (!value)
        return std::nullopt;
    return value.value();
}

// One unit-price database opened on the first write, with one transaction
// around every write made through it.
class Target
{
public:
    // Opens nothing. A run that finds nothing to write therefore never needs the database to be
    // there.
    Target(int kind, QString folder, QString refusal)
        : kind_(kind), folder_(std::move(folder)), refusal_(std::move(refusal))
    {}

    // The open database in its transaction; -2 or the error number otherwise.
    [[nodiscard]] int ready(QString& message)
    {
        // The active transaction marks the target as ready, which makes it cheap to call this
        // before every write.
        if (transaction_.isActive())
            return 0;
        QString description;
        if (VrkDBIO::OpenDB(kind_, folder_, QString(), database_, description) != 0) {
            message = refusal_ + BlankLines + description;
            return -2;
        }
        auto transaction = database_.transaction();
        if (!transaction) {
            message = transaction.error().text;
            // Closed again so that the target is back in its unopened state and no connection
            // stays without its transaction.
            database_.close();
            return transaction.error().number;
        }
        transaction_ = std::move(*transaction);
        return 0;
    }

    // Meaningful only after ready has returned 0; before that the database is not open.
    [[nodiscard]] db::Database& database() { return database_; }

    // Keeps what was written; 0 when nothing was opened.
    [[nodiscard]] int commit(QString& message)
    {
        // No write was prepared, so there is nothing to keep and this counts as success.
        if (!transaction_.isActive())
            return 0;
        const db::Error error = transaction_.commit();
        if (!error.ok()) {
            message = error.text;
            return error.number;
        }
        database_.close();
        return 0;
    }

private:
    int kind_;
    QString folder_;
    QString refusal_;
    db::Database database_;
    // Declared after the database on purpose of lifetime: members are destroyed in reverse order,
    // so the transaction ends before the connection it belongs to.
    db::Transaction transaction_;
};

Target basicTarget(const CVrkSekkei& document)
{
    return Target(KindKtd, document.Title.kisotanfol,
                  QStringLiteral("基礎単価ファイルが開けません"));
}

Target lossTarget(const CVrkSekkei& document)
{
    return Target(KindJkd, document.Title.corvanfol,
                  QStringLiteral("条件単価ファイルが開けません"));
}

// Returns 0 for a price that is empty or not numeric, leaving the stored price alone. A code the
// table does not have is no error either: the UPDATE matches no row and nothing is inserted.
int writeKisoTanka(db::Database& database, const QString& code, const QString& price,
                   QString& message)
{
    const std::optional<double> value = priceOf(price);
    if (!value)
        return 0;
    // Older generations of the price (単価管理番号 above 0) are the library's
    // record of past prices and stay as they are.
    const db::Error error =
        database.execute(QStringLiteral("UPDATE \"D_基礎単価\" SET \"単価\" = ?1 "
                                        "WHERE \"単価管理番号\" = 0 AND \"コード\" = ?2"),
                         {VrkKiteiDec::FormatNum(*value), code});
    if (!error.ok()) {
        message = error.text;
        return error.number;
    }
    return 0;
}

// Both texts are folded the same way before the search, and the part may stand anywhere in the
// unit.
bool unitHolds(const QString& unit, QStringView part)
{
    return text::foldForCompare(unit).contains(text::foldForCompare(part));
}

int writeSonryoKansan(db::Database& database, const QString& code, const QString& unit,
                      const QString& price, QString& message)
{
    const std::optional<double> value = priceOf(price);
    if (!value)
        return 0;
    // The unit decides which columns get the price. 供用日 fills the daily value, 時間 or h the hourly
    // one, and a unit holding both signs fills both from the same parameter.
    QStringList columns;
    if (unitHolds(unit, u"日"))
        columns << QStringLiteral("\"供用1日換算値\" = ?1");
    if (unitHolds(unit, u"時") || unitHolds(unit, u"h"))
        columns << QStringLiteral("\"運転1時間換算値\" = ?1");
    // A unit that is neither daily nor hourly has no column here, so the price is skipped and
    // counts as success.
    if (columns.isEmpty())
        return 0;
    // The columns hold whole numbers, as the original engine's Long fields
    // did: a fraction is rounded half to even, as assigning it to one was.
    const vb::Result<qint32> whole = vb::CLng(*value);
    // Half to even turns 2.5 into 2 and 3.5 into 4. A value beyond the 32-bit range, above
    // 2147483647, is reported as an error and not written.
    if (!whole) {
        message = vb::errorDescription(whole.error());
        return vb::errorNumber(whole.error());
    }
    const db::Error error = database.execute(QStringLiteral("UPDATE \"損料算定表\" SET %1 "
                                                            "WHERE \"コード\" = ?2")
                                                 .arg(columns.join(QStringLiteral(", "))),
                                             {whole.value(), code});
    if (!error.ok()) {
        message = error.text;
        return error.number;
    }
    return 0;
}

// The walk's failure as the user sees it: a database that does not open
// speaks for itself, anything else is introduced by the walk.
int shown(int result, const QString& message, const QString& failure, const QString& title)
{
    if (result == 0)
        return 0;
    // The code -2 marks a database that did not open; its message already says so. The result is
    // returned unchanged so that callers can show and return in one step.
    MsgBox(result == -2 ? message : failure + BlankLines + message, vbCritical, title);
    return result;
}

// This and the two functions below it differ only in their wording. A result of 0 passes through
// without a message box, so a commit result can be handed in directly.
int basicFailure(int result, const QString& message)
{
    return shown(result, message, QStringLiteral("基礎単価が更新できませんでした"),
                 QStringLiteral("基礎単価更新"));
}

int marketFailure(int result, const QString& message)
{
    return shown(result, message, QStringLiteral("市場単価が更新できませんでした"),
                 QStringLiteral("市場単価更新"));
}

int lossFailure(int result, const QString& message)
{
    return shown(result, message, QStringLiteral("条件単価の機械損料が更新できませんでした"),
                 QStringLiteral("条件単価の機械損料更新"));
}

// Every value other than 1 is treated as the Gen side.
bool onChangedSide(const CVrkSekkei& document)
{
    return document.Sekkeikubun == 1;
}

int basicByHimoku(Target& target, const CVrkSekkei& document, const QString& himoku)
{
    const QList<CVrkKisoTan>& side =
        onChangedSide(document) ? document.KisoTanHen : document.KisoTanGen;
    // Entries are written in list order, so of two entries with the same code the later one stays.
    // Without a matching entry the database is not opened.
    for (const CVrkKisoTan& entry : side) {
        if (entry.kisotan.HimokuCode != himoku)
            continue;
        QString message;
        int result = target.ready(message);
        if (result == 0)
            result =
                writeKisoTanka(target.database(), entry.kisotan.CODE, entry.kisotan.tanka, message);
        if (result != 0)
            return basicFailure(result, message);
    }
    return 0;
}

int marketInFolder(Target& target, const CVrkFol& folder, bool changedSide)
{
    for (const CVrkTanka& sheet : folder.tanka) {
        // A sheet without a market price code has no library row to update.
        if (sheet.ShijoTankaCode.isEmpty())
            continue;
        QString message;
        int result = target.ready(message);
        if (result == 0)
            result = writeKisoTanka(target.database(), sheet.ShijoTankaCode,
                                    changedSide ? sheet.Hen.tanka : sheet.Gen.tanka, message);
        // The message is shown here, at the level where the write failed. The callers above only
        // pass the number on, so the user sees it once.
        if (result != 0)
            return marketFailure(result, message);
    }
    for (const CVrkFol& sub : folder.fol) {
        if (const int result = marketInFolder(target, sub, changedSide); result != 0)
            return result;
    }
    return 0;
}

int market(Target& target, const CVrkSekkei& document)
{
    for (const CVrkFol& folder : document.fol) {
        if (const int result = marketInFolder(target, folder, onChangedSide(document)); result != 0)
            return result;
    }
    return 0;
}

int machineLoss(Target& target, const CVrkSekkei& document)
{
    struct Written
    {
        QString code;
        QString unit;
        double price;
    };
    // Remembers the highest price written so far for each pair of code and unit, since one machine
    // can appear in many rows at different prices. Prices of 1200, 1000 and 1500 for one pair
    // write 1200, skip 1000 and then overwrite with 1500.
    QList<Written> written;
    const QList<CVrkSekouTan>& side =
        onChangedSide(document) ? document.SekouTanHen : document.SekouTanGen;
    for (const CVrkSekouTan& entry : side) {
        for (const CGyo& row : entry.Sekou.gyo) {
            // Only rows of code kind 4 are written back as machine losses.
            if (VrkSubFromVrk4::GetCodeKind(row.CODE) != 4)
                continue;
            const std::optional<double> price = priceOf(row.tanka);
            // Tested before ready, so rows without a usable price neither open the database nor
            // enter the list.
            if (!price)
                continue;
            auto known = std::find_if(written.begin(), written.end(), [&](const Written& w) {
                return w.code == row.CODE && text::equalsText(w.unit, row.Tani);
            });
            if (known != written.end()) {
                // Equal prices are skipped as well, which saves a repeated write. Comparing the
                // other way round would leave the lowest price in the library.
                if (known->price >= *price)
                    continue;
                known->price = *price;
            } else {
                written.append({row.CODE, row.Tani, *price});
            }
            QString message;
            int result = target.ready(message);
            if (result == 0)
                result =
                    writeSonryoKansan(target.database(), row.CODE, row.Tani, row.tanka, message);
            if (result != 0)
                return lossFailure(result, message);
        }
    }
    return 0;
}

// Leaves the message to its caller instead of showing it, which lets both the dialog-based and the
// silent update use it.
int kisoLines(Target& target, const QList<TankaLine>& lines, QString& message)
{
    for (const TankaLine& line : lines) {
        int result = target.ready(message);
        if (result == 0)
            result = writeKisoTanka(target.database(), line.code, line.price, message);
        if (result != 0)
            return result;
    }
    return 0;
}

// Unlike machineLoss, this keeps no highest price: lines are written in the given order, and a
// later line for the same code and column replaces an earlier one.
int sonryoLines(Target& target, const QList<TankaLine>& lines, QString& message)
{
    for (const TankaLine& line : lines) {
        int result = target.ready(message);
        if (result == 0)
            result =
                writeSonryoKansan(target.database(), line.code, line.unit, line.price, message);
        if (result != 0)
            return result;
    }
    return 0;
}

// For a single write, which needs no transaction to keep several together. The database is opened
// even if the price later proves unusable, so a missing file is reported in that case too.
template <typename Write>
int writeOnce(int kind, const QString& folder, const QString& refusal, QString& message,
              Write write)
{
    message.clear();
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(kind, folder, QString(), database, description) != 0) {
        message = refusal + BlankLines + description;
        return -2;
    }
    return write(database);
}

} // namespace

// Each switch counts as on only when it is exactly 1. The basic prices and the market prices share
// one target and thus one transaction; the machine losses have their own.
int UpdateJobTanka(const CVrkSekkei& document, int shizai, int romu, int kikai, int gaicyu,
                   int sonota, int shijo, int jktSonryo)
{
    Target basic = basicTarget(document);
    Target loss = lossTarget(document);
    // The table order is the write order, and it is 04 before 03. Each code is compared with an
    // entry's HimokuCode as exact text.
    const struct
    {
        int on;
        const char* himoku;
    } items[] = {{shizai, "01"}, {romu, "02"}, {kikai, "04"}, {gaicyu, "03"}, {sonota, "00"}};
    for (const auto& item : items) {
        if (item.on != 1)
            continue;
        if (const int result = basicByHimoku(basic, document, QString::fromLatin1(item.himoku));
            result != 0)
            return result;
    }
    // Runs after the basic prices, so where both name the same code the market price is the one
    // that stays.
    if (shijo == 1) {
        if (const int result = market(basic, document); result != 0)
            return result;
    }
    if (jktSonryo == 1) {
        if (const int result = machineLoss(loss, document); result != 0)
            return result;
    }
    QString message;
    // Nothing is committed until every requested walk has succeeded. The basic database goes
    // first; if its commit fails, the other one is not attempted.
    if (const int result = basic.commit(message); result != 0)
        return basicFailure(result, message);
    // The message is passed by reference, so the text that commit puts into it is there when
    // lossFailure reads it.
    return lossFailure(loss.commit(message), message);
}

int UpdateNewTanka(const CVrkSekkei& document, const NewTanka& lines)
{
    Target basic = basicTarget(document);
    Target loss = lossTarget(document);
    QString message;
    if (const int result = kisoLines(basic, lines.kiso, message); result != 0)
        return basicFailure(result, message);
    // Market lines go to the same table through the same target as the basic ones. Only the
    // wording of the failure differs.
    if (const int result = kisoLines(basic, lines.shijo, message); result != 0)
        return marketFailure(result, message);
    if (const int result = sonryoLines(loss, lines.sonryo, message); result != 0)
        return lossFailure(result, message);
    if (const int result = basic.commit(message); result != 0)
        return basicFailure(result, message);
    return lossFailure(loss.commit(message), message);
}

// Updates the entries of one HimokuCode in a transaction of its own, independent of the switches
// of UpdateJobTanka.
int UpdateKisoTankaByHimoku(const CVrkSekkei& document, const QString& himoku)
{
    Target basic = basicTarget(document);
    if (const int result = basicByHimoku(basic, document, himoku); result != 0)
        return result;
    QString message;
    return basicFailure(basic.commit(message), message);
}

int UpdateShijoTanka(const CVrkSekkei& document)
{
    Target basic = basicTarget(document);
    if (const int result = market(basic, document); result != 0)
        return result;
    QString message;
    return marketFailure(basic.commit(message), message);
}

int UpdateJktSonryo(const CVrkSekkei& document)
{
    Target loss = lossTarget(document);
    if (const int result = machineLoss(loss, document); result != 0)
        return result;
    QString message;
    return lossFailure(loss.commit(message), message);
}

// Writes one price and returns the failure text in message, without a dialog. For several prices
// the list version below opens the database once.
int UpdateKisoTankaInDB(const QString& kisotanfol, const QString& code, const QString& price,
                        QString& message)
{
    return writeOnce(
        KindKtd, kisotanfol, QStringLiteral("基礎単価ファイルが開けません"), message,
        [&](db::Database& database) { return writeKisoTanka(database, code, price, message); });
}

int UpdateSonryoKansanInDB(const QString& corvanfol, const QString& code, const QString& unit,
                           const QString& price, QString& message)
{
    return writeOnce(KindJkd, corvanfol, QStringLiteral("条件単価ファイルが開けません"), message,
                     [&](db::Database& database) {
                         return writeSonryoKansan(database, code, unit, price, message);
                     });
}

// All lines share one transaction, and the first failure returns before the commit. An empty list
// returns 0 without opening anything.
int UpdateKisoTankaInDB(const QString& kisotanfol, const QList<TankaLine>& lines, QString& message)
{
    message.clear();
    Target target(KindKtd, kisotanfol, QStringLiteral("基礎単価ファイルが開けません"));
    if (const int result = kisoLines(target, lines, message); result != 0)
        return result;
    return target.commit(message);
}

int UpdateSonryoKansanInDB(const QString& corvanfol, const QList<TankaLine>& lines,
                           QString& message)
{
    message.clear();
    Target target(KindJkd, corvanfol, QStringLiteral("条件単価ファイルが開けません"));
    // Leaves before the commit on the first failing line. The lines written until then are not
    // committed on their own.
    if (const int result = sonryoLines(target, lines, message); result != 0)
        return result;
    return target.commit(message);
}

} // namespace VrkSekkeiCom
