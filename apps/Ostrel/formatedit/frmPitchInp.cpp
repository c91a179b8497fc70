/*
 * Asks for one whole number of millimetres and stores it as the session's grid pitch. The box
 * starts from the current pitch; OK takes the typed figure through the box checker, rounds it,
 * tests its range and writes the session just before the dialog closes. ｷｬﾝｾﾙ sets the session's
 * cancel flag while OK leaves it as it was, so a caller that reads the flag has to clear it before
 * opening.
 */
#include "apps/Ostrel/formatedit/frmPitchInp.h"

#include "apps/Ostrel/formatedit/CUI.h"
#include "apps/Ostrel/formatedit/FormatEditorSession.h"
#include "base/ui/FigureBoxes.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4. The
// box's display form and accept share this, so the figure shown and the figure stored agree.
double rounded(const vb::TypedFigure& figure)
{
    return std::nearbyint(figure.toDouble());
}

} // namespace

frmPitchInp::frmPitchInp(FormatEditorSession& session, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmPitchInp"));
    setWindowTitle(QStringLiteral("方眼間隔"));
    ui::setWindowChrome(this, {.controlBox = false});
    setModal(true);

    txtPitch = new QLineEdit(QString::number(session.settings.gridPitch), this);
    txtPitch->setObjectName(QStringLiteral("txtPitch"));
    txtPitch->setMaxLength(3);
    txtPitch->setAlignment(Qt::AlignRight);
    txtPitch->setFixedWidth(txtPitch->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    auto* cui = new CUI(this);
    cui->watch(txtPitch);
    // Takes its caption from the window title, which therefore has to be set before this.
    figures_ = new FigureBoxes(this, windowTitle());
    figures_->watch(
        txtPitch,
        {.what = QStringLiteral("方眼間隔"),
         .form = [](const vb::TypedFigure& figure) { return QString::number(rounded(figure)); },
         .refuse = {}});

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("方眼間隔"), this));
    row->addWidget(txtPitch);
    row->addWidget(new QLabel(QStringLiteral("mm"), this));
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    figures_->passFreely(cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmPitchInp::accept);
    connect(cancel, &QPushButton::clicked, this, &frmPitchInp::reject);
    txtPitch->setFocus();
    ui::centreOnScreen(this);
}

void frmPitchInp::accept()
{
    // When no figure is taken, the dialog stays open and the pitch keeps its old value.
    const std::optional<vb::TypedFigure> typed = figures_->take(txtPitch);
    if (!typed)
        return;
    // Rounded before the range test: 1.5 becomes 2 and is accepted, 1.4 becomes 1 and is refused.
    const double pitch = rounded(*typed);
    const QString refusal = pitch > 200 ? QStringLiteral("間隔が大き過ぎます")
                            : pitch < 2 ? QStringLiteral("間隔が小さ過ぎます")
                                        : QString();
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbCritical, QStringLiteral("方眼間隔"));
        txtPitch->setFocus();
        return;
    }
    // The cast loses nothing, as the value is already whole and within 2 to 200.
    session_.settings.gridPitch = qint32(pitch);
    QDialog::accept();
}

void frmPitchInp::reject()
{
    session_.cancelFlag = 1;
    QDialog::reject();
}
