#include "panels/AlertView.h"

#include "panels/AlertViewLayout.h"
#include "panels/DefaultRing.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LXButton.h"
#include "panels/SheetWindow.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

namespace {

// The primary screen's rectangle in Qt's global coordinates; y-up screen points count from its bottom.
QRect primaryScreenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect toGlobalQt(const QRectF& yUp)
{
    const QRect screen = primaryScreenRect();
    return SpecGeometry::toQt(yUp, screen.height()).translated(screen.topLeft()).toRect();
}

// The card's rounded corners, in points, kept unscaled when a long message makes the card taller.
constexpr int kCardCap = 12;

QLabel* makeLabel(QWidget* parent, const QString& text, int pointSize, bool bold)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(233, 235, 214));
    label->setPalette(p);
    return label;
}

}  // namespace

std::shared_ptr<AlertView> AlertView::alertViewWithTitle(const QString& title, const QString& message,
                                                         const QString& cancelButton, const QString& okButton,
                                                         QObject* delegate, Selector selector)
{
    return std::shared_ptr<AlertView>(
        new AlertView(title, message, cancelButton, okButton, delegate, std::move(selector)));
}

AlertView::AlertView(const QString& title, const QString& message, const QString& cancelButton,
                     const QString& okButton, QObject* delegate, Selector selector)
    : m_titleStr(title),
      m_message(message),
      m_cancelBtnTitle(cancelButton),
      m_okBtnTitle(okButton),
      m_selector(std::move(selector)),
      m_delegate(delegate)
{
}

AlertView::~AlertView()
{
    // The press that closed the alert may still be on its way through one of the window's buttons.
    if (m_window) {
        m_window->dismiss();
        m_window->deleteLater();
    }
}

QWidget* AlertView::view() const
{
    return m_view;
}

QWidget* AlertView::window() const
{
    return m_window;
}

LXButton* AlertView::okBtn() const
{
    return m_okBtn;
}

LXButton* AlertView::cancelBtn() const
{
    return m_cancelBtn;
}

LXButton* AlertView::defaultBtn() const
{
    return m_okBtnTitle.isEmpty() ? m_cancelBtn : m_okBtn;
}

bool AlertView::isShown() const
{
    return m_window && m_window->isVisible();
}

bool AlertView::isPresented() const
{
    return m_window && m_window->isPresented();
}

