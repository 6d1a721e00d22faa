// The video library on FFmpeg. The clip's header and frame tables are read and checked here
// first, so that a truncated or foreign file is refused before the decoder sees it; FFmpeg's
// Smacker demuxer and decoder then give one palette picture per frame, which is copied into the
// caller's buffer in the asked layout. Sound tracks are decoded whole when the clip opens and
// handed to the sound library as one sample per track, started with the first frame.
#include "platform/smack.h"

#include "base/bytes.h"
#include "platform/backend.h"
#include "platform/dws.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {

// Plays a clip that the caller steps frame by frame. SmackOpen decodes the first picture and, if
// sound was enabled before, the requested tracks. SmackToBuffer then sets the destination,
// SmackDoFrame copies the current picture there and on its first call starts the clock and the
// sound, SmackWait tells whether the frame's time has come, and SmackNextFrame decodes the
// following picture or starts over after the last. SmackState holds what these calls share, and
// SmackClose frees it. A failed open leaves its reason in lastError.
std::string lastError;
// Read once by SmackOpen, so SmackSoundUseDW must come first: a clip opened earlier stays silent.
bool soundEnabled = false;

// What the header tells, checked against the file's length.
struct ClipHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frames = 0;     // as the header counts them
    uint32_t intervalUs = 0; // per frame
    // One rate per track slot; zero marks a slot without a track.
    uint32_t audioRates[7] = {};
    std::vector<uint8_t> frameTypes; // including a ring frame
};

// On false, lastError is set and header may be partly filled. Sizes are tested before anything is
// allocated from them.
bool ReadHeader(const std::string& path, ClipHeader& header) {
    struct Closer {
        void operator()(FILE* f) const { std::fclose(f); }
    };
    const std::unique_ptr<FILE, Closer> owned(std::fopen(path.c_str(), "rb"));
    FILE* file = owned.get();
    if (!file) {
        lastError = "the file does not open";
        return false;
    }
    std::fseek(file, 0, SEEK_END);
    long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    uint8_t h[104];
    if (length < 104 || std::fread(h, 1, 104, file) != 104) {
        lastError = "not a Smacker file (too short)";
        return false;
    }
    if (std::memcmp(h, "SMK2", 4) != 0 && std::memcmp(h, "SMK4", 4) != 0) {
        lastError = "not a Smacker file";
        return false;
    }
    ByteReader fields(h, sizeof h);
    fields.Skip(4); // signature
    header.width = fields.U32();
    header.height = fields.U32();
    header.frames = fields.U32();
    const int32_t rate = fields.I32();
    const uint32_t flags = fields.U32();
    fields.Skip(7 * 4); // the largest size of each sound track's data
    const uint32_t treeSize = fields.U32();
    fields.Seek(72);
    for (uint32_t& audioRate : header.audioRates) {
        audioRate = fields.U32() & 0xFFFFFF;
    }
    if (header.width == 0 || header.height == 0 || header.width > 8192 || header.height > 8192) {
        lastError = "bad picture size";
        return false;
    }
    // The upper limit also keeps the 32-bit sums below from overflowing, as entries * 4 stays
    // under 2^27.
    if (header.frames == 0 || header.frames > 0xFFFFFF) {
        lastError = "bad frame count";
        return false;
    }
    // A positive rate is in milliseconds, a negative one in units of 10 microseconds, and zero
    // means 100 ms. So 66 gives 66000 and -6667 gives 66670 microseconds.
    if (rate > 0) {
        header.intervalUs = static_cast<uint32_t>(rate) * 1000;
    } else if (rate < 0) {
        header.intervalUs = static_cast<uint32_t>(-(static_cast<int64_t>(rate))) * 10;
    } else {
        header.intervalUs = 100000;
    }
    header.intervalUs = std::max<uint32_t>(header.intervalUs, 1000);
    // Bit 0 of the flags announces a ring frame, which has table entries of its own but is not in
    // the frame count.
    uint32_t entries = header.frames + ((flags & 1) ? 1 : 0);
    // Each entry takes four bytes of size and one of type. Ten frames with a ring frame make 11 *
    // 5 = 55 bytes, so the tables end at 159. Comparing this with the file's length first keeps
    // the table buffer no larger than the file.
    uint64_t tables = 104 + static_cast<uint64_t>(entries) * 5;
    if (tables + treeSize > static_cast<uint64_t>(length)) {
        lastError = "truncated (frame tables)";
        return false;
    }
    std::vector<uint8_t> t(static_cast<size_t>(entries) * 5);
    if (std::fread(t.data(), 1, t.size(), file) != t.size()) {
        lastError = "truncated (frame tables)";
        return false;
    }
    ByteReader sizes(t);
    uint64_t data = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        // The two low bits of a size are flags, not length: 0x1003 counts as 0x1000 bytes.
        data += sizes.U32() & ~3u;
    }
    if (tables + treeSize + data > static_cast<uint64_t>(length)) {
        lastError = "truncated (frame data)";
        return false;
    }
    // All the sizes come first, then all the type bytes.
    header.frameTypes.assign(t.begin() + entries * 4, t.end());
    return true;
}

