#pragma once

#include <QImage>
#include <QSizeF>
#include <QWidget>

#include <memory>

class AlertView;
class ColorTicketsItemDelegate;
class ExtenDataModel;
class ImageButton;
class ImageView;

// One row of the palette list (180 x 30): a preview of a saved palette's ten colours in a border, and for a
// palette of the user's a delete button, which asks first. A row of index -1 is empty (the add row, or a
// place for the next palette). Main thread only.
class ColorTicketsItem : public QWidget {
    Q_OBJECT

public:
    static constexpr QSizeF kSize{180, 30};
    static constexpr QSizeF kPreviewSize{148, 28};

    // A row showing a palette index (or -1); `preferences` is not owned and must outlive the row.
    static ColorTicketsItem* itemWithIndex(qint64 index, ExtenDataModel* preferences, QWidget* parent = nullptr);
    explicit ColorTicketsItem(ExtenDataModel* preferences, QWidget* parent = nullptr);

    // Shows a palette index: its preview, and the delete button for a palette of the user's.
    void updateColorWithIndex(qint64 index);
    void updateColor();
    // Stores the index only; the preview stays.
    void setIndex(qint64 index) { m_index = index; }
    qint64 index() const { return m_index; }
    bool editEnable() const { return m_editEnable; }
    // The preview of the row's palette: one cell per colour tag; null for an index that is no palette.
    QImage processImage() const;
    // The border's picture; a null image removes the border.
    void setbackgroundImage(const QImage& image);

    // The delete button's action: the confirmation, made at the first press and shown again later.
    void clearButtonPressed();
    // The confirmed deletion.
    void clear();
    // The preview's action.
    void ticketSelect();

    ImageButton* ticketButton() const { return m_ticketButton; }
    ImageButton* clearButton() const { return m_clearButton; }
    AlertView* alertView() const { return m_alertView.get(); }
    ColorTicketsItemDelegate* delegate() const { return m_delegate; }
    // Not owned; the list owns its rows.
    void setDelegate(ColorTicketsItemDelegate* delegate) { m_delegate = delegate; }

private:
    ExtenDataModel* m_preferences;
    ImageView* m_bgImageView = nullptr;
    ImageButton* m_ticketButton = nullptr;
    ImageButton* m_clearButton = nullptr;
    bool m_editEnable = false;
    qint64 m_index = -1;
    ColorTicketsItemDelegate* m_delegate = nullptr;
    std::shared_ptr<AlertView> m_alertView;
};
