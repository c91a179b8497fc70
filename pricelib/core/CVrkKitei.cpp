/*
 * Loads and saves estimate settings through two sections of one ini file, and turns numeric text
 * into printed text by those settings. The digit counts and the rounding type feed deriveFormats,
 * which fills the format strings and HsAdd that the Format methods work with, so changing a digit
 * member alone leaves the formats stale. Each read or save first checks that Filename names an
 * existing file, then works through a short-lived SectionIo on one section. Rounding is done on
 * vb::Currency, an integer count of ten-thousandths, and not on doubles.
 */
#include "pricelib/core/CVrkKitei.h"

#include "platform/ini/CIni.h"
#include "platform/ini/SplitFields.h"
#include "platform/vb/Currency.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/LibraryWindows.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kSection2 = QStringLiteral("既定値2");
const QString kSectionExplorer = QStringLiteral("単価エクスプローラ");

// Entry n is the fallback for the nth pointer of colWidths(), so both lists must keep the same
// order and length.
constexpr std::array<double, 11> kDefaultWidths{3.13,  8.25,  5.38,  24.25, 24.13, 4.5,
                                                11.25, 15.38, 15.38, 18,    29};

// A value that is no number reads as 0 instead of stopping the caller: the
// formatters are fed cells such as "***" (a unit price that was not found).
vb::Currency currencyOf(const QString& v)
{
    return vb::CCur(QStringView(v)).valueOr(vb::Currency());
}

// Int(c × 10^decimals + add) ÷ 10^decimals on the exact four-decimal value,
// so that 1.15 cut to two decimals stays 1.15 rather than becoming 1.14 by a
// product that binary floating point cannot hold.
vb::Currency cutTo(vb::Currency c, int decimals, double add)
{
    // Currency holds four decimals, so there is nothing left to cut from the fourth on.
    if (decimals >= 4)
        return c;
    decimals = std::max(decimals, 0);
    // The raw size of one step in the last kept decimal: 1 is held as 10000, so two decimals give
    // a unit of 100.
    qint64 unit = 1;
    for (int n = decimals; n < 4; ++n)
        unit *= 10;
    const qint64 raw = c.raw();
    qint64 whole = raw / unit;
    qint64 rest = raw % unit;
    // C++ division goes toward zero; this turns it into a floor with rest in 0..unit-1, as VB's
    // Int does. For -1.5 at no decimals, -1 and -5000 become -2 and 5000, so an add of 0 gives -2.
    if (rest < 0) {
        --whole;
        rest += unit;
    }
    // Only the small rest passes through double, so large values lose no digits. 1.155 at two
    // decimals with add 0.5 has whole 115 and rest 50; (50 + 50) / 100 carries 1 and gives 1.16.
    whole += static_cast<qint64>(std::floor((double(rest) + add * double(unit)) / double(unit)));
    // The step away from zero can leave the 64-bit range near its ends, so the product is formed
    // in 128 bits; a result that does not fit gives back the uncut value.
    const __int128 scaled = static_cast<__int128>(whole) * unit;
    if (scaled > std::numeric_limits<qint64>::max() || scaled < std::numeric_limits<qint64>::min())
        return c;
    return vb::Currency::fromRaw(static_cast<qint64>(scaled));
}

// The spelling boolOr recognises when the flag is read again.
QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Binds one CIni to one section for its lifetime. The CIni carries the current key and buffer from
// call to call, so each access sets its key first, and the order key, buffer, transfer must stay.
class SectionIo
{
public:
    SectionIo(const QString& file, const QString& section)
    {
        ini_.setFileName(file);
        ini_.setSection(section);
    }

    QString read(const QString& key)
    {
        ini_.setKey(key);
        ini_.GetBuffer();
        return ini_.Buffer();
    }
    // The fields of a value of several, counted from 1; a missing field is
    // reported by CIni and read as empty.
    QStringList readFields(const QString& key, int count)
    {
        const QString value = read(key);
        QStringList fields;
        if (vb::Trim(value).isEmpty())
            return fields;
        // Splits the buffer that read() has just filled; reading another key in between would
        // split the wrong value.
        ini_.SplitBuffer();
        for (int n = 1; n <= count; ++n)
            fields.append(ini_.GetField(n));
        return fields;
    }
    void write(const QString& key, const QString& value)
    {
        ini_.setKey(key);
        ini_.setBuffer(value);
        ini_.SaveBuffer();
    }
    // A text the main program reads as the first comma field of its key (the
    // era, the template) or one of several: written as a field in quotes where
    // a comma, a quote or a blank at its ends needs them, and read back so.
    QString readText(const QString& key) { return ini::unquoteField(read(key)); }
    void writeText(const QString& key, const QString& text) { write(key, ini::quoteField(text)); }
    void writeFields(const QString& key, const QStringList& fields)
    {
        write(key, ini::joinFields(fields));
    }

private:
    CIni ini_;
};

