/*
 * Turns settings of two ini files into functions that read or write them according to a mode
 * argument. An accessor picks the file, section and key and mostly hands over to textKey,
 * folderKey or wholeKey, which reach ProfileUty through the small helpers above them; settings
 * made of several fields split and join their lists themselves. No value is kept between calls,
 * and the file path is worked out again from VrkDec::gProgPath or gCliPath, so both folders must
 * be set before the first access. The value argument is output on a read and input on a write.
 * True after a read means that the mode was served, not that the key was found.
 */
#include "job/core/VrkIniFileIO.h"

#include "job/core/VrkDec.h"
#include "job/core/VrkSubFol.h"
#include "platform/ini/ProfileUty.h"
#include "platform/paths/Paths.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace VrkIniFileIO {
namespace {

// Fmt.ini has a number in GetIniFileName but no member here, because no accessor in this namespace
// reads or writes it.
enum class IniFile { System, Client };

const QString kSystem = QStringLiteral("System");
const QString kClient = QStringLiteral("クライアント");
const QString kSekkei = QStringLiteral("設計書");
const QString kQuillet = QStringLiteral("Quillet");

QString fileOf(IniFile file)
{
    QString path;
    // GetIniFileName leaves path untouched for a number it does not know. The two numbers passed
    // here, 0 and 2, both have a case, so a new member of IniFile needs its own number here as
    // well.
    GetIniFileName(file == IniFile::System ? 0 : 2, path);
    return path;
}

ProfileUty::ProfileKey keyOf(IniFile file, const QString& section, const QString& key)
{
    return {fileOf(file), section, key};
}

QStringList readFields(IniFile file, const QString& section, const QString& key)
{
    QStringList values;
    ProfileUty::GetIniValues(keyOf(file, section, key), values);
    return values;
}

QString firstField(IniFile file, const QString& section, const QString& key)
{
    // value(0) gives an empty text for an empty list, so callers cannot tell a missing key from
    // one whose first field is empty.
    return readFields(file, section, key).value(0);
}

// Takes text that is already in its stored form: a number, an empty text, or numbers joined by
// commas. Free text has to go through writeFields, or a comma inside it would split it on the next
// read.
bool write(IniFile file, const QString& section, const QString& key, const QString& value)
{
    return ProfileUty::PutIniValue(keyOf(file, section, key), value);
}

// Texts, a folder or a save name among them, may hold a comma, a quote or
// blanks at their ends; each is written as a field that reads back whole.
bool writeFields(IniFile file, const QString& section, const QString& key,
                 const QStringList& fields)
{
    return ProfileUty::PutIniFields(keyOf(file, section, key), fields);
}

// The leading number of a field, rounded with ties to even; nothing when it
// does not fit 32 bits.
std::optional<qint32> wholeNumber(const QString& field)
{
    // Val gives 0 for text that does not start with a number, so CLng is the step that can fail.
    // "2.5" gives 2, "3.5" gives 4, "12abc" gives 12 and "3000000000" gives nothing.
    const auto converted = vb::CLng(vb::Val(field));
    if (!converted)
        return std::nullopt;
    return converted.value();
}

// Base of the text settings. readOnly blocks the write alone: mode 4 on such a key falls through
// to the final return, just like an unknown mode.
bool textKey(int mode, IniFile file, const QString& section, const QString& key, QString& value,
             const QString& fallback = QString(), bool readOnly = false)
{
    if (mode == ModeRead) {
        value = firstField(file, section, key);
        if (value.isEmpty())
            value = fallback;
        return true;
    }
    if (mode == ModeWrite && !readOnly)
        return writeFields(file, section, key, {value});
    return false;
}

bool folderKey(int mode, IniFile file, const QString& section, const QString& key, QString& value)
{
    // textKey also returns true after a successful write, so the mode is tested again before
    // converting. On a write the caller's text is stored as passed and its variable is not
    // changed.
    const bool done = textKey(mode, file, section, key, value);
    if (done && mode == ModeRead)
        value = paths::fromStoredPath(value);
    return done;
}

bool wholeKey(int mode, IniFile file, const QString& section, const QString& key, qint32& value,
              qint32 fallback = 0, bool readOnly = false)
{
    if (mode == ModeRead) {
        const QString field = firstField(file, section, key);
        // Emptiness is tested before the conversion, because an empty field would convert to 0 and
        // hide a fallback such as 7 or 10.
        if (field.isEmpty()) {
            value = fallback;
            return true;
        }
        // A field that is filled but holds no number, such as "abc", becomes 0 and not the
        // fallback. When the number does not fit, the read still returns true with value
        // untouched, so callers need a sensible value in the variable beforehand.
        if (const auto number = wholeNumber(field))
            value = *number;
        return true;
    }
    if (mode == ModeWrite && !readOnly)
        return write(file, section, key, QString::number(value));
    return false;
}

// Kinds count from 1, so kind 4 gives names[3]. The result points into the caller's array and is
// valid only as long as that array; both callers keep theirs static.
const QString* codeKeyName(const QString (&names)[4], int kind)
{
    if (kind < 1 || kind > 4)
        return nullptr;
    return &names[kind - 1];
}

} // namespace

