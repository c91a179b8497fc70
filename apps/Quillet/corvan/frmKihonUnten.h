#pragma once

#include "apps/Quillet/app/QuilletWindows.h"

#include <QDialog>

#include <optional>

class Grid;
namespace CorvanKit {
class KeptPlacement;
}
class QAction;
class QMenuBar;
class QPushButton;
class UntenSearchBar;
struct QuilletContext;

// 基本運転単価表: the operating-cost tables of the working Tan.jkd. In edit
// mode it adds, modifies, copies and deletes them; in select mode it hands
// one back to the table editor's row dialogs.
class frmKihonUnten : public QDialog
{
    Q_OBJECT

public:
    static void ShowEdit(QWidget* parent, QuilletContext& context);
    // The table chosen, or nothing after ｷｬﾝｾﾙ or the close box.
    static std::optional<QuilletWindows::UntenChoice> Select(QWidget* parent,
                                                             const QString& preselect);

    frmKihonUnten(QuilletContext& context, bool selectMode, const QString& preselect,
                  QWidget* parent = nullptr);
    ~frmKihonUnten() override;

    [[nodiscard]] const std::optional<QuilletWindows::UntenChoice>& choice() const
    {
        return choice_;
    }

    Grid* ssList = nullptr;
    UntenSearchBar* search = nullptr;
    QMenuBar* menus = nullptr;
    QAction* mnuOption = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSelect = nullptr;

    // 0 追加, 1 修正, 2 複写後修正.
    void cmdInput_Click(int mode);
    void cmdDelete_Click();
    void cmdSelect_Click();
    void mnuChangeCode_Click();
    void mnuSonryo_Click();

protected:
    void done(int result) override;

private:
    void fill(const QString& reselect);

    QuilletContext& context_;
    bool selectMode_;
    std::optional<QuilletWindows::UntenChoice> choice_;
    CorvanKit::KeptPlacement* placement_ = nullptr;
};
