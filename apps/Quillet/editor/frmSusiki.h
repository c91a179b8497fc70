#pragma once

#include "conditional/core/Suchisiki.h"

#include <QDialog>

#include <array>

class Grid;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// 数値式表: the shape of the current numeric formula table (its title,
// header, row and column items). Works on Suchisiki::Cur; the entry stores
// the table after status 0 and goes on to the value grid after status 1.
class frmSusiki : public QDialog
{
    Q_OBJECT

public:
    explicit frmSusiki(QWidget* parent = nullptr);

    // 0 save now, 1 go on to the value grid, -1 abandon.
    [[nodiscard]] int status() const { return status_; }

    std::array<QLabel*, 4> lblBunrui{};
    QLineEdit* txtHyoTitle = nullptr;
    QRadioButton* optHeaderAri = nullptr;
    QRadioButton* optHeaderNasi = nullptr;
    // Header, row and column: title (none for the header), count, 選択番号,
    // item grid.
    std::array<QLineEdit*, 3> txtTitle{};
    std::array<QLineEdit*, 3> txtCount{};
    std::array<QLineEdit*, 3> txtSelNo{};
    std::array<Grid*, 3> ssItems{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNext = nullptr; // 次へ＞ or 表入力
    QPushButton* cmdCancel = nullptr;

    // Leaving a count box: false (after the message) when the count is not
    // allowed.
    bool countLeft(int kind);
    void optHeader_Click(bool ari);
    void cmdNext_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // The entry's changed mark (Suchisiki::Changed), shared with the value
    // grid of the same entry.
    [[nodiscard]] bool changed() const { return Suchisiki::Changed; }

    // Installs the dialog in the shape slot of the numeric formula table
    // entry.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    // SetSusikiData: the controls into Suchisiki::Cur; false after a refusal.
    bool store();
    void touch();

    Suchisiki::SusikiTable loaded_;
    int status_ = -1;
    bool loading_ = false;
};
