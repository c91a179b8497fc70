#include "conditional/ui/frmVrkSekkeiHosei.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/DecimalRound.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLineEdit* numberBox(QWidget* parent, const QString& name, int bytes, QObject* owner)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(70);
    auto* hook = new CCText(owner);
    hook->Hook(box);
    hook->MaxLength(bytes);
    hook->LimitFlag(1);
    hook->SelectText(true);
    return box;
}

} // namespace

frmVrkSekkeiHosei::frmVrkSekkeiHosei(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkSekkeiHosei"));
    setWindowTitle(QStringLiteral("労務費割増・機械損料補正"));
    setWindowIcon(QIcon(QStringLiteral(":/conditional/JktDialog.svg")));
    ui::setWindowChrome(this, {.controlBox = false});

    txtRoumuWari = numberBox(this, QStringLiteral("txtRoumuWari"), 3, this);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(QStringLiteral("労務費割増"), this));
    rateRow->addWidget(txtRoumuWari);
    rateRow->addWidget(new QLabel(QStringLiteral("％"), this));
    rateRow->addStretch();

    fraR = new QGroupBox(QStringLiteral("賃金比表"), this);
    fraR->setObjectName(QStringLiteral("fraR"));
    fraR->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    optC[0] = new QRadioButton(QStringLiteral("使用しない"), fraR);
    optC[1] = new QRadioButton(QStringLiteral("使用する"), fraR);
    auto* opts = new QHBoxLayout(fraR);
    for (int i = 0; i < 2; ++i) {
        optC[size_t(i)]->setObjectName(QStringLiteral("optC%1").arg(i));
        optC[size_t(i)]->installEventFilter(this);
        opts->addWidget(optC[size_t(i)]);
        connect(optC[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                RWariHyo = i;
        });
    }

    picS = new QFrame(this);
    picS->setObjectName(QStringLiteral("picS"));
    picS->setFrameShape(QFrame::StyledPanel);
    txtHosei1 = numberBox(picS, QStringLiteral("txtHosei1"), 4, this);
    txtHosei2 = numberBox(picS, QStringLiteral("txtHosei2"), 4, this);
    auto* s = new QGridLayout(picS);
    s->addWidget(new QLabel(QStringLiteral("機械損料補正"), picS), 0, 0, 1, 2);
    s->addWidget(new QLabel(QStringLiteral("補正値１"), picS), 1, 0);
    s->addWidget(txtHosei1, 1, 1);
    s->addWidget(new QLabel(QStringLiteral("補正値２"), picS), 2, 0);
    s->addWidget(txtHosei2, 2, 1);
    for (QLineEdit* box : {txtRoumuWari, txtHosei1, txtHosei2})
        box->installEventFilter(this);

    cmdOK[0] = new QPushButton(QStringLiteral("OK"), this);
    cmdOK[1] = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdOK[size_t(i)]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        cmdOK[size_t(i)]->setAutoDefault(false);
        connect(cmdOK[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
        buttons->addWidget(cmdOK[size_t(i)]);
    }

    auto* top = new QVBoxLayout(this);
    top->addLayout(rateRow);
    top->addWidget(fraR);
    top->addWidget(picS);
    top->addSpacing(12);
    top->addLayout(buttons);
}

frmVrkSekkeiHosei::~frmVrkSekkeiHosei() = default;

void frmVrkSekkeiHosei::presetCorrections(const std::array<QString, 4>& values)
{
    preset_ = true;
    presetValues_ = values;
}

int frmVrkSekkeiHosei::FormShow(QWidget* parent)
{
    frmVrkSekkeiHosei dialog(parent);
    dialog.exetype = 2;
    return dialog.exec();
}

QString frmVrkSekkeiHosei::clampRate(const QString& text)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    if (!figure.isNumber())
        return text;
    const double value = std::clamp(figure.plain().toDouble(), 0.0, 999.0);
    return QString::number(static_cast<qint64>(vb::FloorAtPlaces(value, 0, 0.5)));
}

QString frmVrkSekkeiHosei::clampCorrection(const QString& text)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    if (!figure.isNumber())
        return text;
    const double value = std::clamp(figure.plain().toDouble(), 0.0, 9.99);
    // Format rounds the decimal the value shows: .145 is 0.15, where the
    // binary 14.499... of .145 x 100 would round to 0.14.
    return vb::Format(value, u"##0.00");
}

