// What the alert of files that were not opened says: one file under the title its kind of refusal has, several
// in one alert that names each with its reason up to a limit and counts the rest.

#include "app/RefusalReport.h"
#include "platform/LocalizedString.h"

#include <gtest/gtest.h>

namespace {

using Outcome = ProjectFileOpener::Outcome;

QList<ProjectFileOpener::Result> refused(int count)
{
    QList<ProjectFileOpener::Result> results;
    for (int i = 0; i < count; ++i) {
        const QString file = QStringLiteral("/tmp/Bad%1.pt").arg(i);
        results.append({Outcome::Failed, QStringLiteral("\"Bad%1.pt\" cannot be opened.").arg(i), file});
    }
    return results;
}

TEST(RefusalReportTest, OneFileIsToldAsItIsAndManyInOneAlertEachWithItsReason)
{
    const ProjectFileOpener::Result badName{Outcome::RefusedName, QStringLiteral("\u201c..pt\u201d is no name"),
                                            QStringLiteral("/tmp/..pt")};
    const struct {
        const char* label;
        QList<ProjectFileOpener::Result> refusals;
        QString title;
        QStringList says;
        QStringList saysNot;
    } cases[] = {
        {"a name refused", {badName}, LocalizedString(QStringLiteral("Error")), {badName.message}, {}},
        {"a file that does not open", refused(1), LocalizedString(QStringLiteral("Warning")),
         {QStringLiteral("\"Bad0.pt\" cannot be opened.")}, {}},
        {"three, each with its reason", refused(3), LocalizedString(QStringLiteral("FilesNotOpenedTitle")),
         {LocalizedString(QStringLiteral("FilesNotOpenedIntro")), QStringLiteral("\"Bad0.pt\" cannot"),
          QStringLiteral("\"Bad2.pt\" cannot")},
         {QStringLiteral("more")}},
        {"four, the fourth with its reason too", refused(4), LocalizedString(QStringLiteral("FilesNotOpenedTitle")),
         {QStringLiteral("\"Bad0.pt\" cannot"), QStringLiteral("\"Bad3.pt\" cannot")},
         {QStringLiteral("more")}},
        {"thirty: the named ones with their reasons, the rest counted", refused(30),
         LocalizedString(QStringLiteral("FilesNotOpenedTitle")),
         {QStringLiteral("\"Bad3.pt\" cannot"), QStringLiteral("\"Bad23.pt\" cannot"), QStringLiteral("6 more")},
         {QStringLiteral("Bad24.pt")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const RefusalReport::Text text = RefusalReport::textFor(c.refusals);
        EXPECT_EQ(text.title, c.title);
        for (const QString& fragment : c.says)
            EXPECT_TRUE(text.message.contains(fragment)) << fragment.toStdString() << " in " << text.message.toStdString();
        for (const QString& fragment : c.saysNot)
            EXPECT_FALSE(text.message.contains(fragment)) << fragment.toStdString() << " in " << text.message.toStdString();
        // The intro, a line a file named, and the count of the rest.
        EXPECT_LE(text.message.count(QLatin1Char('\n')), RefusalReport::kNamedLimit + 1);
    }
}

}  // namespace
