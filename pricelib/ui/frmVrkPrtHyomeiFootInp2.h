#pragma once

#include "report/ui/HyomeiFootForm.h"

#include <QString>

namespace Melwick {

// The library's table name and footer: one title, the list's (pMode 0,
// 一覧表表題) or the construction sheet's (pMode 1, 詳細表題), and the footer
// (一覧表フッタ) of [単価エクスプローラ] in the client ini Cini; the footer
// history in "Footer.tb" of TbPathC. A footer typed again keeps its place in
// the history.
class frmVrkPrtHyomeiFootInp2 : public HyomeiFootForm
{
    Q_OBJECT

public:
    explicit frmVrkPrtHyomeiFootInp2(QWidget* parent = nullptr);

    QString Cini;
    qint32 pMode = 0;
    QString TbPathC;

    [[nodiscard]] QString historyPath() const;

protected:
    void loadNames() override;
    [[nodiscard]] bool saveNames() override;
    void saveHistory() override;
};

} // namespace Melwick
