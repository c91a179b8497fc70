/*
 * Supplies the sheet title's captions, placeholder and unit to the shared header and footer
 * dialog, with the horizontal place options visible.
 */
#include "apps/Ostrel/formatedit/frmHeader.h"

frmHeader::frmHeader(FmtHeadFoot& header, frmPropertySet& properties, QWidget* parent)
    : frmHeadFoot(header, properties,
                  Texts{QStringLiteral("表名位置設定"), QStringLiteral("表　名"),
                        QStringLiteral("××××表（表名・フッタで入力）"),
                        QStringLiteral("高さ　　　　表上端より"), QStringLiteral("mm上")},
                  true, parent)
{
    setObjectName(QStringLiteral("frmHeader"));
}
