#include "panels/StampsItemView.h"

StampsItemView::StampsItemView(const QImage& posterImage, const QString& title, bool isDirectory, QWidget* parent)
    : QWidget(parent)
    , m_posterImage(posterImage)
    , m_title(title)
    , m_isDirectory(isDirectory)
{
    resize(kSize);
}
