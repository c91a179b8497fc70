/*
 * Moves the program's default settings between sections of two ini files and the global records of
 * VrkDec. Read() and save() choose one group by section_: folders and calculation defaults, table
 * titles with the footer, and page options live in the client file, the expense rates in the
 * system file. A reader fills its global record directly, while a saver queues its values in a
 * Profile, which writes them only if all of them can be read back whole. SetFormat() derives the
 * number formats and the rounding addend from the record; Read() does not call it, so it has to
 * run after the digits or the rounding type change.
 */
#include "job/core/CVrkKiteiIO.h"

#include "base/core/CFolTbl.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/ini/ProfileUty.h"
#include "platform/ini/SplitFields.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// Section names as stored in the files. A reader and its saver share them, so a changed name would
// leave the settings already stored unread.
const QString kKitei1 = QStringLiteral("既定値1");
const QString kKitei2 = QStringLiteral("既定値2");
const QString kHyomei = QStringLiteral("表名フッタ");
const QString kPage = QStringLiteral("頁付与オプション");
const QString kKeihi = QStringLiteral("経費率");

// Used when the stored list is missing or begins with an empty unit.
const QStringList& defaultHideTani()
{
    static const QStringList units{QStringLiteral("h"), QStringLiteral("人"), QStringLiteral("日"),
                                   QStringLiteral("hr")};
    return units;
}

// One section of one file. Reading goes straight to the file, while put() only queues, so a value
// just put is not seen by text() or whole() before write().
class Profile
{
public:
    Profile(const QString& file, const QString& section) : file_(file), section_(section) {}

    [[nodiscard]] QStringList fields(const QString& key, int* count = nullptr) const
    {
        QStringList values;
        const int n = ProfileUty::GetIniValues({file_, section_, key}, values);
        if (count)
            *count = n;
        return values;
    }
    // An empty list gives an empty text, so a key without values and one with an empty value look
    // alike to the callers.
    [[nodiscard]] QString text(const QString& key) const { return fields(key).value(0); }

