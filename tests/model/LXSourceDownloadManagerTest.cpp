/*
 * Runs LXSourceDownloadManager against a LoopbackHttpServer set as its dispatcher. An install
 * fetches /paths.json with the pack key, follows the url in the first entry to a zip, hands the
 * zip's parts to a StampPackLibrary and then reports to its delegate. RecordingStampLibrary and
 * RecordingDelegate turn those calls into strings that the tests compare. The fixture wires up the
 * manager and serves a default lookup before each test; afterwards it checks that the temporary
 * folder is empty and no task records remain.
 */
#include "ZipTestArchive.h"
#include "support/WaitUntil.h"

#include "model/DataFetchManager.h"
#include "model/LXSourceDownloadDelegate.h"
#include "model/LXSourceDownloadManager.h"
#include "model/SourceHttpRequest.h"
#include "model/StampPackLibrary.h"
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestTimeOuts.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records what it is handed, with the folder's contents at that moment.
class RecordingStampLibrary : public StampPackLibrary {
public:
    void restorePosterImage(const QString& source, const QString& stamp) override { record("poster", source, stamp); }
    void restoreThumbnails(const QString& source, const QString& stamp) override { record("thumbnails", source, stamp); }
    void restoreImages(const QString& source, const QString& stamp) override { record("images", source, stamp); }
    void addStampToLocal(const QString& stamp) override { calls.append(QStringLiteral("add ") + stamp); }

    QStringList calls;

private:
    // Lists every file and folder below source, relative and sorted, so a folder's contents
    // compare as one string whatever order the file system gives; for example, images holding
    // one.png and inner/two.png reads [inner inner/two.png one.png].
    void record(const char* what, const QString& source, const QString& stamp)
    {
        QStringList inside;
        QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            inside.append(QDir(source).relativeFilePath(it.next()));
        inside.sort();
        calls.append(QStringLiteral("%1 %2 %3 [%4]").arg(QLatin1String(what), QFileInfo(source).fileName(), stamp,
                                                          inside.join(QLatin1Char(' '))));
    }
};

class RecordingDelegate : public LXSourceDownloadDelegate {
public:
    void lxSourceDownloadFinished(const QString& name, int type) override
    {
        outcomes.append(QStringLiteral("finished %1 %2").arg(name).arg(type));
    }
    void lxSourceDownloadFail(const QString& name, int type) override
    {
        outcomes.append(QStringLiteral("fail %1 %2").arg(name).arg(type));
    }
    // Each progress report must name Bear with a positive type; the manager's progress for the key
    // is kept so a test can see its last value.
    void lxSourceDownloadManagerProgressChanged(LXSourceDownloadManager* manager, const QString& name, int type) override
    {
        EXPECT_EQ(name, QStringLiteral("Bear"));
        EXPECT_GT(type, 0);
        progress.append(manager->progressForSourceName(key));
    }

    QString key;
    QStringList outcomes;
    QList<float> progress;
};

LoopbackHttpServer::Reply reply(int status, const QByteArray& body)
{
    LoopbackHttpServer::Reply r;
    r.status = status;
    r.body = body;
    return r;
}

// Hidden entries count too, so a leftover dot-folder also fails the emptiness checks.
QStringList leftIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

class LXSourceDownloadManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        Settings::setValue(QString::fromLatin1(LXSourceDownloadManager::kDispatcherUrlSetting), server.url().toString());
        // A 5-second limit keeps a stalled request from holding up a test; TearDown sets it back
        // to 10.
        DataFetchManager::setTimeOutSeconds(5);
        manager.setDelegate(&delegate);
        manager.setStampLibrary(&library);
        delegate.key = key;
        // The default lookup answers with one entry pointing at the server's own /pack.zip, so a
        // test needs only servedPack to complete an install.
        servedLookup(200, "[{\"url\": \"" + server.url(QStringLiteral("/pack.zip")).toEncoded() + "\"}]");
    }

    void TearDown() override
    {
        Settings::reload();
        DataFetchManager::setTimeOutSeconds(10);
        EXPECT_TRUE(leftIn(AppPaths::temporaryDir()).isEmpty());
        EXPECT_TRUE(manager.taskInfo().isEmpty());
    }

    void servedLookup(int status, const QByteArray& json) { server.setReply(QStringLiteral("/paths.json"), reply(status, json)); }

    void servedPack(const QList<ZipTestArchive::Entry>& entries)
    {
        const QString archive = files.filePath(QStringLiteral("pack.zip"));
        // The archive from an earlier case is removed before the new one is written under the same
        // name.
        QFile::remove(archive);
        ASSERT_TRUE(ZipTestArchive::write(archive, entries));
        LoopbackHttpServer::Reply pack;
        pack.bodyFile = archive;
        server.setReply(QStringLiteral("/pack.zip"), pack);
    }

    // Returns false when the manager refuses at once; otherwise it waits for the first outcome.
    // Outcomes and library calls from earlier runs are cleared first, so they cannot end the wait
    // early.
    bool install(int type)
    {
        delegate.outcomes.clear();
        library.calls.clear();
        if (!manager.downloadSource(QStringLiteral("Bear"), key, type))
            return false;
        return waitUntil([&] { return !delegate.outcomes.isEmpty(); });
    }

    const QString key = QStringLiteral("bear_pack-1");
    QTemporaryDir files;
    LoopbackHttpServer server;
    RecordingStampLibrary library;
    RecordingDelegate delegate;
    // Declared last, so it is destroyed before the delegate, library and server it points at.
    LXSourceDownloadManager manager;
};

