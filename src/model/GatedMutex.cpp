/*
 * Every lock passes the gate in mayLock before it takes the recursive mutex; close, admit and open
 * change the gate only under m_gateMutex, and only open wakes threads blocked in lock, while
 * try_lock never waits.
 */
#include "model/GatedMutex.h"

void GatedMutex::lock()
{
    mayLock(true);
    m_mutex.lock();
}

bool GatedMutex::try_lock()
{
    return mayLock(false) && m_mutex.try_lock();
}

void GatedMutex::close()
{
    const std::lock_guard gate(m_gateMutex);
    m_reader = {};
    m_open.store(false, std::memory_order_release);
}

void GatedMutex::admit()
{
    const std::lock_guard gate(m_gateMutex);
    m_reader = std::this_thread::get_id();
}

void GatedMutex::open()
{
    {
        const std::lock_guard gate(m_gateMutex);
        m_reader = {};
        m_open.store(true, std::memory_order_release);
    }
    m_opened.notify_all();
}

bool GatedMutex::mayLock(bool wait)
{
    // Lock-free while open; otherwise m_reader is read under m_gateMutex, where it is written.
    if (isOpen())
        return true;
    std::unique_lock gate(m_gateMutex);
    const auto allowed = [this] { return m_open.load(std::memory_order_acquire) || m_reader == std::this_thread::get_id(); };
    if (wait)
        m_opened.wait(gate, allowed);
    return allowed();
}
