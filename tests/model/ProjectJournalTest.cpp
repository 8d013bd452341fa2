#include "model/ProjectJournal.h"

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Entry = ProjectJournal::Entry;

// A project folder whose list holds that many pages.
void makeProject(const QString& name, int pages)
{
    QVariantList images;
    for (int page = 0; page < pages; ++page)
        images.append(QVariantMap{{"IconName", QStringLiteral("2024010112000000%1").arg(page)}, {"LaysArray", QVariantList{}}});
    ASSERT_TRUE(QDir().mkpath(ProjectJournal::folderOf(name)));
    ASSERT_TRUE(PropertyList::write(ProjectJournal::folderOf(name) + "/Project.plist",
                                    QVariantMap{{"ImagesArray", images}, {"BackgroundName", "USdone"}}));
}

QStringList folders()
{
    return QDir(AppPaths::projectsDir()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// A record of a change that is already done on disk (the program ended before the list was written without it),
// or one that is no record of ours, changes nothing: no folder goes, the list stays, and nobody is told.
TEST(ProjectJournalTest, ARecordOfAChangeAlreadyDoneOrNotOursChangesNothing)
{
    const struct {
        const char* what;
        QStringList listed;
        QVariant record;
    } cases[] = {
        {"a rename done", {"N"}, Entry::renaming("N", "O").toPlist()},
        {"a deletion done", {"A"}, Entry::deleting("B", ".delete-Ab12Cd").toPlist()},
        {"a deletion of a name listed again", {"A", "B"}, Entry::deleting("B", ".delete-Ab12Cd").toPlist()},
        {"a copy listed", {"A", "C"}, Entry::duplicating("C", ".duplicate-Ab12Cd").toPlist()},
        {"a project added and listed", {"A", "W"}, Entry::adding("W", "/somewhere/W.pt").toPlist()},
        {"a combining done", {"A"}, Entry::combining("A", {"B"}, 3).toPlist()},
        {"a combining without a page count, into a project whose list is missing", {"A", "B"},
         Entry::combining("Gone", {"B"}, 0).toPlist()},
        {"a background given", {"A"}, Entry::givingBackground("A", "USdone", {"background.png.staged"}).toPlist()},
        {"a change of a kind not known", {"A"}, QVariantMap{{"Change", "Teleport"}, {"Project", "A"}}},
        {"a rename from outside Projects", {"A"}, Entry::renaming("A", "../A").toPlist()},
        {"a deletion through a staging name not ours", {"A"}, Entry::deleting("B", "../../B").toPlist()},
        {"a deletion whose staging names a listed project", {"A"}, Entry::deleting("B", "A").toPlist()},
        {"a copy whose staging names a listed project", {"A"}, Entry::duplicating("C", "A").toPlist()},
        {"not a record", {"A"}, QVariant(7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(AppPaths::projectsDir()).removeRecursively();
        for (const QString& name : c.listed)
            makeProject(name, name == "A" ? 3 : 1);
        const QStringList before = folders();
        ProjectJournal::List list{c.listed, {}, 0, true};
        const ProjectJournal::Settled settled = ProjectJournal::settle({c.record}, list);
        EXPECT_EQ(list.names, c.listed);
        EXPECT_EQ(folders(), before);
        EXPECT_TRUE(settled.sentences.isEmpty()) << settled.sentences.join('\n').toStdString();
        EXPECT_TRUE(settled.pending.isEmpty());
    }
}

// A project put in place and never listed (a new one, a project file whose unpacking did not finish) is undone, and
// a project file unpacked whole is listed with its file; either way the user is told, by the name they know.
TEST(ProjectJournalTest, AProjectAddedButNotListedIsUndoneOrListedAndTold)
{
    const struct {
        const char* what;
        Entry entry;
        bool withList;  // the folder holds a "Project.plist", else only a lay picture
        QStringList listed;
        const char* told;
    } cases[] = {
        {"a new project", Entry::adding("New"), true, {"A"}, "\u201cNew\u201d"},
        {"a file unpacked in part", Entry::adding("Walk", "/f/Walk.pt"), false, {"A"}, "\u201cWalk.pt\u201d"},
        {"a file unpacked whole", Entry::adding("Walk", "/f/Walk.pt"), true, {"A", "Walk"}, "\u201cWalk.pt\u201d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(AppPaths::projectsDir()).removeRecursively();
        makeProject("A", 1);
        if (c.withList) {
            makeProject(c.entry.project, 1);
        } else {
            ASSERT_TRUE(QDir().mkpath(ProjectJournal::folderOf(c.entry.project)));
            QFile lay(ProjectJournal::folderOf(c.entry.project) + "/20240101120000000.png");
            ASSERT_TRUE(lay.open(QIODevice::WriteOnly));
        }
        ProjectJournal::List list{{"A"}, {""}, 0, true};
        const ProjectJournal::Settled settled = ProjectJournal::settle({c.entry.toPlist()}, list);
        EXPECT_EQ(list.names, c.listed);
        EXPECT_EQ(folders(), c.listed);
        ASSERT_EQ(settled.sentences.size(), 1);
        EXPECT_TRUE(settled.sentences.first().contains(QString::fromUtf8(c.told))) << qPrintable(settled.sentences.first());
        EXPECT_TRUE(settled.pending.isEmpty());
    }
}

// A record read back is the record written.
TEST(ProjectJournalTest, ARecordReadsBackAsWritten)
{
    for (const Entry& entry : {Entry::adding("W", "/f/W.pt"), Entry::renaming("N", "O"), Entry::duplicating("C", ".duplicate-Ab12Cd"),
                               Entry::deleting("B", ".delete-Ab12Cd"), Entry::combining("A", {"B", "C"}, 7),
                               Entry::givingBackground("A", "", {"background.png.staged"})}) {
        const std::optional<Entry> read = Entry::fromPlist(PropertyList::fromData(PropertyList::toData(entry.toPlist())).value_or(QVariant()));
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(*read == entry);
    }
}
