#pragma once

#include <QImage>
#include <QWidget>

// A view that draws one image. Stretch fills the view in both axes; caps keeps the image's ends (the
// given margins) unscaled and stretches only its middle, for bars and knobs of any length.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    // Margins in image pixels at the left, top, right and bottom that stay unscaled.
    void setCaps(const QMargins& caps);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QMargins m_caps;
};
