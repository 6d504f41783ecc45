#include "capture/VideoEncoder.h"

#include "base/Log.h"
#include "capture/AvError.h"
#include "capture/MusicTrack.h"
#include "capture/YuvConverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace bb::capture {

namespace {
constexpr AVRational kMillis{1, 1000};
} // namespace

struct VideoEncoder::State {
    VideoOptions options;
    std::string path;
    AVFormatContext* out = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    int converterThreads = 1;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    std::unique_ptr<MusicTrack> music;
    bool headerWritten = false;
    bool finished = false;
    int width = 0, height = 0;  // even
    long long elapsedMs = 0;
    long long samples = 0;      // sound samples encoded
    // Each picture's length by its time stamp: the encoder hands packets back in decoding order
    // and without lengths, and the container needs the last one's to end the video on time.
    std::map<std::int64_t, std::int64_t> lengths;
    std::vector<float> left, right;
    // The sound track of a video whose length is known is encoded on a thread of its own while
    // the pictures are, and its packets wait here until the pictures have reached their time.
    std::thread soundThread;
    std::mutex soundMutex;
    std::condition_variable soundMade;
    std::deque<AVPacket*> soundPackets;
    long long soundMadeMs = -1;  // the time of the last packet made
    bool soundEnded = false;
    std::optional<Error> soundFailed;
    std::atomic<bool> stopSound{false};

    ~State() {
        stopSound = true;
        if (soundThread.joinable()) soundThread.join();
        for (AVPacket* p : soundPackets) av_packet_free(&p);
        if (out) {
            if (!(out->oformat->flags & AVFMT_NOFILE)) avio_closep(&out->pb);
            avformat_free_context(out);
        }
        av_packet_free(&packet);
        av_frame_free(&sound);
        av_frame_free(&picture);
        avcodec_free_context(&audio);
        avcodec_free_context(&video);
    }

    Status write(AVPacket* p) {
        int written = av_interleaved_write_frame(out, p);
        if (written < 0) return Error{"the video could not be written: " + avError(written)};
        return okStatus();
    }

    /// The sound encoder's packets, in the stream's time, to `deliver`.
    Status drainSound(const std::function<Status(AVPacket*)>& deliver) {
        for (;;) {
            AVPacket* p = av_packet_alloc();
            if (!p) return Error{"no memory for the sound"};
            int got = avcodec_receive_packet(audio, p);
            if (got < 0) {
                av_packet_free(&p);
                if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return okStatus();
                return Error{"the sound encoder failed: " + avError(got)};
            }
            av_packet_rescale_ts(p, audio->time_base, audioStream->time_base);
            p->stream_index = audioStream->index;
            if (auto delivered = deliver(p); !delivered) return delivered;
        }
    }

    /// Writes a packet at once (and frees it).
    Status writeNow(AVPacket* p) {
        Status written = write(p);
        av_packet_free(&p);
        return written;
    }

    /// The waiting sound packets up to `videoMs` (all of them when `all`). It waits for the sound
    /// thread to pass that time first, so the file's packets come in the same order on every run
    /// however the two threads went (the sound is made far faster than the pictures).
    Status writeSoundUpTo(long long videoMs, bool all) {
        {
            std::unique_lock lock(soundMutex);
            soundMade.wait(lock, [&] { return soundEnded || (!all && soundMadeMs > videoMs); });
        }
        for (;;) {
            AVPacket* p = nullptr;
            {
                std::lock_guard lock(soundMutex);
                if (soundPackets.empty()) return okStatus();
                p = soundPackets.front();
                if (!all && av_rescale_q(p->pts, audioStream->time_base, kMillis) > videoMs) return okStatus();
                soundPackets.pop_front();
            }
            if (auto written = writeNow(p); !written) return written;
        }
    }

