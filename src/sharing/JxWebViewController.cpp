/*
 * Runs the browser sign-in in three steps. startLogin opens a loopback listener, makes a random
 * state, opens the authorisation address in the browser with the listener's address and the state
 * added, and shows the waiting window. Each connection is read until its header ends: a request
 * without a query gets the page that turns the address's "#" part into a query, and the request
 * that follows, if its state matches, carries the token, expiry and error to
 * JxFacebook::setAccessToken. stop drops the listener and clears the state, so once a sign-in has
 * finished or been given up, any late request gets a 400.
 */
#include "sharing/JxWebViewController.h"

#include "platform/SocketListener.h"
#include "platform/SocketStream.h"
#include "sharing/BrowserOpener.h"
#include "sharing/JxFacebook.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// A request line and headers longer than this are no redirect of ours.
constexpr qsizetype kMaxRequestBytes = 16 * 1024;

// The network puts the token after "#", which a browser keeps to itself: this page hands it back to the
// listener as a query.
const QByteArray kForwardFragmentPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Peltra</title></head><body><p id=\"m\">Signing in"
    "&hellip;</p><script>if (location.hash.length > 1) { location.replace(location.pathname + '?' + "
    "location.hash.substring(1)); } else { document.getElementById('m').textContent = 'The sign-in did not "
    "finish. You can close this page.'; }</script></body></html>";

// Wraps one sentence in the same bare HTML page as the forwarding page. The text goes in
// unescaped; every caller here passes a fixed sentence.
QByteArray page(const char* text)
{
    return QByteArray("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Peltra</title></head><body><p>") +
           text + "</p></body></html>";
}

}  // namespace

// The window has no parent widget and is owned through the unique_ptr, so it goes with this
// controller. The event filter lets its close box run cancel.
JxWebViewController::JxWebViewController(JxFacebook* parent)
    : QObject(parent)
    , m_parent(parent)
    , m_window(std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowStaysOnTopHint))
{
    m_window->setWindowTitle(QStringLiteral("Login Facebook"));
    m_window->installEventFilter(this);
    auto* column = new QVBoxLayout(m_window.get());
    auto* note = new QLabel(tr("Sign in to Facebook in your web browser.\nPeltra continues when you are done."),
                            m_window.get());
    column->addWidget(note);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), m_window.get());
    column->addWidget(m_cancelButton, 0, Qt::AlignRight);
    QObject::connect(m_cancelButton, &QPushButton::clicked, this, &JxWebViewController::cancel);
}

JxWebViewController::~JxWebViewController() = default;

QUrl JxWebViewController::redirectUri() const
{
    // Before a listener exists this reads port 0. startLogin calls it only after listenLoopback
    // succeeded, so the address it sends always has the real port.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_listener ? m_listener->port() : 0));
}

JxWebViewController::LoginStart JxWebViewController::startLogin(QUrl authorizeUrl)
{
    // Stopping first lets a second sign-in replace the earlier listener and state, so an answer to
    // the earlier one fails the state check.
    stop();
    m_listener = SocketListener::listenLoopback();
    if (!m_listener)
        return LoginStart::NoListener;
    QObject::connect(m_listener.get(), &SocketListener::newConnection, this, &JxWebViewController::accept);
    // Two 64-bit random numbers written in base 36 give at most 13 characters each, so the state
    // has up to 26.
    m_state = QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
              QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    QUrlQuery query(authorizeUrl);
    query.addQueryItem(QStringLiteral("redirect_uri"),
                       QString::fromLatin1(QUrl::toPercentEncoding(redirectUri().toString())));
    query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(m_state));
    authorizeUrl.setQuery(query);
    // When no browser opens, the listener just made is dropped and the window has not been shown,
    // so nothing stays open.
    if (!BrowserOpener::open(authorizeUrl)) {
        stop();
        return LoginStart::NoBrowser;
    }
    m_window->adjustSize();
    m_window->show();
    m_window->raise();
    return LoginStart::Started;
}

void JxWebViewController::cancel()
{
    stop();
    m_window->hide();
    m_parent->didDismissUI();
}

