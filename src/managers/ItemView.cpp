/*
 * Builds and lays out a combine tile. loadView() creates the background image, the content
 * container and the title once, filling the content image from the data source; updateUI() places
 * every part from y-up frames, letting the delegate replace the content, close-slot and title
 * frames. The content image view is made lazily inside the content container and sized to fill it.
 * deleteItem() asks the delegate first, then shows a confirmation alert whose OK reports back to
 * the delegate.
 */
#include "managers/ItemView.h"

#include "managers/ItemViewDataSource.h"
#include "managers/ItemViewDelegate.h"
#include "panels/AlertView.h"
#include "panels/ElidedLabel.h"
#include "panels/ImageView.h"
#include "platform/LocalizedString.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QLabel>

ItemView::ItemView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    loadView();
}

ItemView::~ItemView()
{
    // An alert left on screen holds a handler that captures this tile, so it is cancelled before
    // the tile goes.
    if (m_alertView && m_alertView->isShown())
        m_alertView->cancel(nullptr);
}

void ItemView::loadView()
{
    // Each part is made only when missing, so loadView() can run again without duplicating
    // children.
    if (!m_bgImageView)
        m_bgImageView = new ImageView(this);
    m_bgImageView->setImage(Resources::image(QStringLiteral("Thumbnail01.png")));
    if (!m_contentView)
        m_contentView = new QWidget(this);
    // Without a data source, or with a null image, the content stays as it was.
    if (m_dataSource) {
        const QImage image = m_dataSource->itemViewShouldLoadContentImage(this);
        if (!image.isNull())
            contentImageViewMadeIfMissing()->setImage(image);
    }
    if (!m_textField) {
        // Dark on the light strip and as large as the title's band holds, shortened with an ellipsis: a light
        // grey 6-pixel title could not be read there.
        auto* title = new ElidedLabel(this);
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, QColor(60, 52, 46));
        title->setPalette(palette);
        title->setAlignment(Qt::AlignCenter);
        QFont font = title->font();
        font.setPixelSize(9);
        title->setFont(font);
        m_textField = title;
    }
    updateUI();
}

ImageView* ItemView::contentImageViewMadeIfMissing()
{
    if (!m_contentImageView) {
        m_contentImageView = new ImageView(m_contentView);
        // Fills the content container; updateUI() repeats this after the container moves.
        m_contentImageView->setGeometry(m_contentView->rect());
        m_contentImageView->show();
    }
    return m_contentImageView;
}

void ItemView::setBackgroundImage(const QImage& image)
{
    m_bgImageView->setImage(image);
}

void ItemView::setContentImage(const QImage& image)
{
    contentImageViewMadeIfMissing()->setImage(image);
}

void ItemView::setTitle(const QString& title)
{
    m_textField->setText(title);
}

void ItemView::setDelegate(ItemViewDelegate* delegate)
{
    m_delegate = delegate;
    updateUI();
}

void ItemView::setDeleteBtn(QWidget* button)
{
    m_deleteBtn = button;
    // The tile becomes the button's Qt parent, so the button shows inside it and is deleted with
    // it.
    if (m_deleteBtn)
        m_deleteBtn->setParent(this);
    updateUI();
}

void ItemView::place(QWidget* view, const QRectF& yUp) const
{
    if (view)
        view->setGeometry(SpecGeometry::toQt(yUp, height()).toRect());
}

void ItemView::updateUI()
{
    const double w = width();
    const double h = height();
    // In y-up numbers the content leaves 2 on each side, 11 below and 1 above; the close slot sits
    // in the top-left corner; the title is a 10-high band 2 above the bottom. A 40 x 40 tile gives
    // 36 x 28 content.
    const QRectF contentFrame(2, 11, w - 4, h - 12);
    const QRectF closeFrame(2, h - 20, 18, 18);
    const QRectF titleFrame(0, 2, w, 10);
    // The delegate may move each part; without an answer the part keeps its own frame.
    using Question = std::optional<QRectF> (ItemViewDelegate::*)(ItemView*, const QRectF&);
    const auto asked = [this](Question question, const QRectF& frame) {
        // A pointer to member lets one lambda ask each of the three delegate questions.
        return m_delegate ? (m_delegate->*question)(this, frame).value_or(frame) : frame;
    };
    place(m_bgImageView, QRectF(0, 10, w, h - 10));
    place(m_contentView, asked(&ItemViewDelegate::itemViewShouldResizeWithContentViewFrame, contentFrame));
    place(m_deleteBtn, asked(&ItemViewDelegate::itemViewShouldResizeWithCloseButtonFrame, closeFrame));
    place(m_textField, asked(&ItemViewDelegate::itemViewShouldResizeWithTitleFrame, titleFrame));
    if (m_contentImageView)
        m_contentImageView->setGeometry(m_contentView->rect());
}

void ItemView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateUI();
}

void ItemView::deleteItem()
{
    // Releases the tile's hold on any earlier alert before deciding.
    m_alertView.reset();
    if (m_delegate && !m_delegate->itemViewShouldDelete(this))
        return;
    // The last argument runs on OK and reports to whatever delegate is set then, not necessarily
    // the one asked above.
    m_alertView = AlertView::alertViewWithTitle(
        LocalizedString(QStringLiteral("Warning")), LocalizedString(QStringLiteral("DeleteAlert")),
        LocalizedString(QStringLiteral("Cancel")), LocalizedString(QStringLiteral("OK")), this, [this](AlertView&) {
            if (m_delegate)
                m_delegate->itemViewDidDelete(this);
        });
    m_alertView->showOverWindow(window());
}