    void encodeWholeSound() {
        const long long total = static_cast<long long>(options.totalMs) * options.sampleRate / 1000;
        auto keep = [this](AVPacket* p) -> Status {
            {
                std::lock_guard lock(soundMutex);
                soundMadeMs = av_rescale_q(p->pts, audioStream->time_base, kMillis);
                soundPackets.push_back(p);
            }
            soundMade.notify_all();
            return okStatus();
        };
        Status done = soundUntil(total, true, keep);
        if (done && !stopSound) {
            if (int e = avcodec_send_frame(audio, nullptr); e < 0) done = Error{"the sound encoder failed: " + avError(e)};
            else done = drainSound(keep);
        }
        {
            std::lock_guard lock(soundMutex);
            if (!done) soundFailed = done.error();
            soundEnded = true;
        }
        soundMade.notify_all();
    }

    Status drain(AVCodecContext* codec, AVStream* stream, bool isVideo) {
        for (;;) {
            int got = avcodec_receive_packet(codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return okStatus();
            if (got < 0) return Error{"the encoder failed: " + avError(got)};
            if (isVideo) {
                auto length = lengths.find(packet->pts);
                if (length != lengths.end()) {
                    packet->duration = length->second;
                    lengths.erase(length);
                }
            }
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            int written = av_interleaved_write_frame(out, packet);
            if (written < 0) return Error{"the video could not be written: " + avError(written)};
        }
    }

    /// Encodes the sound up to sample `until` (whole encoder frames only unless `last`), its
    /// packets to `deliver`.
    Status soundUntil(long long until, bool last, const std::function<Status(AVPacket*)>& deliver) {
        if (!audio) return okStatus();
        const int frameSize = audio->frame_size > 0 ? audio->frame_size : 1024;
        const long long totalSamples = static_cast<long long>(options.totalMs) * options.sampleRate / 1000;
        const long long fadeSamples = static_cast<long long>(options.fadeOutMs) * options.sampleRate / 1000;
        while (samples < until && !stopSound) {
            const long long left_ = until - samples;
            if (left_ < frameSize && !last) break;
            const int n = static_cast<int>(std::min<long long>(frameSize, left_));
            left.clear();
            right.clear();
            if (music) {
                music->read(n, left, right);
            } else {
                left.assign(static_cast<std::size_t>(n), 0.0f);
                right.assign(static_cast<std::size_t>(n), 0.0f);
            }
            if (int e = av_frame_make_writable(sound); e < 0) return Error{"no room for the sound: " + avError(e)};
            sound->nb_samples = n;
            auto* l = reinterpret_cast<float*>(sound->data[0]);
            auto* r = reinterpret_cast<float*>(sound->data[1]);
            for (int i = 0; i < n; ++i) {
                // The music fades out over the video's last moments, on a curve the ear hears as
                // even, and is silent at the very end.
                float gain = 1.0f;
                const long long toEnd = std::max(totalSamples, until) - (samples + i);
                if (fadeSamples > 0 && toEnd < fadeSamples) {
                    const float g = std::max(0.0f, static_cast<float>(toEnd) / static_cast<float>(fadeSamples));
                    gain = g * g;
                }
                l[i] = left[static_cast<std::size_t>(i)] * gain;
                r[i] = right[static_cast<std::size_t>(i)] * gain;
            }
            sound->pts = samples;
            samples += n;
            if (int e = avcodec_send_frame(audio, sound); e < 0) return Error{"the sound encoder failed: " + avError(e)};
            if (auto s = drainSound(deliver); !s) return s;
        }
        return okStatus();
    }
};

VideoEncoder::VideoEncoder(std::unique_ptr<State> state) : m_state(std::move(state)) {}

VideoEncoder::~VideoEncoder() = default;

long long VideoEncoder::elapsedMs() const { return m_state->elapsedMs; }

Result<std::unique_ptr<VideoEncoder>> VideoEncoder::open(const std::filesystem::path& file, const VideoOptions& options) {
    // The libraries' own chatter (statistics, notes) stays out of the app's log; errors come back
    // as messages.
    av_log_set_level(AV_LOG_ERROR);
    auto s = std::make_unique<State>();
    s->options = options;
    s->path = file.string();
    s->width = options.width & ~1;
    s->height = options.height & ~1;
    if (s->width < 2 || s->height < 2) return Error{"the video has no pictures to show"};

    if (int e = avformat_alloc_output_context2(&s->out, nullptr, "mp4", s->path.c_str()); e < 0 || !s->out)
        return Error{"no MP4 writer: " + avError(e)};

    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!h264) return Error{"this build has no H.264 encoder"};
    s->video = avcodec_alloc_context3(h264);
    if (!s->video) return Error{"no memory for the video encoder"};
    s->video->width = s->width;
    s->video->height = s->height;
    s->video->pix_fmt = AV_PIX_FMT_YUV420P;
    s->video->time_base = kMillis;
    s->video->framerate = AVRational{30, 1};
    s->video->gop_size = std::max(1, options.gop);
    // No B-frames: every picture is decoded in the order it shows, so each one's length in the
    // container is exactly the time to the next (pictures held for seconds leave the encoder's
    // invented decoding times far from the showing ones otherwise, and players end the video
    // early).
    s->video->max_b_frames = 0;
    s->video->color_range = AVCOL_RANGE_MPEG;
    s->video->colorspace = AVCOL_SPC_SMPTE170M;
    s->video->color_primaries = AVCOL_PRI_SMPTE170M;
    s->video->color_trc = AVCOL_TRC_SMPTE170M;
    // Eight of x264's frame threads code as fast as twenty on a 15-core machine and hold half
    // the memory (each keeps pictures of its own in flight).
    s->video->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (s->out->oformat->flags & AVFMT_GLOBALHEADER) s->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(s->video->priv_data, "preset", options.preset.c_str(), 0);
    av_opt_set(s->video->priv_data, "crf", std::to_string(options.crf).c_str(), 0);
    if (int e = avcodec_open2(s->video, h264, nullptr); e < 0) return Error{"the H.264 encoder does not open: " + avError(e)};
    s->videoStream = avformat_new_stream(s->out, nullptr);
    if (!s->videoStream) return Error{"no video stream"};
    s->videoStream->time_base = kMillis;
    avcodec_parameters_from_context(s->videoStream->codecpar, s->video);

    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac) return Error{"this build has no AAC encoder"};
    s->audio = avcodec_alloc_context3(aac);
    if (!s->audio) return Error{"no memory for the sound encoder"};
    s->audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    s->audio->sample_rate = options.sampleRate;
    s->audio->bit_rate = options.audioBitRate;
    s->audio->time_base = AVRational{1, options.sampleRate};
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&s->audio->ch_layout, &stereo);
    if (s->out->oformat->flags & AVFMT_GLOBALHEADER) s->audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int e = avcodec_open2(s->audio, aac, nullptr); e < 0) return Error{"the AAC encoder does not open: " + avError(e)};
    s->audioStream = avformat_new_stream(s->out, nullptr);
    if (!s->audioStream) return Error{"no sound stream"};
    s->audioStream->time_base = s->audio->time_base;
    avcodec_parameters_from_context(s->audioStream->codecpar, s->audio);

    if (!options.music.empty()) {
        // A missing or damaged clip leaves the video silent rather than unmade.
        auto music = MusicTrack::open(options.music, options.sampleRate);
        if (music) {
            s->music = std::move(*music);
        } else {
            log::warn("video: " + music.error().message + "; the video is silent");
        }
    }

    s->picture = av_frame_alloc();
    s->sound = av_frame_alloc();
    s->packet = av_packet_alloc();
    if (!s->picture || !s->sound || !s->packet) return Error{"no memory for the video"};
    s->picture->format = AV_PIX_FMT_YUV420P;
    s->picture->width = s->width;
    s->picture->height = s->height;
    if (int e = av_frame_get_buffer(s->picture, 0); e < 0) return Error{"no memory for a picture: " + avError(e)};
    s->sound->format = AV_SAMPLE_FMT_FLTP;
    s->sound->sample_rate = options.sampleRate;
    av_channel_layout_copy(&s->sound->ch_layout, &stereo);
    s->sound->nb_samples = s->audio->frame_size > 0 ? s->audio->frame_size : 1024;
    if (int e = av_frame_get_buffer(s->sound, 0); e < 0) return Error{"no memory for the sound: " + avError(e)};

    s->converterThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));

    if (int e = avio_open(&s->out->pb, s->path.c_str(), AVIO_FLAG_WRITE); e < 0)
        return Error{"the video file cannot be made: " + avError(e)};
    AVDictionary* muxing = nullptr;
    av_dict_set(&muxing, "movflags", "+faststart", 0);
    const int header = avformat_write_header(s->out, &muxing);
    av_dict_free(&muxing);
    if (header < 0) return Error{"the video file cannot be started: " + avError(header)};
    s->headerWritten = true;
    // With the length known, the whole sound track is encoded alongside the pictures.
    if (options.totalMs > 0) {
        State* state = s.get();
        s->soundThread = std::thread([state] { state->encodeWholeSound(); });
    }
    return std::unique_ptr<VideoEncoder>(new VideoEncoder(std::move(s)));
}

