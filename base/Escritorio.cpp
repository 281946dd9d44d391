/*
 * Holds the desktop that the base library talks to and the headless answers used when none is
 * installed. DarEscritorio picks between the two at every call, so an installation takes effect
 * for the next query. The headless methods never wait, which lets a run without a screen go on.
 */
#include "base/Escritorio.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

constexpr int kAnchoPantallaSinEscritorio = 1024;
constexpr int kAltoPantallaSinEscritorio = 768;

CEscritorio g_sinEscritorio;
// Not owned. Being atomic, it can be replaced while another thread asks for the desktop.
std::atomic<CEscritorio*> g_escritorio{nullptr};

const char* NombreRespuesta(TRespuestaCaja respuesta) {
    switch (respuesta) {
        case TRespuestaCaja::Aceptar:
            return "OK";
        case TRespuestaCaja::Si:
            return "Yes";
        case TRespuestaCaja::No:
            return "No";
        case TRespuestaCaja::Cancelar:
            return "Cancel";
        case TRespuestaCaja::SinMostrar:
            break;
    }
    return "";
}

}  // namespace

TRespuestaCaja CEscritorio::MostrarCaja(const TCajaMensaje& caja) {
    // The first button is only printed, for example "[Yes]" for a yes/no box; the caller gets
    // SinMostrar and can tell that nobody answered.
    const TRespuestaCaja respuesta =
        caja.botones == TBotonesCaja::Aceptar ? TRespuestaCaja::Aceptar : TRespuestaCaja::Si;
    std::fprintf(stderr, "%s: %s [%s]\n", caja.titulo.c_str(), caja.texto.c_str(),
                 NombreRespuesta(respuesta));
    return TRespuestaCaja::SinMostrar;
}

void CEscritorio::Pitar() {
    // Keeps the bell character out of a redirected log.
    if (isatty(STDERR_FILENO)) std::fputc('\a', stderr);
}

std::unique_ptr<CEscritorio::CCursor> CEscritorio::MostrarCursorEspera() { return nullptr; }

bool CEscritorio::EsperarMensaje() { return false; }

bool CEscritorio::TeclaPulsada(uint32_t) { return false; }

void CEscritorio::TamanoPantalla(int& ancho, int& alto) {
    ancho = kAnchoPantallaSinEscritorio;
    alto = kAltoPantallaSinEscritorio;
}

void InstalarEscritorio(CEscritorio* escritorio) { g_escritorio = escritorio; }

CEscritorio& DarEscritorio() {
    // Read once into a local, so the null test and the use see the same pointer even if another
    // thread installs a desktop in between.
    CEscritorio* escritorio = g_escritorio;
    return escritorio ? *escritorio : g_sinEscritorio;
}
