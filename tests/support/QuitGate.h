#pragma once

#include "platform/QuitBudget.h"

#include <condition_variable>
#include <memory>
#include <mutex>

// Holds the threads that reach hold() until the program begins to quit, so that a test sees the way out begin
// while their work is under way; they go on the moment it begins. release() lets them go without a quit (a test
// that ends early), and unhooks the gate. Shared, so that a thread still held when the test ends finds it alive.
class QuitGate {
public:
    static std::shared_ptr<QuitGate> make()
    {
        const std::shared_ptr<QuitGate> gate(new QuitGate);
        QuitBudget::setOnBegin([weak = std::weak_ptr<QuitGate>(gate)] {
            if (const std::shared_ptr<QuitGate> held = weak.lock())
                held->open();
        });
        return gate;
    }

    void hold()
    {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open || QuitBudget::hasBegun(); });
    }

    void release()
    {
        QuitBudget::setOnBegin({});
        open();
    }

private:
    QuitGate() = default;

    void open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};
