#include "pricelib/ui/EditorSupport.h"

#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/ui/IF_VRK.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace Melwick::editor {

namespace {

QString withoutSeparators(const QString& shown)
{
    QString text = vb::Trim(shown);
    text.remove(u',');
    return text;
}

const char* const LockedProperty = "vrkLocked";
constexpr int HistoryMax = 50;

} // namespace

double numberOf(const QString& shown)
{
    return vb::StoredNumber(withoutSeparators(shown));
}

QString plainNumber(const QString& shown)
{
    const auto value = vb::Currency::fromString(withoutSeparators(shown));
    if (value)
        return value.value().toString();
    return vb::CStr(numberOf(shown));
}

bool shownAsStored(const QString& stored)
{
    const vb::Result<double> value = vb::CheckedStoredNumber(stored);
    return !value || value.value() == 0;
}

UnitPriceInput unitPriceInput(const QString& shown)
{
    UnitPriceInput out;
    QString text = withoutSeparators(shown);
    if (text.isEmpty())
        text = QStringLiteral("0");
    const vb::Error error = vb::CheckedStoredPrice(text).error();
    if (error == vb::Error::TypeMismatch) {
        out.refusal = QStringLiteral("単価は数値で入力して下さい");
        out.text = shown;
        return out;
    }
    // Fifteen digits reach past what Currency holds (922,337,203,685,477),
    // and 電卓 gives large figures with an exponent: formatted or cut, such a
    // price would be stored as 0 or as a few yen.
    if (error == vb::Error::Overflow) {
        out.refusal = QStringLiteral("数が大きすぎます");
        out.text = shown;
        return out;
    }
    // An exponent is no place to cut: the figure is written out first.
    if (text.contains(u'E', Qt::CaseInsensitive))
        text = vb::Currency::fromString(text).value().toString();
    constexpr qsizetype limit = 15;
    if (text.size() > limit) {
        const qsizetype point = text.indexOf(u'.');
        const qsizetype whole = point < 0 ? text.size() : point;
        if (whole > limit) {
            out.refusal = QStringLiteral("数が大きすぎます");
            out.text = shown;
            return out;
        }
        text.truncate(limit);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    out.text = text;
    return out;
}

QString quantityRefusal(const QString& shown)
{
    if (vb::CheckedStoredPrice(withoutSeparators(shown)).error() == vb::Error::Overflow)
        return QStringLiteral("数が大きすぎます");
    return QString();
}

void EnterMovesOn::watch(QWidget* control)
{
    if (control)
        control->installEventFilter(this);
}

bool EnterMovesOn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
        // A combo box's own line edit hands the move to the box.
        QWidget* from = widget;
        if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget());
            combo && combo->lineEdit() == widget)
            from = combo;
        if (QWidget* window = from->window()) {
            QWidget* next = from->nextInFocusChain();
            while (next && next != from &&
                   (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() ||
                    !next->isEnabled() || next->window() != window))
                next = next->nextInFocusChain();
            if (next && next != from)
                next->setFocus(Qt::TabFocusReason);
        }
    }
    return true;
}

HistoryBox* historyBox(QWidget* parent, const char* name, int bytes)
{
    auto* box = new HistoryBox(HistoryMax, parent);
    box->setObjectName(QString::fromLatin1(name));
    setHistoryRule(*box);
    box->textHook().MaxLength(bytes);
    box->textHook().SelectText(true);
    return box;
}

void setHistoryRule(HistoryBox& box)
{
    box.setPushRule(
        [](QComboBox& to, const QString& word) { IF_VRK::PushHistoryItem(&to, word, HistoryMax); });
}

void loadHistory(HistoryBox& box, const CSeqFile& list)
{
    QStringList lines;
    for (qint32 i = 1; i <= list.GetCount(); ++i)
        lines << list.List(i);
    box.loadHistory(lines);
}

bool storeHistory(HistoryBox& box, CSeqFile& list)
{
    QStringList entries;
    if (!box.storeHistory(entries))
        return false;
    list.Clear();
    for (const QString& entry : entries)
        list.Add(entry);
    return true;
}

void saveHistory(HistoryBox& box, CSeqFile* list)
{
    if (list && storeHistory(box, *list))
        (void)list->Save();
}

void setLocked(QWidget* box, bool locked)
{
    if (!box)
        return;
    box->setProperty(LockedProperty, locked);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setReadOnly(locked);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setReadOnly(locked);
    else if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setEnabled(!locked);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, locked ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
    box->setPalette(palette);
}

bool isLocked(const QWidget* box)
{
    return box && box->property(LockedProperty).toBool();
}

} // namespace Melwick::editor
