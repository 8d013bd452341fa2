/*
 * Drives the upload dialog as a user would and checks what it shows and what it tells its
 * delegate. The fixture builds on the loopback service of YoutubeFixture, gives the dialog a
 * delegate that records each callback as a word, and shows the dialog's window. Tests then either
 * press buttons directly or send pointer and key events through the window system. Sign-in and
 * upload answers arrive later from the event loop, so tests wait with waitUntil on the number of
 * recorded events before comparing the whole list in order.
 */
#include "AtomFeeds.h"
#include "YoutubeFixture.h"

#include "panels/LXButton.h"
#include "platform/LocalizedString.h"
#include "platform/Resources.h"
#include "sharing/BrowserOpener.h"
#include "sharing/YouTubeVideoUploadVC.h"
#include "sharing/YouTubeVideoUploadVCDelegate.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

// Records each delegate callback as a word in events, in arrival order, so a test can compare a
// whole sequence such as begin, login, done in one check.
class RecordingDelegate : public YouTubeVideoUploadVCDelegate {
public:
    void youtubeVCLoginDidBegin(YouTubeVideoUploadVC*) override { events.append(QStringLiteral("begin")); }
    void youtubeVCLoginSuccess(YouTubeVideoUploadVC*) override { events.append(QStringLiteral("login")); }
    void youtubeVCLoginFail(YouTubeVideoUploadVC*) override { events.append(QStringLiteral("loginFail")); }
    void youtubeVideoUploadVCDidSuccess(YouTubeVideoUploadVC*) override { events.append(QStringLiteral("done")); }
    // Progress goes to its own list because it may come any number of times; keeping it out of
    // events keeps the event counts that tests wait on fixed.
    void youtubeVideoUploadVCProcess(YouTubeVideoUploadVC*, float progress) override { progresses.append(progress); }
    void youtubeVideoUploadVCDidFail(YouTubeVideoUploadVC*) override { events.append(QStringLiteral("fail")); }
    void youtubeVideoUploadVCDidCancel(YouTubeVideoUploadVC*) override { events.append(QStringLiteral("cancel")); }

    QStringList events;
    QList<float> progresses;
};

class YouTubeVideoUploadVCTest : public YoutubeFixture {
protected:
    // The base constructor runs before the dialog member is built, so the loopback server and the
    // service addresses in Settings are already in place when the dialog exists.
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

    // Writes 50000 bytes to movie.mov in the test's temporary folder and returns the path;
    // WriteOnly truncates, so each call leaves the same file.
    QString movie()
    {
        const QString path = folder.filePath(QStringLiteral("movie.mov"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(50000, 'v'));
        return path;
    }

    // The pointer at `point` of the dialog's window, through the window system: the window finds the widget
    // under it and tells widgets that the pointer entered or left them.
    void moveTo(QPoint point) { QTest::mouseMove(dialog.view()->windowHandle(), point); }
    // The click lands on whatever widget the window finds at point, so a widget that moved or was
    // covered would not receive it.
    void clickAt(QPoint point) { QTest::mouseClick(dialog.view()->windowHandle(), Qt::LeftButton, {}, point); }
    // Keys through the window system, to the widget that has the focus.
    void typeText(const char* text)
    {
        for (const char* key = text; *key; ++key)
            QTest::keyClick(dialog.view()->windowHandle(), *key);
    }
    // Centre of the widget in its top-level window's coordinates, which moveTo and clickAt take: a
    // 100 by 30 widget at (10, 20) has rect().center() (49, 14), giving (59, 34).
    static QPoint centreOf(const QWidget* widget) { return widget->mapTo(widget->window(), widget->rect().center()); }
    static QRect frameIn(const QWidget* widget) { return QRect(widget->mapTo(widget->window(), QPoint()), widget->size()); }

    // Members are destroyed in reverse order, so dialog goes before the delegate it points to, and
    // the temporary folder with its movie goes last.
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
    // fill overwrites all three fields in each case, so a case never inherits the text of the one
    // before.
    const Case cases[] = {
        {"", "", "UserNameAndPasswordNeedAlert"},
        {"", "pw", "UserNameNeedAlert"},
        {"ann", "", "PasswordNeedAlert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        fill(QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        dialog.uploadBtn()->click();
        // The label holds the localized text for the key, not the key itself, and the dialog stays
        // open for another try.
        EXPECT_EQ(dialog.warningLbl()->text(), LocalizedString(QString::fromLatin1(c.warning)));
        EXPECT_TRUE(dialog.view()->isVisible());
    }
    // Spaces are text.
    fill(QStringLiteral(" "), QStringLiteral(" "));
    // Single spaces pass the empty checks, so the dialog hides and signs in; the fixture's sign-in
    // reply accepts any account, giving begin then login, and no progress since nothing was
    // uploaded.
    dialog.uploadBtn()->click();
    EXPECT_FALSE(dialog.view()->isVisible());
    EXPECT_TRUE(dialog.warningLbl()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 2; }));
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("begin"), QStringLiteral("login")}));
    EXPECT_TRUE(delegate.progresses.isEmpty());
}

