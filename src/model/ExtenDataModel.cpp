/*
 * Reads the drawing preferences from a property-list file into the model, repairs damaged values
 * and turns whatever it dropped into one sentence for the person, then migrates the file and
 * writes it back. The construction order matters: readData runs before updateFromVersion. Palettes
 * are indexed as one list, with the bundle's system palettes first and the user's after them;
 * every index-taking method goes through ticketLocked, ticketsCountLocked and
 * clampSelectedIndexLocked, which expect m_mutex to be held already. Brush size, brush opacity and
 * tool changes queue a write through saveDataSoon. The colour, palette, rate and loop setters
 * change memory only and reach the disk with the next saveData.
 */
#include "model/ExtenDataModel.h"

#include "model/PlistFile.h"
#include "model/PlistValue.h"
#include "model/StoreQueue.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/CopyAside.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"
#include "platform/SerialQueue.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// readData takes each of these keys out of the stored dictionary, so the keys left over are the
// ones it does not know, and fileContents writes those back beside its own.
const QString kFpsKey = QStringLiteral("ExtenDataFpsKey");
const QString kIsCircleKey = QStringLiteral("ExtenDataIsCircleKey");
const QString kBrushsKey = QStringLiteral("ExtenDataBrushsArrayKey");
const QString kColorsKey = QStringLiteral("ExtenDataColorsArrayKey");
const QString kTicketsKey = QStringLiteral("ExtenDataColorTickets");
const QString kBrushTypeKey = QStringLiteral("CurrentBrushTypeKey");
const QString kColorTagKey = QStringLiteral("CurrentColorTagKey");
const QString kVersionKey = QStringLiteral("AppVersion");

// The same range test also checks a brush type, in setCurBrushType.
bool validSlot(int slot)
{
    return slot >= 0 && slot < ExtenDataModel::kBrushCount;
}

bool validTag(int tag)
{
    return tag >= 0 && tag < ExtenDataModel::kColorCount;
}

// This value is answered for a tag out of range or a palette that does not exist.
const QColor kOpaqueBlack = QColor::fromRgbF(0, 0, 0, 1);

// Palettes that are not arrays of colours are dropped, as is every palette past `most`; the others are
// repaired to ten colours. Counts what it dropped of each.
QList<ColorTicket> readTickets(const QVariant& value, qsizetype most, qsizetype* notPalettes = nullptr,
                               qsizetype* beyond = nullptr)
{
    // value.toList() gives an empty list for anything that is not a list, so a non-list value
    // reads as no palettes. An empty entry is counted as not a palette without calling fromPlist.
    // Example: with most = 100 and 103 good palettes, the first 100 are kept and beyond reaches 3.
    // An unreadable entry past the limit still counts as not a palette.
    QList<ColorTicket> tickets;
    for (const QVariant& entry : value.toList()) {
        std::optional<ColorTicket> ticket = entry.toList().isEmpty() ? std::nullopt : ColorTicket::fromPlist(entry);
        if (!ticket) {
            if (notPalettes)
                ++*notPalettes;
        } else if (tickets.size() == most) {
            if (beyond)
                ++*beyond;
        } else {
            tickets.append(*ticket);
        }
    }
    return tickets;
}

// An empty keptAs means no copy was made. Only the copy's file name goes into the sentence, never
// its folder.
QString keptName(const QString& keptAs)
{
    return keptAs.isEmpty() ? QStringLiteral("no copy of it could be kept, so it is not written over")
                            : QStringLiteral("it is kept as \u201c%1\u201d").arg(QFileInfo(keptAs).fileName());
}

}  // namespace

ExtenDataModel::ExtenDataModel()
    : ExtenDataModel(AppPaths::extendUserInfoPath(), Resources::path(QStringLiteral("SystemColorTickets.plist")))
{
}