TEST_F(LXSourceDownloadManagerTest, ThumbnailPackGivesPostersAndTheThumbnailsFolder)
{
    servedPack({ZipTestArchive::file("poster.png", "p"), ZipTestArchive::file("second.JPG", "s"),
                ZipTestArchive::file("notes.txt", "n"), ZipTestArchive::file("thumbs/a.png", "a"),
                ZipTestArchive::file("thumbs/b.JPG", "b")});
    ASSERT_TRUE(install(PackSourceTypeStampThumbnail));

    EXPECT_EQ(delegate.outcomes, QStringList{QStringLiteral("finished Bear 1")});
    // Top-level .png and .JPG files each go to restorePosterImage whatever their letter case,
    // notes.txt is passed over, and the thumbs folder goes whole to restoreThumbnails; the 1 in
    // the outcome is the type that was passed in.
    EXPECT_EQ(library.calls, (QStringList{QStringLiteral("poster poster.png Bear []"),
                                          QStringLiteral("poster second.JPG Bear []"),
                                          QStringLiteral("thumbnails thumbs Bear [a.png b.JPG]")}));
    ASSERT_FALSE(delegate.progress.isEmpty());
    EXPECT_FLOAT_EQ(delegate.progress.last(), 1.0f);
    EXPECT_FALSE(manager.isDownloadForSourceName(key));

    const QList<LoopbackHttpServer::Request> requests = server.requests();
    // Two requests in order: the lookup, carrying the key as a query item, then the url from its
    // answer. Both carry JSON content-type and accept headers.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].path, QStringLiteral("/paths.json"));
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("key")), key);
    EXPECT_EQ(requests[1].path, QStringLiteral("/pack.zip"));
    for (const LoopbackHttpServer::Request& request : requests) {
        EXPECT_EQ(request.headers.value("content-type"), QByteArray("application/json"));
        EXPECT_EQ(request.headers.value("accept"), QByteArray("application/json"));
    }
}

TEST_F(LXSourceDownloadManagerTest, ImagePackHandsOverEachTopFolderWhole)
{
    servedPack({ZipTestArchive::file("images/one.png", "1"), ZipTestArchive::file("images/inner/two.png", "2"),
                ZipTestArchive::file("loose.png", "l")});
    ASSERT_TRUE(install(PackSourceTypeStampImages));

    EXPECT_EQ(delegate.outcomes, QStringList{QStringLiteral("finished Bear 2")});
    // The images folder goes over whole with its nested folder, the loose top-level file is not
    // handed over, and addStampToLocal comes last.
    EXPECT_EQ(library.calls, (QStringList{QStringLiteral("images images Bear [inner inner/two.png one.png]"),
                                          QStringLiteral("add Bear")}));
}

