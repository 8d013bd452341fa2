#pragma once

#include <QList>

#include <functional>
#include <memory>

// The project list's changes that copy, move or write files (duplicate, delete, combine, a move in the list), one
// after another, each as a few steps: on the main thread, where the list and a project's pages change, and on the
// store worker (StoreQueue), where the files are copied, moved and written in order with the editor's stores. So
// the window never waits for work that grows with the library or a project, and a change never sees another half
// done. A change's step begins once the step before it has ended, and a change once the one before it has ended;
// a step on the worker never waits for the main thread, so the main thread may wait for the worker.
//
// Main thread only (the worker's steps excepted).
class ProjectChangeQueue {
public:
    enum class On { Main, Worker };
    // Answers whether the change goes on; a step that ends its change has seen to what it leaves.
    struct Step {
        On on;
        std::function<bool()> run;
    };

    ProjectChangeQueue();
    // Runs the changes queued to their end first.
    ~ProjectChangeQueue();
    ProjectChangeQueue(const ProjectChangeQueue&) = delete;
    ProjectChangeQueue& operator=(const ProjectChangeQueue&) = delete;

    // Queues a change; `ended` runs on the main thread once it has ended, however it ended. The steps on the main
    // thread up to the first on the worker run at once when no change is under way.
    void add(QList<Step> steps, std::function<void()> ended = {});
    // Runs a change to its end, after those queued before it, with its worker's steps on the main thread too: a
    // caller that waits anyway does not wait for the store worker's queue as well (only for the changes before).
    void run(QList<Step> steps, std::function<void()> ended = {});
    // Runs every change queued so far to its end: the main thread's steps here, the worker's waited for. From a
    // step of a change it returns at once (a change cannot wait for itself).
    void waitForIdle();
    bool isIdle() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