ExtenDataModel::ExtenDataModel(const QString& filePath, const QString& systemTicketsPath)
    : m_filePath(filePath), m_systemTicketsPath(systemTicketsPath)
{
    // updateFromVersion relies on m_version and m_fileWasRead, which readData sets, so the two
    // calls must stay in this order.
    readData();
    updateFromVersion(version());
}

ExtenDataModel::~ExtenDataModel()
{
    // The write queued uses this model.
    StoreQueue::shared().waitFor(m_saveTicket);
}

PropertyList::Bounds ExtenDataModel::fileBounds()
{
    PropertyList::Bounds bounds;
    // With kMostPalettes = 100 and kBrushCount = 8, maxValues works out to 2 * 160 * 101 + 40 + 64
    // = 32,424, and maxBytes is 1,048,576.
    bounds.maxBytes = qint64(1) << 20;
    // A palette takes 151 values, a brush 5.
    bounds.maxValues = 2 * 160 * (kMostPalettes + 1) + 5 * kBrushCount + 64;
    bounds.maxTextLength = 1024;
    return bounds;
}

void ExtenDataModel::readData()
{
    const PlistFile::Reading reading = PlistFile::readDictionary(m_filePath, fileBounds());
    const std::optional<QVariantMap>& file = reading.dictionary;
    // A file that could not be read gives an empty map, so every value below falls back to its
    // default.
    QVariantMap stored = file.value_or(QVariantMap());
    QList<BrushInfo> brushs;
    const QVariantList storedBrushs = stored.take(kBrushsKey).toList();
    // There are always exactly kBrushCount brushes: stored entries past the eighth are dropped,
    // and missing ones take BrushInfo's defaults. For example, a file holding five brushes gets
    // defaults in slots 5 to 7.
    for (int slot = 0; slot < kBrushCount; ++slot)
        brushs.append(slot < storedBrushs.size() ? BrushInfo::fromPlist(storedBrushs.at(slot)) : BrushInfo());

    // The negated test also catches NaN, since every comparison with NaN is false; isfinite
    // catches infinity.
    float fps = float(PlistValue::doubleValue(stored.take(kFpsKey)));
    // Zero is what a missing key reads as; a negative or absurd rate can only come from damage.
    if (!(fps > 0) || !std::isfinite(fps))
        fps = kDefaultFps;
    const bool circle = PlistValue::boolValue(stored.take(kIsCircleKey));
    // The tag and the brush type are range-checked only when they are assigned under the lock
    // below.
    const qint64 tag = PlistValue::integerValue(stored.take(kColorTagKey));
    // A file without the key means the pen; a stored 0 is the eraser and stays.
    const QVariant storedBrushType = stored.take(kBrushTypeKey);
    const qint64 brushType = storedBrushType.isValid() ? PlistValue::integerValue(storedBrushType) : kDefaultBrushType;
    const qint64 fileVersion = PlistValue::integerValue(stored.take(kVersionKey));
    // Swatch colours that fail to read fall back to the default colours as a whole.
    const ColorTicket colors = ColorTicket::fromPlist(stored.take(kColorsKey)).value_or(ColorTicket::defaultColors());
    qsizetype notPalettes = 0;
    qsizetype beyond = 0;
    const QList<ColorTicket> tickets = readTickets(stored.take(kTicketsKey), kMostPalettes, &notPalettes, &beyond);
    // An empty path skips the bundle file. System palettes have no limit, and their drop counts
    // never reach the report.
    const std::optional<QVariant> system = m_systemTicketsPath.isEmpty()
                                               ? std::nullopt
                                               : PropertyList::read(m_systemTicketsPath);
    const QList<ColorTicket> systemTickets =
        readTickets(system.value_or(QVariant()), std::numeric_limits<qsizetype>::max());

    // What the next save leaves out is kept aside first, as a file that could not be read was.
    QString report;
    bool keepDue = false;
    // For a file that could not be read, reading already tried to keep a copy. When it made none,
    // keepDue makes saveData try again before writing over the file. When the file read but had
    // parts dropped, a copy is made here instead.
    if (!reading.problem.isEmpty()) {
        report = QStringLiteral("The drawing preferences could not be read (%1); %2, and the tools start from their "
                                "defaults.")
                     .arg(reading.problem, keptName(reading.keptAs));
        keepDue = reading.keptAs.isEmpty();
    } else if (notPalettes > 0 || beyond > 0 || reading.textsCut > 0) {
        const std::optional<QString> kept = CopyAside::keep(m_filePath, QStringLiteral(".damaged"));
        QStringList left;
        if (beyond > 0)
            left.append(QStringLiteral("%L1 palettes past the %L2 the palette list keeps").arg(beyond).arg(kMostPalettes));
        if (notPalettes > 0)
            left.append(QStringLiteral("%L1 palettes without colours").arg(notPalettes));
        if (reading.textsCut > 0)
            left.append(QStringLiteral("the end of %L1 overlong texts").arg(reading.textsCut));
        report = QStringLiteral("The drawing preferences held %1, which were left out; the file as it was: %2.")
                     .arg(left.join(QStringLiteral(" and ")), keptName(kept.value_or(QString())));
        keepDue = !kept;
    }

    // All the parsing above runs without the lock. The lock covers only the assignments, so a call
    // that locks sees either the old state or the new one whole.
    const QMutexLocker lock(&m_mutex);
    m_brushs = brushs;
    m_fps = fps;
    m_isCircle = circle;
    // For example, a stored tag of 12 becomes 0, and a brush type of 9 becomes kDefaultBrushType.
    m_curColorTag = tag >= 0 && tag < kColorCount ? int(tag) : 0;
    m_curBrushType = brushType >= 0 && brushType < kBrushCount ? int(brushType) : kDefaultBrushType;
    m_version = fileVersion;
    m_fileWasRead = file.has_value();
    m_colors = colors;
    m_colorTickets = tickets;
    m_systemColorTickets = systemTickets;
    // By now stored holds only the keys not taken above.
    m_extra = stored;
    m_setAsideReport = report;
    m_keepDue = keepDue;
    // m_selectedIndex keeps its earlier value; the clamp fits it to the new palette count.
    clampSelectedIndexLocked();
}

