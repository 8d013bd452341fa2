/*
 * Tests the writer and the extractor of encrypted project archives against each other, and against
 * several outside sources: Info-ZIP's zip and unzip when they are installed, libzip, and archives
 * built entry by entry with ZipTestArchive. Every test works inside the fixture's temporary root.
 * entryHeaders reads a written archive's raw headers so that flags and methods can be checked byte
 * by byte. Extraction tests feed wrong passwords, damaged or lying archives, escaping names,
 * bombs, size and room limits, filters and leads. A refused archive must leave the destination and
 * its parent as they were, and an interrupted save must keep the earlier file.
 */
#include "TestFiles.h"
#include "ZipTestArchive.h"

#include "model/SafeZipExtractor.h"
#include "model/ZipArchiveWriter.h"
#include "platform/SafePath.h"
#include "platform/Settings.h"
#include "support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zip.h>
#include <zlib.h>

#include <functional>

#include <sys/stat.h>

namespace {

using Contents = TestFiles::Contents;

// One entry's general purpose flag and compression method, taken from both its local header and
// its central directory record. In ZIP, bit 0 of the flag marks an encrypted entry and bit 0x800 a
// UTF-8 name. Method 0 means stored and 8 means deflated.
struct EntryHeaders {
    quint16 localFlag;
    quint16 localMethod;
    quint16 centralFlag;
    quint16 centralMethod;
};

// The flags and methods of every entry, in its central directory record and in the local header that record
// points to (entries with a data descriptor give no size in their local header to walk by). The archive has
// no comment.
QList<EntryHeaders> entryHeaders(const QByteArray& archive)
{
    // These read little-endian values at a byte offset. The loop's conditions compare each offset
    // against the archive's size before anything is read there.
    const auto u16 = [&archive](qsizetype at) { return qFromLittleEndian<quint16>(archive.constData() + at); };
    const auto u32 = [&archive](qsizetype at) { return qFromLittleEndian<quint32>(archive.constData() + at); };
    QList<EntryHeaders> headers;
    // With no archive comment, the end-of-central-directory record is exactly the last 22 bytes.
    // An archive shorter than that, or one whose last 22 bytes lack signature 0x06054b50, gives an
    // empty list.
    const qsizetype end = archive.size() - 22;
    if (end < 0 || u32(end) != 0x06054b50u)
        return headers;
    // Offset 16 of the end record holds where the central directory starts, and offset 10 holds
    // the total number of entries.
    qsizetype at = u32(end + 16);
    // The loop stops at the recorded count, when a record would run into the end record, or at the
    // first record without the central header signature. A damaged archive therefore yields fewer
    // headers, which the callers' size assertions catch.
    for (int entry = 0; entry < u16(end + 10) && at + 46 <= end && u32(at) == 0x02014b50u; ++entry) {
        // Offset 42 of a central record points to the entry's local header. The flag and method
        // sit at offsets 6 and 8 of the local header and at 8 and 10 of the central record.
        const qsizetype local = u32(at + 42);
        if (local + 30 > archive.size() || u32(local) != 0x04034b50u)
            break;
        headers.append({u16(local + 6), u16(local + 8), u16(at + 8), u16(at + 10)});
        // A central record is 46 fixed bytes followed by the name, the extra field and the
        // comment, whose lengths sit at offsets 28, 30 and 32. For example, a 13-byte name with no
        // extra field and no comment moves on 59 bytes.
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return headers;
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path() below lives inside root, so nothing can run without it.
        ASSERT_TRUE(root.isValid());
        // Checked once per test; tests that need zip or unzip skip themselves when these are not
        // installed.
        infoZip = TestFiles::haveInfoZip();
    }

    QString path(const QString& relative) const { return root.filePath(relative); }

    // A project-like folder: property list, pictures at two depths, an empty sound, a stray text file.
    Contents makeProjectFolder(const QString& folder)
    {
        // The random picture does not compress, the deep picture is mostly one repeated byte, and
        // the sound is empty, so well-compressed and zero-length entries all occur. notes.txt is
        // the file that save's filter drops.
        const Contents contents{
            {QStringLiteral("Project.plist"), QByteArray("<?xml version=\"1.0\"?><plist><dict/></plist>\n")},
            {QStringLiteral("20260101120000000.png"), TestFiles::randomBytes(300 * 1024, 1)},
            {QStringLiteral("sub/deep.png"), QByteArray(700 * 1024, 'x') + TestFiles::randomBytes(1000, 2)},
            {QStringLiteral("audio.caf"), QByteArray()},
            {QStringLiteral("notes.txt"), QByteArray("not taken")},
        };
        for (auto it = contents.cbegin(); it != contents.cend(); ++it)
            TestFiles::write(QDir(folder).filePath(it.key()), it.value());
        return contents;
    }

    // Stops at the first step that fails. Entries ending in .txt are filtered out, so a saved
    // project folder holds everything from makeProjectFolder except notes.txt.
    bool save(const QString& folder, const QString& target)
    {
        ZipArchiveWriter writer(target, password);
        return writer.open()
            && writer.addFolder(folder, [](const QString& relative) { return !relative.endsWith(QLatin1String(".txt")); })
            && writer.commit();
    }

    QTemporaryDir root;
    bool infoZip = true;
    // Read from the program's settings, so the writer and the extractor here use the same key the
    // program uses for project files.
    const QByteArray password = Settings::string(QString::fromLatin1(Settings::kProjectFilePassword)).toUtf8();
};

TEST_F(ZipArchiveTest, WrittenArchiveOpensInInfoZipWithThePasswordOnly)
{
    if (!infoZip)
        GTEST_SKIP() << "Info-ZIP is not installed";
    ASSERT_EQ(password, QByteArray("CopperFinchLo_Ruvalnetta_QPW"));
    Contents source = makeProjectFolder(path(QStringLiteral("Walk")));
    // DOS times store seconds in two-second steps, so an even seconds value such as 10 round-trips
    // exactly.
    const QDateTime modified(QDate(2024, 5, 6), QTime(7, 8, 10), Qt::LocalTime);
    QFile plist(path(QStringLiteral("Walk/Project.plist")));
    // The time is set after makeProjectFolder has written the file, so the writer sees it.
    ASSERT_TRUE(plist.open(QIODevice::ReadWrite) && plist.setFileTime(modified, QFileDevice::FileModificationTime));
    plist.close();

    ZipArchiveWriter writer(path(QStringLiteral("Walk.pt")), password);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.addFolder(path(QStringLiteral("Walk")),
                                 [](const QString& relative) { return !relative.endsWith(QLatin1String(".txt")); }));
    ASSERT_TRUE(writer.commit()) << writer.errorString().toStdString();
    source.remove(QStringLiteral("notes.txt"));
    // The writer's names must match the source's keys in the same order; notes.txt was removed
    // because the filter drops it.
    EXPECT_EQ(writer.entryNames(), QStringList(source.keys()));

