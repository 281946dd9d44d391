/*
 * Writes a video track, an audio track or both into an AVI file, or audio alone into an MP3 file,
 * with FFmpeg. WriteMedia checks the combination and runs a Writer, which sets up the encoders,
 * creates the file and writes the header. It then encodes frames from whichever track is behind in
 * time, flushes the encoders and writes the trailer. Both tracks go through Send, which moves
 * packets from an encoder into the file. The Writer's destructor releases what was set up, however
 * far the writing got.
 */
#include "platform/media/MediaWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/media/AvImage.h"

namespace plat {

namespace {

// Samples per channel in one piece when the encoder sets no frame size, as PCM encoders do.
constexpr int kPcmFrameSamples = 1024;
constexpr int kMp3BitRate = 128000;
constexpr int kMjpegQuality = 2;  // quantiser: near lossless, so flat colours stay flat

// One encoded stream of the file being written.
struct Encoder {
    AVCodecContext* codec = nullptr;
    // Owned by the format context, unlike the codec and the frame, so the destructor leaves it
    // alone.
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    int64_t next = 0;  // the next frame's time stamp, in the codec's time base
    bool done = true;  // an absent stream has nothing to write

    ~Encoder() {
        avcodec_free_context(&codec);
        av_frame_free(&frame);
    }
    // Needs an open codec; EncodeStreams compares times just when neither track is done. Frame 50
    // at a time base of 1/25 is at 2 s.
    double NextSeconds() const { return static_cast<double>(next) * av_q2d(codec->time_base); }
};

// Picks the first 16-bit format the encoder lists, interleaved or planar, so EncodeAudioFrame can
// copy samples without converting them. Gives AV_SAMPLE_FMT_NONE when it lists neither.
AVSampleFormat SixteenBitFormat(const AVCodec* codec) {
    for (const AVSampleFormat* f = codec->sample_fmts; f != nullptr && *f != AV_SAMPLE_FMT_NONE;
         ++f) {
        if (*f == AV_SAMPLE_FMT_S16 || *f == AV_SAMPLE_FMT_S16P) {
            return *f;
        }
    }
    return AV_SAMPLE_FMT_NONE;
}

class Writer {
public:
    // Keeps the pointers without copying the tracks, so they must outlive the Writer. Null stands
    // for an absent track.
    Writer(const VideoTrack* video, const AudioTrack* audio) : videoTrack(video), audioTrack(audio) {}
    ~Writer();

    int Write(const std::string& path, Container container, std::string& error);

private:
    int Begin(const std::string& path, Container container, std::string& error);
    int AddVideo(std::string& error);
    int AddAudio(Container container, std::string& error);
    int OpenEncoder(Encoder& encoder, const AVCodec* codec, std::string& error);
    int EncodeStreams(std::string& error);
    int EncodeVideoFrame();
    int EncodeAudioFrame();
    int Send(Encoder& encoder, AVFrame* frame);