TEST_F(LXSourceDownloadManagerTest, EveryFailureReachesTheDelegate)
{
    const QByteArray packUrl = server.url(QStringLiteral("/pack.zip")).toEncoded();
    const QByteArray goodLookup = "[{\"url\": \"" + packUrl + "\"}]";
    const QList<ZipTestArchive::Entry> goodPack{ZipTestArchive::file("images/one.png", "1")};
    // One case for each step that can fail: a lookup that is empty, not an array, has no url or
    // gets 404; a plain-HTTP url to another host; and a pack that gets 404, is not a zip, holds a
    // path climbing out with "..", or has nothing the pack type uses.
    const struct {
        const char* label;
        int lookupStatus;
        QByteArray lookup;
        int packStatus;
        QList<ZipTestArchive::Entry> pack;
        QByteArray rawPack;
    } cases[] = {
        {"empty lookup", 200, "[]", 200, goodPack, {}},
        {"lookup not an array", 200, "{\"url\": \"" + packUrl + "\"}", 200, goodPack, {}},
        {"lookup without url", 200, "[{\"name\": \"bear\"}]", 200, goodPack, {}},
        {"lookup status 404", 404, goodLookup, 200, goodPack, {}},
        {"plain HTTP elsewhere", 200, "[{\"url\": \"http://example.com/pack.zip\"}]", 200, goodPack, {}},
        {"download status 404", 200, goodLookup, 404, {}, "not here"},
        {"not an archive", 200, goodLookup, 200, {}, "PK garbage"},
        {"hostile archive", 200, goodLookup, 200,
         {ZipTestArchive::file("images/one.png", "1"), ZipTestArchive::file("../../evil.png", "e")}, {}},
        {"archive without pack content", 200, goodLookup, 200, {ZipTestArchive::file("notes.txt", "n")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        servedLookup(c.lookupStatus, c.lookup);
        // A case with no pack entries serves rawPack with packStatus instead of building a zip.
        if (c.pack.isEmpty())
            server.setReply(QStringLiteral("/pack.zip"), reply(c.packStatus, c.rawPack));
        else
            servedPack(c.pack);
        ASSERT_TRUE(install(PackSourceTypeStampImages));
        EXPECT_EQ(delegate.outcomes, QStringList{QStringLiteral("fail Bear 2")});
        EXPECT_TRUE(library.calls.isEmpty());
        EXPECT_FALSE(manager.isDownloadForSourceName(key));
        EXPECT_TRUE(leftIn(AppPaths::temporaryDir()).isEmpty());
        // Checked for every case: no evil.png may appear in the library folder.
        EXPECT_FALSE(QFileInfo::exists(QDir(AppPaths::libraryDir()).filePath(QStringLiteral("evil.png"))));
    }
}

TEST_F(LXSourceDownloadManagerTest, LookupTimeOutsAreRetriedThreeTimes)
{
    DataFetchManager::setTimeOutSeconds(TestTimeOuts::seconds());
    servedPack({ZipTestArchive::file("images/one.png", "1")});
    LoopbackHttpServer::Reply slow = reply(200, "[]");
    slow.held = true;  // never released: the lookup times out
    const struct {
        const char* label;
        int slowReplies;
        const char* outcome;
    } cases[] = {
        {"three time-outs", 3, "finished Bear 2"},
        {"four time-outs", 4, "fail Bear 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The server keeps counting across cases, so lookups are counted from this point.
        const int before = server.requestCount(QStringLiteral("/paths.json"));
        // The first slowReplies lookups hang, and any lookup after them gets the normal answer.
        for (int i = 0; i < c.slowReplies; ++i)
            server.queueReply(QStringLiteral("/paths.json"), slow);
        ASSERT_TRUE(install(PackSourceTypeStampImages));
        EXPECT_EQ(delegate.outcomes, QStringList{QString::fromLatin1(c.outcome)});
        // Four lookups either way: three time-outs and a fourth that succeeds, or four time-outs
        // after which no fifth is sent.
        EXPECT_EQ(server.requestCount(QStringLiteral("/paths.json")) - before, 4);
    }
}

TEST_F(LXSourceDownloadManagerTest, UnusableKeysAndTypesAreRefusedBeforeAnyRequest)
{
    // The keys hold a path step, a query separator, a space or a newline, or are empty or 65
    // characters long. Each call returns false, yet a failure still reaches the delegate after the
    // call has returned.
    const QString keys[] = {QStringLiteral("../x"), QStringLiteral("a&b"), QString(), QString(65, QLatin1Char('k')),
                            QStringLiteral("a b"), QStringLiteral("bear\n")};
    for (const QString& bad : keys) {
        SCOPED_TRACE(bad.toStdString());
        delegate.outcomes.clear();
        EXPECT_FALSE(manager.downloadSource(QStringLiteral("Bear"), bad, PackSourceTypeStampImages));
        EXPECT_TRUE(waitUntil([&] { return !delegate.outcomes.isEmpty(); }));
        EXPECT_EQ(delegate.outcomes, QStringList{QStringLiteral("fail Bear 2")});
    }
    delegate.outcomes.clear();
    // An unknown type, 3, is refused with no delegate call even after pending events run, and none
    // of the refusals above sent a request.
    EXPECT_FALSE(manager.downloadSource(QStringLiteral("Bear"), key, 3));
    QCoreApplication::processEvents();
    EXPECT_TRUE(delegate.outcomes.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());

    // With no dispatcher url set, the install is refused and the delegate is still told it failed.
    Settings::setValue(QString::fromLatin1(LXSourceDownloadManager::kDispatcherUrlSetting), QString());
    EXPECT_FALSE(manager.downloadSource(QStringLiteral("Bear"), key, PackSourceTypeStampImages));
    EXPECT_TRUE(waitUntil([&] { return !delegate.outcomes.isEmpty(); }));
}

TEST_F(LXSourceDownloadManagerTest, ASecondInstallOfARunningKeyIsRefused)
{
    servedPack({ZipTestArchive::file("images/one.png", "1")});
    const QString lookup = QStringLiteral("/paths.json");
    const QString pack = QStringLiteral("/slowpack.zip");
    // The lookup and the pack reply are both held, so the install can be caught at each stage and
    // a second downloadSource tried there.
    LoopbackHttpServer::Reply heldLookup = reply(200, "[{\"url\": \"" + server.url(pack).toEncoded() + "\"}]");
    heldLookup.held = true;
    server.setReply(lookup, heldLookup);
    LoopbackHttpServer::Reply heldPack;
    heldPack.bodyFile = files.filePath(QStringLiteral("pack.zip"));
    heldPack.held = true;
    server.setReply(pack, heldPack);

    ASSERT_TRUE(manager.downloadSource(QStringLiteral("Bear"), key, PackSourceTypeStampImages));
    EXPECT_FALSE(manager.downloadSource(QStringLiteral("Bear"), key, PackSourceTypeStampImages));  // looking up
    ASSERT_TRUE(waitUntil([&] { return server.heldCount(lookup) == 1; }));
    EXPECT_FALSE(manager.downloadSource(QStringLiteral("Bear"), key, PackSourceTypeStampImages));  // still looking up
    server.release(lookup);
    // Once the lookup is let go, the manager records the download while the pack request waits on
    // the server.
    ASSERT_TRUE(waitUntil([&] { return manager.isDownloadForSourceName(key) && server.heldCount(pack) == 1; }));
    EXPECT_FALSE(manager.downloadSource(QStringLiteral("Bear"), key, PackSourceTypeStampThumbnail));  // downloading
    server.release(pack);
    ASSERT_TRUE(waitUntil([&] { return !delegate.outcomes.isEmpty(); }));
    // Pending events run once more, so a stray outcome from a refused call would show up in the
    // list.
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.outcomes, QStringList{QStringLiteral("finished Bear 2")});
    // One request each shows that the refused calls sent nothing.
    EXPECT_EQ(server.requestCount(QStringLiteral("/paths.json")), 1);
    EXPECT_EQ(server.requestCount(QStringLiteral("/slowpack.zip")), 1);
}

TEST_F(LXSourceDownloadManagerTest, RecordsAndProgress)
{
    // Reading never makes a record.
    EXPECT_TRUE(manager.pathForSourceName(QStringLiteral("k")).isEmpty());
    EXPECT_EQ(manager.progressForSourceName(QStringLiteral("k")), 0.0f);
    EXPECT_TRUE(manager.taskInfoForSourceName(QStringLiteral("k")).isEmpty());
    EXPECT_FALSE(manager.isDownloadForSourceName(QStringLiteral("k")));

    const struct {
        double maxSize;
        double downloaded;
        float progress;
    } cases[] = {{0, 0, 0.0f}, {100, 150, 0.0f}, {200, 50, 0.25f}, {200, 200, 1.0f}, {-5, 1, 0.0f}};
    for (const auto& c : cases) {
        manager.setMaxSize(c.maxSize, QStringLiteral("k"));
        // Setting the size to 0 first makes each case start fresh and shows that addDownloadSize
        // adds to the size.
        manager.setDownloadSize(0, QStringLiteral("k"));
        manager.addDownloadSize(c.downloaded, QStringLiteral("k"));
        EXPECT_FLOAT_EQ(manager.progressForSourceName(QStringLiteral("k")), c.progress) << c.maxSize << " " << c.downloaded;
    }
    manager.setTaskInfo(std::nullopt, QStringLiteral("k"));
    EXPECT_FALSE(manager.isDownloadForSourceName(QStringLiteral("k")));
    // A path under an empty name leaves no record behind.
    manager.setPath(QStringLiteral("/x"), QString());
    EXPECT_TRUE(manager.taskInfo().isEmpty());

    // Callbacks that arrive after their record is gone change nothing.
    SourceHttpRequest late(server.url(QStringLiteral("/pack.zip")), QStringLiteral("k"));
    manager.requestDidReceiveBytes(&late, 10);
    manager.requestIncrementDownloadSizeBy(&late, 10);
    manager.requestDidReceiveResponseHeaders(&late);
    manager.requestFinished(&late);
    manager.requestFailed(&late);
    EXPECT_TRUE(manager.taskInfo().isEmpty());
    EXPECT_TRUE(delegate.outcomes.isEmpty());
    EXPECT_TRUE(delegate.progress.isEmpty());
}

}  // namespace
