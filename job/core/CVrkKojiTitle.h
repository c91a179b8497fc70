#pragma once

#include "platform/db/Reads.h"
#include "platform/vb/Currency.h"

#include <QString>

namespace db {
class Database;
}

// The title record of a job: the one row of タイトル in "<KojiHozonmei>.qe5"
// of the job folder KojiFol, and the only way to it. Every method opens the
// job database and closes it before it returns, and returns 0, -2 when the
// database cannot be opened ("工事データファイルが開けません" and below it
// which file and why), -1 for the cases each names, or the database error
// number; the text is left in msg.
//
// While reading, the record can be checked against what the caller asks in
// ReadChkMode: bit 1 the job password against ReadPassword, bit 4 the in-use
// flag. A refusal is no failure of ReadTitle: it returns 0 and leaves the
// status (8 no password, 1 another password, 256 in use, added up) in
// ReadChkStatus and its message in ReadChkMsg.
class CVrkKojiTitle
{
public:
    // -1 when the table has no row ("タイトルデータがありません").
    [[nodiscard]] int ReadTitle();
    // The same on a job database the caller has open, such as a backup
    // opened as a file from outside; the caller closes it.
    [[nodiscard]] int ReadTitle(db::Database& database);
    // The title table as a reader of a job from outside reads it: every
    // field, each held to the bytes it takes.
    [[nodiscard]] static db::ReadTable TitleTable();
    // Replaces the row by the properties in one transaction; a text longer
    // than its field takes is refused (3163) and the old row stays.
    [[nodiscard]] int WriteTitle();
    // The same on a job database the caller has open, such as one still
    // being made, inside the caller's transaction when there is one; the
    // caller closes it.
    [[nodiscard]] int WriteTitle(db::Database& database);
    // Sets 使用フラグ to the flag, whoever holds the job.
    [[nodiscard]] int SetUsedFlagTitle(int flag);
    // Sets パスワード and 使用フラグ only.
    [[nodiscard]] int SetPasswordUsedFlagTitle(const QString& newPassword, int flag);

    // Sets パスワード to newPassword (when it differs from readPassword) and
    // 使用フラグ to newFlag (when flagChanged), each only while the record
    // still holds the value read before: what another machine changed
    // meanwhile is never overwritten. A missing flag counts as "0". 0 when
    // written (or nothing was to be written), -1 with
    // "他で変更されています" when the record changed meanwhile.
    [[nodiscard]] int SetPasswordUsedFlagIfUnchanged(const QString& readPassword,
                                                     const QString& newPassword, bool flagChanged,
                                                     const QString& readFlag,
                                                     const QString& newFlag);

    // Takes the in-use flag in one conditional update, so of two machines
    // that try at once exactly one gets the job. -1 with
    // "指定工事は他で使用中です" when it is taken already, or when another
    // program keeps the job locked for longer than the busy timeout.
    [[nodiscard]] int takeUsedFlag();

    // The ReadChkMode of the edit check before a job task: without master
    // rights the job password must be the login password; while a login
    // password is in use a job in use elsewhere is refused.
    [[nodiscard]] static int editCheckMode(bool masterRights, const QString& loginPassword);

    QString KojiFol;
    QString KojiHozonmei;
    QString msg;
    int ReadChkMode = 0;
    QString ReadPassword;
    int ReadChkStatus = 0;
    QString ReadChkMsg;

    // "1" while a task has the job open.
    QString UsedFlag;
    // Shown to users with master rights only, and never logged.
    QString password;
    QString fax;
    QString tel;
    QString Tanto;
    QString toiawase;
    QString Keiyakusyamei;
    QString Addr2;
    QString Addr1;
    QString Atesaki2;
    QString Atesaki1;
    QString Biko;
    QString Joken;
    QString SuireiKigen;
    QString JigyoMei;
    QString MokuSaibun;
    QString Moku;
    QString YosanKamoku;
    vb::Currency kojihi;
    vb::Currency Zei;
    vb::Currency Kakaku;
    QString Gaiyo3;
    QString Gaiyo2;
    QString Gaiyo1;
    QString Setumei3;
    QString Setumei2;
    QString Setumei1;
    QString KokiItNen;
    QString KokiItTuki;
    QString KokiItHi;
    QString KokiJiNen;
    QString KokiJiTuki;
    QString KokiJiHi;
    QString KojiBasyo;
    QString SekouKubun;
    QString Kojimei;
    QString haccyusya;
    QString Nen;
    QString Tuki;
    QString hi;
    QString nendo;
    QString MituNo;
    // 0 国土交通省, 1 農林水産省
    qint32 KeihiType = 0;
    QString kisotanfol;
    QString sekotanfol;
    QString corvanfol;

private:
    void runReadCheck();
    [[nodiscard]] int checkLengths();
    [[nodiscard]] int writeRow(db::Database& database);
};
