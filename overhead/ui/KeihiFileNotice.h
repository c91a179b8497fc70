#pragma once

#include <QLabel>

// The word an overhead parameter window shows when its file could not be read
// whole: the window then only shows what was read, and nothing it holds may
// be written over the file, whose rates and names it would cut.
inline QLabel* makeUnreadFileNotice(QWidget* parent)
{
    auto* label = new QLabel(
        QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正なため、参照のみで開いています（保存できません）"),
        parent);
    label->setObjectName(QStringLiteral("lblReadOnly"));
    label->setTextFormat(Qt::PlainText);
    label->setVisible(false);
    return label;
}
