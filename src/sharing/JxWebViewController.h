#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class JxFacebook;
class QPushButton;
class QWidget;
class SocketListener;
class SocketStream;

// The social network's sign-in without a web engine: the authorisation page opens in the user's browser,
// and the network's redirect comes back to a listener on 127.0.0.1 that only this sign-in knows. A small
// window ("Login Facebook") waits meanwhile; its Cancel button and its close box give the sign-in up. A
// redirect counts only when it carries the random state this sign-in sent; the token in it goes to the
// client and nowhere else. Main thread only.
class JxWebViewController : public QObject {
    Q_OBJECT
public:
    // How a sign-in began.
    enum class LoginStart { Started, NoListener, NoBrowser };

    explicit JxWebViewController(JxFacebook* parent);
    ~JxWebViewController() override;

    QString permissions() const { return m_permissions; }
    void setPermissions(const QString& permissions) { m_permissions = permissions; }

    // Listens on a fresh loopback port with a fresh state, opens `authorizeUrl` with "redirect_uri" and
    // "state" added in the user's browser (BrowserOpener), and shows the waiting window. Without a port or a
    // browser nothing is left running and no window shows.
    LoginStart startLogin(QUrl authorizeUrl);
    // The Cancel button and the close box: the client hears of it, the window goes and the listener stops.
    void cancel();

    QWidget* window() const { return m_window.get(); }
    QUrl redirectUri() const;
    bool isListening() const { return m_listener != nullptr; }

    // The value after the first case-insensitive occurrence of `name` (with its "=") up to the next "&";
    // empty when the name does not occur.
    static std::optional<QString> extractParameter(const QString& name, const QString& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accept();
    void readFrom(SocketStream* socket);
    void respond(SocketStream* socket, int status, const QByteArray& html);
    void stop();

    JxFacebook* m_parent;
    QString m_permissions;
    QByteArray m_state;
    std::unique_ptr<SocketListener> m_listener;
    std::unique_ptr<QWidget> m_window;
    QPushButton* m_cancelButton = nullptr;
};
