#pragma once
// The sample data tree's music, composed here: the two tunes "Def\DefSonidos.dat" names as music,
// a Roman march ("MROM") and a battle ("MBAT"), four bars each. The game streams music from the
// "Music" folder of the data root and loops it end to start, so every note fades in from silence
// and out to it: the loop point makes no click. Written as mono 16-bit PCM WAV at 22,050 Hz, which
// the sound manager's WAV stream loader reads. The same root always gets the same bytes.
//
// Header only, so the generator program and the tests that need the files share it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SonidosMuestra.h"

namespace musica_muestra {

constexpr const char* kCarpetaMusica = "Music";
constexpr uint32_t kFrecuencia = sonidos_muestra::kFrecuenciaAlta;
constexpr int kCorcheasCompas = 8;
// Fade-in and fade-out of every note, in seconds.
constexpr float kAtaque = 0.015f;
constexpr float kRelajacion = 0.04f;

// A note: semitones from the A of 440 Hz, its length in eighths, struck that many times.
struct TNota {
    int semitonos;
    int corcheas;
    int veces = 1;
};

struct TPieza {
    const char* fichero;
    int corcheasPorMinuto;
    std::vector<TNota> melodia;
    std::vector<TNota> bajo;
    int corcheasEntreGolpes;  // of the drum; the first stroke of a bar is the loudest
};

// Every tune the sample definitions name.
inline const std::vector<TPieza>& PiezasMuestra() {
    static const std::vector<TPieza> piezas = {
        // A march in C major: G C C D E | E D C D G | C E G E | D B C.
        {"romanos.wav",
         224,
         {{-2, 2}, {3, 2}, {3, 1}, {5, 1}, {7, 2}, {7, 2}, {5, 1}, {3, 1}, {5, 2}, {-2, 2},
          {3, 2}, {7, 2}, {10, 3}, {7, 1}, {5, 2}, {2, 2}, {3, 4}},
         {{-21, 4}, {-26, 4}, {-21, 4}, {-26, 4}, {-21, 8}, {-26, 4}, {-21, 4}},
         2},
        // A gallop in A minor over a bass struck on every eighth, ending on the dominant.
        {"batalla.wav",
         300,
         {{0, 1}, {0, 1}, {3, 1}, {0, 1}, {7, 2}, {5, 2}, {3, 1}, {2, 1}, {0, 2}, {-2, 2}, {0, 2},
          {0, 1}, {0, 1}, {3, 1}, {7, 1}, {12, 2}, {10, 2}, {8, 2}, {7, 2}, {5, 2}, {7, 2}},
         {{-24, 1, 8}, {-24, 1, 4}, {-26, 1, 4}, {-28, 1, 8}, {-29, 1, 8}},
         1},
    };
    return piezas;
}

inline uint32_t FramesCorchea(const TPieza& pieza) {
    return uint32_t(std::lround(60.0 * kFrecuencia / pieza.corcheasPorMinuto));
}

// Eighths a voice lasts; both voices of a piece last the same, a whole number of bars.
inline int CorcheasVoz(const std::vector<TNota>& voz) {
    int total = 0;
    for (const TNota& nota : voz) {
        total += nota.corcheas * nota.veces;
    }
    return total;
}

inline float Hercios(int semitonos) {
    return 440.0f * std::pow(2.0f, float(semitonos) / 12.0f);
}

// Rises from 0 at the start, falls to 0 at the end of a sound of d seconds.
inline float Envolvente(float t, float d) {
    return std::clamp(std::min(t / kAtaque, (d - t) / kRelajacion), 0.0f, 1.0f);
}

using sonidos_muestra::Parcial;

// A brass voice with a slight vibrato, fading as it is held.
inline float Trompa(float f, float t) {
    const float vibrato = f * (1.0f + 0.004f * Parcial(5.0f, t));
    return std::exp(-1.2f * t) * (Parcial(vibrato, t) + 0.5f * Parcial(2.0f * vibrato, t) +
                                  0.3f * Parcial(3.0f * vibrato, t) +
                                  0.15f * Parcial(4.0f * vibrato, t));
}

inline float Bajo(float f, float t) {
    return std::exp(-2.0f * t) * (Parcial(f, t) + 0.35f * Parcial(2.0f * f, t));
}

inline float Tambor(float t, sonidos_muestra::CRuido& ruido) {
    return 0.6f * ruido.Siguiente() * std::exp(-40.0f * t) +
           Parcial(70.0f, t) * std::exp(-14.0f * t);
}

// Adds a sound of the frames from the start frame on, shaped by the envelope.
template <class Onda>
void Sonar(std::vector<float>& pista, size_t inicio, uint32_t frames, float peso, Onda onda) {
    const float d = float(frames) / float(kFrecuencia);
    for (uint32_t i = 0; i < frames && inicio + i < pista.size(); ++i) {
        const float t = float(i) / float(kFrecuencia);
        pista[inicio + i] += peso * Envolvente(t, d) * onda(t);
    }
}

// Adds the voice's notes, one after another from the start.
template <class Timbre>
void Tocar(std::vector<float>& pista, const std::vector<TNota>& voz, uint32_t framesCorchea,
           float peso, Timbre timbre) {
    size_t inicio = 0;
    for (const TNota& nota : voz) {
        const uint32_t frames = framesCorchea * uint32_t(nota.corcheas);
        const float f = Hercios(nota.semitonos);
        for (int vez = 0; vez < nota.veces; ++vez, inicio += frames) {
            Sonar(pista, inicio, frames, peso, [&](float t) { return timbre(f, t); });
        }
    }
}

// The drum's strokes, evenly spaced over the whole piece.
inline void Redoblar(std::vector<float>& pista, const TPieza& pieza) {
    const uint32_t frames = FramesCorchea(pieza) * uint32_t(pieza.corcheasEntreGolpes);
    const int golpesCompas = kCorcheasCompas / pieza.corcheasEntreGolpes;
    sonidos_muestra::CRuido ruido;
    int golpe = 0;
    for (size_t inicio = 0; inicio < pista.size(); inicio += frames, ++golpe) {
        const float fuerza = golpe % golpesCompas == 0 ? 0.4f : 0.25f;
        Sonar(pista, inicio, frames, fuerza, [&](float t) { return Tambor(t, ruido); });
    }
}

// The piece's frames, scaled to 16 bits with room to spare.
inline std::vector<int16_t> Componer(const TPieza& pieza) {
    const uint32_t framesCorchea = FramesCorchea(pieza);
    std::vector<float> pista(size_t(framesCorchea) * size_t(CorcheasVoz(pieza.melodia)), 0.0f);
    Tocar(pista, pieza.melodia, framesCorchea, 0.5f, Trompa);
    Tocar(pista, pieza.bajo, framesCorchea, 0.35f, Bajo);
    Redoblar(pista, pieza);
    float pico = 1e-6f;
    for (float valor : pista) {
        pico = std::max(pico, std::abs(valor));
    }
    std::vector<int16_t> muestras;
    muestras.reserve(pista.size());
    for (float valor : pista) {
        muestras.push_back(int16_t(std::lround(valor / pico * 24000.0f)));
    }
    return muestras;
}

// Writes every tune into raiz/Music; false, with the reason, when the folder or a file cannot be
// written.
inline bool GenerarMusicaMuestra(const std::filesystem::path& raiz, std::string& error) {
    const std::filesystem::path carpeta = raiz / kCarpetaMusica;
    std::error_code codigo;
    std::filesystem::create_directories(carpeta, codigo);
    for (const TPieza& pieza : PiezasMuestra()) {
        const std::string bytes = sonidos_muestra::WavPcm(Componer(pieza), kFrecuencia, false);
        const std::filesystem::path ruta = carpeta / pieza.fichero;
        std::ofstream fichero(ruta, std::ios::binary | std::ios::trunc);
        if (!fichero.write(bytes.data(), std::streamsize(bytes.size())).flush()) {
            error = "no se pudo escribir " + ruta.string();
            return false;
        }
    }
    return true;
}

}  // namespace musica_muestra
