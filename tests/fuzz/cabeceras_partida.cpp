// Arbitrary bytes as a saved game and as a recorded sequence, read as the file browser lists them:
// the header of each and the saved game's preview. No reader may crash, trip a sanitizer, leak or
// allocate by an unchecked count; a header read whole holds terminated texts, and a preview that
// is refused is all zero.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fuzz/PartidaFuzz.h"

namespace {

// The sample battle saved near its end, and its recording.
void GuardarSemillas(const char* carpeta) {
    fuzz::JugarBatallaMuestra({200}, [&](CModoAplicacionJuego& modo) {
        const std::string ruta = std::string(carpeta) + "/batalla_final.gam";
        fuzz::Exigir(modo.DarGrabadorReproductor()->GuardarPartida(ruta.c_str()) == 0,
                     "a seed does not save");
    });
    fuzz::EscribirSemilla(carpeta, "batalla.sec", fuzz::SecuenciaBatallaMuestra());
}

template <size_t N>
bool Terminado(const char (&texto)[N]) {
    return std::memchr(texto, 0, N) != nullptr;
}

template <size_t N>
bool Terminado(const char16_t (&texto)[N]) {
    return std::char_traits<char16_t>::find(texto, N, u'\0') != nullptr;
}

void ComprobarCabecera(const TCabeceraPartida& cabecera) {
    bool terminados = Terminado(cabecera.ficheroMision) && Terminado(cabecera.nombreMision) &&
                      Terminado(cabecera.escenario) && Terminado(cabecera.fecha) &&
                      Terminado(cabecera.hora);
    for (const TNombreJugadorPartida& jugador : cabecera.jugadores) {
        terminados = terminados && Terminado(jugador.nombre);
    }
    for (const TObjetivoPartida& objetivo : cabecera.objetivos) {
        terminados = terminados && Terminado(objetivo.texto);
    }
    fuzz::Exigir(terminados, "a header read whole holds an unterminated text");
}

// The bytes under the name the browser reads with that extension; true when written.
bool Escribir(const std::string& ruta, const uint8_t* datos, size_t tamano) {
    std::ofstream salida(ruta, std::ios::binary);
    salida.write(reinterpret_cast<const char*>(datos), std::streamsize(tamano));
    return salida.good();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::IniciarPartidaFuzz(GuardarSemillas);
    const std::string raiz = "/tmp/varnholt_fuzz_" + std::to_string(::getpid()) + "_cabecera";
    const std::string partida = raiz + ".gam";
    const std::string secuencia = raiz + ".sec";
    if (Escribir(partida, datos, tamano) && Escribir(secuencia, datos, tamano)) {
        CGrabadorReproductor lector;
        fuzz::Exigir(lector.Init(nullptr, nullptr) == 0, "the browser's reader does not start");
        TCabeceraPartida cabecera;
        if (lector.LeerCabeceraPartida(partida.c_str(), &cabecera) == 0) {
            ComprobarCabecera(cabecera);
        }
        TCabeceraPartida deSecuencia;
        if (lector.LeerCabeceraSecuencia(secuencia.c_str(), &deSecuencia) == 0) {
            ComprobarCabecera(deSecuencia);
        }
        lector.End();
        std::vector<uint8_t> pixeles(size_t(kBytesMiniatura), 0xAB);
        if (LeerMiniaturaPartida(partida.c_str(), pixeles.data()) != 0) {
            fuzz::Exigir(std::all_of(pixeles.begin(), pixeles.end(), [](uint8_t b) { return b == 0; }),
                         "a refused preview is not blank");
        }
    }
    std::remove(partida.c_str());
    std::remove(secuencia.c_str());
    return 0;
}