// The fallback covers text that vb::CLng refuses, so a damaged ini entry cannot stop the load.
qint32 longOr(const QString& text, qint32 fallback)
{
    return vb::CLng(QStringView(text)).valueOr(fallback);
}

double doubleOr(const QString& text, double fallback)
{
    return vb::CDbl(QStringView(text)).valueOr(fallback);
}

// Parsed as a double and then narrowed, because the members it fills are float.
float singleOr(const QString& text, float fallback)
{
    const auto value = vb::CDbl(QStringView(text));
    return value ? float(value.value()) : fallback;
}

// Blank text is False and does not take the fallback, which serves only text that is neither True,
// False nor a number. A number counts as True unless it is 0, so the VB value -1 is True.
bool boolOr(const QString& text, bool fallback)
{
    const QString t = vb::Trim(text);
    if (t.isEmpty())
        return false;
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const auto number = vb::CDbl(QStringView(t));
    return number ? number.value() != 0 : fallback;
}

// A negative count is taken as 0: deriveFormats passes sketa - 1, which is -1 when quantities have
// no decimals.
QString hashes(int count)
{
    return QString(std::max(count, 0), QLatin1Char('#'));
}

} // namespace

// Ends in SetFormat so that a new object can format at once. Read and ReadT also build a fresh
// object to take their fallback values from, so these values are the defaults for unreadable
// numbers too.
CVrkKitei::CVrkKitei()
{
    nengou = QStringLiteral("令和");
    dep = 10;
    zeiritu = 10;
    TempleteName = QStringLiteral("\\土木積算.xls");
    units_ = {QStringLiteral("h"), QStringLiteral("ｈ"), QStringLiteral("人"), QStringLiteral("日"),
              QStringLiteral("hr")};
    SetFormat();
}

// Leaves TketaFlag as it is; digits read from the ini file earlier are overwritten.
void CVrkKitei::SetFormat()
{
    sketa = 3;
    tketa = 0;
    kketa = 0;
    hstype = 2;
    SketaFlag = true;
    deriveFormats();
}

// SetFormat must come after ReadT and runs even when the file is missing, so the digits are the
// fixed ones in either case. Filename stays changed for later reads and saves.
void CVrkKitei::readAsExplorer(const QString& iniFile)
{
    Filename = iniFile;
    (void)ReadT();
    SetFormat();
}

void CVrkKitei::deriveFormats()
{
    FmtS = QStringLiteral("#,##0.0##");
    // With sketa 3 this is #0.0##: one decimal is always shown and the others only when they are
    // not zero.
    FmtSInp = QStringLiteral("#0.0") + hashes(sketa - 1);
    // Without decimals the point itself must go from the format, hence the separate branch; tketa
    // 2 gives #,##0.00.
    if (tketa > 0) {
        FmtT = QStringLiteral("#,##0.") + QString(tketa, QLatin1Char('0'));
        FmtTInp = QStringLiteral("#0.") + QString(tketa, QLatin1Char('0'));
    } else {
        FmtT = QStringLiteral("#,##0");
        FmtTInp = QStringLiteral("0");
    }
    if (kketa > 0) {
        FmtK = QStringLiteral("#,##0.") + QString(kketa, QLatin1Char('0'));
        FmtKInp = QStringLiteral("#0.") + QString(kketa, QLatin1Char('0'));
    } else {
        FmtK = QStringLiteral("#,##0");
        FmtKInp = QStringLiteral("0");
    }
    switch (hstype) {
    case 0:
        HsAdd = 0.5;
        break;
    case 1:
        HsAdd = 0.999999;
        break;
    case 2:
        HsAdd = 0;
        break;
    // An unknown type keeps the previous HsAdd; the formatters that switch on hstype return an
    // empty string for it.
    default:
        break;
    }
}

// isFile also turns down a directory, so a path without a file name counts as missing.
bool CVrkKitei::fileExists() const
{
    return !Filename.isEmpty() && QFileInfo(Filename).isFile();
}

// The pointers lead into this object and must not outlive it. ReadS and SaveS both walk this
// order, which is therefore the field order in the ini file.
std::array<double*, 11> CVrkKitei::colWidths()
{
    return {&ColWidth1, &ColWidth2, &ColWidth3, &ColWidth4,  &ColWidth5, &ColWidth6,
            &ColWidth7, &ColWidth8, &ColWidth9, &ColWidth10, &ColWidth11};
}

