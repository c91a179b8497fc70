#pragma once

#include "platform/vb/Currency.h"
#include "pricelib/core/JktSub.h"

#include <QList>
#include <QString>

#include <array>

namespace db {
class Database;
struct Error;
} // namespace db

// The reference tables the conditional unit prices draw on, held in memory
// for the whole process and replaced whole by each load: the machine-loss
// table, the work classification, the basic operations (基本運転) and the
// basic unit prices with their groups. Loads open the databases of the
// module's current folders (JKTEditCom::CurCorvanFol, CurKisotanFol).
//
// These tables are the conditional unit prices' own: the explorer keeps its
// machine-loss table in JktSub, whose cost rule differs.
namespace CorvanSub {

using SonryoRec = JktSub::SonryoRec;

struct KosyuBunruiRec
{
    qint32 hyojijun = 0;
    QString daiBunrui;
    QString chuBunrui;
    QString syoBunrui;
    QString saiBunrui;
};

struct KihonUntenTitleRec
{
    QString code;
    QString meisyo;
    QString kikaku;
    QString tani;
    QString tekiyo;
};

struct KihonUntenDataRec
{
    QString untenCode;
    QString tankaCode;
    QString kubun;
    QString meisyo;
    QString kikaku;
    QString tani;
    // The default quantity formula of the component.
    QString suryo;
    QString tekiyo;
};

// Fixed-width texts, left-aligned and padded with blanks, cut when longer.
struct KisoTankaRec
{
    QString code;   // 15
    QString bunrui; // 6
    QString meisyo; // 40
    QString kikaku; // 40
    QString tani;   // 10
    QString tanka;  // 15
    QString tekiyo; // 40
    QString memo;
};

struct KisoGroupEntry
{
    QString code;
    QString meisyo;
    QString kikaku;
    QString tani;
    QString tekiyo;
};

constexpr int GroupCount = 5;
constexpr int GroupLimit = 1000;

// The tables as last loaded.
[[nodiscard]] const QList<SonryoRec>& SonryoTable();
[[nodiscard]] QList<KosyuBunruiRec>& KosyuBunrui();
[[nodiscard]] const QList<KihonUntenTitleRec>& KihonUntenList();
[[nodiscard]] const QList<KisoTankaRec>& KisoTanka();
[[nodiscard]] const std::array<QList<KisoGroupEntry>, GroupCount>& KisoGroups();

// The current basic operation: its code and header, and its rows.
extern QString KihonUntenCode;
extern KihonUntenTitleRec KihonUntenTitle;
extern QList<KihonUntenDataRec> KihonUntenData;

// Loads replace their table; a database that cannot be opened leaves it
// empty, and a field that cannot be read stays empty or 0.
void LoadSonryoTable();
void LoadSonryoTable(db::Database& jkd);
void LoadKosyuBunrui();
void LoadKihonUntenList();
void LoadKisoTanka();
void LoadKisoTanka(db::Database& ktd);
// The rows of KihonUntenCode; with no database the code is cleared too.
void ReadKihonUntenData();
[[nodiscard]] bool ReadKihonUntenTitle(const QString& code, KihonUntenTitleRec& title);
// The same on an open Tan.jkd, for a build that opens it once: 0, -1 when
// there is no such operation (title), else the error number.
[[nodiscard]] qint32 ReadKihonUntenTitle(db::Database& jkd, const QString& code,
                                         KihonUntenTitleRec& title);
[[nodiscard]] qint32 ReadKihonUntenData(db::Database& jkd, const QString& code,
                                        QList<KihonUntenDataRec>& rows);

// Rewrites 工種分類 from KosyuBunrui() in one transaction, 表示順 1 to N in
// list order.
[[nodiscard]] bool WriteKosyuBunrui();
// The same with the given rows on an open Tan.jkd.
[[nodiscard]] db::Error WriteKosyuBunrui(db::Database& database, const QList<KosyuBunruiRec>& rows);
// The classification rows of an open Tan.jkd by 表示順; Null reads as empty.
[[nodiscard]] db::Error ReadKosyuBunrui(db::Database& database, QList<KosyuBunruiRec>& rows);
// Replaces title and rows of KihonUntenCode in one transaction.
[[nodiscard]] bool WriteKihonUnten();
// Deletes title and rows of the code in one transaction; false when the
// database cannot be opened or the delete failed (nothing then deleted).
[[nodiscard]] bool DeleteKihonUnten(const QString& code);
[[nodiscard]] bool ExistsKihonUntenData(const QString& code);

// Unit kinds: 0 "ｈ", 1 "日", 2 "供用日".
// The machine cost of a code with the operating correction a and the
// service correction b; 0 with the reason in message on failure (message is
// left as it was on success). Computed exactly, then rounded to three
// significant digits. A figure the cost reads that was stored as none can
// be read or held (SonryoRec::Unread) is refused by name in message, and
// refused, when given, says why (else None): no cost is made on it.
[[nodiscard]] vb::Currency CalcSonryo(const QString& code, qint32 unitKind, double a, double b,
                                      QString& message, vb::Error* refused = nullptr);
// Why CalcSonryo of the same arguments refuses a stored figure, with its
// refusal in message; None, message untouched, when it does not.
[[nodiscard]] vb::Error SonryoRefusal(const QString& code, qint32 unitKind, double a, double b,
                                      QString& message);
// Half up to n significant digits, never below whole yen; 0 or less stays.
[[nodiscard]] vb::Currency RoundSonryo(vb::Currency value, qint32 digits);

// Group 0 labour (T), 1 W90000–W9004x, 2 machines (the first 1000 machine-loss
// rows), 3 U1, 4 V; at most GroupLimit entries each.
void GroupKisoTanka();

} // namespace CorvanSub
