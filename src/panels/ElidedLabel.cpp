/*
 * A label that paints its text itself so that the text fits its contents rect. On one line the
 * font shrinks down to the minimum pixel size and the text is cut in the middle; with word wrap,
 * the lines that fit are laid out and the last is cut at its end. shown caches the result against
 * every input, and paintEvent draws it.
 */
#include "panels/ElidedLabel.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    // An ignored width and a minimum width of 1 let layouts squeeze the label to any width; the
    // text is shortened instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Names and descriptions come from users: a "<b>" in one is text, not markup.
    setTextFormat(Qt::PlainText);
}

QFont ElidedLabel::shownFont() const
{
    return shown().font;
}

const ElidedLabel::Shown& ElidedLabel::shown() const
{
    Inputs inputs{text(), font(), contentsRect().size(), wordWrap(), m_minimumPixelSize};
    // Measured again only when the text, font, content size, wrap mode or minimum changed since
    // the last call.
    if (m_shownFor != inputs) {
        m_shown = measured();
        m_shownFor = std::move(inputs);
    }
    return m_shown;
}

ElidedLabel::Shown ElidedLabel::measured() const
{
    if (wordWrap()) {
        Shown wrapped = wrappedLines();
        wrapped.font = font();
        return wrapped;
    }
    const QFont fitting = fittingFont();
    const QString line = QFontMetrics(fitting).elidedText(text(), Qt::ElideMiddle, contentsRect().width());
    return {{line}, line != text(), fitting};
}

QFont ElidedLabel::fittingFont() const
{
    QFont fitting = font();
    if (m_minimumPixelSize <= 0)
        return fitting;
    const int width = contentsRect().width();
    // A 14-pixel font with a minimum of 10 steps down to 13, 12 and so on, stopping at the first
    // size that fits or at 10; elidedText then cuts whatever is still too wide.
    for (int size = QFontInfo(fitting).pixelSize();
         size > m_minimumPixelSize && QFontMetrics(fitting).horizontalAdvance(text()) > width;) {
        fitting.setPixelSize(--size);
    }
    return fitting;
}

ElidedLabel::Shown ElidedLabel::wrappedLines() const
{
    Shown result;
    const QFontMetrics metrics(font());
    const int width = contentsRect().width();
    // A height of 50 with a line spacing of 16 allows 3 lines; a height below one line still
    // allows 1.
    const int maxLines = std::max(1, contentsRect().height() / metrics.lineSpacing());
    QString text = this->text();
    // Turned into line separators so that QTextLayout breaks at the text's own newlines.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (result.lines.size() + 1 == maxLines) {
            // The last line that fits takes whatever is left, shortened at its end.
            QString rest = text.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            const QString elided = metrics.elidedText(rest.trimmed(), Qt::ElideRight, width);
            result.shortened = elided != rest.trimmed();
            result.lines.append(elided);
            break;
        }
        result.lines.append(text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed());
    }
    layout.endLayout();
    return result;
}

QString ElidedLabel::shownText() const
{
    return shown().lines.join(QLatin1Char('\n'));
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {1, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    const Shown painted = shown();
    // The full text becomes the tooltip only while something is cut; otherwise the tooltip is
    // cleared.
    setToolTip(painted.shortened ? text() : QString());
    QPainter painter(this);
    painter.setFont(painted.font);
    const QRect area = contentsRect();
    const int lineHeight = painter.fontMetrics().lineSpacing();
    // Wrapped text is only as tall as its lines and is placed by the vertical alignment; one line
    // fills the area. Two lines of 16 in a 60-high area, centred, start 14 below the top.
    const int blockHeight = wordWrap() ? lineHeight * static_cast<int>(painted.lines.size()) : area.height();
    int top = area.top();
    if (alignment() & Qt::AlignBottom)
        top = area.bottom() + 1 - blockHeight;
    else if (!(alignment() & Qt::AlignTop))
        top = area.top() + (area.height() - blockHeight) / 2;
    const int lineAlignment = static_cast<int>((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    const int rowHeight = wordWrap() ? lineHeight : area.height();
    for (qsizetype i = 0; i < painted.lines.size(); ++i) {
        const QRect row(area.left(), top + static_cast<int>(i) * rowHeight, area.width(), rowHeight);
        style()->drawItemText(&painter, row, lineAlignment, palette(), isEnabled(), painted.lines[i],
                              foregroundRole());
    }
}
