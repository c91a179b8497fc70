/*
 * Builds the entry dialog for one machine-loss record, fills it from SonryoStore and writes it
 * back. The constructor makes the boxes and options first; load() and a proposed code then fill
 * them as the mode requires. A number box is checked and put into its pattern by eventFilter()
 * when it is left, and cmdOK_Click() checks them all again before the write. Both use refusalOf(),
 * which also knows the stored figures that could not be read. changed_ and saved_ decide whether
 * reject() asks before closing, and code_ is what the caller gets back.
 */
#include "apps/Quillet/corvan/frmSonryInp.h"

#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/corvan/CorvanKit.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QButtonGroup>
#include <QEvent>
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

const QString kTitle = QStringLiteral("損料算定表入力");

QString modeWord(int mode)
{
    return mode == 0   ? QStringLiteral("（追加）")
           : mode == 1 ? QStringLiteral("（修正）")
                       : QStringLiteral("（複写後修正）");
}

// The captions of the numeric boxes, in the order of the number fields.
const char16_t* const kCaptions[SonryoStore::NumberFieldCount] = {
    u"機関出力",
    u"",
    u"機械質量",
    u"基礎価格",
    u"標準使用年数",
    u"年間標準 運転時間",
    u"運転日数",
    u"供用日数",
    u"運転１時間当たり損料額",
    u"供用１日当たり損料額",
    u"運転１時間当たり換算値損料額",
    u"供用１日当たり換算値損料額",
    u"運転１時間当たり燃料消費量: 軽油",
    u"電力",
    u"ガソリン"};

// Each box as a refusal names it.
const char16_t* const kNames[SonryoStore::NumberFieldCount] = {u"機関出力（kW）",
                                                               u"機関出力（PS）",
                                                               u"機械質量",
                                                               u"基礎価格",
                                                               u"標準使用年数",
                                                               u"年間標準運転時間",
                                                               u"年間標準運転日数",
                                                               u"年間標準供用日数",
                                                               u"運転１時間当たり損料額",
                                                               u"供用１日当たり損料額",
                                                               u"運転１時間当たり換算値損料額",
                                                               u"供用１日当たり換算値損料額",
                                                               u"軽油",
                                                               u"電力",
                                                               u"ガソリン"};

} // namespace

// The code comes back after ｷｬﾝｾﾙ as well as after OK, so a code returned is no sign that a record
// was stored.
QString frmSonryInp::FormShow(QWidget* parent, int mode, const QString& code)
{
    frmSonryInp dialog(mode, code, parent);
    dialog.exec();
    return dialog.code();
}

