#pragma once

#include "platform/vb/VbResult.h"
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

// One basic unit price (基礎単価: material, labour, machine; codes S to Z) as a
// record of D_基礎単価 in Tan.ktd. The caller hands it an open database
// through setDb(); every value is text. Record operations return 0, -1 or the
// database error number (3022 for a code that is taken) with the text in msg,
// and show nothing.
class CKisotan
{
public:
    CKisotan();
    ~CKisotan();
    CKisotan(const CKisotan&);
    CKisotan& operator=(const CKisotan&);
    CKisotan(CKisotan&&) noexcept;
    CKisotan& operator=(CKisotan&&) noexcept;

    // Enum_TanAttr: 0 basic; set by whoever hands the object out.
    int Attrib = 0;
    qint32 KanriNo = 0;
    QString CODE;
    QString Kubun;
    QString Name;
    QString kikaku;
    QString Tani;
    QString tanka;
    QString Tekiyou;
    QString memo;
    bool JkSFlag = false;
    // Cost item "00" to "04" the price falls into.
    QString HimokuCode;
    QString FmtPath;
    QString CIni;

    // The current recordset of the last OpenTable or query.
    TanRecordset rs;
    // Text of the last failure; cleared by each operation.
    QString msg;

    // Borrowed; the object never closes it.
    [[nodiscard]] db::Database* db() const { return db_; }
    void setDb(db::Database* database);

    // Opens the file without a connect string and keeps it as db; a file
    // protected by a password is refused.
    [[nodiscard]] int OpenDB(const QString& fname);
    // Adds 使用フラグ when the table lacks it, then opens the whole table.
    [[nodiscard]] int OpenTable();
    // The record of the code in one generation; -1 when there is none.
    [[nodiscard]] int QueryCode(const QString& code, qint32 kanriNo = 0);
    // The records of the code in every generation; -1 when no generation
    // holds it. The code is bound, never part of the statement.
    [[nodiscard]] int QueryCodeAnyGeneration(const QString& code);
    // The records of one generation whose classification begins with the
    // given text (all for ""), by code; -1 when there are none.
    [[nodiscard]] int QueryBunrui(const QString& bunruiPrefix, qint32 kanriNo = 0);
    // The records of one generation whose code begins with the letter, by
    // code; -1 when there are none.
    [[nodiscard]] int QueryLetter(QChar letter, qint32 kanriNo = 0);
    // Inserts the properties as a new record.
    [[nodiscard]] int Add();
    // Writes the properties over the current record of rs.
    [[nodiscard]] int Update();
    // Loads the current record of rs.
    [[nodiscard]] int GetData();
    // From the start of rs, the first record of that generation and code; -1
    // when there is none.
    [[nodiscard]] int Move(qint32 KeyKanriNo, const QString& KeyCode);
    // Loads the current price of the code.
    [[nodiscard]] bool GetTanka(const QString& code);

    // Why a stored price cannot be priced, naming its code: the error of
    // vb::CheckedStoredNumber on it (no number, or too large). where names
    // what holds the price ("基礎単価データ（Tan.ktd）").
    [[nodiscard]] static QString priceUnusable(const QString& where, const QString& code,
                                               vb::Error error);
    // The same for any figure of a unit price: field names it ("合計金額").
    [[nodiscard]] static QString figureUnusable(const QString& where, const QString& code,
                                                const QString& field, vb::Error error);

    [[nodiscard]] static bool ut_IsFields(db::Database* database, const QString& table,
                                          const QString& field);
    [[nodiscard]] bool fncAddSumFiled(const QString& table, const QString& field, int fieldType);

    // The next free code head + 10, 20, … in nine digits; a blank head
    // becomes "T" (and the argument is changed). "" without a database.
    [[nodiscard]] QString CreateCode(QString& Head);

    // The record as CR LF separated lines; with DispFlag 1 they go to the
    // library's debug output instead and "" is returned.
    QString DebugPrint(int DispFlag = 0) const;

    // The listed basic unit prices (TaishoCode 1 to Taisho_cnt), one table
    // row each; then the arguments of CSekou::PrintSekou.
    qint32 PrintKisotan(const QStringList& TaishoCode, qint32 Taisho_cnt, bool flgPrev,
                        qint32 PageDisp, qint32 FirstPageNo, qint32 FooterDisp,
                        qint32 FooterPoint_H, qint32 GouDisp, qint32 CodeDisp, qint32 Kananuki,
                        QObject* phWnd, const QString& wSyosikiMei);

private:
    int runQuery(const QString& sql, const QVariantList& values);
    int readRecord(db::Statement& statement);

    db::Database* db_ = nullptr;
    std::shared_ptr<db::Database> ownDb_;
    TanQueryCache cache_;
};
