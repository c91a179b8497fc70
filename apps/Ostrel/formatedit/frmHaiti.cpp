/*
 * Edits the position and size of one element in millimetres as typed figures. The boxes start from
 * the caller's placement, and each is tidied by the same pair of helpers, one limiting the number
 * and one writing it as text. On OK all boxes are checked first and only then written back to the
 * placement, so a figure that cannot be read, or a cancel, leaves the caller's values untouched. A
 * cancel is also noted in the shared session.
 */
#include "apps/Ostrel/formatedit/frmHaiti.h"

#include "apps/Ostrel/formatedit/CUI.h"
#include "apps/Ostrel/formatedit/FormatEditorSession.h"
#include "base/ui/FigureBoxes.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

frmHaiti::frmHaiti(FormatEditorSession& session, OstrelEdit::Placement& placement, QWidget* parent)
    : QDialog(parent), session_(session), placement_(placement)
{
    setObjectName(QStringLiteral("frmHaiti"));
    setWindowTitle(QStringLiteral("配置設定"));
    ui::setWindowChrome(this, {.controlBox = false});
    setModal(true);

    auto* cui = new CUI(this);
    figures_ = new FigureBoxes(this, windowTitle());
    // Makes one figure box and registers it with both helpers. The formatter captures clamped by
    // value because it is kept and called long after this lambda has returned.
    auto box = [this, cui](const char* name, const QString& what, float value, bool clamped) {
        auto* edit = new QLineEdit(shown(value), this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000.000")) +
                            12);
        cui->watch(edit);
        cui->moveOnEnter(edit);
        // An empty box is 0, as a position or size left blank always was.
        figures_->watch(edit, {.what = what,
                               .empty = FigureBoxes::WhenEmpty::Zero,
                               .form =
                                   [clamped](const vb::TypedFigure& figure) {
                                       // The limit shows in the box itself: a typed 12000 turns
                                       // into 9999, and -5 turns into 0 in a clamped box but stays
                                       // -5 in the height box.
                                       return shown(boxNumber(figure.toDouble(), clamped));
                                   },
                               .refuse = {}});
        return edit;
    };
    txtX = box("txtX", QStringLiteral("X"), placement.x, true);
    txtY = box("txtY", QStringLiteral("Y"), placement.y, true);
    txtWidth = box("txtWidth", QStringLiteral("幅"), placement.width, true);
    // A line drawn upwards or leftwards keeps its direction: its height is
    // not clamped at 0 when the box is merely tabbed through.
    txtHeight = box("txtHeight", QStringLiteral("高さ"), placement.height, false);
    txtRadius = box("txtRadius", QStringLiteral("半径"), placement.radius, true);

    auto* widthLabel = new QLabel(QStringLiteral("幅 (mm)"), this);
    auto* heightLabel = new QLabel(QStringLiteral("高さ (mm)"), this);
    auto* radiusLabel = new QLabel(QStringLiteral("半径 (mm)"), this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("左上座標 (mm)、円は中心"), this), 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("X"), this), 1, 0, Qt::AlignRight);
    grid->addWidget(txtX, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y"), this), 1, 2, Qt::AlignRight);
    grid->addWidget(txtY, 1, 3);
    grid->addWidget(widthLabel, 2, 0);
    grid->addWidget(txtWidth, 2, 1);
    grid->addWidget(heightLabel, 2, 2);
    grid->addWidget(txtHeight, 2, 3);
    grid->addWidget(radiusLabel, 3, 0);
    grid->addWidget(txtRadius, 3, 1);

    // The position is open for every kind of element. Width and height are disabled for a text,
    // and the radius is enabled for a circle alone, which is a figure with gKbn 2.
    const bool text = placement.kind == OstrelSub2::kText;
    const bool circle = !text && placement.gKbn == 2;
    for (QWidget* w : {static_cast<QWidget*>(widthLabel), static_cast<QWidget*>(txtWidth),
                       static_cast<QWidget*>(heightLabel), static_cast<QWidget*>(txtHeight)})
        w->setEnabled(!text);
    radiusLabel->setEnabled(circle);
    txtRadius->setEnabled(circle);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    figures_->passFreely(cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmHaiti::accept);
    connect(cancel, &QPushButton::clicked, this, &frmHaiti::reject);
    txtX->setFocus();
    ui::centreOnScreen(this);
}

// Both forms stop at 9999; clamped decides whether the lower end is 0 or -9999.
float frmHaiti::boxNumber(double v, bool clamped)
{
    return float(clamped ? std::clamp(v, 0.0, 9999.0) : std::clamp(v, -9999.0, 9999.0));
}

QString frmHaiti::shown(float value)
{
    // Seven significant digits are about what a float holds, so the noise of widening it to double
    // stays hidden: 0.1 shows as 0.1 and not as 0.1000000015, and 123.45678 shows as 123.4568.
    return QString::number(double(value), 'g', 7);
}

void frmHaiti::accept()
{
    // Every box is read again from what it holds: a figure typed and not
    // left is taken as shown, one that cannot be read keeps the dialog open.
    if (!figures_->takeAll())
        return;
    auto number = [this](QLineEdit* edit) {
        // A box the element's kind leaves disabled still holds the value it
        // was given, which is read back as it stands.
        const vb::TypedFigure figure = vb::TypedFigure::read(edit->text());
        // The enabled boxes were already accepted by takeAll above, which is why the result of
        // take is used without a further test.
        return float(edit->isEnabled() ? figures_->take(edit)->toDouble() : figure.toDouble());
    };
    // Nothing is written to the caller's placement before this point. The lower limit of 0 is
    // applied here again to all values except the height, where -20 stays -20 for a line that runs
    // upwards.
    placement_.x = std::max(0.0f, number(txtX));
    placement_.y = std::max(0.0f, number(txtY));
    placement_.width = std::max(0.0f, number(txtWidth));
    placement_.height = number(txtHeight);
    placement_.radius = std::max(0.0f, number(txtRadius));
    QDialog::accept();
}

// Esc also arrives here, since QDialog turns it into a reject. Accepting does not clear the flag,
// so whoever reads it has to reset it before opening the dialog.
void frmHaiti::reject()
{
    session_.cancelFlag = 1;
    QDialog::reject();
}
