#pragma once

#include <QColor>
#include <QObject>
#include <QRect>

class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Pieces the operating-cost and machine-loss windows share.
namespace CorvanKit {

// The light yellow of read-only fields and locked boxes.
inline const QColor LightYellow{255, 255, 192};

// A framed read-only field on the light yellow.
[[nodiscard]] QLabel* readOnlyField(QWidget* parent, int minimumWidth = 160);
// Shows the box locked on the light yellow.
void lockBox(QLineEdit* box);

// What the two row dialogs of an operating-cost line share: the caption
// データ入力 without a control box, コード and 名称 with the second name
// beneath it (rows 0 to 2), and 単位 with 変更 cycling it (row 4). Row 3 and
// the rows from 5 on are the dialog's own.
struct RowFields
{
    QLabel* code = nullptr;
    QLabel* meisyo = nullptr;
    QLabel* meisyo2 = nullptr;
    QLabel* tani = nullptr;
    QPushButton* cmdTani = nullptr;
};
[[nodiscard]] RowFields rowFields(QDialog* dialog, QGridLayout* grid, int nameWidth);
// Names a 数量 the line cannot hold where the box is left, once, under the
// dialog's caption; the box keeps what was typed, and OK checks it again.
// Left for `cancel`, which takes nothing, the box is not read.
void nameSuryoWhenLeft(QLineEdit* box, const QWidget* cancel);

// A list window's placement under its window-size key: put back when made
// (centred when none is stored), and written by store().
class KeptPlacement : public QObject
{
public:
    KeptPlacement(QWidget* window, int kind);
    void store();

private:
    QWidget* window_;
    int kind_;
};

// A failure of a database write as the machine-loss windows show it.
[[nodiscard]] QString failure(const QString& head, qint32 number, const QString& text);

} // namespace CorvanKit