void AlertView::loadView()
{
    using namespace AlertViewLayout;
    // The view fills the window's content, which is the view plus the 22-point band; every part is placed
    // for that size, the buttons from the bottom and the title from the top. A message longer than the
    // designed view holds makes the view taller, never clipped.
    m_view = new QWidget(m_window);
    auto* background = new ImageView(m_view);
    const QImage card = Resources::image(QStringLiteral("alert_bg.png"));
    background->setImage(card);

    m_titleTF = makeLabel(m_view, m_titleStr, 15, true);
    m_titleTF->setAlignment(Qt::AlignCenter);
    m_messageTF = makeLabel(m_view, m_message, 12, false);
    m_messageTF->setAlignment(Qt::AlignCenter);
    m_messageTF->setWordWrap(true);
    // Never taller than the screen it shows on: a message longer than that scrolls, and OK stays in reach.
    const int needed = m_messageTF->heightForWidth(static_cast<int>(messageWidth()));
    const QRect screen = SheetWindow::screenAreaOf(m_window ? m_window->owner() : nullptr);
    const QSizeF fitted = screen.isEmpty()
                              ? fittedViewSize(needed)
                              : fittedViewSize(needed, screen.height() - kWindowExtraHeight - 2 * kScreenMargin);
    const QSizeF size(fitted.width(), fitted.height() + kWindowExtraHeight);
    m_view->setFixedSize(size.toSize());
    background->setGeometry(m_view->rect());

    const QImage buttonImage = Resources::image(QStringLiteral("alert_button.png"));
    const QImage buttonDownImage = Resources::image(QStringLiteral("alert_button_down.png"));
    m_cancelBtn = new LXButton(buttonImage, buttonDownImage, m_view);
    m_okBtn = new LXButton(buttonImage, buttonDownImage, m_view);
    for (LXButton* button : {m_cancelBtn, m_okBtn}) {
        // The keyboard stays with the alert's window, which answers Return and Escape.
        button->setFocusPolicy(Qt::NoFocus);
        QPalette p = button->titleTF()->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        button->titleTF()->setPalette(p);
        QFont font = button->titleTF()->font();
        font.setPointSize(12);
        font.setBold(true);
        button->titleTF()->setFont(font);
    }
    const bool hasCancel = !m_cancelBtnTitle.isEmpty();
    const bool hasOk = !m_okBtnTitle.isEmpty();
    m_cancelBtn->setTitle(m_cancelBtnTitle);
    m_okBtn->setTitle(m_okBtnTitle);
    m_cancelBtn->setVisible(hasCancel);
    m_okBtn->setVisible(hasOk);
    connect(m_cancelBtn, &LXButton::tapped, this, &AlertView::cancel);
    connect(m_okBtn, &LXButton::tapped, this, &AlertView::ok);

    const Frames f = frames(size, hasCancel, hasOk);
    const qreal h = size.height();
    m_titleTF->setGeometry(SpecGeometry::toQt(f.title, h).toRect());
    const QRect messageFrame = SpecGeometry::toQt(f.message, h).toRect();
    // A long message makes the card taller: only its middle stretches, from the message's top down, so the
    // groove under the title stays between the title and the message, and the corners keep their round.
    const int ratio = qRound(card.devicePixelRatio());
    background->setCaps(QMargins(kCardCap, messageFrame.top(), kCardCap, kCardCap) * ratio);
    if (needed <= messageFrame.height()) {
        m_messageTF->setGeometry(messageFrame);
    } else {
        auto* scroller = new QScrollArea(m_view);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The keyboard stays with the alert's window, which answers Return and Escape; the wheel scrolls.
        scroller->setFocusPolicy(Qt::NoFocus);
        // The card's artwork shows through, under a slim bar in the colour of its text.
        scroller->setStyleSheet(QStringLiteral(
            "QScrollArea { background: transparent; }"
            "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
            "QScrollBar::handle:vertical { background: rgba(233, 235, 214, 110); border-radius: 4px; min-height: 24px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
        scroller->viewport()->setAutoFillBackground(false);
        scroller->setGeometry(messageFrame);
        const int width = messageFrame.width() - scroller->verticalScrollBar()->sizeHint().width() - 4;
        m_messageTF->setFixedSize(width, m_messageTF->heightForWidth(width));
        scroller->setWidget(m_messageTF);
        // Set after setWidget, which fills the widget's background.
        m_messageTF->setAutoFillBackground(false);
    }
    m_cancelBtn->setGeometry(SpecGeometry::toQt(f.cancelButton, h).toRect());
    m_okBtn->setGeometry(SpecGeometry::toQt(f.okButton, h).toRect());
    // Between two answers, the one Return gives is marked.
    if (hasCancel && hasOk)
        new DefaultRing(m_okBtn);
}

void AlertView::show()
{
    present(SheetWindow::ownerFor(nullptr), std::nullopt);
}

void AlertView::showOverWindow(const QWidget* window)
{
    present(SheetWindow::ownerFor(window), std::nullopt);
}

void AlertView::showInPosition(const QPointF& point)
{
    present(SheetWindow::ownerFor(nullptr), point);
}

void AlertView::present(QWidget* owner, std::optional<QPointF> centre)
{
    if (m_window && !m_window->isPresented())
        m_window->setOwner(owner);
    if (!m_window) {
        // Made anew also when the window it first spoke for went and took this one with it.
        m_window = new SheetWindow(owner);
        m_window->setAttribute(Qt::WA_TranslucentBackground);
        // The view is made as the alert first shows: an alert that waits for its turn shows the texts it has
        // by then.
        connect(m_window, &SheetWindow::aboutToShow, this, &AlertView::load);
        connect(m_window, &SheetWindow::defaultRequested, this, [this] {
            if (LXButton* button = defaultBtn(); button == m_okBtn)
                ok(button);
            else
                cancel(button);
        });
        connect(m_window, &SheetWindow::cancelRequested, this, [this] { cancel(m_cancelBtn); });
        // Gone with the window it spoke for, the question is closed unanswered (its window, half destroyed
        // here, is left alone).
        connect(m_window, &QObject::destroyed, this, [this] {
            m_window.clear();
            if (!m_selfWhileShown)
                return;
            Q_EMIT closed();
            const std::shared_ptr<AlertView> self = std::move(m_selfWhileShown);
        });
        m_placed = false;
    }
    if (!m_placed) {
        m_centre = centre;
        // Placed as it first shows, when its window has found its own place on the screen.
        connect(m_window, &SheetWindow::aboutToShow, this, &AlertView::place, Qt::UniqueConnection);
    }
    m_window->setSubject(m_subject);
    m_window->setAbout(m_about);
    if (!m_selfWhileShown)
        m_selfWhileShown = shared_from_this();
    // The subject is told by an alert open or waiting already: this one ends as if answered.
    if (!m_window->present())
        close();
}

void AlertView::load()
{
    if (m_view || !m_window)
        return;
    loadView();
    m_window->setFixedSize(m_view->size());
    // Without a compositing window manager the transparent corners would show black; the shape keeps them
    // out either way.
    QPainterPath card;
    card.addRoundedRect(QRectF(m_window->rect()), AlertViewLayout::kCornerRadius, AlertViewLayout::kCornerRadius);
    m_window->setMask(QRegion(card.toFillPolygon().toPolygon()));
}

void AlertView::place()
{
    if (m_placed || !m_window)
        return;
    m_placed = true;
    const QWidget* owner = m_window->owner();
    const QSizeF viewSize(m_view->width(), m_view->height() - AlertViewLayout::kWindowExtraHeight);
    QRect frame;
    if (m_centre) {
        frame = toGlobalQt(AlertViewLayout::windowRect(*m_centre, viewSize));
    } else {
        const QRect screen = primaryScreenRect();
        const QRect over = owner ? owner->frameGeometry() : screen;
        frame = QRect(QPoint(0, 0), m_view->size());
        frame.moveCenter(over.center());
    }
    m_window->setGeometry(SheetWindow::keptInside(frame, SheetWindow::screenAreaOf(owner)));
}

void AlertView::ok(LXButton*)
{
    // The operation runs while the alert is still on screen.
    if (m_delegate && m_selector)
        m_selector(*this);
    close();
}

void AlertView::cancel(LXButton*)
{
    close();
}

void AlertView::close()
{
    if (m_window)
        m_window->dismiss();
    Q_EMIT closed();
    // An alert that nobody else keeps ends here, when this last statement lets go of it.
    const std::shared_ptr<AlertView> self = std::move(m_selfWhileShown);
}
