#pragma once

#include "platform/vb/VbResult.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CHimoku.h"
#include "pricelib/core/TanRecordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QObject;

namespace db {
class Database;
class Statement;
} // namespace db

// A construction unit price (施工単価): its header in D_施工単価H of Tan.std,
// its rows in row order and the cost-item totals of the header. Values are
// text as the user or a formatter wrote them. Record operations return 0, -1
// or the database error number (3022 for a code that is taken) with the text
// in msg and show nothing.
class CSekou
{
public:
    CSekou();
    ~CSekou();
    CSekou(const CSekou&);
    CSekou& operator=(const CSekou&);
    CSekou(CSekou&&) noexcept;
    CSekou& operator=(CSekou&&) noexcept;

    // Enum_TanAttr: 1 construction; set by whoever hands the object out.
    int Attrib = 0;
    qint32 KanriNo = 0;
    QString CODE;
    QString Kubun;
    QString Name;
    QString kikaku;
    QString Tani;
    // Base quantity (基準数量) the rows refer to.
    QString amount;
    // Unit price: total divided by the base quantity.
    QString tanka;
    QString total;
    QString Tekiyou;
    QString memo;
    QString saibetu;
    bool JkSFlag = false;
    // The rows in row order; index 0 is row 1.
    QList<CGyo> gyo;
    // Kept in memory only.
    QString siki;
    // Cost-item totals "00" to "04", computed by CalcHimoku; never stored.
    CHimokuSet Himokus = makeHimokus();
    QString Saimoku;
    // Daily production quantity (標準数量).
    QString SekouRyou;
    QString FmtPath;
    QString CIni;

    TanRecordset rs;
    QString msg;

    [[nodiscard]] db::Database* db() const { return db_; }
    void setDb(db::Database* database);

    [[nodiscard]] int OpenDB(const QString& fname);
    // Adds 使用フラグ when the header table lacks it, then opens it whole.
    [[nodiscard]] int OpenTable();
    // The header of the code in one generation; -1 when there is none.
    [[nodiscard]] int QueryCode(const QString& code, qint32 kanriNo = 0);
    // The records of the code in every generation; -1 when no generation
    // holds it. The code is bound, never part of the statement.
    [[nodiscard]] int QueryCodeAnyGeneration(const QString& code);
    // Headers of one generation whose classification begins with the text
    // (all for ""), by code; -1 when there are none.
    [[nodiscard]] int QueryBunrui(const QString& bunruiPrefix, qint32 kanriNo = 0);
    // The records of one generation whose code begins with the letter, by
    // code; -1 when there are none.
    [[nodiscard]] int QueryLetter(QChar letter, qint32 kanriNo = 0);
    // Inserts the header properties as a new record (rows are not written).
    [[nodiscard]] int Add();
    // Writes the header properties over the current record of rs.
    [[nodiscard]] int Update();
    // Add on the given database, whatever database the object uses; a
    // failure's text goes to error instead of msg.
    [[nodiscard]] int insertInto(db::Database& database, QString& error) const;
    // Writes the header properties over the stored record of the object's
    // generation and code, looked up by that key and not through rs; -1 with
    // error left alone when there is none.
    [[nodiscard]] int replaceIn(db::Database& database, QString& error) const;
    [[nodiscard]] int GetData();
    [[nodiscard]] int Move(qint32 KeyKanriNo, const QString& KeyCode);

    // Loads the current construction unit price of the code with its rows and
    // cost-item totals; rs is left closed. On failure gyo is left empty.
    [[nodiscard]] bool GetTanka(const QString& code);

    // Why the price of row index (0-based), a row priced by its own figure
    // (a machine rental, a free row, or any row where nothing is re-read),
    // cannot be used: it is no number or too large. Empty when it reads as a
    // number (an empty price is 0) and for a row that takes no price of its
    // own: a comment row, or one whose amount formula gives its price. where
    // names what holds the unit price ("施工単価データ（Tan.std）").
    [[nodiscard]] QString rowPriceUnusable(const QString& where, qsizetype index) const;
    // Why a figure of row index (0-based) cannot be used: field names it
    // ("金額"), error says why (no number, or too large).
    [[nodiscard]] QString rowFigureUnusable(const QString& where, qsizetype index,
                                            const QString& field, vb::Error error) const;

    [[nodiscard]] static bool ut_IsFields(db::Database* database, const QString& table,
                                          const QString& field);
    [[nodiscard]] bool fncAddSumFiled(const QString& table, const QString& field, int fieldType);

    void InitHimoku();
    // Header cost items = the sums of the rows' items; with no rows they stay
    // "". False, with every header item "", field naming the item
    // ("費目「資材」の金額") and error saying why, when a row's item is no number
    // or a sum cannot be held: a split that left a row out would pass for the
    // whole.
    [[nodiscard]] bool CalcHimoku(QString* field = nullptr, vb::Error* error = nullptr);
    // Mode 0: head (blank becomes "A", the argument changed) + 10, 20, … in
    // nine digits; mode 1: the head + the number unpadded; any other
    // mode clears the head and returns "". The first code no generation uses;
    // "" without a database.
    [[nodiscard]] QString CreateCode(QString& Head, int Mode = 0);
    // Replaces the rows by Count new empty rows; always false.
    bool AddGyos(int Count);

    // The record as CR LF separated lines; with DispFlag 1 they go to the
    // library's debug output instead and "" is returned.
    QString DebugPrint(int DispFlag = 0) const;

    // The unit-price sheet of this price and its rows on the report format
    // wSyosikiMei of FmtPath, with the titles and page-number style of the
    // client ini CIni: previewed (flgPrev) or printed. 0 when handed on, -1
    // for more than 50 pages, else the error number after a message titled
    // "印刷".
    qint32 PrintSekou(bool flgPrev, qint32 PageDisp, qint32 FirstPageNo, qint32 FooterDisp,
                      qint32 FooterPoint_H, qint32 GouDisp, qint32 CodeDisp, qint32 Kananuki,
                      QObject* phWnd, const QString& wSyosikiMei) const;
    // The listed codes (TaishoCode 1 to Taisho_cnt) of the object's database,
    // one table row each; then the arguments of PrintSekou.
    qint32 PrintSekou1(const QStringList& TaishoCode, qint32 Taisho_cnt, bool flgPrev,
                       qint32 PageDisp, qint32 FirstPageNo, qint32 FooterDisp, qint32 FooterPoint_H,
                       qint32 GouDisp, qint32 CodeDisp, qint32 Kananuki, QObject* phWnd,
                       const QString& wSyosikiMei);
    // The check dump on the current printer (device nullptr) or onto a
    // surface; false when it could not be printed.
    bool DataPrint(QObject* device = nullptr) const;
    // The lines DataPrint prints, after the date line.
    [[nodiscard]] QStringList dataPrintLines() const;

private:
    int runQuery(const QString& sql, const QVariantList& values);
    void bindHeader(db::Statement& statement, bool withFlag) const;
    int readHeader(db::Statement& statement);

    db::Database* db_ = nullptr;
    std::shared_ptr<db::Database> ownDb_;
    TanQueryCache cache_;
};
