#include "model/UndoRedoObject.h"

#include "model/ImageData.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"

namespace {

std::mutex gSharedMutex;

std::shared_ptr<UndoRedoObject>& sharedSlot()
{
    static std::shared_ptr<UndoRedoObject> shared;
    return shared;
}

}  // namespace

std::shared_ptr<UndoRedoObject> UndoRedoObject::sharedObject()
{
    const std::lock_guard<std::mutex> lock(gSharedMutex);
    std::shared_ptr<UndoRedoObject>& shared = sharedSlot();
    if (!shared)
        shared = std::make_shared<UndoRedoObject>();
    return shared;
}

void UndoRedoObject::releaseObject()
{
    std::shared_ptr<UndoRedoObject> released;
    {
        const std::lock_guard<std::mutex> lock(gSharedMutex);
        released = std::move(sharedSlot());
    }
    if (released)
        released->setOriginImage(QImage());
}

UndoRedoObject::UndoRedoObject()
    : m_blank(Resources::image(QStringLiteral("emptyImage.png"))), m_currentImage(m_blank)
{
    postEnabled(kUndoEnabledNotification, false);
    postEnabled(kRedoEnabledNotification, false);
}

void UndoRedoObject::postEnabled(const QString& name, bool enabled)
{
    NotificationCenter::defaultCenter().postNotification(name, nullptr,
                                                         {{QString::fromLatin1(kUndoRedoEnabledKey), enabled}});
}

void UndoRedoObject::setOriginImage(const QImage& image)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_currentImage = image.isNull() ? m_blank : image;
    }
    clearUndoArray();
    clearRedoArray();
}

void UndoRedoObject::addUndoImage(const QImage& image)
{
    bool enabled = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_undoArray.size() >= kMaxUndoSteps)
            m_undoArray.remove(0, m_undoArray.size() - (kMaxUndoSteps - 1));
        const QByteArray data = ImageData::dataOfPNGFile(m_currentImage);
        if (!data.isEmpty())
            m_undoArray.append(data);
        m_currentImage = image;
        enabled = !m_undoArray.isEmpty();
    }
    postEnabled(kUndoEnabledNotification, enabled);
    clearRedoArray();
}

bool UndoRedoObject::step(QList<QByteArray>& from, QList<QByteArray>& to)
{
    bool canUndo = false;
    bool canRedo = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (from.isEmpty())
            return false;
        to.append(ImageData::dataOfPNGFile(m_currentImage));
        const QImage image = ImageData::imageWithData(from.takeLast());
        m_currentImage = image.isNull() ? m_blank : image;
        canUndo = !m_undoArray.isEmpty();
        canRedo = !m_redoArray.isEmpty();
    }
    postEnabled(kUndoEnabledNotification, canUndo);
    postEnabled(kRedoEnabledNotification, canRedo);
    return true;
}

bool UndoRedoObject::undo()
{
    return step(m_undoArray, m_redoArray);
}

bool UndoRedoObject::redo()
{
    return step(m_redoArray, m_undoArray);
}

bool UndoRedoObject::canUndo() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return !m_undoArray.isEmpty();
}

bool UndoRedoObject::canRedo() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return !m_redoArray.isEmpty();
}

void UndoRedoObject::clearUndoArray()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_undoArray.clear();
    }
    postEnabled(kUndoEnabledNotification, false);
}

void UndoRedoObject::clearRedoArray()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_redoArray.clear();
    }
    postEnabled(kRedoEnabledNotification, false);
}

QImage UndoRedoObject::currentImage() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentImage;
}
