#include "sharing/YouTubeVideoUploadVC.h"

#include "platform/LocalizedString.h"
#include "sharing/YouTubeVideoUploadVCDelegate.h"
#include "sharing/YoutubeServerInterface.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

YouTubeVideoUploadVC::YouTubeVideoUploadVC(QObject* parent)
    : QObject(parent)
{
    loadView();
}

YouTubeVideoUploadVC::~YouTubeVideoUploadVC() = default;

void YouTubeVideoUploadVC::loadView()
{
    m_view = std::make_unique<QWidget>(nullptr, Qt::Window);
    m_view->setWindowTitle(LocalizedString(QStringLiteral("YoutubeUploadTitle")));
    m_view->installEventFilter(this);

    m_userNameTF = new QLineEdit(m_view.get());
    m_passWordTF = new QLineEdit(m_view.get());
    m_passWordTF->setEchoMode(QLineEdit::Password);
    m_titleTF = new QLineEdit(m_view.get());
    m_descriptionTV = new QPlainTextEdit(m_view.get());
    m_descriptionTV->setTabChangesFocus(true);
    m_descriptionTV->setFixedHeight(90);
    m_keyWordTF = new QLineEdit(m_view.get());
    m_warningLbl = new QLabel(m_view.get());
    m_warningLbl->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_uploadBtn = new QPushButton(LocalizedString(QStringLiteral("Upload")), m_view.get());
    m_uploadBtn->setDefault(true);
    m_cancelBtn = new QPushButton(LocalizedString(QStringLiteral("Cancel")), m_view.get());

    auto* form = new QFormLayout;
    form->addRow(LocalizedString(QStringLiteral("YoutubeAccount")), m_userNameTF);
    form->addRow(LocalizedString(QStringLiteral("Password")), m_passWordTF);
    form->addRow(LocalizedString(QStringLiteral("VideoTitle")), m_titleTF);
    form->addRow(LocalizedString(QStringLiteral("VideoDescription")), m_descriptionTV);
    form->addRow(LocalizedString(QStringLiteral("VideoKeywords")), m_keyWordTF);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_warningLbl, 1);
    buttons->addWidget(m_cancelBtn);
    buttons->addWidget(m_uploadBtn);
    auto* column = new QVBoxLayout(m_view.get());
    column->addLayout(form);
    column->addLayout(buttons);
    m_view->resize(460, m_view->sizeHint().height());

    for (QLineEdit* field : {m_userNameTF, m_passWordTF, m_titleTF, m_keyWordTF})
        connect(field, &QLineEdit::editingFinished, this, &YouTubeVideoUploadVC::updateUploadEnabled);
    connect(m_uploadBtn, &QPushButton::clicked, this, &YouTubeVideoUploadVC::upload);
    connect(m_cancelBtn, &QPushButton::clicked, this, &YouTubeVideoUploadVC::cancel);
}

bool YouTubeVideoUploadVC::eventFilter(QObject* watched, QEvent* event)
{
    // The window's close box is the Cancel button.
    if (watched == m_view.get() && event->type() == QEvent::Close && m_view->isVisible()) {
        event->accept();
        cancel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void YouTubeVideoUploadVC::updateUploadEnabled()
{
    m_uploadBtn->setEnabled(!m_userNameTF->text().isEmpty() && !m_passWordTF->text().isEmpty() &&
                            !m_titleTF->text().isEmpty());
    m_warningLbl->clear();
}

void YouTubeVideoUploadVC::upload()
{
    const QString userName = m_userNameTF->text();
    const QString password = m_passWordTF->text();
    m_warningLbl->clear();
    if (userName.isEmpty() || password.isEmpty()) {
        const char* key = userName.isEmpty() && password.isEmpty() ? "UserNameAndPasswordNeedAlert"
                          : userName.isEmpty()                     ? "UserNameNeedAlert"
                                                                   : "PasswordNeedAlert";
        m_warningLbl->setText(LocalizedString(QString::fromLatin1(key)));
        return;
    }
    m_view->hide();
    if (!m_youtube)
        m_youtube = new YoutubeServerInterface(this);
    m_youtube->loginWithID(userName, password, this,
                           [this](const AtomFeed&, const YoutubeServerInterface::Error& error) {
                               loginFinished(!error.isError());
                           });
}

void YouTubeVideoUploadVC::loginFinished(bool succeeded)
{
    if (!m_delegate)
        return;
    if (succeeded)
        m_delegate->youtubeVCLoginSuccess(this);
    else
        m_delegate->youtubeVCLoginFail(this);
}

void YouTubeVideoUploadVC::cancel()
{
    m_view->hide();
    if (m_delegate)
        m_delegate->youtubeVideoUploadVCDidCancel(this);
}

void YouTubeVideoUploadVC::uploadVideo(const QString& path)
{
    QFile file(path);
    if (!m_youtube || !file.open(QIODevice::ReadOnly)) {
        if (m_delegate)
            m_delegate->youtubeVideoUploadVCDidFail(this);
        return;
    }
    const QByteArray data = file.readAll();
    file.close();

    QString title = m_titleTF->text();
    if (QString(title).remove(u' ').isEmpty())
        title = QStringLiteral("Title");
    const QString description = m_descriptionTV->toPlainText() + QStringLiteral("\n\n") +
                                LocalizedString(QStringLiteral("ExtendDescription"));
    m_youtube->uploadVideoWithData(
        data, QFileInfo(path).fileName(), title, description, m_keyWordTF->text(), this,
        [this](qint64 sent, qint64 total) {
            // Nothing to tell until the size of the upload is known.
            if (m_delegate && total > 0)
                m_delegate->youtubeVideoUploadVCProcess(this, static_cast<float>(sent) / static_cast<float>(total));
        },
        [this](const AtomFeed& result, const YoutubeServerInterface::Error& error) {
            if (error.isError()) {
                if (m_delegate)
                    m_delegate->youtubeVideoUploadVCDidFail(this);
                return;
            }
            const QList<AtomFeed::Link> links = result.entries.constFirst().links;
            m_videoInfo = QStringLiteral("YouTube \n Video Link:") +
                          (links.isEmpty() ? QString() : links.constFirst().href);
            if (m_delegate)
                m_delegate->youtubeVideoUploadVCDidSuccess(this);
        });
}
