#pragma once

#include "platform/db/Reads.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Report formats (帳表様式): one small database per format, "<name>.Fmt" in the
// format folder, saying where the texts, data items, lines, boxes and circles
// of the cover (表紙) and of the unit-price sheets (単価表) stand, how header
// and footer look, and how the table body of every list page is built. The
// reports load the current format into gFmt before every run and lay out from
// there; the format editor saves it back.
//
// Positions and sizes are millimetres from the page's top left; font sizes
// points; colours Windows RGB values.

struct FmtText
{
    qint32 TKbn = 0; // 0 fixed text (TText), else the data item TDatMei
    QString TText;
    QString TDatMei;
    QString TName;
    float TSize = 0;
    bool TBold = false;
    bool TItalic = false;
    qint32 TColor = 0;
    qint32 THPos = 0; // 0 left, 1 centre, 2 right of TX
    float TX = 0;
    float TY = 0;
};

struct FmtGraph
{
    qint32 GKbn = 0; // 0 line, 1 rectangle, 2 circle (centre GX1, GY1, radius GR)
    float GX1 = 0;
    float GY1 = 0;
    float GX2 = 0;
    float GY2 = 0;
    float GR = 0;
    qint32 GColor = 0;
    qint32 GFillColor = 0;
    // 0 solid, 1 none, 2 横線, 3 縦線, 4 下向き斜線, 5 上向き斜線, 6 クロス, 7 網かけ
    qint32 GFillStyle = 1;
    qint32 GDrawWidth = 1;  // 1 to 5
    qint32 GDrawStyle = 0;  // 0 実線, 1 鎖線, 2 点線, 3 一点鎖線
};

struct FmtHeadFoot
{
    float HHeight = 0;
    qint32 HPos = 0;
    QString HTitleMei;
    QString TName;
    float TSize = 0;
    bool TBold = false;
    bool TItalic = false;
    qint32 TColor = 0;
};

struct FmtHyoSet1
{
    qint32 HyoujiJun = 0; // 表示順位
    QString KihonMeisyo;  // 基本名称: 名称, 規格, 単位, 数量, 単価, 金額, 摘要, メモ
    QString HyoujiMeisyo; // 表示名称
    QString TName;
    float TSize = 0;
    bool TBold = false;
    bool TItalic = false;
    qint32 TColor = 0;
    QString dName;
    float dSize = 0;
    bool dBold = false;
    bool dItalic = false;
    qint32 dColor = 0;
    qint32 KoumokuHaba = 0; // 項目幅; 0 the column is not printed
    bool GedanHyouji = false; // 下段表示
};

struct FmtHyoSet2
{
    float TX1 = 0;
    float TY1 = 0;
    float TX2 = 0;
    float TY2 = 0;
    qint32 Gyosu = 0;          // 行数
    qint32 SotowakuSenHaba = 0; // 外枠線幅
    qint32 TitleSenHaba = 0;    // タイトル線幅
    qint32 KouKasenHaba = 0;    // 項下線幅
    qint32 TaSenHaba = 0;       // 他線幅
    bool KoumokuHaikei = false; // 項目背景
    qint32 HaikeiShoku = 0;     // 背景色
    bool GoukeiGyoHyouji = false; // 合計行表示
    qint32 GoukeiGyoStyle = 0;  // 合計行スタイル
    bool NidanHyouji = false;   // ２段表示
    qint32 YousiHoukou = 1;     // 用紙方向: 1 portrait, 2 landscape
};

struct FmtRecord
{
    QList<FmtText> HyoshiText;
    QList<FmtText> TankaText;
    QList<FmtGraph> HyoshiGraph;
    QList<FmtGraph> TankaGraph;
    FmtHeadFoot Header;
    FmtHeadFoot Footer;
    // Ordered by 表示順位, the upper-line column first among equals.
    std::array<FmtHyoSet1, 8> HyoSet1;
    FmtHyoSet2 HyoSet2;
    bool WriteFailed = false;
};

// The format loaded last; every layout routine reads it.
extern FmtRecord gFmt;

namespace OstrelSub {

// The statements that make an empty format file: the eight tables with the
// columns the reports read. The shipped formats are built through them.
[[nodiscard]] QString SchemaSql();

// What is read of a format file, which may have been copied in from
// anywhere: every table and column of the format, each value no longer than
// its field holds.
[[nodiscard]] db::Reads FormatReads();

// Loads folder/name.Fmt into gFmt; 0, or the error number of the first step
// that failed. A failed load leaves gFmt as it was. The file is read as one
// from outside: one that holds a view or a trigger, lacks a table or column
// of the format or holds an overlong value is refused before anything is
// read. Reading may upgrade an older file in place (the columns 下段表示 and
// 用紙方向). The folder may end in "/" or not.
[[nodiscard]] int LoadFormat(const QString& folder, const QString& name);
// The same into a record of the caller's; the failure's text, naming the
// file and what in it failed, goes to reason when given.
[[nodiscard]] int LoadFormatInto(const QString& folder, const QString& name, FmtRecord& fmt,
                                 QString* reason = nullptr);

// The text that tells a format file that could not be read or written: what
// failed, the file, the error number and, when known, the reason in the
// engine's or the system's words.
[[nodiscard]] QString FileFailureText(const QString& what, const QString& path, int number,
                                      const QString& reason);

// Writes gFmt into folder/name.Fmt, all eight tables in one transaction: a
// failure leaves the file as it was, raises WriteFailed and shows
// "ﾃﾞｰﾀの書込みに失敗しました" with the file, the error number (61 for a
// full disk) and its text. 0, or the error number.
[[nodiscard]] int SaveFormat(const QString& folder, const QString& name);
[[nodiscard]] int SaveFormatFrom(const QString& folder, const QString& name, FmtRecord& fmt);

// The names of the "*.Fmt" files of the folder without their extension, the
// extension matched whatever its letter case; sorted.
[[nodiscard]] QStringList ListFormats(const QString& folder);

// The item names of "Hys.dat" (kind 0, cover) or "Tnh.dat" (any other kind,
// unit-price sheets) in the folder, read as code page 932; false when the file
// cannot be read.
[[nodiscard]] bool ReadDataList(const QString& folder, int kind, QStringList& lines);

} // namespace OstrelSub
