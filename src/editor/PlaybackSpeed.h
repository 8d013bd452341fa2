#pragma once

#include <QString>

// The speed bar's numbers. A project keeps its speed as frames per second over 12; the bar offers whole
// frames per second from 1 to 24, and its label reads the speed that is kept. Playback and export show a page
// for 2 / (speed x 25) seconds, so they run at 25/24 of what the label reads (25 pages a second at 24 FPS).
// Files from earlier versions may keep a speed between two whole numbers: it plays as it always did, and
// the label says so to a tenth until the bar sets a whole number.
namespace PlaybackSpeed {

inline constexpr float kFramesPerSpeedUnit = 12.0f;
inline constexpr int kMinFramesPerSecond = 1;
inline constexpr int kMaxFramesPerSecond = 24;

// The whole frames per second nearest to a position of the bar, within 1 to 24 (1 for a position that is
// not a number).
int framesPerSecondAt(float barValue);
// The speed kept for a whole number of frames per second.
float speedFor(int framesPerSecond);
// Where the bar stands for a kept speed.
float barValueFor(float speed);
// The label for a kept speed: "6 FPS", or "6.4 FPS" for a speed between whole numbers.
QString label(float speed);

}  // namespace PlaybackSpeed