bool JxWebViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A close of the showing window is swallowed and handled as Cancel. A close when the window is
    // already hidden, after readFrom or cancel hid it, passes on without telling the client a
    // second time.
    if (watched == m_window.get() && event->type() == QEvent::Close && m_window->isVisible()) {
        event->accept();
        cancel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void JxWebViewController::stop()
{
    m_listener.reset();
    m_state.clear();
}

void JxWebViewController::accept()
{
    // Takes every waiting connection. Each socket becomes this controller's child, so it lives no
    // longer than the controller, and it deletes itself once the peer disconnects.
    while (std::unique_ptr<SocketStream> accepted = m_listener->nextPendingConnection()) {
        SocketStream* const socket = accepted.release();
        socket->setParent(this);
        QObject::connect(socket, &SocketStream::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &SocketStream::readyRead, this, [this, socket] { readFrom(socket); });
    }
}

void JxWebViewController::respond(SocketStream* socket, int status, const QByteArray& html)
{
    // With an exact Content-Length, "Connection: close" and a disconnect after the write, each
    // connection serves one request. Only 200 and 400 are passed here, so any other status is
    // labelled Bad Request.
    socket->write("HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Bad Request") +
                  "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nContent-Length: " +
                  QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n" + html);
    socket->disconnectFromHost();
}

void JxWebViewController::readFrom(SocketStream* socket)
{
    // The bytes of an unfinished header are kept on the socket as its "received" property between
    // readyRead signals, so a request split over several packets is read whole.
    QByteArray request = socket->property("received").toByteArray() + socket->readAll();
    if (request.size() > kMaxRequestBytes) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (!request.contains("\r\n\r\n")) {
        socket->setProperty("received", request);
        return;
    }
    // A line such as "GET /?state=abc&access_token=xyz HTTP/1.1" splits into exactly three parts.
    // Any other shape, a method other than GET, or no sign-in in progress (state cleared) gets a
    // 400.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    if (line.size() != 3 || line[0] != "GET" || m_state.isEmpty()) {
        respond(socket, 400, page("This is not a sign-in of Peltra."));
        return;
    }
    const QString target = QString::fromLatin1(line[1]);
    // On the first visit the token sits after "#", which the browser does not send, so the target
    // has no "?". The forwarding page then reloads the same path with that part as the query.
    if (!target.contains(u'?')) {
        respond(socket, 200, kForwardFragmentPage);
        return;
    }
    // A redirect with no state compares an empty value against the non-empty current state and is
    // refused.
    if (extractParameter(QStringLiteral("state="), target).value_or(QString()).toLatin1() != m_state) {
        respond(socket, 400, page("This page does not belong to the sign-in in progress."));
        return;
    }
    const auto decoded = [&target](const char* name) {
        const std::optional<QString> value = extractParameter(QString::fromLatin1(name), target);
        return value ? std::optional<QString>(QUrl::fromPercentEncoding(value->toLatin1())) : std::nullopt;
    };
    const std::optional<QString> token = decoded("access_token=");
    respond(socket, 200,
            token ? page("You are signed in. You can close this page and go back to Peltra.")
                  : page("The sign-in did not succeed. You can close this page."));
    // The listener stops and the state clears before the client hears, so a reload of this page
    // gets a 400. Without access_token the client receives an empty token together with the error
    // description.
    stop();
    m_window->hide();
    m_parent->setAccessToken(token.value_or(QString()), decoded("expires_in=").value_or(QString()).toDouble(),
                             m_permissions, decoded("error_description=").value_or(QString()));
}

std::optional<QString> JxWebViewController::extractParameter(const QString& name, const QString& url)
{
    // For "/?state=ab&access_token=x%2By" and the name "access_token=", start is 11 and the result
    // is "x%2By". The last item has no "&" after it, so its value runs to the end.
    const qsizetype start = url.indexOf(name, 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + name.size();
    const qsizetype end = url.indexOf(u'&', from);
    return url.mid(from, end < 0 ? -1 : end - from);
}