    // A whole number; the fallback when the value is empty or no number (a
    // hand-edited file), or beyond 32 bits.
    [[nodiscard]] qint32 whole(const QString& key, qint32 fallback) const
    {
        const QString value = text(key);
        if (value.isEmpty() || !vb::IsNumeric(value))
            return fallback;
        return vb::CLng(QStringView(value)).valueOr(fallback);
    }
    // A value out of range gives the fallback and is not clamped: with fallback 2 and most 4, a
    // stored 9 reads as 2.
    [[nodiscard]] qint32 whole(const QString& key, qint32 fallback, qint32 most) const
    {
        const qint32 value = whole(key, fallback);
        return value >= 0 && value <= most ? value : fallback;
    }
    // Accepts the words in either case and numbers, where anything but 0 is true, -1 included.
    // Other text gives the fallback.
    [[nodiscard]] bool flag(const QString& key, bool fallback) const
    {
        const QString value = text(key);
        if (value.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (value.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        if (value.isEmpty() || !vb::IsNumeric(value))
            return fallback;
        return vb::CDbl(value).valueOr(0) != 0;
    }

    // Texts may hold a comma, a quote or blanks at their ends: each is
    // written as a field that reads back whole, by write().
    void put(const QString& key, const QStringList& fields)
    {
        pending_.append({key, ini::joinFields(fields)});
    }
    void put(const QString& key, const QString& text) { put(key, QStringList{text}); }
    void put(const QString& key, qint32 value) { put(key, QString::number(value)); }
    // A plain char literal passed as the value would land here, since a pointer converts to bool
    // before it converts to a QString; pass texts as QString.
    void put(const QString& key, bool value)
    {
        put(key, value ? QStringLiteral("True") : QStringLiteral("False"));
    }
    // Units are listed as they always were, a comma and a blank between them.
    void putUnits(const QString& key, const QStringList& units)
    {
        QStringList fields;
        for (const QString& unit : units)
            fields.append(ini::quoteField(unit));
        pending_.append({key, fields.join(QStringLiteral(", "))});
    }
    // Whether every value put reads back whole through the reader's buffer.
    [[nodiscard]] bool fits() const
    {
        return std::all_of(pending_.begin(), pending_.end(),
                           [](const Pending& p) { return ProfileUty::ValueFits(p.value); });
    }
    // Writes the values put, key by key; nothing when one of them would be
    // cut by the reader, so that no record is stored half.
    [[nodiscard]] bool write() const
    {
        if (!fits())
            return false;
        bool done = true;
        // The write stands before done in the condition, so a failed key does not keep the later
        // ones from being tried; a single failure still makes the result false.
        for (const Pending& p : pending_)
            done = ProfileUty::PutIniValue({file_, section_, p.key}, p.value) && done;
        return done;
    }

private:
    struct Pending
    {
        QString key;
        QString value;
    };
    QString file_;
    QString section_;
    QList<Pending> pending_;
};

void readKitei(const QString& client)
{
    KiteiRec& kit = VrkDec::gKit;
    const Profile one(client, kKitei1);
    kit.corvanfol = paths::fromStoredPath(one.text(QStringLiteral("条件単価")));
    kit.sekotanfol = paths::fromStoredPath(one.text(QStringLiteral("施工単価")));
    kit.kisotanfol = paths::fromStoredPath(one.text(QStringLiteral("基礎単価")));
    // Only this folder is tested. When it is empty, all three are replaced, even if the other two
    // were stored; when it is set, the other two stay as read, empty or not.
    if (kit.corvanfol.isEmpty()) {
        QString description;
        (void)VrkTblFileIO::TblFolIO(VrkTblFileIO::ModeRead, 16, VrkDec::gFolTbl, description);
        // The result of the table read is not used; whether the table has rows decides, and its
        // first row supplies the folders. Without rows, they are set below the program's own
        // folder.
        if (!VrkDec::gFolTbl.gyo.isEmpty()) {
            const CFolTblRec& first = VrkDec::gFolTbl.gyo.first();
            kit.corvanfol = first.corvanfol;
            kit.sekotanfol = first.sekotanfol;
            kit.kisotanfol = first.kisotanfol;
        } else {
            kit.corvanfol = VrkDec::gProgPath + QStringLiteral("/Corvan");
            kit.sekotanfol = VrkDec::gProgPath + QStringLiteral("/Sekotan");
            kit.kisotanfol = VrkDec::gProgPath + QStringLiteral("/Kisotan");
        }
    }

    const Profile two(client, kKitei2);
    const QString nengou = two.text(QStringLiteral("年号"));
    kit.nengou = nengou.isEmpty() ? QStringLiteral("令和") : nengou;
    // The three digit counts hold what the defaults dialog accepts; a
    // hand-edited count outside it reads as the default.
    kit.sketa = two.whole(QStringLiteral("数量桁"), 2, CVrkKiteiIO::MaxKeta);
    kit.tketa = two.whole(QStringLiteral("単価桁"), 0, CVrkKiteiIO::MaxKeta);
    kit.kketa = two.whole(QStringLiteral("金額桁"), 0, CVrkKiteiIO::MaxKeta);
    // From here on whole() has no upper limit: a stored number that fits 32 bits is taken as it
    // is, negative ones included, and the default covers only an empty or unreadable value.
    kit.hstype = two.whole(QStringLiteral("端数処理ﾀｲﾌﾟ"), 2);
    kit.dep = two.whole(QStringLiteral("階層深さ"), 8);
    kit.zeiritu = two.whole(QStringLiteral("税率"), 10);
    kit.SketaFlag = two.flag(QStringLiteral("数量丸め"), false);
    kit.TketaFlag = two.flag(QStringLiteral("単価丸め"), false);
    // Only an empty value gives 1: a stored 0, or a text that is no number,
    // reads as the number it begins with.
    const QString tumiage = two.text(QStringLiteral("積上げ単価フラグ"));
    kit.TumiageFlag = tumiage.isEmpty() ? 1 : vb::CLng(vb::Val(tumiage)).valueOr(0);
    const QString templete = two.text(QStringLiteral("Templete"));
    kit.TempleteName = templete.isEmpty() ? QStringLiteral("\\土木積算") : templete;

    int count = 0;
    const QStringList units = two.fields(QStringLiteral("金なし数量非表示単位"), &count);
    // An empty first unit selects the default list, whatever follows it.
    if (units.value(0).isEmpty()) {
        kit.HideTani = defaultHideTani();
    } else {
        kit.HideTani.clear();
        // Units past the limit are dropped without a message.
        for (int i = 0; i < count && i < CVrkKiteiIO::MaxHideTani; ++i)
            kit.HideTani << units.value(i);
    }
}

bool saveKitei(const QString& client)
{
    const KiteiRec& kit = VrkDec::gKit;
    // Refused as a whole, because readKitei() would drop the units past the limit.
    if (kit.HideTani.size() > CVrkKiteiIO::MaxHideTani)
        return false;
    Profile one(client, kKitei1);
    one.put(QStringLiteral("条件単価"), kit.corvanfol);
    one.put(QStringLiteral("施工単価"), kit.sekotanfol);
    one.put(QStringLiteral("基礎単価"), kit.kisotanfol);
    Profile two(client, kKitei2);
    two.put(QStringLiteral("年号"), kit.nengou);
    two.put(QStringLiteral("数量桁"), kit.sketa);
    two.put(QStringLiteral("単価桁"), kit.tketa);
    two.put(QStringLiteral("金額桁"), kit.kketa);
    two.put(QStringLiteral("端数処理ﾀｲﾌﾟ"), kit.hstype);
    two.put(QStringLiteral("階層深さ"), kit.dep);
    two.put(QStringLiteral("税率"), kit.zeiritu);
    two.put(QStringLiteral("数量丸め"), kit.SketaFlag);
    two.put(QStringLiteral("単価丸め"), kit.TketaFlag);
    two.put(QStringLiteral("積上げ単価フラグ"), kit.TumiageFlag);
    two.put(QStringLiteral("Templete"), kit.TempleteName);
    two.putUnits(QStringLiteral("金なし数量非表示単位"), kit.HideTani);
    // Both sections are checked before either is written; otherwise a value too long in the second
    // would be noticed only after the first had been changed.
    if (!one.fits() || !two.fits())
        return false;
    // Kept aside so that the second section is written even when the first fails; the result is
    // true only if both succeed.
    const bool first = one.write();
    return two.write() && first;
}

// Counts from 0, so the five titles are stored under 表題0 to 表題4.
QString hyoudaiKey(int i)
{
    return QStringLiteral("表題%1").arg(i);
}

void readHyomei(const QString& client)
{
    HyomeiFootRec& rec = VrkDec::gHyomeiFoot;
    // The default titles apply only while the file itself does not exist. Once it does, a title
    // without a stored value reads as empty, which also lets a title that was cleared on purpose
    // stay empty.
    if (!QFileInfo::exists(client)) {
        rec.Hyoudai = {QStringLiteral("設計内訳書"), QStringLiteral("一位単価"),
                       QStringLiteral("施工単価"), QStringLiteral("共通単価"),
                       QStringLiteral("基礎単価")};
        rec.Footer.clear();
        return;
    }
    const Profile profile(client, kHyomei);
    for (int i = 0; i < 5; ++i)
        rec.Hyoudai[i] = profile.text(hyoudaiKey(i));
    rec.Footer = profile.text(QStringLiteral("フッタ"));
}

bool saveHyomei(const QString& client)
{
    Profile profile(client, kHyomei);
    for (int i = 0; i < 5; ++i)
        profile.put(hyoudaiKey(i), VrkDec::gHyomeiFoot.Hyoudai[i]);
    profile.put(QStringLiteral("フッタ"), VrkDec::gHyomeiFoot.Footer);
    // False when a title or the footer is too long to be read back, and then none of the six
    // values is written.
    return profile.write();
}

void readPageOpt(const QString& client)
{
    PageOptRec& rec = VrkDec::gPageOpt;
    const Profile profile(client, kPage);
    // The fields of both keys are told apart by position alone, so savePageOpt() has to write them
    // in the order read here.
    const QStringList style = profile.fields(QStringLiteral("スタイル"));
    rec.IPageStyle1 = style.value(0);
    rec.IPageStyle2 = style.value(1);
    const QStringList point = profile.fields(QStringLiteral("位置"));
    // Val() takes the number a text begins with and gives 0 for an empty one, so missing fields
    // read as 0. A stored 2,10.5,3 gives 2, 10.5 and 3; only the middle field keeps a fraction.
    rec.IPagePoint = vb::CLng(vb::Val(point.value(0))).valueOr(0);
    rec.IPagePoint_V = static_cast<float>(vb::Val(point.value(1)));
    rec.IPagePoint_H = vb::CLng(vb::Val(point.value(2))).valueOr(0);
}

bool savePageOpt(const QString& client)
{
    const PageOptRec& rec = VrkDec::gPageOpt;
    Profile profile(client, kPage);
    profile.put(QStringLiteral("スタイル"), QStringList{rec.IPageStyle1, rec.IPageStyle2});
    profile.put(QStringLiteral("位置"), QStringList{QString::number(rec.IPagePoint),
                                                    vb::CStr(VrkKiteiDec::ValNum(rec.IPagePoint_V)),
                                                    QString::number(rec.IPagePoint_H)});
    return profile.write();
}

// The rates stay texts, as stored, with no check that they are numbers. This group takes the
// system file, unlike the other readers.
void readKeihi(const QString& system)
{
    const Profile profile(system, kKeihi);
    VrkDec::gKeihiRitu.Kyotu = profile.text(QStringLiteral("共通仮設費"));
    VrkDec::gKeihiRitu.Genba = profile.text(QStringLiteral("現場管理費"));
}

bool saveKeihi(const QString& system)
{
    Profile profile(system, kKeihi);
    profile.put(QStringLiteral("共通仮設費"), VrkDec::gKeihiRitu.Kyotu);
    profile.put(QStringLiteral("現場管理費"), VrkDec::gKeihiRitu.Genba);
    return profile.write();
}

// Reached for a section_ without a group. Read() then leaves the global records as they are, and
// save() returns false.
void badSection()
{
    MsgBox(QStringLiteral("Sectionのﾌﾟﾛﾊﾟﾃｨｰが不正です"));
}

// 2 digits give #,##0.00 for display and #0.00 for the compact form; 0 or a negative count gives
// #,##0 and #, without a decimal point.
void setFormats(qint32 digits, QString& display, QString& compact)
{
    if (digits > 0) {
        const QString zeros(digits, u'0');
        display = QStringLiteral("#,##0.") + zeros;
        compact = QStringLiteral("#0.") + zeros;
    } else {
        display = QStringLiteral("#,##0");
        compact = QStringLiteral("#");
    }
}

} // namespace

void CVrkKiteiIO::SetFormat()
{
    // Works on the global record, so it follows whatever was last read or set there, stored or
    // not.
    KiteiRec& kit = VrkDec::gKit;
    setFormats(kit.sketa, kit.FmtS, kit.FmtSInp);
    setFormats(kit.tketa, kit.FmtT, kit.FmtTInp);
    setFormats(kit.kketa, kit.FmtK, kit.FmtKInp);
    switch (kit.hstype) {
    case 0:
        kit.HsAdd = 0.5;
        break;
    case 1:
        kit.HsAdd = 0.9999;
        break;
    case 2:
        kit.HsAdd = 0;
        break;
    // readKitei() sets no limit on the type, so another number can arrive here; HsAdd then keeps
    // its earlier value.
    default:
        break;
    }
}

// Fills only the record of the chosen group; the caller sets the section and the file names
// before.
void CVrkKiteiIO::Read()
{
    switch (section_) {
    case 0:
        readKitei(fileNameClient_);
        break;
    case 7:
        readKeihi(fileNameSystem_);
        break;
    case 9:
        readHyomei(fileNameClient_);
        break;
    case 10:
        readPageOpt(fileNameClient_);
        break;
    default:
        badSection();
        break;
    }
}

// Stores what the global record holds at the moment of the call. False means that values were
// refused, that a write failed or that the section is unknown.
bool CVrkKiteiIO::save()
{
    switch (section_) {
    case 0:
        return saveKitei(fileNameClient_);
    case 7:
        return saveKeihi(fileNameSystem_);
    case 9:
        return saveHyomei(fileNameClient_);
    case 10:
        return savePageOpt(fileNameClient_);
    default:
        badSection();
        return false;
    }
}
