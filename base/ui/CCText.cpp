#include "base/ui/CCText.h"

#include "platform/text/Cp932.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The period passes every filter, so the sets that name it (2 and 7) need
// not list it again.
bool passesLimitFlag(char16_t c, int flag)
{
    if (c == 8 || c == u'.')
        return true;
    switch (flag) {
    case 1:
        return isDigit(c);
    case 2:
        return isDigit(c) || c == u'/';
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return isDigit(c) || c == u'-';
    case CCText::TypedFigureKeys:
        return vb::TypedFigure::mayType(QChar(c));
    default:
        return true;
    }
}

bool filtersFigures(int flag)
{
    return (flag >= 1 && flag <= 8) || flag == CCText::TypedFigureKeys;
}

// What a combo box receives for its text box; mouse events and menus go to the
// text box itself.
bool comboEvent(QEvent::Type type)
{
    return type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::KeyPress ||
           type == QEvent::InputMethod;
}

} // namespace

CCText::CCText(QObject* parent) : QObject(parent) {}

CCText::~CCText()
{
    UnHook();
}

void CCText::Hook(QLineEdit* box)
{
    UnHook();
    backColor_ = Qt::white;
    foreColor_ = Qt::black;
    enterKey_ = true;
    limitFlag_ = 0;
    if (!box)
        return;
    hooked_ = box;
    // The original boxes took no dropped text; a drop would pass the filter
    // and the byte limit.
    boxAcceptedDrops_ = box->acceptDrops();
    box->setAcceptDrops(false);
    box->installEventFilter(this);
    // The text box of an editable combo box never sees its focus and keys:
    // the combo box takes them and hands them on without passing its box's
    // filters.
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget());
        combo && combo->lineEdit() == box) {
        combo_ = combo;
        combo->installEventFilter(this);
    }
}

void CCText::UnHook()
{
    if (hooked_)
        hooked_->removeEventFilter(this);
    if (combo_)
        combo_->removeEventFilter(this);
    combo_ = nullptr;
    if (QLineEdit* const edit = box())
        edit->setAcceptDrops(boxAcceptedDrops_);
    hooked_ = nullptr;
    paletteSaved_ = false;
    entry_.reset();
}

QLineEdit* CCText::box() const
{
    return qobject_cast<QLineEdit*>(hooked_.data());
}

void CCText::MaxLength(int bytes)
{
    maxLength_ = qMax(0, bytes);
}

bool CCText::GetModify() const
{
    const QLineEdit* const edit = box();
    return edit && edit->isModified();
}

void CCText::SetModify()
{
    if (QLineEdit* const edit = box())
        edit->setModified(false);
}

void CCText::LimitFlag(int flag)
{
    limitFlag_ = flag;
    if (flag == 4)
        kanmaEdit_ = true;
}

bool CCText::eventFilter(QObject* watched, QEvent* event)
{
    // A box being destroyed still sends events, but is no longer a QLineEdit:
    // box() is null for it.
    QLineEdit* const edit = box();
    if (edit == nullptr)
        return false;
    if (watched != edit && (watched != combo_ || !comboEvent(event->type())))
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        const auto& focus = *static_cast<QFocusEvent*>(event);
        if (entry_.focusIn(focus))
            focusGained(*edit, focus);
        return false;
    }
    case QEvent::FocusOut:
        if (entry_.focusOut(*static_cast<QFocusEvent*>(event)))
            focusLost(*edit);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return entry_.swallows(*static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
        entry_.keyPressed();
        return keyPressed(*edit, static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        return inputMethod(*edit, static_cast<QInputMethodEvent*>(event));
    case QEvent::ContextMenu:
        return contextMenu(*edit, static_cast<QContextMenuEvent*>(event));
    default:
        return false;
    }
}

void CCText::focusGained(QLineEdit& edit, const QFocusEvent& event)
{
    if (edit.isReadOnly())
        return;
    savedPalette_ = edit.palette();
    paletteSaved_ = true;
    QPalette p = savedPalette_;
    p.setColor(QPalette::Base, backColor_);
    p.setColor(QPalette::Text, foreColor_);
    edit.setPalette(p);
    if (kanmaEdit_)
        edit.setText(mValue_);
    if (selectText_) {
        edit.selectAll();
        entry_.selectedOnEntry(event);
    }
}

void CCText::focusLost(QLineEdit& edit)
{
    if (edit.isReadOnly())
        return;
    if (paletteSaved_)
        edit.setPalette(savedPalette_);
    paletteSaved_ = false;
    if (!kanmaEdit_)
        return;
    mValue_ = edit.text();
    QString pattern = QStringLiteral("##,##0");
    if (syosuKeta_ > 0)
        pattern += u'.' + QString(syosuKeta_, u'0');
    // Text that is no number comes back as typed.
    edit.setText(vb::Format(QStringView(mValue_), pattern));
}

QString CCText::acceptable(const QLineEdit& edit, QStringView input) const
{
    QString keys;
    if (filtersFigures(limitFlag_)) {
        keys = text::asFigureKeys(input);
        input = keys;
    }
    qsizetype room = -1;
    if (maxLength_ > 0) {
        const qsizetype used =
            text::cp932Length(edit.text()) - text::cp932Length(edit.selectedText());
        room = qMax<qsizetype>(0, maxLength_ - used);
    }
    return text::boxInput(input, room,
                          [this](char16_t c) { return passesLimitFlag(c, limitFlag_); });
}

bool CCText::keyPressed(QLineEdit& edit, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!enterKey_ || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &tab);
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (!edit.isReadOnly())
            paste();
        return true;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || edit.isReadOnly())
        return false;
    // Control characters (Backspace, Ctrl shortcuts) are keys, not input.
    for (QChar c : typed) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    const QString kept = acceptable(edit, typed);
    if (kept == typed)
        return false;
    if (!kept.isEmpty())
        edit.insert(kept);
    return true;
}

bool CCText::inputMethod(QLineEdit& edit, QInputMethodEvent* event)
{
    const QString& commit = event->commitString();
    if (commit.isEmpty() || edit.isReadOnly())
        return false;
    const QString kept = acceptable(edit, commit);
    if (kept == commit)
        return false;
    QInputMethodEvent trimmed(event->preeditString(), event->attributes());
    trimmed.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QCoreApplication::sendEvent(&edit, &trimmed);
    return true;
}

bool CCText::contextMenu(QLineEdit& edit, QContextMenuEvent* event)
{
    QMenu* menu = edit.createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The paste entry is the action wired to the box's own paste, which would
    // pass the filter and the byte limit; it gets ours instead. Qt wires it by
    // signature, so only a disconnect by signature finds it.
    bool rewired = false;
    for (QAction* action : menu->actions()) {
        if (QObject::disconnect(action, SIGNAL(triggered()), &edit, SLOT(paste()))) {
            connect(action, &QAction::triggered, this, &CCText::paste);
            rewired = true;
        }
    }
    if (!rewired) {
        delete menu;
        return false;
    }
    menu->popup(event->globalPos());
    return true;
}

QString clipboardFirstLine()
{
    QString clip = QGuiApplication::clipboard()->text();
    for (qsizetype i = 0; i < clip.size(); ++i) {
        if (clip.at(i) == u'\r' || clip.at(i) == u'\n') {
            clip.truncate(i);
            break;
        }
    }
    return clip;
}

void CCText::paste()
{
    QLineEdit* const edit = box();
    if (!edit || edit->isReadOnly())
        return;
    const QString clip = clipboardFirstLine();
    const QString kept = acceptable(*edit, clip);
    if (!kept.isEmpty() || edit->hasSelectedText())
        edit->insert(kept);
}