    // unzip exits with 0 only when every entry decrypts and passes its check. -o overwrites
    // without asking.
    EXPECT_EQ(TestFiles::runTool(QStringLiteral("unzip"), {QStringLiteral("-P"), QString::fromLatin1(password), QStringLiteral("-o"),
                                                path(QStringLiteral("Walk.pt")), QStringLiteral("-d"), path(QStringLiteral("good"))}),
              0);
    EXPECT_EQ(TestFiles::contentsOf(path(QStringLiteral("good"))), source);
    // With a wrong password unzip must fail, and whatever it leaves in "bad" must differ from the
    // source.
    EXPECT_NE(TestFiles::runTool(QStringLiteral("unzip"), {QStringLiteral("-P"), QStringLiteral("wrong"), QStringLiteral("-o"),
                                                path(QStringLiteral("Walk.pt")), QStringLiteral("-d"), path(QStringLiteral("bad"))}),
              0);
    EXPECT_NE(TestFiles::contentsOf(path(QStringLiteral("bad"))), source);

    // Every entry encrypted; pictures stored, as they are deflated already, and the rest deflated; in its
    // local header as in the central directory.
    const QList<EntryHeaders> headers = entryHeaders(TestFiles::read(path(QStringLiteral("Walk.pt"))));
    ASSERT_EQ(headers.size(), source.size());
    for (qsizetype i = 0; i < headers.size(); ++i) {
        const EntryHeaders& header = headers.at(i);
        // Pictures are expected stored (method 0) and everything else Z_DEFLATED, which is 8.
        // Entries are matched to names by position, in the order entryNames gives.
        const quint16 method = writer.entryNames().at(i).endsWith(QLatin1String(".png")) ? 0 : Z_DEFLATED;
        SCOPED_TRACE(writer.entryNames().at(i).toStdString());
        EXPECT_EQ(header.localMethod, method);
        EXPECT_EQ(header.centralMethod, method);
        // Bit 0 of the flag marks encryption, and it must be set in both copies of each entry's
        // header.
        EXPECT_TRUE(header.localFlag & 1);
        EXPECT_TRUE(header.centralFlag & 1);
    }
    // The date fields are DOS dates and times, which Info-ZIP gives back to the files it unpacks.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("good/Project.plist"))).lastModified(), modified);
}

// libzip's own decryption and inflation read back what our writer wrote, byte for byte, with the names'
// encoding flagged where it is beyond ASCII; no other tool needs to be installed.
TEST_F(ZipArchiveTest, WrittenEntriesReadBackThroughLibzip)
{
    Contents source = makeProjectFolder(path(QStringLiteral("Walk")));
    source.remove(QStringLiteral("notes.txt"));
    const QByteArray picture = TestFiles::randomBytes(70000, 9);
    // U+00FC (ü) in the name makes one entry name non-ASCII, which the 0x800 check below needs.
    TestFiles::write(path(QStringLiteral("Walk/B\u00fchne.png")), picture);
    source.insert(QStringLiteral("B\u00fchne.png"), picture);
    ASSERT_TRUE(save(path(QStringLiteral("Walk")), path(QStringLiteral("Walk.pt"))));

    int error = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency as it opens it, so a malformed
    // central directory already fails here.
    zip_t* archive = zip_open(QFile::encodeName(path(QStringLiteral("Walk.pt"))).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr) << error;
    Contents read;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t info;
        ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &info), 0);
        // Opens the entry with the program's password; a null result would name the entry that
        // could not be decrypted.
        zip_file_t* entry = zip_fopen_index_encrypted(archive, static_cast<zip_uint64_t>(i), 0, password.constData());
        ASSERT_NE(entry, nullptr) << info.name;
        // An uninitialised buffer of the entry's uncompressed size, which zip_fread must fill
        // completely.
        QByteArray data(static_cast<qsizetype>(info.size), Qt::Uninitialized);
        EXPECT_EQ(zip_fread(entry, data.data(), info.size), static_cast<zip_int64_t>(info.size)) << info.name;
        // libzip checks the CRC when an entry that was read to its end is closed, so a nonzero
        // result means the data did not match.
        EXPECT_EQ(zip_fclose(entry), 0) << info.name << ": CRC";
        read.insert(QString::fromUtf8(info.name), data);
    }
    zip_close(archive);
    EXPECT_EQ(read, source);

    const QList<EntryHeaders> headers = entryHeaders(TestFiles::read(path(QStringLiteral("Walk.pt"))));
    ASSERT_EQ(headers.size(), source.size());
    const QStringList names = source.keys();
    for (qsizetype i = 0; i < headers.size(); ++i) {
        // A name with any character from 128 up must carry bit 0x800 in its central record, and an
        // all-ASCII name must not. Names and headers are paired by position, so this relies on the
        // entries being in the same order as source.keys().
        const bool ascii = std::all_of(names.at(i).cbegin(), names.at(i).cend(), [](QChar c) { return c.unicode() < 128; });
        EXPECT_EQ((headers.at(i).centralFlag & 0x800) != 0, !ascii) << names.at(i).toStdString();
    }
}