// The signals are connected before load() runs, but setText() and setChecked() emit neither
// textEdited nor clicked. Filling the boxes therefore leaves changed_ false, and an untouched
// dialog closes without a question.
frmSonryInp::frmSonryInp(int mode, const QString& code, QWidget* parent)
    : QDialog(parent), mode_(mode)
{
    setWindowTitle(QStringLiteral("損料算定表入力") + modeWord(mode));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    int line = 0;
    const auto textBox = [this, g, &line](const QString& caption, int maxBytes) {
        g->addWidget(new QLabel(caption, this), line, 0);
        QLineEdit* box = EditorKit::hookedBox(this, maxBytes);
        g->addWidget(box, line++, 1, 1, 4);
        return box;
    };
    g->addWidget(new QLabel(QStringLiteral("コード"), this), line, 0);
    txtCode = EditorKit::hookedBox(this, 0);
    txtCode->setMaxLength(10);
    g->addWidget(txtCode, line, 1);
    auto* lblMoto = new QLabel(QStringLiteral("複写元コード"), this);
    g->addWidget(lblMoto, line, 2);
    txtMotoCode = new QLineEdit(this);
    CorvanKit::lockBox(txtMotoCode);
    g->addWidget(txtMotoCode, line++, 3);
    txtKikaiMei = textBox(QStringLiteral("機械名"), 50);
    txtKikaku = textBox(QStringLiteral("規格"), 50);
    g->addWidget(new QLabel(QStringLiteral("単位"), this), line, 0);
    txtTani = EditorKit::hookedBox(this, 10);
    g->addWidget(txtTani, line, 1);
    cmdTani = EditorKit::button(QStringLiteral("選択"), this);
    g->addWidget(cmdTani, line++, 2, Qt::AlignLeft);
    // A unit set by setText() emits no textEdited, so the handler marks the record as changed
    // itself.
    connect(cmdTani, &QPushButton::clicked, this, [this] {
        QString unit = txtTani->text();
        if (QuilletWindows::openers().taniSel(this, unit)) {
            txtTani->setText(unit);
            changed_ = true;
        }
    });
    // With no opener set, the handler above would call an empty function; the disabled button
    // keeps a click from reaching it.
    if (!QuilletWindows::openers().taniSel) {
        cmdTani->setEnabled(false);
        cmdTani->setToolTip(QStringLiteral("この機能はまだ使用できません。"));
    }

    auto* fraGas = new QGroupBox(QStringLiteral("排出ガス対策型"), this);
    auto* gas = new QHBoxLayout(fraGas);
    auto* gasGroup = new QButtonGroup(fraGas);
    optHaisyutu[0] = new QRadioButton(QStringLiteral("対策済"), fraGas);
    optHaisyutu[1] = new QRadioButton(QStringLiteral("非対策"), fraGas);
    for (QRadioButton* o : optHaisyutu) {
        gasGroup->addButton(o);
        gas->addWidget(o);
        o->installEventFilter(this);
    }
    optHaisyutu[1]->setChecked(true);
    g->addWidget(fraGas, line++, 0, 1, 5);

    // line stands still during the loop and f gives the offset, so field 3 lands three rows below
    // field 0. kCaptions, kNames, txtNumber and the store's field list share the index f: a field
    // added or moved must change at the same place in each.
    for (int f = 0; f < SonryoStore::NumberFieldCount; ++f) {
        const auto& field = SonryoStore::NumberFields()[std::size_t(f)];
        const int row = line + f;
        QString caption = QString::fromUtf16(kCaptions[f]);
        if (field.item > 0)
            caption = QStringLiteral("(%1) ").arg(field.item) + caption;
        auto* label = new QLabel(caption, this);
        if (field.item > 0)
            label->setStyleSheet(QStringLiteral("color: red"));
        g->addWidget(label, row, 0);
        // The hook limits what is typed; the box itself holds the figure
        // formed with its pattern whole ("99,999,999" for eight digits),
        // which a length of its own would cut to another number.
        QLineEdit* box = EditorKit::hookedBox(this, field.maxLength);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(140);
        box->installEventFilter(this);
        txtNumber[std::size_t(f)] = box;
        g->addWidget(box, row, 1);
        g->addWidget(new QLabel(QString::fromUtf16(field.unit), this), row, 2);
    }
    line += SonryoStore::NumberFieldCount;
    auto* fraKubun = new QGroupBox(QStringLiteral("区分"), this);
    auto* kubun = new QHBoxLayout(fraKubun);
    auto* kubunGroup = new QButtonGroup(fraKubun);
    const QString kubunCaptions[3] = {QStringLiteral("運転時間当たり"),
                                      QStringLiteral("運転日当たり"),
                                      QStringLiteral("供用日当たり")};
    // The index of an option is the value stored for it, 0 to 2, so another order of the captions
    // would change what existing records mean.
    for (int i = 0; i < 3; ++i) {
        optKubun[std::size_t(i)] = new QRadioButton(kubunCaptions[i], fraKubun);
        kubunGroup->addButton(optKubun[std::size_t(i)]);
        kubun->addWidget(optKubun[std::size_t(i)]);
        optKubun[std::size_t(i)]->installEventFilter(this);
    }
    optKubun[0]->setChecked(true);
    g->addWidget(fraKubun, line++, 0, 1, 5);
    txtTekiyo = textBox(QStringLiteral("摘要"), 50);
    layout->addLayout(g);

    cmdOK = EditorKit::button(QStringLiteral("OK"), this);
    cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    connect(cmdOK, &QPushButton::clicked, this, &frmSonryInp::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(EditorKit::centredRow({cmdOK, cmdCancel}));
    txtCode->installEventFilter(this);
    // What the user changes, ｷｬﾝｾﾙ and Esc ask about.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        connect(box, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    // findChildren() sees only what exists by now, so these loops must stay below the creation of
    // the last box and option.
    for (QRadioButton* option : findChildren<QRadioButton*>())
        connect(option, &QRadioButton::clicked, this, [this] { changed_ = true; });

    lblMoto->setVisible(mode == 2);
    txtMotoCode->setVisible(mode == 2);
    if (mode == 1 || mode == 2)
        load(code);
    // A record being modified keeps its code: the box is disabled, and cmdOK_Click() skips the
    // code checks for this mode. The other modes start from a proposed code, and 10 digits stand
    // if the settings give no other number.
    if (mode == 1) {
        txtCode->setText(code);
        txtCode->setEnabled(false);
    } else {
        qint32 digits = 10;
        (void)VrkIniFileIO::CodeNumberDigits(VrkIniFileIO::ModeRead, 2, digits);
        txtCode->setText(SonryoStore::ProposeCode(digits));
        if (mode == 2)
            txtMotoCode->setText(code);
    }
    // Taken now, so that code() has an answer even if the dialog closes without the code box ever
    // being left.
    code_ = txtCode->text();
    adjustSize();
    setFixedSize(size());
    ui::centreOnScreen(this);
}

// Fills all but the code box, which the constructor sets itself: in a copy, the code of the source
// must not become that of the new record.
void frmSonryInp::load(const QString& code)
{
    SonryoStore::Entry entry;
    if (SonryoStore::Read(code, entry) != 0)
        return;
    txtKikaiMei->setText(entry.kikaiMei);
    txtKikaku->setText(entry.kikaku);
    txtTani->setText(entry.tani);
    txtTekiyo->setText(entry.tekiyo);
    optHaisyutu[entry.haisyutu ? 0 : 1]->setChecked(true);
    if (entry.hiKubunUnread.isValid()) {
        // Shown as the default it would be stored as 0 at OK without a word.
        hiKubunUnread_ = entry.hiKubunUnread;
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while the options are cleared, then put back for the user's choice. Without this
        // the constructor's default would stay chosen.
        QButtonGroup* group = optKubun[0]->group();
        group->setExclusive(false);
        for (QRadioButton* option : optKubun)
            option->setChecked(false);
        group->setExclusive(true);
    } else if (entry.hiKubun >= 0 && entry.hiKubun <= 2) {
        optKubun[std::size_t(entry.hiKubun)]->setChecked(true);
    }
    for (int f = 0; f < SonryoStore::NumberFieldCount; ++f) {
        const std::size_t i = std::size_t(f);
        // A figure none can read or hold shows as stored, not as an empty
        // box that OK would store as 0.
        if (entry.unread[i].isValid()) {
            unread_[i] = entry.unread[i];
            unreadShown_[i] = SonryoStore::UnreadText(entry.unread[i]);
            txtNumber[i]->setText(unreadShown_[i]);
            continue;
        }
        txtNumber[i]->setText(
            SonryoStore::ShowValue(SonryoStore::NumberField(f), entry.numbers[i]));
    }
}

// Say a stored figure is shown as "abc". While the box still reads "abc", the refusal speaks of
// the stored value; changed to "12", the text differs and the ordinary check of a typed figure
// applies. unread_ is not cleared, so typing "abc" again brings the first refusal back.
QString frmSonryInp::refusalOf(int f) const
{
    const std::size_t i = std::size_t(f);
    const QString text = txtNumber[i]->text();
    const QString name = QString::fromUtf16(kNames[f]);
    if (unread_[i].isValid() && text == unreadShown_[i])
        return SonryoStore::UnreadRefusal(SonryoStore::NumberField(f), unread_[i], name);
    return SonryoStore::BoxRefusal(SonryoStore::NumberField(f), text, name);
}

QString frmSonryInp::code() const
{
    return vb::Trim(code_);
}

bool frmSonryInp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtCode)
            code_ = txtCode->text();
        // OK reads every box again itself; ｷｬﾝｾﾙ takes nothing.
        const bool read = !refusing_ && ui::leftForReading(*event, {cmdCancel});
        for (int f = 0; f < SonryoStore::NumberFieldCount; ++f) {
            QLineEdit* box = txtNumber[std::size_t(f)];
            if (watched != box || !read)
                continue;
            // What the record cannot hold is named where it is left, and
            // again at OK; it stays as typed.
            if (const QString refused = refusalOf(f); !refused.isEmpty()) {
                // MsgBox runs its own event loop, so a FocusOut can pass through this filter
                // before the call returns; the flag makes read false for that time. It is cleared
                // before the keyboard goes back, so that the next leaving is checked again.
                refusing_ = true;
                MsgBox(refused, vbCritical, kTitle);
                refusing_ = false;
                ui::giveKeyboardBack(box);
                continue;
            }
            // As setText() emits no textEdited, putting a figure into its pattern does not count
            // as a change by the user.
            box->setText(SonryoStore::BoxText(SonryoStore::NumberField(f), box->text()));
        }
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QRadioButton*>(watched)) {
        // Enter on an option moves to the next control. Returning true keeps the key from QDialog,
        // which would take it as a press of its default button.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSonryInp::reject()
{
    // ｷｬﾝｾﾙ and Esc after a change ask before the record typed is dropped,
    // as the numeric formula table's entry does.
    if (changed_ && !saved_ &&
        MsgBox(QStringLiteral("データが保存されていません\r\n終了してよろしいですか？"),
               vbOKCancel | vbExclamation, kTitle) != vbOK)
        return;
    QDialog::reject();
}

// Checks the code, the figures and 区分 in turn, then asks, then writes. Each refusal returns before
// Write(), so nothing is stored while one box is refused.
void frmSonryInp::cmdOK_Click()
{
    code_ = txtCode->text();
    const QString code = vb::Trim(txtCode->text());
    // The focus is set after the message has closed, so the user lands in the box to be mended.
    // The lambda returns nothing, which lets the void function say return refuse(...).
    const auto refuse = [this](const QString& message, QWidget* focus) {
        MsgBox(message, vbCritical, kTitle);
        focus->setFocus();
    };
    // A record being modified is already stored under its code, so the duplicate check would
    // refuse its own save.
    if (mode_ != 1) {
        // 9 stands unless the settings give another minimum. The length is counted after trimming
        // and includes the prefix: "QS12345" has 7 characters and is refused, "QS1234567" has 9
        // and passes.
        qint32 minimum = 9;
        (void)VrkIniFileIO::CodeMinDigits(VrkIniFileIO::ModeRead, 2, minimum);
        if (code.isEmpty())
            return refuse(QStringLiteral("コードを入力して下さい。"), txtCode);
        if (!code.startsWith(u"QS"))
            return refuse(QStringLiteral("コードの先頭は QS を指定して下さい。"), txtCode);
        if (code.size() < minimum)
            return refuse(QStringLiteral("コードは %1 桁以上で指定して下さい").arg(minimum),
                          txtCode);
        // A lookup that fails refuses as well, since without an answer the code may already belong
        // to another record.
        bool exists = false;
        if (SonryoStore::Exists(code, exists) != 0)
            return refuse(QStringLiteral("コードが重複しているかどうかチェックできません"),
                          txtCode);
        if (exists)
            return refuse(QStringLiteral("コードが重複しています"), txtCode);
    }
    SonryoStore::Entry entry;
    entry.code = code;
    for (int f = 0; f < SonryoStore::NumberFieldCount; ++f) {
        QLineEdit* box = txtNumber[std::size_t(f)];
        if (const QString refused = refusalOf(f); !refused.isEmpty())
            return refuse(refused, box);
        if (!SonryoStore::BoxValue(SonryoStore::NumberField(f), box->text(),
                                   entry.numbers[std::size_t(f)]))
            return refuse(QStringLiteral("数値を入力して下さい"), box);
    }
    // Stored as no figure, 日区分 is chosen anew before anything is stored.
    if (std::none_of(optKubun.cbegin(), optKubun.cend(),
                     [](const QRadioButton* option) { return option->isChecked(); }))
        return refuse(SonryoStore::HiKubunRefusal(hiKubunUnread_, QStringLiteral("区分")),
                      optKubun[0]);
    if (MsgBox(QStringLiteral("損料算定表を更新します"), vbOKCancel | vbInformation, kTitle) !=
        vbOK)
        return;
    entry.kikaiMei = txtKikaiMei->text();
    entry.kikaku = txtKikaku->text();
    entry.tani = txtTani->text();
    entry.tekiyo = txtTekiyo->text();
    entry.haisyutu = optHaisyutu[0]->isChecked();
    // Option 0 needs no test of its own: the check above has returned if none was chosen.
    entry.hiKubun = optKubun[1]->isChecked() ? 1 : optKubun[2]->isChecked() ? 2 : 0;
    QString errorText;
    qint32 failed = 0;
    {
        // The inner block ends the busy state before a failure message is shown.
        const ui::BusyScope busy;
        failed = SonryoStore::Write(mode_, entry, errorText);
    }
    if (failed != 0) {
        MsgBox(CorvanKit::failure(QStringLiteral("指定データを更新できませんでした"), failed,
                                  errorText),
               vbCritical, kTitle);
        return;
    }
    saved_ = true;
    accept();
}
