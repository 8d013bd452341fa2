// Project files from outside: the open road's matching and refusals, the queue until launch, the hand-over
// from a second start, and the save panel's extension.

#include "DeskFixture.h"

#include "app/ProjectFileOpener.h"
#include "app/WriteFailureReporter.h"
#include "managers/ProjectFileDialog.h"
#include "model/ImageData.h"
#include "model/ProjectPlistBounds.h"
#include "model/StoreQueue.h"
#include "model/TestPictures.h"
#include "model/ZipArchiveWriter.h"
#include "model/ZipTestArchive.h"
#include "panels/ActivityView.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationNames.h"
#include "platform/PropertyList.h"
#include "platform/QuitBudget.h"
#include "platform/RenameHook.h"
#include "platform/Settings.h"
#include "support/QuitGate.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>

#include <link.h>

namespace {

using Outcome = ProjectFileOpener::Outcome;
using DocumentRoadTest = ShellFixture;
// Opened as a person opens a file, then drawn on with the mouse on the main window.
using DocumentRoadDeskTest = DeskFixture;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A project file as the program writes one, made from a "Project.plist" and the files beside it, so that it can
// ask for what the program never writes.
bool writeProjectFile(const QString& path, const QVariantMap& plist, const QMap<QString, QByteArray>& files)
{
    QTemporaryDir parts;
    ZipArchiveWriter writer(path, Settings::string(QString::fromLatin1(Settings::kProjectFilePassword)).toUtf8());
    if (!parts.isValid() || !writer.open() || !PropertyList::write(parts.filePath(QStringLiteral("Project.plist")), plist)
        || !writer.addFile(parts.filePath(QStringLiteral("Project.plist")), QStringLiteral("Project.plist")))
        return false;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!writeFile(parts.filePath(it.key()), it.value()) || !writer.addFile(parts.filePath(it.key()), it.key()))
            return false;
    }
    return writer.commit();
}

// A lay's name, as the program makes them.
QString layName(int number)
{
    return QStringLiteral("20260101%1").arg(number, 9, 10, QLatin1Char('0'));
}

QVariantMap pageNaming(const QStringList& lays)
{
    return {{QStringLiteral("LaysArray"), QVariantList(lays.cbegin(), lays.cend())},
            {QStringLiteral("IconName"), lays.value(0)}};
}

// The opener's answers, waited for.
class WaitingOpener {
public:
    explicit WaitingOpener(PTDataModel& model) : m_opener(model) {}

    ProjectFileOpener::Result open(const QUrl& url)
    {
        std::optional<ProjectFileOpener::Result> answer;
        const QMetaObject::Connection connection = QObject::connect(
            &m_opener, &ProjectFileOpener::opened, [&answer](const ProjectFileOpener::Result& r) { answer = r; });
        m_opener.open(url);
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        QObject::disconnect(connection);
        return answer.value_or(ProjectFileOpener::Result{});
    }

    // Opened, then looked at: the result and what the look found to tell.
    std::pair<ProjectFileOpener::Result, QString> openAndLook(const QUrl& url)
    {
        std::optional<QStringList> told;
        const QMetaObject::Connection connection = QObject::connect(
            &m_opener, &ProjectFileOpener::looked, [&told](const QStringList& t) { told = t; });
        const ProjectFileOpener::Result result = open(url);
        if (result.outcome == Outcome::Opened || result.outcome == Outcome::OpenedRenamed) {
            EXPECT_TRUE(waitUntil([&] { return told.has_value(); }));
        }
        QObject::disconnect(connection);
        return {result, told.value_or(QStringList()).join(QStringLiteral("\n\n"))};
    }

    // Appended, then looked at: what the look of the files together found to tell.
    QStringList appendAndLook(const QStringList& paths)
    {
        std::optional<QStringList> told;
        const QMetaObject::Connection connection = QObject::connect(
            &m_opener, &ProjectFileOpener::looked, [&told](const QStringList& t) { told = t; });
        append(paths);
        EXPECT_TRUE(waitUntil([&] { return told.has_value(); }));
        QObject::disconnect(connection);
        return told.value_or(QStringList());
    }

    QList<ProjectFileOpener::Result> append(const QStringList& paths)
    {
        std::optional<QList<ProjectFileOpener::Result>> answer;
        const QMetaObject::Connection connection = QObject::connect(
            &m_opener, &ProjectFileOpener::appended,
            [&answer](const QList<ProjectFileOpener::Result>& r) { answer = r; });
        m_opener.append(paths);
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        QObject::disconnect(connection);
        return answer.value_or(QList<ProjectFileOpener::Result>{});
    }

private:
    ProjectFileOpener m_opener;
};

// A file of pages that each draw the lays named; the pictures are the files given.
QString pagesFile(const QString& path, const QList<QStringList>& laysOfPages, const QMap<QString, QByteArray>& files,
                  const std::function<QString(int)>& iconName = {})
{
    QVariantList pages;
    for (qsizetype i = 0; i < laysOfPages.size(); ++i) {
        QVariantMap page = pageNaming(laysOfPages.at(i));
        if (iconName)
            page.insert(QStringLiteral("IconName"), iconName(static_cast<int>(i)));
        pages.append(page);
    }
    return writeProjectFile(path, {{QStringLiteral("ImagesArray"), pages}}, files) ? path : QString();
}

bool libraryLoaded(const char* name)
{
    const auto visit = [](dl_phdr_info* info, size_t, void* wanted) {
        return info->dlpi_name && std::strstr(info->dlpi_name, static_cast<const char*>(wanted)) ? 1 : 0;
    };
    return dl_iterate_phdr(visit, const_cast<char*>(name)) != 0;
}

// Linked as the program is: the window is built without the archive and sound libraries, which only slowed
// its start; the first file read loads the archive library.
TEST_F(DocumentRoadTest, TheArchiveLibraryIsLoadedByTheFirstFileReadAndTheSoundLibraryNotAtAll)
{
    // A library stays loaded for the rest of the process: after an earlier test read a file, the first read
    // is not this test's to watch (ctest runs each case in a process of its own, where it is).
    if (libraryLoaded("/libzip.so"))
        GTEST_SKIP() << "an earlier test of this process has read a file";
    EXPECT_FALSE(libraryLoaded("/libzip.so"));
    EXPECT_FALSE(libraryLoaded("/libQt6Multimedia.so"));
    WaitingOpener opener(model);
    EXPECT_EQ(opener.open(QUrl::fromLocalFile(projectFile(uniqueName(QStringLiteral("Load"))))).outcome,
              Outcome::Opened);
    EXPECT_TRUE(libraryLoaded("/libzip.so"));
    EXPECT_FALSE(libraryLoaded("/libQt6Multimedia.so"));
}

