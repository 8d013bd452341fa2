#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>

// kUndoEnabledNotification and kRedoEnabledNotification are posted (default centre, no sender) after each
// change of the stack, with this key = whether that step is possible now.
inline constexpr const char* kUndoRedoEnabledKey = "enabled";

// An undo and redo stack for one picture held in memory: before each change the caller hands over the
// changed picture, and the stack keeps whole earlier states, at most kMaxUndoSteps of them. The states are
// kept in memory as PNG data, so a step is never read back before it is complete and no other user of the
// machine can see it.
class UndoRedoObject {
public:
    static constexpr qsizetype kMaxUndoSteps = 20;

    static std::shared_ptr<UndoRedoObject> sharedObject();
    // Empties the shared stack and forgets it; the next sharedObject() makes a new one.
    static void releaseObject();

    // Starts on the blank picture ("emptyImage.png") and posts both notifications with NO.
    UndoRedoObject();
    UndoRedoObject(const UndoRedoObject&) = delete;
    UndoRedoObject& operator=(const UndoRedoObject&) = delete;

    // The picture (the blank one for a null picture) becomes current; both lists are emptied.
    void setOriginImage(const QImage& image);
    // The current picture becomes a step back, and `image` the current one; the redo list is emptied.
    void addUndoImage(const QImage& image);
    bool canUndo() const;
    bool canRedo() const;
    // False, with nothing posted, when there is no step to take.
    bool undo();
    bool redo();
    void clearUndoArray();
    void clearRedoArray();
    QImage currentImage() const;

private:
    bool step(QList<QByteArray>& from, QList<QByteArray>& to);
    static void postEnabled(const QString& name, bool enabled);

    mutable std::mutex m_mutex;
    const QImage m_blank;
    QImage m_currentImage;
    QList<QByteArray> m_undoArray;
    QList<QByteArray> m_redoArray;
};
