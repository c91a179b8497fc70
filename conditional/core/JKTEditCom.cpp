#include "conditional/core/JKTEditCom.h"

#include "base/core/VrkDBIO.h"
#include "conditional/core/JktDecimal.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/db/Database.h"
#include "platform/vb/DecimalRound.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbNumber.h"

#include <algorithm>
#include <cmath>

namespace JKTEditCom {

QStringList FuncNames;
qint32 FuncCnt = 0;
QStringList SonryoTani;
qint32 CharCaseMode = 0;
QString RoundMark;
QString LastTankaCode;
QString LastUntenCode;
double ShikiSelColWidth1 = 0;
double ShikiSelColWidth2 = 0;

void InitJktCom()
{
    FuncNames = {QStringLiteral("sin"),  QStringLiteral("cos"),   QStringLiteral("tan"),
                 QStringLiteral("asin"), QStringLiteral("acos"),  QStringLiteral("atan"),
                 QStringLiteral("log"),  QStringLiteral("log10"), QStringLiteral("sqrt"),
                 QStringLiteral("pow")};
    FuncCnt = qint32(FuncNames.size());
    SonryoTani = {QStringLiteral("ｈ"), QStringLiteral("日"), QStringLiteral("供用日")};
    CharCaseMode = 0;
    RoundMark = QStringLiteral("\\4");

    LastTankaCode.clear();
    LastUntenCode.clear();
    ShikiSelColWidth1 = 0;
    ShikiSelColWidth2 = 0;

    // A missing file or key reads as an empty folder, which the later
    // openings report.
    const auto readFolder = [](bool (*accessor)(int, QString&), QString& folder) {
        QString value;
        folder = accessor(3, value) ? value : QString();
    };
    readFolder(&VrkIniFileIO::CorvanFolder, VrkDec::gCorvanFol);
    readFolder(&VrkIniFileIO::SekotanFolder, VrkDec::gSekotanFol);
    readFolder(&VrkIniFileIO::KisotanFolder, VrkDec::gKisotanFol);
}

qint32 ReadWariRatio(const QString& path, const QString& code, double& ratio)
{
    ratio = 1;
    db::Database database;
    QString description;
    const int opened = VrkDBIO::OpenDB(111, path, {}, database, description);
    if (opened != 0)
        return opened;
    return ReadWariRatio(database, code, ratio);
}

qint32 ReadWariRatio(db::Database& database, const QString& code, double& ratio)
{
    ratio = 1;
    // Codes match without regard to case or width, as they always have; of
    // two such matches the older row counts.
    auto query =
        database.prepare(QStringLiteral("SELECT \"割増対象賃金比\" FROM \"割増対象賃金比\" "
                                        "WHERE \"単価コード\" = ?1 COLLATE VBTEXT "
                                        "ORDER BY rowid LIMIT 1"));
    if (!query)
        return query.error().number;
    query->bind(1, code);
    if (query->next()) {
        // A row without a ratio keeps 1. A ratio that is no number ('' or a
        // word written into the column) is refused as the original engine
        // refused it, with its type-mismatch number: read as 0 it would wipe
        // out the labour price it is applied to without a word.
        if (!query->isNull(0)) {
            double stored = 0;
            const QVariant value = query->value(0);
            if (value.typeId() == QMetaType::QString) {
                const auto number = vb::CDbl(QStringView(value.toString()));
                if (!number || !std::isfinite(number.value()))
                    return WariRatioNotNumeric;
                stored = number.value();
            } else {
                stored = query->real(0);
            }
            if (!WariRatioInRange(stored))
                return WariRatioOutOfRange;
            ratio = stored;
        }
    }
    return query->error().number;
}

bool WariRatioInRange(double ratio)
{
    // Below 0 the surcharge would price the labour below its wage, above 1
    // it would raise more than the wage.
    return ratio >= 0 && ratio <= 1;
}

QString WariRatioMessage(qint32 error, const QString& code)
{
    QString what;
    switch (error) {
    case WariRatioNotNumeric:
        what = QStringLiteral("の割増対象賃金比が数値ではありません");
        break;
    case WariRatioOutOfRange:
        what = QStringLiteral("の割増対象賃金比が範囲外です（0～1）");
        break;
    default:
        what = QStringLiteral("の割増対象賃金比が読み込めません");
        break;
    }
    return QStringLiteral("条件単価データ（Tan.jkd）") + what +
           QStringLiteral("\r\n\r\n単価コード = ") + code + QStringLiteral("\r\n\r\nｴﾗｰ番号 = ") +
           QString::number(error);
}

bool IsWariRatioValueError(qint32 error)
{
    return error == WariRatioNotNumeric || error == WariRatioOutOfRange;
}

namespace {

// Int(value x 10^places + addend) / 10^places on the decimal form; the
// addend is 0.5 half up, fourteen nines up, nothing down.
double roundAtPlaces(double value, qint32 places, qint32 mode)
{
    const double addend = mode == 0 ? 0.5 : mode == 1 ? 0.99999999999999 : 0;
    return vb::FloorAtPlaces(value, places, addend);
}

} // namespace

void RoundSyosu(double& value, qint32 places, qint32 mode)
{
    value = roundAtPlaces(value, places, mode);
}

double RoundSignificant(double value, double digits, qint32 mode)
{
    if (!(value > 0) || !std::isfinite(value))
        return value;
    const int integerDigits = jktdecimal::decimalForm(value).exponent + 1;
    const int step = digits < integerDigits ? int(integerDigits - std::floor(digits)) : 0;
    return roundAtPlaces(value, -step, mode);
}

QString FormatSyosu(double value, qint32 places)
{
    QString pattern = QStringLiteral("##0");
    if (places > 0)
        pattern += QLatin1Char('.') + QString(places, u'0');
    return vb::Format(value, pattern);
}

namespace {

// A whole number's digits plus one.
QString plusOne(QString digits)
{
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits.at(i) == u'9')
        digits[i--] = u'0';
    if (i < 0)
        digits.prepend(u'1');
    else
        digits[i] = QChar(digits.at(i).unicode() + 1);
    return digits;
}

} // namespace

