#include "platform/ScratchName.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The names made here are known again by their marker, with their subject and their run, however they are made
// (named at once, filled in by QTemporaryDir, beside a file); no name a person gives a file is taken for one.
TEST(ScratchNameTest, MadeNamesAreKnownAgainAndNoOtherNameIs)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QTemporaryDir filledIn(folder.filePath(ScratchName::pattern(QStringLiteral("Walk-unpack"))));
    ASSERT_TRUE(filledIn.isValid());
    const struct {
        const char* what;
        QString name;
        QString subject;
        bool ofThisRun;
    } made[] = {
        {"named at once", ScratchName::make(QStringLiteral("delete")), QStringLiteral("delete"), true},
        {"by an earlier run", ScratchName::make(QStringLiteral("delete"), QStringLiteral("Earlie")), QStringLiteral("delete"), false},
        {"filled in", QFileInfo(filledIn.path()).fileName(), QStringLiteral("Walk-unpack"), true},
        {"beside a file", QFileInfo(ScratchName::sibling(folder.filePath(QStringLiteral("Project.plist")))).fileName(),
         QStringLiteral("Project.plist"), true},
        {"beside a hidden file", ScratchName::make(QStringLiteral(".hidden.plist")), QStringLiteral(".hidden.plist"), true},
    };
    for (const auto& c : made) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ScratchName::isScratch(c.name)) << qPrintable(c.name);
        EXPECT_EQ(ScratchName::subjectOf(c.name), c.subject);
        EXPECT_EQ(ScratchName::isOfThisRun(c.name), c.ofThisRun);
    }
    EXPECT_EQ(QFileInfo(ScratchName::sibling(folder.filePath(QStringLiteral("Project.plist")))).path(), folder.path());
    EXPECT_NE(ScratchName::make(QStringLiteral("delete")), ScratchName::make(QStringLiteral("delete")));

    for (const char* users : {"Settings.plist.backup", "Settings.plist.keep01", "20240101120000000.png.backup",
                              "drawing.png.v2done", "Project.plist.AbCdEf", ".delete-Ab12Cd", ".Walk-unpack-Ab12Cd",
                              "notes.peltra-tmp-Ab12Cd-Ef34Gh", ".peltra-tmp-Ab12Cd-Ef34Gh", ".a.peltra-tmp-Ab12Cd-Ef34G",
                              ".a.peltra-tmp-Ab12Cd-Ef34Gh.png", "background.png.staged"}) {
        EXPECT_FALSE(ScratchName::isScratch(QString::fromLatin1(users))) << users;
        EXPECT_TRUE(ScratchName::subjectOf(QString::fromLatin1(users)).isEmpty()) << users;
    }
}

// A name for a file whose own name is as long as a name can be still fits in a folder, cut inside its subject and
// never inside a character.
TEST(ScratchNameTest, ANameForTheLongestFileNameStillFits)
{
    for (const QString& longest : {QString(255, QLatin1Char('a')), QString(127, QChar(0x00e9)) + QLatin1Char('a'),
                                   QString::fromUtf8("\xf0\x9f\x8e\xa8").repeated(63) + QStringLiteral("abc")}) {
        const QString name = ScratchName::make(longest);
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_TRUE(ScratchName::isScratch(name));
        EXPECT_TRUE(longest.startsWith(ScratchName::subjectOf(name)));
        EXPECT_FALSE(ScratchName::subjectOf(name).back().isHighSurrogate());
    }
}

}  // namespace
