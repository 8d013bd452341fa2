#include "AtomFeeds.h"
#include "YoutubeFixture.h"

#include "platform/LocalizedString.h"
#include "sharing/YouTubeVideoUploadVC.h"
#include "sharing/YouTubeVideoUploadVCDelegate.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class RecordingDelegate : public YouTubeVideoUploadVCDelegate {
public:
    void youtubeVCLoginSuccess(YouTubeVideoUploadVC*) override { events.append(QStringLiteral("login")); }
    void youtubeVCLoginFail(YouTubeVideoUploadVC*) override { events.append(QStringLiteral("loginFail")); }
    void youtubeVideoUploadVCDidSuccess(YouTubeVideoUploadVC*) override { events.append(QStringLiteral("done")); }
    void youtubeVideoUploadVCProcess(YouTubeVideoUploadVC*, float progress) override { progresses.append(progress); }
    void youtubeVideoUploadVCDidFail(YouTubeVideoUploadVC*) override { events.append(QStringLiteral("fail")); }
    void youtubeVideoUploadVCDidCancel(YouTubeVideoUploadVC*) override { events.append(QStringLiteral("cancel")); }

    QStringList events;
    QList<float> progresses;
};

class YouTubeVideoUploadVCTest : public YoutubeFixture {
protected:
    YouTubeVideoUploadVCTest()
    {
        dialog.setDelegate(&delegate);
        dialog.view()->show();
    }

    void fill(const QString& user, const QString& password, const QString& title = QStringLiteral("Walk"))
    {
        dialog.userNameTF()->setText(user);
        dialog.passWordTF()->setText(password);
        dialog.titleTF()->setText(title);
    }

    QString movie()
    {
        const QString path = folder.filePath(QStringLiteral("movie.mov"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(50000, 'v'));
        return path;
    }

    QTemporaryDir folder;
    RecordingDelegate delegate;
    YouTubeVideoUploadVC dialog;
};

TEST_F(YouTubeVideoUploadVCTest, AMissingAccountFieldIsToldAndNothingIsSent)
{
    struct Case {
        const char* user;
        const char* password;
        const char* warning;
    };
    const Case cases[] = {
        {"", "", "UserNameAndPasswordNeedAlert"},
        {"", "pw", "UserNameNeedAlert"},
        {"ann", "", "PasswordNeedAlert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        fill(QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        dialog.uploadBtn()->click();
        EXPECT_EQ(dialog.warningLbl()->text(), LocalizedString(QString::fromLatin1(c.warning)));
        EXPECT_TRUE(dialog.view()->isVisible());
    }
    // Spaces are text.
    fill(QStringLiteral(" "), QStringLiteral(" "));
    dialog.uploadBtn()->click();
    EXPECT_FALSE(dialog.view()->isVisible());
    EXPECT_TRUE(dialog.warningLbl()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
    EXPECT_TRUE(delegate.progresses.isEmpty());
}

TEST_F(YouTubeVideoUploadVCTest, UploadIsOfferedOnlyWithAccountPasswordAndTitle)
{
    fill(QStringLiteral("ann"), QStringLiteral("pw"), QString());
    dialog.updateUploadEnabled();
    EXPECT_FALSE(dialog.uploadBtn()->isEnabled());
    dialog.titleTF()->setText(QStringLiteral("Walk"));
    dialog.updateUploadEnabled();
    EXPECT_TRUE(dialog.uploadBtn()->isEnabled());
}

TEST_F(YouTubeVideoUploadVCTest, CancelAndTheCloseBoxBothCancel)
{
    dialog.cancelBtn()->click();
    EXPECT_FALSE(dialog.view()->isVisible());
    dialog.view()->show();
    dialog.view()->close();
    EXPECT_FALSE(dialog.view()->isVisible());
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("cancel"), QStringLiteral("cancel")}));
    EXPECT_EQ(server.requests().size(), 0);
}

TEST_F(YouTubeVideoUploadVCTest, AFailedSignInLeavesTheDialogHiddenWithItsFields)
{
    server.setReply(QStringLiteral("/accounts/ClientLogin"), answer(403, "Error=BadAuthentication\n"));
    fill(QStringLiteral("ann"), QStringLiteral("wrong"));
    dialog.uploadBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("loginFail")}));
    EXPECT_FALSE(dialog.view()->isVisible());
    EXPECT_EQ(dialog.userNameTF()->text(), QStringLiteral("ann"));
}

TEST_F(YouTubeVideoUploadVCTest, TheUploadCarriesTheFieldsAndReportsProgressAndTheLink)
{
    server.setReply(QStringLiteral("/feeds/api/users/default/uploads"),
                    answer(201, AtomFeeds::standalone(AtomFeeds::fullEntry())));
    fill(QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("   "));
    dialog.keyWordTF()->setText(QStringLiteral("walk,run"));
    dialog.uploadBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
    ASSERT_EQ(delegate.events, QStringList({QStringLiteral("login")}));

    const QString path = movie();
    dialog.uploadVideo(path);
    // The movie was read: the owner may delete it now.
    EXPECT_TRUE(QFile::remove(path));
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 2; }));
    EXPECT_EQ(delegate.events.constLast(), QStringLiteral("done"));
    ASSERT_FALSE(delegate.progresses.isEmpty());
    EXPECT_FLOAT_EQ(delegate.progresses.constLast(), 1.0f);
    EXPECT_EQ(dialog.videoInfo(), QStringLiteral("YouTube \n Video Link:https://www.youtube.com/watch?v=Xy_12-ab"));

    const QByteArray body = server.requests().constLast().body;
    EXPECT_TRUE(body.contains("<media:title type=\"plain\">Title</media:title>"));
    EXPECT_TRUE(body.contains("<media:description type=\"plain\">\n\n" +
                              LocalizedString(QStringLiteral("ExtendDescription")).toUtf8() + "</media:description>"));
    EXPECT_TRUE(body.contains("<media:keywords>walk, run</media:keywords>"));
}

TEST_F(YouTubeVideoUploadVCTest, UploadFailuresReachTheDelegate)
{
    // Not signed in yet, then a file that is not there, then the service refusing.
    dialog.uploadVideo(movie());
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("fail")}));
    fill(QStringLiteral("ann"), QStringLiteral("pw"));
    dialog.uploadBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 2; }));
    dialog.uploadVideo(folder.filePath(QStringLiteral("none.mov")));
    EXPECT_EQ(delegate.events.constLast(), QStringLiteral("fail"));
    server.setReply(QStringLiteral("/feeds/api/users/default/uploads"), answer(500, "busy"));
    dialog.uploadVideo(movie());
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 4; }));
    EXPECT_EQ(delegate.events.constLast(), QStringLiteral("fail"));
}

}  // namespace