// Does not touch the format strings or HsAdd: the caller has to follow with deriveFormats to use
// the digits read here, or with SetFormat to replace them.
bool CVrkKitei::Read()
{
    if (!fileExists())
        return false;
    // Fallbacks come from a new object and not from the current members, so reading twice gives
    // the same result whatever was set before.
    const CVrkKitei fresh;
    SectionIo io(Filename, kSection2);
    nengou = io.readText(QStringLiteral("年号"));
    sketa = longOr(io.read(QStringLiteral("数量桁")), fresh.sketa);
    tketa = longOr(io.read(QStringLiteral("単価桁")), fresh.tketa);
    kketa = longOr(io.read(QStringLiteral("金額桁")), fresh.kketa);
    hstype = longOr(io.read(QStringLiteral("端数処理ﾀｲﾌﾟ")), fresh.hstype);
    dep = longOr(io.read(QStringLiteral("階層深さ")), fresh.dep);
    zeiritu = singleOr(io.read(QStringLiteral("税率")), fresh.zeiritu);
    SketaFlag = boolOr(io.read(QStringLiteral("数量丸め")), fresh.SketaFlag);
    TketaFlag = boolOr(io.read(QStringLiteral("単価丸め")), fresh.TketaFlag);
    TempleteName = io.readText(QStringLiteral("Templete"));
    // Drops the units set by the constructor or an earlier read, so that the list comes from the
    // file alone.
    units_.clear();
    (void)ini::splitFields(io.read(QStringLiteral("金なし数量非表示単位")), u',', units_);
    return true;
}

void CVrkKitei::Save() const
{
    if (!fileExists())
        return;
    SectionIo io(Filename, kSection2);
    io.writeText(QStringLiteral("年号"), nengou);
    io.write(QStringLiteral("数量桁"), vb::CStr(sketa));
    io.write(QStringLiteral("単価桁"), vb::CStr(tketa));
    io.write(QStringLiteral("金額桁"), vb::CStr(kketa));
    io.write(QStringLiteral("端数処理ﾀｲﾌﾟ"), vb::CStr(hstype));
    io.write(QStringLiteral("階層深さ"), vb::CStr(dep));
    io.write(QStringLiteral("税率"), vb::CStrSingle(zeiritu));
    io.write(QStringLiteral("数量丸め"), boolText(SketaFlag));
    io.write(QStringLiteral("単価丸め"), boolText(TketaFlag));
    io.writeText(QStringLiteral("Templete"), TempleteName);
    QStringList units;
    // Each unit is quoted by itself before joining, so a comma inside a unit does not split it in
    // two when read back.
    for (const QString& unit : units_)
        units.append(ini::quoteField(unit));
    io.write(QStringLiteral("金なし数量非表示単位"), units.join(QStringLiteral(", ")));
}

// Shares the win members with ReadS, which fills them from another key: whichever ran last decides
// what SaveT and SaveS write.
bool CVrkKitei::ReadT()
{
    if (!fileExists())
        return false;
    SectionIo io(Filename, kSectionExplorer);
    // For a blank value the list is empty; value(n) then yields an empty string instead of reading
    // past the end, and the number falls back to 0.
    const QStringList window = io.readFields(QStringLiteral("MAINWindowSize"), 5);
    winState = longOr(window.value(0), 0);
    winLeft = longOr(window.value(1), 0);
    winTop = longOr(window.value(2), 0);
    winWidth = longOr(window.value(3), 0);
    winHeight = longOr(window.value(4), 0);
    DefCodeK = io.readText(QStringLiteral("基礎単価コード"));
    DefCodeS = io.readText(QStringLiteral("施工単価コード"));
    DefCodeC = io.readText(QStringLiteral("市場単価コード"));
    if (DefCodeC.isEmpty())
        DefCodeC = QStringLiteral("Z");
    SFlagDspMode = io.readText(QStringLiteral("条件単価使用フラグ表示"));
    if (SFlagDspMode.isEmpty())
        SFlagDspMode = QStringLiteral("0");
    // The level depth lives in the other section, so it needs a SectionIo of its own. SaveT does
    // not write it back; only Save does.
    SectionIo defaults(Filename, kSection2);
    dep = longOr(defaults.read(QStringLiteral("階層深さ")), CVrkKitei().dep);
    // A depth of 0 is raised to 1 here, whereas Read keeps the 0.
    if (dep == 0)
        dep = 1;
    return true;
}

