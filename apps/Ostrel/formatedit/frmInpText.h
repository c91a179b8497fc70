#pragma once

#include <QDialog>

class FormatEditorSession;
class QLineEdit;
class QPushButton;

// Name input: one line preset with the session's input text under the
// session's input caption. OK hands back the trimmed name in the input text,
// ｷｬﾝｾﾙ (or Esc) an empty one. A name that cannot become a format's file
// name is refused.
class frmInpText : public QDialog
{
    Q_OBJECT

public:
    explicit frmInpText(FormatEditorSession& session, QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

private:
    FormatEditorSession& session_;
    QLineEdit* txtText = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