// Nothing to carry still makes an archive, and a file saved over keeps the rights the user gave it.
TEST_F(ZipArchiveTest, AnEmptyArchiveOpensAndAReplacedFileKeepsItsMode)
{
    QDir().mkpath(path(QStringLiteral("Empty")));
    const QString target = path(QStringLiteral("Empty.pt"));
    TestFiles::write(target, "earlier");
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(target, mode));
    ASSERT_TRUE(save(path(QStringLiteral("Empty")), target));
    // An empty archive is nothing but the 22-byte end record: its four signature bytes and 18 zero
    // bytes for counts, sizes, offset and comment length.
    EXPECT_EQ(TestFiles::read(target), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    // ReadUser and WriteUser reflect the current user's access rather than the file's mode bits,
    // so they are masked out. The owner and group bits of the replaced file must carry over.
    EXPECT_EQ(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser), mode);
    SafeZipExtractor extractor(password);
    // The empty archive is accepted and nothing is unpacked from it.
    ASSERT_TRUE(extractor.extract(target, path(QStringLiteral("out")))) << extractor.errorString().toStdString();
    EXPECT_TRUE(TestFiles::contentsOf(path(QStringLiteral("out"))).isEmpty());
}

TEST_F(ZipArchiveTest, InfoZipArchivesExtract)
{
    if (!infoZip)
        GTEST_SKIP() << "Info-ZIP is not installed";
    // -0 stores without compressing and -P encrypts with the given password. The third archive is
    // not encrypted at all, yet a password is given, and that must not stop extraction.
    const struct {
        const char* label;
        QStringList options;
        QByteArray password;
    } cases[] = {
        {"deflated and encrypted", {QStringLiteral("-P"), QString::fromLatin1(password)}, password},
        {"stored and encrypted", {QStringLiteral("-0"), QStringLiteral("-P"), QString::fromLatin1(password)}, password},
        {"plain, password given", {}, password},
    };
    const Contents source = makeProjectFolder(path(QStringLiteral("source")));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString archive = path(QStringLiteral("made%1.zip").arg(++n));
        // zip runs inside the source folder with ".", so entry names are relative to it. The
        // extractor has no filter here, so notes.txt comes out with the rest.
        ASSERT_EQ(TestFiles::runTool(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-r")} + c.options
                                                     + QStringList{archive, QStringLiteral(".")},
                          path(QStringLiteral("source"))),
                  0);
        SafeZipExtractor extractor(c.password);
        const QString destination = path(QStringLiteral("out%1").arg(n));
        ASSERT_TRUE(extractor.extract(archive, destination)) << extractor.errorString().toStdString();
        EXPECT_EQ(TestFiles::contentsOf(destination), source);
    }
}

TEST_F(ZipArchiveTest, ExtractionKeepsTimesAndOtherFilesOfTheFolder)
{
    makeProjectFolder(path(QStringLiteral("Walk")));
    const QDateTime modified(QDate(2023, 3, 4), QTime(5, 6, 8), Qt::LocalTime);
    QFile plist(path(QStringLiteral("Walk/Project.plist")));
    ASSERT_TRUE(plist.open(QIODevice::ReadWrite) && plist.setFileTime(modified, QFileDevice::FileModificationTime));
    plist.close();
    ASSERT_TRUE(save(path(QStringLiteral("Walk")), path(QStringLiteral("Walk.pt"))));

    const QString destination = path(QStringLiteral("Projects/Walk"));
    // The destination already holds files: Project.plist must be replaced, and keep.png, which the
    // archive does not hold, must stay.
    TestFiles::write(destination + QStringLiteral("/Project.plist"), "old");
    TestFiles::write(destination + QStringLiteral("/keep.png"), "keep");
    SafeZipExtractor extractor(password);
    ASSERT_TRUE(extractor.extract(path(QStringLiteral("Walk.pt")), destination)) << extractor.errorString().toStdString();

    // Both the top-level plist and the nested picture must match what was saved, so entries at
    // both depths are written in place.
    EXPECT_EQ(TestFiles::read(destination + QStringLiteral("/Project.plist")), TestFiles::read(path(QStringLiteral("Walk/Project.plist"))));
    EXPECT_EQ(TestFiles::read(destination + QStringLiteral("/sub/deep.png")), TestFiles::read(path(QStringLiteral("Walk/sub/deep.png"))));
    EXPECT_EQ(TestFiles::read(destination + QStringLiteral("/keep.png")), QByteArray("keep"));
    // The entry's DOS time comes back as the file's modification time; 8 seconds is even, so it
    // survives.
    EXPECT_EQ(QFileInfo(destination + QStringLiteral("/Project.plist")).lastModified(), modified);
    // No staging folder or other leftover may remain beside Walk.
    EXPECT_EQ(TestFiles::entriesOf(path(QStringLiteral("Projects"))), QStringList{QStringLiteral("Walk")});
}

