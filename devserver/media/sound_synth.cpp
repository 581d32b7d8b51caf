/*
 * Synthesises mono sounds into a buffer of double samples and encodes them as 16-bit PCM WAV.
 * compose maps a sound name to a recipe: it sizes the buffer, layers voices (plucked strings,
 * bells, gongs, drums, ticks, filtered noise, sweeps, coin showers) at chosen start times, then
 * applies reverb, looping or a fade, and finally normalizes. Every voice writes through add, which
 * drops samples past the end, so voices may run longer than the buffer. The random voices draw
 * from the member generator m_rng, while music seeds its own generator for the melody. Effects
 * must run before normalize, and wav reads the buffer as it stands.
 */
#include "media/sound_synth.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;

// D major pentatonic across three octaves: the melodic colour of the hall.
double pentatonic(int degree, double root = 146.83)
{
    static const int steps[] = {0, 2, 4, 7, 9};
    // Octaves use floor division so negative degrees work: degree -1 gives octave (-5)/5 = -1 and
    // step index 4, so 9 semitones above root/2. Degree 7 gives octave 1 and step 4, i.e.
    // root·2^(16/12).
    const int octave = degree >= 0 ? degree / 5 : (degree - 4) / 5;
    const int step = steps[((degree % 5) + 5) % 5];
    return root * std::pow(2.0, octave + step / 12.0);
}
} // namespace

// Negative lengths clamp to an empty buffer, and fractional sample counts truncate.
SoundSynth::SoundSynth(double seconds)
    : m_samples(static_cast<std::size_t>(std::max(0.0, seconds) * kRate), 0.0)
{
}

void SoundSynth::add(std::size_t index, double value)
{
    // Out-of-range writes are silently ignored, which lets any voice overrun the buffer end.
    if (index < m_samples.size())
        m_samples[index] += value;
}

void SoundSynth::pluck(double at, double freq, double seconds, double gain)
{
    // Karplus-Strong: a noise burst circulating in a damped delay line sounds like a plucked string.
    const int period = std::max(2, int(kRate / freq));
    // The delay length sets the pitch, and the max(2, …) floor keeps a usable delay line for very
    // high frequencies.
    std::vector<double> line(period);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (double& v : line)
        v = dist(m_rng);
    const std::size_t start = std::size_t(at * kRate);
    const int total = int(seconds * kRate);
    double previous = 0;
    for (int i = 0; i < total; ++i) {
        const int k = i % period;
        const double current = line[k];
        // Averaging neighbouring samples with a 0.996 loss damps high frequencies on each trip
        // round the line, so the tone mellows as it decays.
        line[k] = 0.996 * 0.5 * (current + previous);
        previous = current;
        // A 60-sample ramp keeps the noise burst from starting with a click.
        const double env = std::min(1.0, i / 60.0);
        add(start + i, gain * env * current);
    }
}

void SoundSynth::bell(double at, double freq, double seconds, double gain)
{
    // Each row is {frequency ratio, amplitude}. Decay runs at (3 + ratio)/seconds, so with seconds
    // = 1 the fundamental falls as e^-4t and the top partial as e^-11.93t.
    static const double partials[][2] = {{1.0, 1.0}, {2.76, 0.45}, {5.40, 0.25}, {8.93, 0.12}};
    const std::size_t start = std::size_t(at * kRate);
    const int total = int(seconds * kRate);
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (const auto& p : partials)
            v += p[1] * std::sin(2 * kPi * freq * p[0] * t) * std::exp(-t * (3.0 + p[0]) / seconds);
        // A 40-sample ramp avoids a click at onset.
        add(start + i, gain * v * std::min(1.0, i / 40.0));
    }
}

void SoundSynth::gong(double at, double freq, double seconds, double gain)
{
    // Inharmonic partials that beat against each other, with a soft mallet attack.
    static const double partials[][2] = {{1.0, 1.0},  {1.48, 0.7}, {1.97, 0.5},
                                         {2.52, 0.4}, {3.1, 0.3},  {4.3, 0.15}};
    const std::size_t start = std::size_t(at * kRate);
    const int total = int(seconds * kRate);
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (const auto& p : partials) {
            // Each partial wobbles ±0.4% at 0.7 Hz, which makes the partials beat.
            const double f = freq * p[0] * (1.0 + 0.004 * std::sin(2 * kPi * 0.7 * t));
            v += p[1] * std::sin(2 * kPi * f * t) * std::exp(-t * 2.2 * p[0] / seconds);
        }
        // The swell reaches about 63% after 25 ms (1 − e^-1 at t = 0.025).
        const double swell = 1.0 - std::exp(-t * 40.0);
        add(start + i, gain * 0.5 * v * swell);
    }
    // A short noise burst supplies the mallet strike.
    noise(at, 0.08, gain * 0.25, 200, 3000, 0.002);
}

