#pragma once

#include <QUrl>

#include <functional>

// Opens a web page or a document in the desktop's own program for it: the user's browser for a page, the
// default viewer for a local file. The sharing windows open everything through here, so a test can put a
// fake in place of the desktop. Main thread only.
class BrowserOpener {
public:
    using Opener = std::function<bool(const QUrl&)>;

    // False when no program could be started for the address (no browser installed, say).
    static bool open(const QUrl& url);
    // Replaces the desktop's opener; an empty one puts the desktop's back.
    static void setOpener(Opener opener);
};
