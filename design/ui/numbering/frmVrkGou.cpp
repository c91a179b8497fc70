/*
 * Collects the settings for numbering a document's unit prices and starts either the automatic run
 * or the dialog for numbering one by one. The caller sets sekkei before showing the form; formLoad
 * then fills the fields from the stored record through access_. OK on the automatic route checks
 * the fields into a CVrkGouParam, lets GouRun work out and apply the numbers, opens the manual
 * dialog on the result and stores the settings last. The individual route skips the check and the
 * record. status_ stays 7 until labels have changed, then becomes 6.
 */
#include "design/ui/numbering/frmVrkGou.h"

#include "base/ui/CCText.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiGou.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/DialogParts.h"
#include "design/ui/numbering/frmVrkGouManual.h"
#include "platform/msg/MessageService.h"
#include "platform/text/ByteText.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

using dialogparts::button;

const QString kCaption = QStringLiteral("単価番号付与");
// These limits count bytes, not characters. Head and tail are limited one by one here and once
// more as a pair in checkInput.
constexpr int kHeadBytes = 10;
constexpr int kHyoNameBytes = 20;
constexpr int kKubunBytes = 6;


} // namespace

// Both callables may be empty. Without access the fields start from the defaults of CVrkGouParam
// and nothing is stored; without manual, openManual shows its own frmVrkGouManual.
frmVrkGou::frmVrkGou(QWidget* parent, ParamAccess access, ManualOpener manual)
    : FormDialog(parent), access_(std::move(access)), manual_(std::move(manual))
{
    setObjectName(QStringLiteral("frmVrkGou"));
    setWindowTitle(kCaption);
    // The dialog ends through its buttons only.
    ui::setWindowChrome(this, {.controlBox = false});
    auto* layout = new QVBoxLayout(this);

    auto* fraJun = new QGroupBox(QStringLiteral("付与の順序"), this);
    auto* junRow = new QHBoxLayout(fraJun);
    const QStringList junNames = {QStringLiteral("発生順"), QStringLiteral("階層順")};
    const QStringList pictures = {QStringLiteral("Hasseijun"), QStringLiteral("Kaisojun")};
    for (int i = 0; i < 2; ++i) {
        auto* column = new QVBoxLayout();
        optJun[size_t(i)] = new QRadioButton(junNames[i], fraJun);
        optJun[size_t(i)]->setObjectName(QStringLiteral("optJun%1").arg(i));
        auto* picture = new QLabel(fraJun);
        picture->setObjectName(QStringLiteral("picJun%1").arg(i));
        picture->setPixmap(QIcon(QStringLiteral(":/design_ui/numbering/images/") + pictures[i] +
                                 QStringLiteral(".svg"))
                               .pixmap(QSize(110, 111)));
        column->addWidget(optJun[size_t(i)]);
        column->addWidget(picture);
        junRow->addLayout(column);
    }
    layout->addWidget(fraJun);

    auto* fraName = new QGroupBox(QStringLiteral("番号名"), this);
    auto* names = new QGridLayout(fraName);
    // A comma would shift every later field of the stored record.
    auto* noComma = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,]*")),
                                                    this);
    // Builds one text field with the shared comma filter and a limit in bytes. The hook belongs to
    // the dialog, so it lives on after this function returns.
    const auto box = [this, fraName, noComma](const char* name, int bytes) {
        auto* edit = new QLineEdit(fraName);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setValidator(noComma);
        auto* hook = new CCText(this);
        hook->Hook(edit);
        hook->MaxLength(bytes);
        hook->SelectText(true);
        return edit;
    };
    names->addWidget(new QLabel(QStringLiteral("号表名"), fraName), 0, 4);
    // Lays out one family of names: title, head, the place of the number, tail, table name. The
    // field pointers are taken by reference because the members themselves are set here. With head
    // 第 and tail 号 the line reads 第（番号）号.
    const auto row = [&](int at, QWidget* title, QLineEdit*& top, const char* topName,
                         QLineEdit*& tail, const char* tailName, QLineEdit*& hyo,
                         const char* hyoName) {
        top = box(topName, kHeadBytes);
        tail = box(tailName, kHeadBytes);
        hyo = box(hyoName, kHyoNameBytes);
        names->addWidget(title, at, 0);
        names->addWidget(top, at, 1);
        names->addWidget(new QLabel(QStringLiteral("（番号）"), fraName), at, 2);
        names->addWidget(tail, at, 3);
        names->addWidget(hyo, at, 4);
    };
    row(1, new QLabel(QStringLiteral("一位単価"), fraName), txtTop, "txtTop", txtTail, "txtTail",
        txtHyoName, "txtHyoName");
    row(2, new QLabel(QStringLiteral("施工単価"), fraName), txtTopSekou, "txtTopSekou",
        txtTailSekou, "txtTailSekou", txtHyoNameSekou, "txtHyoNameSekou");
    row(3, new QLabel(QStringLiteral("共通単価"), fraName), txtTopKyotu, "txtTopKyotu",
        txtTailKyotu, "txtTailKyotu", txtHyoNameKyotu, "txtHyoNameKyotu");
    txtKubun = box("txtKubun", kKubunBytes);
    names->addWidget(new QLabel(QStringLiteral("共通単価の分類区分"), fraName), 4, 1, 1, 3,
                     Qt::AlignRight);
    names->addWidget(txtKubun, 4, 4);
    chkIsshiki = new QCheckBox(QStringLiteral("１式の一位単価は別途付与する"), fraName);
    chkIsshiki->setObjectName(QStringLiteral("chkIsshiki"));
    names->addWidget(chkIsshiki, 5, 0, 1, 5);
    row(6, new QLabel(QStringLiteral("１式"), fraName), txtTop1Siki, "txtTop1Siki", txtTail1Siki,
        "txtTail1Siki", txtHyoName1Siki, "txtHyoName1Siki");
    chkKyotu = new QCheckBox(QStringLiteral("共通単価は施工単価に含める"), fraName);
    chkKyotu->setObjectName(QStringLiteral("chkKyotu"));
    names->addWidget(chkKyotu, 7, 0, 1, 5);
    layout->addWidget(fraName);

    fraSekkei = new QGroupBox(QStringLiteral("処理対象"), this);
    fraSekkei->setObjectName(QStringLiteral("fraSekkei"));
    auto* sides = new QHBoxLayout(fraSekkei);
    for (int i = 0; i < 2; ++i) {
        chkSekkei[size_t(i)] = new QCheckBox(VrkSekkeiCom::SekkeiKubunName(i), fraSekkei);
        chkSekkei[size_t(i)]->setObjectName(QStringLiteral("chkSekkei%1").arg(i));
        sides->addWidget(chkSekkei[size_t(i)]);
    }
    layout->addWidget(fraSekkei);

    auto* strip = new QHBoxLayout();
    const QStringList fuyo = {QStringLiteral("自動付与"), QStringLiteral("個別付与")};
    for (int i = 0; i < 2; ++i) {
        // Qt makes radio buttons exclusive among those with the same parent. This pair belongs to
        // the dialog and the order pair to its group box, so the two choices do not disturb each
        // other.
        optFuyo[size_t(i)] = new QRadioButton(fuyo[i], this);
        optFuyo[size_t(i)]->setObjectName(QStringLiteral("optFuyo%1").arg(i));
        strip->addWidget(optFuyo[size_t(i)]);
    }
    strip->addStretch();
    cmdOK = button(QStringLiteral("OK"), "cmdOK", this);
    cmdCancel = button(QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel", this);
    strip->addWidget(cmdOK);
    strip->addWidget(cmdCancel);
    layout->addLayout(strip);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // The title bar has no control box, so the result is set here, before close.
        status_ = 7;
        close();
    });
}