void SoundSynth::drum(double at, double freq, double seconds, double gain)
{
    const std::size_t start = std::size_t(at * kRate);
    const int total = int(seconds * kRate);
    double phase = 0;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        // The pitch starts at 2.5 × freq and falls to freq within tens of milliseconds, giving the
        // thump.
        const double f = freq * (1.0 + 1.5 * std::exp(-t * 30.0));
        // Phase is accumulated because the frequency changes over time. sin(2πft) with a moving f
        // would sweep wrongly.
        phase += 2 * kPi * f / kRate;
        add(start + i, gain * std::sin(phase) * std::exp(-t * 6.0 / seconds));
    }
    noise(at, 0.03, gain * 0.3, 80, 1500, 0.001);
}

void SoundSynth::tick(double at, double freq, double gain)
{
    const std::size_t start = std::size_t(at * kRate);
    // Fixed 50 ms length, by which point exp(-120t) is about e^-6, so it is effectively silent.
    for (int i = 0; i < int(0.05 * kRate); ++i) {
        const double t = double(i) / kRate;
        add(start + i, gain * std::sin(2 * kPi * freq * t) * std::exp(-t * 120.0));
    }
    noise(at, 0.012, gain * 0.4, 1500, 6000, 0.0005);
}

void SoundSynth::noise(double at, double seconds, double gain, double lowHz, double highHz, double attack)
{
    // White noise through a one-pole high-pass and low-pass: a band of hiss.
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    // aLow is the low-pass coefficient set by highHz (the band's top), and aHigh is the high-pass
    // coefficient set by lowHz (the band's bottom).
    const double aLow = std::exp(-2 * kPi * highHz / kRate);
    const double aHigh = std::exp(-2 * kPi * lowHz / kRate);
    double lp = 0;
    double hpIn = 0;
    double hp = 0;
    const std::size_t start = std::size_t(at * kRate);
    const int total = int(seconds * kRate);
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        lp = (1 - aLow) * dist(m_rng) + aLow * lp;
        // One-pole high-pass in difference form: it feeds on the change in the low-passed signal,
        // removing the slow content below lowHz.
        hp = aHigh * (hp + lp - hpIn);
        hpIn = lp;
        // Linear attack over attack seconds (floored at 0.1 ms to avoid dividing by zero), then
        // exponential decay reaching e^-3 at the end.
        const double env = std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-3.0 * t / seconds);
        add(start + i, gain * hp * env);
    }
}

void SoundSynth::glide(double at, double seconds, double fromHz, double toHz, double gain, double buzz,
                       double vibrato)
{
    // A voiced sweep: a sine blended with a rough pulse, for animal calls and magic sweeps.
    const std::size_t start = std::size_t(at * kRate);
    const int total = int(seconds * kRate);
    double phase = 0;
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        const double u = t / seconds;
        // Linear sweep from fromHz to toHz, plus a 6 Hz vibrato whose depth is vibrato × 3% of
        // fromHz.
        const double f = fromHz + (toHz - fromHz) * u + vibrato * fromHz * 0.03 * std::sin(2 * kPi * 6.0 * t);
        phase += 2 * kPi * f / kRate;
        const double tone = std::sin(phase);
        // tanh(4·sin) is close to a square wave, and its level jitters randomly by up to ±30% for
        // roughness.
        const double rough = std::tanh(4 * std::sin(phase)) * (1 + 0.3 * dist(m_rng));
        // A half-sine envelope over the whole sweep, with a 30 ms ramp in.
        const double env = std::sin(kPi * std::min(1.0, u)) * std::min(1.0, t / 0.03);
        add(start + i, gain * env * ((1 - buzz) * tone + buzz * rough));
    }
}

void SoundSynth::coins(double at, double seconds, int count, double gain)
{
    std::uniform_real_distribution<double> when(0.0, seconds);
    std::uniform_real_distribution<double> pitch(2600.0, 4200.0);
    for (int i = 0; i < count; ++i) {
        // A product of two uniforms divided by seconds still lies in [0, seconds] but clusters
        // near zero. With seconds 1.5 and draws 0.3 and 1.2, the coin lands 0.24 s after at.
        const double t = at + when(m_rng) * when(m_rng) / seconds; // denser at the start
        bell(t, pitch(m_rng), 0.25, gain);
    }
}

