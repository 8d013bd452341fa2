// Writing "Project.plist" of ProjectDataModel: now, on the caller's thread, or handed to the store worker.
// Whole writes take the write turn; the state is copied under the model's lock in a moment and turned into
// XML outside it. A write the worker finds no longer wanted (a whole save made it meanwhile) is skipped, and
// one that finds the turn taken is handed back by the holder, so the worker never waits for a project file.
// Until a write succeeds again after one failed, a project file writes the list itself before it is made. No
// write is made while the state is what the list on disk holds.

#include "model/ProjectDataModel.h"
#include "model/StoreQueue.h"

#include "platform/SerialQueue.h"

bool ProjectDataModel::saveData(const ProjectsFolder* projects)
{
    const WriteTurn turn(*this);
    return writeChangeInTurn(projects);
}

void ProjectDataModel::saveDataInBackground()
{
    const std::shared_ptr<ProjectDataModel> self = weak_from_this().lock();
    if (!self) {
        saveData();
        return;
    }
    {
        const Lock lock(m_mutex);
        m_saveWanted = true;
        if (std::exchange(m_saveJobQueued, true))
            return;  // the job queued takes this state too
    }
    StoreQueue::shared().async([self] { self->writeWantedSave(); });
}

bool ProjectDataModel::saveDataIfNeeded()
{
    const WriteTurn turn(*this);
    return writeWantedInTurn();
}

void ProjectDataModel::closeFolder()
{
    const WriteTurn turn(*this);
    const Lock lock(m_mutex);
    m_saveBlocked = true;
    m_saveWanted = false;
}

void ProjectDataModel::writeWantedSave()
{
    {
        const Lock lock(m_mutex);
        m_saveJobQueued = false;
        if (!m_saveWanted)
            return;
    }
    const WriteTurn turn(*this, std::try_to_lock);
    if (turn.taken())
        writeChangeInTurn();
}

void ProjectDataModel::handBackWantedSave()
{
    const std::shared_ptr<ProjectDataModel> self = weak_from_this().lock();
    {
        const Lock lock(m_mutex);
        if (!self || !m_saveWanted || std::exchange(m_saveJobQueued, true))
            return;
    }
    StoreQueue::shared().async([self] { self->writeWantedSave(); });
}

bool ProjectDataModel::writeWantedInTurn()
{
    {
        const Lock lock(m_mutex);
        if (!m_saveWanted && !m_lastWriteFailed)
            return true;
    }
    return writeChangeInTurn();
}

bool ProjectDataModel::writeChangeInTurn(const ProjectsFolder* projects)
{
    {
        // A state the list on disk holds already (nothing changed, or a change undone) is not written again:
        // on a full disk that write would only fail, and tell of a change that is not there.
        const Lock lock(m_mutex);
        if (!m_saveBlocked && isStateStoredLocked(projects)) {
            m_saveWanted = false;
            m_lastWriteFailed = false;
            return true;
        }
    }
    return writeInTurn();
}

bool ProjectDataModel::writeInTurn()
{
    QString path;
    PlistState state;
    quint64 queuedUpTo = 0;
    {
        const Lock lock(m_mutex);
        m_saveWanted = false;
        if (m_saveBlocked)
            return false;
        path = plistFilePath();
        state = plistStateLocked();
        queuedUpTo = m_removalsQueued;
    }
    const bool written = !path.isEmpty() && writePlist(path, state);
    const Lock lock(m_mutex);
    m_lastWriteFailed = !written;
    if (written) {
        m_storedPlist = state;
        removeUnusedFilesLocked(queuedUpTo, state);
    }
    return written;
}
