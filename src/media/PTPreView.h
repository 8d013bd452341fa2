#pragma once

#include <QWidget>

class QLabel;

// The small preview above the editor's page slider while its knob is dragged: the background icon of the
// page under the knob, that page's icon above it and the page number given, on a dark backdrop with a light
// border, so that it stands apart from the white paper and the desk it passes over.
class PTPreView : public QWidget {
    Q_OBJECT

public:
    explicit PTPreView(QWidget* parent = nullptr);

    // Shows page n of the current project (clamped to 0 .. imageCount for the pictures) labelled "%ld" with n.
    void setPage(qint64 page);
    qint64 page() const { return m_page; }

    QLabel* bgImageView() const { return m_bgImageView; }
    QLabel* pageImageView() const { return m_pageImageView; }
    QLabel* pageLbl() const { return m_pageLbl; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qint64 m_page = 0;
    QLabel* m_bgImageView = nullptr;
    QLabel* m_pageImageView = nullptr;
    QLabel* m_pageLbl = nullptr;
};