// The same file is opened once; a file that only shares a listed project's name is another project, whose
// own content is opened under a name of its own, and the user is told which.
TEST_F(DocumentRoadTest, AFileIsOpenedOnceAndAFileOfAListedNameOpensAsANewName)
{
    WaitingOpener opener(model);
    const QString name = uniqueName(QStringLiteral("Walk"));
    const QString file = projectFile(name);
    // Another "Walk" elsewhere, of three pages.
    QDir(root.path()).mkdir(QStringLiteral("elsewhere"));
    const QString sameName = root.filePath(QStringLiteral("elsewhere/%1.pt").arg(name));
    {
        const qint64 current = model.documentCurrentIndex();
        model.createProject(name, std::nullopt);
        const std::shared_ptr<ProjectDataModel> other = model.currentProjectDataModel();
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(other->createImageAtPage(2));
        ASSERT_TRUE(other->createImageAtPage(3));
        ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(sameName)));
        model.removeProject(name);
        model.setDocumentCurrentIndex(current);
    }
    const qint64 before = model.projectsNameArray().size();

    EXPECT_EQ(opener.open(QUrl::fromLocalFile(file)).outcome, Outcome::Opened);
    const qint64 opened = model.documentCurrentIndex();
    EXPECT_EQ(model.projectNameWithIndex(opened), name);
    EXPECT_EQ(model.ptFilePathWithIndex(opened), file) << "a later Save writes back to it";
    EXPECT_EQ(model.projectsNameArray().size(), before + 1);
    const auto openedProject = model.projectDataModelWithIndex(opened);
    ASSERT_NE(openedProject, nullptr);
    EXPECT_EQ(openedProject->imageCount(), 1);

    // The same file, reached through another spelling of its path: only made current, nothing read again.
    model.setDocumentCurrentIndex(0);
    EXPECT_EQ(opener.open(QUrl::fromLocalFile(root.path() + QStringLiteral("/elsewhere/../%1.pt").arg(name))).outcome,
              Outcome::Listed);
    EXPECT_EQ(model.documentCurrentIndex(), opened);
    EXPECT_EQ(model.projectsNameArray().size(), before + 1);

    // The other file of that name: its own three pages, under a new name, and the answer says which.
    const ProjectFileOpener::Result other = opener.open(QUrl::fromLocalFile(sameName));
    EXPECT_EQ(other.outcome, Outcome::OpenedRenamed);
    const qint64 renamed = model.documentCurrentIndex();
    EXPECT_EQ(model.projectNameWithIndex(renamed), name + QStringLiteral("copy1"));
    EXPECT_EQ(model.ptFilePathWithIndex(renamed), sameName);
    const auto renamedProject = model.projectDataModelWithIndex(renamed);
    ASSERT_NE(renamedProject, nullptr);
    EXPECT_EQ(renamedProject->imageCount(), 3);
    const auto listedProject = model.projectDataModelWithIndex(opened);
    ASSERT_NE(listedProject, nullptr);
    EXPECT_EQ(listedProject->imageCount(), 1) << "the listed project is left as it was";
    EXPECT_TRUE(other.message.contains(name + QStringLiteral("copy1"))) << other.message.toStdString();
    EXPECT_EQ(model.projectsNameArray().size(), before + 2);
    // Opened again, it is the project it became.
    model.setDocumentCurrentIndex(0);
    EXPECT_EQ(opener.open(QUrl::fromLocalFile(sameName)).outcome, Outcome::Listed);
    EXPECT_EQ(model.documentCurrentIndex(), renamed);
}

// The window stays live while a file is read, and the busy indicator says so until the project is listed.
TEST_F(DocumentRoadTest, TheBusyIndicatorRunsWhileAFileIsRead)
{
    ActivityView indicator;
    ProjectFileOpener opener(model);
    std::optional<Outcome> outcome;
    QObject::connect(&opener, &ProjectFileOpener::opened,
                     [&outcome](const ProjectFileOpener::Result& result) { outcome = result.outcome; });
    opener.open(QUrl::fromLocalFile(projectFile(uniqueName(QStringLiteral("Walk")))));
    EXPECT_FALSE(outcome.has_value()) << "read on the worker, answered through the event loop";
    EXPECT_TRUE(indicator.isAnimating());
    EXPECT_TRUE(indicator.message().startsWith(LocalizedString(QStringLiteral("Load")))) << indicator.message().toStdString();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, Outcome::Opened);
    EXPECT_FALSE(indicator.isAnimating());
}

// The editor shows the page it opens a file at while the rest is still read (a gate in the reader holds
// the rest back): no window takes input until the open ends, and a file that fails after its page showed
// leaves the editor, the list and the current project as they were, and says why.
TEST_F(DocumentRoadTest, TheOpeningPageShowsWhileTheRestIsReadAndNothingIsTouchedMeanwhile)
{
    launch();
    ActivityView* indicator = ActivityView::sharedInstance();
    ASSERT_NE(indicator, nullptr);
    QWidget* window = editor()->view()->window();
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "opening");
        const QString name = uniqueName(QStringLiteral("Gated"));
        // The project carries a picture that is no part of its page.
        const qint64 current = model.documentCurrentIndex();
        model.createProject(name, std::nullopt);
        ASSERT_TRUE(writeFile(PTDataModel::projectPathWithProjectName(name) + QStringLiteral("/Extra.png"),
                              QByteArray(4096, 'x')));
        const QString file = root.filePath(name + QStringLiteral(".pt"));
        ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
        model.removeProject(name);
        model.setDocumentCurrentIndex(current);
        if (fails) {
            // A byte of that picture turned: the damage is met after the page showed.
            QFile archive(file);
            ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
            QByteArray bytes = archive.readAll();
            const qsizetype at = bytes.indexOf("Extra.png") + 9 + 64;
            ASSERT_GT(at, 73);
            bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
            ASSERT_TRUE(archive.seek(0));
            ASSERT_EQ(archive.write(bytes), bytes.size());
        }
        const QStringList names = model.projectsNameArray();
        QSemaphore gate;
        std::atomic<bool> passed{false};
        delegate->opener().setReader([&](const QString& path, const QString& asName, QString* error,
                                         const std::function<void(double)>& progress,
                                         const std::function<void(const QImage&)>& openingPage) {
            const auto gated = [&](const QImage& page) {
                openingPage(page);
                passed = gate.tryAcquire(1, 60000);
            };
            return ProjectDataModel::initWithPTFilePath(path, asName, error, progress, gated);
        });
        std::optional<Outcome> outcome;
        const QMetaObject::Connection connection =
            QObject::connect(&delegate->opener(), &ProjectFileOpener::opened,
                             [&outcome](const ProjectFileOpener::Result& result) { outcome = result.outcome; });
        NotificationCenter::defaultCenter().postNotification(kDocumentOpenNotification, nullptr,
                                                             {{QStringLiteral("url"), QUrl::fromLocalFile(file)}});

        ASSERT_TRUE(waitUntil([&] { return editor()->isShowingOpeningPage(); }));
        EXPECT_FALSE(outcome.has_value());
        EXPECT_FALSE(window->isEnabled()) << "no page operation while the project is half read";
        EXPECT_EQ(editor()->outlets().jobNameTF->text(), name);
        EXPECT_TRUE(indicator->isAnimating());
        EXPECT_EQ(model.projectsNameArray(), names) << "listed only once whole";
        gate.release();
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        QObject::disconnect(connection);
        EXPECT_TRUE(passed) << "the reader went on only once the page showed";

        EXPECT_FALSE(editor()->isShowingOpeningPage());
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(indicator->isAnimating());
        if (fails) {
            EXPECT_EQ(*outcome, Outcome::Failed);
            EXPECT_EQ(model.projectsNameArray(), names);
            EXPECT_EQ(model.documentCurrentIndex(), current);
            const auto shown = editor()->prjModel();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->curProjectName(), model.projectNameWithIndex(current));
            EXPECT_EQ(editor()->outlets().jobNameTF->text(), model.projectNameWithIndex(current));
            EXPECT_FALSE(QFileInfo::exists(PTDataModel::projectPathWithProjectName(name))) << "nothing half-made";
            EXPECT_TRUE(closeAlertNaming(QStringLiteral("Extra.png\" is damaged"))) << "the user is told why";
        } else {
            EXPECT_EQ(*outcome, Outcome::Opened);
            const auto shown = editor()->prjModel();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->curProjectName(), name);
        }
    }
}

