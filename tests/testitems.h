// SPDX-License-Identifier: MIT
#pragma once
// Reads what a drawn card shows, item by item, as a person sees it.

#include <QQuickItem>
#include <QStringList>

namespace TestItems {

//! The texts of the visible items under \a item, in the order they are laid out.
inline QStringList shownTexts(const QQuickItem *item)
{
    QStringList texts;
    if (!item->isVisible())
        return texts;
    if (item->inherits("QQuickText"))
        texts.append(item->property("text").toString());
    for (const QQuickItem *child : item->childItems())
        texts += shownTexts(child);
    return texts;
}

}
