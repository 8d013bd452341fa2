/*
 * Builds a fixed-size dialog that collects an account, a password and a video's title, description
 * and keywords, then signs in and uploads a movie file through YoutubeServerInterface. upload()
 * checks the account fields, hides the dialog, creates the service object on first use and starts
 * the sign-in. loginFinished() records the error and tells the delegate. The owner then calls
 * uploadVideo() with a file path, and progress and the outcome go back to the delegate. An event
 * filter on the window and the help button turns the close box into cancel() and shows or hides
 * the floating hint.
 */
#include "sharing/YouTubeVideoUploadVC.h"

#include "panels/AlertView.h"
#include "platform/LocalizedString.h"
#include "platform/Resources.h"
#include "sharing/BrowserOpener.h"
#include "sharing/YouTubeVideoUploadVCDelegate.h"
#include "sharing/YoutubeServerInterface.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lower bound on the dialog's width. The hint's width is also capped at this width less 20.
constexpr int kDialogWidth = 460;
constexpr int kHintWidth = 280;
// Lines kept for the warning whether or not one shows: the longest wraps onto a second line in some fonts.
constexpr int kWarningLines = 2;

}  // namespace

// The whole widget tree is built here, so view() and every field accessor return live widgets as
// soon as construction ends.
YouTubeVideoUploadVC::YouTubeVideoUploadVC(QObject* parent)
    : QObject(parent)
{
    loadView();
}

YouTubeVideoUploadVC::~YouTubeVideoUploadVC() = default;

void YouTubeVideoUploadVC::loadView()
{
    // A dialog of a fixed size: its frame offers only closing, neither minimising nor maximising.
    m_view = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowCloseButtonHint);
    m_view->setWindowTitle(LocalizedString(QStringLiteral("YoutubeUploadTitle")));
    // The same filter also watches the help button (below), so eventFilter() tells the two apart
    // by `watched`.
    m_view->installEventFilter(this);

    m_userNameTF = new QLineEdit(m_view.get());
    m_helpBtn = new QPushButton(QStringLiteral("?"), m_view.get());
    // A square button: its width is set to its own hinted height.
    m_helpBtn->setFixedWidth(m_helpBtn->sizeHint().height());
    m_helpBtn->setAccessibleName(LocalizedString(QStringLiteral("YoutubeIDHelp")));
    m_helpBtn->installEventFilter(this);
    m_passWordTF = new QLineEdit(m_view.get());
    m_passWordTF->setEchoMode(QLineEdit::Password);
    m_titleTF = new QLineEdit(m_view.get());
    m_descriptionTV = new QPlainTextEdit(m_view.get());
    m_descriptionTV->setTabChangesFocus(true);
    // A fixed height keeps the description box from growing the window's fixed size.
    m_descriptionTV->setFixedHeight(90);
    m_keyWordTF = new QLineEdit(m_view.get());
    m_warningLbl = new QLabel(m_view.get());
    m_warningLbl->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_warningLbl->setWordWrap(true);
    m_warningLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reserves room for two lines of the label's font, so setting or clearing a warning never
    // changes the window's height. For example, a line spacing of 16 px gives a 32 px label.
    m_warningLbl->setFixedHeight(kWarningLines * m_warningLbl->fontMetrics().lineSpacing());
    m_uploadBtn = new QPushButton(LocalizedString(QStringLiteral("Upload")), m_view.get());
    m_uploadBtn->setDefault(true);
    m_cancelBtn = new QPushButton(LocalizedString(QStringLiteral("Cancel")), m_view.get());

    auto* account = new QHBoxLayout;
    account->addWidget(m_userNameTF, 1);
    account->addWidget(m_helpBtn);
    auto* form = new QFormLayout;
    form->addRow(LocalizedString(QStringLiteral("YoutubeAccount")), account);
    form->addRow(LocalizedString(QStringLiteral("Password")), m_passWordTF);
    form->addRow(LocalizedString(QStringLiteral("VideoTitle")), m_titleTF);
    form->addRow(LocalizedString(QStringLiteral("VideoDescription")), m_descriptionTV);
    form->addRow(LocalizedString(QStringLiteral("VideoKeywords")), m_keyWordTF);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelBtn);
    buttons->addWidget(m_uploadBtn);
    auto* column = new QVBoxLayout(m_view.get());
    column->addLayout(form);
    column->addWidget(m_warningLbl);
    column->addLayout(buttons);
    m_view->setMinimumWidth(kDialogWidth);
    // Fixed after the layout is complete, at the layout's hinted height and at least kDialogWidth
    // wide. For example, a hint width of 430 gives 460, and a hint width of 500 gives 500.
    m_view->setFixedSize(std::max(kDialogWidth, m_view->sizeHint().width()), m_view->sizeHint().height());

    // The hint floats over the form beside its button, outside the layout: showing it moves nothing.
    m_whatYoutubeID = new QLabel(LocalizedString(QStringLiteral("YoutubeIDHint")), m_view.get());
    m_whatYoutubeID->setWordWrap(true);
    // The hint is at most kHintWidth wide and never wider than the dialog less 20 px.
    m_whatYoutubeID->setFixedWidth(std::min(kHintWidth, m_view->width() - 20));
    m_whatYoutubeID->setStyleSheet(QStringLiteral(
        "QLabel { background: #fffbe6; color: #3e2a1a; border: 1px solid #b89a5a; border-radius: 4px; padding: 6px; }"));
    // Clicks and hovering pass through the hint to the form beneath it, so it never captures the
    // pointer.
    m_whatYoutubeID->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_whatYoutubeID->hide();

    // Also while typing: a password typed last would otherwise leave Upload off until the field is left, and a
    // press on the disabled button does not leave it.
    for (QLineEdit* field : {m_userNameTF, m_passWordTF, m_titleTF, m_keyWordTF}) {
        connect(field, &QLineEdit::editingFinished, this, &YouTubeVideoUploadVC::updateUploadEnabled);
        connect(field, &QLineEdit::textEdited, this, &YouTubeVideoUploadVC::updateUploadEnabled);
    }
    connect(m_uploadBtn, &QPushButton::clicked, this, &YouTubeVideoUploadVC::upload);
    connect(m_cancelBtn, &QPushButton::clicked, this, &YouTubeVideoUploadVC::cancel);
    connect(m_helpBtn, &QPushButton::clicked, this, &YouTubeVideoUploadVC::youtubeIDSetting);
}

