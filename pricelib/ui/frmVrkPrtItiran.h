#pragma once

#include "pricelib/ui/PrtWindowBase.h"

#include <QStringList>

namespace db {
class Database;
}

namespace Melwick {

// "一覧表印刷": the basic unit prices, construction unit prices or rows of one
// construction unit price that the user ticked in the explorer, printed as a
// list (rows as sheet pages under their price's header).
class frmVrkPrtItiran : public PrtWindowBase
{
    Q_OBJECT

public:
    explicit frmVrkPrtItiran(QWidget* parent = nullptr);

    // Puts the text into the code list at index pcnt, the list growing to
    // pcnt + 1 entries. Element 0 is the parent of a row list.
    void PrtTaisho(const QString& code);
    qint32 pcnt = 0;
    // 1 basic unit prices, 2 construction unit prices, 3 rows of one
    // construction unit price.
    qint32 TanKbn = 0;
    db::Database* db0 = nullptr;
    db::Database* db1 = nullptr;
    [[nodiscard]] qint32 CloseMode() const { return 0; }
    [[nodiscard]] const QStringList& codes() const { return codes_; }

    // The whole hand-over of the explorer: kind, databases and paths, then
    // parent (for rows) and the ticked codes; shown modally.
    struct Request
    {
        qint32 TanKbn = 0;
        db::Database* db0 = nullptr;
        db::Database* db1 = nullptr;
        QString Fini;
        QString Cini;
        QString FmtPath;
        QString TbPathC;
        QString parentCode;
        QStringList codes;
    };
    // "印刷対象単価を選択して下さい" when nothing is ticked, and no window.
    static void printList(const Request& request, QWidget* parent);

protected:
    qint32 printNow(bool preview, const QString& formatName) override;

private:
    QStringList codes_{QString()};
};

} // namespace Melwick