// A file of a few kilobytes whose opening page names one picture 2,000 times, or 300 pictures: the page is drawn
// from the lays a page has, as every other drawing of it, each picture decoded once; the page keeps its first
// two lays, and the user is told. Before, each name was decoded again, all at once: 8 GB for the first file.
TEST_F(DocumentRoadTest, APageNamingThousandsOfLaysOpensAtTheCostOfTwo)
{
    WaitingOpener opener(model);
    const QByteArray picture = ImageData::dataOfPNGFile(TestPictures::drawnLayer(gDrawingSize));
    const struct {
        const char* label;
        int names;
        int pictures;
    } cases[] = {
        {"one picture named 2,000 times", 2000, 1},
        {"300 pictures on one page", 300, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QStringList lays;
        QMap<QString, QByteArray> files;
        for (int i = 0; i < c.names; ++i) {
            lays.append(layName(i % c.pictures));
            files.insert(lays.last() + QStringLiteral(".png"), picture);
        }
        // A blank first page, then the page the file opens at.
        const QVariantMap plist{{QStringLiteral("ImagesArray"),
                                 QVariantList{pageNaming({layName(500000), layName(500001)}), pageNaming(lays)}}};
        const QString file = root.filePath(uniqueName(QStringLiteral("Lays")) + QStringLiteral(".pt"));
        ASSERT_TRUE(writeProjectFile(file, plist, files));
        ASSERT_LT(QFileInfo(file).size(), 64 * 1024 + c.pictures * picture.size());

        const quint64 decodedBefore = ImageData::decodedCount();
        const auto [result, told] = opener.openAndLook(QUrl::fromLocalFile(file));
        const quint64 decoded = ImageData::decodedCount() - decodedBefore;
        ASSERT_EQ(result.outcome, Outcome::Opened) << result.message.toStdString();
        // The opening page decodes its two lays (one, when both are one picture), and so does the look for
        // pictures that do not read.
        EXPECT_LE(decoded, quint64(2 * std::min(c.pictures, 2)));
        const auto project = model.projectDataModelWithIndex(model.documentCurrentIndex());
        ASSERT_NE(project, nullptr);
        ASSERT_EQ(project->imageCount(), 2);
        EXPECT_EQ(project->pageInfoWithPage(2)->laysArray, lays.mid(0, 2));
        EXPECT_TRUE(told.contains(QStringLiteral("1 page named more lays than the 2 a page has"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Project.plist.damaged"))) << "the list as it was is kept";
    }
}

// A picture that does not read (larger than any picture decoded, a header that lies, image data cut short, an
// empty file) leaves what draws it blank: the project opens all the same, and the user reads which pages, and
// whether the background, could not be read. Each picture is tried once however many pages draw it.
TEST_F(DocumentRoadTest, PagesWhosePicturesDoNotReadAreNamedWhenTheFileOpens)
{
    WaitingOpener opener(model);
    const QByteArray whole = ImageData::dataOfPNGFile(TestPictures::drawnLayer(gDrawingSize));
    const struct {
        const char* label;
        QByteArray picture;
        bool told;
    } cases[] = {
        {"a whole picture", whole, false},
        {"a 16000 x 16000 picture", TestPictures::blankPng(16000, 16000), true},
        {"a header declaring 100000 x 100000", TestPictures::pngHeaderOnly(100000, 100000), true},
        {"image data cut short", TestPictures::pngWithCutImageData(TestPictures::drawnLayer(gDrawingSize)), true},
        {"an empty file", QByteArray(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Pages 2 and 3 and the first set-aside page draw the picture (page 3 repeats page 2); the background is
        // the picture too. The others draw whole ones, or none.
        const QString odd = layName(7);
        const QVariantMap plist{
            {QStringLiteral("ImagesArray"),
             QVariantList{pageNaming({layName(1), layName(2)}), pageNaming({odd, layName(3)}),
                          pageNaming({odd, layName(3)}), pageNaming({layName(4), layName(5)})}},
            {QStringLiteral("temporarysArray"), QVariantList{pageNaming({layName(6), odd})}},
            {QStringLiteral("BackgroundType"), qint64(2)},
        };
        const QMap<QString, QByteArray> files{{layName(1) + QStringLiteral(".png"), whole},
                                              {layName(3) + QStringLiteral(".png"), whole},
                                              {odd + QStringLiteral(".png"), c.picture},
                                              {QStringLiteral("background.png"), c.picture}};
        const QString file = root.filePath(uniqueName(QStringLiteral("Pictures")) + QStringLiteral(".pt"));
        ASSERT_TRUE(writeProjectFile(file, plist, files));

        const quint64 decodedBefore = ImageData::decodedCount();
        const auto [result, told] = opener.openAndLook(QUrl::fromLocalFile(file));
        ASSERT_EQ(result.outcome, Outcome::Opened) << result.message.toStdString();
        // Three pictures of lays and the background at most, each once for the look and once for the opening page.
        EXPECT_LE(ImageData::decodedCount() - decodedBefore, quint64(2 * 4));
        if (!c.told) {
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            continue;
        }
        EXPECT_TRUE(told.contains(QStringLiteral("on pages 2\u20133 and set-aside page 1, a picture could not be read")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("shows no background"))) << told.toStdString();
    }
}

// Files added together from the menu are looked at together: one word for all those that need one.
TEST_F(DocumentRoadTest, FilesAddedTogetherAreLookedAtTogether)
{
    WaitingOpener opener(model);
    QStringList files;
    for (const bool whole : {false, true, false}) {
        const QString picture = layName(1);
        files.append(root.filePath(uniqueName(QStringLiteral("Added")) + QStringLiteral(".pt")));
        ASSERT_TRUE(writeProjectFile(files.last(), {{QStringLiteral("ImagesArray"), QVariantList{pageNaming({picture})}}},
                                     {{picture + QStringLiteral(".png"),
                                       whole ? ImageData::dataOfPNGFile(TestPictures::drawnLayer(QSize(64, 48)))
                                             : QByteArray()}}));
    }
    const QStringList told = opener.appendAndLook(files);
    ASSERT_EQ(told.size(), 2) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("\u201c%1\u201d: on page 1").arg(QFileInfo(files.first()).completeBaseName())));
    EXPECT_TRUE(told.last().startsWith(QStringLiteral("\u201c%1\u201d: on page 1").arg(QFileInfo(files.last()).completeBaseName())));
}

// Handed over to the running window by a second start: the project opens in the editor, and one alert says
// what was repaired and which pages show blank.
TEST_F(DocumentRoadTest, TheWindowTellsWhatAnOpenedFileHeldThatCouldNotBeUsed)
{
    ASSERT_TRUE(router.listen());
    launch();
    const QString name = uniqueName(QStringLiteral("Told"));
    const QString file = root.filePath(name + QStringLiteral(".pt"));
    const QString whole = layName(1);
    const QString cut = layName(2);
    const QVariantMap plist{{QStringLiteral("ImagesArray"),
                             QVariantList{pageNaming({cut, whole}), pageNaming(QStringList(2000, whole))}}};
    ASSERT_TRUE(writeProjectFile(
        file, plist,
        {{whole + QStringLiteral(".png"), ImageData::dataOfPNGFile(TestPictures::drawnLayer(gDrawingSize))},
         {cut + QStringLiteral(".png"), TestPictures::pngWithCutImageData(TestPictures::drawnLayer(gDrawingSize))}}));

    DocumentOpenRouter second(root.filePath(QStringLiteral("peltra.socket")));
    ASSERT_TRUE(second.handOver({file}));
    ASSERT_TRUE(waitUntil([&] { return editor()->prjModel() && editor()->prjModel()->curProjectName() == name; }));
    const QString blank = QStringLiteral("on page 1, a picture could not be read");
    ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(blank) != nullptr; }));
    EXPECT_EQ(alertButtonNaming(QStringLiteral("1 page named more lays")), alertButtonNaming(blank)) << "one alert";
    EXPECT_TRUE(closeAlertNaming(blank));
}

// A file made elsewhere may name a page's lays after files the program keeps for itself (the background's
// picture, its icon, the plain colour's picture) or after the page's own icon and snapshot, or by names that
// are no file names of a project (hidden, the folders' own, none). Handed over from the desktop, every drawing
// stays on disk as it was, after the opening and after a stroke on the page that shows them: the names are
// replaced, the list as it was is kept aside, and the user reads both.
TEST_F(DocumentRoadDeskTest, LaysNamedAfterTheProgramsOwnFilesKeepTheirDrawings)
{
    ASSERT_TRUE(router.listen());
    launchDesk();
    DocumentOpenRouter desktop(root.filePath(QStringLiteral("peltra.socket")));
    const auto drawing = [](QColor colour) {
        return ImageData::dataOfPNGFile(TestPictures::filled(gDrawingSize, colour));
    };
    const QByteArray backgroundPicture = drawing(QColor(0, 0, 255, 128));
    const QVariantList colour{0.2, 0.4, 0.6, 1.0};
    const struct {
        const char* label;
        QStringList lays;
        QString icon;
        QVariantMap background;
        QMap<QString, QByteArray> backgroundFiles;
        QStringList replaced;
    } cases[] = {
        {"the plain colour's picture, and the page's icon",
         {QStringLiteral("BCBackgroundColor"), QStringLiteral("I1Icon")},
         QStringLiteral("I1"),
         {{QStringLiteral("BackgroundColor"), colour}, {QStringLiteral("BackgroundType"), qint64(7)}},
         {},
         {QStringLiteral("BCBackgroundColor"), QStringLiteral("I1")}},
        {"the background's picture and icon",
         {QStringLiteral("background"), QStringLiteral("backgroundIcon")},
         QStringLiteral("I2"),
         {{QStringLiteral("BackgroundType"), qint64(2)}},
         {{QStringLiteral("background.png"), backgroundPicture}},
         {QStringLiteral("background"), QStringLiteral("backgroundIcon")}},
        {"the page's snapshot", {layName(1), QStringLiteral("I3Snapshot")}, QStringLiteral("I3"), {}, {},
         {QStringLiteral("I3")}},
        {"a hidden name and the folder's own", {QStringLiteral(".hidden"), QStringLiteral(".")}, QStringLiteral("I4"),
         {}, {}, {QStringLiteral(".hidden"), QStringLiteral(".")}},
        {"the parent folder's name and none", {QStringLiteral(".."), QString()}, QStringLiteral("I5"), {}, {},
         {QStringLiteral(".."), QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QVariantMap plist = c.background;
        plist.insert(QStringLiteral("ImagesArray"),
                     QVariantList{QVariantMap{{QStringLiteral("LaysArray"), QVariantList(c.lays.cbegin(), c.lays.cend())},
                                              {QStringLiteral("IconName"), c.icon}}});
        // Each lay's own drawing; the background's picture is the lay's where they share a name.
        QMap<QString, QByteArray> files = c.backgroundFiles;
        QList<QByteArray> drawings;
        for (qsizetype i = 0; i < c.lays.size(); ++i) {
            const QString file = c.lays[i] + QStringLiteral(".png");
            files.insert(file, files.value(file, drawing(QColor(255 * int(i), 128, 0, 200))));
            drawings.append(files.value(file));
        }
        const QString name = uniqueName(QStringLiteral("Named"));
        const QString file = root.filePath(name + QStringLiteral(".pt"));
        ASSERT_TRUE(writeProjectFile(file, plist, files));

        ASSERT_TRUE(desktop.handOver({file}));
        ASSERT_TRUE(waitUntil([&] { return editor()->prjModel() && editor()->prjModel()->curProjectName() == name; }));
        const auto project = editor()->prjModel();

        const auto expectDrawings = [&](std::optional<qint64> drawnOn) {
            const PageInfo page = project->pageInfoWithPage(1).value_or(PageInfo());
            ASSERT_EQ(page.laysArray.size(), 2);
            for (const QString& replaced : c.replaced) {
                EXPECT_FALSE(page.laysArray.contains(replaced));
                EXPECT_NE(page.iconName, replaced);
            }
            for (qint64 position = 1; position <= 2; ++position) {
                const QByteArray now = readFile(project->layFullPathAtPage(1, false, position));
                if (position != drawnOn) {
                    EXPECT_EQ(now, drawings[position - 1]) << "layer " << position;
                    continue;
                }
                const QImage drawn = ImageData::imageWithContentsOfFile(project->layFullPathAtPage(1, false, position));
                EXPECT_EQ(drawn.size(), gDrawingSize) << "the drawn layer is a drawing still";
                EXPECT_NE(now, drawings[position - 1]);
            }
        };
        expectDrawings(std::nullopt);
        const QString told = QStringLiteral("\u201c%1\u201d").arg(c.replaced.first());
        ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(told) != nullptr; }));
        for (const QString& replaced : c.replaced)
            EXPECT_EQ(alertButtonNaming(QStringLiteral("\u201c%1\u201d").arg(replaced)), alertButtonNaming(told));
        EXPECT_NE(alertButtonNaming(QStringLiteral("Project.plist.damaged")), nullptr) << "the list as it was is kept";
        EXPECT_TRUE(closeAlertNaming(told));
        EXPECT_EQ(readFile(QDir(project->projectDicPath()).filePath(QStringLiteral("Project.plist.damaged"))),
                  PropertyList::toData(plist));

        // A stroke on the page: its layer is stored, then the page's icon and snapshot are drawn.
        ASSERT_TRUE(activate(delegate->mainWindow()));
        const QStringList lays = project->pageInfoWithPage(1).value_or(PageInfo()).laysArray;
        const auto drawnPosition = [&]() -> std::optional<qint64> {
            for (qint64 position = 1; position <= lays.size(); ++position) {
                if (readFile(project->layFullPathAtPage(1, false, position)) != drawings[position - 1])
                    return position;
            }
            return std::nullopt;
        };
        drawAcrossCanvas();
        ASSERT_TRUE(waitUntil([&] {
            return drawnPosition() && QFileInfo::exists(project->iconFullPathAtPage(1, false))
                && QFileInfo::exists(project->snapshotFullPathAtPage(1, false));
        }));
        StoreQueue::shared().waitForIdle();
        expectDrawings(drawnPosition());
        EXPECT_EQ(ImageData::imageWithContentsOfFile(project->iconFullPathAtPage(1, false)).size(), kPageIconSize);
        EXPECT_EQ(ImageData::imageWithContentsOfFile(project->snapshotFullPathAtPage(1, false)).size(), kPageSnapshotSize);
    }
}