bool YouTubeVideoUploadVC::eventFilter(QObject* watched, QEvent* event)
{
    // The window's close box is the Cancel button.
    if (watched == m_view.get() && event->type() == QEvent::Close && m_view->isVisible()) {
        event->accept();
        cancel();
        return true;
    }
    // The hint tells what the help button is about while the pointer or the keyboard is on it.
    if (watched == m_helpBtn) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn)
            setHintShown(true);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::FocusOut)
            setHintShown(m_helpBtn->underMouse() || m_helpBtn->hasFocus());
    }
    // Events are always passed on, so the button still gets its own hover and focus handling.
    return QObject::eventFilter(watched, event);
}

void YouTubeVideoUploadVC::setHintShown(bool shown)
{
    if (!shown) {
        m_whatYoutubeID->hide();
        return;
    }
    // The size is computed before placing, so the width used below is current. The hint's right
    // edge lines up with the button's: a button ending at x 440 with a 280 px hint gives x 160,
    // while a button ending at 200 gives a negative x, which is clamped to 8.
    m_whatYoutubeID->adjustSize();
    const QRect button = m_helpBtn->geometry();
    const int x = std::max(8, button.right() - m_whatYoutubeID->width());
    m_whatYoutubeID->move(x, button.bottom() + 4);
    // Raised above the form's widgets because the hint overlaps them and sits outside the layout.
    m_whatYoutubeID->raise();
    m_whatYoutubeID->show();
}

void YouTubeVideoUploadVC::updateUploadEnabled()
{
    // Description and keywords are optional and never affect the button.
    m_uploadBtn->setEnabled(!m_userNameTF->text().isEmpty() && !m_passWordTF->text().isEmpty() &&
                            !m_titleTF->text().isEmpty());
    // Any edit removes the hint and the last warning, so neither outlives the input it was about.
    setHintShown(false);
    m_warningLbl->clear();
}

