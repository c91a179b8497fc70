#pragma once

#include "base/ui/FormDialog.h"

#include <memory>

class CLayer;
class CNetService;
class NetProgress;
class QPlainTextEdit;
class QPushButton;

namespace net {
class NetTransfer;
}

// お知らせ: the announcements of the download server, fetched when the window
// loads, shown and printed.
class frmVrkNetTankaInfo : public FormDialog
{
    Q_OBJECT
public:
    explicit frmVrkNetTankaInfo(QWidget* parent = nullptr);
    ~frmVrkNetTankaInfo() override;

    // Shows the window modally; no result.
    static int FormShow(QWidget* parent);

    // The printed pages of the announcements: the caption and an empty line,
    // then the text, wrapped and carried over to as many pages as it needs.
    static void MakePages(CLayer& doc, const QString& text);

    [[nodiscard]] net::NetTransfer& Inet() { return *inet_; }

    QPlainTextEdit* txtInfo = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    void cmdPrint_Click();

    std::unique_ptr<net::NetTransfer> inet_;
    std::unique_ptr<CNetService> service_;
    NetProgress* progress_ = nullptr;
};