// 16-bit packing of an 8-bit colour for each buffer layout.
uint16_t Pack(uint32_t layout, uint8_t r, uint8_t g, uint8_t b) {
    // The digits of a layout are the bits of red, green and blue, from the top down. Each channel
    // keeps its highest bits without rounding: in 555, the colour 255, 128, 8 becomes 31, 16, 1,
    // which packs to 0x7E01.
    switch (layout) {
    case SmackBuffer555:
        return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    case SmackBuffer556:
        return static_cast<uint16_t>((r >> 3) << 11 | (g >> 3) << 6 | (b >> 2));
    case SmackBuffer655:
        return static_cast<uint16_t>((r >> 2) << 10 | (g >> 3) << 5 | (b >> 3));
    default: // 5-6-5
        return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
}

// The sound tracks of a clip: each decoded whole into a RIFF WAVE sample for the sound library.
namespace smack_sound {

struct Track {
    int number = 0; // 0..6
    // During playback play.snd points into this buffer, so it must not change or be freed before
    // Stop.
    std::vector<uint8_t> wave;
    dws_DPLAY play{};
    bool playing = false;
};

// Appends a decoded frame as interleaved 16-bit samples; other sample formats are skipped.
void AppendSamples(const AVFrame* f, int channels, std::vector<int16_t>& out) {
    const int n = f->nb_samples;
    switch (f->format) {
    case AV_SAMPLE_FMT_S16: {
        const int16_t* p = reinterpret_cast<const int16_t*>(f->data[0]);
        out.insert(out.end(), p, p + static_cast<ptrdiff_t>(n) * channels);
        break;
    }
    case AV_SAMPLE_FMT_U8: {
        const uint8_t* p = f->data[0];
        for (int i = 0; i < n * channels; ++i) {
            // Unsigned samples are centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
            // 32512.
            out.push_back(static_cast<int16_t>((p[i] - 128) << 8));
        }
        break;
    }
    case AV_SAMPLE_FMT_S16P:
        // Planar formats hold one array per channel; the loops interleave them as left, right,
        // left, right.
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                out.push_back(reinterpret_cast<const int16_t*>(f->extended_data[c])[i]);
            }
        }
        break;
    case AV_SAMPLE_FMT_FLTP:
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                float v = reinterpret_cast<const float*>(f->extended_data[c])[i];
                // Decoded floats can go beyond full scale, and converting such a value to 16 bits
                // would be undefined.
                v = std::clamp(v, -1.0f, 1.0f);
                out.push_back(static_cast<int16_t>(v * 32767.0f));
            }
        }
        break;
    default:
        break;
    }
}

