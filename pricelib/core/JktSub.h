#pragma once

#include "platform/vb/Currency.h"

#include <QList>
#include <QString>

namespace db {
class Database;
}

// The machine-loss table 損料算定表 of a conditional unit-price database, held
// in memory while the explorer is open, and the machine-loss value of a code.
namespace JktSub {

struct SonryoRec
{
    QString code;
    QString kikaiMei;
    QString kikaku;
    QString tani;
    bool haisyutu = false;
    float kw = 0;
    float ps = 0;
    float situryo = 0;
    qint32 kisoKakaku = 0;
    float siyoNensu = 0;
    qint32 untenJikan = 0;
    qint32 untenNissu = 0;
    qint32 kyoyoNissu = 0;
    // 0 per operating hour, 1 per operating day, 2 per service day.
    qint32 hiKubun = 0;
    qint32 unten1JikanSonryo = 0;
    qint32 kyoyo1NichiSonryo = 0;
    qint32 unten1JikanKansan = 0;
    qint32 kyoyo1NichiKansan = 0;
    QString tekiyo;
    float keiyu = 0;
    float denryoku = 0;
    float gasoline = 0;
};

// Empties the table and fills it in ascending コード. A table that cannot be
// read is the caller's error (the engine's text in msg, false); a column a
// database lacks reads as empty or 0.
[[nodiscard]] bool LoadSonryoTable(db::Database& database, QString& msg);
// The rows of 損料算定表 in ascending コード, read as LoadSonryoTable reads
// them, for a holder of its own (the conditional unit prices keep theirs).
[[nodiscard]] bool ReadSonryoRows(db::Database& database, QList<SonryoRec>& records, QString& msg);
// Empties the table (an explorer opened without a conditional database).
void ClearSonryoTable();
[[nodiscard]] const QList<SonryoRec>& SonryoTable();

// The machine-loss value of a code for a unit kind (0 "ｈ", 1 "日",
// 2 "供用日") with the correction factors q and r (0 and 0: the converted
// value of the table). 0 with the reason in message when there is none.
[[nodiscard]] vb::Currency GetSonryo(const QString& code, qint32 unitKind, double q, double r,
                                     QString& message);
// Rounded half up to n significant digits of the integer part. A value of 0
// or less has no digits to count and is returned as it is. Overflow when
// Currency cannot hold it.
[[nodiscard]] vb::Result<vb::Currency> RoundSignificant(double value, qint32 n);

} // namespace JktSub
