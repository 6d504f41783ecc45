/*
 * Turns a video file, or its bytes, into one plain ReadVideo that tests can compare with what they
 * encoded. Packets are taken in file order and go to the decoder of their stream, which is emptied
 * after each packet and flushed at the end of the file. Picture times come from the packets and
 * pixels from the decoded frames, so the times are sorted afterwards to line up with the pictures.
 * psnr and loudness then reduce pixels and sound to single numbers that a test can hold to a
 * limit.
 */
#pragma once
// Reads an exported video back with FFmpeg's own demuxer and decoders, as a player does: what
// the container says (codecs, size, pixel format, the index's place), every picture decoded to
// RGBA with the time it shows and for how long, and the sound decoded to mono floats.
#include "base/Picture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bb::video::test {

// `error` is set only when the file does not open. A missing stream leaves its fields at their
// defaults, so tests see it as an empty codec name.
struct ReadVideo {
    std::string error;
    std::string videoCodec, audioCodec, pixelFormat, profile;
    int width = 0, height = 0;
    int sampleRate = 0, channels = 0;
    bool indexFirst = false;  // "moov" before "mdat": plays while it loads
    std::vector<Picture> pictures;
    // In milliseconds and in order of showing, so index i belongs to pictures[i]. They are filled
    // even when the pictures are not decoded.
    std::vector<long long> startsMs, lengthsMs;
    long long videoMs = 0;    // the end of the last picture
    long long audioMs = 0;
    std::vector<float> sound; // mono, at sampleRate
};

// Looks for the two box names as plain text in the first 64 KB. An index found there with no
// "mdat" in that range still counts as first; a file that cannot be read gives false.
inline bool moovBeforeMdat(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> head(1 << 16);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::string s(head.data(), static_cast<std::size_t>(in.gcount()));
    auto moov = s.find("moov"), mdat = s.find("mdat");
    return moov != std::string::npos && (mdat == std::string::npos || moov < mdat);
}

