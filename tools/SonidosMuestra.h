#pragma once
// The sample data tree's sounds, made from nothing: every sample that "Def\DefSonidos.dat" names
// is synthesised here and written as a RIFF WAVE file into "Sound" (22,050 Hz) and "SoundLQ"
// (the same sound at half the rate) under a data root. Mono 16-bit PCM, the forest ambience with a
// "smpl" loop over the whole sound, the horn as IMA ADPCM. The same root always gets the same
// bytes: the noise comes from a generator of its own.
//
// Header only, so the generator program and the tests that need the files share it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sonidos_muestra {

constexpr uint32_t kFrecuenciaAlta = 22050;
constexpr uint32_t kFrecuenciaBaja = kFrecuenciaAlta / 2;
constexpr uint16_t kFormatoPcm = 1;
constexpr uint16_t kFormatoImaAdpcm = 17;
// Bytes of an IMA ADPCM block: a 4-byte header and 252 bytes of nibbles, 505 samples.
constexpr uint16_t kBloqueAdpcm = 256;
constexpr uint32_t kMuestrasBloqueAdpcm = 2 * (kBloqueAdpcm - 4) + 1;
constexpr float kPi = 3.14159265f;

enum class TForma { Metal, Silbido, Voz, Ambiente, Cuerno, Clic };

struct TSonidoMuestra {
    const char* fichero;
    TForma forma;
    float segundos;
    float tono;  // Hz of the sound's main partial
    bool bucle;  // a "smpl" loop over the whole sound
    bool adpcm;
};

// The voice files: per people ("r", "g", "e") one file per template letter (move, run, attack,
// attack with Ctrl, acknowledge, selected), the refusal and the map notice's call, then the chat,
// interface and announcer cues by their own id. Each voice a little higher than the one before.
inline const std::vector<std::string>& FicherosVoces() {
    static const std::vector<std::string> ficheros = [] {
        std::vector<std::string> lista;
        for (const char* pueblo : {"r", "g", "e"}) {
            for (const char* plantilla : {"m", "r", "a", "t", "g", "s"}) {
                lista.push_back(std::string("voz_") + pueblo + "_" + plantilla + ".wav");
            }
        }
        for (const char* id : {"no", "aviso_mapa", "iasg", "iaal", "iaen", "iinm", "iino", "iamh",
                               "iamp", "iamt", "iama", "iamc", "iame", "iase", "iaso", "iasc",
                               "iasf", "iasm", "iawv", "iawd", "iawn", "iawb", "iawa", "iawe",
                               "iawt", "iawp", "iaie", "iaic", "iaij", "iaca", "iacp", "iach",
                               "iacn", "iacm"}) {
            lista.push_back(std::string("voz_") + id + ".wav");
        }
        return lista;
    }();
    return ficheros;
}

// Every file the sample definitions name.
inline const std::vector<TSonidoMuestra>& SonidosMuestra() {
    static const std::vector<TSonidoMuestra> sonidos = [] {
        std::vector<TSonidoMuestra> lista = {
        {"espada1.wav", TForma::Metal, 0.35f, 1200.0f, false, false},
        {"espada2.wav", TForma::Metal, 0.30f, 1450.0f, false, false},
        {"espada3.wav", TForma::Metal, 0.40f, 1010.0f, false, false},
        {"flecha.wav", TForma::Silbido, 0.25f, 900.0f, false, false},
        {"si_senyor1.wav", TForma::Voz, 0.60f, 140.0f, false, false},
        {"si_senyor2.wav", TForma::Voz, 0.50f, 165.0f, false, false},
        {"bosque.wav", TForma::Ambiente, 2.00f, 2800.0f, true, false},
        {"cuerno.wav", TForma::Cuerno, 0.80f, 220.0f, false, true},
        {"clic.wav", TForma::Clic, 0.03f, 2000.0f, false, false},
        {"clic_menu.wav", TForma::Clic, 0.05f, 1200.0f, false, false},
        {"aullido.wav", TForma::Cuerno, 1.20f, 440.0f, false, false},
        };
        float tono = 120.0f;
        for (const std::string& fichero : FicherosVoces()) {
            lista.push_back({fichero.c_str(), TForma::Voz, 0.30f, tono, false, false});
            tono += 2.5f;
        }
        return lista;
    }();
    return sonidos;
}

// A small linear congruential generator: the same noise on every machine.
class CRuido {
public:
    float Siguiente() {
        estado = estado * 1664525u + 1013904223u;
        return float(estado >> 8) / float(1u << 23) - 1.0f;
    }

private:
    uint32_t estado = 12345u;
};

inline float Parcial(float hz, float t) {
    return std::sin(2.0f * kPi * hz * t);
}