QString ExtenDataModel::setAsideReport() const
{
    const QMutexLocker lock(&m_mutex);
    return m_setAsideReport;
}

void ExtenDataModel::updateFromVersion(qint64 fromVersion)
{
    {
        // The lock's scope ends before fileContents and saveData run, because both take m_mutex
        // themselves and QMutex is not recursive.
        const QMutexLocker lock(&m_mutex);
        // Only a file that an older version actually wrote has colours worth keeping as a palette; a fresh
        // install has nothing to carry over.
        if (fromVersion < kCurrentVersion) {
            if (m_fileWasRead)
                m_colorTickets.append(m_colors);
            m_version = kCurrentVersion;
        }
    }
    // Every start writes the file, but a start that would write the same bytes again leaves it: the write
    // waits for the disk before the window can show.
    if (!AtomicFile::holds(m_filePath, PropertyList::toData(fileContents())))
        saveData();
}

QVariantMap ExtenDataModel::fileContents() const
{
    const QMutexLocker lock(&m_mutex);
    // Starting from m_extra keeps the unknown keys. The model's own keys are inserted afterwards
    // and replace any extra key of the same name. The version is always written as
    // kCurrentVersion.
    QVariantMap file = m_extra;
    QVariantList brushs;
    for (const BrushInfo& brush : m_brushs)
        brushs.append(brush.toPlist());
    QVariantList tickets;
    for (const ColorTicket& ticket : m_colorTickets)
        tickets.append(QVariant(ticket.toPlist()));
    file.insert(kFpsKey, double(m_fps));
    file.insert(kIsCircleKey, m_isCircle);
    file.insert(kBrushsKey, brushs);
    file.insert(kColorsKey, m_colors.toPlist());
    file.insert(kTicketsKey, tickets);
    file.insert(kBrushTypeKey, qint64(m_curBrushType));
    file.insert(kColorTagKey, qint64(m_curColorTag));
    file.insert(kVersionKey, kCurrentVersion);
    return file;
}

