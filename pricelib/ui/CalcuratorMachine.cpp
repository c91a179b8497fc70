#include "pricelib/ui/CalcuratorMachine.h"

#include "platform/msg/MessageService.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <Qt>

namespace Melwick {

void CalcuratorMachine::reset()
{
    point_ = false;
    operands_ = 0;
    last_ = Input::None;
    pending_ = u' ';
}

void CalcuratorMachine::pressC()
{
    evaluated_ = false;
    reset();
    display_ = QStringLiteral("0.");
    first_ = 0;
    second_ = 0;
}

void CalcuratorMachine::pressCE()
{
    evaluated_ = false;
    display_ = QStringLiteral("0.");
    point_ = false;
    last_ = Input::CE;
}

void CalcuratorMachine::pressDigit(int digit)
{
    evaluated_ = false;
    if (digit < 0 || digit > 9)
        return;
    const QChar d = QChar(u'0' + digit);
    if (last_ != Input::Nums) {
        display_ = QStringLiteral(".");
        point_ = false;
    }
    if (point_) {
        display_ += d;
    } else {
        const qsizetype at = display_.indexOf(u'.');
        display_.insert(at < 0 ? display_.size() : at, d);
    }
    if (last_ == Input::Neg)
        display_.prepend(u'-');
    last_ = Input::Nums;
}

void CalcuratorMachine::pressPoint()
{
    evaluated_ = false;
    if (last_ == Input::Neg)
        display_ = QStringLiteral("-0.");
    else if (last_ != Input::Nums)
        display_ = QStringLiteral("0.");
    point_ = true;
    last_ = Input::Nums;
}

void CalcuratorMachine::pressPercent()
{
    evaluated_ = false;
    display_ = vb::CStr(vb::Val(display_) / 100);
    last_ = Input::Percent;
    pending_ = u'%';
    ++operands_;
    point_ = true;
}

void CalcuratorMachine::pressOperator(QChar op)
{
    const QString shown = display_;
    if (last_ == Input::Nums)
        ++operands_;
    switch (operands_) {
    case 0:
        if (op == u'-' && last_ != Input::Neg) {
            display_.prepend(u'-');
            last_ = Input::Neg;
        }
        break;
    case 1:
        first_ = vb::Val(display_);
        if (op == u'-' && last_ != Input::Nums && pending_ != u'=') {
            display_ = QStringLiteral("-");
            last_ = Input::Neg;
        }
        break;
    default:
        second_ = vb::Val(shown);
        evaluated_ = false;
        switch (pending_.unicode()) {
        case u'+':
            first_ += second_;
            break;
        case u'-':
            first_ -= second_;
            break;
        case u'X':
        case u'%':
            first_ *= second_;
            break;
        case u'/':
            if (second_ == 0)
                MsgBox(QStringLiteral("ゼロで割れません。"), vbExclamation, QStringLiteral("電卓"));
            else
                first_ /= second_;
            break;
        case u'=':
            first_ = second_;
            evaluated_ = true;
            break;
        default:
            break;
        }
        display_ = vb::CStr(first_);
        operands_ = 1;
        break;
    }
    if (last_ != Input::Neg) {
        last_ = Input::Ops;
        pending_ = op;
    }
    // Only "=" leaves a result to adopt as it stands; after any other
    // operator 採 用 still has to evaluate what is pending.
    if (op != u'=')
        evaluated_ = false;
}

QString CalcuratorMachine::adopt()
{
    if (!evaluated_)
        pressOperator(u'=');
    return display_;
}

QString CalcuratorMachine::buttonForKey(int key, const QString& text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QStringLiteral("=");
    if (key == Qt::Key_Escape)
        return QStringLiteral("CE");
    if (text.size() != 1)
        return {};
    const QChar c = text.at(0);
    if (c.isDigit() && c.unicode() < 128)
        return text;
    switch (c.unicode()) {
    case u'+':
    case u'-':
    case u'/':
    case u'=':
    case u'.':
    case u'%':
    case u'C':
        return text;
    case u'X':
    case u'x':
    case u'*':
        return QStringLiteral("X");
    default:
        return {};
    }
}

bool CalcuratorMachine::press(const QString& caption)
{
    if (caption.size() == 1 && caption.at(0).isDigit() && caption.at(0).unicode() < 128) {
        pressDigit(caption.at(0).unicode() - u'0');
        return true;
    }
    if (caption == QLatin1String("C"))
        pressC();
    else if (caption == QLatin1String("CE"))
        pressCE();
    else if (caption == QLatin1String("."))
        pressPoint();
    else if (caption == QLatin1String("%"))
        pressPercent();
    else if (caption.size() == 1 && QStringLiteral("+-X/=").contains(caption.at(0)))
        pressOperator(caption.at(0));
    else
        return false;
    return true;
}

} // namespace Melwick
