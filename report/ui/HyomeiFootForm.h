#pragma once

#include "base/ui/FormDialog.h"

#include <QList>
#include <QString>

class HistoryBox;
class QLabel;
class QLineEdit;

// "表名・フッタ設定": the names printed above the tables and the footer common
// to every report, with the history of footers used. The main program shows
// its five table names, the library one; each keeps names, footer and
// history in its own place and has its own rule for the history.
class HyomeiFootForm : public FormDialog
{
    Q_OBJECT

public:
    static constexpr int HyomeiMaxBytes = 30;
    static constexpr int FooterMaxBytes = 50;
    static constexpr int HistoryMax = 10;

public slots:
    void cmdOK_Click();
    // What leaving the footer's box does: the footer is cut and joins the
    // history by the rules the dialog gives the box.
    void cboFooter_Leave();

protected:
    // count title boxes, in a frame of that caption when it is not empty.
    HyomeiFootForm(int count, const QString& frameCaption, QWidget* parent);

    // Fills the boxes, their labels, the footer and its history.
    virtual void loadNames() = 0;
    // OK: false keeps the dialog open.
    [[nodiscard]] virtual bool saveNames() = 0;
    // Every close: the history as the combo holds it.
    virtual void saveHistory() = 0;
    [[nodiscard]] static QString caption();

    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }
    void closeEvent(QCloseEvent* event) override;

    QList<QLabel*> lblHyomei;
    QList<QLineEdit*> txtHyomei;
    HistoryBox* cboFooter = nullptr;
};
