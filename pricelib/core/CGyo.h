#pragma once

#include "pricelib/core/CHimoku.h"
#include "pricelib/core/TanRecordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QObject;

namespace db {
class Database;
class Statement;
} // namespace db

// One row of a construction unit price, a record of D_施工単価G in Tan.std.
// Values are text as the user or a formatter wrote them. Record operations
// return 0, -1 or the database error number with the text in msg and show
// nothing. A copy shares the borrowed database but not the recordset.
class CGyo
{
public:
    CGyo();
    ~CGyo();
    CGyo(const CGyo&);
    CGyo& operator=(const CGyo&);
    CGyo(CGyo&&) noexcept;
    CGyo& operator=(CGyo&&) noexcept;

    int Attrib = 0;
    qint32 KanriNo = 0;
    // Code of the construction unit price the row belongs to.
    QString pCode;
    // Code of the referenced unit price; "" for a free row.
    QString CODE;
    QString Kubun;
    QString Name;
    QString kikaku;
    QString Tani;
    QString amount;
    QString tanka;
    QString total;
    QString Tekiyou;
    QString siki;
    QString memo;
    QString saibetu;
    // Base quantity of a referenced construction unit price; set by the
    // recalculation, never stored.
    QString AmountKj;
    // 費目0 … 費目4.
    CHimokuSet Himokus = makeHimokus();
    qint32 SeqNo = 0;
    qint32 gyocnt = 0;
    qint32 kbn = 0;
    qint32 siki_l = 0;
    QString FmtPath;
    QString CIni;

    TanRecordset rs;
    QString msg;

    [[nodiscard]] db::Database* db() const { return db_; }
    void setDb(db::Database* database);

    [[nodiscard]] int OpenDB(const QString& fname);
    // The whole row table.
    [[nodiscard]] int OpenTable();
    // The rows of one construction unit price, by row number; -1 when it has
    // none.
    [[nodiscard]] int QueryParent(const QString& parentCode, qint32 kanriNo = 0);
    // The rows of one generation that refer to a unit price, by parent and row
    // number; -1 when there are none.
    [[nodiscard]] int QueryReferences(const QString& code, qint32 kanriNo = 0);
    [[nodiscard]] int Add();
    // Add on the given database, whatever database the object uses; a
    // failure's text goes to error instead of msg.
    [[nodiscard]] int insertInto(db::Database& database, QString& error);
    [[nodiscard]] int Update();
    [[nodiscard]] int GetData();
    // From the start of rs, the first row of that generation and parent code.
    [[nodiscard]] int Move(qint32 KeyKanriNo, const QString& KeyCode);
    // Deletes every row of one construction unit price.
    [[nodiscard]] int Delete(qint32 kanriNo, const QString& parentCode);

    void InitHimoku();
    // For a free row or a row of a basic unit price (S to Z): the first cost
    // item with an amount, its CODE set to its index. False for other rows
    // and for rows without an amount.
    [[nodiscard]] bool GetHimoku(CHimoku& obj) const;
    // The record as CR LF separated lines; with DispFlag 1 they go to the
    // library's debug output instead and "" is returned.
    QString DebugPrint(int DispFlag = 0) const;

    // Column positions of a row query, looked up once for all its records.
    struct Columns
    {
        int index[20] = {};
        bool complete = false;
    };
    [[nodiscard]] static Columns columnsOf(db::Statement& statement);
    // The columns of a statement made from selectFields(), in their order.
    [[nodiscard]] static Columns selectedColumns();
    // "SELECT <the stored fields> FROM D_施工単価G".
    [[nodiscard]] static QString selectFields();
    // Loads the current record of a statement through resolved columns.
    [[nodiscard]] bool read(db::Statement& statement, const Columns& columns);

    // Rows of the construction unit price TaishoCode[0], picked by their codes
    // TaishoCode 1 to Taisho_cnt, on sheet pages under that price's header;
    // then the arguments of CSekou::PrintSekou.
    qint32 PrintSekouGyo(const QStringList& TaishoCode, qint32 Taisho_cnt, bool flgPrev,
                         qint32 PageDisp, qint32 FirstPageNo, qint32 FooterDisp,
                         qint32 FooterPoint_H, qint32 GouDisp, qint32 CodeDisp, qint32 Kananuki,
                         QObject* phWnd, const QString& wSyosikiMei);

private:
    int runQuery(const QString& sql, const QVariantList& values);
    // The stored fields as parameters 1 to 20, in the order of the columns.
    void bindValues(db::Statement& statement);

    db::Database* db_ = nullptr;
    std::shared_ptr<db::Database> ownDb_;
};