TEST_F(ZipArchiveTest, FailedExtractionChangesNoExistingFile)
{
    makeProjectFolder(path(QStringLiteral("Walk")));
    ASSERT_TRUE(save(path(QStringLiteral("Walk")), path(QStringLiteral("good.pt"))));
    const QByteArray good = TestFiles::read(path(QStringLiteral("good.pt")));
    QByteArray flipped = good;
    // Flips one byte a third of the way into a good archive, XOR 0x55, so the archive is damaged
    // there.
    flipped[flipped.size() / 3] = static_cast<char>(flipped[flipped.size() / 3] ^ 0x55);

    // The declared CRC differs from the data's own CRC; the entry is tried deflated and then
    // stored.
    ZipTestArchive::Entry badCrc = ZipTestArchive::file("b.png", "payload");
    badCrc.crc = 12345;
    ZipTestArchive::Entry storedBadCrc = badCrc;
    storedBadCrc.stored = true;
    // 5000 bytes of data declared as only 10 bytes.
    ZipTestArchive::Entry lyingSize = ZipTestArchive::file("b.png", QByteArray(5000, 'z'));
    lyingSize.declaredSize = 10;
    const QByteArray fresh("fresh");
    // Every crafted archive puts a valid Project.plist before the bad entry, so the failure comes
    // after a good entry. The destination must still end unchanged.
    const auto crafted = [&](const ZipTestArchive::Entry& bad) {
        const QString file = path(QStringLiteral("crafted.zip"));
        QFile::remove(file);
        EXPECT_TRUE(ZipTestArchive::write(file, {ZipTestArchive::file("Project.plist", fresh), bad}));
        return TestFiles::read(file);
    };

    const struct {
        const char* label;
        QByteArray archive;
        QByteArray password;
    } cases[] = {
        {"wrong password", good, "wrong"},
        {"no password for encrypted entries", good, {}},
        {"truncated", good.left(good.size() / 2), password},
        {"corrupt data", flipped, password},
        {"CRC error, deflated", crafted(badCrc), {}},
        {"CRC error, stored", crafted(storedBadCrc), {}},
        {"size larger than declared", crafted(lyingSize), {}},
        {"not an archive", QByteArray("just some text"), password},
        {"empty file", QByteArray(), password},
    };
    // The destination exists with its own files before any case runs, and every case compares
    // against this snapshot.
    const QString parent = path(QStringLiteral("Projects"));
    const QString destination = parent + QStringLiteral("/Walk");
    TestFiles::write(destination + QStringLiteral("/Project.plist"), "old");
    TestFiles::write(destination + QStringLiteral("/keep.png"), "keep");
    const Contents before = TestFiles::contentsOf(destination);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString archive = path(QStringLiteral("case.pt"));
        TestFiles::write(archive, c.archive);
        SafeZipExtractor extractor(c.password);
        // Every case must fail with a message, leave the destination's files exactly as they were,
        // and leave Walk the only entry in Projects.
        EXPECT_FALSE(extractor.extract(archive, destination));
        EXPECT_FALSE(extractor.errorString().isEmpty());
        EXPECT_EQ(TestFiles::contentsOf(destination), before);
        EXPECT_EQ(TestFiles::entriesOf(parent), QStringList{QStringLiteral("Walk")});  // no staging folder left behind
    }
}

