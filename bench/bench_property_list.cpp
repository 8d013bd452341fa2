// Writing the property list of a 1,000-page project, which every page operation rewrites: 1,000 page
// dictionaries and a "LaysDictionary" of 2,000 lays, as `ProjectDataModel` stores them. The goal is a few
// milliseconds, so that a page operation with its rewrite stays well under 20 ms.

#include "platform/PropertyList.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 1000;

// 17-digit names in the form the program hands out, increasing as they would.
QString name(qint64 serial)
{
    return QString::number(20240229120000000 + serial);
}

QVariantMap largeProjectPlist()
{
    QVariantList pages;
    QVariantMap lays;
    qint64 serial = 0;
    for (qint64 page = 1; page <= kPages; ++page) {
        QVariantList pageLays;
        for (qint64 position = 1; position <= 2; ++position) {
            const QString lay = name(serial++);
            pageLays.append(lay);
            lays.insert(lay, QVariantMap{{QStringLiteral("LayPosition"), position},
                                         {QStringLiteral("RefPageArray"), QVariantList{page}},
                                         {QStringLiteral("isLayOpen"), true}});
        }
        pages.append(QVariantMap{{QStringLiteral("LaysArray"), pageLays},
                                 {QStringLiteral("IconName"), name(serial++)},
                                 {QStringLiteral("kFrameInfo"), qint64(1)},
                                 {QStringLiteral("kReapeatNumber"), qint64(1)},
                                 {QStringLiteral("ImageLayOpenMarkKey"), qint64(3)}});
    }
    return {{QStringLiteral("AppVersion"), qint64(140)},
            {QStringLiteral("FrameLayCount"), qint64(2)},
            {QStringLiteral("AnimationSpeed"), 12.0},
            {QStringLiteral("ImagesArray"), pages},
            {QStringLiteral("temporarysArray"), QVariantList()},
            {QStringLiteral("LaysDictionary"), lays},
            {QStringLiteral("BackgroundColor"), QVariantList{1.0, 1.0, 1.0, 0.0}},
            {QStringLiteral("BackgroundType"), qint64(0)},
            {QStringLiteral("isBackgroundOpen"), true}};
}

const QVariantMap& project()
{
    static const QVariantMap plist = largeProjectPlist();
    return plist;
}

void toDataXml(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::toData(project()));
    state.SetBytesProcessed(state.iterations() * PropertyList::toData(project()).size());
}

void toDataBinary(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::toData(project(), PropertyList::Format::Binary));
}

// The whole rewrite of "Project.plist": serialising, the temporary sibling and the rename.
void writeXml(benchmark::State& state)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Project.plist"));
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::write(path, project()));
}

void fromDataXml(benchmark::State& state)
{
    const QByteArray xml = PropertyList::toData(project());
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::fromData(xml));
}

}  // namespace

BENCHMARK(toDataXml)->Unit(benchmark::kMillisecond);
BENCHMARK(toDataBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(writeXml)->Unit(benchmark::kMillisecond);
BENCHMARK(fromDataXml)->Unit(benchmark::kMillisecond);
