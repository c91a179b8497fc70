#pragma once

#include "platform/vb/Currency.h"

#include <QHash>
#include <QString>

class CVrkKojiTitle;

// The data items a cover (表紙) prints, by the names the formats use
// ("見積書番号", "工事名", "工期自年月日" …), filled from the job title.
struct CoverData
{
    QHash<QString, QString> items;
    vb::Currency Kakaku; // 工事価格
    vb::Currency Zei;    // 消費税
    vb::Currency kojihi; // 工事費

    // The text of a data item; empty for a name the cover does not know.
    [[nodiscard]] QString item(const QString& name) const { return items.value(name); }
};

// The era name (年号) comes from the defaults; the dates are the stored
// pieces, each followed by its unit word between blanks (" 年 ").
[[nodiscard]] CoverData FillCoverData(const CVrkKojiTitle& title);
