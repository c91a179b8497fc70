#pragma once

#include "base/ui/FormDialog.h"
#include "pricelib/core/CSekou.h"

#include <QList>
#include <QString>

class CCodeHdr;
class CVrkBunrui;
class CVrkKitei;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// 施工単価作成: stores a built unit price and the operation unit prices it
// uses as construction unit prices in Tan.std. The dialog works on copies;
// the caller's prices are never changed.
class frmJKTTestRunSave : public FormDialog
{
    Q_OBJECT

public:
    explicit frmJKTTestRunSave(QWidget* parent = nullptr);
    ~frmJKTTestRunSave() override;

    void SetData(const CSekou& price);
    // An operation unit price and the row (1-based) of the main price that
    // uses it.
    void AddUntenTankaHyo(qint32 row, const CSekou& price);

    QString sekouPath;
    QString kisotanPath;
    CVrkBunrui* BunruiTb = nullptr;
    const CCodeHdr* cdhdr = nullptr;
    // The labour surcharge (percent text, empty for none) and the wage-ratio
    // flag the prices were built with. The library's record holds no
    // surcharge, so the save says so when a labour row carries one.
    QString RWari;
    qint32 RWariHyo = 0;
    // The client ini whose explorer settings the library calculates with;
    // empty for the program's own.
    QString libraryIni;

    // The code of the i-th (1-based) operation unit price for a main code.
    [[nodiscard]] static QString untenCode(const QString& code, int i);
    // The saved prices, as they were written (after a successful save).
    [[nodiscard]] const CSekou& mainPrice() const { return main_; }

    QLabel* lblPath = nullptr;
    QPushButton* cmdKubun = nullptr;
    QLabel* lblKubun = nullptr;
    QLineEdit* txtCode = nullptr;
    QPushButton* cmdRef = nullptr;
    QListWidget* lstCodeHead = nullptr;
    QLabel* lblUnten = nullptr;
    QListWidget* lstUnten = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdSave_Click();
    void cmdCancel_Click();
    void lstCodeHead_DblClick(int row);

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override { return closing_; }
    [[nodiscard]] int resultCode() const override { return saved_ ? 1 : 2; }
    void reject() override { cmdCancel_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Unten
    {
        qint32 row = 0;
        CSekou price;
    };

    void refreshUntenCodes();
    [[nodiscard]] bool checkCode();
    [[nodiscard]] bool refuse(const QString& message);
    // 0 free, 1 the main code taken, 2 an operation code taken (code set),
    // else the error number.
    [[nodiscard]] int findTaken(const QString& code, QString& taken, QString& error) const;
    // The codes the prices are written under: the code typed, and each
    // operation price's code from it, with the main price's rows and
    // formulas pointing at them.
    void numberPrices(CSekou& main, QList<CSekou>& untens) const;
    // Writes the priced copies under the code typed.
    [[nodiscard]] int save(CSekou main, QList<CSekou> untens, QString& error);
    // The library's digit settings, as its explorer reads them.
    [[nodiscard]] CVrkKitei libraryKit() const;
    // The prices as the library's calculation gives them (main, and the
    // operation prices in order); false with the message when it refuses.
    [[nodiscard]] bool libraryPrices(CSekou& main, QList<CSekou>& untens, QString& error) const;
    // The unit price the library's 再計算 gives main once saved: the prices
    // are written and recalculated inside a transaction that is rolled back.
    // Empty when that cannot be told (the files cannot be opened, the trial
    // fails).
    [[nodiscard]] QString recalculatedPrice(CSekou main, QList<CSekou> untens) const;
    // What the user should know before saving: the price the library's digits
    // give (main) where it differs from the shown one, a surcharge the
    // library will not keep, and the price its 再計算 (recalculated) will
    // give where it differs. Empty when there is nothing to say.
    [[nodiscard]] QString notes(const CSekou& main, const QString& recalculated) const;

    CSekou main_;
    QList<Unten> unten_;
    QString kubun_;
    bool closing_ = false;
    bool saved_ = false;
};
