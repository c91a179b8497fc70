/*
 * Holds the table editor's rules as functions of the table and of plain text, without a window.
 * The row functions convert between variable numbers and grid rows, both counted from 1, and share
 * HensuRowCount, so a change to how many rows a variable takes has to be made there. Validate runs
 * the checks in a fixed order and returns the first refusal together with the place the focus
 * should go. The remaining functions read and bound what the dialogs' boxes hold.
 */
#include "apps/Quillet/editor/JktEditRules.h"

#include "conditional/core/ClsJKT.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktBuild.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace JktEdit {

namespace {

bool isLowerOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The number a box's text reads as, as every typed figure is read
// (thousands separators, a sign, full-width digits, an exponent).
bool toNumber(const QString& text, double& value)
{
    const vb::TypedFigure read = vb::TypedFigure::read(text);
    value = read.isNumber() ? read.plain().toDouble() : 0;
    return read.isNumber();
}

} // namespace

qint32 HensuRowCount(const ClsHGyo& variable)
{
    // A 式選択 without formulas still takes one row, otherwise it could not be selected in the grid.
    if (variable.Kubun == JktHensuKind::ShikiSentaku)
        return std::max<qint32>(1, variable.ShikiCnt());
    return 1;
}

qint32 HensuGridRows(const ClsJKT& table)
{
    qint32 rows = 0;
    for (qint32 k = 1; k <= table.HensuCnt(); ++k)
        rows += HensuRowCount(*table.HensuGyo(k));
    return rows;
}

qint32 HensuAtRow(const ClsJKT& table, qint32 row)
{
    if (row < 1)
        return 0;
    // With variables of 1, 3 and 1 rows, row 4 is reached at variable 2 (1 + 3) and row 5 at
    // variable 3; row 6 lies past the end and gives 0.
    qint32 reached = 0;
    for (qint32 k = 1; k <= table.HensuCnt(); ++k) {
        reached += HensuRowCount(*table.HensuGyo(k));
        if (reached >= row)
            return k;
    }
    return 0;
}

qint32 FirstRowOfHensu(const ClsJKT& table, qint32 k)
{
    // With variables of 1, 3 and 1 rows, variable 3 starts at row 1 + 1 + 3 = 5. A k one past the
    // last variable gives the row after the grid's last.
    qint32 row = 1;
    for (qint32 i = 1; i < k && i <= table.HensuCnt(); ++i)
        row += HensuRowCount(*table.HensuGyo(i));
    return row;
}

QStringList ReshapeFormulaCells(const QStringList& cells, qint32 count)
{
    // The lower bound matters because mid reads a length of -1 as the whole rest of the list. For
    // a count of 2, the cells a, b, c become a, b; for 4 they become a, b, c and an empty one.
    QStringList out = cells.mid(0, std::max<qint32>(count, 0));
    while (out.size() < count)
        out << QString();
    return out;
}

void ResizeRowConditions(ClsJKT& table)
{
    const auto koho = table.KohoJoken();
    for (qint32 i = 1; i <= table.TankaCnt(); ++i) {
        auto row = table.TankaGyo(i);
        if (koho->Setteiflg == 1) {
            row->ReserveJShikiArea(1, koho->JokenCnt());
        } else {
            row->JShikiClear();
        }
        table.setTankaGyo(i, row);
    }
}

double KSuryoValue(const QString& text)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    return figure.isNumber() ? vb::StoredNumber(figure.cut(3))
                             : std::numeric_limits<double>::quiet_NaN();
}

QString KSuryoRefusal(const QString& text)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    // An empty box passes this test and is caught by the next: it reads as NaN, and the negated
    // comparison refuses NaN, where a test for 0 or less would let it through.
    if (!figure.isEmpty() && !figure.isNumber())
        return figure.refusal(QStringLiteral("基準数量"));
    // The unit price is the total over it as kept; an empty box is a
    // quantity of 0.
    if (!(KSuryoValue(text) > 0))
        return QStringLiteral("基準数量は０より大きい数を指定してください");
    return {};
}

QString KSuryoRefusal(const QString& text, const ClsJKT& table)
{
    // The stored figure's own refusal holds while the box shows that figure unchanged; once
    // something else is typed, the text is judged by the plain rule.
    if (const QString stored = JktBuild::BaseQuantityRefusal(table, QStringLiteral("基準数量"));
        !stored.isEmpty() && text == JktBuild::ShownBaseQuantity(table))
        return stored;
    return KSuryoRefusal(text);
}

