#pragma once

#include <QDialog>

class FormatEditorSession;
class QLineEdit;
class QPushButton;

// "帳表様式設定": the format editor's first window. It shows the format the
// main program prints with and offers to modify a format, to copy one and
// modify the copy, or to delete one. After a modify or copy the editor window
// opens, and when it closes so does the menu, which ends the program.
class frmGyoumuSel : public QDialog
{
    Q_OBJECT

public:
    explicit frmGyoumuSel(FormatEditorSession& session, QWidget* parent = nullptr);

public slots:
    void cmdUpdate_Click();
    void cmdCpyUpdate_Click();
    void cmdDel_Click();
    void cmdSyosikiSel_Click();

private:
    // Picks, loads and edits a format in the given picker mode.
    void edit(int mode);
    // Shows the picker in a mode; false when it was cancelled.
    bool pick(int mode);

    FormatEditorSession& session_;
    QLineEdit* txtCurrent = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdSyosikiSel = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdCpyUpdate = nullptr;
    QPushButton* cmdDel = nullptr;
};