// The work a file asks for is bounded by what its pages can show: a picture a page draws whose header declares
// more pixels than a page's drawing has is never decoded, and its page is named as one whose picture does not
// read. Before, a 5600 x 5600 picture of a kilobyte cost 125 MB and most of a second to decode, once for the look
// and again for each drawing of the page.
TEST_F(DocumentRoadTest, APictureLargerThanAPageIsNeverDecodedAndItsPageIsNamed)
{
    WaitingOpener opener(model);
    const struct {
        const char* label;
        QSize size;
        bool reads;
    } cases[] = {
        {"as large as a page's drawing", gDrawingSize, true},
        {"a column wider", QSize(gDrawingSize.width() + 1, gDrawingSize.height()), false},
        {"5600 x 5600", QSize(5600, 5600), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Whole and true to its header: only its size keeps it from being read.
        const QByteArray picture = TestPictures::blankPng(c.size.width(), c.size.height());
        const QString name = uniqueName(QStringLiteral("Large"));
        const QString file = pagesFile(root.filePath(name + QStringLiteral(".pt")), {{layName(1)}},
                                       {{layName(1) + QStringLiteral(".png"), picture}});
        ASSERT_FALSE(file.isEmpty());

        const quint64 decodedBefore = ImageData::decodedCount();
        const auto [result, told] = opener.openAndLook(QUrl::fromLocalFile(file));
        const quint64 decoded = ImageData::decodedCount() - decodedBefore;
        ASSERT_EQ(result.outcome, Outcome::Opened) << result.message.toStdString();
        if (c.reads) {
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            EXPECT_GT(decoded, 0u);
            continue;
        }
        EXPECT_EQ(decoded, 0u) << "not for the look, nor for the page the file opens at";
        EXPECT_TRUE(told.contains(QStringLiteral("on page 1, a picture could not be read"))) << told.toStdString();
    }
}

// Ctrl+Q while a handed-over file is being unpacked, the windows held (they take no input until the file is
// read): the quit is heard, the unpacking stops between two files, and nothing of the file is listed (what was
// put in place is the next start's to remove). Here each unpacking thread holds after its first file once the
// page the file opens at shows, until the program quits.
TEST_F(DocumentRoadTest, AQuitWhileAFileIsReadIsHeardAndTheReadingStops)
{
    ASSERT_TRUE(router.listen());
    launch();
    constexpr int kPages = 80;
    QList<QStringList> lays;
    QMap<QString, QByteArray> files;
    for (int i = 0; i < kPages; ++i) {
        lays.append({layName(i)});
        files.insert(layName(i) + QStringLiteral(".png"),
                     ImageData::dataOfPNGFile(TestPictures::filled(QSize(64, 48), QColor::fromHsv(i * 4, 255, 255))));
    }
    const QString name = uniqueName(QStringLiteral("Unpacked"));
    const QString file = pagesFile(root.filePath(name + QStringLiteral(".pt")), lays, files);
    ASSERT_FALSE(file.isEmpty());
    std::atomic<bool> pageShown{false};
    std::atomic<int> held{0};
    const std::shared_ptr<QuitGate> gate = QuitGate::make();
    delegate->opener().setReader([&, gate](const QString& path, const QString& asName, QString* error,
                                     const std::function<void(double)>& progress,
                                     const std::function<void(const QImage&)>& openingPage) {
        const auto shown = [&](const QImage& page) {
            openingPage(page);
            pageShown = true;
        };
        const auto gated = [&](double fraction) {
            progress(fraction);
            if (!pageShown.load())
                return;
            ++held;
            gate->hold();
        };
        // As the opener's own reader, which stops when the program quits.
        return ProjectDataModel::initWithPTFilePath(path, asName, error, gated, shown, [] { return QuitBudget::hasBegun(); });
    });
    const std::shared_ptr<void> release(nullptr, [gate](void*) { gate->release(); });
    DocumentOpenRouter second(root.filePath(QStringLiteral("peltra.socket")));
    ASSERT_TRUE(second.handOver({file}));
    ASSERT_TRUE(waitUntil([&] { return held.load() > 0 && editor()->isShowingOpeningPage(); }));
    ASSERT_FALSE(delegate->mainWindow()->isEnabled()) << "the windows are held while the file is read";

    const QDeadlineTimer limit(WriteFailureReporter::kQuitWaitLimit);
    quitByKeys();
    delegate.reset();
    EXPECT_FALSE(limit.hasExpired()) << "the quit and the end of the program waited for the reading";
    EXPECT_EQ(model.indexWithProjectName(name), PTDataModel::kNotFound);
    const QStringList unpacked =
        QDir(PTDataModel::projectPathWithProjectName(name)).entryList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_LT(unpacked.size(), kPages) << "the unpacking went on after the quit";
}

// A quit while the look at an opened file's pictures is under way, on pictures slow to decode (the look's decoder
// held at a gate): the quit does not wait for the look, which tries no picture after those it holds, and the project
// stays listed and whole.
TEST_F(DocumentRoadTest, AQuitWhileAnOpenedFileIsLookedAtStopsTheLookAndKeepsTheProject)
{
    ASSERT_TRUE(router.listen());
    launch();
    constexpr int kPages = 40;
    QList<QStringList> lays;
    QMap<QString, QByteArray> files;
    for (int i = 0; i < kPages; ++i) {
        lays.append({layName(i)});
        files.insert(layName(i) + QStringLiteral(".png"),
                     ImageData::dataOfPNGFile(TestPictures::filled(QSize(64, 48), QColor::fromHsv(i * 9, 255, 255))));
    }
    const QString name = uniqueName(QStringLiteral("Slow"));
    const QString file = pagesFile(root.filePath(name + QStringLiteral(".pt")), lays, files);
    ASSERT_FALSE(file.isEmpty());

    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> tried{0};
    delegate->opener().setPictureCheck([&](const QString& path) {
        ++tried;
        std::unique_lock lock(mutex);
        opened.wait(lock, [&open] { return open; });
        return ImageData::isReadablePagePicture(path);
    });
    const auto openGate = [&] {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    };
    const std::shared_ptr<void> gate(nullptr, [&openGate](void*) { openGate(); });

    DocumentOpenRouter second(root.filePath(QStringLiteral("peltra.socket")));
    ASSERT_TRUE(second.handOver({file}));
    ASSERT_TRUE(waitUntil([&] { return model.indexWithProjectName(name) != PTDataModel::kNotFound && tried.load() > 0; }));

    // Only a bound for a failure: the quit waits for none of the look.
    const QDeadlineTimer limit(WriteFailureReporter::kQuitWaitLimit);
    quitByKeys();
    openGate();
    delegate.reset();
    EXPECT_FALSE(limit.hasExpired()) << "the quit and the end of the program waited for the look";
    EXPECT_LE(tried.load(), 4) << "the look tries a few pictures at a time, and none once the program quits";

    const auto project = model.projectDataModelWithProjectName(name);
    ASSERT_NE(project, nullptr) << "listed";
    ASSERT_EQ(project->imageCount(), kPages);
    for (int page = 1; page <= kPages; ++page) {
        QFile lay(project->layFullPathAtPage(page, false, 1));
        ASSERT_TRUE(lay.open(QIODevice::ReadOnly)) << "page " << page;
        EXPECT_EQ(lay.readAll(), files.value(layName(page - 1) + QStringLiteral(".png"))) << "page " << page;
    }
}

// A quit while the icons and snapshots an opened file lacks are being drawn (held once the first page has them):
// the quit does not wait for the rest, and the next start draws what was left.
TEST_F(DocumentRoadTest, AQuitWhileAFilesMissingPageImagesAreDrawnStopsAndTheNextStartDrawsTheRest)
{
    ASSERT_TRUE(router.listen());
    constexpr int kPages = 30;
    // One small picture on every page, each page with an icon name of its own, and no icons in the file.
    const QString name = uniqueName(QStringLiteral("NoIcons"));
    const QString file = pagesFile(root.filePath(name + QStringLiteral(".pt")), QList<QStringList>(kPages, {layName(0)}),
                                   {{layName(0) + QStringLiteral(".png"),
                                     ImageData::dataOfPNGFile(TestPictures::drawnLayer(QSize(64, 48)))}},
                                   [](int page) { return QStringLiteral("20260303%1").arg(page, 9, 10, QLatin1Char('0')); });
    ASSERT_FALSE(file.isEmpty());

    // The drawing of the pages' images holds once it has drawn its first page, until the program quits.
    std::atomic<int> drawn{0};
    const std::shared_ptr<QuitGate> gate = QuitGate::make();
    RenameHook::set([&drawn, gate](const QString& path) {
        if (path.endsWith(QStringLiteral("Snapshot.png")) && ++drawn == 1)
            gate->hold();
    });
    const std::shared_ptr<void> release(nullptr, [gate](void*) {
        gate->release();
        RenameHook::set({});
    });
    launch();
    DocumentOpenRouter second(root.filePath(QStringLiteral("peltra.socket")));
    ASSERT_TRUE(second.handOver({file}));
    ASSERT_TRUE(waitUntil([&] { return drawn.load() > 0; }));

    const QDeadlineTimer limit(WriteFailureReporter::kQuitWaitLimit);
    quitByKeys();
    delegate.reset();
    RenameHook::set({});
    EXPECT_FALSE(limit.hasExpired()) << "the quit and the end of the program waited for the drawing";
    EXPECT_EQ(drawn.load(), 1) << "no page is drawn once the program quits";

    const auto project = model.projectDataModelWithProjectName(name);
    ASSERT_NE(project, nullptr);
    const auto undrawn = [&project] {
        int count = 0;
        for (qint64 page = 1; page <= project->imageCount(); ++page)
            count += !QFileInfo::exists(project->iconFullPathAtPage(page, false))
                     || !QFileInfo::exists(project->snapshotFullPathAtPage(page, false));
        return count;
    };
    EXPECT_EQ(undrawn(), kPages - 1);
    launch();
    EXPECT_TRUE(waitUntil([&] { return undrawn() == 0; })) << undrawn() << " pages still without images";
}

TEST_F(DocumentRoadTest, UnsafeNamesAndBrokenFilesAreRefusedAndNeverListed)
{
    WaitingOpener opener(model);
    const QString damaged = root.filePath(uniqueName(QStringLiteral("Damaged")) + QStringLiteral(".pt"));
    ASSERT_TRUE(writeFile(damaged, QByteArray("PK\x03\x04", 4) + " truncated"));
    const QString valid = projectFile(uniqueName(QStringLiteral("Valid")));
    const struct {
        QString path;
        Outcome outcome;
    } cases[] = {
        {root.filePath(QStringLiteral("...pt")), Outcome::RefusedName},  // would be the project ".."
        {root.filePath(QStringLiteral("..pt")), Outcome::RefusedName},
        {root.filePath(QStringLiteral(".pt")), Outcome::RefusedName},
        {damaged, Outcome::Failed},
        {root.filePath(QStringLiteral("Missing.pt")), Outcome::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.outcome == Outcome::RefusedName) {
            ASSERT_TRUE(QFile::copy(valid, c.path));
        }
        const QStringList names = model.projectsNameArray();
        const QStringList files = model.documentsPathArray();
        const qint64 current = model.documentCurrentIndex();
        const ProjectFileOpener::Result result = opener.open(QUrl::fromLocalFile(c.path));
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(model.projectsNameArray(), names);
        EXPECT_EQ(model.documentsPathArray(), files);
        EXPECT_EQ(model.documentCurrentIndex(), current);
    }
    const QDir projects = QFileInfo(PTDataModel::projectPathWithProjectName(QStringLiteral("Any"))).dir();
    for (const QDir& outside : {projects, QDir(projects.filePath(QStringLiteral("..")))})
        EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("Project.plist")))) << "nothing unpacked";
}