// The requested tracks of the clip at path, decoded; tracks that fail to decode are left out.
std::vector<Track> DecodeTracks(const std::string& path, const uint32_t audioRates[7],
                                uint32_t flags) {
    std::vector<Track> tracks;
    AVFormatContext* format = nullptr;
    // The prefix selects FFmpeg's file protocol, so a colon in the path is not taken for the end
    // of a protocol name.
    std::string url = "file:" + path;
    if (avformat_open_input(&format, url.c_str(), av_find_input_format("smk"), nullptr) < 0) {
        return tracks;
    }
    struct Stream {
        AVCodecContext* codec = nullptr;
        int track = -1;
        int channels = 1;
        int rate = 0;
        std::vector<int16_t> samples;
    };
    std::vector<Stream> streams(format->nb_streams);
    int track = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* st = format->streams[i];
        // Everything is discarded unless its decoder opens below, so that the read loop does not
        // hand out video or unwanted tracks.
        st->discard = AVDISCARD_ALL;
        if (st->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
            continue;
        }
        // Audio streams come without the empty slots, so these are stepped over to find the track
        // number. With rates only in slots 0 and 2, the second audio stream is track 2. The number
        // advances for tracks not asked for as well, or later ones would be misnumbered.
        while (track < 7 && audioRates[track] == 0) {
            ++track;
        }
        int number = track++;
        if (number >= 7 || !(flags & (SmackTrack1 << number))) {
            continue;
        }
        const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
        AVCodecContext* codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (!codec || avcodec_parameters_to_context(codec, st->codecpar) < 0 ||
            avcodec_open2(codec, decoder, nullptr) < 0) {
            avcodec_free_context(&codec);
            continue;
        }
        st->discard = AVDISCARD_DEFAULT;
        streams[i].codec = codec;
        streams[i].track = number;
        streams[i].channels = std::clamp(codec->ch_layout.nb_channels, 1, 2);
        streams[i].rate = codec->sample_rate;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (packet && frame && av_read_frame(format, packet) >= 0) {
        const size_t index = static_cast<size_t>(packet->stream_index);
        Stream* s = index < streams.size() ? &streams[index] : nullptr;
        if (s && s->codec && avcodec_send_packet(s->codec, packet) >= 0) {
            // One packet can give several frames, so the decoder is emptied before the next packet
            // is sent.
            while (avcodec_receive_frame(s->codec, frame) >= 0) {
                AppendSamples(frame, s->channels, s->samples);
                av_frame_unref(frame);
            }
        }
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    for (Stream& s : streams) {
        if (s.codec && !s.samples.empty() && s.rate > 0) {
            Track t;
            t.number = s.track;
            t.wave = dws_layer::MakeWave(s.samples.data(), s.samples.size(), s.rate, s.channels);
            tracks.push_back(std::move(t));
        }
        // Runs for every stream, including those that gave no track; a null context is accepted.
        avcodec_free_context(&s.codec);
    }
    avformat_close_input(&format);
    return tracks;
}

// Plays every track once through the sound library, at the normal volume.
void Start(std::vector<Track>& tracks) {
    for (Track& t : tracks) {
        t.play = dws_DPLAY{};
        t.play.flags = dws_dplay_SND | dws_dplay_COUNT;
        t.play.snd = t.wave.data();
        t.play.length = static_cast<uint32_t>(t.wave.size());
        t.play.count = 1;
        t.playing = dws_DPlay(&t.play) != 0;
    }
}

// Touches only tracks the sound library accepted, and clears the mark, so a second call does
// nothing.
void Stop(std::vector<Track>& tracks) {
    for (Track& t : tracks) {
        if (t.playing) {
            dws_DDiscard(&t.play);
            t.playing = false;
        }
    }
}

} // namespace smack_sound

} // namespace

// The private part of a Smack, created by SmackOpen and freed together with it by SmackClose.
struct SmackState {
    std::string path;
    uint32_t openFlags = 0;
    ClipHeader header;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int videoStream = -1;
    std::vector<uint8_t> picture; // Width * Height palette indexes of the current frame
    // Destination.
    uint8_t* buffer = nullptr;
    uint32_t left = 0, top = 0, pitch = 0, destHeight = 0, layout = 0;
    // The 16-bit colour of each palette entry in packedLayout; SmackBuffer8 while none is built.
    // Built again only when the palette or the layout changes.
    uint16_t packed[256] = {};
    uint32_t packedLayout = SmackBuffer8;
    // Pacing: the time frame 0 was (or would have been) shown; unset until the first frame.
    bool started = false;
    uint32_t baseMs = 0;
    // Sound tracks, started with the first frame.
    std::vector<smack_sound::Track> tracks;
    // Kept apart from started, which is cleared when the clip starts over: the sound is therefore
    // not started again on a repeat.
    bool soundStarted = false;
};

