#pragma once

#include <QString>
#include <QtGlobal>

// What an archive's entry can be at most, by its kind. An entry's header gives its unpacked size before any
// of it is inflated, and the unpacking holds the entry to that size: an entry larger than anything of its
// kind can be is refused unread, so a small file that inflates to gigabytes writes nothing.
namespace ArchiveEntryBounds {

// By the name's extension, in any case.
enum class Kind { Picture, Sound, PropertyList, Other };

Kind kindOf(const QString& name);
// "picture", "sound", "property list", "file": for messages.
QString nameOf(Kind kind);

// No picture of the program comes near it: a 1280 x 960 PNG stays below 5 MiB even stored.
inline constexpr qint64 kPictureBytes = qint64(16) << 20;

// A project's sound is heard only in a video export, which ends it with the last page, so it needs to be no
// longer than the longest animation: the layer panel's page counter is laid out for four digits, 9,999
// pages, and at the slowest speed, 1 frame a second, a page lasts 24 video frames at 25 a second (0.96 s);
// 2 h 40 min in all. The export hears the sound as 44.1 kHz, 16-bit stereo at most (more channels are mixed
// down, other rates and sample formats converted), 176,400 bytes a second: 1.58 GiB. The margin is in the
// length, which no animation drawn page by page comes near; a richer file (24 bits, 48 kHz: 288,000 bytes a
// second) still gets an hour and a half, and the compressed sounds a project holds (AAC, ALAC, MP3, IMA
// ADPCM) days.
inline constexpr qint64 kLongestAnimationPages = 9999;
inline constexpr qint64 kSlowestPageFrames = 24;
inline constexpr qint64 kVideoFramesPerSecond = 25;
inline constexpr qint64 kExportSoundBytesPerSecond = 44100 * 2 * 2;
inline constexpr qint64 kSoundBytes =
    kLongestAnimationPages * kSlowestPageFrames * kExportSoundBytesPerSecond / kVideoFramesPerSecond;

// The property list is read whole into memory. In the program's form a drawn page takes about 790 bytes of
// it with its two lays (a repeated page about 250): 64 MiB hold some 85,000 drawn pages, nearly a day of
// animation at the slowest speed, which is also the longest video the export makes; and a list refused
// refuses the whole project, so its margin is wider than the sound's.
inline constexpr qint64 kPropertyListBytes = qint64(64) << 20;

// A kind the program does not read (project files leave such entries out; content packs and background
// archives may hold one) needs no more room than the largest file it reads besides a sound.
inline constexpr qint64 kOtherBytes = kPictureBytes;

}  // namespace ArchiveEntryBounds
