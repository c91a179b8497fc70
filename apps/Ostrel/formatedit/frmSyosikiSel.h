#pragma once

#include <QDialog>

class FormatEditorSession;
class QLabel;
class QListWidget;
class QPushButton;

// The format picker: the formats of the format folder, sorted, and what the
// session's picker mode does with the one chosen — make it current (0), copy
// it under a new name for editing (1), edit it (2) or delete it (3). ｷｬﾝｾﾙ
// sets the session's cancel flag.
class frmSyosikiSel : public QDialog
{
    Q_OBJECT

public:
    explicit frmSyosikiSel(FormatEditorSession& session, QWidget* parent = nullptr);

public slots:
    void cmdSel_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

private:
    void fillList();
    void selectCopy(const QString& name);
    void selectDelete(const QString& name);

    FormatEditorSession& session_;
    QLabel* lblMsg = nullptr;
    QListWidget* lstSyosiki = nullptr;
    QPushButton* cmdSel = nullptr;
    QPushButton* cmdCancel = nullptr;
};
