/*
 * Sends every open through one replaceable function held in a function-local static, which starts
 * as the desktop's opener and is restored by setOpener when it is given an empty one.
 */
#include "sharing/BrowserOpener.h"

#include <QDesktopServices>

namespace {

BrowserOpener::Opener desktopOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

BrowserOpener::Opener& opener()
{
    static BrowserOpener::Opener current = desktopOpener();
    return current;
}

}  // namespace

bool BrowserOpener::open(const QUrl& url)
{
    return opener()(url);
}

void BrowserOpener::setOpener(Opener replacement)
{
    opener() = replacement ? std::move(replacement) : desktopOpener();
}