void YouTubeVideoUploadVC::upload()
{
    const QString userName = m_userNameTF->text();
    const QString password = m_passWordTF->text();
    m_warningLbl->clear();
    setHintShown(false);
    // Title is not checked here. An empty title is replaced in uploadVideo() instead.
    if (userName.isEmpty() || password.isEmpty()) {
        // Picks the warning text: both fields empty gives the combined message, otherwise the
        // message names the one field that is missing.
        const char* key = userName.isEmpty() && password.isEmpty() ? "UserNameAndPasswordNeedAlert"
                          : userName.isEmpty()                     ? "UserNameNeedAlert"
                                                                   : "PasswordNeedAlert";
        m_warningLbl->setText(LocalizedString(QString::fromLatin1(key)));
        return;
    }
    // The dialog is hidden before the sign-in begins and is not shown again here, even on failure.
    m_view->hide();
    // Created only once and then reused by later uploads. Its presence is what uploadVideo()
    // checks.
    if (!m_youtube)
        m_youtube = new YoutubeServerInterface(this);
    // Cleared so that loginError() never reports a previous attempt's failure while this one runs.
    m_loginError = {};
    if (m_delegate)
        m_delegate->youtubeVCLoginDidBegin(this);
    // The returned feed is ignored. Only the error decides the outcome.
    m_youtube->loginWithID(userName, password, this,
                           [this](const AtomFeed&, const YoutubeServiceError& error) { loginFinished(error); });
}

void YouTubeVideoUploadVC::loginFinished(const YoutubeServiceError& error)
{
    // Stored before the delegate check, so loginError() is up to date inside the delegate's
    // handlers and even when no delegate is set.
    m_loginError = error;
    if (!m_delegate)
        return;
    if (!error.isError())
        m_delegate->youtubeVCLoginSuccess(this);
    else
        m_delegate->youtubeVCLoginFail(this);
}

void YouTubeVideoUploadVC::cancel()
{
    // The fields keep their text, so a later showing of the dialog starts from the same input.
    m_view->hide();
    if (m_delegate)
        m_delegate->youtubeVideoUploadVCDidCancel(this);
}

void YouTubeVideoUploadVC::youtubeIDSetting()
{
    // Opened where it is installed: a copy in the user's documents could open someone else's file of that name.
    const QString document = Resources::path(QString::fromLatin1(kHelpDocument));
    // An empty path means the resource was not found. Both that case and a failed open fall
    // through to the alert.
    if (!document.isEmpty() && BrowserOpener::open(QUrl::fromLocalFile(document)))
        return;
    AlertView::alertViewWithTitle(LocalizedString(QStringLiteral("Warning")),
                                  LocalizedString(QStringLiteral("HelpNotOpenedAlert")),
                                  LocalizedString(QStringLiteral("OK")), QString(), nullptr, {})
        ->showOverWindow(m_view.get());
}

void YouTubeVideoUploadVC::uploadVideo(const QString& path)
{
    // Without a service object, upload() never reached the sign-in, so failure is reported at once
    // and nothing is sent.
    if (!m_youtube) {
        if (m_delegate)
            m_delegate->youtubeVideoUploadVCDidFail(this);
        return;
    }
    QString title = m_titleTF->text();
    // A title made only of spaces is replaced: "   " becomes "Title". Only spaces are removed for
    // the check, not other whitespace.
    if (QString(title).remove(u' ').isEmpty())
        title = QStringLiteral("Title");
    // The user's text always gets two line breaks and the localized extra description appended,
    // even when the box is empty.
    const QString description = m_descriptionTV->toPlainText() + QStringLiteral("\n\n") +
                                LocalizedString(QStringLiteral("ExtendDescription"));
    m_youtube->uploadVideo(
        path, title, description, m_keyWordTF->text(), this,
        [this](qint64 sent, qint64 total) {
            // Nothing to tell until the size of the upload is known.
            if (m_delegate && total > 0)
                m_delegate->youtubeVideoUploadVCProcess(this, static_cast<float>(sent) / static_cast<float>(total));
        },
        [this](const AtomFeed& result, const YoutubeServiceError& error) {
            // On failure, m_videoInfo keeps the previous successful upload's text.
            if (error.isError()) {
                if (m_delegate)
                    m_delegate->youtubeVideoUploadVCDidFail(this);
                return;
            }
            // The link comes from the first entry's first link. With no links, the text ends after
            // its prefix.
            const QList<AtomFeed::Link> links = result.entries.constFirst().links;
            m_videoInfo = QStringLiteral("YouTube \n Video Link:") +
                          (links.isEmpty() ? QString() : links.constFirst().href);
            if (m_delegate)
                m_delegate->youtubeVideoUploadVCDidSuccess(this);
        });
}
