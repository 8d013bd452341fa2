#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <memory>

class AlertView;
class ImageView;
class ItemViewDataSource;
class ItemViewDelegate;
class QLabel;

// A 40 x 40 tile that shows one project chosen for combining: a frame picture, the project's page-1 icon
// and its name in small type. Its owner may move the content, the title and the delete slot through the
// delegate. The tile has no delete button of its own; deleteItem() asks for confirmation on behalf of one
// its owner adds. Main thread only.
class ItemView : public QWidget {
    Q_OBJECT
public:
    explicit ItemView(const QRect& frame, QWidget* parent = nullptr);
    ~ItemView() override;

    // Builds the missing parts and asks the data source for the content image.
    void loadView();
    void setBackgroundImage(const QImage& image);
    void setContentImage(const QImage& image);
    void setTitle(const QString& title);
    void updateUI();

    ItemViewDataSource* dataSource() const { return m_dataSource; }
    // Neither is owned; both outlive the tile or are cleared first.
    void setDataSource(ItemViewDataSource* dataSource) { m_dataSource = dataSource; }
    ItemViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ItemViewDelegate* delegate);

    // Asks for confirmation (unless the delegate refuses); OK reports itemViewDidDelete.
    void deleteItem();
    // A slot for a delete button the owner provides; null otherwise.
    QWidget* deleteBtn() const { return m_deleteBtn; }
    void setDeleteBtn(QWidget* button);

    ImageView* bgImageView() const { return m_bgImageView; }
    QWidget* contentView() const { return m_contentView; }
    // Null until a content image is given.
    ImageView* contentImageView() const { return m_contentImageView; }
    QLabel* textField() const { return m_textField; }
    std::shared_ptr<AlertView> alertView() const { return m_alertView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(QWidget* view, const QRectF& yUp) const;
    ImageView* contentImageViewMadeIfMissing();

    ImageView* m_bgImageView = nullptr;
    QWidget* m_deleteBtn = nullptr;
    QWidget* m_contentView = nullptr;
    ImageView* m_contentImageView = nullptr;
    QLabel* m_textField = nullptr;
    ItemViewDataSource* m_dataSource = nullptr;
    ItemViewDelegate* m_delegate = nullptr;
    std::shared_ptr<AlertView> m_alertView;
};
