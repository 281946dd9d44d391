/*
 * Pulls audio and video pieces out of a media input with FFmpeg, one per call. Opening finds the
 * container, opens a codec per wanted stream and allocates one packet and one frame that both
 * streams share. Next then alternates between draining the decoder that was fed last and feeding
 * another packet; when the input runs out it flushes the decoders one after the other. Converted
 * samples, the picture and their time live in the Impl and are overwritten by later pieces. Close
 * undoes an open at whatever stage it stopped, which the failure paths rely on.
 */
#include "platform/media/MediaDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

#include "platform/media/AvImage.h"

namespace plat {

namespace {

constexpr int kIoBufferBytes = 32 * 1024;
constexpr double kDefaultFrameSeconds = 1.0 / 25;
// A picture side beyond any video this program plays: its frames are not allocated.
constexpr int kMaxPictureSide = 8192;

bool PlausibleSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// The custom input: the source and the position FFmpeg believes it is at.
struct SourceIo {
    ByteSource* source = nullptr;
    int64_t position = 0;
};

// FFmpeg's read callback. The source's 0 at its end becomes AVERROR_EOF, the end mark FFmpeg
// expects instead of a zero count; a negative count becomes an I/O error.
int ReadSource(void* opaque, uint8_t* buffer, int size) {
    auto* io = static_cast<SourceIo*>(opaque);
    int64_t read = io->source->Read(buffer, static_cast<size_t>(size));
    if (read < 0) {
        return AVERROR(EIO);
    }
    if (read == 0) {
        return AVERROR_EOF;
    }
    io->position += read;
    return static_cast<int>(read);
}

// FFmpeg's seek callback, which gives the new absolute position or a negative value. With position
// 1000, SEEK_CUR and offset -200 lead to 800. The position changes only after the source accepted
// the seek, so a refusal leaves it as it was.
int64_t SeekSource(void* opaque, int64_t offset, int whence) {
    auto* io = static_cast<SourceIo*>(opaque);
    int64_t size = io->source->Size();
    // A size query moves nothing. It has to be answered before the switch, which knows just the
    // three standard origins.
    if ((whence & AVSEEK_SIZE) != 0) {
        return size;
    }
    int64_t target = offset;
    // AVSEEK_FORCE is a hint that may be combined with the origin, so it is masked off before
    // comparing.
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: break;
        case SEEK_CUR: target += io->position; break;
        case SEEK_END:
            // A negative size means the length is unknown, so there is no end to count from.
            if (size < 0) {
                return -1;
            }
            target += size;
            break;
        default: return -1;
    }
    if (target < 0 || !io->source->Seek(static_cast<uint64_t>(target))) {
        return -1;
    }
    io->position = target;
    return target;
}

// One decoded stream: its codec and where it stands.
struct StreamDecoder {
    AVCodecContext* codec = nullptr;
    int index = -1;
    AVRational timeBase{0, 1};
    bool flushed = false;  // the end of input was sent
    bool ended = false;    // the codec gave its last frame

    bool IsOpen() const { return codec != nullptr; }
    void Close() {
        // avcodec_free_context also sets the pointer to null, which is what makes IsOpen false
        // afterwards.
        avcodec_free_context(&codec);
        index = -1;
        flushed = false;
        ended = false;
    }
    // A stream that was not opened counts as done, so Next can test both decoders without asking
    // which exist.
    bool Done() const { return !IsOpen() || ended; }
};

// Cover art in an audio file shows up as a video stream holding a single picture. OpenStream turns
// it down so that such a file does not count as having video.
bool IsAttachedPicture(const AVStream* stream) {
    return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
}

// Opens the best stream of the type; false when there is none or its decoder does not open.
bool OpenStream(AVFormatContext* format, AVMediaType type, StreamDecoder& out) {
    const AVCodec* codec = nullptr;
    int index = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (index < 0 || codec == nullptr || IsAttachedPicture(format->streams[index])) {
        return false;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (context == nullptr ||
        avcodec_parameters_to_context(context, format->streams[index]->codecpar) < 0 ||
        avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return false;
    }
    // The result is filled in after the last step that can fail, so a refused stream leaves out
    // closed.
    out.codec = context;
    out.index = index;
    out.timeBase = format->streams[index]->time_base;
    return true;
}

// Turns a timestamp counted in time base units into seconds: 45000 in units of 1/90000 is 0.5.
double Seconds(int64_t timestamp, AVRational timeBase) {
    return static_cast<double>(timestamp) * av_q2d(timeBase);
}

}  // namespace

struct MediaDecoder::Impl {
    Options options;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    SourceIo sourceIo;
    StreamDecoder audio;
    StreamDecoder video;
    // Set after a packet or a flush went to a decoder, cleared by Receive once that decoder gives
    // nothing more. While it is set, Next feeds no further input.
    StreamDecoder* draining = nullptr;  // the decoder that may still hold frames
    SwrContext* resampler = nullptr;
    // The input the resampler was built for, and the rate it gives (the first frame's).
    AVChannelLayout resamplerLayout{};
    int resamplerFormat = -1;
    int resamplerRate = 0;
    int outputRate = 0;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    bool inputEnded = false;
    int outputChannels = 0;
    std::vector<int16_t> samples;
    Image image;
    double time = 0;
    double audioEnd = 0;  // where the next audio piece starts when its frame carries no time