void SoundSynth::reverb(double mix)
{
    // Four parallel combs and an all-pass: a warm hall around the dry sound.
    const int delays[] = {1557, 1617, 1491, 1422};
    // The wet buffer matches the dry length, so any reverb tail past the end is lost.
    std::vector<double> wet(m_samples.size(), 0.0);
    for (int d : delays) {
        std::vector<double> buffer(d, 0.0);
        for (std::size_t i = 0; i < m_samples.size(); ++i) {
            const double out = buffer[i % d];
            buffer[i % d] = m_samples[i] + out * 0.78;
            wet[i] += out * 0.25;
        }
    }
    // A 556-sample all-pass with gain 0.5 diffuses the comb echoes without changing the overall
    // level.
    std::vector<double> ap(556, 0.0);
    for (std::size_t i = 0; i < wet.size(); ++i) {
        const double delayed = ap[i % 556];
        const double in = wet[i];
        ap[i % 556] = in + delayed * 0.5;
        wet[i] = delayed - in * 0.5;
    }
    // The dry signal is attenuated by mix/2. For mix 0.35: dry × 0.825 + wet × 0.35.
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        m_samples[i] = m_samples[i] * (1 - mix * 0.5) + wet[i] * mix;
}

void SoundSynth::loopTail(double loopSeconds)
{
    // Samples past the loop point are folded back onto the start, so notes ringing over the seam
    // continue on the next repeat. The buffer is then cut to exactly one loop.
    const std::size_t loop = std::size_t(loopSeconds * kRate);
    for (std::size_t i = loop; i < m_samples.size(); ++i)
        m_samples[i - loop] += m_samples[i];
    m_samples.resize(std::min(loop, m_samples.size()));
}

void SoundSynth::normalize(double peak)
{
    // The tiny floor prevents division by zero on a silent buffer.
    double max = 1e-9;
    for (double v : m_samples)
        max = std::max(max, std::fabs(v));
    // Soft clip with tanh: the loudest sample maps exactly to peak, and quieter ones are raised
    // slightly relative to it.
    for (double& v : m_samples)
        v = std::tanh(1.2 * v / max) / std::tanh(1.2) * peak;
}

void SoundSynth::fadeOut(double seconds)
{
    // Linear ramp: the last sample is multiplied by 0, and the sample n from the end is left
    // unchanged.
    const std::size_t n = std::min(m_samples.size(), std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i)
        m_samples[m_samples.size() - 1 - i] *= double(i) / double(n);
}

QByteArray SoundSynth::wav() const
{
    QByteArray data;
    data.resize(qsizetype(m_samples.size() * 2));
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        // Clamped to ±1 and scaled to 32000, just inside the 16-bit range.
        const auto v = static_cast<qint16>(std::clamp(m_samples[i], -1.0, 1.0) * 32000);
        qToLittleEndian(v, data.data() + i * 2);
    }
    QByteArray out("RIFF");
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    // The RIFF size counts everything after this field: 36 header bytes plus the sample data.
    u32(quint32(36 + data.size()));
    out.append("WAVEfmt ");
    // fmt chunk: size 16, PCM (1), one channel, sample rate, byte rate rate×2, block align 2, 16
    // bits per sample, matching the two-byte mono samples written above.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(quint32(data.size()));
    return out + data;
}

