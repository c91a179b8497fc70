#include "base/ui/CCText.h"

#include "platform/text/Cp932.h"
#include "platform/vb/VbFormat.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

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
    default:
        return true;
    }
}

// Focus that leaves for a pop-up menu or another program's window comes back
// to the same box; the original's focus events did not fire for it either.
bool isPassingFocus(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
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
    box_ = box;
    hooked_ = box;
    // The original boxes took no dropped text; a drop would pass the filter
    // and the byte limit.
    boxAcceptedDrops_ = box->acceptDrops();
    box->setAcceptDrops(false);
    box->installEventFilter(this);
}

void CCText::UnHook()
{
    if (box_) {
        box_->removeEventFilter(this);
        box_->setAcceptDrops(boxAcceptedDrops_);
    }
    box_ = nullptr;
    hooked_ = nullptr;
    paletteSaved_ = false;
}

void CCText::MaxLength(int bytes)
{
    maxLength_ = qMax(0, bytes);
}

bool CCText::GetModify() const
{
    return box_ && box_->isModified();
}

void CCText::SetModify()
{
    if (box_)
        box_->setModified(false);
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
    // it must be told apart without touching it as one.
    if (box_.isNull() || watched != hooked_ || qobject_cast<QLineEdit*>(watched) == nullptr)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (!isPassingFocus(focus->reason()))
            focusGained(focus->reason() == Qt::MouseFocusReason);
        return false;
    }
    case QEvent::FocusOut:
        if (!isPassingFocus(static_cast<QFocusEvent*>(event)->reason()))
            focusLost();
        return false;
    case QEvent::KeyPress:
        return keyPressed(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        return inputMethod(static_cast<QInputMethodEvent*>(event));
    case QEvent::ContextMenu:
        return contextMenu(static_cast<QContextMenuEvent*>(event));
    default:
        return false;
    }
}

void CCText::focusGained(bool byMouse)
{
    if (box_->isReadOnly())
        return;
    savedPalette_ = box_->palette();
    paletteSaved_ = true;
    QPalette p = savedPalette_;
    p.setColor(QPalette::Base, backColor_);
    p.setColor(QPalette::Text, foreColor_);
    box_->setPalette(p);
    if (kanmaEdit_)
        box_->setText(mValue_);
    if (selectText_) {
        box_->selectAll();
        // The press that gave the focus places the cursor after this; select
        // again once it is done.
        if (byMouse)
            QTimer::singleShot(0, box_, [box = box_] { box->selectAll(); });
    }
}

void CCText::focusLost()
{
    if (box_->isReadOnly())
        return;
    if (paletteSaved_)
        box_->setPalette(savedPalette_);
    paletteSaved_ = false;
    if (!kanmaEdit_)
        return;
    mValue_ = box_->text();
    QString pattern = QStringLiteral("##,##0");
    if (syosuKeta_ > 0)
        pattern += u'.' + QString(syosuKeta_, u'0');
    // Text that is no number comes back as typed.
    box_->setText(vb::Format(QStringView(mValue_), pattern));
}

QString CCText::acceptable(QStringView input) const
{
    qsizetype room = -1;
    if (maxLength_ > 0) {
        const qsizetype used =
            text::cp932Length(box_->text()) - text::cp932Length(box_->selectedText());
        room = qMax<qsizetype>(0, maxLength_ - used);
    }
    QString kept;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const char16_t c = input.at(i).unicode();
        // Characters beyond the basic plane have no code page 932 form.
        if (QChar::isHighSurrogate(c)) {
            ++i;
            continue;
        }
        if (!passesLimitFlag(c, limitFlag_) || text::firstUnencodable(QStringView(&c, 1)) >= 0)
            continue;
        // The box holds what the code page holds: a wave dash from the input
        // method becomes ～, a yen sign "\", as they would read back from a file.
        const QChar held = text::asCp932Text(QStringView(&c, 1)).front();
        if (room >= 0) {
            const int width = text::cp932Width(c);
            if (width > room)
                break;
            room -= width;
        }
        kept.append(held);
    }
    return kept;
}

bool CCText::keyPressed(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!enterKey_ || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(box_, &tab);
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (!box_->isReadOnly())
            paste();
        return true;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || box_->isReadOnly())
        return false;
    // Control characters (Backspace, Ctrl shortcuts) are keys, not input.
    for (QChar c : typed) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    const QString kept = acceptable(typed);
    if (kept == typed)
        return false;
    if (!kept.isEmpty())
        box_->insert(kept);
    return true;
}

bool CCText::inputMethod(QInputMethodEvent* event)
{
    const QString& commit = event->commitString();
    if (commit.isEmpty() || box_->isReadOnly())
        return false;
    const QString kept = acceptable(commit);
    if (kept == commit)
        return false;
    QInputMethodEvent trimmed(event->preeditString(), event->attributes());
    trimmed.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QCoreApplication::sendEvent(box_, &trimmed);
    return true;
}

bool CCText::contextMenu(QContextMenuEvent* event)
{
    QMenu* menu = box_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The paste entry is the action wired to the box's own paste, which would
    // pass the filter and the byte limit; it gets ours instead. Qt wires it by
    // signature, so only a disconnect by signature finds it.
    bool rewired = false;
    for (QAction* action : menu->actions()) {
        if (QObject::disconnect(action, SIGNAL(triggered()), box_, SLOT(paste()))) {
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

void CCText::paste()
{
    if (!box_ || box_->isReadOnly())
        return;
    QString clip = QGuiApplication::clipboard()->text();
    // A one-line box takes the first line, as the original boxes did.
    for (qsizetype i = 0; i < clip.size(); ++i) {
        if (clip.at(i) == u'\r' || clip.at(i) == u'\n') {
            clip.truncate(i);
            break;
        }
    }
    const QString kept = acceptable(clip);
    if (!kept.isEmpty() || box_->hasSelectedText())
        box_->insert(kept);
}