void CVrkKitei::SaveT() const
{
    if (!fileExists())
        return;
    SectionIo io(Filename, kSectionExplorer);
    io.write(QStringLiteral("MAINWindowSize"),
             QStringList{vb::CStr(winState), vb::CStr(winLeft), vb::CStr(winTop),
                         vb::CStr(winWidth), vb::CStr(winHeight)}
                 .join(u','));
    io.writeText(QStringLiteral("基礎単価コード"), DefCodeK);
    io.writeText(QStringLiteral("施工単価コード"), DefCodeS);
    io.writeText(QStringLiteral("市場単価コード"), DefCodeC);
    io.writeText(QStringLiteral("条件単価使用フラグ表示"), SFlagDspMode);
}

bool CVrkKitei::ReadS()
{
    if (!fileExists())
        return false;
    SectionIo io(Filename, kSectionExplorer);
    const QStringList window = io.readFields(QStringLiteral("SekouWindowSize"), 5);
    winState = longOr(window.value(0), 0);
    winLeft = longOr(window.value(1), 0);
    winTop = longOr(window.value(2), 0);
    winWidth = longOr(window.value(3), 0);
    winHeight = longOr(window.value(4), 0);
    const QStringList widths = io.readFields(QStringLiteral("SekouSpreadWidthSize"), 11);
    const auto members = colWidths();
    // Falls back column by column: a value with only three usable numbers sets three widths and
    // leaves the other eight at their defaults.
    for (size_t n = 0; n < members.size(); ++n)
        *members[n] = doubleOr(widths.value(qsizetype(n)), kDefaultWidths[n]);
    // Tells whether widths were stored, not whether they were valid numbers; the members are
    // filled either way.
    return !widths.isEmpty();
}

void CVrkKitei::SaveS() const
{
    if (!fileExists())
        return;
    SectionIo io(Filename, kSectionExplorer);
    io.write(QStringLiteral("SekouWindowSize"),
             QStringList{vb::CStr(winState), vb::CStr(winLeft), vb::CStr(winTop),
                         vb::CStr(winWidth), vb::CStr(winHeight)}
                 .join(u','));
    QStringList widths;
    // colWidths() is not const because ReadS writes through its pointers; here they are only read,
    // so the cast changes nothing in the object.
    for (const double* width : const_cast<CVrkKitei*>(this)->colWidths())
        widths.append(vb::CStr(*width));
    io.write(QStringLiteral("SekouSpreadWidthSize"), widths.join(u','));
}

void CVrkKitei::ReadI()
{
    if (!fileExists())
        return;
    SectionIo io(Filename, kSectionExplorer);
    IHyoudai = io.readText(QStringLiteral("一覧表表題"));
    if (IHyoudai.isEmpty())
        IHyoudai = QStringLiteral("単価一覧表");
    SHyoudai = io.readText(QStringLiteral("詳細表題"));
    if (SHyoudai.isEmpty())
        SHyoudai = QStringLiteral("施工単価");
    IFooter = io.readText(QStringLiteral("一覧表フッタ"));
}

void CVrkKitei::SaveI() const
{
    if (!fileExists())
        return;
    SectionIo io(Filename, kSectionExplorer);
    io.writeText(QStringLiteral("一覧表表題"), IHyoudai);
    io.writeText(QStringLiteral("詳細表題"), SHyoudai);
    io.writeText(QStringLiteral("一覧表フッタ"), IFooter);
}

void CVrkKitei::ReadP()
{
    if (!fileExists())
        return;
    SectionIo io(Filename, kSectionExplorer);
    const QStringList style = io.readFields(QStringLiteral("頁付与スタイル"), 2);
    if (style.isEmpty()) {
        IPageStyle1 = QStringLiteral("P.");
        IPageStyle2.clear();
    } else {
        IPageStyle1 = style.value(0);
        IPageStyle2 = style.value(1);
    }
    // Absent or unreadable fields fall back one by one to below the table, a distance value of 3,
    // and centred.
    const QStringList point = io.readFields(QStringLiteral("頁付与位置"), 3);
    IPagePoint = longOr(point.value(0), 1);
    IPagePoint_V = singleOr(point.value(1), 3);
    IPagePoint_H = longOr(point.value(2), 1);
}

void CVrkKitei::SaveP() const
{
    if (!fileExists())
        return;
    SectionIo io(Filename, kSectionExplorer);
    io.writeFields(QStringLiteral("頁付与スタイル"), {IPageStyle1, IPageStyle2});
    io.write(QStringLiteral("頁付与位置"), vb::CStr(IPagePoint) + u',' +
                                               vb::CStrSingle(IPagePoint_V) + u',' +
                                               vb::CStr(IPagePoint_H));
}

