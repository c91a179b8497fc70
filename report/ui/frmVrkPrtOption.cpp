#include "report/ui/frmVrkPrtOption.h"

#include "base/ui/CCText.h"
#include "base/ui/FigureBoxes.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbNumber.h"
#include "report/ui/PrtDialogKeys.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmVrkPrtOption::frmVrkPrtOption(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPrtOption"));
    setWindowTitle(QStringLiteral("印刷オプション"));
    ui::setWindowChrome(this, {.controlBox = false});

    // One button group per option; a button's id is the stored value.
    auto options = [this](int group, QWidget* box, QBoxLayout* row, const char* name,
                          const QStringList& captions, qint32* target) {
        groups_[group] = new QButtonGroup(this);
        for (int i = 0; i < captions.size(); ++i) {
            auto* option = new QRadioButton(captions[i], box);
            option->setObjectName(QString::fromLatin1(name) + u'_' + QString::number(i));
            groups_[group]->addButton(option, i);
            row->addWidget(option);
        }
        row->addStretch(1);
        connect(groups_[group], &QButtonGroup::idClicked, this, [target](int id) { *target = id; });
    };
    const QStringList showHide = {QStringLiteral("表示しない"), QStringLiteral("表示する")};
    auto frame = [this](const QString& caption) {
        auto* box = new QGroupBox(caption, this);
        new QVBoxLayout(box);
        return box;
    };
    auto rowIn = [](QGroupBox* box) {
        auto* row = new QHBoxLayout;
        static_cast<QVBoxLayout*>(box->layout())->addLayout(row);
        return row;
    };

    QGroupBox* pageBox = frame(QStringLiteral("頁"));
    options(0, pageBox, rowIn(pageBox), "optPage",
            {QStringLiteral("付与しない"), QStringLiteral("付与する")}, &PageDisp);
    QGroupBox* footerBox = frame(QStringLiteral("フッタ"));
    options(1, footerBox, rowIn(footerBox), "optFooter", showHide, &FooterDisp);
    options(2, footerBox, rowIn(footerBox), "optFooterPoint",
            {QStringLiteral("左端"), QStringLiteral("中央"), QStringLiteral("右端")},
            &FooterPoint_H);
    QGroupBox* gouBox = frame(QStringLiteral("単価番号"));
    options(3, gouBox, rowIn(gouBox), "optGou", showHide, &GouDisp);
    QGroupBox* codeBox = frame(QStringLiteral("コード"));
    options(4, codeBox, rowIn(codeBox), "optCode", showHide, &CodeDisp);
    QGroupBox* moneyBox = frame(QStringLiteral("金額"));
    options(5, moneyBox, rowIn(moneyBox), "optKingaku",
            {QStringLiteral("金入り"), QStringLiteral("金抜き")}, &Kananuki);
    auto* grid = new QGridLayout;
    grid->addWidget(pageBox, 0, 0);
    grid->addWidget(footerBox, 0, 1);
    grid->addWidget(gouBox, 1, 0);
    grid->addWidget(codeBox, 1, 1);
    grid->addWidget(moneyBox, 2, 0);

    txtFirstPage = new QLineEdit(pageBox);
    txtFirstPage->setObjectName(QStringLiteral("txtFirstPage"));
    txtFirstPage->setAlignment(Qt::AlignRight);
    txtFirstPage->setFixedWidth(56);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(new QLabel(QStringLiteral("開始頁"), pageBox));
    pageRow->addWidget(txtFirstPage);
    pageRow->addStretch(1);
    static_cast<QVBoxLayout*>(pageBox->layout())->addLayout(pageRow);
    auto* hook = new CCText(this);
    hook->Hook(txtFirstPage);
    hook->MaxLength(4);
    hook->LimitFlag(1);
    hook->SelectText(true);
    hook->EnterKey(false);

    auto* cmdOK = PrtDialogKit::commandButton(this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    auto* cmdCancel =
        PrtDialogKit::commandButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkPrtOption::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        status_ = 2;
        close();
    });
    figures_ = new FigureBoxes(this, windowTitle());
    figures_->passFreely(cmdCancel);
    // A blank first page is page 0, as the option always read it.
    figures_->watch(txtFirstPage,
                    {.what = QStringLiteral("開始頁"),
                     .empty = FigureBoxes::WhenEmpty::Zero,
                     .form = [](const vb::TypedFigure& figure) { return firstPageText(figure); },
                     .refuse = {}});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PrtDialogKit::handleEnter(this);
}

int frmVrkPrtOption::showModal()
{
    exec();
    return status_;
}

void frmVrkPrtOption::formLoad()
{
    ui::centreOnScreen(this);
    status_ = 2;
    const qint32 values[] = {PageDisp, FooterDisp, FooterPoint_H, GouDisp, CodeDisp, Kananuki};
    for (int f = 0; f < 6; ++f) {
        if (QAbstractButton* button = groups_[f]->button(values[f]))
            button->setChecked(true);
    }
    txtFirstPage->setText(QString::number(FirstPageNo));
}

QString frmVrkPrtOption::firstPageText(const vb::TypedFigure& figure)
{
    // A page number is whole and never negative.
    const double rounded = vb::Int(figure.toDouble() + 0.5);
    return QString::number(rounded < 0 ? 0 : qint64(rounded));
}

void frmVrkPrtOption::cmdOK_Click()
{
    // Read again from what the box holds: a figure typed and not left is
    // taken to the nearest whole number, halves to the even one.
    const std::optional<vb::TypedFigure> first = figures_->take(txtFirstPage);
    if (!first)
        return;
    const vb::Result<qint32> page = vb::CLng(first->currency());
    if (!page) {
        MsgBox(first->refusal(QStringLiteral("開始頁")), vbCritical, windowTitle());
        return;
    }
    FirstPageNo = page.value();
    status_ = 1;
    close();
}