void frmVrkGou::formLoad()
{
    ui::centreOnScreen(this);
    status_ = 7;
    // The defaults stand in when there is no accessor, and its return value is ignored: the dialog
    // opens with whatever param holds after the call.
    CVrkGouParam param;
    if (access_)
        (void)access_(3, param);
    // The kind of numbering is not taken from the record, so the dialog starts on 自動付与 each time
    // it loads.
    optFuyo[0]->setChecked(true);
    // 0 selects 発生順 and any other value 階層順, so one of the two is on whatever the record holds.
    optJun[param.Jun == 0 ? 0 : 1]->setChecked(true);
    const std::pair<QLineEdit*, const QString*> texts[] = {
        {txtTop, &param.top},           {txtTail, &param.Tail},
        {txtHyoName, &param.HyoName},   {txtTopSekou, &param.TopSekou},
        {txtTailSekou, &param.TailSekou}, {txtHyoNameSekou, &param.HyoNameSekou},
        {txtTopKyotu, &param.TopKyotu}, {txtTailKyotu, &param.TailKyotu},
        {txtHyoNameKyotu, &param.HyoNameKyotu}, {txtKubun, &param.Kubun},
        {txtTop1Siki, &param.Top1Siki}, {txtTail1Siki, &param.Tail1Siki},
        {txtHyoName1Siki, &param.HyoName1Siki}};
    for (const auto& [edit, text] : texts)
        edit->setText(*text);
    chkIsshiki->setChecked(param.flg1Siki == 1);
    chkKyotu->setChecked(param.flgKyotu == 1);
    // The choice of sides appears only when sekkeitaisyo is not 0. Otherwise the group is hidden
    // and the first side is ticked for the user, because checkInput refuses a form with neither
    // side ticked.
    const bool both = sekkei && sekkei->sekkeitaisyo != 0;
    fraSekkei->setVisible(both);
    chkSekkei[0]->setChecked(both ? param.sekkeiGen == 1 : true);
    chkSekkei[1]->setChecked(both ? param.sekkeiHen == 1 : false);
}

