#include "editor/EditorToast.h"

#include "editor/ViewAlpha.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kTopMargin = 16;
constexpr int kHeight = 34;
constexpr int kMinimumWidth = 160;
constexpr int kSidePadding = 28;

}  // namespace

EditorToast::EditorToast(QWidget* canvasView)
    : QObject(canvasView)
    , m_alertView(new QWidget(canvasView))
    , m_alertTF(new QLabel(m_alertView))
    , m_fade(new QVariantAnimation(this))
{
    m_alertView->setObjectName(QStringLiteral("alertView"));
    m_alertTF->setObjectName(QStringLiteral("alertTF"));
    m_alertView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_alertView->setAttribute(Qt::WA_StyledBackground);
    m_alertView->setStyleSheet(QStringLiteral("#alertView { background: rgba(40, 34, 28, 190); border-radius: 8px; }"
                                              "#alertTF { color: white; font-weight: bold; }"));
    m_alertTF->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(m_alertView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_alertTF);
    ViewAlpha::setAlpha(m_alertView, 0.0);
    // Made after the desk was shown, it would stay hidden otherwise; at alpha 0 it is not seen.
    m_alertView->show();
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& alpha) { ViewAlpha::setAlpha(m_alertView, alpha.toDouble()); });
    // The line leaves with its box: cleared only once the box has faded out, not a second before.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (m_fade->endValue().toDouble() == 0.0)
            m_alertTF->setText(QString());
    });
    // A coarse timer may fire early; the hold is a promise to the eye.
    m_stopTimer.setTimerType(Qt::PreciseTimer);
    m_stopTimer.setSingleShot(true);
    m_stopTimer.setInterval(kHoldMsec);
    connect(&m_stopTimer, &QTimer::timeout, this, &EditorToast::stopAlert);
}

void EditorToast::showAlertWithTitle(const QString& title)
{
    m_stopTimer.stop();
    beginAlertWithTitle(title);
    m_stopTimer.start();
}

void EditorToast::beginAlertWithTitle(const QString& title)
{
    m_alertTF->setText(title);
    const QWidget* canvasView = m_alertView->parentWidget();
    const int width = std::max(kMinimumWidth, m_alertTF->sizeHint().width() + 2 * kSidePadding);
    m_alertView->setGeometry((canvasView->width() - width) / 2, kTopMargin, width, kHeight);
    m_alertView->raise();
    fade(0.0, 1.0, kFadeInMsec);
}

void EditorToast::stopAlert()
{
    fade(1.0, 0.0, kFadeOutMsec);
}

void EditorToast::fade(double from, double to, int msec)
{
    m_fade->stop();
    m_fade->setStartValue(from);
    m_fade->setEndValue(to);
    m_fade->setDuration(msec);
    m_fade->start();
}
