/*
 * Plays synthesised clips on fixed mixer channels and keeps the requested state even when no
 * device opened. The constructor opens audio, splits the channels, renders every clip to PCM and
 * wraps it in a chunk; play calls then only look up a chunk by name and start it. Requests are
 * recorded before the open_ check, so the accessors answer the same with or without sound. Both
 * volume levels pass through applyVolumes, which relies on channelIsMusic_ to choose the level for
 * each effects channel.
 */
#include "app/desktop/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <filesystem>
#include <cstdio>

namespace desk {

namespace {
constexpr int kChannels = 16;
constexpr int kMusicChannel = 0;
constexpr int kEffectsTag = 1;

// True when this Linux machine has neither a sound card nor a sound server: probing ALSA there
// only fills standard error with complaints before SDL gives up.
bool nothingToPlayOn() {
#ifdef __linux__
    // An explicitly chosen driver or server wins over the probing below. The error_code overloads
    // make an unreadable path count as absent instead of throwing.
    if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER")) return false;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return false;
    if (const char* run = SDL_getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(run);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
            return false;
    }
    return true;
#else
    return false;
#endif
}

bool startAudio(std::string& driver) {
    if (nothingToPlayOn()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // No sound card or server: the dummy driver keeps the mixer (and its timing) working.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // SDL picks its driver when the subsystem starts, so it must be shut down and started
        // again for the dummy hint to take effect.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    const char* d = SDL_GetCurrentAudioDriver();
    driver = d ? d : "";
    return true;
}
}  // namespace

SdlAudio::SdlAudio() {
    if (!startAudio(driver_)) {
        std::fprintf(stderr, "audio: no device (%s); running silently\n", SDL_GetError());
        return;
    }
    open_ = true;
    ownsAudio_ = true;
    int freq = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    // Raw chunks are played without conversion, so the clips are rendered at the rate and channel
    // count the mixer reports.
    Mix_QuerySpec(&freq, &format, &channels);
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0: music, never taken by a one-shot
    Mix_GroupChannels(1, kChannels - 1, kEffectsTag);
    channelIsMusic_.assign(kChannels, false);

    SoundSynth synth(freq, channels);
    for (int i = 0; i < static_cast<int>(SoundClip::Count); ++i) {
        auto& pcm = pcm_[static_cast<std::size_t>(i)];
        pcm = synth.render(static_cast<SoundClip>(i));
        // The chunk points into pcm's memory rather than copying it, so a pcm_ vector must not be
        // resized or freed while its chunk exists.
        chunks_[static_cast<std::size_t>(i)] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()),
                                                                 static_cast<Uint32>(pcm.size() * sizeof(std::int16_t)));
    }
    applyVolumes();
}

// Playback stops before the chunks are freed, and the chunks go before the mixer closes. The pcm_
// buffers outlive them because members are destroyed after this body.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& c : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::mixerVolume(float decibels) {
    // Written as a negated comparison so that NaN also gives silence. For example, -6 dB is about
    // 0.501 linear and gives 64, while +6 dB is clamped to 128.
    if (!(decibels > -80.f)) return 0;
    double linear = std::pow(10.0, static_cast<double>(decibels) / 20.0);
    long v = std::lround(linear * MIX_MAX_VOLUME);
    return static_cast<int>(v < 0 ? 0 : v > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : v);
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& name) {
    SoundClip clip;
    if (!SoundSynth::resolve(name, clip)) return nullptr;
    return chunks_[static_cast<std::size_t>(clip)];
}

void SdlAudio::playOneShot(const std::string& clip, eng::MixerGroup group) {
    lastClip_ = clip;
    ++played_;
    if (!open_) return;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    int ch = Mix_GroupAvailable(kEffectsTag);
    if (ch < 0) {
        // With no free effects channel, the one playing longest is halted and reused. Channel 0 is
        // outside the group, so music is never cut here.
        ch = Mix_GroupOldest(kEffectsTag);
        if (ch >= 0) Mix_HaltChannel(ch);
    }
    if (ch < 0) return;
    const bool music = group == eng::MixerGroup::Music;
    // Recorded per channel so that a later setVolume reaches this sound with the right level; the
    // next one-shot on the channel overwrites it.
    channelIsMusic_[static_cast<std::size_t>(ch)] = music;
    Mix_Volume(ch, mixerVolume(music ? musicDb_ : sfxDb_));
    Mix_PlayChannel(ch, chunk, 0);
}

void SdlAudio::playMusic(const std::string& clip) {
    if (clip == music_) return;  // the loop goes on rather than restart
    music_ = clip;
    if (!open_) return;
    // An empty name stops the music. An unresolved name also leaves silence, yet is still
    // remembered in music_.
    Mix_HaltChannel(kMusicChannel);
    if (clip.empty()) return;
    if (Mix_Chunk* chunk = chunkFor(clip)) Mix_PlayChannel(kMusicChannel, chunk, -1);
}

void SdlAudio::setVolume(const std::string& parameter, float decibels) {
    (parameter == "MusicVolume" ? musicDb_ : sfxDb_) = decibels;
    applyVolumes();
}

float SdlAudio::volume(const std::string& parameter) const {
    return parameter == "MusicVolume" ? musicDb_ : sfxDb_;
}

void SdlAudio::applyVolumes() {
    if (!open_) return;
    Mix_Volume(kMusicChannel, mixerVolume(musicDb_));
    for (int ch = 1; ch < kChannels; ++ch)
        Mix_Volume(ch, mixerVolume(channelIsMusic_[static_cast<std::size_t>(ch)] ? musicDb_ : sfxDb_));
}

}  // namespace desk
