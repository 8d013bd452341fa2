/*
 * Drives ImportCutShort through a UserDefaults file on disk. note records an interrupted import
 * under kDefaultsKey and synchronize writes it out. take, called on a fresh UserDefaults over the
 * same file, turns each well-formed record into one sentence and removes the key. Records written
 * by hand show that an entry that is not a map, has a number for its project or lacks a picture
 * count is skipped, and that a value that is not a list gives nothing yet is still cleared.
 */
#include "model/ImportCutShort.h"

#include "platform/UserDefaults.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

// The imports a quit cut short are told once by the next start, from the defaults as the quit wrote them; a
// record another program or a hand changed is passed over.
TEST(ImportCutShortTest, TheNextStartTellsEachImportOnceAndPassesOverOtherRecords)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString path = root.filePath(QStringLiteral("Defaults.plist"));
    {
        UserDefaults quitting(path);
        ImportCutShort::note(quitting, QStringLiteral("Walk"), 37, 200);
        ImportCutShort::note(quitting, QStringLiteral("Run"), 0, 1);
        ASSERT_TRUE(quitting.synchronize());
    }
    UserDefaults started(path);
    // Sentences come in the order the imports were noted; a count of 1 takes the singular
    // "picture".
    EXPECT_EQ(ImportCutShort::take(started),
              QStringList({QStringLiteral("Importing pictures into \u201cWalk\u201d was cut short when the program quit: "
                                          "37 of 200 pictures came in as pages."),
                           QStringLiteral("Importing pictures into \u201cRun\u201d was cut short when the program quit: "
                                          "0 of 1 picture came in as pages.")}));
    EXPECT_FALSE(started.objectForKey(ImportCutShort::kDefaultsKey).isValid());
    EXPECT_TRUE(ImportCutShort::take(started).isEmpty()) << "told once";

    const QVariantMap whole{{QStringLiteral("Project"), QStringLiteral("Jump")},
                            {QStringLiteral("Imported"), 2},
                            {QStringLiteral("Pictures"), 3}};
    QVariantMap unnamed = whole;
    unnamed.insert(QStringLiteral("Project"), 7);
    QVariantMap uncounted = whole;
    uncounted.remove(QStringLiteral("Pictures"));
    started.setObject(ImportCutShort::kDefaultsKey, QVariantList{QStringLiteral("Jump"), unnamed, uncounted, whole});
    // Of the four entries only whole is complete, so exactly one sentence comes back.
    EXPECT_EQ(ImportCutShort::take(started).size(), 1);
    started.setObject(ImportCutShort::kDefaultsKey, QStringLiteral("not a list"));
    EXPECT_TRUE(ImportCutShort::take(started).isEmpty());
    EXPECT_FALSE(started.objectForKey(ImportCutShort::kDefaultsKey).isValid());
}

}  // namespace
