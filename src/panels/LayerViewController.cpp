#include "panels/LayerViewController.h"

LayerViewController::LayerViewController(QObject* parent)
    : PanelViewController(tr("Layer panel"), parent)
{
}

void LayerViewController::setSelectType(int layType)
{
    const bool isRow = layType == LayTypeForeground || layType == LayTypeMiddleGround || layType == LayTypeBackground;
    m_selectType = isRow ? layType : 0;
}

void LayerViewController::setVisableType(int mask)
{
    m_visableType = mask & (LayTypeForeground | LayTypeMiddleGround | LayTypeBackground);
}

void LayerViewController::setLayerImage(const QImage& image, int layType)
{
    if (layType & LayTypeBackground)
        m_backgroundImage = image;
    else if (layType & LayTypeForeground)
        m_foregroundImage = image;
    else if (layType & LayTypeMiddleGround)
        m_middleGroundImage = image;
}

QImage LayerViewController::layerImage(LayType row) const
{
    switch (row) {
    case LayTypeForeground:
        return m_foregroundImage;
    case LayTypeMiddleGround:
        return m_middleGroundImage;
    case LayTypeBackground:
        return m_backgroundImage;
    }
    return {};
}

void LayerViewController::setCurFrame(quint64 page)
{
    m_curFrame = page;
}

void LayerViewController::setMaxFrame(quint64 count)
{
    m_maxFrame = count;
}

void LayerViewController::setIsFullScreen(bool fullScreen)
{
    m_isFullScreen = fullScreen;
}

QString LayerViewController::counterText() const
{
    return QString::asprintf("%04lld/%04lld", static_cast<long long>(m_curFrame), static_cast<long long>(m_maxFrame));
}
