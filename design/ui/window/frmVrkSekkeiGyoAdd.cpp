/*
 * Asks for the kind of row to add or insert and returns it as a number in gyotype. The constructor
 * makes five options, but formLoad lays them out, because their order and the presence of 資材
 * depend on flgShizai, which the caller sets after construction. Checking an option, by hand or by
 * code, sets gyotype, and the buttons set Status and close.
 */
#include "design/ui/window/frmVrkSekkeiGyoAdd.h"

#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Indexed like optK, so the position on screen does not matter: optK[4], 資材, gives 1001 even when
// it is shown first.
constexpr std::array<qint32, 5> kKinds = {1, 2, 3, 4, 1001};
}

frmVrkSekkeiGyoAdd::frmVrkSekkeiGyoAdd(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkSekkeiGyoAdd"));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* root = new QVBoxLayout(this);
    fraKbn = new QGroupBox(QStringLiteral("区分"), this);
    fraKbn->setObjectName(QStringLiteral("fraKbn"));
    const QStringList texts = {QStringLiteral("基礎単価"), QStringLiteral("施工単価"),
                               QStringLiteral("諸雑費"), QStringLiteral("自由入力"),
                               QStringLiteral("資材")};
    for (int i = 0; i < 5; ++i) {
        optK[size_t(i)] = new QRadioButton(texts[i], fraKbn);
        optK[size_t(i)]->setObjectName(QStringLiteral("optK%1").arg(i));
        optK[size_t(i)]->installEventFilter(this);
        // toggled also fires for setChecked, so the option formLoad preselects reaches gyotype
        // without a click. The button that loses its check fires as well, with on false, and must
        // not overwrite the new kind.
        connect(optK[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                gyotype = kKinds[size_t(i)];
        });
    }
    // Without flgShizai it never enters the layout and has to stay out of sight.
    optK[4]->hide();
    root->addWidget(fraKbn);
    auto* buttons = new QHBoxLayout();
    const QStringList captions = {QStringLiteral("次へ＞"), QStringLiteral("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 2; ++i) {
        cmdOK[size_t(i)] = new QPushButton(captions[i], this);
        cmdOK[size_t(i)]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        cmdOK[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(cmdOK[size_t(i)]);
        connect(cmdOK[size_t(i)], &QPushButton::clicked, this, [this, i] {
            Status = i == 0 ? 1 : 2;
            close();
        });
    }
    root->addLayout(buttons);
}

int frmVrkSekkeiGyoAdd::showModal()
{
    exec();
    return Status;
}

void frmVrkSekkeiGyoAdd::formLoad()
{
    setWindowTitle(exetype == 2 ? QStringLiteral("行挿入") : QStringLiteral("行追加"));
    // A widget takes one layout, so this relies on formLoad running once per dialog.
    auto* box = new QVBoxLayout(fraKbn);
    // The variant puts 資材 first: 資材, 施工単価, 基礎単価, 諸雑費, 自由入力.
    const QList<int> order = flgShizai ? QList<int>{4, 1, 0, 2, 3} : QList<int>{0, 1, 2, 3};
    for (int i : order)
        box->addWidget(optK[size_t(i)]);
    optK[4]->setVisible(flgShizai);
    // Sets gyotype to 1001 with 資材 on offer, otherwise to 1.
    optK[flgShizai ? 4 : 0]->setChecked(true);
    adjustSize();
    setFixedSize(sizeHint());
    ui::centreOnScreen(this);
    optK[flgShizai ? 4 : 0]->setFocus();
}

// Makes Enter on an option move the focus on, as Tab does. The event is consumed there; other keys
// and other objects go to the base class.
bool frmVrkSekkeiGyoAdd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            qobject_cast<QRadioButton*>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}
