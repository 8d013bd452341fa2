/*
 * Holds one page tile's number, list and marks, and tells the view lent to it, if any, after each
 * change: a new page or list makes the view read its pictures again, while other changes only ask
 * it to redraw.
 */
#include "managers/PaperTile.h"

#include "managers/PTPaperView.h"

PaperTile::PaperTile(qint64 page, bool isTemporary, bool isKeyFrame, qint64 repeatCount)
    : m_page(page), m_isTemporary(isTemporary), m_isKeyFrame(isKeyFrame), m_repeatCount(repeatCount)
{
}

void PaperTile::setPage(qint64 page, bool isTemporary, bool isKeyFrame, qint64 repeatCount)
{
    const bool moved = page != m_page || isTemporary != m_isTemporary;
    const bool shown = moved || isKeyFrame != m_isKeyFrame || repeatCount != m_repeatCount;
    m_page = page;
    m_isTemporary = isTemporary;
    m_isKeyFrame = isKeyFrame;
    m_repeatCount = repeatCount;
    // Setting the same four values again reports nothing, while setSelected and setOpened report
    // every call, even an unchanged one.
    if (shown)
        changed(moved);
}

void PaperTile::setIsTemporary(bool temporary)
{
    if (temporary == m_isTemporary)
        return;
    m_isTemporary = temporary;
    changed(true);
}

void PaperTile::setSelected(bool selected)
{
    m_selected = selected;
    m_hasState = true;
    changed(false);
}

void PaperTile::setOpened(bool opened)
{
    m_opened = opened;
    m_hasState = true;
    changed(false);
}

void PaperTile::changed(bool pictures)
{
    if (m_view)
        m_view->tileDidChange(pictures);
}
