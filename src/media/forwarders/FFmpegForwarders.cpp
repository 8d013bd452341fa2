// The FFmpeg functions the program calls, forwarded to the library loaded when first needed (see media/FFmpegLibrary.h).

#include "media/FFmpegLibrary.h"

#include "platform/LibraryForwarder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Each entry gives the return type, the function name, the parameter list and the argument list.
// The argument list must repeat the parameter names in the same order, because it is what gets
// passed on. Every entry is tied to FFmpegLibrary, with "FFmpeg" as the library's name.
#define PELTRA_FORWARD(ret, name, params, args) PELTRA_FORWARD_TO(FFmpegLibrary, "FFmpeg", ret, name, params, args)

extern "C" {
// The definitions sit in an extern "C" block so they carry the unmangled names the FFmpeg headers
// declare, and calls elsewhere in the program link to them. Each signature must match its header
// declaration exactly, or it conflicts with it. A function the program calls that is not listed
// here has no definition to link against.
PELTRA_FORWARD(AVAudioFifo *, av_audio_fifo_alloc, (enum AVSampleFormat sample_fmt, int channels, int nb_samples), (sample_fmt, channels, nb_samples))
PELTRA_FORWARD(int, av_audio_fifo_drain, (AVAudioFifo *af, int nb_samples), (af, nb_samples))
PELTRA_FORWARD(void, av_audio_fifo_free, (AVAudioFifo *af), (af))
PELTRA_FORWARD(int, av_audio_fifo_read, (AVAudioFifo *af, void **data, int nb_samples), (af, data, nb_samples))
PELTRA_FORWARD(void, av_audio_fifo_reset, (AVAudioFifo *af), (af))
PELTRA_FORWARD(int, av_audio_fifo_size, (AVAudioFifo *af), (af))
PELTRA_FORWARD(int, av_audio_fifo_write, (AVAudioFifo *af, void **data, int nb_samples), (af, data, nb_samples))
PELTRA_FORWARD(int, av_channel_layout_check, (const AVChannelLayout *channel_layout), (channel_layout))
PELTRA_FORWARD(int, av_channel_layout_compare, (const AVChannelLayout *chl, const AVChannelLayout *chl1), (chl, chl1))
PELTRA_FORWARD(int, av_channel_layout_copy, (AVChannelLayout *dst, const AVChannelLayout *src), (dst, src))
PELTRA_FORWARD(void, av_channel_layout_default, (AVChannelLayout *ch_layout, int nb_channels), (ch_layout, nb_channels))
PELTRA_FORWARD(void, av_channel_layout_uninit, (AVChannelLayout *channel_layout), (channel_layout))
PELTRA_FORWARD(int, av_compare_ts, (int64_t ts_a, AVRational tb_a, int64_t ts_b, AVRational tb_b), (ts_a, tb_a, ts_b, tb_b))
PELTRA_FORWARD(void, av_dict_free, (AVDictionary **m), (m))
PELTRA_FORWARD(int, av_dict_set, (AVDictionary **pm, const char *key, const char *value, int flags), (pm, key, value, flags))
PELTRA_FORWARD(const AVInputFormat *, av_find_input_format, (const char *short_name), (short_name))
PELTRA_FORWARD(AVFrame *, av_frame_alloc, (void), ())
PELTRA_FORWARD(void, av_frame_free, (AVFrame **frame), (frame))
PELTRA_FORWARD(int, av_frame_get_buffer, (AVFrame *frame, int align), (frame, align))
PELTRA_FORWARD(int, av_frame_make_writable, (AVFrame *frame), (frame))
PELTRA_FORWARD(void, av_frame_unref, (AVFrame *frame), (frame))
PELTRA_FORWARD(void, av_free, (void *ptr), (ptr))
PELTRA_FORWARD(void, av_freep, (void *ptr), (ptr))
PELTRA_FORWARD(int, av_get_bytes_per_sample, (enum AVSampleFormat sample_fmt), (sample_fmt))
PELTRA_FORWARD(const AVOutputFormat *, av_guess_format, (const char *short_name, const char *filename, const char *mime_type), (short_name, filename, mime_type))
PELTRA_FORWARD(int, av_interleaved_write_frame, (AVFormatContext *s, AVPacket *pkt), (s, pkt))
PELTRA_FORWARD(void, av_log_set_level, (int level), (level))
PELTRA_FORWARD(void *, av_malloc, (size_t size), (size))
PELTRA_FORWARD(AVPacket *, av_packet_alloc, (void), ())
PELTRA_FORWARD(void, av_packet_free, (AVPacket **pkt), (pkt))
PELTRA_FORWARD(void, av_packet_rescale_ts, (AVPacket *pkt, AVRational tb_src, AVRational tb_dst), (pkt, tb_src, tb_dst))
PELTRA_FORWARD(void, av_packet_unref, (AVPacket *pkt), (pkt))
PELTRA_FORWARD(const AVPixFmtDescriptor *, av_pix_fmt_desc_get, (enum AVPixelFormat pix_fmt), (pix_fmt))
PELTRA_FORWARD(int, av_read_frame, (AVFormatContext *s, AVPacket *pkt), (s, pkt))
PELTRA_FORWARD(int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq))
PELTRA_FORWARD(int, av_sample_fmt_is_planar, (enum AVSampleFormat sample_fmt), (sample_fmt))
PELTRA_FORWARD(int, av_samples_alloc_array_and_samples, (uint8_t ***audio_data, int *linesize, int nb_channels, int nb_samples, enum AVSampleFormat sample_fmt, int align), (audio_data, linesize, nb_channels, nb_samples, sample_fmt, align))
PELTRA_FORWARD(int, av_samples_set_silence, (uint8_t **audio_data, int offset, int nb_samples, int nb_channels, enum AVSampleFormat sample_fmt), (audio_data, offset, nb_samples, nb_channels, sample_fmt))
PELTRA_FORWARD(int, av_seek_frame, (AVFormatContext *s, int stream_index, int64_t timestamp, int flags), (s, stream_index, timestamp, flags))
PELTRA_FORWARD(int, av_strerror, (int errnum, char *errbuf, size_t errbuf_size), (errnum, errbuf, errbuf_size))
PELTRA_FORWARD(int, av_write_trailer, (AVFormatContext *s), (s))
PELTRA_FORWARD(AVCodecContext *, avcodec_alloc_context3, (const AVCodec *codec), (codec))
PELTRA_FORWARD(const AVCodec *, avcodec_find_decoder, (enum AVCodecID id), (id))
PELTRA_FORWARD(const AVCodec *, avcodec_find_encoder, (enum AVCodecID id), (id))
PELTRA_FORWARD(const AVCodec *, avcodec_find_encoder_by_name, (const char *name), (name))
PELTRA_FORWARD(void, avcodec_flush_buffers, (AVCodecContext *avctx), (avctx))
PELTRA_FORWARD(void, avcodec_free_context, (AVCodecContext **avctx), (avctx))
PELTRA_FORWARD(int, avcodec_open2, (AVCodecContext *avctx, const AVCodec *codec, AVDictionary **options), (avctx, codec, options))
PELTRA_FORWARD(int, avcodec_parameters_from_context, (AVCodecParameters *par, const AVCodecContext *codec), (par, codec))
PELTRA_FORWARD(int, avcodec_parameters_to_context, (AVCodecContext *codec, const AVCodecParameters *par), (codec, par))
PELTRA_FORWARD(int, avcodec_receive_frame, (AVCodecContext *avctx, AVFrame *frame), (avctx, frame))
PELTRA_FORWARD(int, avcodec_receive_packet, (AVCodecContext *avctx, AVPacket *avpkt), (avctx, avpkt))
PELTRA_FORWARD(int, avcodec_send_frame, (AVCodecContext *avctx, const AVFrame *frame), (avctx, frame))
PELTRA_FORWARD(int, avcodec_send_packet, (AVCodecContext *avctx, const AVPacket *avpkt), (avctx, avpkt))
PELTRA_FORWARD(int, avformat_alloc_output_context2, (AVFormatContext **ctx, const AVOutputFormat *oformat, const char *format_name, const char *filename), (ctx, oformat, format_name, filename))
PELTRA_FORWARD(void, avformat_close_input, (AVFormatContext **s), (s))
PELTRA_FORWARD(int, avformat_find_stream_info, (AVFormatContext *ic, AVDictionary **options), (ic, options))
PELTRA_FORWARD(void, avformat_free_context, (AVFormatContext *s), (s))
PELTRA_FORWARD(AVStream *, avformat_new_stream, (AVFormatContext *s, const AVCodec *c), (s, c))
PELTRA_FORWARD(int, avformat_open_input, (AVFormatContext **ps, const char *url, const AVInputFormat *fmt, AVDictionary **options), (ps, url, fmt, options))
PELTRA_FORWARD(int, avformat_write_header, (AVFormatContext *s, AVDictionary **options), (s, options))
PELTRA_FORWARD(void, avio_context_free, (AVIOContext **s), (s))
PELTRA_FORWARD(int, swr_alloc_set_opts2, (struct SwrContext **ps, AVChannelLayout *out_ch_layout, enum AVSampleFormat out_sample_fmt, int out_sample_rate, AVChannelLayout *in_ch_layout, enum AVSampleFormat in_sample_fmt, int in_sample_rate, int log_offset, void *log_ctx), (ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt, in_sample_rate, log_offset, log_ctx))
PELTRA_FORWARD(int, swr_convert, (struct SwrContext *s, uint8_t **out, int out_count, const uint8_t **in , int in_count), (s, out, out_count, in, in_count))
PELTRA_FORWARD(void, swr_free, (struct SwrContext **s), (s))
PELTRA_FORWARD(int, swr_get_out_samples, (struct SwrContext *s, int in_samples), (s, in_samples))
PELTRA_FORWARD(int, swr_init, (struct SwrContext *s), (s))
PELTRA_FORWARD(void, sws_freeContext, (struct SwsContext *swsContext), (swsContext))
PELTRA_FORWARD(const int *, sws_getCoefficients, (int colorspace), (colorspace))
PELTRA_FORWARD(struct SwsContext *, sws_getContext, (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter *srcFilter, SwsFilter *dstFilter, const double *param), (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
PELTRA_FORWARD(int, sws_scale, (struct SwsContext *c, const uint8_t *const srcSlice[], const int srcStride[], int srcSliceY, int srcSliceH, uint8_t *const dst[], const int dstStride[]), (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))
PELTRA_FORWARD(int, sws_setColorspaceDetails, (struct SwsContext *c, const int inv_table[4], int srcRange, const int table[4], int dstRange, int brightness, int contrast, int saturation), (c, inv_table, srcRange, table, dstRange, brightness, contrast, saturation))
PELTRA_FORWARD(AVIOContext *, avio_alloc_context, (unsigned char *buffer, int buffer_size, int write_flag, void *opaque, int (*read_packet)(void *, uint8_t *, int), int (*write_packet)(void *, uint8_t *, int), int64_t (*seek)(void *, int64_t, int)), (buffer, buffer_size, write_flag, opaque, read_packet, write_packet, seek))
PELTRA_FORWARD(void, avio_flush, (AVIOContext *s), (s))
}
