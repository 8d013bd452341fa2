#pragma once

#include <QString>

#include <vector>

// An exported file read back the way a player reads it: demuxed and decoded with libavformat/libavcodec.
struct VideoProbe {
    struct Yuv {
        double y = 0, u = 0, v = 0;
    };

    bool opened = false;
    QString formatName;
    QString majorBrand;
    QString videoCodec;
    QString audioCodec;
    int width = 0;
    int height = 0;
    bool hasAudio = false;
    int sampleRate = 0;
    int channels = 0;
    double videoStreamSeconds = 0;  // the stream's duration as the container states it (0 when unstated)
    // Per decoded frame, the mean of the middle 32 x 32 pixels of each plane.
    std::vector<Yuv> frames;
    // The decoded sound mixed to mono.
    std::vector<float> sound;

    static VideoProbe read(const QString& path);

    double soundSeconds() const { return sampleRate ? static_cast<double>(sound.size()) / sampleRate : 0.0; }
    // Seconds from the start to the end of the last 10 ms block whose level passes `threshold`.
    double soundEndSeconds(float threshold = 0.05f) const;
};