bool ExtenDataModel::saveData()
{
    // A save on the main thread and one on the store worker therefore never interleave.
    // fileContents takes m_mutex while this lock is held.
    const QMutexLocker saving(&m_saveMutex);
    // A file that must be kept aside is not written over until a copy of it is made.
    if (m_keepDue) {
        // A file larger than the bound is moved away rather than copied. When no copy was made but
        // the file still exists, the save is refused. When the file is gone, there is nothing to
        // keep and the flag clears.
        const bool tooLarge = QFileInfo(m_filePath).size() > fileBounds().maxBytes;
        const std::optional<QString> kept = tooLarge ? CopyAside::moveAway(m_filePath, QStringLiteral(".damaged"))
                                                     : CopyAside::keep(m_filePath, QStringLiteral(".damaged"));
        if (!kept && QFileInfo::exists(m_filePath)) {
            qWarning("Cannot keep a copy of %s; the drawing preferences are not written over it", qUtf8Printable(m_filePath));
            return false;
        }
        m_keepDue = false;
    }
    if (PropertyList::write(m_filePath, fileContents()))
        return true;
    qWarning("Cannot write the drawing preferences to %s", qUtf8Printable(m_filePath));
    return false;
}

void ExtenDataModel::saveDataSoon()
{
    // exchange answers the previous value, so only the first call since the last run queues a
    // write. The flag is cleared before saveData starts, so a change made during a write queues
    // another.
    if (m_saveQueued.exchange(true))
        return;  // the write queued takes this change too
    // The destructor waits on this ticket before the model goes.
    m_saveTicket = StoreQueue::shared().async([this] {
        m_saveQueued = false;
        saveData();
    });
}

void ExtenDataModel::setBrushSize(int slot, qint64 size)
{
    {
        const QMutexLocker lock(&m_mutex);
        // A size of -5 is stored as 0, and 5,000,000,000 as INT_MAX. An unchanged value returns
        // before any write is queued.
        const int value = int(std::clamp<qint64>(size, 0, std::numeric_limits<int>::max()));
        if (!validSlot(slot) || m_brushs[slot].size == value)
            return;
        m_brushs[slot].size = value;
    }
    saveDataSoon();
}

int ExtenDataModel::brushSize(int slot) const
{
    const QMutexLocker lock(&m_mutex);
    return validSlot(slot) ? m_brushs.at(slot).size : BrushInfo::kDefaultSize;
}

void ExtenDataModel::setBrushOpacity(int slot, float opacity)
{
    {
        const QMutexLocker lock(&m_mutex);
        // An equal opacity queues no write.
        if (!validSlot(slot) || m_brushs[slot].opacity == opacity)
            return;
        m_brushs[slot].opacity = opacity;
    }
    saveDataSoon();
}

float ExtenDataModel::brushOpacity(int slot) const
{
    const QMutexLocker lock(&m_mutex);
    return float(validSlot(slot) ? m_brushs.at(slot).opacity : BrushInfo::kDefaultOpacity);
}

void ExtenDataModel::setColorTagColor(int tag, const QColor& color)
{
    // Colour changes are not saved here; they are written with the next saveData.
    const QMutexLocker lock(&m_mutex);
    if (validTag(tag))
        m_colors.colors[tag].setColor(color);
}

QColor ExtenDataModel::colorWithColorTag(int tag) const
{
    const QMutexLocker lock(&m_mutex);
    return validTag(tag) ? m_colors.colors.at(tag).color() : kOpaqueBlack;
}

