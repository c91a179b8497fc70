/*
 * Shows a file-choice dialog for .xlsx output with a blue guide text above the base dialog's own
 * load step. The constructor hands the filter and extension to the base class, and formLoad picks
 * the text by exetype, so a caller must set exetype after construction and before showing the
 * window.
 */
#include "designprint/ui/frmVrkFileSetExcel.h"

#include <QLabel>
#include <QVBoxLayout>

frmVrkFileSetExcel::frmVrkFileSetExcel(QWidget* parent)
    : frmVrkFileSet(parent, Kind{QStringLiteral("Excelﾌｧｲﾙ(*.xlsx)|*.xlsx|すべてのﾌｧｲﾙ(*.*)|*.*"),
                                 QStringLiteral(".xlsx")})
{
    setObjectName(QStringLiteral("frmVrkFileSetExcel"));
    setWindowTitle(QStringLiteral("Excel出力"));
    lbl_->setText(QStringLiteral("出力先指定"));
    exetype = 0;
    csvCaptions_ = false;
}

QStringList frmVrkFileSetExcel::guideLines(qint32 exetype)
{
    const QStringList design = {
        QStringLiteral("表名・フッタ および 印刷オプション（開始頁を除く）の指定を"),
        QStringLiteral("Excelﾌｧｲﾙの「ページ設定」等に反映します。"),
        QStringLiteral("（帳表様式および頁付与オプションの指定は反映されません）"),
    };
    switch (exetype) {
    case 0:
        // exetype 0 gives four lines: the three shared ones and the note on the cover.
        return design + QStringList{QStringLiteral("「表紙」は出力しません。")};
    case 1:
        return design;
    case 2:
        return {QStringLiteral("印刷様式は「横」となります。"),
                QStringLiteral("表名はヘッダのページのみ表示します。"),
                QStringLiteral("頁付与オプションの指定は反映されません。")};
    // An unknown exetype yields an empty list, and formLoad then adds no label at all.
    default:
        return {};
    }
}

void frmVrkFileSetExcel::formLoad()
{
    const QStringList lines = guideLines(exetype);
    if (!lines.isEmpty()) {
        auto* guide = new QLabel(lines.join(u'\n'), this);
        guide->setObjectName(QStringLiteral("picGuide_%1").arg(exetype));
        guide->setStyleSheet(QStringLiteral("color: #0000FF;"));
        guide->setContentsMargins(12, 8, 12, 16);
        top_->addWidget(guide);
    }
    frmVrkFileSet::formLoad();
}
