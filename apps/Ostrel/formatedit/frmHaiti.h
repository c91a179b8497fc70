#pragma once

#include "apps/Ostrel/formatedit/OstrelEdit.h"

#include <QDialog>

class FigureBoxes;
class FormatEditorSession;
class QLineEdit;

// "配置設定": the position and size of the selected element in millimetres.
// The editor fills the values, OK writes the boxes back into them, ｷｬﾝｾﾙ sets
// the session's cancel flag and leaves them alone.
class frmHaiti : public QDialog
{
    Q_OBJECT

public:
    frmHaiti(FormatEditorSession& session, OstrelEdit::Placement& placement,
             QWidget* parent = nullptr);

    // What a box shows when it is left: its number within 0 to 9999 when
    // clamped, else within ±9999.
    [[nodiscard]] static float boxNumber(double value, bool clamped);
    [[nodiscard]] static QString shown(float value);

private:
    void accept() override;
    void reject() override;

    FormatEditorSession& session_;
    OstrelEdit::Placement& placement_;
    QLineEdit* txtX = nullptr;
    QLineEdit* txtY = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    QLineEdit* txtRadius = nullptr;
    FigureBoxes* figures_ = nullptr;
};
