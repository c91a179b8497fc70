/*
 * Hands the shared header and footer dialog the footer's captions and placeholder text, and adds
 * no behaviour beyond its own object name.
 */
#include "apps/Ostrel/formatedit/frmFooter.h"

frmFooter::frmFooter(FmtHeadFoot& footer, frmPropertySet& properties, QWidget* parent)
    : frmHeadFoot(footer, properties,
                  Texts{QStringLiteral("フッタ設定"), QStringLiteral("フッタ名"),
                        QStringLiteral("××××会社（表名・フッタで入力）"),
                        QStringLiteral("高さ　　  　　表下端より"), QStringLiteral("mm下")},
                  false, parent)
{
    setObjectName(QStringLiteral("frmFooter"));
}