void GetIniFileName(int number, QString& path)
{
    switch (number) {
    case 0:
        path = paths::locateFixedName(VrkDec::gProgPath, QStringLiteral("Vrk.ini"));
        break;
    case 2:
        path = paths::locateFixedName(VrkDec::gCliPath, QStringLiteral("vrk5cli.ini"));
        break;
    case 3:
        path = paths::locateFixedName(VrkDec::gCliPath, QStringLiteral("Fmt.ini"));
        break;
    default:
        break;
    }
}

bool ProjectName(int mode, QString& value)
{
    return textKey(mode, IniFile::System, kSystem, QStringLiteral("プロジェクト名"), value,
                   QStringLiteral("翠嶺"), true);
}

bool VariantMode(int mode, qint32& value)
{
    return wholeKey(mode, IniFile::System, kSystem, QStringLiteral("業種対応版"), value, 0, true);
}

bool SekkeiType(int mode, qint32& value)
{
    return wholeKey(mode, IniFile::System, kSystem, QStringLiteral("設計書作成方法"), value);
}

bool DevelopMode(int mode, qint32& value)
{
    return wholeKey(mode, IniFile::System, kSystem, QStringLiteral("開発モード"), value, 0, true);
}

bool SampleKojiIniDirSet(int mode, QString& value)
{
    // The section is spelled in lower case here, unlike kSystem, so that constant is not used.
    return textKey(mode, IniFile::System, QStringLiteral("system"),
                   QStringLiteral("SampleKojiIniDirSet"), value);
}

bool CodeMinDigits(int mode, int kind, qint32& value)
{
    static const QString names[4] = {
        QStringLiteral("運転単価コード最低桁数"), QStringLiteral("損料コード最低桁数"),
        QStringLiteral("基礎単価コード最低桁数"), QStringLiteral("施工単価コード最低桁数")};
    static constexpr qint32 defaults[4] = {7, 9, 7, 7};
    const QString* key = codeKeyName(names, kind);
    // This return has to stay ahead of defaults[kind - 1] below: kind 0 would index element -1 and
    // kind 5 would run past the end.
    if (!key)
        return false;
    return wholeKey(mode, IniFile::System, kSystem, *key, value, defaults[kind - 1]);
}

bool CodeNumberDigits(int mode, int kind, qint32& value)
{
    static const QString names[4] = {
        QStringLiteral("運転単価コード発番桁数"), QStringLiteral("損料コード発番桁数"),
        QStringLiteral("基礎単価コード発番桁数"), QStringLiteral("施工単価コード発番桁数")};
    const QString* key = codeKeyName(names, kind);
    if (!key)
        return false;
    return wholeKey(mode, IniFile::System, kSystem, *key, value, 10);
}

bool DBPassword(int mode, QString& value)
{
    if (mode != ModeRead)
        return false;
    // The whole value, so that a password may hold a comma.
    QStringList fields;
    QString whole;
    ProfileUty::GetIniValues(keyOf(IniFile::System, kSystem, QStringLiteral("DBPassword")), fields,
                             &whole);
    // Trimmed before the test for emptiness, so that a value of nothing but blanks counts as not
    // set.
    value = vb::Trim(whole);
    if (value.isEmpty())
        value = QStringLiteral("dozoruz");
    return true;
}

bool SavedPassword(int mode, QString& value)
{
    const QString key = QStringLiteral("パスワード");
    // The read does not open the file at all. On a write the value argument is ignored: whatever
    // the caller passes, the stored text is either emptied or left alone.
    if (mode == ModeRead) {
        value.clear();
        return true;
    }
    if (mode != ModeWrite)
        return false;
    // Only a password left in the file by an older version is cleared; a file
    // without one is not touched.
    if (firstField(IniFile::Client, kClient, key).isEmpty())
        return true;
    return write(IniFile::Client, kClient, key, QString());
}

