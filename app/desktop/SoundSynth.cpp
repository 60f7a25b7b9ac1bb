/*
 * Synthesises short clips and a music loop as 16-bit PCM. render() sizes a float track for the
 * clip, tone() and noise() add their voices to it, and the finished mono mix is clamped and copied
 * to each channel. Nothing carries over between calls, as the object holds only the output format.
 * resolve() leads from free-form sound names to clips, trying exact clip names before a list of
 * words.
 */
#include "app/desktop/SoundSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace desk {

namespace {

constexpr double kTau = 6.283185307179586;

// A mono float buffer that voices are mixed into, then written out as 16-bit PCM.
struct Track {
    int rate;
    std::vector<float> s;
    Track(int r, double seconds) : rate(r), s(static_cast<std::size_t>(seconds * r), 0.f) {}
    // Sample index of a time; negative times become 0, and callers still have to cap the result at
    // s.size().
    std::size_t at(double t) const { return static_cast<std::size_t>(std::max(0.0, t) * rate); }
};

// Attack-decay envelope: linear rise over `attack` s, then exponential fall with `decay` s time constant.
double envelope(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // The peak of 1 falls at t = attack; with attack 0.004 and decay 0.05, t = 0.054 gives e^-1,
    // about 0.37.
    return std::exp(-(t - attack) / decay);
}

// A tone from f0 to f1 Hz (exponential glide) starting at `start` s for `length` s.
void tone(Track& tr, double start, double length, double f0, double f1, double gain, double attack, double decay,
          double triangleMix = 0) {
    // Counted in cycles and summed per sample, so the wave stays continuous while the frequency
    // glides.
    double phase = 0;
    const std::size_t a = tr.at(start), b = std::min(tr.s.size(), tr.at(start + length));
    for (std::size_t i = a; i < b; ++i) {
        double t = static_cast<double>(i - a) / tr.rate;
        // Equal times give equal pitch ratios: 520 to 1040 Hz passes about 735 Hz halfway. Both
        // ends must be above zero.
        double f = f0 * std::pow(f1 / f0, t / length);
        phase += f / tr.rate;
        double sine = std::sin(kTau * phase);
        // The phase is folded to −0.5..0.5 around the nearest whole cycle: 0 gives −1, 0.25 gives
        // 0 and 0.5 gives 1.
        double tri = 4 * std::abs(phase - std::floor(phase + 0.5)) - 1;
        double v = (1 - triangleMix) * sine + triangleMix * tri;
        // A 5 ms release at the end so that cut notes never click.
        double release = std::min(1.0, (length - t) / 0.005);
        tr.s[i] += static_cast<float>(gain * v * envelope(t, attack, decay) * release);
    }
}

// Low-passed noise whose cut-off glides from c0 to c1 (0..1, one-pole coefficient).
void noise(Track& tr, double start, double length, double c0, double c1, double gain, double attack, double decay,
           std::uint32_t seed) {
    // State of a xorshift generator; 0 would stay 0 forever, so seeds must be non-zero.
    std::uint32_t x = seed;
    double lp = 0;
    const std::size_t a = tr.at(start), b = std::min(tr.s.size(), tr.at(start + length));
    for (std::size_t i = a; i < b; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        double white = static_cast<double>(x) / 2147483648.0 - 1.0;
        double t = static_cast<double>(i - a) / tr.rate;
        double c = c0 + (c1 - c0) * (t / length);
        // Moves lp by the fraction c towards the new sample: c = 1 would pass the noise unchanged,
        // a small c dulls it.
        lp += c * (white - lp);
        double release = std::min(1.0, (length - t) / 0.005);
        tr.s[i] += static_cast<float>(gain * lp * envelope(t, attack, decay) * release);
    }
}

// Note 69 is 440 Hz and 12 steps double it, so 60 gives about 261.6 Hz.
double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void music(Track& tr) {
    // 8 bars of 4 beats at 120 bpm: C, G, Am, F twice, bass on every beat, a plucked tune on eighths.
    const double beat = 0.5;
    const int roots[4] = {48, 43, 45, 41};                     // C3 G2 A2 F2
    const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}};
    const int tune[16] = {76, 79, 72, 79, 74, 79, 71, 74, 76, 72, 69, 72, 77, 72, 69, 65};
    for (int bar = 0; bar < 8; ++bar) {
        const int c = bar % 4;
        const double t0 = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            // The last bass note starts at 15.5 s and ends at 15.95 s, inside the 16 s track; a
            // longer one would be cut at the loop point.
            tone(tr, t0 + b * beat, beat * 0.9, midi(roots[c]), midi(roots[c]), 0.22, 0.005, 0.18, 0.6);
            if (b % 2 == 1)
                for (int n : chords[c]) tone(tr, t0 + b * beat, beat * 0.8, midi(n), midi(n), 0.05, 0.01, 0.2);
        }
        for (int e = 0; e < 8; ++e) {
            // Bar 0 rests on eighths 2 and 5, bar 1 on 1, 4 and 7. Bar 5 rests on its first
            // eighth, so it has no raised opening note.
            if ((bar + e) % 3 == 2) continue;  // rests keep the tune from droning
            // Each tune entry covers two eighths: bar 1, eighth 5 reads entry 4 + 2 = 6.
            int n = tune[(c * 4 + e / 2) % 16];
            if (bar >= 4 && e == 0) n += 12;  // the second half opens each bar an octave up
            tone(tr, t0 + e * beat / 2, beat / 2 * 0.95, midi(n), midi(n), 0.08, 0.004, 0.09, 0.3);
        }
        noise(tr, t0 + 2 * beat, 0.06, 0.9, 0.9, 0.05, 0.001, 0.015, 77u + static_cast<std::uint32_t>(bar));
    }
}

}  // namespace

