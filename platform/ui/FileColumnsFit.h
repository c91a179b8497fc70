#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

class QHelpEvent;
class QTreeView;

namespace ui {

// Fits the columns of Qt's file chooser, its list of names, sizes, types and
// dates, to the folder it shows. Qt opens them at widths made for English
// texts, which cut a size or a date as the Japanese chooser writes them
// ("12.3 KiB", "2026/01/13 13:07"). A size and a date are figures and stand
// whole; the name takes what they and the type leave of the list's width.
// Where that is too little, the name gives way first, down to what keeps it
// readable, then the type (「Excel 2007 スプレッドシート」 is wider than a
// date); where even that does not fit, the name and the type share what the
// figures leave. A name or type cut short (the chooser elides in the middle,
// so a name keeps its extension) is whole in its tooltip.
//
// The list is fitted when a folder is shown, as its rows come in, as rows
// come into view and when the chooser is resized; a column widens for a
// wider text scrolled into view and never narrows for one scrolled out. A
// width the user drags is the user's, and stays. Only the rows in view are
// measured: a folder of ten thousand files shows as soon as without the fit.
class FileColumnsFit final : public QObject
{
public:
    // Fits `list`, which owns the fit.
    explicit FileColumnsFit(QTreeView* list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void folderShown();
    void contentChanged();
    void fit();
    // Takes in what the rows in view ask for; true when a column asks for
    // more than before.
    [[nodiscard]] bool measureInView();
    void share();
    void resize(int col, int width);
    void sectionResized(int col);
    [[nodiscard]] int fullWidth() const;
    [[nodiscard]] bool showCutText(const QHelpEvent* help);

    QTreeView* list_;
    // The list as an object, to ask whether it is still a list: while the
    // list is destroyed, its header and viewport still send events.
    const QObject* listObject_;
    QTimer due_;
    // What each column asks for to show whole the texts of the rows it has
    // had in view since the folder was shown.
    std::vector<int> wanted_;
    // The width the user dragged each column to; 0 where the fit decides.
    std::vector<int> dragged_;
    // The list's width the columns were last shared out for.
    int sharedFor_ = -1;
    // The left button is held on the header: a column resized now is the
    // user's doing.
    bool pressed_ = false;
    bool resizing_ = false;
    // The user has dragged a column since the folder shown was entered: only
    // a wider text that came into view moves the columns.
    bool draggedHere_ = false;
};

} // namespace ui
