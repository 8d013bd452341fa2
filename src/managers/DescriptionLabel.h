#pragma once

#include <QHash>
#include <QLabel>

// The word-wrapped text of a project card's description. Its height for a width is laid out once for each
// text and width (the card has two, opened and closed), and kept: the card asks for it at every resize, open
// and reuse, and a long text laid out each time froze the strip. What it is given is kept to a project's
// longest description.
class DescriptionLabel : public QLabel {
    Q_OBJECT

public:
    explicit DescriptionLabel(QWidget* parent = nullptr);

    void setDescription(const QString& text);
    int heightForWidth(int width) const override;
    // How many times the text was laid out to find its height: once for each text and width.
    int layoutCount() const { return m_layouts; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // Heights by width, for the text shown.
    mutable QHash<int, int> m_heights;
    mutable int m_layouts = 0;
};
