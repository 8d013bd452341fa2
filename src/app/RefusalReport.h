#pragma once

#include "app/ProjectFileOpener.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AlertView;

// Tells the project files that were not opened (a name that cannot be a project's, a file that is not a
// readable project). Files handed over together, or one after another while the first are still read, are
// told in one alert that names them all: refusals are gathered while more files are on their way, and while
// an alert of earlier refusals is still open, and told together once the road is quiet. Main thread only.
class RefusalReport : public QObject {
    Q_OBJECT
public:
    // What an alert of refusals says.
    struct Text {
        QString title;
        QString message;
        // What makes it one with another alert that would say the same (see AlertView::setSubject).
        QString subject;
    };
    // At most this many files are named, each with why it was not opened (what it held); the rest are
    // counted, so that the alert's text stays within what a person reads through.
    static constexpr int kNamedLimit = 24;

    // `busy` answers whether more files are on their way (being read, or waiting to be). Alerts belong to
    // `window`.
    RefusalReport(QWidget* window, std::function<bool()> busy, QObject* parent = nullptr);
    ~RefusalReport() override;

    // Takes the refusals among `results`, and tells what is gathered when nothing more is on its way.
    void add(const QList<ProjectFileOpener::Result>& results);
    // Tells what is gathered unless more files are on their way or an alert of refusals is still open; the
    // caller calls it whenever a file has been handled.
    void tellWhenQuiet();
    // Refusals gathered and not yet told.
    qsizetype pendingCount() const { return m_pending.size(); }

    // The alert for `refusals` (each a RefusedName or Failed result, none twice for one file).
    static Text textFor(const QList<ProjectFileOpener::Result>& refusals);

private:
    QPointer<QWidget> m_window;
    std::function<bool()> m_busy;
    QList<ProjectFileOpener::Result> m_pending;
    std::weak_ptr<AlertView> m_open;
};
