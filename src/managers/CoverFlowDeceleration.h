#pragma once

// The glide of the cover flow after the pointer lets go, or after a jump to an item, without widgets: the
// offset eases out from its start and comes to rest exactly on a whole item.
class CoverFlowDeceleration {
public:
    // Items per second squared that a fling loses.
    static constexpr double kDeceleration = 20.0;
    static constexpr double kShortest = 0.15;
    static constexpr double kLongest = 0.9;
    // Seconds a jump to an item takes.
    static constexpr double kJump = 0.3;

    // A glide from `start` to `target` over `duration` seconds (0: at rest at once).
    CoverFlowDeceleration(double start, int target, double duration);
    // The glide after a release at `start` with `velocity` (items per second): it rests on the item nearest
    // to where constant deceleration would stop, inside the list, leaving with the release's speed where
    // the allowed duration permits.
    static CoverFlowDeceleration fling(double start, double velocity, int count);

    int target() const { return m_target; }
    double duration() const { return m_duration; }
    double offsetAt(double seconds) const;
    bool finishedAt(double seconds) const { return seconds >= m_duration; }

private:
    double m_start;
    int m_target;
    double m_duration;
};
