/*
 * Copies job databases out to a backup folder and back into the job folder, and lets a restore go
 * ahead only once the file has passed a series of checks. restoreKoji first asks restoreRefusal,
 * then copies, then clears the in-use flag that came along in the copied title; backupKoji and
 * resetKojiList each come down to one copy by VrkFileCopy::copyDatabase. The checks cover the file
 * name, the content against the table list of jobReads, and whether a job already at the target is
 * in use. Results are texts: empty means success, anything else is the message to show.
 */
#include "job/core/VrkKojiBackup.h"

#include "base/core/FieldBytes.h"
#include "base/core/VrkDBIO.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/KojiDbNames.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkFileCopy.h"
#include "job/core/VrkSubFol.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace VrkKojiBackup {

using KojiDbNames::KojiExt;

namespace {

// The bytes a text field of the job's tables takes; every other field holds
// a number, or a number kept as text.
int jobFieldBytes(const QString& column)
{
    // Limits go by column name alone, not by table, so 名称 has the same limit wherever it occurs.
    // The map is built on the first call and shared afterwards.
    static const QHash<QString, int> texts = [] {
        QHash<QString, int> bytes;
        const auto set = [&bytes](int limit, std::initializer_list<const char16_t*> names) {
            for (const char16_t* name : names)
                bytes.insert(QString::fromUtf16(name), limit);
        };
        set(FieldBytes::Code, {u"コード", u"親コード", u"市場単価コード"});
        set(FieldBytes::Bunrui, {u"分類"});
        set(FieldBytes::Himoku, {u"費目", u"費目コード", u"工種区分", u"地域場所"});
        set(FieldBytes::Name,
            {u"タイトル", u"名称", u"規格", u"細別", u"号", u"号表名", u"当初外注業者名",
             u"変更外注業者名", u"条件名", u"コンボの選択名称"});
        set(FieldBytes::Unit, {u"単位"});
        set(FieldBytes::Remark, {u"摘要"});
        set(FieldBytes::Free, {u"メモ", u"式", u"データ", u"二次製品"});
        return bytes;
    }();
    // A name that is not in the map, such as 単価 or 数量, gets the number limit. A new text column
    // therefore has to be entered above, or its contents would be measured as a number.
    return texts.value(column, db::NumberBytes);
}

// Describes one table for the check, looking up each column's limit by its name. The table name is
// copied into a string of its own, so the view passed in need not outlive the call.
db::ReadTable jobTable(QStringView table, std::initializer_list<const char16_t*> columns)
{
    db::ReadTable read{table.toString(), {}};
    for (const char16_t* column : columns) {
        const QString name = QString::fromUtf16(column);
        // Just the name and the limit are set here; jobReads marks the one optional column
        // afterwards.
        read.columns.append({name, jobFieldBytes(name)});
    }
    return read;
}

// Everything the program reads of a job database: its title, the nine
// tables of its design document and its overhead.
const db::Reads& jobReads()
{
    using namespace KojiDbNames;
    // Built once and handed out by reference, which stays valid because the object is static. A
    // column that the program starts to read from a job belongs in these lists as well, or a
    // restored file would not be checked for it.
    static const db::Reads reads = [] {
        // Kept apart from the other tables because one of its columns is marked optional below.
        // The mark is set through last(), so 市場単価コード has to stay at the end of this list; a name
        // added after it would take the mark instead.
        db::ReadTable sheets = jobTable(TblTankaHeader, {u"no",
                                                         u"親no",
                                                         u"作成区分",
                                                         u"名称",
                                                         u"規格",
                                                         u"単位",
                                                         u"摘要",
                                                         u"メモ",
                                                         u"日当り数量",
                                                         u"変更フラグ",
                                                         u"号",
                                                         u"号表名",
                                                         u"当初労務費割増率",
                                                         u"当初賃金比表使用",
                                                         u"当初数量",
                                                         u"当初単価",
                                                         u"当初金額",
                                                         u"当初基準数量",
                                                         u"当初基準単価",
                                                         u"当初基準金額",
                                                         u"当初外注区分",
                                                         u"当初外注業者名",
                                                         u"変更労務費割増率",
                                                         u"変更賃金比表使用",
                                                         u"変更数量",
                                                         u"変更単価",
                                                         u"変更金額",
                                                         u"変更基準数量",
                                                         u"変更基準単価",
                                                         u"変更基準金額",
                                                         u"変更外注区分",
                                                         u"変更外注業者名",
                                                         u"市場単価コード"});
        // Jobs made before it existed lack it until their first save.
        sheets.columns.last().optional = true;
        // The title's description comes from CVrkKojiTitle, the same class restoreRefusal reads
        // the title with, so its columns are not listed a second time here.
        return db::Reads{
            CVrkKojiTitle::TitleTable(),
            jobTable(TblSekkeiHeader, {u"設計対象", u"設計区分"}),
            jobTable(TblSekkeiKaiso,
                     {u"no", u"親no", u"区分", u"タイトル", u"編集フラグ", u"フォルダ設定フラグ",
                      u"単価設定フラグ", u"階層", u"単位", u"数量", u"号", u"号表名",
                      u"当初設計金額", u"変更・予算金額"}),
            sheets,
            jobTable(TblTankaMeisai,
                     {u"親no",  u"設計区分", u"行番号", u"行タイプ", u"コード",   u"分類",
                      u"名称",  u"規格",     u"単位",   u"数量",     u"単価",     u"金額",
                      u"摘要",  u"式",       u"メモ",   u"細別",     u"基準数量", u"費目コード",
                      u"費目0", u"費目1",    u"費目2",  u"費目3",    u"費目4",    u"費目5",
                      u"費目6", u"費目7",    u"費目8",  u"費目9"}),
            jobTable(TblJokenHeader, {u"親no", u"有効フラグ", u"条件単価管理番号", u"労務費割増率",
                                      u"賃金比表使用", u"機械損料補正値１", u"機械損料補正値２",
                                      u"名称", u"規格", u"摘要", u"メモ", u"数量", u"工法条件"}),
            jobTable(TblJokenMeisai,
                     {u"親no", u"表区分", u"条件名", u"行区分", u"コンボの選択名称", u"データ"}),
            jobTable(TblKisoTan,
                     {u"設計区分", u"単価管理番号", u"コード", u"分類", u"費目", u"名称", u"規格",
                      u"単位", u"単価", u"摘要", u"メモ", u"二次製品", u"号", u"号表名"}),
            jobTable(TblSekouTanH,
                     {u"no", u"設計区分", u"単価管理番号", u"コード", u"分類", u"名称", u"規格",
                      u"細別", u"単位", u"単価", u"数量", u"標準数量", u"総額", u"摘要", u"メモ",
                      u"号", u"号表名", u"労務費割増率", u"賃金比表使用"}),
            jobTable(TblSekouTanG,
                     {u"行番号", u"親no",  u"設計区分", u"単価管理番号", u"親コード", u"コード",
                      u"分類",   u"名称",  u"規格",     u"単位",         u"単価",     u"数量",
                      u"総額",   u"摘要",  u"細別",     u"式",           u"メモ",     u"費目0",
                      u"費目1",  u"費目2", u"費目3",    u"費目4",        u"費目5",    u"費目6",
                      u"費目7",  u"費目8", u"費目9"}),
            jobTable(TblKeihi, {u"設計区分",
                                u"直接工事費",
                                u"共通仮設費",
                                u"共通仮設費積上分",
                                u"イメージアップ経費積上分",
                                u"共通仮設費率分",
                                u"イメージアップ経費率分",
                                u"純工事費",
                                u"現場管理費",
                                u"現場管理費積上分",
                                u"現場管理費率分",
                                u"工事原価",
                                u"一般管理費",
                                u"一般管理費積上分",
                                u"一般管理費率分",
                                u"工事価格",
                                u"消費税等相当額",
                                u"工事費計",
                                u"工種区分",
                                u"地域場所",
                                u"支給品費",
                                u"無償貸付機械等評価額",
                                u"事業損失防止施設費",
                                u"直工費から控除額",
                                u"現場管理比率加算値",
                                u"積雪寒冷地域",
                                u"冬期率",
                                u"前払金支出割合",
                                u"契約保証",
                                u"契約保証率",
                                u"現場管理費率使用",
                                u"一般管理費率使用"}),
        };
    }();
    return reads;
}

} // namespace