namespace {

// Also works on a half-opened state, since the FFmpeg calls accept null and reset the pointers.
// DecodeNext recognises a closed decoder by those nulls, and OpenDecoder needs videoStream back at
// -1 to choose a stream again.
void CloseDecoder(SmackState* s) {
    av_frame_free(&s->frame);
    av_packet_free(&s->packet);
    avcodec_free_context(&s->codec);
    avformat_close_input(&s->format);
    s->videoStream = -1;
}

// Expects a closed state. On false it keeps whatever was already opened, and the caller must run
// CloseDecoder.
bool OpenDecoder(SmackState* s) {
    const AVInputFormat* input = av_find_input_format("smk");
    std::string url = "file:" + s->path;
    if (!input || avformat_open_input(&s->format, url.c_str(), input, nullptr) < 0) {
        lastError = "the demuxer refused it";
        return false;
    }
    for (unsigned i = 0; i < s->format->nb_streams; ++i) {
        AVStream* st = s->format->streams[i];
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && s->videoStream < 0) {
            s->videoStream = static_cast<int>(i);
        } else {
            st->discard = AVDISCARD_ALL;
        }
    }
    if (s->videoStream < 0) {
        lastError = "no video stream";
        return false;
    }
    const AVCodecParameters* par = s->format->streams[s->videoStream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    s->codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (!s->codec || avcodec_parameters_to_context(s->codec, par) < 0 ||
        avcodec_open2(s->codec, decoder, nullptr) < 0) {
        lastError = "the decoder refused it (damaged trees)";
        return false;
    }
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    return s->packet && s->frame;
}

// Decodes the next video frame into picture and the palette; false when none could be had.
bool DecodeNext(Smack* smack) {
    SmackState* s = smack->state;
    // After a failed restart these are null; the picture and palette then stay as they were.
    if (!s->format || !s->codec || !s->packet || !s->frame) {
        return false;
    }
    while (av_read_frame(s->format, s->packet) >= 0) {
        if (s->packet->stream_index != s->videoStream) {
            av_packet_unref(s->packet);
            continue;
        }
        int sent = avcodec_send_packet(s->codec, s->packet);
        // The decoder holds its own reference to the data, so the packet can be released before
        // the result is tested.
        av_packet_unref(s->packet);
        if (sent < 0) {
            return false;
        }
        if (avcodec_receive_frame(s->codec, s->frame) < 0) {
            return false;
        }
        const AVFrame* f = s->frame;
        if (f->format != AV_PIX_FMT_PAL8 || !f->data[0] || !f->data[1]) {
            av_frame_unref(s->frame);
            return false;
        }
        // The decoder's frame size need not equal the header's, and picture is sized by the
        // header. Taking the smaller one keeps both the read and the write inside their buffers.
        const uint32_t w = std::min<uint32_t>(smack->Width, static_cast<uint32_t>(f->width));
        const uint32_t h = std::min<uint32_t>(smack->Height, static_cast<uint32_t>(f->height));
        for (uint32_t y = 0; y < h; ++y) {
            // Copied row by row because FFmpeg's lines may be padded beyond the picture's width.
            std::memcpy(&s->picture[static_cast<size_t>(y) * smack->Width],
                        f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0], w);
        }
        // Each entry is a 32-bit value with alpha on top, then red, green and blue: 0xFF102030 is
        // stored as the bytes 16, 32, 48.
        const uint32_t* pal = reinterpret_cast<const uint32_t*>(f->data[1]);
        uint8_t palette[768];
        for (int i = 0; i < 256; ++i) {
            palette[i * 3] = static_cast<uint8_t>(pal[i] >> 16);
            palette[i * 3 + 1] = static_cast<uint8_t>(pal[i] >> 8);
            palette[i * 3 + 2] = static_cast<uint8_t>(pal[i]);
        }
        // An unchanged palette keeps the packed colours; a new one marks them as not built, and
        // SmackDoFrame makes them again.
        if (std::memcmp(palette, smack->Palette, sizeof(palette)) != 0) {
            std::memcpy(smack->Palette, palette, sizeof(palette));
            s->packedLayout = SmackBuffer8;
        }
        av_frame_unref(s->frame);
        return true;
    }
    return false;
}

