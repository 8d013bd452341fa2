#pragma once

#include "canvas/MoveView.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QLabel;
class Spinner;

// The application's busy indicator: a spinner with one line of text under it. Callers never hold it: the
// class operations drive the one created last, and do nothing while there is none (also after it was
// destroyed). Running, it sits at its superview's origin; stopped, it waits out of sight to the left.
// Like any MoveView it hands its input to its move delegate, or drops it: while it runs over its superview
// nothing below takes a press. The view lives on the main thread; the class operations may be called from
// any thread and take effect there, in order, on the indicator that was the last made when they were called.
class ActivityView : public MoveView {
    Q_OBJECT
public:
    explicit ActivityView(QWidget* parent = nullptr);
    ~ActivityView() override;

    static ActivityView* sharedInstance();
    static void beginAnimationWithTitle(const QString& title);
    static void changeAnimationWithTitle(const QString& title);
    static void stopAnimation();
    // For long work on any thread, made just after its begin: a callback taking the share done (0 to 1) that
    // shows "<title> 42%", telling the indicator only when the whole percent changes. What it reports once
    // another run began, or another indicator was made, changes nothing.
    static std::function<void(double fraction)> progressReporter(const QString& title);

    // "enable" (bool) runs or stops it; "message" is the text to show.
    void stateShouldChange(const QVariantMap& state);

    bool isAnimating() const;
    QString message() const;
    Spinner* activityView() const { return m_activityView; }
    QLabel* progressLbl() const { return m_progressLbl; }

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent* event) override;

private:
    // `run`, where given, is the run the state belongs to: it is dropped once another has begun.
    static void postState(bool enable, const QString& message, std::optional<quint64> run = std::nullopt);
    void placeSubviews();

    Spinner* m_activityView = nullptr;
    QLabel* m_progressLbl = nullptr;
    quint64 m_indicator = 0;
};