TEST_F(YouTubeVideoUploadVCTest, TheButtonsStayUnderThePointerWhenAWarningShows)
{
    const QSize size = dialog.view()->size();
    const QRect upload = frameIn(dialog.uploadBtn());
    const QRect cancel = frameIn(dialog.cancelBtn());
    // Taken before any warning exists, so later presses show this point still lies on Upload after
    // the layout changed.
    const QPoint press = centreOf(dialog.uploadBtn());
    for (const auto& [user, key] : {std::pair{"", "UserNameAndPasswordNeedAlert"}, {"ann", "PasswordNeedAlert"}}) {
        SCOPED_TRACE(key);
        fill(QString::fromLatin1(user), QString());
        clickAt(press);
        EXPECT_EQ(dialog.warningLbl()->text(), LocalizedString(QString::fromLatin1(key)));
        EXPECT_EQ(dialog.view()->size(), size);
        EXPECT_EQ(frameIn(dialog.uploadBtn()), upload);
        EXPECT_EQ(frameIn(dialog.cancelBtn()), cancel);
        // The warning has a line of its own, above the buttons, wide enough for its words.
        const QRect warning = frameIn(dialog.warningLbl());
        // The warning ends no lower than the top of the higher of the two buttons, so it sits
        // above both.
        EXPECT_LE(warning.bottom(), std::min(upload.top(), cancel.top()));
        // heightForWidth gives the height the wrapped text needs at the label's width; a shorter
        // label would clip the words.
        EXPECT_GE(warning.height(), dialog.warningLbl()->heightForWidth(warning.width()));
        EXPECT_EQ(dialog.view()->childAt(press), dialog.uploadBtn());
    }
    // A second press where Upload was still presses Upload.
    fill(QStringLiteral("ann"), QStringLiteral("pw"));
    clickAt(press);
    EXPECT_FALSE(dialog.view()->isVisible());
    EXPECT_FALSE(delegate.events.contains(QStringLiteral("cancel")));
    EXPECT_EQ(delegate.events.value(0), QStringLiteral("begin"));
}

TEST_F(YouTubeVideoUploadVCTest, TheHelpButtonOpensTheAccountHelpAndItsHintFloatsOverTheForm)
{
    QList<QUrl> opened;
    bool opens = true;
    // The opener captures opened and opens by reference, and it is cleared at the end of the test
    // before these locals are gone.
    BrowserOpener::setOpener([&](const QUrl& url) {
        opened.append(url);
        return opens;
    });
    const QString document = Resources::path(QString::fromLatin1(YouTubeVideoUploadVC::kHelpDocument));
    ASSERT_FALSE(document.isEmpty()) << "the build makes the help document";
    const QPoint help = centreOf(dialog.helpBtn());
    const QRect upload = frameIn(dialog.uploadBtn());

    // The hint shows while the pointer is on the button and moves nothing.
    EXPECT_TRUE(dialog.whatYoutubeID()->isHidden());
    // Starting on the title field makes the next move an entry onto the help button.
    moveTo(centreOf(dialog.titleTF()));
    moveTo(help);
    EXPECT_TRUE(waitUntil([&] { return dialog.whatYoutubeID()->isVisible(); }));
    EXPECT_FALSE(dialog.whatYoutubeID()->text().isEmpty());
    EXPECT_EQ(frameIn(dialog.uploadBtn()), upload);
    // It also does not cover the button the pointer rests on.
    EXPECT_FALSE(frameIn(dialog.whatYoutubeID()).intersects(frameIn(dialog.helpBtn())));
    moveTo(centreOf(dialog.titleTF()));
    EXPECT_TRUE(waitUntil([&] { return dialog.whatYoutubeID()->isHidden(); }));

    // Twice pressed, twice opened, where it is installed.
    clickAt(help);
    clickAt(help);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(document));
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_TRUE(dialog.view()->isVisible());

    // Every check hides the hint.
    moveTo(help);
    ASSERT_TRUE(waitUntil([&] { return dialog.whatYoutubeID()->isVisible(); }));
    fill(QString(), QString());
    // upload() with empty fields fails its check, and the hint is already hidden when it returns,
    // with no waiting.
    dialog.upload();
    EXPECT_TRUE(dialog.whatYoutubeID()->isHidden());

    // Nothing on the desktop opens it: the user is told so over the dialog.
    opens = false;
    clickAt(help);
    // Searches visible top-level windows for a label with the localized HelpNotOpenedAlert text
    // and returns that window's first visible button, or null; the cast gives both returns the
    // type LXButton*.
    const auto alertButton = [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (const QLabel* label : top->findChildren<QLabel*>()) {
                if (label->text() != LocalizedString(QStringLiteral("HelpNotOpenedAlert")))
                    continue;
                for (LXButton* button : top->findChildren<LXButton*>()) {
                    if (button->isVisible())
                        return button;
                }
            }
        }
        return static_cast<LXButton*>(nullptr);
    };
    ASSERT_TRUE(waitUntil([&] { return alertButton() != nullptr; }));
    LXButton* ok = alertButton();
    // The check right after the emit shows the alert closes before the emit returns.
    Q_EMIT ok->tapped(ok);
    EXPECT_EQ(alertButton(), nullptr);
    BrowserOpener::setOpener({});
}

