/*
 * Decodes one audio stream of a file into stereo float samples and hands them out in whatever
 * amounts the caller asks for. Opening builds the chain of demuxer, decoder and resampler, and an
 * error at any step releases what was built so far. Reading pulls decoded frames through that
 * chain into two pending queues until they cover the request, then takes from their front. At the
 * end of the stream it seeks back to the start and goes on, and once nothing more comes it fills
 * up with silence.
 */
#include "capture/MusicTrack.h"

#include "capture/AvError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <deque>

namespace bb::capture {

struct MusicTrack::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int rate = 44100;
    // Samples decoded but not handed out yet: at most one packet's worth.
    std::deque<float> left, right;
    int loopsWithoutSound = 0;
    // Once set it stays set: later reads decode nothing and are filled with zeros.
    bool dead = false;

    // Runs for a half-opened track too, since each of these FFmpeg calls accepts a pointer that is
    // still null.
    ~State() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
};

MusicTrack::MusicTrack(std::unique_ptr<State> state) : m_state(std::move(state)) {}
MusicTrack::~MusicTrack() = default;

Result<std::unique_ptr<MusicTrack>> MusicTrack::open(const std::filesystem::path& file, int sampleRate) {
    auto s = std::make_unique<State>();
    s->rate = sampleRate;
    const std::string path = file.string();
    if (int e = avformat_open_input(&s->format, path.c_str(), nullptr, nullptr); e < 0)
        return Error{"the music " + file.filename().string() + " does not open: " + avError(e)};
    if (int e = avformat_find_stream_info(s->format, nullptr); e < 0)
        return Error{"the music " + file.filename().string() + " is not readable: " + avError(e)};
    const AVCodec* codec = nullptr;
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (s->stream < 0 || !codec) return Error{"the music " + file.filename().string() + " holds no sound"};
    s->decoder = avcodec_alloc_context3(codec);
    if (!s->decoder) return Error{"no memory for the music decoder"};
    avcodec_parameters_to_context(s->decoder, s->format->streams[s->stream]->codecpar);
    if (int e = avcodec_open2(s->decoder, codec, nullptr); e < 0)
        return Error{"the music decoder does not open: " + avError(e)};
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Planar float output gives each channel its own buffer, which decodeMore relies on when it
    // passes two planes.
    if (int e = swr_alloc_set_opts2(&s->resampler, &stereo, AV_SAMPLE_FMT_FLTP, sampleRate, &s->decoder->ch_layout,
                                    s->decoder->sample_fmt, s->decoder->sample_rate, 0, nullptr);
        e < 0 || swr_init(s->resampler) < 0)
        return Error{"the music cannot be resampled: " + avError(e)};
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    if (!s->packet || !s->frame) return Error{"no memory for the music"};
    return std::unique_ptr<MusicTrack>(new MusicTrack(std::move(s)));
}

// Adds the samples of one decoded frame, whatever the number of packets that takes. The decoder is
// asked for output first and is fed only when it wants input.
bool MusicTrack::decodeMore() {
    State& s = *m_state;
    for (;;) {
        int got = avcodec_receive_frame(s.decoder, s.frame);
        if (got == 0) {
            // An upper bound that includes samples the resampler still buffers; the count really
            // written is n, so only that many are copied.
            const int out = swr_get_out_samples(s.resampler, s.frame->nb_samples);
            std::vector<float> l(static_cast<std::size_t>(std::max(out, 0))), r(l.size());
            std::uint8_t* planes[2] = {reinterpret_cast<std::uint8_t*>(l.data()), reinterpret_cast<std::uint8_t*>(r.data())};
            const int n = swr_convert(s.resampler, planes, out, const_cast<const std::uint8_t**>(s.frame->extended_data),
                                      s.frame->nb_samples);
            av_frame_unref(s.frame);
            if (n > 0) {
                s.left.insert(s.left.end(), l.begin(), l.begin() + n);
                s.right.insert(s.right.end(), r.begin(), r.begin() + n);
                return true;
            }
            // The resampler may keep all its input for now, so no output here does not mean the
            // end.
            continue;
        }
        if (got == AVERROR_EOF) return false;
        // A decoding error ends the pass just as the end of the stream does, and read then starts
        // again from the top.
        if (got != AVERROR(EAGAIN)) return false;
        const int read = av_read_frame(s.format, s.packet);
        if (read < 0) {
            // The end: the decoder gives what it still holds, then says so.
            avcodec_send_packet(s.decoder, nullptr);
            continue;
        }
        // Packets of other streams, such as cover art, are skipped, but their data still has to be
        // released.
        if (s.packet->stream_index == s.stream) avcodec_send_packet(s.decoder, s.packet);
        av_packet_unref(s.packet);
    }
}

void MusicTrack::read(int frames, std::vector<float>& left, std::vector<float>& right) {
    State& s = *m_state;
    // Both queues grow and shrink by the same amounts, so the left one's size stands for both.
    while (static_cast<int>(s.left.size()) < frames && !s.dead) {
        if (decodeMore()) {
            s.loopsWithoutSound = 0;
            continue;
        }
        // From the top again, as the app's music loops; a file that gives nothing twice running
        // has nothing to give.
        if (++s.loopsWithoutSound > 2 || av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
            s.dead = true;
            break;
        }
        // After being drained the decoder reports only the end of the stream until it is flushed,
        // so without this the next pass would give nothing.
        avcodec_flush_buffers(s.decoder);
    }
    // Falls short of the request only on a dead track: with 1024 asked for and 300 pending, 300
    // samples are followed by 724 zeros.
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(frames), s.left.size());
    left.insert(left.end(), s.left.begin(), s.left.begin() + static_cast<std::ptrdiff_t>(take));
    right.insert(right.end(), s.right.begin(), s.right.begin() + static_cast<std::ptrdiff_t>(take));
    s.left.erase(s.left.begin(), s.left.begin() + static_cast<std::ptrdiff_t>(take));
    s.right.erase(s.right.begin(), s.right.begin() + static_cast<std::ptrdiff_t>(take));
    left.resize(left.size() + (static_cast<std::size_t>(frames) - take), 0.0f);
    right.resize(right.size() + (static_cast<std::size_t>(frames) - take), 0.0f);
}

} // namespace bb::capture
