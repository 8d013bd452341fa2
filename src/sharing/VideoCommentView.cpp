/*
 * Lays out one comment row. setCommentEntry measures the text to choose the row's height, sizes
 * the author field to the name, puts the age right after it, and then places all three labels.
 * Frames are y-up and converted with the row's current height, so every resize places them again
 * from the kept frames.
 */
#include "sharing/VideoCommentView.h"

#include "platform/SpecGeometry.h"
#include "sharing/GalleryText.h"
#include "sharing/GalleryTileLayout.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace {

QLabel* textField(QWidget* parent, const QColor& color)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace

VideoCommentView::VideoCommentView(QWidget* parent)
    : QWidget(parent)
{
    // Starts 30 high; setCommentEntry sets the real height.
    resize(int(GalleryTileLayout::kCommentRowWidth), 30);
    m_contextTF = textField(this, Qt::black);
    m_contextTF->setWordWrap(true);
    m_contextTF->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_authorsTF = textField(this, Qt::gray);
    QFont bold = m_authorsTF->font();
    bold.setPixelSize(18);
    bold.setBold(true);
    m_authorsTF->setFont(bold);
    m_commitTimesTF = textField(this, Qt::black);
    m_commitTimesTF->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    place(m_contextTF, GalleryTileLayout::commentTextFrame(size()));
    place(m_authorsTF, m_authorsFrame);
    place(m_commitTimesTF, m_commitTimesFrame);
}

VideoCommentView::VideoCommentView(const AtomFeed::Entry& entry, const QDateTime& now, QWidget* parent)
    : VideoCommentView(parent)
{
    setCommentEntry(entry, now);
}

void VideoCommentView::place(QWidget* child, const QRectF& frame)
{
    child->setGeometry(SpecGeometry::toQt(frame, height()).toRect());
}

void VideoCommentView::resizeEvent(QResizeEvent*)
{
    place(m_contextTF, GalleryTileLayout::commentTextFrame(size()));
    place(m_authorsTF, m_authorsFrame);
    place(m_commitTimesTF, m_commitTimesFrame);
}

void VideoCommentView::setCommentEntry(const AtomFeed::Entry& entry, const QDateTime& now)
{
    m_commentEntry = entry;
    const QString text = entry.content;
    const QFontMetricsF textMetrics(m_contextTF->font());
    // An empty text is measured as 50 wide with 30-pixel lines, so the row still gets a height.
    // The label then keeps whatever text it showed before.
    const double textWidth = text.isEmpty() ? 50 : textMetrics.horizontalAdvance(text);
    const double lineHeight = text.isEmpty() ? 30 : textMetrics.height();
    const int lines = GalleryTileLayout::commentLines(textWidth, m_contextTF->width());
    // The height is rounded up so the last line is not clipped. This resize runs resizeEvent with
    // the old author and age frames, which is why everything is placed again at the end with the
    // new ones.
    resize(width(), int(std::ceil(GalleryTileLayout::commentRowHeight(lineHeight, lines))));
    if (!text.isEmpty())
        m_contextTF->setText(text);

    const QFontMetricsF nameMetrics(m_authorsTF->font());
    const QString author = entry.authors.isEmpty() ? QString() : entry.authors.constFirst();
    // Leaves 5 pixels after the name for the age. A missing name reserves 55 pixels.
    const double authorWidth = author.isEmpty() ? 55 : nameMetrics.horizontalAdvance(author) + 5;
    m_authorsFrame = {5, 5, authorWidth, 25};
    if (!author.isEmpty())
        m_authorsTF->setText(author);

    // A comment without a valid date counts as age 0. secsTo gives a negative age for a date after
    // `now`.
    const qint64 age = entry.published.isValid() ? entry.published.secsTo(now) : 0;
    const QString ageText = GalleryText::ageText(age);
    m_commitTimesFrame = {authorWidth, 5, nameMetrics.horizontalAdvance(ageText), 20};
    m_commitTimesTF->setText(ageText);
    place(m_contextTF, GalleryTileLayout::commentTextFrame(size()));
    place(m_authorsTF, m_authorsFrame);
    place(m_commitTimesTF, m_commitTimesFrame);
}