TEST_F(YouTubeVideoUploadVCTest, UploadIsOfferedOnlyWithAccountPasswordAndTitle)
{
    fill(QStringLiteral("ann"), QStringLiteral("pw"), QString());
    // This half calls updateUploadEnabled directly after setText; the typed half below relies on
    // key events alone.
    dialog.updateUploadEnabled();
    EXPECT_FALSE(dialog.uploadBtn()->isEnabled());
    dialog.titleTF()->setText(QStringLiteral("Walk"));
    dialog.updateUploadEnabled();
    EXPECT_TRUE(dialog.uploadBtn()->isEnabled());

    // Typed as a person types: the account, then on to the password, which is typed last. Upload comes on
    // with its last key, without leaving the field.
    fill(QString(), QString());
    QWidget* window = dialog.view();
    // Keys go to the active window's focused widget, so the window must be active before typing.
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
    clickAt(centreOf(dialog.userNameTF()));
    typeText("ann");
    clickAt(centreOf(dialog.passWordTF()));
    // The title is Walk from fill's default and the account is typed, so only the empty password
    // keeps Upload off here.
    EXPECT_FALSE(dialog.uploadBtn()->isEnabled());
    typeText("pw");
    EXPECT_EQ(dialog.passWordTF()->text(), QStringLiteral("pw"));
    EXPECT_TRUE(dialog.passWordTF()->hasFocus());
    EXPECT_TRUE(dialog.uploadBtn()->isEnabled());
}

// Both ways out report cancel, once each, and neither sends a request to the service.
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

TEST_F(YouTubeVideoUploadVCTest, AFailedSignInLeavesTheDialogHiddenWithItsFieldsAndItsCause)
{
    server.setReply(QStringLiteral("/accounts/ClientLogin"), answer(403, "Error=BadAuthentication\n"));
    fill(QStringLiteral("ann"), QStringLiteral("wrong"));
    dialog.uploadBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 2; }));
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("begin"), QStringLiteral("loginFail")}));
    EXPECT_EQ(dialog.loginError().code, 403);
    // After a failed sign-in the dialog stays hidden but keeps what was typed and the status in
    // loginError.
    EXPECT_FALSE(dialog.view()->isVisible());
    EXPECT_EQ(dialog.userNameTF()->text(), QStringLiteral("ann"));
}

TEST_F(YouTubeVideoUploadVCTest, TheUploadCarriesTheFieldsAndReportsProgressAndTheLink)
{
    server.setReply(QStringLiteral("/feeds/api/users/default/uploads"),
                    answer(201, AtomFeeds::standalone(AtomFeeds::fullEntry())));
    // A title of only spaces; the request body below shows it sent as Title.
    fill(QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("   "));
    dialog.keyWordTF()->setText(QStringLiteral("walk,run"));
    dialog.uploadBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 2; }));
    ASSERT_EQ(delegate.events, QStringList({QStringLiteral("begin"), QStringLiteral("login")}));

    const QString path = movie();
    dialog.uploadVideo(path);
    // The movie was read: the owner may delete it now.
    EXPECT_TRUE(QFile::remove(path));
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 3; }));
    EXPECT_EQ(delegate.events.constLast(), QStringLiteral("done"));
    ASSERT_FALSE(delegate.progresses.isEmpty());
    EXPECT_FLOAT_EQ(delegate.progresses.constLast(), 1.0f);
    EXPECT_EQ(dialog.videoInfo(), QStringLiteral("YouTube \n Video Link:https://www.youtube.com/watch?v=Xy_12-ab"));

    // The upload is the last request the server saw. With no description typed, it is sent as two
    // newlines and the localized ExtendDescription, and keywords typed as walk,run go out as walk,
    // run.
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
    // Checked without waiting: an upload before sign-in fails before uploadVideo returns.
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("fail")}));
    fill(QStringLiteral("ann"), QStringLiteral("pw"));
    dialog.uploadBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 3; }));
    dialog.uploadVideo(folder.filePath(QStringLiteral("none.mov")));
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 4; }));
    EXPECT_EQ(delegate.events.constLast(), QStringLiteral("fail"));
    server.setReply(QStringLiteral("/feeds/api/users/default/uploads"), answer(500, "busy"));
    dialog.uploadVideo(movie());
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 5; }));
    EXPECT_EQ(delegate.events.constLast(), QStringLiteral("fail"));
    // Only the last try reached the upload address; the two earlier failures sent no request.
    EXPECT_EQ(server.requestCount(QStringLiteral("/feeds/api/users/default/uploads")), 1);
}

}  // namespace