// Out-of-range formats are clamped, not rejected, so rate_ and channels_ may differ from the
// arguments.
SoundSynth::SoundSynth(int sampleRate, int channels)
    : rate_(std::max(8000, sampleRate)), channels_(std::clamp(channels, 1, 8)) {}

std::vector<std::int16_t> SoundSynth::render(SoundClip clip) const {
    // The clips replace this track; Count keeps it and so yields 0.1 s of silence.
    Track tr(rate_, 0.1);
    switch (clip) {
        case SoundClip::Pickup:
            tr = Track(rate_, 0.12);
            tone(tr, 0, 0.12, 520, 1040, 0.45, 0.004, 0.05);
            tone(tr, 0, 0.12, 1040, 2080, 0.12, 0.004, 0.04);
            break;
        case SoundClip::Drop:
            tr = Track(rate_, 0.16);
            tone(tr, 0, 0.16, 260, 110, 0.6, 0.002, 0.05);
            noise(tr, 0, 0.06, 0.3, 0.1, 0.25, 0.001, 0.02, 11u);
            break;
        case SoundClip::Money:
            tr = Track(rate_, 0.3);
            tone(tr, 0, 0.06, 1319, 1319, 0.35, 0.002, 0.04);
            tone(tr, 0.05, 0.25, 1760, 1760, 0.35, 0.002, 0.09);
            tone(tr, 0.05, 0.25, 3520, 3520, 0.06, 0.002, 0.05);
            break;
        case SoundClip::Buy: {
            tr = Track(rate_, 0.5);
            const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
            // Notes start 0.07 s apart but last 0.09 s, so neighbours overlap by 0.02 s; the final
            // one ends at 0.43 s, within the track.
            for (int i = 0; i < 4; ++i) tone(tr, i * 0.07, i == 3 ? 0.22 : 0.09, notes[i], notes[i], 0.32, 0.003, 0.08, 0.4);
            break;
        }
        case SoundClip::Pump:
            tr = Track(rate_, 0.32);
            noise(tr, 0, 0.32, 0.5, 0.15, 0.5, 0.03, 0.1, 23u);
            tone(tr, 0, 0.1, 140, 70, 0.4, 0.002, 0.04);
            break;
        case SoundClip::Splash:
            tr = Track(rate_, 0.7);
            noise(tr, 0, 0.7, 0.6, 0.04, 0.7, 0.01, 0.2, 5u);
            noise(tr, 0.05, 0.4, 0.9, 0.3, 0.2, 0.002, 0.08, 9u);
            break;
        case SoundClip::Music:
            tr = Track(rate_, 16.0);
            music(tr);
            break;
        case SoundClip::Count: break;
    }
    std::vector<std::int16_t> out(tr.s.size() * static_cast<std::size_t>(channels_));
    for (std::size_t i = 0; i < tr.s.size(); ++i) {
        // Voices add up and may pass full scale, so the sum is limited before the cast; −1 maps to
        // −32767.
        const float v = std::clamp(tr.s[i], -1.f, 1.f);
        const auto sample = static_cast<std::int16_t>(std::lround(v * 32767.f));
        for (int c = 0; c < channels_; ++c) out[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] = sample;
    }
    return out;
}

const char* SoundSynth::name(SoundClip clip) {
    switch (clip) {
        case SoundClip::Pickup: return "pickup";
        case SoundClip::Drop: return "drop";
        case SoundClip::Money: return "money";
        case SoundClip::Buy: return "buy";
        case SoundClip::Pump: return "pump";
        case SoundClip::Splash: return "splash";
        case SoundClip::Music: return "music";
        case SoundClip::Count: break;
    }
    return "";
}

// `out` is written only on a match, so a caller's default survives a false result.
bool SoundSynth::resolve(std::string_view soundName, SoundClip& out) {
    std::string lower(soundName);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Word {
        const char* word;
        SoundClip clip;
    };
    // Order matters: "dropMoneySound" is money, "pickupMoney" is money, "pickupItemSound" a pickup.
    static const Word kWords[] = {
        {"money", SoundClip::Money},   {"coin", SoundClip::Money},   {"cash", SoundClip::Money},
        {"pick", SoundClip::Pickup},   {"drop", SoundClip::Drop},    {"buy", SoundClip::Buy},
        {"unlock", SoundClip::Buy},    {"upgrade", SoundClip::Buy},  {"level", SoundClip::Buy},
        {"pump", SoundClip::Pump},     {"splash", SoundClip::Splash}, {"slide", SoundClip::Splash},
        {"water", SoundClip::Splash},  {"ride", SoundClip::Splash},  {"music", SoundClip::Music},
    };
    // Relies on the enum values running without gaps from 0 up to Count.
    for (int i = 0; i < static_cast<int>(SoundClip::Count); ++i)
        if (lower == name(static_cast<SoundClip>(i))) {
            out = static_cast<SoundClip>(i);
            return true;
        }
    // Words match anywhere in the name and table order decides, so "rideMusic" gives Splash.
    for (const Word& w : kWords)
        if (lower.find(w.word) != std::string::npos) {
            out = w.clip;
            return true;
        }
    return false;
}

}  // namespace desk
