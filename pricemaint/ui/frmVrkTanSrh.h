#pragma once

#include "base/ui/FormDialog.h"
#include "pricelib/core/CSeqFile.h"
#include "pricemaint/core/TanSrhFiles.h"
#include "pricemaint/core/TanSrhRec.h"

#include <QString>

#include <array>

class Grid;
class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class HistoryBox;

// The unit-price search over the current search file: code prefix, words in
// 名称/規格/摘要 and the three-level classification; a picked row goes to the
// adoption dialog, possibly over several searches. CloseMode 0 open, 1 a
// price was adopted, 2 cancelled.
class frmVrkTanSrh : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkTanSrh(QWidget* parent = nullptr);
    ~frmVrkTanSrh() override;

    // The caller's unit price, and the adopted one (CloseMode 1).
    TanSrhRec source;
    TanSrhRec adopted;
    QString ImportDBName;
    QString TmpPath;
    int CloseMode = 0;

    QLineEdit* txtTanSrhName = nullptr;
    QPushButton* cmdChange = nullptr;
    std::array<QCheckBox*, 3> chkSerch{}; // コード検索, 文字検索, 分類検索
    HistoryBox* cboSerchCode = nullptr;
    HistoryBox* cboSerchWord = nullptr;
    QGroupBox* fraKoumoku = nullptr;
    std::array<QCheckBox*, 3> chkKoumoku{}; // 名称, 規格, 摘要
    std::array<QListWidget*, 3> lstBunrui{};
    QPushButton* cmdSerch = nullptr;
    Grid* ssS = nullptr;
    QPushButton* cmdSel = nullptr;
    QPushButton* cmdCancel = nullptr;
    QAction* mnuSel = nullptr;
    QAction* mnuCancel = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuDelete = nullptr;

    void cmdSerch_Click();
    void cmdSel_Click();
    void cmdChange_Click();
    void cmdCancel_Click();
    void mnuImport_Click();
    void mnuDelete_Click();

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return CloseMode; }

private:
    void setSearchName(const QString& name);
    void loadClassification();
    void daiChosen(int row);
    void chuChosen(int row);
    void shoChosen(int row);
    void enableConditions();
    [[nodiscard]] QString bunruiPrefix() const;
    void showRows(const QList<TanSrhRec>& rows);
    void clearRows();
    void readSettings();
    void writeSettings();
    void readHistory(CSeqFile& file, HistoryBox* combo, bool& readable, int kind);

    TanSrhRec lastPick_;
    int tanIdx_ = 0;
    int maruIdx_ = 0;
    int hasuIdx_ = 0;
    TanSrhFiles::Bunrui bunrui_;
    std::array<QString, 3> chosen_;
    bool deeperLevelExists_ = false;
    CSeqFile codeHistory_;
    CSeqFile wordHistory_;
    // A history whose file could not be read is never written back over it.
    bool codeHistoryReadable_ = true;
    bool wordHistoryReadable_ = true;
};