    ~Impl() { Close(); }

    int OpenInput(const char* path, std::string* error);
    int OpenStreams(std::string* error);
    void Close();
    Piece Next();
    bool Receive(StreamDecoder& decoder, Piece& piece);
    void ReadPacket();
    void FlushDecoders();
    bool ConvertAudio();
    bool PrepareResampler();
    bool ConvertVideo();
    double FrameTime(const StreamDecoder& decoder, double fallback) const;
};

int MediaDecoder::Impl::OpenInput(const char* path, std::string* error) {
    const AVInputFormat* forced = nullptr;
    if (options.format != nullptr) {
        forced = av_find_input_format(options.format);
        if (forced == nullptr) {
            if (error != nullptr) {
                *error = std::string("no demuxer named ") + options.format;
            }
            return 1;
        }
    }
    // Opens into the context prepared for a ByteSource, or allocates one when format is null. On
    // failure FFmpeg frees the context and sets format to null, so Close can still run.
    int result = avformat_open_input(&format, path, forced, nullptr);
    if (result < 0) {
        if (error != nullptr) {
            *error = "cannot open the input: " + AvError(result);
        }
        return 1;
    }
    return 0;
}

int MediaDecoder::Impl::OpenStreams(std::string* error) {
    int result = avformat_find_stream_info(format, nullptr);
    if (result < 0) {
        if (error != nullptr) {
            *error = "cannot read the streams: " + AvError(result);
        }
        return 1;
    }
    bool any = false;
    if (options.audio && OpenStream(format, AVMEDIA_TYPE_AUDIO, audio)) {
        // More than two channels are mixed down to stereo: 6 channels give 2, mono stays 1.
        outputChannels = std::min(audio.codec->ch_layout.nb_channels, 2);
        any = outputChannels > 0;
    }
    if (options.video && OpenStream(format, AVMEDIA_TYPE_VIDEO, video)) {
        if (PlausibleSize(video.codec->width, video.codec->height)) {
            any = true;
        } else {
            // A video stream of implausible size is dropped, which makes HasVideo false, while the
            // audio can still be played.
            video.Close();
        }
    }
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (!any || packet == nullptr || frame == nullptr) {
        if (error != nullptr) {
            *error = "no stream that can be decoded";
        }
        return 1;
    }
    return 0;
}

void MediaDecoder::Impl::Close() {
    audio.Close();
    video.Close();
    draining = nullptr;
    // The container goes before its I/O context, because it may still refer to it while closing. A
    // custom I/O context is left alone by this call and is freed just below.
    avformat_close_input(&format);
    if (io != nullptr) {
        // FFmpeg may have replaced the buffer given at opening, so the one freed is the one the
        // context holds now.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    swr_free(&resampler);
    av_channel_layout_uninit(&resamplerLayout);
    // Zero lets the first audio frame of the next input choose the output rate again.
    outputRate = 0;
    sws_freeContext(scaler);
    // sws_freeContext takes the pointer by value, so it has to be cleared here; the FFmpeg free
    // calls around it clear theirs.
    scaler = nullptr;
    av_packet_free(&packet);
    av_frame_free(&frame);
    inputEnded = false;
    outputChannels = 0;
    samples.clear();
    time = 0;
    audioEnd = 0;
}

// Each round first asks the draining decoder for a piece. When it has none, the round feeds one
// packet, or one flush after the end of input, and tries again. It stops once both decoders are
// done, and calls after that give End again.
MediaDecoder::Piece MediaDecoder::Impl::Next() {
    if (format == nullptr) {
        return Piece::End;
    }
    for (;;) {
        Piece piece = Piece::End;
        if (draining != nullptr && Receive(*draining, piece)) {
            return piece;
        }
        if (audio.Done() && video.Done()) {
            return Piece::End;
        }
        if (inputEnded) {
            FlushDecoders();
        } else {
            ReadPacket();
        }
    }
}

// Takes the decoder's next frame that converts; false when it needs more input or has ended.
bool MediaDecoder::Impl::Receive(StreamDecoder& decoder, Piece& piece) {
    for (;;) {
        int result = avcodec_receive_frame(decoder.codec, frame);
        if (result < 0) {
            // After the end of input any refusal is final: a decoder that stops producing ends.
            decoder.ended = result == AVERROR_EOF || decoder.flushed;
            draining = nullptr;
            return false;
        }
        // The decoder's address tells the stream. A frame that fails to convert is skipped and the
        // loop asks for the next one.
        bool isAudio = &decoder == &audio;
        bool converted = isAudio ? ConvertAudio() : ConvertVideo();
        // The conversion has copied what it needs into samples or image and read the timestamp, so
        // the frame can be released for the next round.
        av_frame_unref(frame);
        if (converted) {
            piece = isAudio ? Piece::Audio : Piece::Video;
            return true;
        }
    }
}

void MediaDecoder::Impl::ReadPacket() {
    // A read error is treated like the end of the file: the decoders are flushed and their
    // remaining frames still come out.
    if (av_read_frame(format, packet) < 0) {
        inputEnded = true;
        return;
    }
    // A packet of a stream that was not opened matches neither decoder and is dropped. Next calls
    // this with no decoder draining, so the codec has given up its finished frames and has room
    // for the packet.
    for (StreamDecoder* decoder : {&audio, &video}) {
        if (decoder->IsOpen() && packet->stream_index == decoder->index) {
            // A damaged packet is refused and passed over; the decoder may still hold frames.
            avcodec_send_packet(decoder->codec, packet);
            draining = decoder;
        }
    }
    av_packet_unref(packet);
}

// Flushes one decoder per call, because draining can name just one. Next empties that decoder
// first and then comes back for the other.
void MediaDecoder::Impl::FlushDecoders() {
    for (StreamDecoder* decoder : {&audio, &video}) {
        if (decoder->IsOpen() && !decoder->flushed) {
            decoder->flushed = true;
            // A null packet tells the codec that no input follows, so it releases the frames it
            // held back. A refusal marks the decoder ended, otherwise Next would not finish.
            if (avcodec_send_packet(decoder->codec, nullptr) < 0) {
                decoder->ended = true;
            } else {
                draining = decoder;
            }
            return;
        }
    }
}

double MediaDecoder::Impl::FrameTime(const StreamDecoder& decoder, double fallback) const {
    int64_t timestamp = frame->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE) {
        return fallback;
    }
    return Seconds(timestamp, decoder.timeBase);
}

// A stream may change its channels, sample format or rate between frames (MP3 frames switch
// between mono and stereo), and a resampler fed other frames than it was built for reads planes
// they lack: it is built again for each change, still giving the layout and rate of the start.
bool MediaDecoder::Impl::PrepareResampler() {
    if (resampler != nullptr && frame->format == resamplerFormat &&
        frame->sample_rate == resamplerRate &&
        av_channel_layout_compare(&frame->ch_layout, &resamplerLayout) == 0) {
        return true;
    }
    swr_free(&resampler);
    av_channel_layout_uninit(&resamplerLayout);
    // Later rebuilds keep this rate, so a change of rate within the file does not reach the
    // caller.
    if (outputRate == 0) {
        outputRate = frame->sample_rate;
    }
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, outputChannels);
    int result = swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_S16, outputRate,
                                     &frame->ch_layout, static_cast<AVSampleFormat>(frame->format),
                                     frame->sample_rate, 0, nullptr);
    // The layout is copied because the frame, and the layout with it, is released after the
    // conversion.
    if (result < 0 || swr_init(resampler) < 0 ||
        av_channel_layout_copy(&resamplerLayout, &frame->ch_layout) < 0) {
        // With the resampler null again, the comparison at the top fails and the next frame gets a
        // fresh try.
        swr_free(&resampler);
        return false;
    }
    resamplerFormat = frame->format;
    resamplerRate = frame->sample_rate;
    return true;
}

