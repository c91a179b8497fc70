/*
 * Holds the decisions behind the operating-cost windows as free functions without state, so a
 * result depends only on the arguments and on what the taken callback answers. Codes are proposed
 * and then checked on saving, while units move through fixed cycles. Quantities go through
 * vb::TypedFigure, which separates figures from formulas; SuryoRefusal should be asked before a
 * text is formatted for storing.
 */
#include "apps/Quillet/corvan/KihonUntenRules.h"

#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbString.h"

namespace KihonUntenRules {

QString ProposeCode(const QString& prefix, int digits,
                    const std::function<bool(const QString&)>& taken)
{
    // Two places are set aside for the prefix, whatever its real length. Padding never cuts, so
    // with 3 digits the width is 1 and the number 10 still appears whole.
    const int width = std::max(digits - 2, 0);
    for (qint64 n = 10;; n += 10) {
        const QString candidate = prefix + QString::number(n).rightJustified(width, u'0');
        if (!taken(candidate))
            return candidate;
    }
}

QString CheckSave(int mode, const QString& code, const QString& name, int minDigits,
                  const std::function<bool(const QString&)>& taken)
{
    const QString trimmed = vb::Trim(code);
    if (trimmed.isEmpty() || vb::Trim(name).isEmpty())
        return QStringLiteral("基本運転コードまたは名称が未入力です");
    // Capitals are used only for the comparisons, so "qa10" passes the prefix check and is looked
    // up as "QA10".
    const QString upper = trimmed.toUpper();
    if (!upper.startsWith(u"QA"))
        return QStringLiteral("基本運転コードの先頭は QA として下さい");
    if (mode == 1)
        return {};
    if (trimmed.size() < minDigits)
        return QStringLiteral("基本運転コードは %1 桁以上で指定して下さい").arg(minDigits);
    if (taken(upper))
        return QStringLiteral("基本運転コードが重複または異常です");
    return {};
}

QString NextTableUnit(const QString& unit)
{
    if (unit == u"日")
        return QStringLiteral("ｈ");
    if (unit == u"ｈ")
        return {};
    return QStringLiteral("日");
}

QString NextRowUnit(const QString& unit)
{
    if (unit == u"ｈ")
        return QStringLiteral("供用日");
    if (unit == u"供用日")
        return QStringLiteral("日");
    if (unit == u"日")
        return QStringLiteral("ｈ");
    return unit;
}

bool UnitFits(std::optional<int> hiKubun, const QString& unit)
{
    if (!hiKubun)
        return true;
    if (unit == u"供用日")
        return true;
    switch (*hiKubun) {
    case 1:
        return unit == u"日";
    case 2:
        // 供用日 was accepted above, so no unit is left for this class.
        return false;
    default:
        return unit == u"ｈ";
    }
}

QString SuryoRefusal(const QString& text)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    // Text that is no figure passes here because it may be a formula; only the TooLarge kind is
    // refused.
    return figure.kind() == vb::TypedFigure::Kind::TooLarge ? figure.refusal(QStringLiteral("数量"))
                                                            : QString();
}

QString FormatSuryo(const QString& text)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    if (!figure.isNumber())
        return vb::Trim(text);
    // "0.#00": a digit placeholder before a "0" always shows, so every
    // quantity has three decimals. Formed on the digits typed, so that no
    // figure is cut to the box's 15 characters (1e15 was stored as 1e14).
    QString shown = figure.rounded(3).remove(u',');
    const qsizetype point = shown.indexOf(u'.');
    const qsizetype decimals = point < 0 ? 0 : shown.size() - point - 1;
    if (point < 0)
        shown += u'.';
    // Fills up to three decimals: "12.5" has one and gains two zeros, giving "12.500", while "7"
    // first gains the point and becomes "7.000".
    return shown + QString(3 - decimals, u'0');
}

QString PlainSuryo(const QString& text)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    return figure.isNumber() ? figure.plain() : vb::Trim(text);
}

} // namespace KihonUntenRules