TEST_F(DocumentRoadTest, NoFileMakesANewProjectAndTheMenuAddsWithoutChangingTheCurrentOne)
{
    WaitingOpener opener(model);
    EXPECT_EQ(opener.open(QUrl()).outcome, Outcome::Created);
    EXPECT_TRUE(model.currentProjectName().startsWith(QStringLiteral("test")));

    const qint64 current = model.documentCurrentIndex();
    const QString name = uniqueName(QStringLiteral("Added"));
    const QString first = projectFile(name);
    QDir(root.path()).mkdir(QStringLiteral("copy"));
    const QString second = root.filePath(QStringLiteral("copy/%1.pt").arg(name));
    ASSERT_TRUE(QFile::copy(first, second));
    EXPECT_EQ(opener.append({first}).value(0).outcome, Outcome::Opened);
    EXPECT_EQ(opener.append({second}).value(0).outcome, Outcome::Skipped) << "a listed name is skipped";
    EXPECT_EQ(model.projectsNameArray().count(name), 1);
    EXPECT_EQ(model.documentCurrentIndex(), current);
}

// The menu's open action: names listed when the files are chosen are skipped, two new files of one name
// come in as two projects with folders of their own, names that cannot be folder names are refused with the
// strip's alert; the current project stays and the project manager reloads once.
TEST_F(DocumentRoadTest, TheOpenActionSkipsListedNamesAndGivesEveryNewFileAProjectOfItsOwn)
{
    launch();
    const QString listed = uniqueName(QStringLiteral("Listed"));
    ASSERT_TRUE(model.createProject(listed, std::nullopt));
    const QString listedFile = root.filePath(listed + QStringLiteral(".pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(listedFile)));
    const QString twin = uniqueName(QStringLiteral("Twin"));
    const QString first = projectFile(twin);
    QDir(root.path()).mkdir(QStringLiteral("other"));
    const QString second = root.filePath(QStringLiteral("other/%1.pt").arg(twin));
    ASSERT_TRUE(QFile::copy(first, second));
    for (const char* unsafe : {"..pt", "...pt"})
        ASSERT_TRUE(QFile::copy(first, root.filePath(QString::fromLatin1(unsafe))));
    const QStringList before = model.projectsNameArray();
    const qint64 current = model.documentCurrentIndex();
    NoticeSpy reload(kFileManagerNeedUpdataNotification);
    NoticeSpy bound(kCurrentDataModelUpdateNotification);

    delegate->ansyAddURLs({listedFile, first, root.filePath(QStringLiteral("..pt")), second,
                           root.filePath(QStringLiteral("...pt"))});
    EXPECT_EQ(model.projectsNameArray(), before) << "read on a worker";
    ASSERT_TRUE(waitUntil([&] { return !reload.notices.isEmpty(); }));
    QApplication::processEvents();
    EXPECT_EQ(model.projectsNameArray(), before + QStringList({twin, twin + QStringLiteral("copy1")}));
    EXPECT_EQ(model.ptFilePathWithIndex(before.size()), first);
    EXPECT_EQ(model.ptFilePathWithIndex(before.size() + 1), second);
    const auto firstProject = model.projectDataModelWithIndex(before.size());
    ASSERT_NE(firstProject, nullptr);
    const QString firstFolder = firstProject->projectDicPath();
    const auto secondProject = model.projectDataModelWithIndex(before.size() + 1);
    ASSERT_NE(secondProject, nullptr);
    const QString secondFolder = secondProject->projectDicPath();
    EXPECT_NE(firstFolder, secondFolder);
    EXPECT_TRUE(QFileInfo(QDir(secondFolder).filePath(QStringLiteral("Project.plist"))).isFile());
    EXPECT_EQ(model.documentCurrentIndex(), current);
    EXPECT_EQ(reload.notices.size(), 1);
    EXPECT_TRUE(bound.notices.isEmpty());
    // Refused together, they are told in one alert that names both.
    LXButton* told = alertButtonNaming(QString::fromUtf8("\u201c..pt\u201d"));
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(alertButtonNaming(QString::fromUtf8("\u201c...pt\u201d")), told);
    EXPECT_TRUE(closeAlertNaming(QString::fromUtf8("\u201c...pt\u201d")));
}

// An archive whose entries climb out of their folder, fed through the open action: it is refused whole
// and nothing lands outside the project store, nor in it.
TEST_F(DocumentRoadTest, AHostileArchiveThroughTheOpenActionWritesNothingOutsideItsFolder)
{
    launch();
    const QString name = uniqueName(QStringLiteral("Hostile"));
    const QString file = root.filePath(name + QStringLiteral(".pt"));
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    const QString plist = QDir(current->projectDicPath()).filePath(QStringLiteral("Project.plist"));
    ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("payload.png")), "payload"));
    {
        ZipArchiveWriter writer(file, Settings::string(QString::fromLatin1(Settings::kProjectFilePassword)).toUtf8());
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.addFile(plist, QStringLiteral("Project.plist")));
        for (const char* entry : {"../Escaped.png", "../../Escaped.png", "../../../Escaped.png", "a/../../Escaped.png"})
            ASSERT_TRUE(writer.addFile(root.filePath(QStringLiteral("payload.png")), QString::fromLatin1(entry)));
        ASSERT_TRUE(writer.commit());
    }
    const QStringList before = model.projectsNameArray();
    NoticeSpy reload(kFileManagerNeedUpdataNotification);
    delegate->ansyAddURLs({file});
    ASSERT_TRUE(waitUntil([&] { return !reload.notices.isEmpty(); }));
    EXPECT_EQ(model.projectsNameArray(), before);
    EXPECT_TRUE(closeAlertNaming(name));
    const QDir projects = QFileInfo(PTDataModel::projectPathWithProjectName(name)).dir();
    for (const QString& folder : {projects.path(), projects.filePath(QStringLiteral("..")),
                                  projects.filePath(QStringLiteral("../..")), projects.filePath(name)})
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Escaped.png")))) << folder.toStdString();
}

