#pragma once

#include "base/ui/FormDialog.h"
#include "design/ui/SekkeiWindows.h"

#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// Names a folder below a top folder (工種 or 種別), or renames one, with the
// names of the folders above it shown for context. 参照 picks the name from
// the work-term dictionary.
class frmVrkSekkeiKosyu : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiKosyu(QWidget* parent = nullptr,
                               SekkeiWindows windows = SekkeiWindows::available());

    // Shown for context: the top folder's and the 工種's names.
    QString kjkbn;
    QString kosyu;
    // In and out: the name.
    QString folname;
    // The depth of the folder being named: 1 工事区分, 2 工種, 3 種別.
    int mode = 1;
    // 1 add, 2 rename.
    int exetype = 1;
    // 1 OK, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }

    int showModal();

    QLineEdit* txtFolName = nullptr;
    std::array<QLabel*, 2> lblTreeCaption{};
    std::array<QLabel*, 2> lblTree{};
    QLabel* lblGuide = nullptr;
    QPushButton* cmdRef = nullptr;
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdRef_Click();

    SekkeiWindows windows_;
    int status_ = 2;
};