// The value of one frame at time t of a sound lasting d seconds, before scaling.
inline float Valor(const TSonidoMuestra& s, float t, float d, CRuido& ruido) {
    const float f = s.tono;
    switch (s.forma) {
    case TForma::Metal:
        return std::exp(-9.0f * t) * (Parcial(f, t) + 0.6f * Parcial(2.76f * f, t) +
                                      0.4f * Parcial(5.40f * f, t) + 0.3f * ruido.Siguiente() *
                                                                         std::exp(-60.0f * t));
    case TForma::Silbido:
        return std::sin(kPi * t / d) *
               (0.7f * ruido.Siguiente() + 0.3f * Parcial(f + 600.0f * t, t));
    case TForma::Voz: {
        const float silabas = std::abs(std::sin(2.0f * kPi * t / d));
        const float vibrato = f * (1.0f + 0.02f * Parcial(5.0f, t));
        return silabas * (Parcial(vibrato, t) + 0.5f * Parcial(2.0f * vibrato, t) +
                          0.3f * Parcial(3.0f * vibrato, t) + 0.2f * Parcial(5.0f * vibrato, t));
    }
    case TForma::Ambiente: {
        const float trino = std::fmod(t, 0.7f) < 0.12f ? Parcial(f + 900.0f * std::fmod(t, 0.7f), t)
                                                        : 0.0f;
        return 0.5f * ruido.Siguiente() + 0.3f * trino;
    }
    case TForma::Cuerno: {
        const float envolvente = std::min(t / 0.08f, 1.0f) * std::min((d - t) / 0.15f, 1.0f);
        return envolvente * (Parcial(f, t) + 0.5f * Parcial(2.0f * f, t) +
                             0.25f * Parcial(3.0f * f, t));
    }
    case TForma::Clic: return std::exp(-120.0f * t) * Parcial(f, t);
    }
    return 0.0f;
}

// The sound's frames at the rate, scaled to 16 bits with room to spare.
inline std::vector<int16_t> Sintetizar(const TSonidoMuestra& sonido, uint32_t frecuencia) {
    const uint32_t frames = uint32_t(sonido.segundos * float(frecuencia));
    std::vector<float> valores(frames);
    CRuido ruido;
    float pico = 1e-6f;
    for (uint32_t i = 0; i < frames; ++i) {
        valores[i] = Valor(sonido, float(i) / float(frecuencia), sonido.segundos, ruido);
        pico = std::max(pico, std::abs(valores[i]));
    }
    std::vector<int16_t> muestras(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        muestras[i] = int16_t(std::lround(valores[i] / pico * 24000.0f));
    }
    return muestras;
}

inline void Poner16(std::string& bytes, uint32_t valor) {
    bytes += char(valor & 0xFF);
    bytes += char((valor >> 8) & 0xFF);
}

inline void Poner32(std::string& bytes, uint32_t valor) {
    Poner16(bytes, valor & 0xFFFF);
    Poner16(bytes, valor >> 16);
}

inline std::string Chunk(const char* identificador, const std::string& datos) {
    std::string bytes(identificador, 4);
    Poner32(bytes, uint32_t(datos.size()));
    bytes += datos;
    if (datos.size() % 2 == 1) {
        bytes += '\0';
    }
    return bytes;
}

inline std::string Riff(const std::string& chunks) {
    std::string bytes = "RIFF";
    Poner32(bytes, uint32_t(chunks.size() + 4));
    return bytes + "WAVE" + chunks;
}

inline std::string Formato(uint16_t etiqueta, uint32_t frecuencia, uint32_t bytesPorSegundo,
                           uint16_t alineacion, uint16_t bits) {
    std::string datos;
    Poner16(datos, etiqueta);
    Poner16(datos, 1);  // mono
    Poner32(datos, frecuencia);
    Poner32(datos, bytesPorSegundo);
    Poner16(datos, alineacion);
    Poner16(datos, bits);
    if (etiqueta == kFormatoImaAdpcm) {
        Poner16(datos, 2);
        Poner16(datos, kMuestrasBloqueAdpcm);
    }
    return Chunk("fmt ", datos);
}

// "smpl": the 36-byte header counting one loop, then the loop from the first to the last frame.
inline std::string BucleCompleto(uint32_t frames) {
    std::string datos;
    for (int i = 0; i < 7; ++i) {
        Poner32(datos, 0);
    }
    Poner32(datos, 1);
    Poner32(datos, 0);
    Poner32(datos, 0);  // cue point id
    Poner32(datos, 0);  // forward loop
    Poner32(datos, 0);
    Poner32(datos, frames - 1);
    Poner32(datos, 0);
    Poner32(datos, 0);  // endless
    return Chunk("smpl", datos);
}

