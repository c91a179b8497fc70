#pragma once

#include "report/core/OstrelSub.h"

#include <QDialog>

class FigureBoxes;
class frmPropertySet;
class QLabel;
class QLineEdit;
class QRadioButton;

// What the sheet title and footer dialogs share: the distance from the table
// body in millimetres, the horizontal place and the font of a header or
// footer record. The text itself comes from the print settings, so the name
// box shows a placeholder. Only OK writes the record.
class frmHeadFoot : public QDialog
{
    Q_OBJECT

public:
    // The height box's text when it is left: its number with one decimal; a
    // text that is no number is given back as it stands, to be refused.
    [[nodiscard]] static QString heightText(const QString& typed);

protected:
    struct Texts
    {
        QString caption;
        QString nameLabel;
        QString placeholder;
        QString heightLabel;
        QString unit;
    };
    frmHeadFoot(FmtHeadFoot& record, frmPropertySet& properties, const Texts& texts,
                bool placeShown, QWidget* parent);

private:
    void chooseFont();
    void showFont();
    void accept() override;

    FmtHeadFoot& record_;
    frmPropertySet& properties_;
    QString fontName_;
    float fontSize_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    qint32 color_ = 0;
    // The height box's text as the stored height showed in it.
    QString shownHeight_;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtHeight = nullptr;
    FigureBoxes* figures_ = nullptr;
    QRadioButton* optPos[3] = {};
    QLabel* lblSample = nullptr;
};
