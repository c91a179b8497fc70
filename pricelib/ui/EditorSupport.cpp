#include "pricelib/ui/EditorSupport.h"

#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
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
    const vb::TypedFigure figure = vb::TypedFigure::read(shown);
    if (figure.isNumber())
        return figure.toDouble();
    // Past Currency's range a figure is still a magnitude for a ratio.
    return figure.kind() == vb::TypedFigure::Kind::TooLarge
               ? vb::StoredNumber(withoutSeparators(figure.plain()))
               : 0;
}

QString plainNumber(const QString& shown)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(shown);
    if (figure.isNumber() || figure.kind() == vb::TypedFigure::Kind::TooLarge)
        return figure.plain();
    return QStringLiteral("0");
}

bool shownAsStored(const QString& stored)
{
    const vb::Result<double> value = vb::CheckedStoredNumber(stored);
    return !value || value.value() == 0;
}

QString writtenOut(const QString& stored)
{
    if (!stored.contains(u'e') && !stored.contains(u'E'))
        return stored;
    const vb::Result<vb::Currency> value = vb::CheckedStoredPrice(stored);
    return value ? vb::CStr(value.value()) : stored;
}

UnitPriceInput unitPriceInput(const QString& shown)
{
    UnitPriceInput out;
    const vb::TypedFigure figure = vb::TypedFigure::read(shown);
    if (figure.isEmpty()) {
        out.text = QStringLiteral("0");
        return out;
    }
    // A text that is no number would become a price of 0, one past
    // Currency's range 0 or a few yen once formatted or cut.
    if (!figure.isNumber()) {
        out.refusal = figure.refusal(QStringLiteral("単価"));
        out.text = shown;
        return out;
    }
    // Every digit typed, an exponent written out and full-width forms read:
    // the cut below works on the figure, never on what was typed.
    QString text = figure.plain();
    constexpr qsizetype limit = 15;
    if (text.size() > limit) {
        const qsizetype point = text.indexOf(u'.');
        const qsizetype whole = point < 0 ? text.size() : point;
        // Within Currency's range but longer than the box's figure: cut, it
        // would be another number.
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
    const vb::TypedFigure figure = vb::TypedFigure::read(shown);
    if (figure.isEmpty() || figure.isNumber())
        return QString();
    return figure.refusal(QStringLiteral("数量"));
}

void showFigure(QLineEdit* box, const QString& formed)
{
    QString shown = formed;
    if (shown.size() > box->maxLength())
        shown.remove(u',');
    if (shown.size() <= box->maxLength() && shown != box->text())
        box->setText(shown);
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