    const VideoTrack* videoTrack;
    const AudioTrack* audioTrack;
    AVFormatContext* format = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    Encoder video;
    Encoder audio;
    Image picture;
    // True once avio_open succeeded, when the destructor has a file to close.
    bool opened = false;
};

Writer::~Writer() {
    if (format != nullptr && opened) {
        // The file is closed first, since freeing the format context does not close it and would
        // lose the handle.
        avio_closep(&format->pb);
    }
    avformat_free_context(format);
    av_packet_free(&packet);
    sws_freeContext(scaler);
}

int Writer::Write(const std::string& path, Container container, std::string& error) {
    if (Begin(path, container, error) != 0 || EncodeStreams(error) != 0) {
        return 1;
    }
    if (av_write_trailer(format) < 0) {
        error = "cannot finish the file";
        return 1;
    }
    return 0;
}

int Writer::Begin(const std::string& path, Container container, std::string& error) {
    // The container is named outright, so the extension of the path does not decide it.
    const char* name = container == Container::Avi ? "avi" : "mp3";
    packet = av_packet_alloc();
    if (packet == nullptr ||
        avformat_alloc_output_context2(&format, nullptr, name, path.c_str()) < 0) {
        error = "cannot set up the file";
        return 1;
    }
    // The streams have to exist before the header that describes them. Doing this before avio_open
    // also means a refused track creates no file.
    if ((videoTrack != nullptr && AddVideo(error) != 0) ||
        (audioTrack != nullptr && AddAudio(container, error) != 0)) {
        return 1;
    }
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        error = "cannot create " + path;
        return 1;
    }
    opened = true;
    if (avformat_write_header(format, nullptr) < 0) {
        error = "cannot write the file's header";
        return 1;
    }
    return 0;
}

int Writer::AddVideo(std::string& error) {
    if (videoTrack->width <= 0 || videoTrack->height <= 0 || videoTrack->fps <= 0 ||
        !videoTrack->paint || format->oformat->video_codec == AV_CODEC_ID_NONE) {
        error = "the video track cannot be written";
        return 1;
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (codec == nullptr || (video.codec = avcodec_alloc_context3(codec)) == nullptr) {
        error = "no MJPEG encoder";
        return 1;
    }
    video.codec->width = videoTrack->width;
    video.codec->height = videoTrack->height;
    // One tick is one frame, so a frame's number serves as its time stamp.
    video.codec->time_base = AVRational{1, videoTrack->fps};
    video.codec->framerate = AVRational{videoTrack->fps, 1};
    video.codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // Selects a constant quantiser instead of a bit rate. The quality is given in lambda units,
    // hence the factor FF_QP2LAMBDA.
    video.codec->flags |= AV_CODEC_FLAG_QSCALE;
    video.codec->global_quality = FF_QP2LAMBDA * kMjpegQuality;
    video.done = videoTrack->frames <= 0;
    // One RGBA picture serves the whole track; paint finds the previous frame's pixels in it.
    ResizeImage(picture, videoTrack->width, videoTrack->height, PixelFormat::Rgba32);
    return OpenEncoder(video, codec, error);
}

int Writer::AddAudio(Container container, std::string& error) {
    if (audioTrack->rate <= 0 || audioTrack->channels < 1 || audioTrack->channels > 2) {
        error = "the audio track cannot be written";
        return 1;
    }
    const AVCodec* codec = container == Container::Avi
                               ? avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE)
                               : avcodec_find_encoder_by_name("libmp3lame");
    if (codec == nullptr || (audio.codec = avcodec_alloc_context3(codec)) == nullptr) {
        error = "no encoder for the audio track";
        return 1;
    }
    audio.codec->sample_fmt = SixteenBitFormat(codec);
    audio.codec->sample_rate = audioTrack->rate;
    av_channel_layout_default(&audio.codec->ch_layout, audioTrack->channels);
    // One tick is one sample per channel, so audio.next doubles as the read position in the track.
    audio.codec->time_base = AVRational{1, audioTrack->rate};
    if (container == Container::Mp3) {
        audio.codec->bit_rate = kMp3BitRate;
    }
    audio.done = audioTrack->samples.empty();
    return OpenEncoder(audio, codec, error);
}

int Writer::OpenEncoder(Encoder& encoder, const AVCodec* codec, std::string& error) {
    if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        // Some containers keep codec headers in the file header instead of the packets. The
        // encoder has to know this before it is opened.
        encoder.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    encoder.stream = avformat_new_stream(format, nullptr);
    encoder.frame = av_frame_alloc();
    if (encoder.stream == nullptr || encoder.frame == nullptr ||
        avcodec_open2(encoder.codec, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(encoder.stream->codecpar, encoder.codec) < 0) {
        error = std::string("cannot start the encoder ") + codec->name;
        return 1;
    }
    // This is a request: the muxer may choose another time base while writing the header, which is
    // why Send rescales the time stamps.
    encoder.stream->time_base = encoder.codec->time_base;
    return 0;
}

// Frames go out in time order, so the file comes out interleaved.
int Writer::EncodeStreams(std::string& error) {
    while (!video.done || !audio.done) {
        // The track that is behind goes next, video on a tie. At 25 fps and 44100 Hz PCM, video
        // frame 0 comes first, then audio at 0 and 0.023 s, then video frame 1 at 0.04 s, ahead of
        // audio at 0.046 s.
        bool videoFirst = audio.done || (!video.done && video.NextSeconds() <= audio.NextSeconds());
        if ((videoFirst ? EncodeVideoFrame() : EncodeAudioFrame()) != 0) {
            error = "cannot encode a frame";
            return 1;
        }
    }
    // Encoders may hold packets back; a null frame makes them release these before the trailer is
    // written.
    for (Encoder* encoder : {&video, &audio}) {
        if (encoder->codec != nullptr && Send(*encoder, nullptr) != 0) {
            error = "cannot finish a stream";
            return 1;
        }
    }
    return 0;
}

int Writer::EncodeVideoFrame() {
    AVFrame* frame = video.frame;
    // The buffer is allocated for the first frame and reused for the later ones.
    if (frame->buf[0] == nullptr) {
        frame->format = video.codec->pix_fmt;
        frame->width = video.codec->width;
        frame->height = video.codec->height;
        if (av_frame_get_buffer(frame, 0) < 0) {
            return 1;
        }
    }
    // The encoder may still hold a reference to the last frame's buffer. This gives the frame its
    // own copy in that case, so the pixels being encoded are not overwritten.
    if (av_frame_make_writable(frame) < 0) {
        return 1;
    }
    videoTrack->paint(static_cast<int>(video.next), picture);
    // Gives back the same context as long as sizes and formats stay the same, so it is built once.
    scaler = sws_getCachedContext(scaler, picture.width, picture.height, AV_PIX_FMT_RGBA,
                                  frame->width, frame->height, video.codec->pix_fmt, SWS_BILINEAR,
                                  nullptr, nullptr, nullptr);
    if (scaler == nullptr) {
        return 1;
    }
    AvPlanes<const uint8_t> planes = PlanesOf(std::as_const(picture));
    sws_scale(scaler, planes.data, planes.linesize, 0, picture.height, frame->data,
              frame->linesize);
    frame->quality = video.codec->global_quality;
    frame->pts = video.next++;
    video.done = video.next >= videoTrack->frames;
    return Send(video, frame);
}

int Writer::EncodeAudioFrame() {
    const int channels = audioTrack->channels;
    // Counts samples per channel: 6000 values in stereo are 3000.
    const int64_t total = static_cast<int64_t>(audioTrack->samples.size()) / channels;
    int frameSamples = audio.codec->frame_size > 0 ? audio.codec->frame_size : kPcmFrameSamples;
    int count = static_cast<int>(std::min<int64_t>(frameSamples, total - audio.next));
    // True for an encoder that takes full frames only, even at the end. With a frame size of 1152
    // and 3000 samples, the third frame has 696 left and is sent as 1152, the rest silent.
    bool fixedSize = (audio.codec->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) == 0 &&
                     audio.codec->frame_size > 0 &&
                     (audio.codec->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) == 0;
    AVFrame* frame = audio.frame;
    // Each frame gets fresh buffers, since the encoder may still refer to the last ones. The call
    // also resets the fields, so they are set again below.
    av_frame_unref(frame);
    frame->format = audio.codec->sample_fmt;
    frame->sample_rate = audio.codec->sample_rate;
    frame->nb_samples = fixedSize ? frameSamples : count;
    if (av_channel_layout_copy(&frame->ch_layout, &audio.codec->ch_layout) < 0 ||
        av_frame_get_buffer(frame, 0) < 0) {
        return 1;
    }
    // Fills the whole frame before the copy, so padding after the last sample is silence.
    av_samples_set_silence(frame->extended_data, 0, frame->nb_samples, channels,
                           audio.codec->sample_fmt);
    const int16_t* in = audioTrack->samples.data() + audio.next * channels;
    bool planar = av_sample_fmt_is_planar(audio.codec->sample_fmt) != 0;
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) {
            auto* plane = reinterpret_cast<int16_t*>(frame->extended_data[planar ? c : 0]);
            // Planar formats have one plane per channel, interleaved ones a single plane. Sample 3
            // of channel 1 in stereo goes to index 3 of plane 1, or to index 7 of plane 0.
            plane[planar ? i : i * channels + c] = in[i * channels + c];
        }
    }
    frame->pts = audio.next;
    // Advances by the real samples without the padding, so the end is met exactly.
    audio.next += count;
    audio.done = audio.next >= total;
    return Send(audio, frame);
}

