#pragma once

#include "model/BrushInfo.h"
#include "model/ColorTicket.h"

#include "platform/PropertyList.h"

#include <QColor>
#include <QList>
#include <QMutex>
#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <optional>

// The user's drawing preferences, kept in "ExtendUserInfo.plist" in the Library: a size and an opacity per
// tool, the ten swatch colours, the saved palettes, the current tool and colour, and the frame-rate and loop
// settings. The application's own palettes come from the bundle's "SystemColorTickets.plist" and are
// numbered before the user's.
//
// Every slot, tag and palette index is checked: out of range, setters change nothing and getters answer a
// neutral value. A damaged file is repaired as it is read (eight slots, ten colours, ten colours per palette,
// tool and tag in range). Thread-safe: every call takes the model's lock, and lookups answer copies.
class ExtenDataModel {
public:
    static constexpr int kBrushCount = 8;   // BrushType 0 .. 7
    static constexpr int kColorCount = ColorTicket::kColorCount;  // ColorTag 0 .. 9
    static constexpr qint64 kCurrentVersion = 140;
    static constexpr float kDefaultFps = 12;
    static constexpr int kDefaultBrushType = 1;  // the pen
    // The user's palettes kept at most: the palette list makes a row for each, and a person looks through a
    // hundred rows at most; beyond it a new palette is not added.
    static constexpr qsizetype kMostPalettes = 100;
    // What "ExtendUserInfo.plist" can hold: kMostPalettes palettes of ten colours (some 4.9 KB each in the
    // file's form) with the swatches and brushes, and as much again for keys a later version adds. A file
    // beyond it is set aside, not read.
    static PropertyList::Bounds fileBounds();

    // Reads the Library's file and the bundle's palettes, migrates and writes the file back.
    ExtenDataModel();
    ExtenDataModel(const QString& filePath, const QString& systemTicketsPath);
    ~ExtenDataModel();
    ExtenDataModel(const ExtenDataModel&) = delete;
    ExtenDataModel& operator=(const ExtenDataModel&) = delete;

    void readData();
    // What the last reading set aside, a sentence for the person: a file that could not be read or held more
    // than it can, or palettes beyond kMostPalettes or without colours, which the next save leaves out. Empty
    // when the file read whole.
    QString setAsideReport() const;
    // Below the current version, the colours a file from an older version held become the first user
    // palette. A fresh install (no readable file) gets no palette. Then the file is written, unless it
    // holds those very bytes already.
    void updateFromVersion(qint64 version);
    // Writes the whole file atomically; false when it could not be written (the earlier file stays whole).
    bool saveData();
    // saveData on the store's worker, soon: the brush settings are written as they change, so a kill loses
    // none of them, without the window waiting for the disk at each step of a slider. Writes asked for before
    // the queued one runs come along with it.
    void saveDataSoon();

    // The brush settings save themselves when they change (saveDataSoon).
    void setBrushSize(int slot, qint64 size);
    int brushSize(int slot) const;
    void setBrushOpacity(int slot, float opacity);
    float brushOpacity(int slot) const;

    void setColorTagColor(int tag, const QColor& color);
    // Opaque black for a tag out of range.
    QColor colorWithColorTag(int tag) const;
    // Opaque black when the palette does not exist or the tag is out of range.
    QColor colorWithColorTag(int tag, qint64 ticketIndex) const;
    void setColorTagPanelSlideValue(int tag, float value);
    float panelSlideValueWithColorTag(int tag) const;
    void setColorTagPanelColorPosition(int tag, QPointF position);
    QPointF panelColorPositionWithColorTag(int tag) const;

    qint64 systemTicketsCount() const;
    qint64 ticketsCount() const;
    bool ticketIndexEnabled(qint64 index) const;
    bool ticketIndexIsSystem(qint64 index) const;
    std::optional<ColorTicket> ticketWithIndex(qint64 index) const;
    // Each answers selectedIndex afterwards, which always stays within the palettes (0 when there are none).
    qint64 addToTicket();  // adds nothing once kMostPalettes user palettes are kept
    bool canAddTicket() const;
    qint64 deleteTicketWithIndex(qint64 index);
    qint64 loadTicketWithIndex(qint64 index);
    qint64 setTicketToIndex(qint64 index);

    QList<BrushInfo> brushsArray() const;
    ColorTicket colorsArray() const;
    float fps() const;
    void setFps(float fps);
    bool isCircle() const;
    void setIsCircle(bool circle);
    int curBrushType() const;
    void setCurBrushType(int type);  // ignored out of 0 .. 7
    int curColorTag() const;
    void setCurColorTag(int tag);  // ignored out of 0 .. 9
    qint64 version() const;
    qint64 selectedIndex() const;
    void setSelectedIndex(qint64 index);  // clamped into the palettes

    // The clip tool's mouse lock and the full-screen layout flag; not stored.
    bool drawTool() const { return m_drawTool.load(); }
    void setDrawTool(bool drawing) { m_drawTool.store(drawing); }
    bool isFullScreen() const { return m_isFullScreen.load(); }
    void setIsFullScreen(bool fullScreen) { m_isFullScreen.store(fullScreen); }

private:
    qint64 ticketsCountLocked() const;
    std::optional<ColorTicket> ticketLocked(qint64 index) const;
    void clampSelectedIndexLocked();
    // The file's contents as saveData writes them.
    QVariantMap fileContents() const;

    const QString m_filePath;
    const QString m_systemTicketsPath;
    mutable QMutex m_mutex;
    // Held from taking the snapshot to the end of the write, so an older snapshot never lands last.
    QMutex m_saveMutex;
    QList<BrushInfo> m_brushs;
    ColorTicket m_colors;
    QList<ColorTicket> m_colorTickets;
    QList<ColorTicket> m_systemColorTickets;
    QVariantMap m_extra;  // keys of a newer version, written back unchanged
    float m_fps = kDefaultFps;
    bool m_isCircle = false;
    int m_curColorTag = 0;
    int m_curBrushType = kDefaultBrushType;
    qint64 m_version = 0;
    bool m_fileWasRead = false;
    QString m_setAsideReport;
    // The file as read must be kept aside before a save replaces it, and no copy could be made yet.
    std::atomic<bool> m_keepDue{false};
    qint64 m_selectedIndex = 0;
    std::atomic<bool> m_saveQueued{false};
    std::atomic<quint64> m_saveTicket{0};  // the store worker's ticket of the last write queued
    std::atomic<bool> m_drawTool{false};
    std::atomic<bool> m_isFullScreen{false};
};