Refusal Validate(const QString& meisyo, const QString& ksuryoText, const ClsJKT& table,
                 const std::function<QString(qint32 row, qint32 col)>& cell, qint32 lastCol)
{
    if (meisyo.isEmpty())
        return {QStringLiteral("名称を入力してください"), Refusal::Focus::Meisyo};
    if (const QString refused = KSuryoRefusal(ksuryoText, table); !refused.isEmpty())
        return {refused, Refusal::Focus::KSuryo};
    for (qint32 k = 1; k <= table.HensuCnt(); ++k) {
        const QString name = QStringLiteral("条件単価表「") + table.meisyo + u'」';
        if (QString refused = JktBuild::VariableRefusal(*table.HensuGyo(k), name);
            !refused.isEmpty())
            return {std::move(refused), Refusal::Focus::Variable, k};
    }
    // Both limits concern the table as a whole, so the rows are counted first and the refusals
    // carry no place for the focus.
    qint32 syozappi = 0;
    qint32 unten = 0;
    for (qint32 i = 1; i <= table.TankaCnt(); ++i) {
        const qint32 kind = table.TankaGyo(i)->Kubun;
        if (kind == JktRowKind::Syozappi)
            ++syozappi;
        if (kind == JktRowKind::Unten || kind == JktRowKind::UntenSentaku)
            ++unten;
    }
    if (syozappi > 1)
        return {QStringLiteral("諸雑費が複数行指定されています")};
    // 99 operating-cost rows pass and the 100th is refused; 運転単価選択 rows count too.
    if (unten >= 100)
        return {QStringLiteral("運転単価は 99 行までしか指定できません")};
    // The rates of the whole table are checked before the formulas, so a bad rate in row 5 is
    // reported ahead of a double-byte character in row 2.
    for (qint32 r = 1; r <= table.TankaCnt(); ++r) {
        if (const QString refused = RituRefusal(cell(r, 7), r); !refused.isEmpty())
            return {refused, Refusal::Focus::Cell, r, 7};
    }
    for (qint32 r = 1; r <= table.TankaCnt(); ++r) {
        for (qint32 c = 8; c <= lastCol; ++c) {
            if (VrkSubFromVrk4::HasWideChars(cell(r, c)))
                return {QStringLiteral("全角文字を指定しないでください"), Refusal::Focus::Cell, r,
                        c};
        }
    }
    return {};
}

QString RituRefusal(const QString& text, qint32 row)
{
    return JKTEditCom::RituRefusal(text, QStringLiteral("%1行目の諸雑費率").arg(row));
}

QString ValNameRefusal(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("変数名を指定してください");
    if (!std::all_of(name.begin(), name.end(), isLowerOrDigit))
        return QStringLiteral("変数名には a-z,1-9 を指定してください");
    // front() relies on the empty name having been refused above. A name such as 1a passes the
    // character test and is stopped here.
    if (!(name.front() >= u'a' && name.front() <= u'z'))
        return QStringLiteral("変数名の先頭には a-z を指定してください");
    if (JKTEditCom::FuncNames.contains(name.toLower()))
        return QStringLiteral("変数名に予約語は指定できません");
    return {};
}

double ClampRange(double value)
{
    return std::clamp(value, -9999999999.9, 9999999999.9);
}

QString RangeText(double value)
{
    // One decimal, the half away from zero as the system's formats round,
    // on the decimal the value shows; a stored bound beyond Currency has no
    // decimals left to round.
    const vb::Result<vb::Currency> held = vb::Currency::roundHalfAway(std::abs(value), 1);
    const double rounded = held ? held.value().toDouble() : std::abs(value);
    // The sign returns only when something is left after rounding: -0.25 shows as -0.3, but -0.04
    // shows as 0.0 rather than -0.0.
    return QString::number(value < 0 && rounded != 0 ? -rounded : rounded, 'f', 1);
}

QString ClampCount(const QString& text, qint32 lo, qint32 hi)
{
    double value = 0;
    if (text.trimmed().isEmpty() || !toNumber(text, value))
        return text.trimmed().isEmpty() ? QString() : QString::number(lo);
    const double rounded = std::nearbyint(value); // the current mode rounds ties to even
    // The value is bounded while still a double, since a figure such as 1E+20 would not fit the
    // integer. With bounds 1 to 10, 2.5 gives 2, 3.5 gives 4 and 12 gives 10.
    return QString::number(qint64(std::clamp<double>(rounded, lo, hi)));
}

QString NormaliseJuni(const QString& text)
{
    double value = 0;
    if (text.trimmed().isEmpty() || !toNumber(text, value))
        return text.trimmed().isEmpty() ? QString() : QStringLiteral("1");
    // Rounding comes before the bounds: 0.5 rounds to 0 and becomes 1, and 999.5 rounds to 1000
    // and becomes 999.
    const double whole = std::nearbyint(value);
    if (whole <= 0)
        return QStringLiteral("1");
    if (whole >= 1000)
        return QStringLiteral("999");
    return QString::number(qint64(whole));
}

} // namespace JktEdit
