#pragma once

#include "managers/PaperTile.h"

#include <QImage>
#include <QPointer>
#include <QStaticText>
#include <QBasicTimer>
#include <QWidget>

#include <optional>

class ImageButton;
class PTDataModel;
class PTPaperViewDelegate;
class PaperImageLoader;

// The view of a page tile of the frame manager (PaperTile): a page of the current project in the strip, or in
// the set-aside row below it. It shows a mat that tells the tile's state (opened over selected over plain, a
// stack while several pages are carried), the project's background icon, the page icon, the page number and, on
// key frames of the strip, a repeat button; a copy of a key frame is drawn half transparent. Clicks become
// selection requests and drags a drag of pages, both decided by its delegate, the frame manager.
//
// The frame manager lends a few views to the tiles in sight and moves them on as the strip scrolls, so a view
// shows whichever tile it is given and follows every change of it; a view made for a page on its own makes a
// tile of its own. The view paints its mat, pictures and number itself rather than holding a view for each.
// Its pictures are read on a worker 0.1 s after it is numbered or given a tile; each request carries a
// generation, so a picture of an earlier page or of a cancelled request is never shown, and a view given
// another tile drops the pictures it held. Main thread only.
class PTPaperView : public QWidget {
    Q_OBJECT
public:
    // Full size in the strip (at the thumbnail slider's minimum) and the set-aside size.
    static constexpr QSize kPaperSize{159, 123};
    static constexpr QSize kTempSize{72, 57};
    // How long after numbering the pictures are read, so that a rebuild shows the grid first.
    static constexpr int kLoadDelayMs = 100;

    // A view of kPaperSize with a tile of its own for a page of the current project. The loader reads its
    // pictures and must outlive the view's requests (a null loader reads nothing).
    PTPaperView(PTDataModel& dataModel, PaperImageLoader* loader, qint64 page, bool isTemporary,
                QWidget* parent = nullptr);
    // Makes the artwork of views of the sizes the frame manager first shows, for a screen of `ratio` device
    // pixels a point. Any thread.
    static void prepareArt(qreal ratio);
    // A view that shows nothing until it is given a tile.
    PTPaperView(PTDataModel& dataModel, PaperImageLoader* loader, QWidget* parent = nullptr);
    ~PTPaperView() override;

    const PaperTileRef& tile() const { return m_tile; }
    // Shows `tile` from now on, or nothing; a tile shown by another view is taken from it.
    void setTile(PaperTileRef tile);
    // Sent by the tile shown after each change of it; `pictures` when its page or its list changed.
    void tileDidChange(bool pictures);

    qint64 page() const { return m_tile ? m_tile->page() : 0; }
    // Numbers the tile, reads whether the page is a key frame, and reads its pictures kLoadDelayMs later.
    void setPage(qint64 page);
    bool isTemporary() const { return m_tile && m_tile->isTemporary(); }
    // The tile is now one of the set-aside row (or of the strip): it shows the repeat button and the pictures
    // of that list.
    void setIsTemporary(bool temporary);
    bool selected() const { return m_tile && m_tile->selected(); }
    void setSelected(bool selected);
    bool opened() const { return m_tile && m_tile->opened(); }
    void setOpened(bool opened);
    bool isKeyFrame() const { return m_tile && m_tile->isKeyFrame(); }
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
    // The press was taken before its release (an alert showed).
    void pressTaken();
    // Whether a press or a drag of pages is under way on the view: it keeps its tile until it ends.
    bool isPressed() const { return m_moveBegin || m_beginMove; }
    // Cancels a picture read still due or under way and hides the view; its owner deletes or shows it again.
    void removeFromSuperview();

    // What the view shows, for its owner and tests.
    QString bgImageName() const;
    QImage paperImage() const { return m_paperImage; }
    QImage paperBgImage() const { return m_paperBgImage; }
    QString pageText() const;
    qreal alpha() const { return isKeyFrame() ? 1.0 : kCopyAlpha; }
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
    static constexpr qreal kCopyAlpha = 0.5;

    void requestPictures(bool withBackground);
    void cancelPictures();
    // The repeat buttons and the mat as the tile has them now.
    void showState();
    void showRepeatButtons(bool single, bool repeated);
    ImageButton* makeRepeatButton(const QString& imageName);
    void placeRepeatButtons();
    void click(Qt::KeyboardModifiers modifiers);

    PTDataModel& m_dataModel;
    QPointer<PaperImageLoader> m_loader;
    PaperTileRef m_tile;
    // The stack mat shows while several pages are carried, until the tile's state changes.
    bool m_stack = false;
    QImage m_paperBgImage;
    QImage m_paperImage;
    // The pictures at the size of their place in the tile, made when first drawn there.
    QImage m_paperBgShown;
    QImage m_paperShown;
    QStaticText m_pageText;
    ImageButton* m_repeatCountBtnNew = nullptr;
    ImageButton* m_repeatCountBtnAdd = nullptr;
    QBasicTimer m_loadTimer;
    // Raised by every picture request and cancellation; a delivery of another generation is dropped.
    quint64 m_generation = 0;
    bool m_isMoved = false;
    // Pointer position in window coordinates at the press, or at the last drag step; none outside a press.
    std::optional<QPointF> m_oldPoint;
    // Where the press was: the pointer must leave the drag distance around it before the tile moves.
    std::optional<QPointF> m_pressPoint;
    bool m_moveBegin = false;
    bool m_beginMove = false;
    PTPaperViewDelegate* m_delegate = nullptr;
};
