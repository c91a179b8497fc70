#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class FormatEditorSession;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// "ﾌﾟﾛﾊﾟﾃｨ設定": the font, alignment and colour of a text and the line, fill
// and colours of a figure. Made once by the editor window and only hidden
// between uses, so what it last held carries over: with a figure selected it
// still hands over the text values of its previous use, and the reverse. Its
// only output is the session's text and figure defaults and the cancel flag.
class frmPropertySet : public QDialog
{
    Q_OBJECT

public:
    // The working values.
    struct Values
    {
        qint32 drawColor = 0;
        qint32 fillColor = 0;
        qint32 fillStyle = 0;
        qint32 drawWidth = 1;
        qint32 drawStyle = 0;
        QString fontName;
        float fontSize = 0;
        bool bold = false;
        bool italic = false;
        qint32 textColor = 0;
        qint32 align = 0;
    };

    // One font as the font-only callers exchange it.
    struct Font
    {
        QString name;
        float size = 0;
        bool bold = false;
        bool italic = false;
        qint32 color = 0;
    };

    explicit frmPropertySet(FormatEditorSession& session, QWidget* parent = nullptr);

    // For the selected element, or the defaults with nothing selected. False
    // (and the cancel flag set) after ｷｬﾝｾﾙ; after OK the defaults hold the
    // chosen values.
    bool showForElement();
    // The font alone: the figure part and the alignment are greyed out and
    // the figure and alignment defaults stay as they are. The font defaults
    // are lent for the call and given back. False after ｷｬﾝｾﾙ.
    bool chooseFont(Font& font);

    [[nodiscard]] const Values& values() const { return working_; }

    // A typed size: the number rounded to a whole one (halves to even),
    // within 8 to 40; blank counts as 0. A text that is no number is refused
    // where the box is left.
    [[nodiscard]] static float fontSizeFromText(const QString& typed);
    // The system's font families, the list the dialog offers.
    [[nodiscard]] static QStringList fontFamilies();

    // The colour dialog, replaceable by tests: the colour chosen, or nothing
    // when it was cancelled or failed.
    std::function<std::optional<QColor>(QWidget*, QColor)> chooseColor;

private:
    void load(bool fontOnly);
    void showValues();
    void drawSamples();
    void widthChosen(int index);
    // False when the size typed is no number.
    bool sizeLeft();
    void pickColour(qint32& value);
    void accept() override;
    void reject() override;

    FormatEditorSession& session_;
    Values working_;
    bool fontOnly_ = false;
    bool loading_ = false;

    QComboBox* lstFont = nullptr;
    QComboBox* cboSize = nullptr;
    QComboBox* lstAlign = nullptr;
    QCheckBox* chkBold = nullptr;
    QCheckBox* chkItalic = nullptr;
    QPushButton* picTextColor = nullptr;
    QLabel* lblSample = nullptr;
    QLabel* lblAlign = nullptr;
    QGroupBox* fraGraphic = nullptr;
    QComboBox* lstWidth = nullptr;
    QComboBox* lstStyle = nullptr;
    QComboBox* lstFill = nullptr;
    QPushButton* picDrawColor = nullptr;
    QPushButton* picFillColor = nullptr;
    QLabel* picLine = nullptr;
    QLabel* picBox = nullptr;
    bool sizeRefused_ = false;
};