inline ReadVideo readVideo(const std::filesystem::path& file, bool decodePictures = true) {
    ReadVideo out;
    out.indexFirst = moovBeforeMdat(file);
    AVFormatContext* format = nullptr;
    // On failure FFmpeg frees the context itself and nothing else is allocated yet, so returning
    // here leaks nothing.
    if (avformat_open_input(&format, file.string().c_str(), nullptr, nullptr) < 0) {
        out.error = "does not open";
        return out;
    }
    // Reads ahead to fill in what the header leaves out. Those packets are buffered, so the loop
    // below still gets them.
    avformat_find_stream_info(format, nullptr);
    int vs = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    int as = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVCodecContext* vdec = nullptr;
    AVCodecContext* adec = nullptr;
    if (vs >= 0) {
        AVCodecParameters* p = format->streams[vs]->codecpar;
        out.videoCodec = avcodec_get_name(p->codec_id);
        out.width = p->width;
        out.height = p->height;
        // The name is null for an unknown format, and a std::string must not be made from null.
        const char* pf = av_get_pix_fmt_name(static_cast<AVPixelFormat>(p->format));
        out.pixelFormat = pf ? pf : "";
        const char* prof = avcodec_profile_name(p->codec_id, p->profile);
        out.profile = prof ? prof : "";
        const AVCodec* c = avcodec_find_decoder(p->codec_id);
        vdec = avcodec_alloc_context3(c);
        // MP4 keeps the H.264 parameter sets in the header and not in the packets, so the decoder
        // needs them copied from here.
        avcodec_parameters_to_context(vdec, p);
        avcodec_open2(vdec, c, nullptr);
    }
    SwrContext* swr = nullptr;
    if (as >= 0) {
        AVCodecParameters* p = format->streams[as]->codecpar;
        out.audioCodec = avcodec_get_name(p->codec_id);
        out.sampleRate = p->sample_rate;
        out.channels = p->ch_layout.nb_channels;
        const AVCodec* c = avcodec_find_decoder(p->codec_id);
        adec = avcodec_alloc_context3(c);
        avcodec_parameters_to_context(adec, p);
        avcodec_open2(adec, c, nullptr);
        // Only layout and sample type change, not the rate, so an index into `sound` converts
        // straight to a time.
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLT, p->sample_rate, &adec->ch_layout, adec->sample_fmt,
                            adec->sample_rate, 0, nullptr);
        swr_init(swr);
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    auto takeVideo = [&] {
        while (avcodec_receive_frame(vdec, frame) == 0) {
            if (decodePictures) {
                Picture pic(frame->width, frame->height);
                sws = sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                           frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BICUBIC | SWS_ACCURATE_RND,
                                           nullptr, nullptr, nullptr);
                std::uint8_t* dst[1] = {pic.rgba.data()};
                int stride[1] = {pic.width * 4};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
                out.pictures.push_back(std::move(pic));
            }
            av_frame_unref(frame);
        }
    };
    auto takeAudio = [&] {
        while (avcodec_receive_frame(adec, frame) == 0) {
            std::vector<float> mono(static_cast<std::size_t>(frame->nb_samples) + 256);
            std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(mono.data())};
            int n = swr_convert(swr, dst, static_cast<int>(mono.size()), const_cast<const std::uint8_t**>(frame->extended_data),
                                frame->nb_samples);
            // A negative count is an error from the resampler and adds no sound.
            if (n > 0) out.sound.insert(out.sound.end(), mono.begin(), mono.begin() + n);
            av_frame_unref(frame);
        }
    };
    std::vector<std::pair<long long, long long>> timing;
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == vs && vdec) {
            // The container's own times and lengths, as a player shows them.
            const AVRational tb = format->streams[vs]->time_base;
            // With a time base of 1/30000, for example, a pts of 90990 becomes 3033 ms.
            timing.push_back({av_rescale_q(packet->pts, tb, AVRational{1, 1000}),
                              av_rescale_q(packet->duration, tb, AVRational{1, 1000})});
            avcodec_send_packet(vdec, packet);
            takeVideo();
        } else if (packet->stream_index == as && adec) {
            avcodec_send_packet(adec, packet);
            takeAudio();
        }
        av_packet_unref(packet);
    }
    if (vdec) {
        // A null packet makes the decoder give up the frames it still holds back for reordering;
        // without it the last pictures could be missing.
        avcodec_send_packet(vdec, nullptr);
        takeVideo();
    }
    // Packets are stored in decoding order, which differs from the order of showing when there are
    // B-frames. The decoder already returns frames in the order of showing.
    std::sort(timing.begin(), timing.end());
    for (auto [start, length] : timing) {
        out.startsMs.push_back(start);
        out.lengthsMs.push_back(length);
        out.videoMs = std::max(out.videoMs, start + length);
    }
    if (adec) {
        avcodec_send_packet(adec, nullptr);
        takeAudio();
        // Measured from the decoded samples and not from the container: 44100 samples at 44100 Hz
        // make 1000 ms. The max avoids a division by zero.
        out.audioMs = static_cast<long long>(out.sound.size()) * 1000 / std::max(1, out.sampleRate);
    }
    // These calls accept null, so a file without one of the streams needs no special case.
    sws_freeContext(sws);
    swr_free(&swr);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&vdec);
    avcodec_free_context(&adec);
    avformat_close_input(&format);
    return out;
}

// Goes through a file because the other overload opens a path. `scratch` is overwritten and then
// removed, and the inner block closes the stream so that all bytes are written before reading.
inline ReadVideo readVideo(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& scratch,
                           bool decodePictures = true) {
    {
        std::ofstream f(scratch, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ReadVideo out = readVideo(scratch, decodePictures);
    std::filesystem::remove(scratch);
    return out;
}

/// PSNR of the colour channels of two pictures of one size, in dB (99 when equal).
inline double psnr(const Picture& a, const Picture& b) {
    // Pictures of different sizes score 0, which fails a lower limit instead of reading out of
    // bounds.
    if (a.width != b.width || a.height != b.height) return 0;
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) {
            const double d = static_cast<double>(a.rgba[i + c]) - b.rgba[i + c];
            sum += d * d;
            ++n;
        }
    if (sum == 0) return 99;
    // If every channel is off by 5, the mean is 25 and the result about 34.2 dB.
    return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(n)));
}

/// Root mean square of the sound between two times.
inline double loudness(const ReadVideo& v, long long fromMs, long long toMs) {
    // Times become sample indexes, rounded down: 5883 ms at 44100 Hz is sample 259440. The end is
    // cut to the sound there is, and an empty range gives 0.
    const auto from = static_cast<std::size_t>(std::max(0LL, fromMs) * v.sampleRate / 1000);
    const auto to = std::min(v.sound.size(), static_cast<std::size_t>(std::max(0LL, toMs) * v.sampleRate / 1000));
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(v.sound[i]) * v.sound[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

} // namespace bb::video::test
