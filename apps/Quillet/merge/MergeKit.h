#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

class Grid;
class QProgressBar;
class QPushButton;
class QWidget;

// What the two merge dialogs share: their tick grids and the progress of a
// run.
namespace MergeKit {

// A grid of one line per entry: a check box 選択, then the text columns
// (read-only), line height 15.
[[nodiscard]] Grid* makeTickGrid(QWidget* parent, const QStringList& headers,
                                 const QList<double>& widths);
// Lines of texts, unticked; grey lines in the colour of a classification
// the target lacks.
void fillTickGrid(Grid* grid, const QList<QStringList>& lines, const QList<bool>& grey = {});
void setAllTicks(Grid* grid, bool ticked);

// Shows the bar once a run has taken a second, and keeps the screen
// painted while it goes on.
class Progress
{
public:
    explicit Progress(QProgressBar* bar);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void step(qsizetype done, qsizetype total);

private:
    QProgressBar* bar_;
    QElapsedTimer clock_;
};

} // namespace MergeKit
