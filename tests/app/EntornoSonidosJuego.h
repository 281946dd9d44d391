#pragma once
// What the game sound tests share: the sound library and the program's files on one private
// data root, a sound device on a manual output that only the case mixes, the game's sound manager
// started on a definitions file of the case, message boxes kept instead of shown, and
// presentation's generator seeded.
#include <gtest/gtest.h>

#include <string>

#include "app/GestorSonidosJuego.h"
#include "base/SistemaFicheros.h"
#include "render/AleatorioPresentacion.h"
#include "sound/EntornoAuralis.h"
#include "sound/SoundChannel.h"
#include "tests/base/EscritorioPrueba.h"

namespace prueba {

// The text with CRLF line ends, as the definition files are written.
inline std::string Crlf(const std::string& texto) {
    std::string crlf;
    for (char c : texto) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

// A mono 16-bit sample of the given frames at 22,050 Hz, every frame the same value; with a loop
// over all of it when asked.
inline std::string WavMono(uint32_t frames, bool bucle = false, int16_t valor = 1000) {
    std::string datos;
    for (uint32_t f = 0; f < frames; ++f) {
        Poner16(datos, uint16_t(valor));
    }
    return WavPcm(1, 22050, 16, datos, 0, bucle ? frames - 1 : 0);
}

class EntornoSonidosJuego : public EntornoDispositivo {
protected:
    void SetUp() override {
        EntornoDispositivo::SetUp();
        raizAnterior = DarRaizDatos() != nullptr ? DarRaizDatos() : "";
        PonerRaizDatos(carpeta.Ruta().c_str());
        PonerSemillaAleatorioPresentacion(1);
    }
    void TearDown() override {
        gestor.End();
        PonerRaizDatos(raizAnterior.c_str());
        EntornoDispositivo::TearDown();
    }

    // Writes "Def\DefSonidos.dat" with the text (LF ends become CRLF).
    void EscribirDefiniciones(const std::string& texto) {
        Escribir("Def\\DefSonidos.dat", Crlf(texto));
    }
    // The definitions, then the manager started on the device.
    void Iniciar(const std::string& definiciones) {
        EscribirDefiniciones(definiciones);
        ASSERT_EQ(gestor.Init(dispositivo), 0);
    }

    // The voice of a play; null when it has none or the play is gone.
    CSoundChannel* Voz(uint32_t handle) const {
        const TSonidoActivo* sonido = gestor.BuscarPorHandle(handle);
        return sonido != nullptr && sonido->canal != nullptr ? sonido->canal->canal : nullptr;
    }
    // Mixes until the play's voice has played to its end.
    bool MezclarHastaElFin(uint32_t handle) {
        CSoundChannel* voz = Voz(handle);
        return voz != nullptr &&
               EsperarQue([&] { return voz->IsFinished(); }, [&] { Mezclar(512); });
    }
    void Actualizar(int pasos = 1) {
        for (int i = 0; i < pasos; ++i) {
            gestor.Actualizar(0);
        }
    }

    CEscritorioPrueba escritorio;
    CGestorSonidosJuego gestor;
    std::string raizAnterior;
};

}  // namespace prueba
