#pragma once

#include <QLabel>
#include <QStringList>

#include <optional>

// A label that never spills out of a narrow strip and never cuts a text without saying so. One line: a text
// too long for the width is drawn smaller, down to the minimum pixel size when one is set, and then shortened
// in the middle ("UD2026…0507"). With word wrap: the lines that fit the height are shown, and the last of them
// ends in "…" when more text follows. A shortened text is the tool tip in full.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // 0, the default, keeps the label's font whatever the length.
    void setMinimumPixelSize(int pixels) { m_minimumPixelSize = pixels; }
    // The font the text is painted in at the current width.
    QFont shownFont() const;
    // The text as painted at the current size; a wrapped label's lines are joined by "\n".
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Shown {
        QStringList lines;
        bool shortened = false;
        QFont font;
    };
    // What decides the text as shown: a label is painted far more often than any of it changes, and measuring a
    // text in several sizes, with fonts of other scripts standing in for missing letters, costs more than the
    // paint itself.
    struct Inputs {
        QString text;
        QFont font;
        QSize area;
        bool wordWrap = false;
        int minimumPixelSize = 0;
        bool operator==(const Inputs&) const = default;
    };
    // Made again only when an input changed.
    const Shown& shown() const;
    Shown measured() const;
    QFont fittingFont() const;
    Shown wrappedLines() const;

    int m_minimumPixelSize = 0;
    mutable std::optional<Inputs> m_shownFor;
    mutable Shown m_shown;
};
