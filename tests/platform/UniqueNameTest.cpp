#include "platform/UniqueName.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace {

bool isSeventeenAsciiDigits(const QString& name)
{
    return name.size() == 17 && std::all_of(name.begin(), name.end(), [](QChar c) {
               return c >= QLatin1Char('0') && c <= QLatin1Char('9');
           });
}

}  // namespace

TEST(UniqueNameTest, LocalTimeInAsciiDigitsWhateverTheLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));  // native digits are not ASCII
    UniqueName names([] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)); });
    const QString first = names.issue();
    const QString second = names.issue();
    QLocale::setDefault(previous);

    EXPECT_EQ(first, "20240102030405006");
    EXPECT_EQ(second, "20240102030405007");  // same clock reading: one millisecond on
    EXPECT_TRUE(isSeventeenAsciiDigits(UniqueName::next()));
}

TEST(UniqueNameTest, KeepsIncreasingWhenTheClockStepsBack)
{
    QDateTime now(QDate(2024, 3, 1), QTime(12, 0, 0, 500));
    UniqueName names([&] { return now; });
    EXPECT_EQ(names.issue(), "20240301120000500");

    now = now.addSecs(-3600);
    EXPECT_EQ(names.issue(), "20240301120000501");
    EXPECT_EQ(names.issue(), "20240301120000502");

    // Once the clock is ahead again, names follow it.
    now = QDateTime(QDate(2024, 3, 1), QTime(12, 0, 1, 0));
    EXPECT_EQ(names.issue(), "20240301120001000");

    // Every name is still a valid timestamp, also across a day boundary.
    names.setClock([] { return QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)); });
    EXPECT_EQ(names.issue(), "20241231235959999");
    EXPECT_EQ(names.issue(), "20250101000000000");
}

TEST(UniqueNameTest, KeepsIncreasingWhenDaylightSavingTimeEnds)
{
    const QByteArray previousZone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // 02:59:59 summer time, then one second later the wall clock reads 02:00:00 again.
    QDateTime now(QDate(2024, 10, 27), QTime(0, 59, 59), Qt::UTC);
    UniqueName names([&] { return now; });
    const QString beforeChange = names.issue();
    now = now.addSecs(1);
    const QString afterChange = names.issue();
    if (previousZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previousZone);

    EXPECT_EQ(beforeChange, "20241027025959000");
    EXPECT_EQ(afterChange, "20241027025959001");
}

TEST(UniqueNameTest, DistinctAndIncreasingAcrossThreads)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    UniqueName names;
    std::vector<std::vector<QString>> issued(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&names, &mine = issued[static_cast<size_t>(t)]] {
            for (int i = 0; i < kPerThread; ++i)
                mine.push_back(names.issue());
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::set<QString> all;
    for (const std::vector<QString>& mine : issued) {
        // Fixed width, so text order is time order: no name is at or below the one before it.
        EXPECT_TRUE(std::adjacent_find(mine.begin(), mine.end(), std::greater_equal<QString>{}) == mine.end());
        EXPECT_TRUE(std::all_of(mine.begin(), mine.end(), isSeventeenAsciiDigits));
        all.insert(mine.begin(), mine.end());
    }
    EXPECT_EQ(all.size(), size_t{kThreads * kPerThread});
}
