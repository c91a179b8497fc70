/*
 * Loads and saves the program's table files, each addressed by a kind number that one constant
 * table maps to a file name and a folder. The read and write functions share one pattern: find the
 * path, clear the description, then write or read according to the mode, with a missing file
 * counted as an empty table and other failures shown in a message box. ReadAllTables runs them in
 * turn to fill the global tables of VrkDec. The remaining functions search tables already in
 * memory or check a value before it is stored in one.
 */
#include "job/core/VrkTblFileIO.h"

#include "base/core/CFolTbl.h"
#include "base/core/VrkDBIO.h"
#include "base/core/VrkFolTblFile.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/text/SeqRecord.h"
#include "platform/text/TextCompare.h"
#include "platform/text/TextFile.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/CVrkBunrui.h"

#include <algorithm>
#include <limits>

namespace VrkTblFileIO {
namespace {

// Reading and writing both depend on this count: it must match the fields TblKaishaIO streams out
// for a record and the indexes it reads back.
constexpr int kKaishaLines = 7;

struct TableFile
{
    int kind;
    const char16_t* name;
    bool system;
    const char16_t* displayName;
};

// The kinds are searched by value and not used as an index, so gaps such as the one between 18 and
// 100 do no harm. The display names of kinds 10 and 12 to 15 are the same, so a display name does
// not identify a kind.
constexpr TableFile kTables[] = {
    {1, u"Password.tb", true, u"パスワードテーブル"},
    {2, u"Tanto.tb", false, u"担当者テーブル"},
    {3, u"TaniMei.tb", false, u"単位名テーブル"},
    {4, u"Tekiyo.tb", false, u"摘要テーブル"},
    {5, u"Siki.tb", false, u"式テーブル"},
    {6, u"Kjkbn.tb", false, u"工事区分テーブル"},
    {7, u"KosyuMei.tb", false, u"工種名テーブル"},
    {8, u"Gyosya.tb", false, u"外注業者テーブル"},
    {9, u"Footer.tb", false, u"帳表フッタテーブル"},
    {10, u"word.tb", false, u"検索文字列テーブル"},
    {11, u"Kaisha.inf", false, u"団体・会社テーブル"},
    {12, u"Exteword.tb", false, u"検索文字列テーブル"},
    {13, u"KosWord.tb", false, u"検索文字列テーブル"},
    {14, u"JKTWord.tb", false, u"検索文字列テーブル"},
    {15, u"UntWord.tb", false, u"検索文字列テーブル"},
    {16, u"TanFol.inf", false, u"設定単価テーブル"},
    {17, u"code.tb", false, u"検索コードテーブル"},
    {18, u"TanFol.add", false, u"設定単価調整用"},
    {100, u"Bunrui.tb", true, u"分類テーブル"},
};

// Serves the I/O functions, which need no display name. The empty path of an unknown kind is what
// they turn into -1.
QString pathOf(int kind)
{
    QString unused;
    return GetTblPath(kind, unused);
}

int reportFailure(const text::FileResult& result, const QString& path, QString& description)
{
    description = result.error;
    MsgBox(result.error + u'\n' + path, vbExclamation, QStringLiteral("ﾃｰﾌﾞﾙﾌｧｲﾙ読み書き"));
    // Callers take 0 as success, so a failure that carries no number of its own must still come
    // back as something else.
    return result.errorNumber != 0 ? result.errorNumber : 75;
}

// Turns a text field into a number without failing: where CLng gives no value, the result is 0.
qint32 wholeField(const QString& field)
{
    return vb::CLng(vb::Val(field)).valueOr(0);
}

} // namespace

QString GetTblPath(int kind, QString& displayName)
{
    for (const TableFile& table : kTables) {
        if (table.kind != kind)
            continue;
        // Set only on a match, which leaves the caller's text alone for an unknown kind.
        displayName = QString::fromUtf16(table.displayName);
        const QString& folder = table.system ? VrkDec::gSysPath : VrkDec::gCliPath;
        return paths::locateFixedName(folder, QString::fromUtf16(table.name));
    }
    return QString();
}

int TblListIO(int mode, int kind, TblList& table, QString& description)
{
    const QString path = pathOf(kind);
    // Tested before the mode, so an unknown kind gives -1 even with a mode that would do nothing.
    if (path.isEmpty())
        return -1;
    description.clear();
    if (mode == ModeWrite) {
        const text::FileResult written = text::writeLines(path, table.Item);
        return written.ok() ? 0 : reportFailure(written, path, description);
    }
    // Any mode other than the two known ones leaves file and table alone and counts as success.
    if (mode != ModeRead)
        return 0;
    text::LinesResult read = text::readLines(path);
    // Cleared before the outcome is looked at, so neither a missing file nor a failed read leaves
    // rows of an earlier load behind.
    table.Item.clear();
    if (read.notFound()) {
        description = read.error;
        return 0;
    }
    if (!read.ok())
        return reportFailure(read, path, description);
    table.Item = std::move(read.lines);
    return 0;
}

int TblPasswordIO(int mode, int kind, TblPassword& table, QString& description)
{
    const QString path = pathOf(kind);
    if (path.isEmpty())
        return -1;
    description.clear();
    if (mode == ModeWrite) {
        QList<QList<text::SeqValue>> records;
        for (const TblPassRec& rec : table.Rec)
            records.append(
                {text::SeqValue::text(rec.PassWord), text::SeqValue::number(rec.Master)});
        const text::FileResult written = text::writeRecords(path, records);
        return written.ok() ? 0 : reportFailure(written, path, description);
    }
    if (mode != ModeRead)
        return 0;
    // Two fields make a record: the password and the Master number, in the order the write branch
    // puts them.
    const text::RecordsResult read = text::readRecords(path, 2);
    table.Rec.clear();
    if (read.notFound()) {
        description = read.error;
        return 0;
    }
    if (!read.ok())
        return reportFailure(read, path, description);
    // value() gives an empty string for a field that is not there, so a short record cannot index
    // out of range; its number then becomes 0.
    for (const QStringList& fields : read.records)
        table.Rec.append({fields.value(0), wholeField(fields.value(1))});
    return 0;
}

int TblKaishaIO(int mode, int kind, TblKaisha& table, QString& description)
{
    const QString path = pathOf(kind);
    if (path.isEmpty())
        return -1;
    description.clear();
    if (mode == ModeWrite) {
        QStringList lines;
        for (const TblKaishaRec& rec : table.Rec)
            lines << rec.Jusyo1 << rec.Jusyo2 << rec.Keiyakumei << rec.Toiawase << rec.Tanto
                  << rec.Tel << rec.Fax;
        const text::FileResult written = text::writeLines(path, lines);
        return written.ok() ? 0 : reportFailure(written, path, description);
    }
    if (mode != ModeRead)
        return 0;
    const text::LinesResult read = text::readLines(path);
    table.Rec.clear();
    if (read.notFound()) {
        description = read.error;
        return 0;
    }
    if (!read.ok())
        return reportFailure(read, path, description);
    // A file cut off within a record is refused as a whole, because the loop below reads seven
    // lines at a time without a further check. 15 lines leave a remainder of 1 and fail; 14 give
    // two records; an empty file gives none and succeeds.
    if (read.lines.size() % kKaishaLines != 0) {
        text::FileResult cutOff;
        cutOff.status = text::FileStatus::Failed;
        cutOff.errorNumber = 62;
        cutOff.error = QStringLiteral("ファイルにこれ以上データがありません。");
        return reportFailure(cutOff, path, description);
    }
    // i stands on the first line of a record, 0 and then 7 for 14 lines, so l[i + 6] is at most
    // the last line.
    for (qsizetype i = 0; i < read.lines.size(); i += kKaishaLines) {
        const QStringList& l = read.lines;
        table.Rec.append({l[i], l[i + 1], l[i + 2], l[i + 3], l[i + 4], l[i + 5], l[i + 6]});
    }
    return 0;
}

int TblFolIO(int mode, int kind, CFolTbl& table, QString& description)
{
    const QString path = pathOf(kind);
    if (path.isEmpty())
        return -1;
    description.clear();
    if (mode == ModeWrite) {
        const text::FileResult written = VrkFolTblFile::Write(path, table);
        return written.ok() ? 0 : reportFailure(written, path, description);
    }
    if (mode != ModeRead)
        return 0;
    // The table is not cleared here as in the other functions; it is handed to the reader as it
    // is. ReadAllTables passes in a new one for that reason.
    const text::FileResult read = VrkFolTblFile::Read(path, table);
    if (read.notFound()) {
        description = read.error;
        return 0;
    }
    return read.ok() ? 0 : reportFailure(read, path, description);
}

int TblBunruiRead(int kind, CVrkBunrui& bunrui, QString& description)
{
    description.clear();
    // File name and password have to be set before Read, which takes no arguments. Unlike the text
    // tables, an unknown kind is passed on as an empty path, and a failure is returned without a
    // message box.
    bunrui.Filename(pathOf(kind));
    bunrui.pass(VrkDBIO::SharedPassword());
    const db::Error error = bunrui.Read();
    description = error.text;
    return error.number;
}

int ReadAllTables()
{
    QString description;
    // Each step overwrites the result of the one before and none ends the load, so a broken file
    // does not keep the later tables from loading. Kinds 7, 12, 17 and 18 are not loaded here.
    int result = TblPasswordIO(ModeRead, 1, VrkDec::gPasswordTbl, description);
    const std::pair<int, TblList*> lists[] = {{2, &VrkDec::gTantoTbl},  {3, &VrkDec::gTaniMeiTbl},
                                              {4, &VrkDec::gTekiyoTbl}, {5, &VrkDec::gSikiTbl},
                                              {6, &VrkDec::gKjkbnTbl},  {8, &VrkDec::gGyosyaTbl},
                                              {9, &VrkDec::gFooterTbl}, {10, &VrkDec::gWordTbl}};
    for (const auto& [kind, table] : lists)
        result = TblListIO(ModeRead, kind, *table, description);
    result = TblKaishaIO(ModeRead, 11, VrkDec::gKaishaTbl, description);
    const std::pair<int, TblList*> searches[] = {
        {13, &VrkDec::gKosWordTbl}, {14, &VrkDec::gJKTWordTbl}, {15, &VrkDec::gUntWordTbl}};
    for (const auto& [kind, table] : searches)
        result = TblListIO(ModeRead, kind, *table, description);
    result = TblBunruiRead(100, VrkDec::gBunruiTbl, description);
    // The rows are read into a new table and then moved over the global one, so a second call
    // cannot mix old rows with new. The move happens after a failed read too.
    CFolTbl fresh;
    result = TblFolIO(ModeRead, 16, fresh, description);
    VrkDec::gFolTbl = std::move(fresh);
    return result;
}

QString QuotedFieldError(const QString& text, const QString& caption)
{
    if (!text.contains(u'"'))
        return QString();
    return caption + QStringLiteral("に「\"」は使用できません");
}

int FindPassword(const QString& password, const TblPassword& table)
{
    for (qsizetype i = 0; i < table.Rec.size(); ++i) {
        // The loop counts from 0 and callers count from 1, so a match at index 0 is returned as 1.
        if (table.Rec[i].PassWord == password)
            return static_cast<int>(i + 1);
    }
    return -1;
}

int FindFolNo(int no, const CFolTbl& table)
{
    for (qsizetype i = 0; i < table.gyo.size(); ++i) {
        if (table.gyo[i].no == no)
            return static_cast<int>(i + 1);
    }
    return -1;
}

qint32 NextFolNo(const CFolTbl& table)
{
    // Starting from 0 makes negative numbers count for nothing: rows 3, 7 and 5 give 8, while an
    // empty table or one holding only -2 gives 1.
    qint32 largest = 0;
    for (const CFolTblRec& rec : table.gyo)
        largest = std::max(largest, rec.no);
    // The limit is tested before adding, since overflow of a signed integer is undefined in C++.
    return largest == std::numeric_limits<qint32>::max() ? -1 : largest + 1;
}

QString FolNoAtLimitText()
{
    return QStringLiteral("番号が上限の 2147483647 に達しています");
}

int FindFolRow(const QString& corvanfol, const QString& sekotanfol, const QString& kisotanfol,
               const CFolTbl& table, QString& text)
{
    for (qsizetype i = 0; i < table.gyo.size(); ++i) {
        const CFolTblRec& rec = table.gyo[i];
        // All three folders must match in the same row. The parameter named text does not hide the
        // namespace here, because a name before :: is looked up only among namespaces and types.
        if (text::equalsText(rec.corvanfol, corvanfol) &&
            text::equalsText(rec.sekotanfol, sekotanfol) &&
            text::equalsText(rec.kisotanfol, kisotanfol)) {
            text.clear();
            return static_cast<int>(i + 1);
        }
    }
    text = QStringLiteral("名称非設定");
    return -1;
}

} // namespace VrkTblFileIO