void SoundSynth::music(int theme, double bpm, int bars, bool lively)
{
    const double beat = 60.0 / bpm;
    // The melody generator is seeded from theme and lively, so a theme's melody choices repeat on
    // every call.
    std::mt19937 rng(static_cast<unsigned>(theme * 7919 + (lively ? 13 : 0)));
    // The key shifts by a whole step per theme modulo 3: theme 0 is two semitones down, 1 stays on
    // the root, and 2 is two up.
    const double root = 146.83 * std::pow(2.0, (theme % 3 - 1) * 2 / 12.0);
    // Chord roots, as pentatonic degrees, one per bar: a four-bar progression repeated.
    const int progression[] = {0, 3, 4, 2};
    // The melody starts mid-range and carries over between bars, so phrases connect.
    int degree = 7;
    for (int bar = 0; bar < bars; ++bar) {
        const double barStart = bar * 4 * beat;
        const int chord = progression[bar % 4];
        // The bass sounds the chord degree one octave (five degrees) down and rings for the whole
        // bar. A second, quieter bass note enters on beat three.
        pluck(barStart, pentatonic(chord - 5, root), 4 * beat, 0.35);
        pluck(barStart + 2 * beat, pentatonic(chord - 2, root), 2 * beat, 0.2);
        drum(barStart, 70, 0.5, 0.5);
        drum(barStart + 2 * beat, 80, 0.4, lively ? 0.45 : 0.3);
        if (lively) {
            drum(barStart + 3 * beat, 90, 0.3, 0.3);
            drum(barStart + 3.5 * beat, 90, 0.3, 0.25);
        }
        for (int b = 0; b < 4; ++b)
            tick(barStart + b * beat + beat / 2, 1800, lively ? 0.12 : 0.07);
        // The melody walks the scale in eighth notes, resting now and then, and lands on a chord tone.
        const int notes = lively ? 8 : 6;
        for (int n = 0; n < notes; ++n) {
            const double at = barStart + n * (4 * beat / notes);
            // About 20% of notes rest, but never the downbeat.
            if (std::uniform_int_distribution<int>(0, 9)(rng) < 2 && n != 0)
                continue;
            const int step = std::uniform_int_distribution<int>(-2, 2)(rng);
            // The random walk is held to degrees 4 through 13.
            degree = std::clamp(degree + step, 4, 13);
            // The downbeat snaps to the chord degree an octave up, or two octaves up if the walk
            // sat above 9. For example, chord 3 with degree 11 becomes 13.
            if (n == 0)
                degree = chord + 5 + (degree > 9 ? 5 : 0);
            pluck(at, pentatonic(degree, root), 1.2, 0.3);
        }
        // A low gong marks each four-bar phrase, louder on the first.
        if (bar % 4 == 0)
            gong(barStart, 98, 4.0, bar == 0 ? 0.5 : 0.25);
    }
    reverb(0.35);
}

