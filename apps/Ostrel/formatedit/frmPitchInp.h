#pragma once

#include <QDialog>

class FigureBoxes;
class FormatEditorSession;
class QLineEdit;

// "方眼間隔": the grid pitch in whole millimetres, 2 to 200. OK sets the
// session's pitch; ｷｬﾝｾﾙ sets its cancel flag.
class frmPitchInp : public QDialog
{
    Q_OBJECT

public:
    explicit frmPitchInp(FormatEditorSession& session, QWidget* parent = nullptr);

private:
    void accept() override;
    void reject() override;

    FormatEditorSession& session_;
    QLineEdit* txtPitch = nullptr;
    FigureBoxes* figures_ = nullptr;
};
