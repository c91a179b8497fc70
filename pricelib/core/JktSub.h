#pragma once

#include "platform/vb/Currency.h"
#include "platform/vb/VbResult.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>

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
    // The priced figures (日区分, the annual figures, the losses and the
    // converted values) stored as none can be read or held, by column, as
    // stored: each reads as 0, and every calculation that reads it refuses
    // it by name. Empty for a record read whole.
    QHash<QString, QVariant> Unread;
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
// A figure of the record the value reads that was stored as none can be
// read or held is no missing value: message refuses it by name, and
// refused, when given, holds why (else None), for the caller to stop rather
// than keep the row's own price.
[[nodiscard]] vb::Currency GetSonryo(const QString& code, qint32 unitKind, double q, double r,
                                     QString& message, vb::Error* refused = nullptr);

// A whole-number (Long) column of the table as SQLite hands it back: Null
// and blanks of any kind are empty (0); text is read as a typed figure is;
// a number is cut to its whole part, as SQLite reads one into an integer.
// Overflow past a Long's range (Inf included), TypeMismatch for text that
// is no number.
[[nodiscard]] vb::Result<qint32> StoredWhole(const QVariant& stored);
// A stored figure no reader takes, as the database shows it: the text as
// stored, the digits of a number past the range, or Inf.
[[nodiscard]] QString StoredText(const QVariant& stored);
// The refusal of a figure of the record of code stored as none can be read
// or held (SonryoRec::Unread), naming the database, the table, the column
// and the code, as the library names a price it cannot read.
[[nodiscard]] QString StoredFigureRefusal(const QString& code, const QString& column,
                                          const QVariant& stored);
// Why the first of the columns that the record holds unread cannot be
// read (TypeMismatch) or held (Overflow), with its refusal in message; None
// when the record holds none of them unread.
[[nodiscard]] vb::Error UnreadRefusal(const SonryoRec& record,
                                      std::initializer_list<QStringView> columns, QString& message);

// The columns of 損料算定表 that a machine-loss value reads.
namespace SonryoColumn {
inline constexpr QStringView HiKubun = u"日区分";
inline constexpr QStringView UntenJikan = u"年間標準運転時間";
inline constexpr QStringView UntenNissu = u"年間標準運転日数";
inline constexpr QStringView KyoyoNissu = u"年間標準供用日数";
inline constexpr QStringView Unten1JikanSonryo = u"運転1時間損料";
inline constexpr QStringView Kyoyo1NichiSonryo = u"供用1日損料";
inline constexpr QStringView Unten1JikanKansan = u"運転1時間換算値";
inline constexpr QStringView Kyoyo1NichiKansan = u"供用1日換算値";
} // namespace SonryoColumn

// Rounded half up to n significant digits of the integer part. A value of 0
// or less has no digits to count and is returned as it is. Overflow when
// Currency cannot hold it.
[[nodiscard]] vb::Result<vb::Currency> RoundSignificant(double value, qint32 n);

} // namespace JktSub
