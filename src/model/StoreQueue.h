#pragma once

class SerialQueue;

// The one worker that writes projects' files, in the order they were handed over: the editor's finished
// changes, the "Project.plist" writes of page operations and the defaults' list of projects after one is
// listed or made current. It lives as long as the process; whoever must
// see those files on disk (a page load, undo, a project file, quitting) waits for its part of the queue.
class StoreQueue {
public:
    StoreQueue() = delete;

    static SerialQueue& shared();
};
