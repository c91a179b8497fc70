#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

// "帳表様式選択": the user chooses the current report format among the
// "*.Fmt" files of the format folder; the choice goes at once into the
// format ini ([書式] 書式名), which every later print reads.
class frmVrkFmtSel : public QDialog
{
    Q_OBJECT

public:
    // fmtIni: the path of "Fmt.ini"; fmtFolder: the format folder.
    frmVrkFmtSel(const QString& fmtIni, const QString& fmtFolder, QWidget* parent = nullptr);

    // The current name as [書式] 書式名 holds it.
    [[nodiscard]] static QString CurrentFormat(const QString& fmtIni);

public slots:
    void cmdOK_Click();

private:
    QString fmtIni_;
    QListWidget* lstFmt = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