TEST_F(ZipArchiveTest, EntriesThatWouldEscapeAreRefused)
{
    // 0120777 in the high 16 bits of the external attributes is a Unix symbolic-link mode. Host 3
    // in versionMadeBy says those attributes are Unix ones, and the entry's data is the link's
    // target.
    ZipTestArchive::Entry link = ZipTestArchive::file("link.png", "/etc/passwd");
    link.externalAttributes = 0120777u << 16;
    link.versionMadeBy = 3 << 8;
    const auto named = [](const char* name) { return ZipTestArchive::file(name, "escaped"); };
    // Any name with a ".." part, a root, a drive letter or backslash forms of these is refused,
    // and with it the whole archive, even when ".." would stay inside the folder. Otherwise
    // backslashes are read as separators and "." parts dropped: "./ok/./d.png" comes out as
    // "ok/d.png".
    const struct {
        const char* label;
        ZipTestArchive::Entry entry;
        const char* extractedAs;  // null: the archive is refused
    } cases[] = {
        {"parent", named("../x.png"), nullptr},
        {"absolute", named("/abs.png"), nullptr},
        {"backslash parents", named("a\\..\\..\\x.png"), nullptr},
        {"backslash parent first", named("..\\c.png"), nullptr},
        {"parent deeper down", named("sub/../../y.png"), nullptr},
        {"parent inside the folder", named("ok/../d.png"), nullptr},
        {"drive prefix", named("C:x.png"), nullptr},
        {"drive and root", named("c:\\x.png"), nullptr},
        {"backslash root", named("\\x.png"), nullptr},
        {"symbolic link", link, nullptr},
        {"backslash folders", named("dir\\sub\\e.png"), "dir/sub/e.png"},
        {"dot parts", named("./ok/./d.png"), "ok/d.png"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString work = path(QStringLiteral("case%1").arg(++n));
        const QString archive = work + QStringLiteral("/pack.zip");
        // The destination sits two levels below work, so a name that did escape would still land
        // inside work where contentsOf sees it. For example, "../x.png" would become
        // Library/tmp/x.png.
        QDir().mkpath(work + QStringLiteral("/Library/tmp"));
        ASSERT_TRUE(ZipTestArchive::write(archive, {ZipTestArchive::file("good.png", "good"), c.entry}));
        const QString destination = work + QStringLiteral("/Library/tmp/pack");
        SafeZipExtractor extractor;
        const bool extracted = extractor.extract(archive, destination);
        // Apart from what is unpacked, the archive itself is the only file expected anywhere in
        // work.
        Contents expected{{QStringLiteral("pack.zip"), TestFiles::read(archive)}};
        if (c.extractedAs) {
            EXPECT_TRUE(extracted) << extractor.errorString().toStdString();
            expected.insert(QStringLiteral("Library/tmp/pack/good.png"), "good");
            expected.insert(QStringLiteral("Library/tmp/pack/") + QString::fromLatin1(c.extractedAs),
                            c.entry.data);
        } else {
            EXPECT_FALSE(extracted);
            EXPECT_FALSE(extractor.errorString().isEmpty());
        }
        // Comparing the whole of work shows both that nothing landed outside the destination and
        // that a refused archive left no part of itself behind.
        EXPECT_EQ(TestFiles::contentsOf(work), expected);
    }
}

TEST_F(ZipArchiveTest, LimitsOnEntriesAndUnpackedSize)
{
    // Four entries of 6000 bytes each, 24000 bytes unpacked in total.
    QList<ZipTestArchive::Entry> four;
    for (int i = 0; i < 4; ++i)
        four.append(ZipTestArchive::file(QByteArray::number(i) + ".png", QByteArray(6000, 'a')));
    ASSERT_TRUE(ZipTestArchive::write(path(QStringLiteral("four.zip")), four));
    // A header that understates the size must not get past the limit either.
    ZipTestArchive::Entry bomb = ZipTestArchive::file("bomb.png", QByteArray(4 * 1024 * 1024, '\0'));
    bomb.declaredSize = 100;
    ASSERT_TRUE(ZipTestArchive::write(path(QStringLiteral("bomb.zip")), {bomb}));

    // {4, 24000} is exactly the count and the total, so both limits include their bound; one entry
    // fewer or one byte fewer makes the archive fail.
    const struct {
        const char* label;
        const char* archive;
        SafeZipExtractor::Limits limits;
        bool extracted;
    } cases[] = {
        {"within both", "four.zip", {4, 24000}, true},
        {"too many entries", "four.zip", {3, 1000000}, false},
        {"too many bytes", "four.zip", {10, 23999}, false},
        {"understated size", "bomb.zip", {10, 1000}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SafeZipExtractor extractor;
        extractor.setLimits(c.limits);
        const QString destination = path(QStringLiteral("out%1").arg(++n));
        EXPECT_EQ(extractor.extract(path(QString::fromLatin1(c.archive)), destination), c.extracted);
        // A refused archive leaves no destination folder behind, and an accepted one creates it.
        EXPECT_EQ(QFileInfo::exists(destination), c.extracted);
    }
}

TEST_F(ZipArchiveTest, LimitsDefaultToTheSettings)
{
    // A setting takes the place of the default entry count and leaves the total-bytes default
    // alone. After Settings::reload the default is back.
    Settings::setValue(QString::fromLatin1(SafeZipExtractor::kMaxEntriesSetting), 7);
    EXPECT_EQ(SafeZipExtractor().limits().maxEntries, 7);
    EXPECT_EQ(SafeZipExtractor().limits().maxTotalBytes, SafeZipExtractor::Limits().maxTotalBytes);
    Settings::reload();
    EXPECT_EQ(SafeZipExtractor().limits().maxEntries, SafeZipExtractor::Limits().maxEntries);
}

TEST_F(ZipArchiveTest, AnImageEntryLargerThanAnyPictureIsRefusedUnread)
{
    Settings::setValue(QString::fromLatin1(SafeZipExtractor::kMaxImageEntryBytesSetting), 1000);
    EXPECT_EQ(SafeZipExtractor().limits().maxImageEntryBytes, 1000);
    // page.PNG is 1001 bytes, one over the 1000-byte bound, and its upper-case extension still
    // makes it a picture.
    ASSERT_TRUE(ZipTestArchive::write(path(QStringLiteral("big.zip")),
                                      {ZipTestArchive::file("Project.plist", "p"),
                                       ZipTestArchive::file("page.PNG", QByteArray(1001, 'x'))}));
    // A jpg at exactly the bound passes, and the 5000-byte wav is held to the sound bound rather
    // than the picture bound.
    ASSERT_TRUE(ZipTestArchive::write(path(QStringLiteral("fits.zip")),
                                      {ZipTestArchive::file("page.jpg", QByteArray(1000, 'x')),
                                       ZipTestArchive::file("audio.wav", QByteArray(5000, 'x'))}));
    SafeZipExtractor extractor;
    EXPECT_FALSE(extractor.extract(path(QStringLiteral("big.zip")), path(QStringLiteral("out1"))));
    // The refusal names the entry, so the user can be told which file was too large.
    EXPECT_TRUE(extractor.errorString().contains(QLatin1String("page.PNG"))) << qPrintable(extractor.errorString());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out1"))));
    EXPECT_TRUE(extractor.extract(path(QStringLiteral("fits.zip")), path(QStringLiteral("out2"))));
    Settings::reload();
    // After reload the picture bound is back at 16 MiB, which is what qint64(16) << 20 gives.
    EXPECT_EQ(SafeZipExtractor().limits().maxImageEntryBytes, qint64(16) << 20);
}

// Every entry is held to what its kind can be, known by its extension in any case; a kind the program does
// not read has a bound too. Refused, the message names the entry and its kind, and nothing is unpacked.
TEST_F(ZipArchiveTest, EveryKindOfEntryIsHeldToWhatItCanBe)
{
    // Each kind gets its own bound. A size at the bound passes and one byte over fails: page.png
    // at 100 bytes is unpacked, while page.PNG at 101 is refused as a picture.
    SafeZipExtractor::Limits limits;
    limits.maxImageEntryBytes = 100;
    limits.maxSoundEntryBytes = 200;
    limits.maxPropertyListEntryBytes = 300;
    limits.maxOtherEntryBytes = 50;
    const struct {
        const char* name;
        qsizetype size;
        const char* kind;  // the kind a refusal names; null: unpacked
    } cases[] = {
        {"page.png", 100, nullptr},          {"page.PNG", 101, "picture"},       {"photo.jpeg", 101, "picture"},
        {"audio.wav", 200, nullptr},         {"audio.WAV", 201, "sound"},        {"audio.caf", 201, "sound"},
        {"audio.aif", 201, "sound"},         {"audio.aiff", 201, "sound"},       {"tone.m4r", 201, "sound"},
        {"Project.plist", 300, nullptr},     {"Project.plist", 301, "property list"},
        {"notes.txt", 50, nullptr},          {"notes.txt", 51, "file"},          {"README", 51, "file"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size));
        const QString archive = path(QStringLiteral("kinds%1.zip").arg(++n));
        ASSERT_TRUE(ZipTestArchive::write(archive, {ZipTestArchive::file(c.name, QByteArray(c.size, 'k'))}));
        const QString destination = path(QStringLiteral("kinds%1").arg(n));
        SafeZipExtractor extractor;
        extractor.setLimits(limits);
        EXPECT_EQ(extractor.extract(archive, destination), c.kind == nullptr);
        if (!c.kind) {
            // An accepted entry is unpacked at its full size under its own name.
            EXPECT_EQ(QFileInfo(QDir(destination).filePath(QString::fromLatin1(c.name))).size(), c.size);
            continue;
        }
        const QString told = extractor.errorString();
        // The message quotes the entry name and says "any <kind> can be", for example "any sound
        // can be".
        EXPECT_TRUE(told.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(c.name)))) << qPrintable(told);
        EXPECT_TRUE(told.contains(QStringLiteral("any %1 can be").arg(QString::fromLatin1(c.kind)))) << qPrintable(told);
        EXPECT_FALSE(QFileInfo::exists(destination));
    }
}