QColor ExtenDataModel::colorWithColorTag(int tag, qint64 ticketIndex) const
{
    // ticketIndex counts the system palettes first.
    const QMutexLocker lock(&m_mutex);
    const std::optional<ColorTicket> ticket = ticketLocked(ticketIndex);
    return ticket && validTag(tag) ? ticket->colors.at(tag).color() : kOpaqueBlack;
}

void ExtenDataModel::setColorTagPanelSlideValue(int tag, float value)
{
    const QMutexLocker lock(&m_mutex);
    if (validTag(tag))
        m_colors.colors[tag].panelSlideValue = value;
}

float ExtenDataModel::panelSlideValueWithColorTag(int tag) const
{
    const QMutexLocker lock(&m_mutex);
    return validTag(tag) ? float(m_colors.colors.at(tag).panelSlideValue) : 0.0f;
}

void ExtenDataModel::setColorTagPanelColorPosition(int tag, QPointF position)
{
    const QMutexLocker lock(&m_mutex);
    if (validTag(tag))
        m_colors.colors[tag].panelColorPosition = position;
}

QPointF ExtenDataModel::panelColorPositionWithColorTag(int tag) const
{
    const QMutexLocker lock(&m_mutex);
    return validTag(tag) ? m_colors.colors.at(tag).panelColorPosition : QPointF();
}

qint64 ExtenDataModel::systemTicketsCount() const
{
    const QMutexLocker lock(&m_mutex);
    return m_systemColorTickets.size();
}

qint64 ExtenDataModel::ticketsCount() const
{
    const QMutexLocker lock(&m_mutex);
    return ticketsCountLocked();
}

bool ExtenDataModel::ticketIndexEnabled(qint64 index) const
{
    const QMutexLocker lock(&m_mutex);
    return index >= 0 && index < ticketsCountLocked();
}

bool ExtenDataModel::ticketIndexIsSystem(qint64 index) const
{
    const QMutexLocker lock(&m_mutex);
    return index >= 0 && index < m_systemColorTickets.size();
}

std::optional<ColorTicket> ExtenDataModel::ticketWithIndex(qint64 index) const
{
    const QMutexLocker lock(&m_mutex);
    return ticketLocked(index);
}

bool ExtenDataModel::canAddTicket() const
{
    const QMutexLocker lock(&m_mutex);
    return m_colorTickets.size() < kMostPalettes;
}

qint64 ExtenDataModel::addToTicket()
{
    const QMutexLocker lock(&m_mutex);
    // A full list leaves everything as it was and answers the old selection.
    if (m_colorTickets.size() >= kMostPalettes)
        return m_selectedIndex;
    // The new palette is a copy of the current swatches and becomes selected. With 3 system
    // palettes and 4 user palettes after the append, the selection is 6.
    m_colorTickets.append(m_colors);
    m_selectedIndex = ticketsCountLocked() - 1;
    return m_selectedIndex;
}

qint64 ExtenDataModel::deleteTicketWithIndex(qint64 index)
{
    const QMutexLocker lock(&m_mutex);
    const qint64 system = m_systemColorTickets.size();
    // System palettes cannot be deleted. Example: with 3 system palettes and a selection of 5,
    // deleting index 4 removes user entry 1 and moves the selection to 4, which still names the
    // same palette.
    if (index < system || index >= ticketsCountLocked())
        return m_selectedIndex;
    m_colorTickets.removeAt(index - system);
    if (index < m_selectedIndex)
        --m_selectedIndex;
    // Deleting the selected last palette would otherwise leave the selection one past the end.
    clampSelectedIndexLocked();
    return m_selectedIndex;
}

qint64 ExtenDataModel::loadTicketWithIndex(qint64 index)
{
    const QMutexLocker lock(&m_mutex);
    // Loading copies the palette into the current swatches and leaves the palette itself
    // unchanged.
    if (const std::optional<ColorTicket> ticket = ticketLocked(index)) {
        m_colors = *ticket;
        m_selectedIndex = index;
    }
    return m_selectedIndex;
}