Status VideoEncoder::addFrame(const Picture& picture, int durationMs) {
    State& s = *m_state;
    if (s.finished) return Error{"the video is already finished"};
    if (picture.width != s.options.width || picture.height != s.options.height ||
        picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
        return Error{"a picture of another size than the video's"};
    if (int e = av_frame_make_writable(s.picture); e < 0) return Error{"no room for a picture: " + avError(e)};
    toYuv420(picture, s.width, s.height,
             {s.picture->data[0], s.picture->data[1], s.picture->data[2], s.picture->linesize[0], s.picture->linesize[1],
              s.picture->linesize[2]},
             s.converterThreads);
    const int length = std::max(1, durationMs);
    s.picture->pts = s.elapsedMs;
    s.lengths[s.elapsedMs] = length;
    s.elapsedMs += length;
    if (int e = avcodec_send_frame(s.video, s.picture); e < 0) return Error{"the video encoder failed: " + avError(e)};
    if (auto drained = s.drain(s.video, s.videoStream, true); !drained) return drained;
    if (s.soundThread.joinable()) return s.writeSoundUpTo(s.elapsedMs, false);
    return s.soundUntil(s.elapsedMs * s.options.sampleRate / 1000, false,
                        [&s](AVPacket* p) { return s.writeNow(p); });
}

Status VideoEncoder::finish() {
    State& s = *m_state;
    if (s.finished) return Error{"the video is already finished"};
    s.finished = true;
    if (s.elapsedMs <= 0) return Error{"the video has no pictures"};
    if (int e = avcodec_send_frame(s.video, nullptr); e < 0) return Error{"the video encoder failed: " + avError(e)};
    if (auto drained = s.drain(s.video, s.videoStream, true); !drained) return drained;
    if (s.soundThread.joinable()) {
        s.soundThread.join();
        if (s.soundFailed) return *s.soundFailed;
        if (auto sound = s.writeSoundUpTo(0, true); !sound) return sound;
    } else {
        auto now = [&s](AVPacket* p) { return s.writeNow(p); };
        if (auto sound = s.soundUntil(s.elapsedMs * s.options.sampleRate / 1000, true, now); !sound) return sound;
        if (int e = avcodec_send_frame(s.audio, nullptr); e < 0) return Error{"the sound encoder failed: " + avError(e)};
        if (auto drained = s.drainSound(now); !drained) return drained;
    }
    if (int e = av_write_trailer(s.out); e < 0) return Error{"the video file cannot be ended: " + avError(e)};
    if (int e = avio_closep(&s.out->pb); e < 0) return Error{"the video file cannot be closed: " + avError(e)};
    return okStatus();
}

} // namespace bb::capture
