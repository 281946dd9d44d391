#include "troops/CerebroTropa.h"

#include "movement/Direccion.h"

namespace {

// Two patrol points within this on each axis are one point.
constexpr float kMismoPuntoPatrulla = 0.001f;

}  // namespace

int CCerebroTropa::Init(CTropa* nuevaTropa) {
    tropa = nuevaTropa;
    flags = CEREBRO_DEFENSIVO;
    numDestinos = 0;
    TerminarPatrulla();
    siguiendoRuta = 0;
    ultimaInterrupcion = 0;
    nEsperaPausa = 0;
    return CCerebro::Init();
}

uint32_t CCerebroTropa::PonerActitudOfensiva(bool valor) {
    flags = valor ? (flags & ~CEREBRO_DEFENSIVO) | CEREBRO_OFENSIVO : flags & ~CEREBRO_OFENSIVO;
    return flags;
}

uint32_t CCerebroTropa::PonerActitudDefensiva(bool valor) {
    flags = valor ? (flags & ~CEREBRO_OFENSIVO) | CEREBRO_DEFENSIVO : flags & ~CEREBRO_DEFENSIVO;
    return flags;
}

void CCerebroTropa::PonerSinEnfrentamiento(bool valor) {
    flags = valor ? flags | CEREBRO_SIN_ENFRENTAMIENTO : flags & ~CEREBRO_SIN_ENFRENTAMIENTO;
}

void CCerebroTropa::GuardarDestino(const TVector2D& punto, int32_t idMuralla) {
    destino = punto;
    murallaDestino = idMuralla;
    numDestinos = 1;
}

void CCerebroTropa::AnyadirDestino(const TVector2D& punto, int32_t idMuralla) {
    destino = punto;
    murallaDestino = idMuralla;
    numDestinos++;
}

void CCerebroTropa::IniciarPatrulla(const TVector2D& punto, int32_t idMuralla) {
    TerminarPatrulla();
    patrullando = 1;
    AnyadirPuntoPatrulla(punto, idMuralla);
}

void CCerebroTropa::TerminarPatrulla() {
    patrullando = 0;
    puntosPatrulla.Vaciar();
}

void CCerebroTropa::AnyadirPuntoPatrulla(const TVector2D& punto, int32_t idMuralla) {
    for (auto* nodo = puntosPatrulla.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (MismoPunto(nodo->elemento.punto, punto, kMismoPuntoPatrulla)) {
            return;
        }
    }
    (void)puntosPatrulla.Anyadir(TPuntoPatrulla{punto, idMuralla});
}

void CCerebroTropa::QuitarPuntoPatrulla(const TVector2D& punto) {
    for (auto* nodo = puntosPatrulla.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (MismoPunto(nodo->elemento.punto, punto, kMismoPuntoPatrulla)) {
            puntosPatrulla.QuitarNodo(nodo);
            return;
        }
    }
}

void CCerebroTropa::MantenerPunto(const TVector2D& punto, int32_t idMuralla) {
    flags |= CEREBRO_MANTENER_PUNTO;
    puntoMantenido = punto;
    murallaMantenida = idMuralla;
}

void CCerebroTropa::InterrumpirRuta(int32_t valor) {
    siguiendoRuta = 0;
    ultimaInterrupcion = valor;
}
