/*
 * Builds the shared widgets of the operating-cost row dialogs and attaches behaviour to them
 * through Qt's own signals and event filters. The helpers return or change plain widgets that the
 * given parent owns, so a caller holds bare pointers and frees nothing. Unit cycling and quantity
 * checking take their decisions from KihonUntenRules; this code only moves text between those
 * rules and the widgets. Placement is restored at construction but saved only on request.
 */
#include "apps/Quillet/corvan/CorvanKit.h"

#include "apps/Quillet/corvan/KihonUntenRules.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "base/ui/BoxLeaving.h"
#include "conditional/ui/JktUiKit.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowChrome.h"

#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace CorvanKit {

QLabel* readOnlyField(QWidget* parent, int minimumWidth)
{
    auto* field = new QLabel(parent);
    field->setFrameShape(QFrame::StyledPanel);
    field->setFrameShadow(QFrame::Sunken);
    // A child label paints no background of its own by default, so without this the Window colour
    // set below would not show.
    field->setAutoFillBackground(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Window, LightYellow);
    field->setPalette(palette);
    field->setMinimumWidth(minimumWidth);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return field;
}

void lockBox(QLineEdit* box)
{
    box->setReadOnly(true);
    QPalette palette = box->palette();
    // A line edit draws its background with the Base role, not the Window role that readOnlyField
    // sets for a label.
    palette.setColor(QPalette::Base, LightYellow);
    box->setPalette(palette);
}

RowFields rowFields(QDialog* dialog, QGridLayout* g, int nameWidth)
{
    dialog->setWindowTitle(QStringLiteral("データ入力"));
    ui::setWindowChrome(dialog, {.controlBox = false});
    RowFields f;
    f.code = readOnlyField(dialog);
    f.meisyo = readOnlyField(dialog, nameWidth);
    f.meisyo2 = readOnlyField(dialog, nameWidth);
    f.tani = readOnlyField(dialog, 80);
    g->addWidget(new QLabel(QStringLiteral("コード"), dialog), 0, 0);
    g->addWidget(f.code, 0, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("名称"), dialog), 1, 0);
    g->addWidget(f.meisyo, 1, 1);
    g->addWidget(f.meisyo2, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("単位"), dialog), 4, 0);
    auto* unit = new QHBoxLayout;
    unit->addWidget(f.tani);
    f.cmdTani = EditorKit::button(QStringLiteral("変更"), dialog);
    unit->addWidget(f.cmdTani);
    unit->addStretch();
    g->addLayout(unit, 4, 1);
    QLabel* tani = f.tani;
    // The dialog is the connection's context, so the handler goes with it and does not outlive the
    // captured label.
    QObject::connect(f.cmdTani, &QPushButton::clicked, dialog,
                     [tani] { tani->setText(KihonUntenRules::NextRowUnit(tani->text())); });
    return f;
}

// The window becomes the parent, which keeps window_ valid for this object's life. Destruction
// saves nothing; store() has to be called while the window still exists.
KeptPlacement::KeptPlacement(QWidget* window, int kind)
    : QObject(window), window_(window), kind_(kind)
{
    JktUiKit::restorePlacement(window, kind);
}

void KeptPlacement::store()
{
    JktUiKit::storePlacement(window_, kind_);
}

QString failure(const QString& head, qint32 number, const QString& text)
{
    return QStringLiteral("%1\r\n\r\nｴﾗｰ番号=%2(%3)").arg(head).arg(number).arg(text);
}

namespace {

class SuryoLeave : public QObject
{
public:
    SuryoLeave(QLineEdit* box, const QWidget* cancel) : QObject(box), box_(box), cancel_(cancel) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::FocusOut && !refusing_ &&
            ui::leftForReading(*event, {cancel_})) {
            if (const QString refused = KihonUntenRules::SuryoRefusal(box_->text());
                !refused.isEmpty()) {
                // The message box runs its own event loop, and focus changes during it can reach
                // this filter again; the flag stops a second message for the same leaving.
                refusing_ = true;
                MsgBox(refused, vbCritical, box_->window()->windowTitle());
                refusing_ = false;
                ui::giveKeyboardBack(box_);
            }
        }
        // The base filter returns false, so the box still handles its own FocusOut after the
        // check.
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* box_;
    const QWidget* cancel_;
    bool refusing_ = false;
};

} // namespace

void nameSuryoWhenLeft(QLineEdit* box, const QWidget* cancel)
{
    // The filter is a child of the box and is deleted with it. Each call adds another filter, so
    // call this once per box.
    box->installEventFilter(new SuryoLeave(box, cancel));
}

} // namespace CorvanKit
