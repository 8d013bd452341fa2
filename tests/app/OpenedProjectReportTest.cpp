// What is told once a project file is open: what was repaired, and which pages show blank because a picture
// did not read, in a message whose length does not grow with the file.

#include "app/OpenedProjectReport.h"

#include <gtest/gtest.h>

namespace {

// Tests OpenedProjectReport, which writes the note shown after a project opens. pageRuns turns a
// page list into runs. message joins what a Recovery repaired with the pages whose pictures did
// not read. span builds page lists from first to last inclusive, stepping by step, so the tests
// can use thousands of pages.
QList<qint64> span(qint64 first, qint64 last, qint64 step = 1)
{
    QList<qint64> pages;
    for (qint64 page = first; page <= last; page += step)
        pages.append(page);
    return pages;
}

// span(1, 2000, 2) gives 1000 odd pages, no two of them adjacent, so each is a run of its own:
// twelve are written out, and the other 1000 − 12 = 988 are counted.
TEST(OpenedProjectReportTest, PagesAreWrittenAsRunsAndPastADozenRunsCounted)
{
    const struct {
        QList<qint64> pages;
        const char* runs;
    } cases[] = {
        {{4}, "4"},
        {{2, 3}, "2–3"},
        {{1, 3, 4, 5, 9}, "1, 3–5, 9"},
        {span(1, 2000), "1–2000"},
        {span(1, 2000, 2), "1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23 and 988 more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenedProjectReport::pageRuns(c.pages), QString::fromUtf8(c.runs));
}

TEST(OpenedProjectReportTest, SaysWhatWasRepairedAndWhatShowsBlankOrNothingForAWholeFile)
{
    ProjectDataModel::Recovery cut;
    cut.pagesCut = 1;
    cut.keptCopy = QStringLiteral("/somewhere/Walk/Project.plist.damaged");
    // Names from a file made elsewhere can be anything: a few are named, each cut short, on one line.
    ProjectDataModel::Recovery named;
    // Five names: the first three are shown, the newline turns into a replacement mark, the
    // 50-character name is cut to 40 and an ellipsis, and the last two are counted as "2 more".
    named.namesReplaced = {QStringLiteral("BCBackgroundColor"), QStringLiteral("a\nb"), QString(50, u'x'),
                           QStringLiteral("I1"), QStringLiteral("../y")};
    named.keptCopy = cut.keptCopy;
    const struct {
        const char* label;
        std::optional<ProjectDataModel::Recovery> recovery;
        // Each initializer gives the pages, the set-aside pages, and whether the background
        // failed, as the expected messages show.
        UnreadablePictures unreadable;
        QStringList says;
    } cases[] = {
        {"read whole", std::nullopt, {}, {}},
        {"a page cut to size",
         cut,
         {},
         {"“Walk”: 1 page named more lays than the 2 a page has, and keeps its first 2.",
          "kept as “Project.plist.damaged”"}},
        {"names replaced",
         named,
         {},
         {QStringLiteral("“Walk”: its list of pages named pictures by names that cannot be file names or that the "
                         "program keeps for its own files (“BCBackgroundColor”, “a�b”, “%1…” "
                         "and 2 more), which were replaced.")
              .arg(QString(40, u'x')),
          "kept as “Project.plist.damaged”"}},
        {"pages and set-aside pages",
         std::nullopt,
         {{2, 3, 7}, {1}, false},
         {"“Walk”: on pages 2–3, 7 and set-aside page 1, a picture could not be read"}},
        {"one page and the background",
         std::nullopt,
         {{5}, {}, true},
         {"“Walk”: on page 5, a picture could not be read", "“Walk” shows no background"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString message = OpenedProjectReport::message(QStringLiteral("Walk"), c.recovery, c.unreadable);
        // A message is empty only when nothing is expected, that is, when the file was read whole
        // and every picture was read.
        EXPECT_EQ(message.isEmpty(), c.says.isEmpty()) << message.toStdString();
        for (const QString& part : c.says)
            EXPECT_TRUE(message.contains(part)) << message.toStdString();
    }
    UnreadablePictures everyOther;
    // 2000 odd pages are given, and none of them join into a run; the message must still stay
    // under 400 characters.
    everyOther.pages = span(1, 4000, 2);
    EXPECT_LT(OpenedProjectReport::message(QStringLiteral("Walk"), std::nullopt, everyOther).size(), 400)
        << "bounded however many pages";
}

}  // namespace
