#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Database;
}

// The memos of a memo database of the previous version: MemoH (a unit
// price's code and its memo) and MemoG (a parent code, a row number and the
// row's memo).
class MemoSource
{
public:
    struct HeaderMemo
    {
        QString code;
        QString memo;
    };
    struct RowMemo
    {
        QString parentCode;
        qint32 row = 0;
        QString memo;
    };
    virtual ~MemoSource() = default;
    // Reads every memo; false with the reason in error.
    [[nodiscard]] virtual bool read(QList<HeaderMemo>& headers, QList<RowMemo>& rows,
                                    QString& error) = 0;
};
// Opens the memo database at a path; nullptr with the reason in error when
// it cannot be read.
using MemoOpener = std::function<std::unique_ptr<MemoSource>(const QString& path, QString& error)>;

// Converts the data files of the previous version into the current
// databases: basic unit prices (tan.kt2) into D_基礎単価 of a Tan.ktd,
// construction unit prices (tan.sx2 and tan.st2) into D_施工単価H/G of a
// Tan.std, and an old job (<name>.qh2, .qx2, .qt2) into D_基本工事情報 and
// D_設計書H/G. Old files are code-page-932 text, found whatever the letter
// case of their names. Each call's writes stand or fall together: a call
// that fails leaves the database as it was; the caller's own transaction,
// if any, decides the rest.
class CVrkConvert
{
public:
    // A plain value no method reads.
    [[nodiscard]] qint32 flags() const { return flags_; }
    void flags(qint32 value) { flags_ = value; }

    // kbn 1: the construction unit prices of oldpath replace the current set
    // (単価管理番号 0); kbn 2: the design document of the old job KojiMei is
    // written under the job's number KjKanriNo. memo true also brings in the
    // memos. False after a message (at once and silently for another kbn).
    bool ConvertSekoutan(const QString& oldpath, db::Database& db, qint32 kbn,
                         const QString& KojiMei, std::optional<bool> memo = {},
                         std::optional<qint32> KjKanriNo = {});
    // The basic unit prices of oldpath replace the current set. ktno is not
    // used. False after a message.
    bool ConvertKisotan(const QString& oldpath, db::Database& db, qint32 ktno = 0);
    // Applies the memos of 施工.mdb (tanka_flg 1) or <KojiMei>.mdb (2) in
    // memopath to the rows of the set `key`: true, also when there is no
    // memo database; false after a message when there is one and its memos
    // cannot be read or written; Empty (an invalid QVariant) for another
    // tanka_flg.
    QVariant ImportMemo(const QString& memopath, qint32 tanka_flg, const QString& KojiMei,
                        db::Database& db, qint32 key);
    // Adds the old job kojiPath/KjFileName.qh2 under the next free job number
    // and converts its design document with its memos: true when both were
    // written.
    bool ConvertKoujifile(const QString& kojiPath, const QString& KjFileName, db::Database& db,
                          const QVariant& sekoutan = {}, const QVariant& kisotan = {});

    // How memo databases are opened. The previous version's memo databases
    // are Jet files, which nothing here reads: without an opener a present
    // memo database fails its conversion rather than losing its memos.
    static MemoOpener setMemoOpener(MemoOpener opener);

private:
    qint32 flags_ = 0;
};
