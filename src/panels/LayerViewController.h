#pragma once

#include "panels/LayType.h"
#include "panels/PanelViewController.h"

#include <QImage>
#include <QString>

class LayerViewControllerDelegate;

// The layer panel: one row each for the foreground, the middle ground and the background, each with a
// thumbnail, a visibility mark and a selection mark, and the page counter. The operations keep what the
// rows and the counter show; the rows' widgets come with the panel's own interface, and until then its
// view says that it is not yet built. Main thread only.
class LayerViewController : public PanelViewController {
    Q_OBJECT

public:
    explicit LayerViewController(QObject* parent = nullptr);

    // Selects the row of LayType 1, 2 or 4, and none for any other value.
    virtual void setSelectType(int layType);
    // Each row's visibility mark from its bit of the LayType mask.
    virtual void setVisableType(int mask);
    // The thumbnail of the background row for bit 4, else of the foreground row for bit 1, else of the
    // middle-ground row for bit 2; nothing for other values.
    virtual void setLayerImage(const QImage& image, int layType);
    virtual void setCurFrame(quint64 page);
    virtual void setMaxFrame(quint64 count);
    virtual void setIsFullScreen(bool fullScreen);

    int selectType() const { return m_selectType; }
    int visableType() const { return m_visableType; }
    QImage layerImage(LayType row) const;
    quint64 curFrame() const { return m_curFrame; }
    quint64 maxFrame() const { return m_maxFrame; }
    bool isFullScreen() const { return m_isFullScreen; }
    // "%04ld/%04ld" of the current page and the page count.
    QString counterText() const;

    LayerViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(LayerViewControllerDelegate* delegate) { m_delegate = delegate; }

private:
    LayerViewControllerDelegate* m_delegate = nullptr;
    int m_selectType = 0;
    int m_visableType = 0;
    QImage m_foregroundImage;
    QImage m_middleGroundImage;
    QImage m_backgroundImage;
    quint64 m_curFrame = 0;
    quint64 m_maxFrame = 0;
    bool m_isFullScreen = false;
};