QString CVrkKitei::FormatT(const QString& v) const
{
    const vb::Currency c = currencyOf(v);
    if (!TketaFlag)
        return vb::Format(c, FmtK);
    // Type 0 leaves the rounding to vb::Format; the other two types are cut first, since the
    // format would otherwise round to nearest. With tketa 0, 12.3 becomes 13 under type 1 and 12
    // under type 2.
    switch (hstype) {
    case 0:
        return vb::Format(c, FmtT);
    case 1:
    case 2:
        return vb::Format(cutTo(c, tketa, HsAdd), FmtT);
    default:
        return {};
    }
}

QString CVrkKitei::FormatK(const QString& v) const
{
    const vb::Currency c = currencyOf(v);
    if (SketaFlag && hstype != 0) {
        if (hstype == 1 || hstype == 2)
            return vb::Format(cutTo(c, kketa, HsAdd), FmtK);
        return {};
    }
    return vb::Format(c, FmtK);
}

// Text without a point comes back exactly as given, so a whole number gets no thousands separator
// and a text such as "***" passes through.
QString CVrkKitei::FormatS(const QString& v) const
{
    const QString trimmed = vb::Trim(v);
    const qsizetype dot = trimmed.indexOf(u'.');
    if (dot < 0)
        return v;
    // A bare trailing point is dropped: "12." becomes "12". The position is looked up again in v
    // because trimmed may have lost leading blanks.
    if (dot == trimmed.size() - 1)
        return v.left(v.indexOf(u'.'));
    if (!SketaFlag)
        return v;
    switch (hstype) {
    case 0:
        return vb::Format(currencyOf(v), FmtS);
    case 1:
        // With sketa 3, 1.2341 has a rest of 1 in units of 10, which carries and gives 1.235.
        return vb::Format(cutTo(currencyOf(v), sketa, HsAdd), FmtS);
    case 2: {
        // Cut as text to three decimals whatever sketa says: the stored
        // quantities were made that way.
        const qsizetype at = v.indexOf(u'.');
        // Fewer than four characters after the point need no cut. "1.23456" becomes "1.234", and
        // since this cuts text, "-1.2345" goes toward zero to "-1.234", unlike cutTo.
        if (v.size() - at - 1 < 4)
            return v;
        return v.left(at + 4);
    }
    default:
        return {};
    }
}

// Counts digits on the text of the Currency value and decimals on v, then clears the raw digits
// below the fourth significant one.
QString CVrkKitei::FormatTT(const QString& v) const
{
    const vb::Currency c = currencyOf(v);
    const QString s = vb::CStr(c);
    qsizetype n = s.size();
    qsizetype d = 0;
    QString format = FmtT;
    const qsizetype dot = v.indexOf(u'.');
    if (dot >= 0) {
        d = std::min(v.size() - dot - 1, n);
        // Decimals are shown only while the whole part has fewer than four digits; from four on,
        // the four kept digits leave no room for them.
        format = (d > 0 && n - d - 1 < 4) ? FmtS : FmtT;
        // The point is not a digit.
        --n;
    }
    if (n < 5)
        return vb::Format(c, format);
    // Keep four significant digits by cutting toward zero at 10^e.
    const qsizetype e = n - d - 4;
    // Happens when v has more decimals than the Currency text can hold, such as "0.123456"; there
    // is nothing to cut then.
    if (e + 4 <= 0)
        return vb::Format(c, format);
    // Raw values carry four decimals, so cutting at 10^e means 10^(e+4) in raw units. For 12345, e
    // is 1 and the result 12340; for 12.345, e is -2 and the result 12.34. The bound keeps unit
    // within 64 bits.
    qint64 unit = 1;
    for (qsizetype k = 0; k < e + 4 && unit < (qint64(1) << 60) / 10; ++k)
        unit *= 10;
    return vb::Format(vb::Currency::fromRaw(c.raw() / unit * unit), format);
}

// Cuts to one decimal whatever tketa and TketaFlag say; 12.34 becomes 12.4 when rounding up.
QString CVrkKitei::FormatTp(const QString& v) const
{
    return vb::Format(cutTo(currencyOf(v), 1, HsAdd), QStringLiteral("#,##0.0"));
}

// The members are read from the file again once the window returns, so a value left only in this
// object is lost if Read finds the file. SetFormat comes last, so the digits just read do not
// survive it, while era, depth, tax rate and units do.
bool CVrkKitei::DoModal(const QString& caption)
{
    LibraryWindows* windows = libraryWindows();
    if (Filename.isEmpty() || !fileExists() || !windows)
        return false;
    windows->showKitei(*this, caption);
    (void)Read();
    SetFormat();
    return true;
}