// Deflate bombs: small files whose entries truthfully inflate to far more than anything of their kind, with
// the program's own bounds. Each is refused unread, the folder it was to go into stays as it was, and no
// unpacking folder is left beside it; the same kind of entry within its bound comes out whole.
TEST_F(ZipArchiveTest, ATruthfulBombIsRefusedUnreadAndLeavesNothingBehind)
{
    const QString destination = path(QStringLiteral("Projects/Walk"));
    TestFiles::write(QDir(destination).filePath(QStringLiteral("audio.wav")), "the user's sound");
    const Contents before = TestFiles::contentsOf(destination);
    // Default-constructed, so these are the program's own bounds and each bomb is measured against
    // them.
    const SafeZipExtractor::Limits limits;
    const struct {
        const char* name;
        qint64 size;
    } bombs[] = {
        {"audio.wav", qint64(2) << 30},
        {"audio.caf", limits.maxSoundEntryBytes + 1},
        {"Project.plist", limits.maxPropertyListEntryBytes + 1},
        {"page.png", limits.maxImageEntryBytes + 1},
    };
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        const QString archive = path(QString::fromLatin1(bomb.name) + QStringLiteral(".zip"));
        // The archive must be smaller than 1/500 of what it unpacks to; for 2 GiB that means under
        // about 4.3 MB.
        ASSERT_TRUE(ZipTestArchive::write(archive, {ZipTestArchive::zeros(bomb.name, bomb.size)}));
        EXPECT_LT(QFileInfo(archive).size(), bomb.size / 500) << "a bomb is small on disk";
        SafeZipExtractor extractor;
        EXPECT_FALSE(extractor.extract(archive, destination));
        EXPECT_TRUE(extractor.errorString().contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(bomb.name))))
            << qPrintable(extractor.errorString());
        EXPECT_EQ(TestFiles::contentsOf(destination), before);
        // Hidden entries are listed too, so a hidden unpacking folder left beside Walk would be
        // caught.
        EXPECT_EQ(QDir(path(QStringLiteral("Projects"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Walk")});
    }
    // 3 MiB plus 5 bytes (3145733) of zeros is within the default sound bound. It must come out
    // whole in place of the user's audio.wav.
    const qint64 fits = (qint64(3) << 20) + 5;
    ASSERT_TRUE(ZipTestArchive::write(path(QStringLiteral("fits.zip")), {ZipTestArchive::zeros("audio.wav", fits)}));
    ASSERT_TRUE(SafeZipExtractor().extract(path(QStringLiteral("fits.zip")), destination));
    EXPECT_EQ(TestFiles::read(QDir(destination).filePath(QStringLiteral("audio.wav"))), QByteArray(fits, '\0'));
}

// The entries must fit in the room left on the disk, each file in whole blocks, or nothing is unpacked.
TEST_F(ZipArchiveTest, AnArchiveLargerThanTheRoomLeftOnItsDiskIsRefusedWhole)
{
    ASSERT_TRUE(ZipTestArchive::write(path(QStringLiteral("a.zip")),
                                      {ZipTestArchive::file("Project.plist", QByteArray(1000, 'p')),
                                       ZipTestArchive::file("page.png", QByteArray(5000, 'x')),
                                       ZipTestArchive::file("empty.png", QByteArray()),
                                       ZipTestArchive::file("skipped.txt", QByteArray(100000, 's'))}));
    // One block for the list, two for the picture, none for the empty file; the filter's leavings take none.
    constexpr qint64 kBlock = 4096;
    // 3 × 4096 = 12288 bytes: the 1000-byte plist takes one block, the 5000-byte picture takes
    // two, the empty file none, and skipped.txt is filtered out.
    const qint64 needed = 3 * kBlock;
    // One byte short refuses the archive, and exactly enough accepts it.
    for (const qint64 free : {needed - 1, needed}) {
        SCOPED_TRACE(free);
        QStringList asked;
        SafeZipExtractor extractor;
        extractor.setEntryFilter([](const QString& relative) { return !relative.endsWith(QLatin1String(".txt")); });
        // This callback takes the place of the real disk query. It records every folder it is
        // asked about and reports the chosen free space and block size.
        extractor.setRoomOf([&](const QString& folder) {
            asked.append(folder);
            return SafeZipExtractor::DiskRoom{free, kBlock};
        });
        const QString destination = path(QStringLiteral("out%1").arg(free));
        const bool fits = free >= needed;
        EXPECT_EQ(extractor.extract(path(QStringLiteral("a.zip")), destination), fits);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(SafePath::isInside(root.path(), asked.first())) << "the disk of the destination";
        EXPECT_EQ(QFileInfo::exists(destination), fits);
        if (!fits) {
            EXPECT_TRUE(extractor.errorString().contains(QLatin1String("not enough room"))) << qPrintable(extractor.errorString());
        }
    }
}

TEST_F(ZipArchiveTest, EntriesTheFilterDoesNotTakeAreNotUnpacked)
{
    ASSERT_TRUE(ZipTestArchive::write(path(QStringLiteral("a.zip")),
                                      {ZipTestArchive::file("keep.png", "k"), ZipTestArchive::file("skip.txt", "s"),
                                       ZipTestArchive::file("folder/", ""), ZipTestArchive::file("sub/keep.png", "k2")}));
    SafeZipExtractor extractor;
    // Only .png entries pass the filter, so skip.txt and the folder/ entry are not created. "sub"
    // comes out only as the parent of sub/keep.png.
    extractor.setEntryFilter([](const QString& relative) { return relative.endsWith(QLatin1String(".png")); });
    ASSERT_TRUE(extractor.extract(path(QStringLiteral("a.zip")), path(QStringLiteral("out"))));
    EXPECT_EQ(TestFiles::contentsOf(path(QStringLiteral("out"))),
              (Contents{{QStringLiteral("keep.png"), "k"}, {QStringLiteral("sub/keep.png"), "k2"}}));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/folder"))));
}

// What the lead names comes out before anything else, stage by stage, names of no entry or of one already
// out passed over; it is asked until it names nothing, and a later entry that fails still fails the whole
// archive and leaves nothing behind.
TEST_F(ZipArchiveTest, EntriesTheLeadNamesComeOutFirst)
{
    // Twelve 1000-byte entries, each filled with its own letter.
    QList<ZipTestArchive::Entry> entries;
    for (int i = 0; i < 12; ++i)
        entries.append(ZipTestArchive::file(QStringLiteral("%1.png").arg(i).toUtf8(), QByteArray(1000, char('a' + i))));
    ASSERT_TRUE(ZipTestArchive::write(path(QStringLiteral("a.zip")), entries));
    // damaged.zip is the same twelve entries plus a thirteenth whose CRC does not match its data.
    ZipTestArchive::Entry damaged = ZipTestArchive::file("late.png", "payload");
    damaged.crc = 12345;
    ASSERT_TRUE(ZipTestArchive::write(path(QStringLiteral("damaged.zip")), entries + QList{damaged}));

    // Traced: the first call sees an empty folder and names 7.png. The second sees 7.png and names
    // missing.png, 3.png and 9.png; the missing one is passed over. The third sees 3, 7 and 9 and
    // names only what is out already or missing. The fourth sees the same and gets an empty list.
    const QList<QStringList> stages = {{QStringLiteral("7.png")},
                                       {QStringLiteral("missing.png"), QStringLiteral("3.png"), QStringLiteral("9.png")},
                                       {QStringLiteral("7.png"), QStringLiteral("missing.png")}};
    for (const QString& archive : {QStringLiteral("a.zip"), QStringLiteral("damaged.zip")}) {
        SCOPED_TRACE(archive.toStdString());
        QList<QStringList> seen;
        SafeZipExtractor extractor;
        extractor.setLead([&](const QString& folder) {
            seen.append(TestFiles::entriesOf(folder));
            // seen.size() - 1 indexes the stages by call count. QList::value past the end returns
            // an empty list, and that ends the asking.
            return stages.value(seen.size() - 1);
        });
        const QString destination = path(archive + QStringLiteral(".out"));
        // damaged.zip still fails as a whole, even though its lead entries came out first.
        EXPECT_EQ(extractor.extract(path(archive), destination), archive == QLatin1String("a.zip"));
        const QStringList three = {QStringLiteral("3.png"), QStringLiteral("7.png"), QStringLiteral("9.png")};
        // Both archives see the same four calls, because the damaged entry is met only after the
        // lead has finished.
        EXPECT_EQ(seen, (QList<QStringList>{{}, {QStringLiteral("7.png")}, three, three}));
        // Nothing of damaged.zip is left in its destination.
        EXPECT_EQ(TestFiles::entriesOf(destination).size(), archive == QLatin1String("a.zip") ? 12 : 0);
    }
}

TEST_F(ZipArchiveTest, OnlyARegularFileIsOpened)
{
    const QString fifo = path(QStringLiteral("fifo.pt"));
    // Opening a named pipe for reading blocks until a writer appears. The extractor must refuse
    // it, /dev/null and a folder by their kind, with a message, before reading.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(path(QStringLiteral("folder.pt")));
    for (const QString& file : {fifo, QStringLiteral("/dev/null"), path(QStringLiteral("folder.pt"))}) {
        SafeZipExtractor extractor;
        EXPECT_FALSE(extractor.extract(file, path(QStringLiteral("out")))) << qPrintable(file);
        EXPECT_TRUE(extractor.errorString().contains(QLatin1String("not a regular file"))) << qPrintable(file);
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out"))));
}

TEST_F(ZipArchiveTest, UnpackedFoldersGetTheRightsOfAnyFolderMadeHere)
{
    ASSERT_TRUE(ZipTestArchive::write(path(QStringLiteral("a.zip")), {ZipTestArchive::file("sub/x.png", "x")}));
    ASSERT_TRUE(SafeZipExtractor().extract(path(QStringLiteral("a.zip")), path(QStringLiteral("Walk"))));
    // A folder made here gets whatever rights the process's umask allows. Unpacked folders, at the
    // top and nested, must get the same.
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("made"))));
    const QFile::Permissions made = QFileInfo(path(QStringLiteral("made"))).permissions();
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Walk"))).permissions(), made);
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Walk/sub"))).permissions(), made);
}

