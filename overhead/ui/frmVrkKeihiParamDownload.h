#pragma once

#include "base/ui/FormDialog.h"

#include <memory>

class CNetService;
class NetProgress;
class QLabel;
class QPushButton;

namespace net {
class NetTransfer;
}

// 経費ﾊﾟﾗﾒｰﾀﾀﾞｳﾝﾛｰﾄﾞ: fetches the newest parameter file of one rule family
// from the download server, checks it and only then puts it in place of the
// family's file in the program folder.
class frmVrkKeihiParamDownload : public FormDialog
{
    Q_OBJECT
public:
    explicit frmVrkKeihiParamDownload(QWidget* parent = nullptr);
    ~frmVrkKeihiParamDownload() override;

    // 1 the land-ministry rules (keihi.inf, also when not set), 2 the
    // agriculture-ministry rules (keihiN.inf, fetched as keihin.inf).
    void KeihiType(int type) { keihiType_ = type; }

    static int FormShow(QWidget* parent, int keihiType);

    [[nodiscard]] net::NetTransfer& Inet() { return *inet_; }

    QLabel* lblMessage = nullptr;
    QPushButton* cmdKeihiUpdate = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    void cmdKeihiUpdate_Click();

    int keihiType_ = 1;
    bool downloaded_ = false;
    std::unique_ptr<net::NetTransfer> inet_;
    std::unique_ptr<CNetService> service_;
    NetProgress* progress_ = nullptr;
};
