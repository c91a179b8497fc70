#pragma once

#include "base/ui/FormDialog.h"
#include "pricelib/core/LibraryPrint.h"

#include <QString>

#include <array>

class QPushButton;
class QWidget;

namespace Melwick {

// What the library's list and sheet print windows share: the seven print
// options kept in the client ini from load to unload, the buttons 閉じる,
// ﾌﾟﾘﾝﾀ設定, プレビュー, 印刷 and the three option dialogs. A window prints
// through printNow with the format named in Fmt.ini.
class PrtWindowBase : public FormDialog
{
    Q_OBJECT

public:
    QString Fini;
    QString Cini;
    QString FmtPath;
    QString TbPathC;

    [[nodiscard]] const PrintOptions& options() const { return options_; }

public slots:
    // Index 0 print, 1 preview.
    void cmdPrt_Click(int index);
    void cmdPrtSet_Click();
    // Index 0 印刷オプション, 1 表名・フッタ, 2 頁付与オプション.
    void cmdPrtOpt_Click(int index);

protected:
    PrtWindowBase(const QString& objectName, const QString& caption, int widthTwips, int pMode,
                  QWidget* parent);

    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }
    void closeEvent(QCloseEvent* event) override;

    // Prints or previews with the options and the format's name; the
    // member's result.
    virtual qint32 printNow(bool preview, const QString& formatName) = 0;

    // The footer history's folder: TbPathC, or the client ini's folder when
    // the caller gave none (the history would otherwise land at the root).
    [[nodiscard]] QString tablePath() const;

private:
    int pMode_;
    PrintOptions options_;
    bool saved_ = false;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPrtSet = nullptr;
    std::array<QPushButton*, 2> cmdPrt{};
    std::array<QPushButton*, 3> cmdPrtOpt{};
};

} // namespace Melwick