// Bit 0 of a frame's type byte says that it brings a palette. FrameNum must already be that of the
// decoded frame.
void UpdateNewPalette(Smack* smack) {
    const std::vector<uint8_t>& types = smack->state->header.frameTypes;
    smack->NewPalette = smack->FrameNum < types.size() ? (types[smack->FrameNum] & 1) : 0;
}

} // namespace

Smack* SmackOpen(const char* path, uint32_t flags, int32_t /*extraBuffers*/) {
    lastError.clear();
    av_log_set_level(AV_LOG_QUIET);
    if (!path) {
        lastError = "no path";
        return nullptr;
    }
    std::string local = platform::MapPath(path);
    if (local.empty()) {
        lastError = "the path does not map to a local file";
        return nullptr;
    }
    SmackState* s = new SmackState;
    s->path = local;
    s->openFlags = flags;
    if (!ReadHeader(local, s->header) || !OpenDecoder(s)) {
        CloseDecoder(s);
        delete s;
        return nullptr;
    }
    Smack* smack = new Smack{};
    smack->Width = s->header.width;
    smack->Height = s->header.height;
    smack->Frames = s->header.frames;
    smack->FrameNum = 0;
    // Whole milliseconds for the caller only. Pacing uses intervalUs, or it would drift: at 66670
    // microseconds frame 100 is due at 6667 ms, not at 6600.
    smack->MSPerFrame = std::max<uint32_t>(1, s->header.intervalUs / 1000);
    smack->state = s;
    // Must come before DecodeNext, which writes into picture without resizing it.
    s->picture.assign(static_cast<size_t>(smack->Width) * smack->Height, 0);
    if (!DecodeNext(smack)) {
        lastError = "the first frame does not decode";
        SmackClose(smack);
        return nullptr;
    }
    UpdateNewPalette(smack);
    if (soundEnabled) {
        s->tracks = smack_sound::DecodeTracks(s->path, s->header.audioRates, flags);
    }
    return smack;
}

// Only remembers the destination; nothing is written until SmackDoFrame. The buffer stays the
// caller's and must live as long as frames are drawn into it. A null buffer turns the copying off.
void SmackToBuffer(Smack* smack, uint32_t left, uint32_t top, uint32_t pitch, uint32_t destHeight,
                   void* buffer, uint32_t layout) {
    if (!smack) {
        return;
    }
    SmackState* s = smack->state;
    s->buffer = static_cast<uint8_t*>(buffer);
    s->left = left;
    s->top = top;
    s->pitch = pitch;
    s->destHeight = destHeight;
    s->layout = layout;
}

uint32_t SmackDoFrame(Smack* smack) {
    if (!smack) {
        return 0;
    }
    SmackState* s = smack->state;
    if (!s->started) {
        s->started = true;
        // Sets the base back by the current frame's own time, so that this frame is due now. At
        // frame 10 with 66670 microseconds, the base lies 666 ms in the past.
        s->baseMs =
            platform::NowMs() - static_cast<uint32_t>(static_cast<uint64_t>(smack->FrameNum) *
                                                      s->header.intervalUs / 1000);
    }
    if (!s->soundStarted) {
        s->soundStarted = true;
        smack_sound::Start(s->tracks);
    }
    // Tested after the clock and sound have started, so a clip without a destination still keeps
    // time.
    if (!s->buffer) {
        return 0;
    }
    const uint32_t bytesPerPixel = s->layout == SmackBuffer8 ? 1 : 2;
    const uint32_t rowPixels = s->pitch / bytesPerPixel;
    // Also keeps the subtractions below from wrapping. A pitch of 1280 with two bytes per pixel is
    // 640 pixels, so left = 600 leaves at most 40 to copy.
    if (s->left >= rowPixels || s->top >= s->destHeight) {
        return 0;
    }
    const uint32_t w = std::min(smack->Width, rowPixels - s->left);
    const uint32_t h = std::min(smack->Height, s->destHeight - s->top);
    if (bytesPerPixel == 2 && s->packedLayout != s->layout) {
        for (int i = 0; i < 256; ++i) {
            s->packed[i] = Pack(s->layout, smack->Palette[i * 3], smack->Palette[i * 3 + 1],
                                smack->Palette[i * 3 + 2]);
        }
        s->packedLayout = s->layout;
    }
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* src = &s->picture[static_cast<size_t>(y) * smack->Width];
        uint8_t* row = s->buffer + static_cast<size_t>(s->top + y) * s->pitch +
                       static_cast<size_t>(s->left) * bytesPerPixel;
        if (bytesPerPixel == 1) {
            std::memcpy(row, src, w);
        } else {
            uint16_t* out = reinterpret_cast<uint16_t*>(row);
            for (uint32_t x = 0; x < w; ++x) {
                out[x] = s->packed[src[x]];
            }
        }
    }
    return 0;
}

