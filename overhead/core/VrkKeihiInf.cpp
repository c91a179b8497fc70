#include "overhead/core/VrkKeihiInf.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/ProfileUty.h"
#include "platform/ini/SplitFields.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace VrkKeihi {
namespace {

using vb::Currency;

const QString FileFault = QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> ");
const QString Error = QStringLiteral("ｴﾗｰ");

const QString SecKeihi = QStringLiteral("経費計算");
const QString SecKosyu = QStringLiteral("工種");
const QString SecChiiki = QStringLiteral("地域区分");
const QString SecTaisyo = QStringLiteral("対象額区分");
const QString SecGenba = QStringLiteral("現場管理費");
const QString SecKyotu = QStringLiteral("共通仮設費");
const QString SecIppan = QStringLiteral("一般管理費");
const QString SecImage = QStringLiteral("イメージアップ経費");
const QString KeyCnt = QStringLiteral("cnt");
const QString KeyHosei = QStringLiteral("補正値");
const QString KeyHosei2 = QStringLiteral("補正値2");

// The number of positions a write always stores: four regional values, five
// snow grades.
constexpr int RegionPositions = 4;
constexpr int SnowPositions = 5;

void fault(const QString& item)
{
    MsgBox(FileFault + item, vbCritical, Error);
}

// Whether a key's value is taken as missing: the reader stops at such a row,
// and the writer must never leave one (an emptied name written as "01=" made
// the whole file unreadable).
bool blankValue(const QString& value)
{
    return value.trimmed().isEmpty();
}

QString rowKey(int row)
{
    return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

qint32 leadingLong(const QString& field)
{
    const vb::Result<qint32> value = vb::CLng(vb::Val(field));
    return value ? value.value() : 0;
}

bool flagOf(const QString& field)
{
    if (field.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (field.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    return vb::Val(field) != 0;
}

// False, after the message with the reason and the file, when the file
// could not be loaded at all.
bool loadForReading(ini::Document& document, const QString& fileName)
{
    const QString unloaded = LoadKeihiInfFile(document, fileName);
    if (unloaded.isEmpty())
        return true;
    MsgBox(unloaded + QStringLiteral("\r\n") + QDir::toNativeSeparators(fileName), vbCritical,
           Error);
    return false;
}

// Reads a loaded document. A fault stops the reading and is kept by the
// item the message names ("[工種]"), for the file's readers to show and for
// the writer to check what it is about to write.
class Reader
{
public:
    explicit Reader(const ini::Document& document) : document_(document) {}

    // The fields of the key, at least `at least` of them (missing ones empty).
    QStringList fields(const QString& section, const QString& key, int atLeast = 1) const
    {
        QStringList values;
        ProfileUty::SplitComma(document_.value(section, key), values);
        while (values.size() < atLeast)
            values.append(QString());
        return values;
    }
    int count(const QString& section) const { return leadingLong(fields(section, KeyCnt)[0]); }

    // A rate, coefficient, bound or amount of the file, read whole as a
    // stored figure is read; an empty field is 0. One that is no number, or
    // beyond what its field holds, is remembered by its section (the first
    // such), and the reading then refuses the file: taken by its leading
    // digits, or as 0, it would price every later overhead without a word.
    Currency figure(const QString& field, const QString& section) const
    {
        const vb::Result<Currency> value = vb::CheckedStoredPrice(field);
        if (!value)
            unreadable(section);
        return value.valueOr(Currency());
    }
    double coefficient(const QString& field, const QString& section) const
    {
        const vb::Result<double> value = vb::CheckedStoredNumber(field);
        if (!value)
            unreadable(section);
        return value.valueOr(0);
    }
    // The section of the first figure that could not be read; empty when none.
    [[nodiscard]] const QString& unreadableItem() const { return unreadable_; }

    // A 補正値 key fills as many positions as it has values.
    void hosei(const QString& section, const QString& key, KeihiRituTbl& tbl) const
    {
        QStringList values;
        const int n =
            std::min(ProfileUty::SplitComma(document_.value(section, key), values), KeihiHoseiMax);
        for (int i = 0; i < n; ++i)
            tbl.Hosei[size_t(i)] = figure(values[i], section);
        tbl.HoseiCnt = n;
    }

    // The fields of a row that must be there; false, after the message
    // naming the item, when it is missing or blank. Readers stop at the first
    // such row, so a count larger than the rows present costs no more than
    // the file's own size.
    bool row(const QString& section, int i, const QString& item, QStringList& values,
             int atLeast = 1) const
    {
        const QString text = document_.value(section, rowKey(i));
        if (blankValue(text))
            return refuse(item);
        values.clear();
        ProfileUty::SplitComma(text, values);
        while (values.size() < atLeast)
            values.append(QString());
        return true;
    }
    // Room for no more rows than the section holds, whatever its count says.
    qsizetype room(const QString& section, int n) const
    {
        return std::min<qsizetype>(n, document_.sectionLines(section).size());
    }

    bool list(const QString& section, const QString& item, QList<KeihiKbn>& entries) const
    {
        const int n = count(section);
        if (n < 1)
            return refuse(item);
        entries.clear();
        entries.reserve(room(section, n));
        QStringList f;
        for (int i = 1; i <= n; ++i) {
            if (!row(section, i, item, f))
                return false;
            entries.append({i, f[0]});
        }
        return true;
    }

    bool rows(const QString& section, KeihiRituTbl& tbl, bool withFlag) const
    {
        const QString item = QLatin1Char('[') + section + QLatin1Char(']');
        const int n = count(section);
        if (n < 1)
            return refuse(item);
        tbl.Gyo.clear();
        tbl.Gyo.reserve(room(section, n));
        QStringList f;
        for (int i = 1; i <= n; ++i) {
            if (!row(section, i, item, f, 8))
                return false;
            KeihiRituGyo gyo;
            gyo.LowRitu = figure(f[2], section);
            gyo.A = coefficient(f[3], section);
            gyo.B = coefficient(f[4], section);
            gyo.HighRitu = figure(f[5], section);
            gyo.TaisyoNo = leadingLong(f[6]);
            gyo.HoseiUse = withFlag && flagOf(f[7]);
            tbl.Gyo.append(gyo);
        }
        return true;
    }

    // False, keeping the item, when the reading stops here.
    bool refuse(const QString& item) const
    {
        if (fault_.isEmpty())
            fault_ = item;
        return false;
    }
    // The item of the fault that stopped the reading; empty when none did.
    [[nodiscard]] const QString& faultItem() const { return fault_; }

private:
    void unreadable(const QString& section) const
    {
        if (unreadable_.isEmpty())
            unreadable_ = QLatin1Char('[') + section + QLatin1Char(']');
    }

    const ini::Document& document_;
    mutable QString unreadable_;
    mutable QString fault_;
};

// What of a file read whole the computation could not use; empty when
// nothing.
QString inconsistency(const KeihiParam& param)
{
    const auto badBracket = [&](const KeihiRituTbl& tbl, int rows) {
        for (int i = 0; i < std::min(rows, tbl.GyoCnt()); ++i) {
            if (tbl.Gyo[i].TaisyoNo < 1 || tbl.Gyo[i].TaisyoNo > param.TaisyoCnt())
                return true;
        }
        return false;
    };
    const KeihiRituTbl& kyotu = param.Tbl(KeihiTblKyotu);
    const KeihiRituTbl& genba = param.Tbl(KeihiTblGenba);
    const KeihiRituTbl& ippan = param.Tbl(KeihiTblIppan);
    if (kyotu.GyoCnt() < param.KosyuCnt() || badBracket(kyotu, kyotu.GyoCnt()))
        return QStringLiteral("[共通仮設費]");
    if (genba.GyoCnt() < param.KosyuCnt() || badBracket(genba, genba.GyoCnt()))
        return QStringLiteral("[現場管理費]");
    if (badBracket(ippan, 1))
        return QStringLiteral("[一般管理費]");
    if (param.ChiikiCnt() > KeihiHoseiMax)
        return QStringLiteral("[地域]");
    return QString();
}

// Fills the record from a loaded document; the item of the fault that
// stopped the reading ("[工種]"), or empty when the record was read whole.
QString readDocument(KeihiParam& param, const ini::Document& document, KeihiFamily family)
{
    const bool land = family == KeihiFamily::Land;
    const Reader file(document);
    param.Version = file.fields(SecKeihi, QStringLiteral("Version"))[0];
    param.Date = file.fields(SecKeihi, QStringLiteral("DATE"))[0];
    if (!file.list(SecKosyu, QStringLiteral("[工種]"), param.Kosyu) ||
        !file.list(SecChiiki, QStringLiteral("[地域]"), param.Chiiki))
        return file.faultItem();

    const int brackets = file.count(SecTaisyo);
    if (brackets < 1)
        return QStringLiteral("[対象額区分]");
    param.Taisyo.clear();
    param.Taisyo.reserve(file.room(SecTaisyo, brackets));
    QStringList f;
    for (int i = 1; i <= brackets; ++i) {
        if (!file.row(SecTaisyo, i, QStringLiteral("[対象額区分]"), f, 5))
            return file.faultItem();
        KeihiTaisyoKbn bracket;
        bracket.Midasi = {f[0], f[1], f[2]};
        bracket.Kagen = file.figure(f[3], SecTaisyo);
        bracket.Jogen = file.figure(f[4], SecTaisyo);
        param.Taisyo.append(bracket);
    }

    if (!file.rows(SecGenba, param.Tbl(KeihiTblGenba), true))
        return file.faultItem();
    file.hosei(SecGenba, KeyHosei, param.Tbl(KeihiTblGenba));
    if (land)
        file.hosei(SecGenba, KeyHosei2, param.Tbl(KeihiTblSnow));
    if (!file.rows(SecKyotu, param.Tbl(KeihiTblKyotu), true))
        return file.faultItem();
    file.hosei(SecKyotu, KeyHosei, param.Tbl(KeihiTblKyotu));
    if (!file.rows(SecIppan, param.Tbl(KeihiTblIppan), false))
        return file.faultItem();
    file.hosei(SecIppan, KeyHosei, param.Tbl(KeihiTblIppan));
    if (land) {
        const QStringList rate = file.fields(SecImage, QStringLiteral("イメージアップ費率"), 2);
        param.ImageA = file.figure(rate[0], SecImage);
        param.ImageB = file.figure(rate[1], SecImage);
        const QStringList ratio = file.fields(SecImage, QStringLiteral("比率"), 2);
        param.ImageMax = file.figure(ratio[0], SecImage);
        param.ImageFix = file.figure(ratio[1], SecImage);
        file.hosei(SecImage, KeyHosei, param.Tbl(KeihiTblImage));
    }
    if (!file.unreadableItem().isEmpty())
        return file.unreadableItem();
    return inconsistency(param);
}

QString currencyText(Currency value)
{
    return vb::CStr(value);
}

QString coefficientText(double value)
{
    return vb::CStrSingle(static_cast<float>(value));
}

QString flagText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString hoseiText(const KeihiRituTbl& tbl, int atLeast)
{
    QStringList values;
    const int n = std::max(atLeast, std::min(tbl.HoseiCnt, KeihiHoseiMax));
    for (int i = 0; i < n; ++i)
        values.append(currencyText(tbl.Hosei[size_t(i)]));
    return values.join(QStringLiteral(", "));
}

QString rowText(const KeihiRituGyo& row, bool withFlag)
{
    QStringList values = {currencyText(row.LowRitu), coefficientText(row.A), coefficientText(row.B),
                          currencyText(row.HighRitu), vb::CStr(row.TaisyoNo)};
    if (withFlag)
        values.append(flagText(row.HoseiUse));
    return QStringLiteral(",, ") + values.join(QStringLiteral(", "));
}

// Collects the writes; the first one the file cannot take fails them all: a
// value with a character code page 932 cannot hold, or one longer than the
// reader takes, which would come back cut.
class Writer
{
public:
    explicit Writer(ini::Document& document) : document_(document) {}
    void put(const QString& section, const QString& key, const QString& value)
    {
        if (!ok_)
            return;
        if (!ProfileUty::ValueFits(value)) {
            fail(section, key, QStringLiteral("が長すぎます"));
            return;
        }
        if (!document_.setValue(section, key, value))
            fail(section, key, QStringLiteral("に書き込めない文字が含まれています"));
    }
    // A text is read as the first comma field of its key: one holding a
    // comma or a quote, or with blanks at its ends, is written in quotes so
    // that it reads back whole.
    void text(const QString& section, const QString& key, const QString& value)
    {
        put(section, key, ini::quoteField(value));
    }
    void list(const QString& section, const QList<KeihiKbn>& entries)
    {
        put(section, KeyCnt, vb::CStr(entries.size()));
        for (int i = 0; i < entries.size(); ++i) {
            // An empty name, or one of full-width blanks, would be written as
            // a row the reader takes as missing; ASCII blanks are quoted.
            if (ok_ && blankValue(ini::quoteField(entries[i].Name)))
                fail(section, rowKey(i + 1), QStringLiteral("の名称が入力されていません"));
            text(section, rowKey(i + 1), entries[i].Name);
        }
    }
    void rows(const QString& section, const KeihiRituTbl& tbl, bool withFlag)
    {
        put(section, KeyCnt, vb::CStr(tbl.GyoCnt()));
        for (int i = 0; i < tbl.GyoCnt(); ++i)
            put(section, rowKey(i + 1), rowText(tbl.Gyo[i], withFlag));
    }
    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] QString failed() const { return failed_; }

private:
    void fail(const QString& section, const QString& key, const QString& why)
    {
        ok_ = false;
        failed_ = QStringLiteral("[%1] %2 ").arg(section, key) + why;
    }

    ini::Document& document_;
    bool ok_ = true;
    QString failed_;
};

QString tooLarge()
{
    return QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが大きすぎます（上限%1MB）")
        .arg(KeihiInfSizeLimit / (1024 * 1024));
}

void writeFailed(const QString& fileName, const QString& reason)
{
    MsgBox(QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが保存できません") + QStringLiteral("\r\n") +
               QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") + reason,
           vbCritical, Error);
}

} // namespace

QString KeihiInfPath(KeihiFamily family)
{
    return paths::locateFixedName(paths::programDir(), family == KeihiFamily::Land
                                                           ? QStringLiteral("keihi.inf")
                                                           : QStringLiteral("keihiN.inf"));
}

QString LoadKeihiInfFile(ini::Document& document, const QString& fileName)
{
    const QFileInfo file(fileName);
    if (file.isFile() && file.size() > KeihiInfSizeLimit)
        return tooLarge();
    if (!document.load(fileName))
        return QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙを読み込めません");
    return {};
}

bool ReadKeihiFile(KeihiParam& param, const QString& fileName, KeihiFamily family)
{
    const Currency zeiritu = param.Zeiritu;
    param = KeihiParam();
    param.Zeiritu = zeiritu;
    ini::Document document;
    if (!loadForReading(document, fileName))
        return false;
    if (const QString item = readDocument(param, document, family); !item.isEmpty()) {
        fault(item);
        return false;
    }
    return true;
}

bool TextFits(const QString& text)
{
    return ProfileUty::FieldsFit({text});
}

bool NameIsBlank(const QString& name)
{
    return blankValue(name);
}

QString RateText(Currency rate)
{
    return currencyText(rate);
}

QString CoefficientText(double value)
{
    return coefficientText(value);
}

QString FlagText(bool value)
{
    return flagText(value);
}

qint32 WholeOf(const QString& field)
{
    return leadingLong(field);
}

bool FlagOf(const QString& field)
{
    return flagOf(field);
}

bool ReadKeihiInf(KeihiParam& param)
{
    return ReadKeihiFile(param, KeihiInfPath(KeihiFamily::Land), KeihiFamily::Land);
}

bool ReadKeihiNInf(KeihiParam& param)
{
    return ReadKeihiFile(param, KeihiInfPath(KeihiFamily::Agriculture), KeihiFamily::Agriculture);
}

bool WriteKeihiFile(KeihiParam& param, const QString& fileName, KeihiFamily family)
{
    const bool land = family == KeihiFamily::Land;
    ini::Document document;
    if (const QString unloaded = LoadKeihiInfFile(document, fileName); !unloaded.isEmpty()) {
        writeFailed(fileName, unloaded);
        return false;
    }
    Writer file(document);
    file.text(SecKeihi, QStringLiteral("Version"), param.Version);
    file.list(SecKosyu, param.Kosyu);
    file.list(SecChiiki, param.Chiiki);
    file.put(SecTaisyo, KeyCnt, vb::CStr(param.TaisyoCnt()));
    for (int i = 0; i < param.TaisyoCnt(); ++i) {
        KeihiTaisyoKbn& bracket = param.Taisyo[i];
        MakeMidasi(bracket);
        file.put(SecTaisyo, rowKey(i + 1),
                 QStringList{bracket.Midasi[0], bracket.Midasi[1], bracket.Midasi[2],
                             currencyText(bracket.Kagen), currencyText(bracket.Jogen)}
                     .join(QStringLiteral(", ")));
    }
    file.rows(SecGenba, param.Tbl(KeihiTblGenba), true);
    file.put(SecGenba, KeyHosei, hoseiText(param.Tbl(KeihiTblGenba), RegionPositions));
    if (land)
        file.put(SecGenba, KeyHosei2, hoseiText(param.Tbl(KeihiTblSnow), SnowPositions));
    file.rows(SecKyotu, param.Tbl(KeihiTblKyotu), true);
    file.put(SecKyotu, KeyHosei, hoseiText(param.Tbl(KeihiTblKyotu), RegionPositions));
    file.rows(SecIppan, param.Tbl(KeihiTblIppan), false);
    file.put(SecIppan, KeyHosei, hoseiText(param.Tbl(KeihiTblIppan), RegionPositions));
    if (land) {
        file.put(SecImage, QStringLiteral("イメージアップ費率"),
                 currencyText(param.ImageA) + QStringLiteral(", ") + currencyText(param.ImageB));
        file.put(SecImage, QStringLiteral("比率"),
                 currencyText(param.ImageMax) + QStringLiteral(", ") +
                     currencyText(param.ImageFix));
        file.put(SecImage, KeyHosei, hoseiText(param.Tbl(KeihiTblImage), RegionPositions));
    }
    if (!file.ok()) {
        writeFailed(fileName, file.failed());
        return false;
    }
    // What is written must read back whole through the family's own reader:
    // a file it refuses can be neither used by 経費計算 nor edited again, and
    // a record read in part from such a file would be written with a count
    // of 0 under every section it lacks, its rates and brackets cut out.
    KeihiParam written;
    if (const QString item = readDocument(written, document, family); !item.isEmpty()) {
        writeFailed(fileName, QStringLiteral("書き込む内容が不正です ==> ") + item);
        return false;
    }
    // A file its readers would refuse could be neither read nor saved over
    // again.
    if (document.byteSize() > KeihiInfSizeLimit) {
        writeFailed(fileName, tooLarge());
        return false;
    }
    if (!document.save(fileName)) {
        const QFileInfo folder(QFileInfo(fileName).absolutePath());
        writeFailed(fileName, folder.isWritable()
                                  ? QStringLiteral("ファイルに書き込めません")
                                  : QStringLiteral("フォルダに書き込む権限がありません"));
        return false;
    }
    return true;
}

bool WriteKeihiInf(KeihiParam& param)
{
    return WriteKeihiFile(param, KeihiInfPath(KeihiFamily::Land), KeihiFamily::Land);
}

bool WriteKeihiNInf(KeihiParam& param)
{
    return WriteKeihiFile(param, KeihiInfPath(KeihiFamily::Agriculture), KeihiFamily::Agriculture);
}

int ReadKosyuList(QList<QPair<QString, QString>>& list, const QString& fileName)
{
    ini::Document document;
    if (!loadForReading(document, fileName))
        return 0;
    const Reader file(document);
    const int n = file.count(SecKosyu);
    if (n < 1) {
        fault(QStringLiteral("[工種]"));
        return 0;
    }
    list.clear();
    QStringList f;
    for (int i = 1; i <= n; ++i) {
        if (!file.row(SecKosyu, i, QStringLiteral("[工種]"), f)) {
            fault(file.faultItem());
            list.clear();
            return 0;
        }
        list.append({rowKey(i), f[0]});
    }
    return n;
}

QString MidasiAmount(Currency amount)
{
    const double x = amount.toDouble();
    if (x < 10'000)
        return vb::CStr(amount) + QStringLiteral("円");
    if (x >= 100'000'000)
        return vb::CStr(x / 100'000'000) + QStringLiteral("億円");
    return vb::CStr(x / 10'000) + QStringLiteral("万円");
}

void MakeMidasi(KeihiTaisyoKbn& bracket)
{
    const QString lower = MidasiAmount(bracket.Kagen);
    const QString upper = MidasiAmount(bracket.Jogen);
    bracket.Midasi = {lower + QStringLiteral("以下"),
                      lower + QStringLiteral("を超え") + upper + QStringLiteral("以下"),
                      upper + QStringLiteral("を超えるもの")};
}

} // namespace VrkKeihi
