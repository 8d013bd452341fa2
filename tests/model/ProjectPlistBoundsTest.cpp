// What a project's list may hold: each bound at its edge, read within it and refused past it with a sentence
// that says what was held, and texts longer than a project keeps read cut.

#include "TestFiles.h"

#include "model/ProjectPlistBounds.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ProjectPlistBounds::kLongestDescription;
using ProjectPlistBounds::kMostLays;
using ProjectPlistBounds::kMostPages;
using ProjectPlistBounds::kMostSetAsidePages;
using ProjectPlistBounds::kMostValues;

// A list as the XML form spells it: `body` holds the top dictionary's keys and values.
QByteArray list(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

QByteArray pages(const char* key, qint64 count)
{
    return "<key>" + QByteArray(key) + "</key><array>" + QByteArray("<dict/>").repeated(count) + "</array>\n";
}

QByteArray lays(qint64 count)
{
    QByteArray body = "<key>LaysDictionary</key><dict>";
    for (qint64 i = 0; i < count; ++i)
        body += "<key>" + QByteArray::number(20260101000000000 + i) + "</key><dict/>";
    return body + "</dict>\n";
}

QByteArray description(qsizetype length)
{
    return "<key>Description</key><string>" + QByteArray(length, 'w') + "</string>\n";
}

TEST(ProjectPlistBoundsTest, AListIsHeldToWhatAProjectHolds)
{
    ASSERT_EQ(kMostPages, 9999);
    ASSERT_EQ(kMostSetAsidePages, 12);
    const struct {
        const char* label;
        QByteArray file;
        const char* refusal;  // empty: read
    } cases[] = {
        {"as many pages as a project holds", list(pages("ImagesArray", kMostPages)), ""},
        {"one page more", list(pages("ImagesArray", kMostPages + 1)),
         "it holds 10,000 pages, and a project holds at most 9,999"},
        {"a million empty pages, 11 KB in a project file", list(pages("ImagesArray", 1000000)),
         "it holds more than any project can (more than 640,704 values)"},
        {"one set-aside page more", list(pages("temporarysArray", kMostSetAsidePages + 1)),
         "it holds 13 set-aside pages, and a project holds at most 12"},
        {"as many lays as a project holds", list(lays(kMostLays)), ""},
        {"one lay more", list(lays(kMostLays + 1)), "it holds 20,023 lays, and a project holds at most 20,022"},
        {"more values than a project holds under a key of a later version",
         list("<key>Later</key><array>" + QByteArray("<true/>").repeated(kMostValues) + "</array>\n"),
         "more than 640,704 values"},
        {"a description as long as a project keeps", list(description(kLongestDescription)), ""},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Project.plist"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TestFiles::write(path, c.file);
        const ProjectPlistBounds::Reading reading = ProjectPlistBounds::read(path);
        const QString refusal = QString::fromLatin1(c.refusal);
        EXPECT_EQ(reading.plist.has_value(), refusal.isEmpty()) << qPrintable(reading.problem);
        EXPECT_EQ(reading.beyondBounds, !refusal.isEmpty());
        EXPECT_TRUE(reading.problem.contains(refusal)) << qPrintable(reading.problem);
        EXPECT_EQ(reading.textsCut, 0);
    }

    // Larger than any list a project file carries: refused unread.
    QFile file(path);
    ASSERT_TRUE(file.resize(ArchiveEntryBounds::kPropertyListBytes + 1));
    const ProjectPlistBounds::Reading large = ProjectPlistBounds::read(path);
    EXPECT_FALSE(large.plist);
    EXPECT_TRUE(large.beyondBounds);
    EXPECT_TRUE(large.problem.contains(QLatin1String("larger than 67,108,864 bytes"))) << qPrintable(large.problem);
}

// A description of 60 MB (a 62 KB project file) is read as the first 10,000 characters a project keeps: the
// rest is never decoded.
TEST(ProjectPlistBoundsTest, ADescriptionIsReadAsFarAsAProjectKeepsIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Project.plist"));
    TestFiles::write(path, list(description(60 * 1024 * 1024)));
    const ProjectPlistBounds::Reading reading = ProjectPlistBounds::read(path);
    ASSERT_TRUE(reading.plist);
    EXPECT_EQ(reading.plist->value(QStringLiteral("Description")).toString(), QString(kLongestDescription, u'w'));
    EXPECT_EQ(reading.textsCut, 1);
}

}  // namespace