bool MediaDecoder::Impl::ConvertAudio() {
    if (!PrepareResampler()) {
        return false;
    }
    // An upper bound that counts samples still buffered in the resampler. The vector is sized to
    // it first and trimmed to the real count after the conversion.
    int capacity = swr_get_out_samples(resampler, frame->nb_samples);
    if (capacity <= 0) {
        return false;
    }
    samples.resize(static_cast<size_t>(capacity) * outputChannels);
    auto* out = reinterpret_cast<uint8_t*>(samples.data());
    int converted = swr_convert(resampler, &out, capacity,
                                const_cast<const uint8_t**>(frame->extended_data),
                                frame->nb_samples);
    if (converted <= 0) {
        return false;
    }
    samples.resize(static_cast<size_t>(converted) * outputChannels);
    time = FrameTime(audio, audioEnd);
    // Running end for frames without a timestamp: 1152 samples at 48000 Hz starting at 2.0 s put
    // the next piece at 2.024 s.
    audioEnd = time + static_cast<double>(converted) / outputRate;
    return true;
}

bool MediaDecoder::Impl::ConvertVideo() {
    // Checked for each frame, since the size can change after opening.
    if (!PlausibleSize(frame->width, frame->height)) {
        return false;
    }
    if (image.width != frame->width || image.height != frame->height) {
        ResizeImage(image, frame->width, frame->height, options.pixels, options.bottomUp);
    }
    // A frame without a timestamp takes the time of the last piece, which may have been audio.
    time = FrameTime(video, time);
    return ScaleInto(scaler, frame->data, frame->linesize, frame->width, frame->height,
                     static_cast<AVPixelFormat>(frame->format), image);
}