// A small file opened from the desktop whose sound or property list truthfully inflates to far more than any
// can be (a deflate bomb): it is refused unread, the alert names the entry, the editor keeps its project and
// nothing of the file reaches the project store.
TEST_F(DocumentRoadTest, ABombIsRefusedByTheEntryItNamesAndLeavesNothingInTheStore)
{
    launch();
    const QString shown = model.currentProjectName();
    QFile plist(QDir(model.currentProjectDataModel()->projectDicPath()).filePath(QStringLiteral("Project.plist")));
    ASSERT_TRUE(plist.open(QIODevice::ReadOnly));
    const QByteArray list = plist.readAll();
    const QDir projects = QFileInfo(PTDataModel::projectPathWithProjectName(shown)).dir();
    const struct {
        const char* entry;
        qint64 size;
    } bombs[] = {{"audio.wav", qint64(2) << 30}, {"Project.plist", qint64(1) << 30}};
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.entry);
        const QString entry = QString::fromLatin1(bomb.entry);
        QList<ZipTestArchive::Entry> entries{ZipTestArchive::zeros(bomb.entry, bomb.size)};
        if (entry != QLatin1String("Project.plist"))
            entries.prepend(ZipTestArchive::file("Project.plist", list));
        const QString file = root.filePath(uniqueName(QStringLiteral("Bomb")) + QStringLiteral(".pt"));
        ASSERT_TRUE(ZipTestArchive::write(file, entries));
        const QStringList names = model.projectsNameArray();
        const QStringList stored = projects.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        NotificationCenter::defaultCenter().postNotification(kDocumentOpenNotification, nullptr,
                                                             {{QStringLiteral("url"), QUrl::fromLocalFile(file)}});
        const QString told = QStringLiteral("\"%1\" is larger than any").arg(entry);
        ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(told) != nullptr; }));
        EXPECT_TRUE(closeAlertNaming(told));
        EXPECT_EQ(model.projectsNameArray(), names);
        EXPECT_EQ(editor()->prjModel()->curProjectName(), shown);
        EXPECT_EQ(projects.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), stored);
    }
}

