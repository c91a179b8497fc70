#pragma once

#include "base/ui/FormDialog.h"
#include "pricemaint/ui/KisotanDownload.h"

#include <array>
#include <memory>

class CNetService;
class Grid;
class NetProgress;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace net {
class NetTransfer;
}

// 労務単価ﾀﾞｳﾝﾛｰﾄﾞ: in a first stage connects to the download server and
// lists the published sets of labour prices; in the second the user picks a
// set and the basic unit-price table to write it into (a set unit price's
// Tan.ktd, a search file or any file of that form) and updates it.
class frmVrkKisotanUpd : public FormDialog
{
    Q_OBJECT
public:
    explicit frmVrkKisotanUpd(QWidget* parent = nullptr);
    ~frmVrkKisotanUpd() override;

    // Shows the dialog modally and returns Status.
    static int FormShow(QWidget* parent);

    // 6 after a completed update, 7 otherwise.
    [[nodiscard]] int Status() const { return status_; }
    // The target kind: 0 設定単価, 1 単価検索用の単価, 2 ファイル名指定.
    [[nodiscard]] int TargetKind() const { return targetKind_; }
    // The file the update writes into for the current choice; "" when none.
    [[nodiscard]] QString TargetFile() const;
    [[nodiscard]] net::NetTransfer& Inet() { return *inet_; }

    // First stage.
    QLabel* lblTop = nullptr;
    QPushButton* cmdConnect = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblGuide = nullptr;
    // Second stage.
    QFrame* fra = nullptr;
    Grid* ssK = nullptr;
    QGroupBox* fraS = nullptr;
    std::array<QRadioButton*, 3> optK{};
    QComboBox* cboTitle = nullptr;
    QComboBox* cboTanMei = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdRef = nullptr;
    QProgressBar* prgBar = nullptr;
    QLabel* lblGuideU = nullptr;
    QPushButton* cmdKisoUpdate = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void cmdConnect_Click();
    void cmdKisoUpdate_Click();
    void cmdRef_Click();
    void optK_Click(int index);
    // Downloads the address into the file; shows the failure under the item's
    // name.
    bool downloadFile(const QStringList& segments, const QString& localPath, const QString& item);
    void showSecondStage();

    int status_ = 7;
    int targetKind_ = 0;
    bool connected_ = false;
    QString refFolder_;
    QList<KisotanDownload::RoumuSet> sets_;
    std::unique_ptr<net::NetTransfer> inet_;
    std::unique_ptr<CNetService> service_;
    NetProgress* progress_ = nullptr;
    QWidget* firstStage_ = nullptr;
};