MediaDecoder::MediaDecoder() : impl(std::make_unique<Impl>()) {}

MediaDecoder::~MediaDecoder() = default;

int MediaDecoder::Open(const std::string& path, const Options& options, std::string* error) {
    QuietMediaLibraries();
    Close();
    // OpenInput and OpenStreams read the options, so they are stored first. The format name is
    // kept as a pointer that is read during opening.
    impl->options = options;
    if (impl->OpenInput(path.c_str(), error) != 0 || impl->OpenStreams(error) != 0) {
        Close();
        return 1;
    }
    return 0;
}

int MediaDecoder::Open(ByteSource& source, const Options& options, std::string* error) {
    QuietMediaLibraries();
    Close();
    impl->options = options;
    // Positions are counted from 0, which fits a source standing at its beginning. The callbacks
    // get the address of this member, which stays put because the Impl is on the heap.
    impl->sourceIo = SourceIo{&source, 0};
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
    impl->format = avformat_alloc_context();
    if (buffer != nullptr) {
        impl->io = avio_alloc_context(buffer, kIoBufferBytes, 0, &impl->sourceIo, ReadSource,
                                      nullptr, SeekSource);
    }
    if (impl->io == nullptr || impl->format == nullptr) {
        av_free(buffer);
        Close();
        if (error != nullptr) {
            *error = "out of memory";
        }
        return 1;
    }
    impl->format->pb = impl->io;
    // Tells FFmpeg that the I/O context belongs to the caller, so Close has to free it.
    impl->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (impl->OpenInput(nullptr, error) != 0 || impl->OpenStreams(error) != 0) {
        Close();
        return 1;
    }
    return 0;
}

void MediaDecoder::Close() {
    impl->Close();
}

bool MediaDecoder::IsOpen() const {
    return impl->format != nullptr;
}

bool MediaDecoder::HasAudio() const {
    return impl->audio.IsOpen();
}

bool MediaDecoder::HasVideo() const {
    return impl->video.IsOpen();
}

AudioFormat MediaDecoder::Audio() const {
    if (!HasAudio()) {
        return {};
    }
    // The channel count is that of the samples handed out, at most 2, not that of the file.
    return {impl->outputChannels, impl->audio.codec->sample_rate};
}

int MediaDecoder::Width() const {
    return HasVideo() ? impl->video.codec->width : 0;
}

int MediaDecoder::Height() const {
    return HasVideo() ? impl->video.codec->height : 0;
}

// Takes the average rate, then the stream's base rate, then the default. The duration is the
// inverse: 30000/1001 frames a second give about 0.0334 s.
double MediaDecoder::FrameDuration() const {
    if (!HasVideo()) {
        return kDefaultFrameSeconds;
    }
    AVRational rate = impl->format->streams[impl->video.index]->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) {
        rate = impl->format->streams[impl->video.index]->r_frame_rate;
    }
    return rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : kDefaultFrameSeconds;
}

int64_t MediaDecoder::DurationMicros() const {
    if (impl->format == nullptr || impl->format->duration == AV_NOPTS_VALUE) {
        return 0;
    }
    // The container's duration is already in units of AV_TIME_BASE, a millionth of a second; a
    // negative one is reported as unknown.
    return std::max<int64_t>(impl->format->duration, 0);
}

MediaDecoder::Piece MediaDecoder::Next() {
    return impl->Next();
}

// The reference is to a buffer that later audio pieces overwrite and Close empties, so a caller
// who needs the samples longer copies them.
const std::vector<int16_t>& MediaDecoder::Samples() const {
    return impl->samples;
}

const Image& MediaDecoder::Frame() const {
    return impl->image;
}

double MediaDecoder::Time() const {
    return impl->time;
}

}  // namespace plat
