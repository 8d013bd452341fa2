/*
 * Word-wrapped plain-text label that caps its text length and keeps heightForWidth answers per
 * width, dropping them when the text or font changes.
 */
#include "managers/DescriptionLabel.h"

#include "model/ProjectPlistBounds.h"

#include <QEvent>

DescriptionLabel::DescriptionLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void DescriptionLabel::setDescription(const QString& text)
{
    QString kept = text.left(ProjectPlistBounds::kLongestDescription);
    // Cutting inside a surrogate pair would leave a lone high surrogate at the end, so it is
    // dropped.
    if (kept.size() < text.size() && !kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    // The same text keeps its known heights.
    if (kept == QLabel::text())
        return;
    setText(kept);
    m_heights.clear();
}

int DescriptionLabel::heightForWidth(int width) const
{
    constexpr qsizetype kWidthsKept = 8;
    if (const auto known = m_heights.constFind(width); known != m_heights.cend())
        return *known;
    // Past eight widths the cache starts over rather than evicting one.
    if (m_heights.size() >= kWidthsKept)
        m_heights.clear();
    ++m_layouts;
    return *m_heights.insert(width, QLabel::heightForWidth(width));
}

void DescriptionLabel::changeEvent(QEvent* event)
{
    // Another font lays the text out anew.
    if (event->type() == QEvent::FontChange)
        m_heights.clear();
    QLabel::changeEvent(event);
}
