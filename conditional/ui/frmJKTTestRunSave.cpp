/*
 * Takes copies of a built unit price and its operation unit prices, has the user choose a code and
 * a 区分, and inserts them all into the construction price file. The caller fills the public paths
 * and settings and calls SetData and AddUntenTankaHyo before the dialog is shown. On save the code
 * is checked, the copies are repriced with the library's digits, a trial that is rolled back tells
 * what a later recalculation would give, and after the user's consent the copies are numbered and
 * written in one transaction. main_ and unten_ hold the prices as they were built until a save
 * succeeds, so a refused or failed save can be tried again with another code.
 */
#include "conditional/ui/frmJKTTestRunSave.h"

#include "base/core/CCodeHdr.h"
#include "base/core/VrkDBIO.h"
#include "base/ui/CCText.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktLibraryPrice.h"
#include "conditional/ui/JKTEditComExplorer.h"
#include "conditional/ui/JktUiKit.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/StoredNumber.h"
#include "pricelib/core/CVrkBunrui.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/IF_VRK.h"
#include "pricelib/core/Interface.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Operation unit prices are filed here.
const QString UntenKubun = QStringLiteral("0201");

// Gives number and text in one line: 5 with the text "x" becomes "ｴﾗｰ番号 = 5(x)". An empty text is
// replaced by the one looked up for the number.
QString errorLine(int n, const QString& text)
{
    return QStringLiteral("ｴﾗｰ番号 = ") + QString::number(n) + u'(' +
           (text.isEmpty() ? JktUiKit::errorText(n) : text) + u')';
}

// Tan.std at its full path with the shared password, for the library's
// record class to work on.
int openSekou(const QString& path, db::Database& database, CSekou& library, QString& error)
{
    // The library object gets the address of the database only when the file opened. On failure it
    // stays without one, and error and the returned number tell why.
    const int rc = VrkDBIO::OpenDB(112, path, QString(), database, error);
    if (rc == 0)
        library.setDb(&database);
    return rc;
}

} // namespace