QString kojiTargetPath(const QString& folder, const QString& saveName)
{
    // The extension is added here, so saveName has to come without it, as saveNameOf returns it.
    // Backup and restore both build their target with this function.
    return paths::locateFixedName(folder, saveName + KojiExt.toString());
}

QString backupKoji(const QString& folder, const QString& saveName, const QString& targetFolder)
{
    // An empty path is how kojiFilePath turns down a save name, so it is tested before any copy
    // starts. The copy keeps the save name, so two backups of one job into the same folder lead to
    // the same target path.
    const QString source = VrkSubFol::kojiFilePath(folder, saveName);
    if (source.isEmpty())
        return QStringLiteral("保存名が正しくありません");
    return VrkFileCopy::copyDatabase(source, kojiTargetPath(targetFolder, saveName));
}

QString resetKojiList(const QString& folder)
{
    // The template from the program folder is copied to the list's path in the given folder.
    // Nothing is read from the present list or merged into the new one.
    return VrkFileCopy::copyDatabase(
        paths::locateFixedName(VrkDec::gProgPath, KojiDbNames::FileKojiListDef.toString()),
        paths::locateFixedName(folder, KojiDbNames::FileKojiList.toString()));
}

QString saveNameOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // The extension is matched in either case, and chopped then removes exactly the characters
    // that matched. A name with some other ending is kept whole, so that ending becomes part of
    // the save name and the target gets KojiExt after it.
    return name.endsWith(KojiExt, Qt::CaseInsensitive) ? name.chopped(KojiExt.size()) : name;
}

