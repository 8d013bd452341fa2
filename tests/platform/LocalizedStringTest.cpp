/*
 * Checks LocalizedString against the bundled Localizable.plist and against a table the test writes
 * itself. Every key in the bundled table must give its text, and an unknown key comes back as
 * itself. The written table is looked up in a child run of this same binary, which gets the
 * table's folder through kTableFolder's environment variable.
 */
#include "platform/LocalizedString.h"

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Names the folder of a string table for LookupInFreshRun.
constexpr char kTableFolder[] = "PELTRA_TEST_STRING_TABLE";

TEST(LocalizedStringTest, AnswersTheBundleTableAndTheKeyWhenUnknown)
{
    // The expected texts come from the table itself through PropertyList, so this test holds
    // whatever the bundled table carries.
    const std::optional<QVariant> table = PropertyList::read(Resources::path(QStringLiteral("Localizable.plist")));
    ASSERT_TRUE(table) << "the build copies Localizable.plist into the resources";
    const QVariantMap texts = table->toMap();
    // An empty table would let the loop pass without checking anything.
    ASSERT_FALSE(texts.isEmpty());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        EXPECT_EQ(LocalizedString(it.key()), it.value().toString()) << qPrintable(it.key());
    EXPECT_EQ(LocalizedString(QStringLiteral("NoSuchStringKey")), QStringLiteral("NoSuchStringKey"));
}

// The table is read once per process, so a table of our own, whose texts differ from their keys, is looked
// up by a fresh run of this binary that runs LookupInFreshRun alone.
TEST(LocalizedStringTest, LooksUpTextsInTheTableOfTheBundle)
{
    // The folder must outlive the child run, which reads the table from it; it is removed when
    // this test returns.
    const QTemporaryDir bundle;
    ASSERT_TRUE(PropertyList::write(bundle.filePath(QStringLiteral("Localizable.plist")),
                                    QVariantMap{{QStringLiteral("DeleteAlert"), QStringLiteral("Delete this page?")}}));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kTableFolder), bundle.path());
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    // The filter makes the child run only LookupInFreshRun, so that test is the first to look up a
    // string in that process. Forwarded channels put the child's failures into this run's output.
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=LocalizedStringTest.LookupInFreshRun")});
    // The wait gives up after 60000 ms. A crash fails the exit-status check; a failed expectation
    // in the child fails the exit-code check.
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}

TEST(LocalizedStringTest, LookupInFreshRun)
{
    const QString folder = qEnvironmentVariable(kTableFolder);
    // In an ordinary run the variable is unset, so the test skips instead of failing.
    if (folder.isEmpty())
        GTEST_SKIP() << "run by LooksUpTextsInTheTableOfTheBundle";
    // This must come before the first lookup in the process; the only table written holds
    // "DeleteAlert".
    AppPaths::setResourcesDir(folder);
    EXPECT_EQ(LocalizedString(QStringLiteral("DeleteAlert")), QStringLiteral("Delete this page?"));
    // "Other" is not in the written table, so it falls back to its key.
    EXPECT_EQ(LocalizedString(QStringLiteral("Other")), QStringLiteral("Other"));
}

}  // namespace
