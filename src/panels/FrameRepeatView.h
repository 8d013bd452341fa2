#pragma once

#include "panels/FrameRepeatViewDelegate.h"

#include "canvas/MoveView.h"

#include <QImage>

class ImageButton;
class QLabel;

// The frame manager's repeat-count editor for a key frame: the count with a minus and a plus button, Done
// and Cancel. Hidden until opened; Done or Cancel (or Escape) hides it again. Input beside its buttons goes to its move
// delegate, as for any MoveView. Main thread only.
class FrameRepeatView : public MoveView {
    Q_OBJECT
public:
    explicit FrameRepeatView(QWidget* parent = nullptr);

    // Starts editing from n (1 when n is 0) and shows the view.
    void showRepeatViewWithOriginCount(quint64 count);
    void updateCurCount();

    void decBtnPressed();
    void incBtnPressed();
    void cancelBtnPressed();
    void doneBtnPressed();

    quint64 repeatCount() const { return m_repeatCount; }
    quint64 tempCount() const { return m_tempCount; }
    FrameRepeatViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before the delegate goes away.
    void setDelegate(FrameRepeatViewDelegate* delegate) { m_delegate = delegate; }
    QLabel* repeatCountTF() const { return m_repeatCountTF; }
    ImageButton* addBtn() const { return m_addBtn; }
    ImageButton* decBtn() const { return m_decBtn; }
    ImageButton* doneBtn() const { return m_doneBtn; }
    ImageButton* cancelBtn() const { return m_cancelBtn; }

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_repeatCountTF = nullptr;
    quint64 m_repeatCount = 1;
    quint64 m_tempCount = 1;
    FrameRepeatViewDelegate* m_delegate = nullptr;
    ImageButton* m_addBtn = nullptr;
    ImageButton* m_decBtn = nullptr;
    ImageButton* m_doneBtn = nullptr;
    ImageButton* m_cancelBtn = nullptr;
    QImage m_background;
};
