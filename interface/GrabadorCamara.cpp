/*
 * Turns camera states into text lines of a sequence file. GrabarPaso opens the file when none is
 * open and writes its heading, picks one of three step kinds from the camera's movement and the
 * siguiendo flag, then writes the line and flushes it. ultimoTiempoCam carries the time of one
 * call to the next, which needs it for a step's start and length.
 */
#include "interface/GrabadorCamara.h"

#include <charconv>
#include <cstring>
#include <string>

#include "base/Fichero.h"
#include "interface/Camara.h"

namespace {

// "%f" of the C library in the C locale, whatever the user's locale is.
std::string Numero(double valor) {
    char texto[64];
    const auto resultado =
        std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed, 6);
    // to_chars writes no terminator, so the text ends at resultado.ptr.
    return std::string(texto, resultado.ptr);
}

}  // namespace

CGrabadorCamara::~CGrabadorCamara() {
    Cerrar();
}

void CGrabadorCamara::Cerrar() {
    if (ficheroCam) {
        CerrarFichero(ficheroCam);
        // Null again, so a second call does nothing and a later GrabarPaso creates the file anew.
        ficheroCam = nullptr;
    }
}

int CGrabadorCamara::Escribir(const char* linea) {
    const size_t largo = std::strlen(linea);
    return ficheroCam->Escribir(linea, 1, largo) == largo && ficheroCam->Escribir("\r\n", 1, 2) == 2
               ? 0
               : 1;
}

int32_t CGrabadorCamara::GrabarPaso(const char* fichero, const CCamara& camara, uint32_t tick) {
    tiempoCam = int32_t(int64_t(tick) * kMsPorTick);
    if (!ficheroCam) {
        ficheroCam = fichero ? AbrirFichero(fichero, FICHERO_ESCRITURA_BINARIA) : nullptr;
        if (!ficheroCam) {
            ultimoTiempoCam = tiempoCam;
            return 1;
        }
        ultimoTiempoCam = tiempoCam = 0;
        siguiendo = false;
        if (Escribir("// .CAM") != 0 || ficheroCam->Vaciar() != 0) {
            return 1;
        }
    }
    const int32_t transcurrido = tiempoCam - ultimoTiempoCam;
    const std::string ahora = Numero(double(tiempoCam) / 1000.0);
    std::string linea;
    if (camara.movimiento == CAMARA_SIGUIENDO) {
        linea = ahora + " \tENGANCHAR_A_TROPA \t" + std::to_string(camara.DarEnteSeguido());
        siguiendo = true;
    } else if (siguiendo) {
        linea = ahora + " \tQUEDARSE_QUIETO";
        siguiendo = false;
    } else {
        // With the file open and calls at ticks 100 and 110, the step starts at 6.600000 and lasts
        // 0.660000.
        linea = Numero(double(ultimoTiempoCam) / 1000.0) + " \tIR_A_PUNTO      \t" +
                Numero(camara.puntoMira.x) + " \t" + Numero(camara.puntoMira.z) + " \t" +
                Numero(double(transcurrido) / 1000.0);
    }
    const int resultado = Escribir(linea.c_str()) != 0 || ficheroCam->Vaciar() != 0 ? 1 : 0;
    // Taken from the tick again, since tiempoCam was zeroed if this call created the file.
    ultimoTiempoCam = int32_t(int64_t(tick) * kMsPorTick);
    return resultado;
}
