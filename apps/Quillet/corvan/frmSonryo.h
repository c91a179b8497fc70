#pragma once

#include "apps/Quillet/corvan/SonryoStore.h"

#include <QDialog>
#include <QList>

class Grid;
namespace CorvanKit {
class KeptPlacement;
}
class QAction;
class QMenuBar;
class QPushButton;
class UntenSearchBar;
struct QuilletContext;

// 損料算定表: the machine-loss records of the working Tan.jkd, with the
// converted-value entry mode (換算値入力) that edits the two converted values
// in the grid and writes them in one transaction.
class frmSonryo : public QDialog
{
    Q_OBJECT

public:
    static void FormShow(QWidget* parent, QuilletContext& context);

    explicit frmSonryo(QuilletContext& context, QWidget* parent = nullptr);
    ~frmSonryo() override;

    [[nodiscard]] bool inKansanMode() const { return kansanMode_; }
    [[nodiscard]] bool isChanged() const { return changed_; }

    Grid* ssList = nullptr;
    UntenSearchBar* search = nullptr;
    QMenuBar* menus = nullptr;
    QAction* mnuOption = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdKansan = nullptr;

    // 0 追加, 1 修正, 2 複写後修正.
    void cmdInput_Click(int mode);
    void cmdDelete_Click();
    void cmdKansan_Click();
    void mnuChangeCode_Click();

protected:
    void done(int result) override;
    // Esc and the title bar's close leave the converted-value entry mode as
    // its own button does, question included, before the window closes.
    void reject() override;

private:
    // A converted value's name in a refusal: its code and its column.
    [[nodiscard]] QString kansanName(int col, int row) const;
    // The text a converted value was stored as when none the record holds
    // can be read from it, while its cell still shows it; empty otherwise.
    [[nodiscard]] QString keptUnread(int col, int row) const;
    // The first converted value that is no number the record holds: its
    // refusal, with col and row set; empty when there is none.
    [[nodiscard]] QString kansanRefused(int& col, int& row) const;
    // Refills from the database; the line of the code, else line row, else
    // the last line becomes active.
    void fill(const QString& code, int row = 1);
    void setKansanMode(bool on);

    QuilletContext& context_;
    // The lines as last filled from the database.
    QList<SonryoStore::Line> lines_;
    bool changed_ = false;
    bool kansanMode_ = false;
    bool edited_ = false;
    CorvanKit::KeptPlacement* placement_ = nullptr;
};