bool PasswordUse(int mode, qint32& value)
{
    return wholeKey(mode, IniFile::Client, kClient, QStringLiteral("パスワードの有無"), value);
}

bool CurrentKoji(int mode, QString& folder, QString& hozonmei)
{
    const QString key = QStringLiteral("処理対象工事");
    if (mode == ModeRead) {
        const QStringList fields = readFields(IniFile::Client, kClient, key);
        // The fallback goes to the caller alone; the ini keeps its stored folder until a call in
        // mode 4 replaces it.
        const QString sample = VrkDec::gProgPath + QStringLiteral("/Sample");
        folder = paths::fromStoredPath(fields.value(0));
        // A folder that is there but cannot be reached now stays the job's:
        // opening the job then says why it cannot be read.
        const QFileInfo info(folder);
        // A directory is kept. A path that exists but is something else, such as a plain file,
        // gives way to the sample folder. For a path that does not show up at all, isGone decides:
        // true takes the sample folder, false keeps the stored one.
        if (folder.isEmpty() || (!info.isDir() && (info.exists() || VrkSubFol::isGone(folder))))
            folder = sample;
        // The save name is returned as stored, also when the folder has just been replaced.
        hozonmei = fields.value(1);
        return true;
    }
    if (mode == ModeWrite)
        return writeFields(IniFile::Client, kClient, key, {folder, hozonmei});
    return false;
}

bool CurrentKojiFits(const QString& folder, const QString& hozonmei)
{
    // Checks the same two fields in the same order as the write in CurrentKoji. The two lists have
    // to change together, or the answer would be about a different line.
    return ProfileUty::FieldsFit({folder, hozonmei});
}

bool TankaSetMode(int mode, qint32& value)
{
    return wholeKey(mode, IniFile::Client, kSekkei, QStringLiteral("単価設定方法"), value);
}

bool RecalcImportMode(int mode, qint32& value)
{
    return wholeKey(mode, IniFile::Client, kSekkei, QStringLiteral("再計算取り込みモード"), value,
                    1);
}

bool MainTreeWidth(int mode, double& value, int kind)
{
    // Tested before the mode, so for another kind the value stays untouched on a read too.
    if (kind != 11)
        return false;
    const QString key = QStringLiteral("MAINTreeWidth");
    if (mode == ModeRead) {
        // The width is a double and skips the 32-bit conversion, so fractions are kept. A missing
        // key gives 0.
        value = vb::Val(firstField(IniFile::Client, kSekkei, key));
        return true;
    }
    if (mode == ModeWrite)
        return write(IniFile::Client, kSekkei, key, vb::CStr(value));
    return false;
}

bool MainSpreadCodeDisp(int mode, qint32& value, int kind)
{
    if (kind != 11)
        return false;
    return wholeKey(mode, IniFile::Client, kSekkei, QStringLiteral("MAINSpreadCodeDisp"), value);
}

bool SpreadColWidths(int mode, QList<double>& widths, int kind)
{
    QString key;
    if (kind == 11)
        key = QStringLiteral("MAINSpreadColWidth");
    else if (kind == 12)
        key = QStringLiteral("SekouSpreadColWidth");
    else
        return false;
    if (mode == ModeRead) {
        const QStringList fields = readFields(IniFile::Client, kSekkei, key);
        // The caller's list sets the count, not the file. With three widths and a stored "10,20"
        // the result is 10, 20, 0; further stored fields are ignored, and an empty list stays
        // empty.
        for (qsizetype i = 0; i < widths.size(); ++i)
            widths[i] = vb::Val(fields.value(i));
        return true;
    }
    if (mode != ModeWrite)
        return false;
    QStringList texts;
    for (const double width : widths)
        texts << vb::CStr(width);
    // The commas are separators here, hence write and not writeFields, which would store the
    // joined text as one single field.
    return write(IniFile::Client, kSekkei, key, texts.join(u','));
}

bool SekkeiHyoInp(int mode, QList<qint32>& widths)
{
    const QString key = QStringLiteral("SEKKEIHYOINP");
    if (mode == ModeRead) {
        const QStringList fields = readFields(IniFile::Client, kSekkei, key);
        for (qsizetype i = 0; i < widths.size(); ++i) {
            // Unlike wholeKey, a number beyond 32 bits becomes 0 here instead of leaving the
            // element as it was, so no old width survives a read.
            const auto whole = vb::CLng(vb::Val(fields.value(i)));
            widths[i] = whole ? whole.value() : 0;
        }
        return true;
    }
    if (mode != ModeWrite)
        return false;
    QStringList texts;
    for (const qint32 width : widths)
        texts << QString::number(width);
    return write(IniFile::Client, kSekkei, key, texts.join(u','));
}

