#pragma once

#include <QPoint>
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
    // Per decoded frame, the same mean around each point given to read(), in their order.
    std::vector<std::vector<Yuv>> samples;
    // The decoded sound mixed to mono.
    std::vector<float> sound;

    // `points` are pixels of the picture (top-left origin) whose surroundings are sampled besides the middle.
    static VideoProbe read(const QString& path, const std::vector<QPoint>& points = {});

    double soundSeconds() const { return sampleRate ? static_cast<double>(sound.size()) / sampleRate : 0.0; }
    // Seconds from the start to the end of the last 10 ms block whose level passes `threshold`.
    double soundEndSeconds(float threshold = 0.05f) const;
};