// FrameNum moves on even when decoding fails; the old picture then stays and the pacing is not
// disturbed.
void SmackNextFrame(Smack* smack) {
    if (!smack) {
        return;
    }
    SmackState* s = smack->state;
    if (smack->FrameNum + 1 >= smack->Frames) {
        // Start again from the top: a fresh demuxer and decoder.
        CloseDecoder(s);
        smack->FrameNum = 0;
        // The next SmackDoFrame takes a new time base; with the old one, every frame of the repeat
        // would already be overdue.
        s->started = false;
        // The file may have changed since it was opened: a decoder that does not open again
        // leaves the last picture.
        if (OpenDecoder(s)) {
            DecodeNext(smack);
        } else {
            CloseDecoder(s);
        }
    } else {
        ++smack->FrameNum;
        DecodeNext(smack);
    }
    UpdateNewPalette(smack);
}

// Returns 1 while it is too early for the current frame and 0 once it is due. Before the first
// SmackDoFrame there is no time base, so the answer is 0.
uint32_t SmackWait(Smack* smack) {
    if (!smack || !smack->state->started) {
        return 0;
    }
    SmackState* s = smack->state;
    uint32_t due = s->baseMs + static_cast<uint32_t>(static_cast<uint64_t>(smack->FrameNum) *
                                                     s->header.intervalUs / 1000);
    // Unsigned difference, so that the clock's wrap does not matter.
    return static_cast<int32_t>(platform::NowMs() - due) < 0 ? 1 : 0;
}

void SmackClose(Smack* smack) {
    if (!smack) {
        return;
    }
    SmackState* s = smack->state;
    // The sound stops first, because the library plays from the wave buffers that are freed with
    // the state.
    smack_sound::Stop(s->tracks);
    CloseDecoder(s);
    delete s;
    delete smack;
}

uint8_t SmackSoundUseDW(uint32_t /*frequency*/, uint32_t /*bits*/, uint32_t /*channels*/) {
    // The sound library converts every sample to its device's format itself.
    soundEnabled = true;
    return 1;
}

// The pointer belongs to lastError and holds only until that string changes, which SmackOpen does
// and a failed restart in SmackNextFrame can do.
const char* SmackLastError() {
    return lastError.c_str();
}

namespace smack_test {

// The bytes belong to the clip and are gone after SmackClose. Without such a track, size is 0 and
// the result null.
const uint8_t* TrackWave(const Smack* smack, int track, size_t* size) {
    if (smack) {
        for (const smack_sound::Track& t : smack->state->tracks) {
            if (t.number == track) {
                *size = t.wave.size();
                return t.wave.data();
            }
        }
    }
    *size = 0;
    return nullptr;
}

// Gives 0 when the track is missing or was not accepted for playing. The mark is cleared only by
// Stop, so a sound that has run out still reports its number.
uint16_t TrackPlayNumber(const Smack* smack, int track) {
    if (smack) {
        for (const smack_sound::Track& t : smack->state->tracks) {
            if (t.number == track && t.playing) {
                return t.play.soundNum;
            }
        }
    }
    return 0;
}

} // namespace smack_test
