#pragma once

// One channel's level meter: the average (root mean square) and peak amplitude of the sound last played,
// linear from 0 (silence) to 1 (full scale).
struct AudioLevelState {
    float averagePower = 0;
    float peakPower = 0;

    bool operator==(const AudioLevelState&) const = default;
};