qint64 ExtenDataModel::setTicketToIndex(qint64 index)
{
    const QMutexLocker lock(&m_mutex);
    // Only existing palettes: any other index would make the current colours a copy of nothing.
    const qint64 system = m_systemColorTickets.size();
    if (index < 0 || index >= ticketsCountLocked())
        return m_selectedIndex;
    // For a user palette, the current swatches are stored into it and then read back, so m_colors
    // stays the same. For a system palette nothing is stored, and the swatches become a copy of
    // it. The dereference is sound because the index was checked above.
    if (index >= system)
        m_colorTickets[index - system] = m_colors;
    m_colors = *ticketLocked(index);
    m_selectedIndex = index;
    return m_selectedIndex;
}

QList<BrushInfo> ExtenDataModel::brushsArray() const
{
    const QMutexLocker lock(&m_mutex);
    return m_brushs;
}

ColorTicket ExtenDataModel::colorsArray() const
{
    const QMutexLocker lock(&m_mutex);
    return m_colors;
}

float ExtenDataModel::fps() const
{
    const QMutexLocker lock(&m_mutex);
    return m_fps;
}

void ExtenDataModel::setFps(float fps)
{
    const QMutexLocker lock(&m_mutex);
    // Nothing is checked or saved here. A bad rate is written only by the next save, and readData
    // resets it on the following read.
    m_fps = fps;
}

bool ExtenDataModel::isCircle() const
{
    const QMutexLocker lock(&m_mutex);
    return m_isCircle;
}

void ExtenDataModel::setIsCircle(bool circle)
{
    const QMutexLocker lock(&m_mutex);
    m_isCircle = circle;
}

int ExtenDataModel::curBrushType() const
{
    const QMutexLocker lock(&m_mutex);
    return m_curBrushType;
}

void ExtenDataModel::setCurBrushType(int type)
{
    {
        const QMutexLocker lock(&m_mutex);
        if (!validSlot(type) || m_curBrushType == type)
            return;
        m_curBrushType = type;
    }
    // A tool change queues a write; setCurColorTag below does not.
    saveDataSoon();
}

int ExtenDataModel::curColorTag() const
{
    const QMutexLocker lock(&m_mutex);
    return m_curColorTag;
}

void ExtenDataModel::setCurColorTag(int tag)
{
    const QMutexLocker lock(&m_mutex);
    if (validTag(tag))
        m_curColorTag = tag;
}

qint64 ExtenDataModel::version() const
{
    const QMutexLocker lock(&m_mutex);
    return m_version;
}

qint64 ExtenDataModel::selectedIndex() const
{
    const QMutexLocker lock(&m_mutex);
    return m_selectedIndex;
}

void ExtenDataModel::setSelectedIndex(qint64 index)
{
    const QMutexLocker lock(&m_mutex);
    // Example: -2 becomes 0, and 50 with 10 palettes becomes 9.
    m_selectedIndex = index;
    clampSelectedIndexLocked();
}

qint64 ExtenDataModel::ticketsCountLocked() const
{
    return m_systemColorTickets.size() + m_colorTickets.size();
}

std::optional<ColorTicket> ExtenDataModel::ticketLocked(qint64 index) const
{
    // The caller holds m_mutex. Indices below the system count name system palettes; the rest are
    // offset by that count into the user list.
    const qint64 system = m_systemColorTickets.size();
    if (index < 0 || index >= ticketsCountLocked())
        return std::nullopt;
    return index < system ? m_systemColorTickets.at(index) : m_colorTickets.at(index - system);
}

void ExtenDataModel::clampSelectedIndexLocked()
{
    // With no palettes the upper bound is max(0, -1) = 0, so the selection is 0 even though
    // nothing exists there.
    m_selectedIndex = qBound<qint64>(0, m_selectedIndex, qMax<qint64>(0, ticketsCountLocked() - 1));
}