SoundSynth SoundSynth::compose(const QString& name)
{
    const std::string n = name.toStdString();
    auto loopMusic = [](int theme, double bpm, int bars, bool lively) {
        // Loop length in seconds. For bgm, 12 bars × 4 beats at 92 bpm gives about 31.3 s. The 5 s
        // of headroom catches tails before loopTail folds them in.
        const double seconds = bars * 4 * 60.0 / bpm;
        SoundSynth s(seconds + 5.0);
        s.music(theme, bpm, bars, lively);
        s.loopTail(seconds);
        s.normalize(0.8);
        return s;
    };
    if (n == "bgm")
        return loopMusic(0, 92, 12, false);
    if (n == "bgm_savanna")
        return loopMusic(1, 100, 12, false);
    if (n == "bgm_buffalo")
        return loopMusic(2, 108, 12, false);
    if (n == "bgm_antelope")
        return loopMusic(3, 96, 12, false);
    if (n == "bgm_eagle")
        return loopMusic(4, 104, 12, false);
    if (n == "free_spin_bgm")
        return loopMusic(5, 132, 16, true);

    // Starts empty, and make replaces the buffer with one of the recipe's length.
    SoundSynth s(0);
    auto make = [&](double seconds) { s = SoundSynth(seconds); };
    if (n == "click") {
        make(0.12);
        s.tick(0, 2200, 0.8);
    } else if (n == "button") {
        make(0.4);
        s.pluck(0, pentatonic(12), 0.4, 0.8);
        s.tick(0, 2600, 0.3);
    } else if (n == "max_bet") {
        make(0.9);
        for (int i = 0; i < 4; ++i)
            s.pluck(i * 0.07, pentatonic(10 + i * 2), 0.7, 0.6);
        s.coins(0.2, 0.5, 6, 0.15);
    } else if (n == "menu") {
        make(0.3);
        s.tick(0, 1500, 0.7);
        s.tick(0.08, 2000, 0.6);
    } else if (n == "spin") {
        make(0.9);
        s.noise(0, 0.8, 0.7, 300, 4000, 0.25);
        for (int i = 0; i < 10; ++i)
            s.tick(0.05 + i * 0.07, 900 + i * 60, 0.25);
    } else if (n == "reel_stop") {
        make(0.25);
        s.drum(0, 110, 0.2, 0.9);
        s.tick(0, 1200, 0.4);
    } else if (n == "win" || n == "normal_win") {
        make(1.6);
        for (int i = 0; i < 4; ++i)
            s.bell(i * 0.09, pentatonic(12 + i * 2), 1.0, 0.5);
        s.coins(0.2, 1.0, n == "win" ? 8 : 14, 0.12);
        s.reverb(0.3);
    } else if (n == "coin") {
        make(1.8);
        s.coins(0, 1.5, 30, 0.15);
        s.reverb(0.2);
    } else if (n == "big_win" || n == "mega_win" || n == "super_win" || n == "summary") {
        // summary shares the mega_win level of 1. Each level lengthens the sound by a second and
        // adds notes and coins.
        const int level = n == "big_win" ? 0 : n == "mega_win" ? 1 : n == "super_win" ? 2 : 1;
        make(3.2 + level);
        s.gong(0, 110, 3.0 + level, 0.9);
        for (int i = 0; i < 8 + level * 4; ++i)
            s.pluck(0.1 + i * 0.09, pentatonic(7 + i % (8 + level * 2)), 0.9, 0.45);
        for (int i = 0; i < 3; ++i)
            s.bell(0.9 + level * 0.35 + i * 0.12, pentatonic(17 + i * 2), 1.8, 0.45);
        s.coins(0.5, 2.0 + level, 30 + level * 20, 0.12);
        s.drum(0, 70, 0.6, 0.7);
        s.drum(0.45, 70, 0.6, 0.5);
        s.reverb(0.35);
        s.fadeOut(0.6);
    } else if (n == "scatter_hit") {
        make(1.8);
        s.gong(0, 180, 1.6, 0.9);
    } else if (n.rfind("scatter_land_", 0) == 0) {
        // The last character is read as a digit: scatter_land_3 gives k = 3, a bell at degree 19
        // and a gong at 250 Hz.
        const int k = n.back() - '0';
        make(1.2);
        s.bell(0, pentatonic(13 + k * 2), 1.0, 0.7);
        s.gong(0, 160 + k * 30, 1.0, 0.4);
    } else if (n == "suspense") {
        make(2.0);
        for (int i = 0; i < 32; ++i)
            s.drum(i * 0.0625, 65 + i * 0.8, 0.12, 0.25 + 0.4 * i / 32.0);
        s.glide(0, 2.0, 220, 330, 0.12, 0.2, 0);
        s.loopTail(2.0);
    } else if (n == "free_spin_award") {
        make(2.8);
        s.gong(0, 98, 2.6, 1.0);
        for (int i = 0; i < 10; ++i)
            s.bell(0.3 + i * 0.08, pentatonic(10 + i), 1.2, 0.35);
        s.reverb(0.35);
    } else if (n == "free_spin_start") {
        make(2.8);
        for (int i = 0; i < 3; ++i)
            s.drum(i * 0.22, 60, 0.7, 0.9);
        for (int i = 0; i < 8; ++i)
            s.pluck(0.7 + i * 0.07, pentatonic(8 + i), 1.2, 0.5);
        s.gong(0.7, 130, 2.0, 0.6);
        s.reverb(0.3);
    } else if (n == "free_spin_end") {
        make(2.0);
        for (int i = 0; i < 6; ++i)
            s.bell(i * 0.11, pentatonic(16 - i * 2), 1.2, 0.45);
        s.reverb(0.35);
    } else if (n == "win_stop") {
        make(1.2);
        s.bell(0, pentatonic(15), 1.1, 0.8);
        s.tick(0, 2400, 0.3);
    } else if (n == "wild_win") {
        make(1.5);
        s.glide(0, 0.9, 600, 2400, 0.25, 0.05, 0);
        for (int i = 0; i < 8; ++i)
            s.bell(0.1 + i * 0.06, pentatonic(12 + i), 0.8, 0.3);
        s.reverb(0.4);
    } else if (n == "lion_roar") {
        make(1.6);
        s.glide(0, 1.4, 150, 85, 0.5, 0.85, 0.5);
        s.noise(0, 1.4, 0.5, 120, 900, 0.2);
        s.reverb(0.2);
    } else if (n == "buffalo_call") {
        make(1.5);
        s.glide(0, 1.3, 120, 95, 0.6, 0.6, 0.3);
        s.drum(0, 55, 0.8, 0.6);
        s.reverb(0.2);
    } else if (n == "antelope_call") {
        make(0.8);
        s.glide(0, 0.35, 700, 560, 0.5, 0.35, 1.5);
        s.glide(0.38, 0.3, 650, 520, 0.4, 0.35, 1.5);
        s.reverb(0.2);
    } else if (n == "eagle_cry") {
        make(1.1);
        s.glide(0, 0.9, 2300, 1500, 0.45, 0.3, 2.0);
        s.noise(0, 0.9, 0.12, 1500, 5000, 0.05);
        s.reverb(0.3);
    } else {
        // Unknown names return an empty buffer and skip normalization.
        return SoundSynth(0);
    }
    // Every one-shot recipe is brought to the same 0.85 peak.
    s.normalize(0.85);
    return s;
}