TEST_F(ZipArchiveTest, ALinkInTheDestinationIsNotFollowed)
{
    const QString outside = path(QStringLiteral("outside"));
    QDir().mkpath(outside);
    const QString destination = path(QStringLiteral("Projects/Walk"));
    QDir().mkpath(destination);
    // The destination's "sub" is a link to a folder outside. sub/x.png would land outside if the
    // link were followed.
    ASSERT_TRUE(QFile::link(outside, destination + QStringLiteral("/sub")));
    ASSERT_TRUE(ZipTestArchive::write(path(QStringLiteral("a.zip")), {ZipTestArchive::file("sub/x.png", "x")}));

    SafeZipExtractor extractor;
    // The archive is refused and the outside folder stays empty.
    EXPECT_FALSE(extractor.extract(path(QStringLiteral("a.zip")), destination));
    EXPECT_TRUE(TestFiles::entriesOf(outside).isEmpty());
}

TEST_F(ZipArchiveTest, InterruptedSaveLeavesTheEarlierFileWhole)
{
    makeProjectFolder(path(QStringLiteral("Walk")));
    TestFiles::write(path(QStringLiteral("out/Walk.pt")), "earlier project file");
    const QString target = path(QStringLiteral("out/Walk.pt"));

    {
        // Stopped before its commit, as a crash would stop it.
        ZipArchiveWriter writer(target, password);
        ASSERT_TRUE(writer.open());
        // The writer is destroyed at the closing brace without commit ever being called.
        ASSERT_TRUE(writer.addFolder(path(QStringLiteral("Walk")), [](const QString&) { return true; }));
    }
    // The earlier file is untouched, and no temporary file is left beside it.
    EXPECT_EQ(TestFiles::read(target), QByteArray("earlier project file"));
    EXPECT_EQ(TestFiles::entriesOf(path(QStringLiteral("out"))), QStringList{QStringLiteral("Walk.pt")});

    // The disk fills up part-way through the archive, and in its last block, the central directory, which
    // once sat in a write buffer whose failed flush went unnoticed.
    TestFiles::write(path(QStringLiteral("Small/Project.plist")), "<plist><dict/></plist>");
    TestFiles::write(path(QStringLiteral("Small/20260101120000000.png")), TestFiles::randomBytes(3000, 3));
    // A save that succeeds must also report no error, so a failure noticed only in passing still
    // shows.
    const auto save = [&](const QString& folder, const QString& to) {
        ZipArchiveWriter writer(to, password);
        return writer.open() && writer.addFolder(folder, [](const QString&) { return true; }) && writer.commit()
            && writer.errorString().isEmpty();
    };
    ASSERT_TRUE(save(path(QStringLiteral("Small")), path(QStringLiteral("whole.pt"))));
    // A limit one byte under the whole archive's size makes the very last write, the central
    // directory's, fail.
    const qint64 smallSize = QFileInfo(path(QStringLiteral("whole.pt"))).size();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("whole.pt"))));
    const struct {
        QString folder;
        qint64 limit;
    } fullDisks[] = {{path(QStringLiteral("Walk")), 256 * 1024}, {path(QStringLiteral("Small")), smallSize - 1}};
    for (const auto& full : fullDisks) {
        const auto failed = [&] {
            ZipArchiveWriter writer(target, password);
            return !(writer.open() && writer.addFolder(full.folder, [](const QString&) { return true; })
                     && writer.commit())
                && !writer.errorString().isEmpty();
        };
        // Runs the save in a ChildProcess under the file-size limit and returns its result. True
        // means the save reported failure and gave a message.
        EXPECT_EQ(ChildProcess::run(failed, {.fileSizeLimit = full.limit}), true) << full.limit;
        EXPECT_EQ(TestFiles::read(target), QByteArray("earlier project file"));
        EXPECT_EQ(TestFiles::entriesOf(path(QStringLiteral("out"))), QStringList{QStringLiteral("Walk.pt")});
    }
}