// Small project files whose list asks for more than any project holds, opened from the desktop: each is
// refused with a message that says what it held, and leaves the list, the editor and the store as they were;
// a description longer than a project keeps opens cut to what it keeps.
TEST_F(DocumentRoadTest, AListAskingForMoreThanAProjectHoldsIsRefusedOrOpensWithinItsBound)
{
    launch();
    const QString shown = model.currentProjectName();
    const QDir projects = QFileInfo(PTDataModel::projectPathWithProjectName(shown)).dir();
    const auto list = [](const QByteArray& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
    };
    const auto pages = [](qint64 count) { return "<key>ImagesArray</key><array>" + QByteArray("<dict/>").repeated(count) + "</array>"; };
    // Keys count as values: 330,000 keys and their values pass the bound. Its end never comes: a reading that
    // went on past the bound would refuse it as damaged instead.
    QByteArray keys = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + pages(1) + "<key>Extra</key><dict>";
    for (int i = 0; i < 330000; ++i)
        keys += "<key>k" + QByteArray::number(i) + "</key><true/>";
    const struct {
        const char* label;
        QByteArray plist;
        const char* refusal;  // empty: opened
    } cases[] = {
        {"a million empty pages in 11 KB", list(pages(1000000)), "holds more than any project can (more than 640,704 values)"},
        {"one page more than a project holds", list(pages(10000)), "it holds 10,000 pages, and a project holds at most 9,999"},
        {"330,000 keys and no end", keys, "holds more than any project can (more than 640,704 values)"},
        {"a description of 10 MB",
         list(pages(1) + "<key>Description</key><string>" + QByteArray("flip-book ").repeated(1024 * 1024) + "</string>"), ""},
    };
    // Each file is megabytes of list to unpack and read up to its bound, in a sanitized build on a busy machine.
    constexpr int kReadingMsec = 120000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString name = uniqueName(QStringLiteral("Hostile"));
        const QString file = root.filePath(name + QStringLiteral(".pt"));
        ASSERT_TRUE(ZipTestArchive::write(file, {ZipTestArchive::file("Project.plist", c.plist)}));
        const QStringList names = model.projectsNameArray();
        const QStringList stored = projects.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        NotificationCenter::defaultCenter().postNotification(kDocumentOpenNotification, nullptr,
                                                             {{QStringLiteral("url"), QUrl::fromLocalFile(file)}});
        const QString refusal = QString::fromLatin1(c.refusal);
        if (!refusal.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(refusal) != nullptr; }, kReadingMsec));
            EXPECT_TRUE(closeAlertNaming(refusal));
            EXPECT_EQ(model.projectsNameArray(), names);
            EXPECT_EQ(editor()->prjModel()->curProjectName(), shown);
            EXPECT_EQ(projects.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), stored);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return editor()->prjModel() && editor()->prjModel()->curProjectName() == name; }, kReadingMsec));
        const QString description = editor()->prjModel()->description().value_or(QString());
        EXPECT_EQ(description.size(), ProjectPlistBounds::kLongestDescription);
        EXPECT_TRUE(description.startsWith(QStringLiteral("flip-book flip-book")));
    }
}

TEST_F(DocumentRoadTest, ACommandLineFileOpensInTheEditorAfterLaunch)
{
    const QString name = uniqueName(QStringLiteral("Argv"));
    const QString file = projectFile(name);
    NoticeSpy reload(kFileManagerNeedUpdataNotification);
    const QString started = QDir::currentPath();
    QDir::setCurrent(root.path());
    router.enqueue(DocumentOpenRouter::pathsFromArguments({name + QStringLiteral(".pt")}));
    QDir::setCurrent(started);
    EXPECT_EQ(router.pendingPaths(), QStringList{file}) << "made absolute";
    launch();
    ASSERT_TRUE(waitUntil([&] { return editor()->prjModel() && editor()->prjModel()->curProjectName() == name; }));
    EXPECT_EQ(model.currentProjectName(), name);
    EXPECT_TRUE(waitUntil([&] { return !reload.notices.isEmpty(); }));
}