frmJKTTestRunSave::frmJKTTestRunSave(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmJKTTestRunSave"));
    setWindowTitle(QStringLiteral("施工単価作成"));
    setWindowIcon(QIcon(QStringLiteral(":/conditional/JktDialog.svg")));
    ui::setWindowChrome(this, {.controlBox = false});

    auto* fraPath = new QGroupBox(QStringLiteral("出力先フォルダ"), this);
    lblPath = new QLabel(fraPath);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    auto* pathRow = new QHBoxLayout(fraPath);
    pathRow->addWidget(new QLabel(QStringLiteral("施工単価ﾌｧｲﾙ名"), fraPath));
    pathRow->addWidget(lblPath, 1);

    cmdKubun = new QPushButton(QStringLiteral("区分"), this);
    cmdKubun->setObjectName(QStringLiteral("cmdKubun"));
    lblKubun = new QLabel(this);
    lblKubun->setObjectName(QStringLiteral("lblKubun"));
    lblKubun->setFrameShape(QFrame::Panel);
    lblKubun->setFrameShadow(QFrame::Sunken);
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->installEventFilter(this);
    // checkCode accepts capitals only, so small letters are raised while they are typed.
    JktUiKit::forceLetterCase(txtCode, true);
    auto* hook = new CCText(this);
    hook->Hook(txtCode);
    // A main code of 11 characters makes operation codes of 15: KS, the code and a number of two
    // digits.
    hook->MaxLength(11);
    hook->SelectText(true);
    hook->EnterKey(false);
    cmdRef = new QPushButton(QStringLiteral("登録済み単価参照"), this);
    cmdRef->setObjectName(QStringLiteral("cmdRef"));
    lstCodeHead = new QListWidget(this);
    lstCodeHead->setObjectName(QStringLiteral("lstCodeHead"));
    lblUnten = new QLabel(QStringLiteral("運転単価の単価表のコード"), this);
    lstUnten = new QListWidget(this);
    lstUnten->setObjectName(QStringLiteral("lstUnten"));
    cmdSave = new QPushButton(QStringLiteral("保存"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps Enter from pressing one of these buttons as the dialog's default.
    for (QPushButton* b : {cmdKubun, cmdRef, cmdSave, cmdCancel})
        b->setAutoDefault(false);

    connect(cmdSave, &QPushButton::clicked, this, &frmJKTTestRunSave::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJKTTestRunSave::cmdCancel_Click);
    connect(lstCodeHead, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstCodeHead_DblClick(lstCodeHead->row(item)); });
    connect(cmdKubun, &QPushButton::clicked, this, [this] {
        if (!BunruiTb)
            return;
        Interface library;
        library.pass2 = VrkDBIO::SharedPassword();
        qint32 type = 1;
        // The selection works on a local copy; kubun_ and its label change only when the dialog
        // returns true and its status is GCRTVAL_OK.
        QString kubun = kubun_;
        bool headerMatch = false;
        if (library.BunruiDlgDoModal(*BunruiTb, 1, type, kubun, QString(), headerMatch, 2) &&
            library.RtStatus == GCRTVAL_OK) {
            kubun_ = kubun;
            lblKubun->setText(kubun_);
        }
    });
    connect(cmdRef, &QPushButton::clicked, this, [this] {
        QString code = txtCode->text();
        if (JKTEditCom::SelectTankaByExplorer(3, 3, code)) {
            txtCode->setText(code);
            // A code set by the program does not pass through the focus-out that refreshes the
            // list, so the list is rebuilt here.
            refreshUntenCodes();
        }
    });

    auto* codeRow = new QGridLayout;
    codeRow->addWidget(cmdKubun, 0, 0);
    codeRow->addWidget(lblKubun, 0, 1, 1, 2);
    codeRow->addWidget(new QLabel(QStringLiteral("コード"), this), 1, 0);
    codeRow->addWidget(txtCode, 1, 1);
    codeRow->addWidget(cmdRef, 1, 2);
    auto* lists = new QGridLayout;
    lists->addWidget(
        new QLabel(QStringLiteral("一覧をダブルクリックするとそのコードで自動発番します"), this), 0,
        0);
    lists->addWidget(lstCodeHead, 1, 0);
    lists->addWidget(lblUnten, 0, 1);
    lists->addWidget(lstUnten, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(fraPath);
    top->addLayout(codeRow);
    top->addLayout(lists, 1);
    top->addLayout(buttons);
    ui::resizeTwips(this, 7800, 5400);
}

frmJKTTestRunSave::~frmJKTTestRunSave() = default;

// Replaces the main price held so far. The row list is emptied after CopySekou and filled row by
// row, so main_ has the rows of price once each and in the same order, which the row numbers given
// to AddUntenTankaHyo count on.
void frmJKTTestRunSave::SetData(const CSekou& price)
{
    main_ = CSekou();
    IF_VRK::CopySekou(price, main_);
    main_.gyo.clear();
    for (const CGyo& row : price.gyo) {
        CGyo copy;
        IF_VRK::CopyGyo(row, copy);
        main_.gyo.append(copy);
    }
}

// Each call adds one more price, and the order of the calls decides the codes: the first price
// added gets number 01, the second 02. The row is only stored here; numberPrices tests whether it
// exists in the main price.
void frmJKTTestRunSave::AddUntenTankaHyo(qint32 row, const CSekou& price)
{
    Unten unten;
    unten.row = row;
    IF_VRK::CopySekou(price, unten.price);
    for (const CGyo& r : price.gyo) {
        CGyo copy;
        IF_VRK::CopyGyo(r, copy);
        unten.price.gyo.append(copy);
    }
    unten_.append(unten);
}

// For the code A123456 and i = 3 this gives KSA12345603. The number is padded to two digits, not
// cut to them, so 100 would take three. The list on screen, the check for used codes and the
// numbering all call this, so they agree.
QString frmJKTTestRunSave::untenCode(const QString& code, int i)
{
    return QStringLiteral("KS") + code + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

void frmJKTTestRunSave::formLoad()
{
    // Both flags are reset so that an earlier save or cancel does not decide the closing and the
    // result of a new showing.
    closing_ = false;
    saved_ = false;
    lstCodeHead->clear();
    // Adds 16 entries, A to P, in this order: lstCodeHead_DblClick works out the letter from the
    // row number, so nothing may be inserted or sorted here. Without cdhdr an entry reads "A()".
    for (char16_t c = u'A'; c <= u'P'; ++c) {
        const QString letter(c);
        lstCodeHead->addItem(letter + u'(' + (cdhdr ? cdhdr->GetComment(letter) : QString()) +
                             u')');
    }
    lblUnten->setVisible(!unten_.isEmpty());
    lstUnten->setVisible(!unten_.isEmpty());
    lblPath->setText(sekouPath);
    // The choice starts from the main price's own 区分 and is kept apart from it; numberPrices puts
    // it into the copy that is written.
    kubun_ = main_.Kubun;
    lblKubun->setText(kubun_);
    if (!BunruiTb) {
        cmdKubun->setEnabled(false);
        cmdKubun->setToolTip(QStringLiteral("この機能はまだ使用できません。"));
    }
    ui::centreOnScreen(this);
    txtCode->setFocus();
}

// Shows the codes the operation prices would get from the text as it stands, one line each in the
// order of unten_. It does not check the code.
void frmJKTTestRunSave::refreshUntenCodes()
{
    lstUnten->clear();
    for (int i = 1; i <= unten_.size(); ++i)
        lstUnten->addItem(untenCode(txtCode->text(), i));
}

bool frmJKTTestRunSave::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtCode) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter is swallowed here, so it goes no further to the box or the dialog and cannot
            // start a save.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        } else if (event->type() == QEvent::FocusOut && !txtCode->text().isEmpty()) {
            // Leaving the box refreshes the operation codes. The event is still passed on below,
            // since the line edit needs it too.
            refreshUntenCodes();
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// Asks the library for a new code beginning with the chosen letter: row 0 is A, row 2 is C, row 15
// is P. On failure the typed code stays as it was.
void frmJKTTestRunSave::lstCodeHead_DblClick(int row)
{
    if (row < 0 || row > 15)
        return;
    // The database outlives the record class that reads through it.
    db::Database database;
    CSekou library;
    QString error;
    int rc = openSekou(sekouPath, database, library, error);
    QString code;
    if (rc == 0) {
        QString head(QChar(u'A' + row));
        code = library.CreateCode(head, 0);
        // An empty code means none could be made. No error number comes with it, so -1 leads into
        // the message below.
        if (code.isEmpty())
            rc = -1;
    }
    if (rc != 0) {
        // When opening failed, error holds the reason; when the file opened but no code came back,
        // the reason is in the library's msg.
        MsgBox(QStringLiteral("自動発番できませんでした\r\n\r\n") +
                   errorLine(rc, error.isEmpty() ? library.msg : error),
               vbCritical, windowTitle());
        return;
    }
    txtCode->setText(code);
    refreshUntenCodes();
}

// Returns false so that checkCode can show the message, put the focus back on the code and give up
// in one statement.
bool frmJKTTestRunSave::refuse(const QString& message)
{
    MsgBox(message, vbCritical, windowTitle());
    txtCode->setFocus();
    return false;
}

int frmJKTTestRunSave::findTaken(const QString& code, QString& taken, QString& error) const
{
    // The database outlives the record class that reads through it.
    db::Database database;
    CSekou library;
    int rc = openSekou(sekouPath, database, library, error);
    if (rc != 0)
        return rc;
    // Index 0 is the main code, the others are operation codes. A123456 with two operation prices
    // asks for A123456, KSA12345601 and KSA12345602, and the first one found ends the search.
    QStringList codes{code};
    for (int i = 1; i <= unten_.size(); ++i)
        codes << untenCode(code, i);
    for (int i = 0; i < codes.size(); ++i) {
        // The query gives 0 for a code that exists and -1 for one that does not; other values are
        // errors and stop the check, since the code cannot then be called free.
        rc = library.QueryCodeAnyGeneration(codes.at(i));
        if (rc == 0) {
            taken = codes.at(i);
            return i == 0 ? 1 : 2;
        }
        if (rc != -1) {
            error = library.msg;
            return rc;
        }
    }
    return 0;
}

// Tests the text first and opens the file last, so a malformed code is refused without touching
// the database. A true result holds only for that moment, which is why save asks again under its
// transaction.
bool frmJKTTestRunSave::checkCode()
{
    const QString code = txtCode->text();
    if (code.isEmpty())
        return refuse(QStringLiteral("コードを指定してください"));
    // Blanks and commas would split the code in row formulas and in the
    // comma-joined records, so a code is letters and digits only.
    for (const QChar c : code)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return refuse(QStringLiteral("コードには A-Z,1-9 を指定してください"));
    // A digit passes the loop above but not this test: 1234567 and Q123456 are both refused. The
    // empty code was turned away earlier, so there is a first character.
    if (code.at(0) < u'A' || code.at(0) > u'P')
        return refuse(QStringLiteral("コードの先頭には A-P を指定してください"));
    // 7 is the length required unless CodeMinDigits puts another value here; its return value is
    // not used.
    qint32 minimum = 7;
    (void)VrkIniFileIO::CodeMinDigits(VrkIniFileIO::ModeRead, 4, minimum);
    if (code.size() < minimum)
        return refuse(QStringLiteral("コードは ") + QString::number(minimum) +
                      QStringLiteral(" 桁以上で指定して下さい"));
    QString taken;
    QString error;
    const int rc = findTaken(code, taken, error);
    if (rc == 1)
        return refuse(code + QStringLiteral(" は既に使用しています。変更してください"));
    if (rc == 2)
        return refuse(QStringLiteral("運転単価の単価表のコード ") + taken +
                      QStringLiteral(" は既に使用しています\r\nコードを変更してください"));
    // What is left besides 0, 1 and 2 is an error number.
    if (rc != 0)
        return refuse(QStringLiteral("既存コードチェック中にエラーが発生しました\r\n\r\n") +
                      errorLine(rc, error));
    return true;
}

// The settings are read anew at each call. libraryPrices and the trial recalculation both take
// them from here, so the two prices they give rest on the same digits.
CVrkKitei frmJKTTestRunSave::libraryKit() const
{
    QString ini = libraryIni;
    if (ini.isEmpty())
        VrkIniFileIO::GetIniFileName(2, ini);
    CVrkKitei kit;
    kit.readAsExplorer(ini);
    return kit;
}

// untens must be in the order of unten_ and no longer than it, because the row of each table is
// taken from unten_ by the same index. The priced tables are copied back only on success; after a
// refusal untens is as it was.
bool frmJKTTestRunSave::libraryPrices(CSekou& main, QList<CSekou>& untens, QString& error) const
{
    const CVrkKitei kit = libraryKit();
    QList<JktLibraryPrice::Unten> tables;
    for (int i = 0; i < untens.size(); ++i)
        tables.append({unten_.at(i).row, untens.at(i)});
    if (!JktLibraryPrice::Price(main, tables, kit, error))
        return false;
    for (int i = 0; i < untens.size(); ++i)
        untens[i] = tables.at(i).second;
    return true;
}

QString frmJKTTestRunSave::notes(const CSekou& main, const QString& recalculated) const
{
    QStringList out;
    // main is the repriced copy, main_ the price the user has seen. The figures are compared as
    // numbers rather than as text.
    if (vb::StoredNumber(main.tanka) != vb::StoredNumber(main_.tanka)) {
        out << QStringLiteral("単価ライブラリの桁数で計算するため、単価は ") +
                   VrkKiteiDec::FormatNum(vb::StoredNumber(main.tanka)) +
                   QStringLiteral(" になります（表示の単価 ") +
                   VrkKiteiDec::FormatNum(vb::StoredNumber(main_.tanka)) + QStringLiteral("）");
    }
    // A row with labour in it: a basic price whose amount is 労務費, or a
    // construction price whose 労務費 share the surcharge raised.
    const auto labour = [](const CSekou& price) {
        return std::any_of(price.gyo.cbegin(), price.gyo.cend(), [](const CGyo& g) {
            const int kind = IF_VRK::GetCodeKind(g.CODE);
            return (kind == 1 || kind == 2) && vb::StoredNumber(g.Himokus[2].Gaku) != 0;
        });
    };
    // An empty or zero surcharge changes nothing and gives no note. A real one counts only if the
    // main price or an operation price has a labour row, judged on the prices as they were built.
    const bool rated = !RWari.trimmed().isEmpty() && vb::StoredNumber(RWari) != 0;
    const bool surcharged =
        rated && (labour(main_) || std::any_of(unten_.cbegin(), unten_.cend(), [&](const Unten& u) {
                      return labour(u.price);
                  }));
    if (surcharged) {
        // For RWari 20 the text begins 労務費割増（20％）, and with the wage-ratio flag at 1 労務費割増（20％
        // 賃金比表使用）.
        out << QStringLiteral("労務費割増（") + RWari.trimmed() +
                   (RWariHyo == 1 ? QStringLiteral("％ 賃金比表使用") : QStringLiteral("％")) +
                   QStringLiteral("）で計算した単価です。単価ライブラリは割増を保持しないため、"
                                  "再計算すると割増のない労務単価で計算されます");
    }
    // A basic price stored with a fraction is whole yen here, floored as the
    // design document prices it, while the library's 再計算 brings it to its
    // unit-price digits by its own rounding: 2,600.5 is 2,600 here and 2,601
    // there. Both rules stand; the user is told what 再計算 will make of it.
    if (!recalculated.isEmpty() && vb::StoredNumber(recalculated) != vb::StoredNumber(main.tanka)) {
        const QString figures = VrkKiteiDec::FormatNum(vb::StoredNumber(recalculated)) +
                                QStringLiteral(" になります（保存する単価 ") +
                                VrkKiteiDec::FormatNum(vb::StoredNumber(main.tanka)) +
                                QStringLiteral("）");
        // The surcharge note was added last and already explains why the recalculation differs, so
        // the figures are joined to it. Without a surcharge the rounding of basic prices is given
        // as the reason instead.
        if (surcharged)
            out.last() += QStringLiteral("。再計算すると単価は ") + figures;
        else
            out << QStringLiteral("単価ライブラリの再計算では基礎単価を単価ライブラリの桁数に"
                                  "丸めて計算するため、再計算すると単価は ") +
                       figures;
    }
    return out.join(QStringLiteral("\r\n\r\n"));
}

// Needs an entry in untens for each one in unten_, in the same order. It changes only the copies
// passed in, so the trial and the real save can each number their own. With the code A123456, a
// second operation price used by row 3 becomes KSA12345602, and so does the CODE of main.gyo[2].
void frmJKTTestRunSave::numberPrices(CSekou& main, QList<CSekou>& untens) const
{
    const QString code = txtCode->text();
    for (int i = 1; i <= unten_.size(); ++i) {
        const Unten& u = unten_.at(i - 1);
        CSekou& price = untens[i - 1];
        price.CODE = untenCode(code, i);
        price.Kubun = UntenKubun;
        // A row number outside the main price is passed over: the operation price still gets its
        // code and 区分, but no row is pointed at it.
        if (u.row >= 1 && u.row <= main.gyo.size()) {
            CGyo& row = main.gyo[u.row - 1];
            // The old code has to be kept before it is overwritten, because the formulas of the
            // main price are searched for it and changed to the new one. Without that they would
            // still name the code the table was built under.
            const QString former = row.CODE;
            row.CODE = price.CODE;
            row.Kubun = UntenKubun;
            IF_VRK::ReplaceSikiRefs(main, former, price.CODE);
        }
    }
    main.CODE = code;
    main.Kubun = kubun_;
}

// Both prices come in by value, so the numbering and whatever the trial does to them stay in here
// and the caller still holds the unnumbered copies for save. An empty result makes notes leave out
// the remark on recalculation; it does not stop the save.
QString frmJKTTestRunSave::recalculatedPrice(CSekou main, QList<CSekou> untens) const
{
    numberPrices(main, untens);
    QString error;
    // The databases outlive the record classes that read through them.
    db::Database database;
    db::Database basic;
    CSekou library;
    if (openSekou(sekouPath, database, library, error) != 0)
        return {};
    // Without a path set by the caller, Tan.ktd is looked for in the current basic price folder.
    const QString ktd = kisotanPath.isEmpty() ? paths::locateFixedName(JKTEditCom::CurKisotanFol,
                                                                       QStringLiteral("Tan.ktd"))
                                              : kisotanPath;
    if (VrkDBIO::OpenDB(113, ktd, QString(), basic, error) != 0)
        return {};
    // Has to be open before the first insert, since the trial rows go into the real file.
    auto transaction = database.transaction();
    if (!transaction)
        return {};
    int rc = VrkSqlFunc::WriteSekou(database, main, VrkSqlFunc::SekouWrite::Insert, error);
    // The operation prices go through the same connection that the calculation gets as db2,
    // because rows of the main price refer to them by code. The first failure ends the loop, and
    // the price stays empty.
    for (qsizetype i = 0; rc == 0 && i < untens.size(); ++i)
        rc = VrkSqlFunc::WriteSekou(database, untens[i], VrkSqlFunc::SekouWrite::Insert, error);
    QString price;
    if (rc == 0) {
        const CVrkKitei kit = libraryKit();
        CVrkCalc calc;
        calc.kit = &kit;
        calc.db1 = &basic;
        calc.db2 = &database;
        CSekou result;
        // The figure is copied out before the rollback and outlives it.
        if (calc.Recalc(main, result))
            price = result.tanka;
    }
    // Nothing of the trial stays: not the prices, not what 再計算 wrote.
    (void)transaction->rollback();
    return price;
}

// Returns 0 once everything is committed, otherwise an error number with the text in error. The
// copies are numbered before the file is opened, so the codes checked, the rows and the formulas
// all come from the same typed code.
int frmJKTTestRunSave::save(CSekou main, QList<CSekou> untens, QString& error)
{
    numberPrices(main, untens);

    // The database outlives the record class that reads through it.
    db::Database database;
    CSekou library;
    int rc = openSekou(sekouPath, database, library, error);
    if (rc != 0)
        return rc;
    auto transaction = database.transaction();
    if (!transaction) {
        error = transaction.error().text;
        return transaction.error().number;
    }
    // Checked again inside the transaction, which holds the write lock: a
    // code taken meanwhile by another program is refused, not written twice.
    QStringList codes{main.CODE};
    // The codes are taken from the numbered copies themselves, so what is checked is what will be
    // written.
    for (const CSekou& u : untens)
        codes << u.CODE;
    for (const QString& c : codes) {
        rc = library.QueryCodeAnyGeneration(c);
        if (rc == 0) {
            error = c + QStringLiteral(" は既に使用しています");
            // The caller only tests for a number other than 0 and shows the text, which here names
            // the code that was taken.
            return 3022;
        }
        if (rc != -1) {
            error = library.msg;
            return rc;
        }
    }
    // The main price and its operation prices share one transaction and the commit comes after the
    // last insert, so an error on the way returns before anything is committed.
    rc = VrkSqlFunc::WriteSekou(database, main, VrkSqlFunc::SekouWrite::Insert, error);
    for (qsizetype i = 0; rc == 0 && i < untens.size(); ++i)
        rc = VrkSqlFunc::WriteSekou(database, untens[i], VrkSqlFunc::SekouWrite::Insert, error);
    if (rc != 0)
        return rc;
    // The commit can fail as well, and only after it has succeeded may the save count as done.
    if (const db::Error e = transaction->commit(); !e.ok()) {
        error = e.text;
        return e.number;
    }
    // From here mainPrice gives the price with its final code, 区分 and library figures. After a
    // failure main_ keeps the built price, ready for another try.
    main_ = main;
    return 0;
}

void frmJKTTestRunSave::cmdSave_Click()
{
    if (!checkCode())
        return;
    // Priced once, before the question, so that the question can say what
    // will be written; the operation rows still carry the codes the tables
    // were built under, which the pricing does not depend on.
    CSekou main = main_;
    // Copied in the order of unten_, because the pricing and the numbering match the two lists by
    // position.
    QList<CSekou> untens;
    for (const Unten& u : unten_)
        untens.append(u.price);
    QString error;
    if (!libraryPrices(main, untens, error)) {
        MsgBox(QStringLiteral("保存できませんでした\r\n\r\n") + error, vbExclamation,
               windowTitle());
        return;
    }
    QString prompt = QStringLiteral("施工単価を作成して、ファイルに保存しますか");
    // The trial runs before the question, so its result can be part of the prompt. It takes
    // copies, and main and untens are still unnumbered when save gets them.
    if (const QString said = notes(main, recalculatedPrice(main, untens)); !said.isEmpty())
        prompt += QStringLiteral("\r\n\r\n") + said;
    // Anything but OK returns with the dialog still open and the code still in its box.
    if (MsgBox(prompt, vbOKCancel + vbQuestion, windowTitle()) != vbOK)
        return;
    int rc = 0;
    {
        // The inner block ends the busy state before a message box opens. main and untens are
        // moved into save and must not be used after it.
        const ui::BusyScope busy;
        rc = save(std::move(main), std::move(untens), error);
    }
    if (rc != 0) {
        // The file is named once: a failure of the file itself names it
        // already, one of the engine's own does not.
        const QString file =
            error.contains(sekouPath) ? QString() : sekouPath + QStringLiteral("\r\n");
        MsgBox(QStringLiteral("保存できませんでした\r\n\r\n") + file + error, vbExclamation,
               windowTitle());
        return;
    }
    MsgBox(QStringLiteral("保存しました"), vbInformation, windowTitle());
    saved_ = true;
    // queryUnload answers with closing_, so it has to be set before close, or the window would
    // refuse to close. saved_ makes the result code 1.
    closing_ = true;
    close();
}

// Also reached through reject, so leaving by Esc takes the same path. saved_ stays false and the
// result code is 2.
void frmJKTTestRunSave::cmdCancel_Click()
{
    closing_ = true;
    close();
}
