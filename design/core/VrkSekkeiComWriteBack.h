#pragma once

#include <QList>
#include <QString>

class CVrkSekkei;

// Write-back of the job's unit prices of the current design side
// (Sekkeikubun) into the unit-price databases of the job's folders: basic
// unit prices by cost item and market unit prices into D_基礎単価 of Tan.ktd,
// machine-loss prices into 損料算定表 of Tan.jkd. Whether the user may write
// into folders inside the program folder is the caller's decision.
//
// Only the current generation of a basic unit price (単価管理番号 0) is
// written, and codes match exactly, as the library reads them. A price that
// is no number is passed over rather than written over the stored one. The
// writes to one database are one transaction: a failure leaves the database
// as it was.
namespace VrkSekkeiCom {

// Runs the write-backs whose switch is 1, in this order: basic unit prices of
// cost item "01" 資材, "02" 労務費, "04" 機械･損料, "03" 外注費, "00" その他,
// market unit prices, machine-loss prices. All writes to Tan.ktd are one
// transaction and all writes to Tan.jkd another, kept only once every step
// has succeeded: a failing step leaves both databases as they were. 0, or
// the first failure's result after its message.
[[nodiscard]] int UpdateJobTanka(const CVrkSekkei& document, int shizai, int romu, int kikai,
                                 int gaicyu, int sonota, int shijo, int jktSonryo);

// One price to write back: a code of D_基礎単価, or a machine of 損料算定表
// with the unit its price is for.
struct TankaLine
{
    QString code;
    QString unit;
    QString price;
};

// Prices given one by one rather than taken from the document: basic unit
// prices (failures titled "基礎単価更新"), then market unit prices ("市場単価
// 更新"), both into Tan.ktd, then machine-loss prices ("条件単価の機械損料更新")
// into Tan.jkd, each line written as UpdateKisoTankaInDB and
// UpdateSonryoKansanInDB write it. The transactions and results are those of
// UpdateJobTanka: a failing line leaves both databases as they were, and a
// database is opened only when a line is to be written into it.
struct NewTanka
{
    QList<TankaLine> kiso;
    QList<TankaLine> shijo;
    QList<TankaLine> sonryo;
};
[[nodiscard]] int UpdateNewTanka(const CVrkSekkei& document, const NewTanka& lines);

// Every job basic unit price of the side whose cost item is himoku ("00" to
// "04"), in collection order. Shows its failure (title "基礎単価更新").
[[nodiscard]] int UpdateKisoTankaByHimoku(const CVrkSekkei& document, const QString& himoku);

// The side's price of every sheet that names a market unit price
// (ShijoTankaCode), folder by folder, a folder's sheets before its
// sub-folders. Shows its failure (title "市場単価更新").
[[nodiscard]] int UpdateShijoTanka(const CVrkSekkei& document);

// The machine-loss rows ("QS" codes) of the side's job construction unit
// prices: each code and unit (unit compared without regard to case and
// width) gets the highest price any row carries. Shows its failure (title
// "条件単価の機械損料更新").
[[nodiscard]] int UpdateJktSonryo(const CVrkSekkei& document);

// Sets 単価 of the code's current record in Tan.ktd of the folder to the
// price in FormatNum form. A code the database lacks writes nothing and
// gives 0. -2 when the database does not open; otherwise 0 or the database
// error number, with the text in message. Shows nothing.
[[nodiscard]] int UpdateKisoTankaInDB(const QString& kisotanfol, const QString& code,
                                      const QString& price, QString& message);

// Sets the converted machine-loss values of the code in 損料算定表 of Tan.jkd
// of the folder: 供用1日換算値 when the unit holds "日", 運転1時間換算値 when it
// holds "時" or "h" (without regard to case and width; both can apply). The
// columns are whole numbers, so the price is rounded half to even. Results as
// UpdateKisoTankaInDB.
[[nodiscard]] int UpdateSonryoKansanInDB(const QString& corvanfol, const QString& code,
                                         const QString& unit, const QString& price,
                                         QString& message);

// The same for many lines, all in one transaction of the folder's database:
// the first failing line leaves it as it was and gives its result.
[[nodiscard]] int UpdateKisoTankaInDB(const QString& kisotanfol, const QList<TankaLine>& lines,
                                      QString& message);
[[nodiscard]] int UpdateSonryoKansanInDB(const QString& corvanfol, const QList<TankaLine>& lines,
                                         QString& message);

} // namespace VrkSekkeiCom