QString frmVrkSekkeiHosei::refusal(const QString& text, const QString& box)
{
    // "." or "1..5", which the boxes let through, was read as 0 or 1.
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    return figure.isNumber() || figure.isEmpty() ? QString() : figure.refusal(box);
}

std::pair<QLineEdit*, QString> frmVrkSekkeiHosei::refused() const
{
    const std::pair<QLineEdit*, QString> boxes[] = {{txtRoumuWari, QStringLiteral("労務費割増")},
                                                    {txtHosei1, QStringLiteral("補正値１")},
                                                    {txtHosei2, QStringLiteral("補正値２")}};
    for (const auto& [box, name] : boxes) {
        if (exetype == 1 && box != txtRoumuWari)
            continue;
        if (QString why = refusal(box->text(), name); !why.isEmpty())
            return {box, why};
    }
    return {};
}

void frmVrkSekkeiHosei::formLoad()
{
    status_ = 2;
    closing_ = false;
    if (exetype == 1) {
        picS->hide();
        setWindowTitle(QStringLiteral("労務費割増率"));
        txtRoumuWari->setText(RWari);
    } else {
        std::array<QString, 4> values = presetValues_;
        if (!preset_)
            (void)VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeRead, values);
        for (QString& v : values)
            v = vb::Trim(v);
        txtRoumuWari->setText(values[0]);
        RWariHyo = static_cast<qint32>(vb::Val(values[1]));
        txtHosei1->setText(values[2]);
        txtHosei2->setText(values[3]);
    }
    // Only 0 and 1 exist: any other stored flag shows 使用しない.
    if (RWariHyo != 1)
        RWariHyo = 0;
    optC[size_t(RWariHyo)]->setChecked(true);
    // Fixed at its designed width, wide enough for the whole caption.
    const int width = std::max({sizeHint().width(), ui::twipsToPixels(QSize(4320, 0), this).width(),
                                fontMetrics().horizontalAdvance(windowTitle()) + 120});
    setFixedSize(width, sizeHint().height());
    ui::centreOnScreen(this);
    txtRoumuWari->setFocus();
}

bool frmVrkSekkeiHosei::eventFilter(QObject* watched, QEvent* event)
{
    // OK reads every box again itself; ｷｬﾝｾﾙ takes nothing.
    if (event->type() == QEvent::FocusOut && !refusing_ && ui::leftForReading(*event, {cmdOK[1]})) {
        QString name;
        if (watched == txtRoumuWari) {
            txtRoumuWari->setText(clampRate(txtRoumuWari->text()));
            name = QStringLiteral("労務費割増");
        } else if (watched == txtHosei1) {
            txtHosei1->setText(clampCorrection(txtHosei1->text()));
            name = QStringLiteral("補正値１");
        } else if (watched == txtHosei2) {
            txtHosei2->setText(clampCorrection(txtHosei2->text()));
            name = QStringLiteral("補正値２");
        }
        if (!name.isEmpty()) {
            if (const QString why = refusal(static_cast<QLineEdit*>(watched)->text(), name);
                !why.isEmpty()) {
                refusing_ = true;
                MsgBox(why, vbCritical, windowTitle());
                refusing_ = false;
                ui::giveKeyboardBack(static_cast<QWidget*>(watched));
            }
        }
    } else if (event->type() == QEvent::KeyPress && (watched == optC[0] || watched == optC[1])) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkSekkeiHosei::cmdOK_Click(int index)
{
    if (index == 0) {
        // The box being left first takes its rule, as leaving it would.
        txtRoumuWari->setText(clampRate(txtRoumuWari->text()));
        txtHosei1->setText(clampCorrection(txtHosei1->text()));
        txtHosei2->setText(clampCorrection(txtHosei2->text()));
        if (const auto [box, why] = refused(); box) {
            refusing_ = true;
            MsgBox(why, vbCritical, windowTitle());
            box->setFocus();
            refusing_ = false;
            return;
        }
        if (exetype == 1) {
            RWari = txtRoumuWari->text();
        } else {
            std::array<QString, 4> values{txtRoumuWari->text(), QString::number(RWariHyo),
                                          txtHosei1->text(), txtHosei2->text()};
            if (!VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeWrite, values)) {
                MsgBox(QStringLiteral("設定ファイルに書き込めません"), vbCritical, windowTitle());
                return;
            }
        }
        status_ = 1;
    } else {
        status_ = 2;
    }
    closing_ = true;
    close();
}
