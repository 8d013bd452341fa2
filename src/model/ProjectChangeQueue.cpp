#include "model/ProjectChangeQueue.h"

#include "model/StoreQueue.h"

#include "platform/MainThread.h"
#include "platform/SerialQueue.h"

#include <QCoreApplication>

#include <atomic>
#include <deque>
#include <optional>

namespace {

enum class Outcome { Running, GoOn, Stop };

struct Change {
    QList<ProjectChangeQueue::Step> steps;
    std::function<void()> ended;
    // Its worker's steps run on the main thread.
    bool here = false;
    qsizetype next = 0;
};

}  // namespace

struct ProjectChangeQueue::State : std::enable_shared_from_this<State> {
    std::deque<Change> changes;
    // The worker's job running a step of the first change, and how that step ended.
    std::optional<quint64> ticket;
    std::shared_ptr<std::atomic<Outcome>> outcome;
    // A step is running on the main thread.
    bool inStep = false;

    void end()
    {
        const std::function<void()> ended = std::move(changes.front().ended);
        changes.pop_front();
        if (ended) {
            inStep = true;
            ended();
            inStep = false;
        }
    }

    // Runs the steps due on the main thread, up to one that goes to the worker or until none is left.
    void advance()
    {
        while (!inStep && !changes.empty()) {
            if (ticket) {
                const Outcome worked = outcome->load();
                if (worked == Outcome::Running)
                    return;
                ticket.reset();
                if (worked == Outcome::Stop) {
                    end();
                    continue;
                }
            }
            Change& change = changes.front();
            if (change.next >= change.steps.size()) {
                end();
                continue;
            }
            const Step step = change.steps[change.next++];
            if (step.on == On::Main || change.here) {
                inStep = true;
                const bool goOn = step.run();
                inStep = false;
                if (!goOn)
                    end();
                continue;
            }
            outcome = std::make_shared<std::atomic<Outcome>>(Outcome::Running);
            ticket = StoreQueue::shared().async(
                [run = step.run, done = outcome, weak = std::weak_ptr<State>(shared_from_this())] {
                    done->store(run() ? Outcome::GoOn : Outcome::Stop);
                    // The main thread goes on with the change, unless it has already, waiting for it.
                    if (QCoreApplication::instance()) {
                        MainThread::runOnMain([weak] {
                            if (const std::shared_ptr<State> state = weak.lock())
                                state->advance();
                        });
                    }
                });
        }
    }
};

ProjectChangeQueue::ProjectChangeQueue() : m_state(std::make_shared<State>()) {}

ProjectChangeQueue::~ProjectChangeQueue()
{
    waitForIdle();
}

void ProjectChangeQueue::add(QList<Step> steps, std::function<void()> ended)
{
    m_state->changes.push_back({std::move(steps), std::move(ended), false});
    m_state->advance();
}

void ProjectChangeQueue::run(QList<Step> steps, std::function<void()> ended)
{
    m_state->changes.push_back({std::move(steps), std::move(ended), true});
    waitForIdle();
}

void ProjectChangeQueue::waitForIdle()
{
    while (!m_state->inStep && !m_state->changes.empty()) {
        if (m_state->ticket)
            StoreQueue::shared().waitFor(*m_state->ticket);
        m_state->advance();
    }
}

bool ProjectChangeQueue::isIdle() const
{
    return m_state->changes.empty();
}
