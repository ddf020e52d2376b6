/*
 * Plays the mixer's output through an SDL device. open_output opens the device and sizes the mix
 * buffer, after which SDL calls fill on its own thread; fill has the base class mix floats into
 * the buffer and convert writes them out in the device's format. The format, channel count and
 * buffer are shared with that thread without a lock, so they are set while the device is still
 * paused.
 */
#include "sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine.h"

namespace qzv::audio {
namespace {

SDL_AudioFormat sdl_format(SampleFormat format) {
    switch (format) {
        case SampleFormat::pcm8:
            return AUDIO_U8;
        case SampleFormat::pcm16:
            return AUDIO_S16SYS;
        // The bytes per sample in fill and the 24-bit case in convert depend on this widening.
        case SampleFormat::pcm24:  // SDL has no packed 24-bit samples: they travel in 32 bits
        case SampleFormat::pcm32:
            return AUDIO_S32SYS;
        case SampleFormat::float32:
            return AUDIO_F32SYS;
    }
    return AUDIO_S16SYS;
}

// A float sample held to -1 .. 1 and scaled to a signed integer of `bits`.
template <class T>
T to_integer(float v, double scale) {
    // Clamping comes first because summed voices can exceed 1, and an out-of-range value would not
    // fit the integer type.
    const double held = std::clamp(static_cast<double>(v), -1.0, 1.0);
    return static_cast<T>(std::lround(held * scale));
}

class SdlAudio final : public MixerEngine {
public:
    SdlAudio() : MixerEngine(/*threaded=*/true) {}
    ~SdlAudio() override {
        // Has to happen in this destructor: by the time the base's runs, virtual calls no longer
        // reach close_output here. SDL's audio is shut down only afterwards.
        stop();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The device's callback holds this object's address, and the destructor gives up one SDL
    // initialisation, so a copy would upset both.
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int driver_count() override {
        const int n = SDL_GetNumAudioDevices(0);
        return n < 0 ? 1 : n;  // a machine that cannot list its outputs still has its default one
    }
    std::string driver_name(int driver) override {
        const char* name = SDL_GetAudioDeviceName(driver, 0);
        // The fallback name belongs to the single default output, including the one that
        // driver_count reports when SDL cannot list devices.
        return name != nullptr ? name : (driver == 0 && driver_count() == 1 ? "Default output" : "");
    }
    // SDL hands each output one stream that our own mixer filled, and tells nothing of what mixes behind it; its
    // back ends queue blocks as they see fit, so no output is reported as emulated.
    std::optional<DriverCaps> driver_caps(int driver) override {
        if (driver < 0 || driver >= driver_count()) return std::nullopt;
        return DriverCaps{};
    }

private:
    Status open_output(Settings& settings, std::string* detail) override {
        SDL_AudioSpec wanted{};
        wanted.freq = settings.rate;
        wanted.format = sdl_format(settings.format);
        wanted.channels = static_cast<Uint8>(settings.channels);
        // SDL's field has 16 bits; 32768 is the largest power of two that fits, whereas 65536
        // would wrap to 0.
        wanted.samples = static_cast<Uint16>(std::min(settings.buffer_frames, 32768));
        wanted.callback = [](void* self, Uint8* stream, int bytes) {
            static_cast<SdlAudio*>(self)->fill(stream, bytes);
        };
        wanted.userdata = this;
        SDL_AudioSpec got{};
        // A null name asks SDL for its default device, which can work even where none are listed.
        const char* name = SDL_GetNumAudioDevices(0) > 0 ? SDL_GetAudioDeviceName(settings.driver, 0) : nullptr;
        // The last argument allows no changes, so SDL converts internally if the hardware differs
        // and the callback still sees the requested rate, format and channels.
        device_ = SDL_OpenAudioDevice(name, 0, &wanted, &got, 0);
        if (device_ == 0) {
            if (detail != nullptr) *detail = SDL_GetError();
            return Status::failed;
        }
        settings.buffer_frames = got.samples;
        format_ = settings.format;
        channels_ = settings.channels;
        mix_.assign(static_cast<std::size_t>(got.samples) * static_cast<std::size_t>(channels_), 0.0f);
        // Devices open paused. Starting is left until last because fill may run at once and
        // divides by channels_ and reads mix_.
        SDL_PauseAudioDevice(device_, 0);
        return Status::ok;
    }

    void close_output() override {
        // Closing ends the callbacks before members they use can go. Zero means no device, so a
        // second call does nothing.
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
    }

    // SDL's audio thread.
    void fill(Uint8* stream, int bytes) {
        const int sample_bytes = SDL_AUDIO_BITSIZE(sdl_format(format_)) / 8;
        // For 16-bit stereo, 4096 bytes are 4096 / (2 * 2) = 1024 frames.
        const int frames = bytes / (sample_bytes * channels_);
        for (int done = 0; done < frames;) {
            // A request larger than the mix buffer is served in several passes, so nothing is
            // allocated on this thread.
            const int n = std::min(frames - done, static_cast<int>(mix_.size()) / channels_);
            mix(mix_.data(), n);
            convert(n * channels_, stream + static_cast<std::ptrdiff_t>(done) * channels_ * sample_bytes);
            done += n;
        }
    }

    void convert(int samples, Uint8* out) const {
        for (int i = 0; i < samples; ++i) {
            const float v = mix_[static_cast<std::size_t>(i)];
            switch (format_) {
                case SampleFormat::pcm8:
                    // Unsigned 8-bit silence is 128, so -1, 0 and 1 become 1, 128 and 255.
                    out[i] = static_cast<Uint8>(to_integer<int>(v, 127.0) + 128);
                    break;
                case SampleFormat::pcm16: {
                    const auto s = to_integer<Sint16>(v, 32767.0);
                    std::memcpy(out + std::ptrdiff_t{2} * i, &s, 2);
                    break;
                }
                case SampleFormat::pcm24:
                case SampleFormat::pcm32: {
                    // The scale is a double because float would round 2147483647 up to 2147483648,
                    // one more than Sint32 holds. 24-bit output also uses the full 32-bit range.
                    const auto s = to_integer<Sint32>(v, 2147483647.0);
                    std::memcpy(out + std::ptrdiff_t{4} * i, &s, 4);
                    break;
                }
                case SampleFormat::float32: {
                    const float s = std::clamp(v, -1.0f, 1.0f);
                    std::memcpy(out + std::ptrdiff_t{4} * i, &s, 4);
                    break;
                }
            }
        }
    }

    SDL_AudioDeviceID device_ = 0;
    SampleFormat format_ = SampleFormat::pcm16;
    int channels_ = 2;
    std::vector<float> mix_;
};

}  // namespace

std::unique_ptr<Engine> open_sdl() {
    // SDL counts these initialisations; the destructor of SdlAudio gives back the one taken here,
    // so the object is made only after success.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    return std::make_unique<SdlAudio>();
}

}  // namespace qzv::audio
