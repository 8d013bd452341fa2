#pragma once

#include "sharing/YoutubeServiceTicketManager.h"

#include <QObject>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class YouTubeVideoUploadVCDelegate;
class YoutubeServerInterface;

// The dialog that uploads the animation to the video service: account name and password, the video's
// title, description and keywords, Upload and Cancel, and a help button beside the account with its hint.
// Upload checks the account fields, hides the dialog and signs in through the dialog's own wrapper; the
// delegate then renders the movie and hands its path to uploadVideo, and hears of progress and outcome.
// Closing the window cancels like the Cancel button. The dialog keeps its fields between uses; the password
// stays in memory only.
//
// The window keeps one size: a warning has a line of its own and the hint floats over the form, so no button
// ever moves under the pointer. Main thread only.
class YouTubeVideoUploadVC : public QObject {
    Q_OBJECT
public:
    // The help document about video-service accounts among the installed resources.
    static constexpr const char* kHelpDocument = "YoutubeIDSetting.pdf";

    explicit YouTubeVideoUploadVC(QObject* parent = nullptr);
    ~YouTubeVideoUploadVC() override;

    // The dialog's window.
    QWidget* view() const { return m_view.get(); }
    void setDelegate(YouTubeVideoUploadVCDelegate* delegate) { m_delegate = delegate; }

    // The Upload and Cancel buttons.
    void upload();
    void cancel();
    // The help button: opens the help document about accounts where it is installed, in the desktop's viewer
    // (BrowserOpener); an alert over the dialog says so when it cannot be opened.
    void youtubeIDSetting();
    // Uploads the movie at `path` with the fields' metadata through the session signed in by upload(). The
    // file is read whole before this returns, so the caller may delete it at once.
    void uploadVideo(const QString& path);

    // Upload is enabled exactly when account, password and title are filled; run as a field is typed in and when
    // its editing ends.
    void updateUploadEnabled();

    YoutubeServerInterface* youtube() const { return m_youtube; }
    // Why the last sign-in failed (its code tells a service that cannot be reached from a refused account);
    // no error after one that succeeded.
    YoutubeServiceError loginError() const { return m_loginError; }
    // "YouTube", a line break and the link of the last upload that succeeded.
    QString videoInfo() const { return m_videoInfo; }

    QLineEdit* userNameTF() const { return m_userNameTF; }
    QLineEdit* passWordTF() const { return m_passWordTF; }
    QLineEdit* keyWordTF() const { return m_keyWordTF; }
    QLineEdit* titleTF() const { return m_titleTF; }
    QPlainTextEdit* descriptionTV() const { return m_descriptionTV; }
    QPushButton* uploadBtn() const { return m_uploadBtn; }
    QPushButton* cancelBtn() const { return m_cancelBtn; }
    QPushButton* helpBtn() const { return m_helpBtn; }
    QLabel* whatYoutubeID() const { return m_whatYoutubeID; }
    QLabel* warningLbl() const { return m_warningLbl; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadView();
    void loginFinished(const YoutubeServiceError& error);
    void setHintShown(bool shown);

    std::unique_ptr<QWidget> m_view;
    QLineEdit* m_userNameTF = nullptr;
    QLineEdit* m_passWordTF = nullptr;
    QLineEdit* m_keyWordTF = nullptr;
    QLineEdit* m_titleTF = nullptr;
    QPlainTextEdit* m_descriptionTV = nullptr;
    QPushButton* m_uploadBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QPushButton* m_helpBtn = nullptr;
    QLabel* m_whatYoutubeID = nullptr;
    QLabel* m_warningLbl = nullptr;
    YoutubeServerInterface* m_youtube = nullptr;  // made at the first upload, owned as a child
    YoutubeServiceError m_loginError;
    QString m_videoInfo;
    YouTubeVideoUploadVCDelegate* m_delegate = nullptr;
};
