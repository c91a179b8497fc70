#pragma once

#include <QString>

#include <array>
#include <optional>

namespace db {
class Database;
}

// The header data of one job kept in a construction unit-price database
// (table D_基本工事情報): estimate number, dates, client, job name, site,
// work period, summary, price, tax, cost and the addressing of an estimate.
// A record is read and written through an open database; the current row is
// the one OpenTable or Move stands on, or the one Add wrote.
//
// A new record: set db, OpenTable, GetUnuseedNo (stop on -1), set KanriNo
// and the other properties, Add. An existing one: OpenTable, Move, GetData,
// change the properties (or DoModal), Update.
class CVrkKouji
{
public:
    db::Database* db = nullptr;

    qint32 KanriNo = 0;
    QString Number;
    QString Name;
    qint32 KisotanNo = 0;
    qint32 SekoutanNo = 0;
    QString MituNo;
    QString Nendo;
    QString Nen;
    QString Tuki;
    QString Hi;
    QString Hattyusya;
    QString Koujimei;
    QString KoujiBasyo;
    QString StartNen;
    QString StartTuki;
    QString StartHi;
    QString EndNen;
    QString EndTuki;
    QString EndHi;
    // Job price, tax and cost, as the text given.
    QString KoujiKakaku;
    QString Zei;
    QString KoujiHi;
    QString MituKigen;
    QString ShiharaiJouken;
    QString Bikou;
    QString Toiawasesaki;
    QString Tantousya;
    QString JushoKaisha;
    QString JushoKaisha2;
    QString Keiyakusya;
    QString tel;
    QString fax;

    // Summary lines 1 to 3 and addressee lines 1 to 2: another number reads
    // as "" and is not written.
    [[nodiscard]] QString KoujiGaiyou(qint16 No) const;
    void KoujiGaiyou(qint16 No, const QString& text);
    [[nodiscard]] QString Atesaki(qint16 No) const;
    void Atesaki(qint16 No, const QString& text);

    // Copies the current row into the properties; a field without a value
    // reads as "". 0, or -1 without a current row or when the read fails.
    int GetData();
    // Stands on the row of that management number; false when there is none
    // (the current row is then unchanged).
    bool Move(qint32 KeyKanriNo);
    // Writes the properties as a new row, which becomes the current one: 0,
    // or the database error number after its description is shown (title
    // "工事追加ｴﾗｰ").
    int Add();
    // Writes the properties over the current row: 0, -1 without a current
    // row, or the database error number.
    int Update();
    // タイトル for this record, placed at Left/Top (twips) or centred; false
    // when only Left is given, or the dialog cannot be shown.
    bool DoModal(std::optional<double> Left = {}, std::optional<double> Top = {});
    // The next free management number: 1 for an empty table, -1 when the
    // largest is 2147483647 or on a database error (its description shown,
    // title "Database Error").
    qint32 GetUnuseedNo();
    // Opens the table of db and stands on its first row; a database made
    // before the table existed gets it first. 0 or the error number.
    int OpenTable();

    // The table's columns in the order the record writes them, and its
    // definition.
    static constexpr int FieldCount = 37;
    [[nodiscard]] static QString fieldName(int index);
    [[nodiscard]] static QString createTableSql();

private:
    [[nodiscard]] std::array<QString*, FieldCount> texts();

    std::array<QString, 3> gaiyou_;
    std::array<QString, 2> atesaki_;
    std::optional<qint32> current_;
};
