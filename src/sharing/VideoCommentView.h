#pragma once

#include "sharing/AtomFeed.h"

#include <QDateTime>
#include <QWidget>

class QLabel;

// One comment of the player page: the text over the author's name and the comment's age. The row is 480
// wide and as high as its text needs. Remote texts show as plain text. Main thread only.
class VideoCommentView : public QWidget {
    Q_OBJECT
public:
    explicit VideoCommentView(QWidget* parent = nullptr);
    // The row for one comment; its age counts to `now`.
    explicit VideoCommentView(const AtomFeed::Entry& entry, const QDateTime& now = QDateTime::currentDateTimeUtc(),
                              QWidget* parent = nullptr);

    const AtomFeed::Entry& commentEntry() const { return m_commentEntry; }
    void setCommentEntry(const AtomFeed::Entry& entry, const QDateTime& now = QDateTime::currentDateTimeUtc());

    QLabel* contextTF() const { return m_contextTF; }
    QLabel* authorsTF() const { return m_authorsTF; }
    QLabel* commitTimesTF() const { return m_commitTimesTF; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(QWidget* child, const QRectF& frame);

    QLabel* m_contextTF = nullptr;
    QLabel* m_authorsTF = nullptr;
    QLabel* m_commitTimesTF = nullptr;
    AtomFeed::Entry m_commentEntry;
    // y-up frames of the author and the age, kept to place them again when the row's height changes.
    QRectF m_authorsFrame{5, 5, 100, 25};
    QRectF m_commitTimesFrame{5, 5, 100, 20};
};
