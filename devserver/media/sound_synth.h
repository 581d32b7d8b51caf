#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <random>
#include <vector>

// A small additive and physical-model synthesiser for the demo's sounds: plucked strings in a
// pentatonic mode, gongs, bells, drums, coins and filtered noise, mixed into mono 44.1 kHz.
class SoundSynth final {
public:
    static constexpr int kRate = 44100;

    explicit SoundSynth(double seconds);

    // Every sound of the demo, by the names of DemoMedia::soundNames(); empty for an unknown name.
    static SoundSynth compose(const QString& name);

    void pluck(double at, double freq, double seconds, double gain);
    void bell(double at, double freq, double seconds, double gain);
    void gong(double at, double freq, double seconds, double gain);
    void drum(double at, double freq, double seconds, double gain);
    void tick(double at, double freq, double gain);
    void noise(double at, double seconds, double gain, double lowHz, double highHz, double attack);
    void glide(double at, double seconds, double fromHz, double toHz, double gain, double buzz,
               double vibrato);
    void coins(double at, double seconds, int count, double gain);
    void reverb(double mix);
    // Folds the tail that ran past the end onto the start, so the sound loops without a seam.
    void loopTail(double loopSeconds);
    void normalize(double peak);
    void fadeOut(double seconds);

    QByteArray wav() const;
    double seconds() const { return double(m_samples.size()) / kRate; }

private:
    // A looping piece: drone, plucked melody in a pentatonic mode, drums and a gong at the top.
    void music(int theme, double bpm, int bars, bool lively);
    void add(std::size_t index, double value);

    std::vector<double> m_samples;
    std::mt19937 m_rng{1234};
};
