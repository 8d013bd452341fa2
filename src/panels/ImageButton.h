#pragma once

#include <QAbstractButton>
#include <QImage>

// A borderless button that shows an image, and its alternate image while pressed or checked, scaled to its
// size; an optional title is drawn centred over it.
class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);
    ImageButton(const QImage& image, const QImage& alternateImage, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    void setAlternateImage(const QImage& image);
    QImage image() const { return m_image; }
    QImage alternateImage() const { return m_alternateImage; }
    // Drawn while the button is disabled; the plain image at reduced opacity without one.
    void setDisabledOpacity(qreal opacity) { m_disabledOpacity = opacity; }
    void setTitleColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QImage m_alternateImage;
    qreal m_disabledOpacity = 0.4;
};
