// Writing the property list of a 1,000-page project, which every page operation rewrites: 1,000 page
// dictionaries and a "LaysDictionary" of 2,000 lays, as `ProjectDataModel` stores them. The goal is a few
// milliseconds, so that a page operation with its rewrite stays well under 20 ms.
//
// Reading: a dictionary of many keys, in our reader beside libplist's (the anchor, whose key search made it
// quadratic: two million keys took minutes), the 1,000-page project in both forms, and the hostile lists of
// a project held to what a project holds: refused, or read cut, in well under a second each.

#include "model/ProjectPlistBounds.h"
#include "platform/PropertyList.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <plist/plist.h>

#include <QFile>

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

void fromDataBinary(benchmark::State& state)
{
    const QByteArray binary = PropertyList::toData(project(), PropertyList::Format::Binary);
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::fromData(binary));
}

QByteArray dictionary(qint64 keys)
{
    QByteArray xml = "<dict>\n";
    for (qint64 i = 0; i < keys; ++i)
        xml += "\t<key>k" + QByteArray::number(i) + "</key>\n\t<true/>\n";
    return xml + "</dict>\n";
}

QByteArray xmlDictionary(qint64 keys)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + dictionary(keys) + "</plist>\n";
}

void readXmlKeys(benchmark::State& state)
{
    const QByteArray xml = xmlDictionary(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::fromData(xml));
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void readXmlKeysLibplist(benchmark::State& state)
{
    const QByteArray xml = xmlDictionary(state.range(0));
    for (auto _ : state) {
        plist_t root = nullptr;
        plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

// Arrays each referring to the next as many times as `fanOuts` says, the last to a UID: a few hundred bytes
// that stand for the product of the fan-outs in UIDs, each three values.
QByteArray sharedUids(const QList<int>& fanOuts)
{
    QByteArray objects;
    QByteArray offsets;
    const auto object = [&](const QByteArray& bytes) {
        const auto at = quint16(8 + objects.size());
        offsets.append(char(at >> 8)).append(char(at & 0xFF));
        objects.append(bytes);
    };
    for (qsizetype level = 0; level < fanOuts.size(); ++level)
        object(QByteArray("\xAF\x10", 2) + char(fanOuts[level]) + QByteArray(fanOuts[level], char(level + 1)));
    object(QByteArray("\x80\x05", 2));
    const quint64 table = 8 + quint64(objects.size());
    QByteArray trailer(6, '\0');
    trailer.append(char(2)).append(char(1));
    for (const quint64 value : {quint64(fanOuts.size() + 1), quint64(0), table}) {
        for (int shift = 56; shift >= 0; shift -= 8)
            trailer.append(char(value >> shift & 0xFF));
    }
    return "bplist00" + objects + offsets + trailer;
}

// The hostile lists of issue reports, as "Project.plist": a million empty pages (an 11 KB project file), two
// million keys (5.2 MB), a description of 60 MB, and 327,680 UIDs in a few hundred bytes: counted as one value
// each they passed the check before libplist, whose reader then copied out three values for each.
QByteArray hostileList(int which)
{
    if (which == 3)
        return sharedUids({64, 64, 80});
    QByteArray body;
    switch (which) {
    case 0:
        body = "<key>ImagesArray</key><array>" + QByteArray("<dict/>").repeated(1000000) + "</array>";
        break;
    case 1:
        body = "<key>Later</key>" + dictionary(2000000);
        break;
    default:
        body = "<key>Description</key><string>" + QByteArray("flip-book ").repeated(6 * 1024 * 1024) + "</string>";
        break;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

void readHostileProjectList(benchmark::State& state)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Project.plist"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(hostileList(int(state.range(0)))) < 0) {
        state.SkipWithError("cannot write the list");
        return;
    }
    file.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectPlistBounds::read(path));
}

}  // namespace

BENCHMARK(readXmlKeys)->Arg(20000)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond);
BENCHMARK(readXmlKeysLibplist)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(readHostileProjectList)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(toDataXml)->Unit(benchmark::kMillisecond);
BENCHMARK(toDataBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(writeXml)->Unit(benchmark::kMillisecond);
BENCHMARK(fromDataXml)->Unit(benchmark::kMillisecond);
BENCHMARK(fromDataBinary)->Unit(benchmark::kMillisecond);
