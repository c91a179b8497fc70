/*
 * Builds the small controls that dialogs share. Each factory creates its control under the given
 * parent, which then owns it, and gives it an object name to be found by. historyBox takes its
 * word rule from setHistoryRules, so boxes built here and boxes made elsewhere cut text alike.
 */
#include "design/ui/DialogParts.h"

#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/VrkSekkeiCom.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace dialogparts {

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Qt makes push buttons inside a dialog auto-default, so without this Enter in a field could
    // press one of them.
    b->setAutoDefault(false);
    return b;
}

QLabel* amountLabel(const char* name, QWidget* parent, int minimumWidth)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(minimumWidth);
    return label;
}

MemoBox* memoBox(const char* name, QWidget* parent)
{
    auto* memo = new MemoBox(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setMaximumHeight(60);
    return memo;
}

HistoryBox* historyBox(const char* name, QWidget* parent, int maximum, int bytes)
{
    auto* box = new HistoryBox(maximum, parent);
    box->setObjectName(QString::fromLatin1(name));
    setHistoryRules(*box, bytes);
    return box;
}

void setHistoryRules(HistoryBox& box, int bytes)
{
    // bytes is captured by value, so the function stays valid after this call has returned.
    box.setWordForm(
        [bytes](const QString& text) { return VrkSekkeiCom::LeftByteSjis(text, bytes); });
}

} // namespace dialogparts
