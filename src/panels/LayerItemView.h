#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

class ImageButton;
class ImageView;
class LayerItemViewDelegate;
class QLabel;

// One row of the layer panel: a bar that marks the selected row, the layer's thumbnail, its name and a
// visibility toggle. A click on the row (not a drag) proposes the opposite selection to the delegate, and a
// click on the toggle the opposite visibility; the row changes its selection itself once allowed, and its
// visibility only when its owner sets it. Main thread only.
class LayerItemView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 176;
    static constexpr int kHeight = 56;

    explicit LayerItemView(QWidget* parent = nullptr);

    void setLayerImage(const QImage& image);
    QImage layerImage() const;
    void setLayerName(const QString& name);
    QString layerName() const;
    void setVisable(bool visible);
    bool isVisable() const { return m_visable; }
    void setSelect(bool selected);
    bool isSelected() const { return m_select; }

    ImageButton* visableBtn() const { return m_visableBtn; }

    LayerItemViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(LayerItemViewDelegate* delegate) { m_delegate = delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The toggle's action, after it has flipped its own look.
    void visabledAction();

    LayerItemViewDelegate* m_delegate = nullptr;
    bool m_visable = false;
    bool m_select = false;
    // Where the current press began; none without a press.
    std::optional<QPointF> m_pressPoint;
    bool m_didMove = false;
    ImageView* m_bgImageView = nullptr;
    ImageView* m_imageView = nullptr;
    QLabel* m_textField = nullptr;
    ImageButton* m_visableBtn = nullptr;
};