QString RoundSyosuText(const QString& plain, qint32 places, qint32 mode)
{
    places = std::max<qint32>(places, 0);
    const bool negative = plain.startsWith(u'-');
    const QString body = negative ? plain.mid(1) : plain;
    const qsizetype point = body.indexOf(u'.');
    const QString whole = point < 0 ? body : body.left(point);
    QString fraction = point < 0 ? QString() : body.mid(point + 1);
    if (fraction.size() < places)
        fraction += QString(places - fraction.size(), u'0');
    // |x| x 10^places = W + F, W whole, 0 <= F < 1 (its digits after the point).
    QString w = whole + fraction.left(places);
    const QString f = fraction.mid(places);
    const bool fZero = std::all_of(f.begin(), f.end(), [](QChar c) { return c == u'0'; });
    // Int(±(W + F) + addend), the addend 0.5 half up, fourteen nines up, 0
    // down.
    const QString first14 = f.left(14).leftJustified(14, u'0');
    bool up = false;
    if (!negative) {
        up = mode == 0   ? !f.isEmpty() && f.at(0) >= u'5'
             : mode == 1 ? first14 != QString(14, u'0')
                         : false;
    } else if (!fZero) {
        // -W - F + addend floors to -W when the addend reaches F, else to
        // -W - 1.
        const bool addendReaches =
            mode == 0 ? f.at(0) < u'5' ||
                            (f.at(0) == u'5' &&
                             std::all_of(f.begin() + 1, f.end(), [](QChar c) { return c == u'0'; }))
            : mode == 1 ? !(first14 == QString(14, u'9') &&
                            std::any_of(f.begin() + std::min<qsizetype>(14, f.size()), f.end(),
                                        [](QChar c) { return c != u'0'; }))
                        : false;
        up = !addendReaches;
    }
    if (up)
        w = plusOne(w);
    // "##0" and the decimals: at least one whole digit.
    while (w.size() > places + 1 && w.at(0) == u'0')
        w.remove(0, 1);
    if (w.size() < places + 1)
        w = QString(places + 1 - w.size(), u'0') + w;
    QString text = w.left(w.size() - places);
    if (places > 0)
        text += u'.' + w.right(places);
    const bool zero = std::all_of(w.begin(), w.end(), [](QChar c) { return c == u'0'; });
    return negative && !zero ? u'-' + text : text;
}

bool CheckRituCell(QString& cell)
{
    if (cell.isEmpty() || cell == u"○")
        return true;
    // Read whole, as IsNumeric judged it and as the build reads it: "1,5"
    // is 15, where its leading number would be 1; "１０" is 10.
    const vb::TypedFigure read = vb::TypedFigure::read(cell);
    if (read.kind() == vb::TypedFigure::Kind::TooLarge) {
        cell = read.plain().startsWith(u'-') ? QStringLiteral("0") : QStringLiteral("100");
        return true;
    }
    if (!read.isNumber()) {
        cell.clear();
        return false;
    }
    // A rate typed in full-width digits or with separators is kept as the
    // build reads it; one typed plainly stays as typed.
    if (!std::all_of(cell.begin(), cell.end(),
                     [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-'; }))
        cell = read.plain();
    const double rate = read.plain().toDouble();
    if (rate < 0)
        cell = QStringLiteral("0");
    else if (rate > 100)
        cell = QStringLiteral("100");
    return true;
}

QString RituRefusal(const QString& cell, const QString& what)
{
    if (cell.isEmpty() || cell == u"○")
        return {};
    const vb::TypedFigure read = vb::TypedFigure::read(cell);
    // Past the range it is above 100, which the rate is held to.
    if (read.isNumber() || read.kind() == vb::TypedFigure::Kind::TooLarge)
        return {};
    return read.refusal(what);
}

qint32 IndexOfStr(const QString& text, const QStringList& list)
{
    return qint32(list.indexOf(text));
}

qint32 FindStrIndexCase(const QString& text, const QStringList& list, qint32 count, qint32 mode)
{
    const auto fold = [mode](const QString& s) {
        return mode == 0 ? s.toLower() : mode == 2 ? s.toUpper() : s;
    };
    const QString wanted = fold(text);
    for (qint32 i = 0; i < count && i < list.size(); ++i) {
        if (fold(list[i]) == wanted)
            return i + 1;
    }
    return -1;
}

QString GyoKubunName(qint32 code)
{
    switch (code) {
    case 1:
        return QStringLiteral("単価");
    case 2:
        return QStringLiteral("単価選択");
    case 3:
    case 6:
        return QStringLiteral("運転単価");
    case 4:
        return QStringLiteral("諸雑費");
    case 5:
        return QStringLiteral("一式計算");
    default:
        return {};
    }
}

QString HensuKubunName(qint32 code)
{
    switch (code) {
    case 101:
        return QStringLiteral("式選択");
    case 102:
        return QStringLiteral("数値入力");
    case 103:
        return QStringLiteral("数値式表");
    default:
        return {};
    }
}

QString MarumeName(qint32 code)
{
    switch (code) {
    case 0:
        return QStringLiteral("四捨五入");
    case 1:
        return QStringLiteral("切り上げ");
    case 2:
        return QStringLiteral("切り捨て");
    default:
        return {};
    }
}

QString SetteiName(qint32 code)
{
    return code != 0 ? QStringLiteral("設定") : QStringLiteral("非設定");
}

} // namespace JKTEditCom
