#pragma once

#include <QImage>
#include <QPointer>
#include <QBasicTimer>
#include <QWidget>

#include <optional>

class ImageButton;
class PTDataModel;
class PTPaperViewDelegate;
class PaperImageLoader;

// One page of the current project as a tile of the frame manager: in the strip, or in the set-aside row below
// it. It shows a mat that tells its state (opened over selected over plain, a stack while several pages are
// carried), the project's background icon, the page icon, the page number and, on key frames of the strip,
// a repeat button; a copy of a key frame is drawn half transparent. Clicks become selection requests and
// drags a drag of pages, both decided by its delegate, the frame manager.
//
// The tile paints its mat, pictures and number itself rather than holding a view for each: a project of a
// thousand pages makes a thousand tiles at once. Its pictures are read on a worker 0.1 s after it is
// numbered; each request carries a generation, so a picture of an earlier page or of a cancelled request is
// never shown. Main thread only.
class PTPaperView : public QWidget {
    Q_OBJECT
public:
    // Full size in the strip (at the thumbnail slider's minimum) and the set-aside size.
    static constexpr QSize kPaperSize{159, 123};
    static constexpr QSize kTempSize{72, 57};
    // How long after numbering the pictures are read, so that a rebuild shows the grid first.
    static constexpr int kLoadDelayMs = 100;

    // A tile of kPaperSize for a page of the current project. The loader reads its pictures and must
    // outlive the tile's requests (a null loader reads nothing).
    PTPaperView(PTDataModel& dataModel, PaperImageLoader* loader, qint64 page, bool isTemporary,
                QWidget* parent = nullptr);

    qint64 page() const { return m_page; }
    // Numbers the tile, reads whether the page is a key frame, and reads its pictures kLoadDelayMs later.
    void setPage(qint64 page);
    bool isTemporary() const { return m_isTemporary; }
    void setIsTemporary(bool temporary) { m_isTemporary = temporary; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool opened() const { return m_opened; }
    void setOpened(bool opened);
    bool isKeyFrame() const { return m_isKeyFrame; }
    PTPaperViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(PTPaperViewDelegate* delegate) { m_delegate = delegate; }

    // Reads the page icon again and shows the repeat button that fits the page's group now.
    void update();
    // update(), and the background icon when the project shows its background.
    void loadData();
    // The repeat buttons' action: asks the delegate to edit the group's repeat count (strip tiles only).
    void showRepeatView();
    // The stack mat, while the tile stands for several carried pages.
    void showMoreBg();

    QPointF center() const;
    void changeSizeWithCenter(const QPointF& center, const QSize& size);
    void changeToPaperSize();
    void changeToTempSize();
    // One drag step by `delta` (Qt points); `end` finishes the drag.
    void paperMove(bool end, const QPointF& delta);
    // Cancels a picture read still due or under way and hides the tile; its owner deletes or shows it again.
    void removeFromSuperview();

    // What the tile shows, for its owner and tests.
    QString bgImageName() const { return m_bgImageName; }
    QImage paperImage() const { return m_paperImage; }
    QImage paperBgImage() const { return m_paperBgImage; }
    QString pageText() const;
    qreal alpha() const { return m_alpha; }
    // Null until a key frame first needs them.
    ImageButton* repeatCountBtnNew() const { return m_repeatCountBtnNew; }
    ImageButton* repeatCountBtnAdd() const { return m_repeatCountBtnAdd; }
    bool isLoadPending() const { return m_loadTimer.isActive(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void setBackdrop(const QString& name);
    void requestPictures(bool withBackground);
    void showRepeatButtons(bool single, bool repeated);
    ImageButton* makeRepeatButton(const QString& imageName);
    void placeRepeatButtons();
    void click(Qt::KeyboardModifiers modifiers);

    PTDataModel& m_dataModel;
    QPointer<PaperImageLoader> m_loader;
    qint64 m_page = 0;
    bool m_isTemporary = false;
    QString m_bgImageName;
    QImage m_paperBgImage;
    QImage m_paperImage;
    ImageButton* m_repeatCountBtnNew = nullptr;
    ImageButton* m_repeatCountBtnAdd = nullptr;
    qreal m_alpha = 1.0;
    QBasicTimer m_loadTimer;
    // Raised by every picture request and cancellation; a delivery of another generation is dropped.
    quint64 m_generation = 0;
    bool m_isMoved = false;
    bool m_selected = false;
    bool m_opened = false;
    // Pointer position in window coordinates at the press, or at the last drag step; none outside a press.
    std::optional<QPointF> m_oldPoint;
    // Where the press was: the pointer must leave the drag distance around it before the tile moves.
    std::optional<QPointF> m_pressPoint;
    bool m_moveBegin = false;
    bool m_beginMove = false;
    PTPaperViewDelegate* m_delegate = nullptr;
    bool m_isKeyFrame = false;
};