// Stops at the first fault and returns false. param is written only after the last check, so a
// refused input leaves the caller's record as it was.
bool frmVrkGou::checkInput(CVrkGouParam& param)
{
    if (!chkSekkei[0]->isChecked() && !chkSekkei[1]->isChecked()) {
        MsgBox(QStringLiteral("処理対象を選択してください"), vbCritical, kCaption);
        return false;
    }
    // The classification prefix is needed only when common prices are numbered apart from the
    // construction prices; with chkKyotu ticked it may stay empty.
    if (!chkKyotu->isChecked() && txtKubun->text().isEmpty()) {
        MsgBox(QStringLiteral("分類区分を指定してください"), vbCritical, kCaption);
        txtKubun->setFocus();
        return false;
    }
    struct Family
    {
        QLineEdit* top;
        QLineEdit* tail;
        QLineEdit* hyo;
        // The parts are joined without a separator, so head "AB" with an empty tail gives the same
        // name as head "A" with tail "B".
        [[nodiscard]] QString name() const { return top->text() + tail->text() + hyo->text(); }
    };
    const Family sheet{txtTop, txtTail, txtHyoName};
    const Family sekou{txtTopSekou, txtTailSekou, txtHyoNameSekou};
    const Family kyotu{txtTopKyotu, txtTailKyotu, txtHyoNameKyotu};
    const Family isshiki{txtTop1Siki, txtTail1Siki, txtHyoName1Siki};
    // The names for １式 are checked only when they are numbered separately. Otherwise they may be
    // too long or equal to others without stopping the user, yet they still go into the record
    // below.
    const bool with1Siki = chkIsshiki->isChecked();
    QList<Family> checked = {sheet, sekou, kyotu};
    if (with1Siki)
        checked.append(isshiki);
    for (const Family& family : std::as_const(checked)) {
        // Each field may be within its own limit while the two together are too long: 10 and 10
        // bytes make 20, and it is this sum that is compared with kHeadTailBytes.
        if (text::byteLength(family.top->text() + family.tail->text()) >
            sekkeigou::kHeadTailBytes) {
            MsgBox(QStringLiteral("番号名が長すぎます"), vbCritical, kCaption);
            family.top->setFocus();
            return false;
        }
    }
    // Finds the first clash in the order sheet, construction, common, １式, and remembers the head
    // field of the later family. If sheet and construction names are equal, the construction field
    // is the one offered for correction.
    QLineEdit* duplicate = nullptr;
    if (sheet.name() == sekou.name())
        duplicate = sekou.top;
    else if (kyotu.name() == sheet.name() || kyotu.name() == sekou.name())
        duplicate = kyotu.top;
    else if (with1Siki && (isshiki.name() == sheet.name() || isshiki.name() == sekou.name() ||
                           isshiki.name() == kyotu.name()))
        duplicate = isshiki.top;
    // Equal names are a warning and not an error: Yes goes on with them. The question is put only
    // when a clash was found.
    if (duplicate &&
        MsgBox(QStringLiteral("番号名が重複しています。処理を継続しますか？"),
               vbExclamation | vbYesNo, kCaption) != vbYes) {
        duplicate->setFocus();
        return false;
    }
    // Starts from a fresh record, so nothing the caller had in param is mixed with the settings on
    // screen.
    param = CVrkGouParam();
    param.FuyoType = optFuyo[1]->isChecked() ? 1 : 0;
    param.Jun = optJun[0]->isChecked() ? 0 : 1;
    param.sekkeiGen = chkSekkei[0]->isChecked() ? 1 : 0;
    param.sekkeiHen = chkSekkei[1]->isChecked() ? 1 : 0;
    param.top = txtTop->text();
    param.TopSekou = txtTopSekou->text();
    param.TopKyotu = txtTopKyotu->text();
    param.Top1Siki = txtTop1Siki->text();
    param.Tail = txtTail->text();
    param.TailSekou = txtTailSekou->text();
    param.TailKyotu = txtTailKyotu->text();
    param.Tail1Siki = txtTail1Siki->text();
    param.HyoName = txtHyoName->text();
    param.HyoNameSekou = txtHyoNameSekou->text();
    param.HyoNameKyotu = txtHyoNameKyotu->text();
    param.HyoName1Siki = txtHyoName1Siki->text();
    param.flg1Siki = with1Siki ? 1 : 0;
    param.flgKyotu = chkKyotu->isChecked() ? 1 : 0;
    param.Kubun = txtKubun->text();
    return true;
}