// Sends a frame (null: the end) and writes every packet the encoder gives back.
int Writer::Send(Encoder& encoder, AVFrame* frame) {
    if (avcodec_send_frame(encoder.codec, frame) < 0) {
        return 1;
    }
    for (;;) {
        int result = avcodec_receive_packet(encoder.codec, packet);
        // EAGAIN means the encoder wants another frame, AVERROR_EOF that it is flushed. Emptying
        // it each time leaves room for the next frame.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return 0;
        }
        if (result < 0) {
            return 1;
        }
        // Time stamp 50 at 1/25 becomes 2000 when the muxer chose 1/1000.
        av_packet_rescale_ts(packet, encoder.codec->time_base, encoder.stream->time_base);
        packet->stream_index = encoder.stream->index;
        // Takes over the packet's data and leaves the packet blank, so the loop can use it again.
        if (av_interleaved_write_frame(format, packet) < 0) {
            return 1;
        }
    }
}

}  // namespace

int WriteMedia(const std::string& path, Container container, const VideoTrack* video,
               const AudioTrack* audio, std::string* error) {
    QuietMediaLibraries();
    std::string reason;
    if ((video == nullptr && audio == nullptr) || (container == Container::Mp3 && video != nullptr)) {
        reason = "no track the container can take";
    } else if (Writer(video, audio).Write(path, container, reason) == 0) {
        return 0;
    } else {
        // The temporary Writer is destroyed at the end of the condition above, which closes the
        // file before it is removed.
        std::remove(path.c_str());
    }
    if (error != nullptr) {
        *error = reason;
    }
    return 1;
}

}  // namespace plat