bool WindowSize(int mode, WindowRect& rect, int kind)
{
    static const QString quillet[6] = {
        QStringLiteral("MAINWindowSize"),       QStringLiteral("EDITWindowSize"),
        QStringLiteral("SUCHIWindowSize"),      QStringLiteral("KiUntenWindowSize"),
        QStringLiteral("KiUntenSelWindowSize"), QStringLiteral("SonryoWindowSize")};
    static const QString sekkei[6] = {
        QStringLiteral("MAINWindowSize"),      QStringLiteral("SekouWindowSize"),
        QStringLiteral("KoseiWindowSize"),     QStringLiteral("HyoInpWindowSize"),
        QStringLiteral("ShizaiSrhWindowSize"), QStringLiteral("TanSrhWindowSize")};
    QString section;
    QString key;
    // The kind picks both section and key by position, so the order of the two arrays is fixed by
    // the callers' numbers: kind 12 is sekkei[1], SekouWindowSize. MAINWindowSize occurs in both
    // arrays, and the section alone tells the two apart. Kinds 7 to 10 belong to neither range.
    if (kind >= 1 && kind <= 6) {
        section = kQuillet;
        key = quillet[kind - 1];
    } else if (kind >= 11 && kind <= 16) {
        section = kSekkei;
        key = sekkei[kind - 11];
    } else {
        return false;
    }
    // This order is the order of the fields in the file, for the read and the write alike. A
    // stored "0,100,200,3000,4000" gives Left 100, Top 200, Width 3000 and Height 4000; reordering
    // the pointers would misread placements already saved.
    qint32* const parts[5] = {&rect.WindowState, &rect.Left, &rect.Top, &rect.Width, &rect.Height};
    if (mode == ModeRead) {
        // Fields beyond the five of a hand-edited value are ignored; a field
        // that is no 32-bit number reads as 0, like a missing one.
        const QStringList fields = readFields(IniFile::Client, section, key);
        for (int i = 0; i < 5; ++i)
            *parts[i] = wholeNumber(fields.value(i)).value_or(0);
        return true;
    }
    if (mode != ModeWrite)
        return false;
    QStringList texts;
    for (const qint32* part : parts)
        texts << QString::number(*part);
    return write(IniFile::Client, section, key, texts.join(u','));
}

bool CorvanFolder(int mode, QString& value)
{
    return folderKey(mode, IniFile::Client, kQuillet, QStringLiteral("条件単価フォルダ"), value);
}

bool SekotanFolder(int mode, QString& value)
{
    return folderKey(mode, IniFile::Client, kQuillet, QStringLiteral("施工単価フォルダ"), value);
}

bool KisotanFolder(int mode, QString& value)
{
    return folderKey(mode, IniFile::Client, kQuillet, QStringLiteral("基礎単価フォルダ"), value);
}

bool RunPrograms(int mode, std::array<QString, 4>& settings)
{
    const QString roumu = QStringLiteral("RunRoumu");
    const QString kikai = QStringLiteral("RunKikaisonryo");
    if (mode == ModeRead) {
        // Two keys with two fields each are laid end to end, so settings[2] is the first field of
        // the second key. Missing fields become empty texts.
        const QStringList first = readFields(IniFile::Client, kQuillet, roumu);
        const QStringList second = readFields(IniFile::Client, kQuillet, kikai);
        settings = {first.value(0), first.value(1), second.value(0), second.value(1)};
        return true;
    }
    if (mode != ModeWrite)
        return false;
    const bool firstDone =
        writeFields(IniFile::Client, kQuillet, roumu, {settings[0], settings[1]});
    // Kept in a variable of its own so that the second key is written even when the first write
    // failed. A false result can therefore mean that one of the two keys has been stored.
    const bool secondDone =
        writeFields(IniFile::Client, kQuillet, kikai, {settings[2], settings[3]});
    return firstDone && secondDone;
}

bool EvalixDllDir(int mode, QString& value)
{
    return folderKey(mode, IniFile::Client, QStringLiteral("Evalix"), QStringLiteral("DllDir"),
                     value);
}

bool BackUpDir(int mode, QString& value)
{
    return folderKey(mode, IniFile::Client, QStringLiteral("工事設定"), QStringLiteral("BackUpDir"),
                     value);
}

} // namespace VrkIniFileIO
