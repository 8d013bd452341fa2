/*
 * Wraps FFmpeg objects in std::unique_ptr with deleters that call the matching FFmpeg free
 * function, and turns FFmpeg error codes into text for messages.
 */
#pragma once

#include <QString>

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Owning pointers for FFmpeg objects, so every early return frees what was made so far.
template <typename T, void (*Free)(T**)>
struct FFmpegIndirectFree {
    // For free functions that take T** and null what they are given: the deleter passes the
    // address of its own copy, so only that copy is nulled.
    void operator()(T* object) const { Free(&object); }
};
// For free functions that take the pointer itself.
template <typename T, void (*Free)(T*)>
struct FFmpegDirectFree {
    void operator()(T* object) const { Free(object); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, FFmpegIndirectFree<AVCodecContext, avcodec_free_context>>;
using FramePtr = std::unique_ptr<AVFrame, FFmpegIndirectFree<AVFrame, av_frame_free>>;
using PacketPtr = std::unique_ptr<AVPacket, FFmpegIndirectFree<AVPacket, av_packet_free>>;
using InputContextPtr = std::unique_ptr<AVFormatContext, FFmpegIndirectFree<AVFormatContext, avformat_close_input>>;
using OutputContextPtr = std::unique_ptr<AVFormatContext, FFmpegDirectFree<AVFormatContext, avformat_free_context>>;
using SwrContextPtr = std::unique_ptr<SwrContext, FFmpegIndirectFree<SwrContext, swr_free>>;
using SwsContextPtr = std::unique_ptr<SwsContext, FFmpegDirectFree<SwsContext, sws_freeContext>>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, FFmpegDirectFree<AVAudioFifo, av_audio_fifo_free>>;

// FFmpeg's text for an error code, after `what`.
inline QString ffmpegError(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    // ffmpegError("encoding", code) reads as "encoding: " followed by FFmpeg's description of
    // code.
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(text));
}