inline std::string WavPcm(const std::vector<int16_t>& muestras, uint32_t frecuencia, bool bucle) {
    std::string datos;
    for (int16_t m : muestras) {
        Poner16(datos, uint16_t(m));
    }
    std::string chunks = Formato(kFormatoPcm, frecuencia, 2 * frecuencia, 2, 16) +
                         Chunk("data", datos);
    if (bucle) {
        chunks += BucleCompleto(uint32_t(muestras.size()));
    }
    return Riff(chunks);
}

// The IMA ADPCM encoder, kept in step with the decoder's own arithmetic.
class CCodificadorAdpcm {
public:
    uint8_t Codificar(int16_t muestra) {
        const int32_t paso = kPasos[indice];
        int32_t diferencia = int32_t(muestra) - prediccion;
        uint8_t nibble = 0;
        if (diferencia < 0) {
            nibble = 8;
            diferencia = -diferencia;
        }
        int32_t umbral = paso;
        for (uint8_t bit = 4; bit != 0; bit >>= 1, umbral >>= 1) {
            if (diferencia >= umbral) {
                nibble |= bit;
                diferencia -= umbral;
            }
        }
        Decodificar(nibble);
        return nibble;
    }
    void Cabecera(std::string& bytes, int16_t muestra) {
        prediccion = muestra;
        Poner16(bytes, uint16_t(muestra));
        bytes += char(indice);
        bytes += '\0';
    }

private:
    void Decodificar(uint8_t nibble) {
        const int32_t paso = kPasos[indice];
        int32_t diferencia = paso >> 3;
        diferencia += (nibble & 4) ? paso : 0;
        diferencia += (nibble & 2) ? paso >> 1 : 0;
        diferencia += (nibble & 1) ? paso >> 2 : 0;
        prediccion = std::clamp(prediccion + ((nibble & 8) ? -diferencia : diferencia),
                                int32_t(INT16_MIN), int32_t(INT16_MAX));
        indice = std::clamp(indice + kIndices[nibble & 7], 0, 88);
    }

    static constexpr int32_t kPasos[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static constexpr int32_t kIndices[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

    int32_t prediccion = 0;
    int32_t indice = 0;
};

// Whole blocks of 505 samples; the last one is filled up with silence. "fact" counts the
// samples of the sound itself.
inline std::string WavAdpcm(const std::vector<int16_t>& muestras, uint32_t frecuencia) {
    CCodificadorAdpcm codificador;
    std::string datos;
    const size_t total = muestras.size();
    const auto muestra = [&](size_t i) { return i < total ? muestras[i] : int16_t(0); };
    for (size_t inicio = 0; inicio < total; inicio += kMuestrasBloqueAdpcm) {
        codificador.Cabecera(datos, muestra(inicio));
        for (size_t i = inicio + 1; i < inicio + kMuestrasBloqueAdpcm; i += 2) {
            const uint8_t bajo = codificador.Codificar(muestra(i));
            const uint8_t alto = codificador.Codificar(muestra(i + 1));
            datos += char(bajo | (alto << 4));
        }
    }
    std::string fact;
    Poner32(fact, uint32_t(total));
    const uint32_t bytesPorSegundo = frecuencia * kBloqueAdpcm / kMuestrasBloqueAdpcm;
    return Riff(Formato(kFormatoImaAdpcm, frecuencia, bytesPorSegundo, kBloqueAdpcm, 4) +
                Chunk("fact", fact) + Chunk("data", datos));
}

inline std::string Wav(const TSonidoMuestra& sonido, uint32_t frecuencia) {
    const std::vector<int16_t> muestras = Sintetizar(sonido, frecuencia);
    return sonido.adpcm ? WavAdpcm(muestras, frecuencia)
                        : WavPcm(muestras, frecuencia, sonido.bucle);
}

// Writes every sample into raiz/Sound and raiz/SoundLQ; false, with the reason, when a folder
// or a file cannot be written.
inline bool GenerarSonidosMuestra(const std::filesystem::path& raiz, std::string& error) {
    const struct {
        const char* carpeta;
        uint32_t frecuencia;
    } kCalidades[] = {{"Sound", kFrecuenciaAlta}, {"SoundLQ", kFrecuenciaBaja}};
    for (const auto& calidad : kCalidades) {
        const std::filesystem::path carpeta = raiz / calidad.carpeta;
        std::error_code codigo;
        std::filesystem::create_directories(carpeta, codigo);
        for (const TSonidoMuestra& sonido : SonidosMuestra()) {
            const std::string bytes = Wav(sonido, calidad.frecuencia);
            std::ofstream fichero(carpeta / sonido.fichero, std::ios::binary | std::ios::trunc);
            fichero.write(bytes.data(), std::streamsize(bytes.size()));
            if (!fichero.flush()) {
                error = "no se pudo escribir " + (carpeta / sonido.fichero).string();
                return false;
            }
        }
    }
    return true;
}

}  // namespace sonidos_muestra