QString restoreRefusal(const QString& path, const QString& jobFolder)
{
    const QString saveName = saveNameOf(path);
    // The restored job will be stored under this name, so a file with an unusable name is refused
    // however good its content is. This needs no access to the file and so comes first.
    const QString nameError =
        paths::fileNameError(saveName, KojiExt.toString(), paths::kDatabaseNameReserve);
    if (!nameError.isEmpty())
        return nameError;

    // A backup may come from another machine or a medium: it is checked
    // whole, as a file from outside, before anything of it is read or copied,
    // and its title is read through that check's connection, which runs none
    // of its views and triggers. Once restored the job is read as one of the
    // user's own, so it must hold nothing the program could not read as such.
    auto checked = db::Database::openUntrusted(path, VrkDBIO::SharedConnect(), jobReads());
    if (!checked)
        return QStringLiteral("工事ﾃﾞｰﾀﾌｧｲﾙではありません\n\n") + checked.error().text;
    CVrkKojiTitle source;
    // ReadTitle returns 0 on success and otherwise leaves its reason in msg. The heading is the
    // same as for a failed check, so the user sees one message with a differing detail.
    if (source.ReadTitle(*checked) != 0)
        return QStringLiteral("工事ﾃﾞｰﾀﾌｧｲﾙではありません\n\n") + source.msg;
    // Closed as soon as the title has been read, so the backup is not held open while the target
    // job is examined.
    checked->close();

    // Without a file at the target there is no job that could be in use, and the restore may go
    // ahead. With one, a refusal needs both a successful read and the tested status bit; the other
    // status bits do not stop the restore.
    if (QFileInfo(kojiTargetPath(jobFolder, saveName)).isFile()) {
        CVrkKojiTitle target;
        target.KojiFol = jobFolder;
        target.KojiHozonmei = saveName;
        target.ReadChkMode = 4;
        // A job that cannot be read is replaced: that is what a restore is for.
        if (target.ReadTitle() == 0 && (target.ReadChkStatus & 256))
            return QStringLiteral("指定工事は他で使用中です");
    }
    return {};
}

QString restoreKoji(const QString& path, const QString& jobFolder)
{
    // The checks run here again even if the caller has already asked restoreRefusal, since the
    // target job may have been opened in between. The steps below rely on them: the save name is
    // put into a path without another test.
    if (QString refusal = restoreRefusal(path, jobFolder); !refusal.isEmpty())
        return refusal;
    // Derived the same way as in restoreRefusal, so the name written is the name that was checked.
    const QString saveName = saveNameOf(path);
    const QString reason =
        VrkFileCopy::copyDatabase(path, kojiTargetPath(jobFolder, saveName));
    if (!reason.isEmpty())
        return reason;
    // The copy brings along the flag as it stood when the backup was made. A backup taken while
    // the job was open holds "1", and the restored job would then look in use although nobody has
    // it open.
    CVrkKojiTitle restored;
    restored.KojiFol = jobFolder;
    restored.KojiHozonmei = saveName;
    // The flag is written only when the title reads and the flag is "1"; in the other cases the
    // copied file stays as it is and the restore counts as done.
    if (restored.ReadTitle() == 0 && restored.UsedFlag == u"1") {
        // By now the copy is already in place, so a message from here does not mean that the job
        // folder is unchanged, unlike a message from restoreRefusal.
        if (restored.SetUsedFlagTitle(0) != 0)
            return restored.msg;
    }
    return {};
}

} // namespace VrkKojiBackup