// A second start makes its paths absolute before it hands them over: a relative one that arrives comes
// from something else and would be read against this program's folder, so it is not opened.
TEST_F(DocumentRoadTest, ARelativePathInAHandOverIsNotOpened)
{
    ASSERT_TRUE(router.listen());
    launch();
    const QString relative = uniqueName(QStringLiteral("Relative"));
    projectFile(relative);
    const QString absolute = uniqueName(QStringLiteral("Absolute"));
    const QString file = projectFile(absolute);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    DocumentOpenRouter second(root.filePath(QStringLiteral("peltra.socket")));
    const bool handed = second.handOver({relative + QStringLiteral(".pt"), file});
    // The paths are opened in the order handed over; once the second is open, nothing is left to open.
    const bool opened = handed && waitUntil([&] {
        const auto shown = editor()->prjModel();
        return shown && shown->curProjectName() == absolute && router.pendingPaths().isEmpty();
    });
    QDir::setCurrent(previous);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(model.projectsNameArray().contains(relative));
}

// From the desktop, a file named like the listed project on the desk is another project: the editor shows
// the file's own pages under a name of its own, and the user reads which.
TEST_F(DocumentRoadTest, AFileOfAListedNameOpensInTheEditorUnderANameOfItsOwn)
{
    ASSERT_TRUE(router.listen());
    launch();
    const QString listed = model.currentProjectName();
    const QString file = root.filePath(listed + QStringLiteral(".pt"));
    {
        const qint64 current = model.documentCurrentIndex();
        const QString other = uniqueName(QStringLiteral("Other"));
        model.createProject(other, std::nullopt);
        const auto otherProject = model.currentProjectDataModel();
        ASSERT_NE(otherProject, nullptr);
        ASSERT_TRUE(otherProject->createImageAtPage(2));
        ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
        model.removeProject(other);
        model.setDocumentCurrentIndex(current);
    }
    DocumentOpenRouter second(root.filePath(QStringLiteral("peltra.socket")));
    ASSERT_TRUE(second.handOver({file}));
    const QString opened = listed + QStringLiteral("copy1");
    ASSERT_TRUE(waitUntil([&] { return editor()->prjModel() && editor()->prjModel()->curProjectName() == opened; }));
    const auto shown = editor()->prjModel();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->imageCount(), 2);
    const auto listedProject = model.projectDataModelWithProjectName(listed);
    ASSERT_NE(listedProject, nullptr);
    EXPECT_EQ(listedProject->imageCount(), 1);
    const QString told = QStringLiteral("“%1”").arg(opened);
    ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(told) != nullptr; }));
    EXPECT_TRUE(closeAlertNaming(told));
}

TEST_F(DocumentRoadTest, ASecondStartHandsItsFilesToTheRunningOneAndRefusalsAreTold)
{
    ASSERT_TRUE(router.listen());
    launch();
    const QString name = uniqueName(QStringLiteral("Second"));
    const QString file = projectFile(name);
    const QString refused = root.filePath(QStringLiteral("...pt"));
    ASSERT_TRUE(QFile::copy(file, refused));

    bool raised = false;
    QObject::connect(&router, &DocumentOpenRouter::activationRequested, [&raised] { raised = true; });
    DocumentOpenRouter second(root.filePath(QStringLiteral("peltra.socket")));
    ASSERT_TRUE(second.handOver({refused, QStringLiteral("relative/ignored.pt"), file}));
    ASSERT_TRUE(waitUntil([&] { return editor()->prjModel() && editor()->prjModel()->curProjectName() == name; }));
    EXPECT_TRUE(raised);
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("...pt")));
    EXPECT_FALSE(model.projectsNameArray().contains(QStringLiteral(".."))) << "the refused file is not listed";

    // A newline may stand in a path; the path still arrives whole.
    const QString folder = root.filePath(QStringLiteral("two\nlines"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString broken = uniqueName(QStringLiteral("Broken"));
    ASSERT_TRUE(second.handOver({projectFile(broken, folder)}));
    EXPECT_TRUE(waitUntil([&] { return editor()->prjModel() && editor()->prjModel()->curProjectName() == broken; }));

    DocumentOpenRouter nobody(root.filePath(QStringLiteral("nobody.socket")));
    EXPECT_FALSE(nobody.handOver({file})) << "no running instance: this start runs itself";

    // The socket the running one answers on is left to it.
    EXPECT_FALSE(second.listen());
    raised = false;
    ASSERT_TRUE(second.handOver({}));
    EXPECT_TRUE(waitUntil([&raised] { return raised; })) << "the running one still takes hand-overs";
}

// A start that hands its file over once Ctrl+Q has begun the way out (it waits at a gate until then): the
// program on its way out would never open it, so it does not take it, and the start names the file.
TEST_F(DocumentRoadTest, AHandOverOnceTheQuitHasBegunIsNotTakenAndItsStartNamesTheFile)
{
    ASSERT_TRUE(router.listen());
    launch();
    const QString file = projectFile(uniqueName(QStringLiteral("Late")));
    const std::shared_ptr<QuitGate> gate = QuitGate::make();
    bool handed = true;
    QStringList notTaken;
    const std::unique_ptr<QThread> start(QThread::create([&, gate] {
        gate->hold();
        handed = DocumentOpenRouter(root.filePath(QStringLiteral("peltra.socket"))).handOver({file}, &notTaken);
    }));
    start->start();
    quitByKeys();
    gate->release();
    start->wait();
    EXPECT_FALSE(handed) << "the program on its way out said it took the file";
    EXPECT_EQ(notTaken, QStringList{file});
}

TEST_F(DocumentRoadTest, AnOverlongHandOverIsDroppedWhole)
{
    ASSERT_TRUE(router.listen());
    launch();
    const qint64 listed = model.projectsNameArray().size();
    QLocalSocket socket;
    socket.connectToServer(root.filePath(QStringLiteral("peltra.socket")));
    ASSERT_TRUE(socket.waitForConnected(30000));
    const QByteArray line = projectFile(uniqueName(QStringLiteral("Flood"))).toUtf8() + '\0';
    QByteArray message;
    while (message.size() <= DocumentOpenRouter::kMaxMessageBytes)
        message += line;
    socket.write(message);
    socket.flush();
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    QApplication::processEvents();
    EXPECT_TRUE(router.pendingPaths().isEmpty());
    EXPECT_EQ(model.projectsNameArray().size(), listed);
}

TEST(ProjectFileDialogTest, ANameTypedWithoutExtensionIsSavedAsAProjectFile)
{
    QTemporaryDir folder;
    for (const char* typed : {"Walk", "Walk.pt", "Run.PT2"}) {
        SCOPED_TRACE(typed);
        const std::unique_ptr<QFileDialog> dialog =
            ProjectFileDialog::saveDialog(nullptr, folder.path(), QStringLiteral("untilted"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->selectFile(QString::fromLatin1(typed));
        QMetaObject::invokeMethod(dialog.get(), "accept");
        const QString expected = QString::fromLatin1(typed).contains(u'.') ? QString::fromLatin1(typed)
                                                                           : QString::fromLatin1(typed) + ".pt";
        ASSERT_EQ(dialog->selectedFiles().size(), 1);
        EXPECT_EQ(QFileInfo(dialog->selectedFiles().constFirst()).fileName(), expected);
    }
}

}  // namespace