TEST_F(ZipArchiveTest, AnUnreadableFileIsLeftOutAndTheArchiveStaysSound)
{
    TestFiles::write(path(QStringLiteral("Walk/Project.plist")), "plist");
    ZipArchiveWriter writer(path(QStringLiteral("Walk.pt")), password);
    ASSERT_TRUE(writer.open());
    // A missing source file fails addFile with a message but leaves the writer usable for the next
    // file.
    EXPECT_FALSE(writer.addFile(path(QStringLiteral("Walk/missing.png")), QStringLiteral("missing.png")));
    EXPECT_FALSE(writer.errorString().isEmpty());
    EXPECT_TRUE(writer.addFile(path(QStringLiteral("Walk/Project.plist")), QStringLiteral("Project.plist")));
    ASSERT_TRUE(writer.commit());
    // Only the file that was read makes it into the archive's names, and the archive extracts to
    // exactly that file.
    EXPECT_EQ(writer.entryNames(), QStringList{QStringLiteral("Project.plist")});

    SafeZipExtractor extractor(password);
    ASSERT_TRUE(extractor.extract(path(QStringLiteral("Walk.pt")), path(QStringLiteral("again"))));
    EXPECT_EQ(TestFiles::contentsOf(path(QStringLiteral("again"))), (Contents{{QStringLiteral("Project.plist"), "plist"}}));
}

TEST_F(ZipArchiveTest, ARelativeFolderIsWalkedLikeAnAbsoluteOne)
{
    TestFiles::write(path(QStringLiteral("Walk/sub/a.png")), "a");
    const QString previous = QDir::currentPath();
    // The writer and addFolder receive paths relative to root. The previous folder is restored
    // before any check, so a failing expectation cannot leave the process in root.
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    ZipArchiveWriter writer(QStringLiteral("Walk.pt"), password);
    const bool saved = writer.open() && writer.addFolder(QStringLiteral("Walk"), [](const QString&) { return true; })
        && writer.commit();
    QDir::setCurrent(previous);
    EXPECT_TRUE(saved) << writer.errorString().toStdString();
    // Entry names are relative to the walked folder, just as they are when the folder is given as
    // an absolute path.
    EXPECT_EQ(writer.entryNames(), QStringList{QStringLiteral("sub/a.png")});
}

}  // namespace