// Needs sekkei to be set, which cmdOK_Click has checked before it gets here. The supplied opener
// and the built-in dialog receive the same order, the same side 0 and the same common-price
// prefix.
int frmVrkGou::openManual(int jun)
{
    if (manual_)
        return manual_(this, *sekkei, jun, 0, txtKubun->text());
    frmVrkGouManual manual(this);
    manual.sekkei = sekkei;
    manual.Jun = jun;
    manual.Sekkeikubun = 0;
    manual.Kyotukubun = txtKubun->text();
    manual.exec();
    return manual.Status();
}

void frmVrkGou::cmdOK_Click()
{
    if (!sekkei)
        return;
    // One-by-one numbering uses none of the name fields, so this route returns before checkInput
    // and leaves the stored settings alone.
    if (optFuyo[1]->isChecked()) {
        // Both sides have to succeed before the manual dialog opens. If side 0 fails, side 1 is
        // not tried, and the failure is shown with this dialog still open.
        int status = sekkei->SetToshiNo_SekouTan(0);
        if (status == 0)
            status = sekkei->SetToshiNo_SekouTan(1);
        if (status != 0) {
            VrkSekkeiCom::showCalcFailure(*sekkei, kCaption);
            return;
        }
        // The order is fixed at 1 here, whatever the order buttons say. A result other than 6
        // counts as unchanged.
        status_ = openManual(1) == 6 ? 6 : 7;
        close();
        return;
    }

    CVrkGouParam param;
    if (!checkInput(param))
        return;
    const QString order = param.Jun == 0 ? QStringLiteral("発生順") : QStringLiteral("階層順");
    // Asked after the input check, so the user confirms the loss of the existing numbers only for
    // settings that can be used.
    if (MsgBox(QStringLiteral("単価番号を") + order +
                   QStringLiteral("で自動付与します\r\n既存の番号はすべて消去されます"),
               vbInformation | vbOKCancel, kCaption) != vbOK)
        return;
    int status = 0;
    {
        // The block ends the busy state before the manual dialog opens, where the user has to work
        // again.
        ui::BusyScope busy;
        sekkeigou::GouRun run(*sekkei, param, [] {
            QApplication::beep();
            // The question waits for the user with the normal pointer.
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            const bool go = sekkeigou::AskLength();
            // Qt keeps override cursors on a stack. This removes just the arrow pushed above, so
            // the pointer from before the question returns while the run goes on.
            QApplication::restoreOverrideCursor();
            return go;
        });
        // Apply runs only when the numbers were worked out with status 0. With another status the
        // method returns below, the dialog stays open with its settings, and status_ is still 7.
        status = run.AutoNumber(kCaption);
        if (status == 0)
            run.Apply();
    }
    if (status != 0)
        return;
    (void)openManual(param.Jun);
    // The result of the manual dialog is not used: the automatic numbers are already in the
    // document, so the labels count as changed even if the user altered nothing there.
    status_ = 6;
    // Stored only after a completed automatic run, so cancelled or failed runs do not replace the
    // settings offered next time.
    if (access_)
        (void)access_(4, param);
    close();
}
