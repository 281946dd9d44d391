#pragma once
// The world the tests of the AI map data share: a 64 x 64 logic map of plain ground with three
// villages, whose path planners are built. Free of the test framework, so the fuzz targets load
// over it too.
#include <cstdint>

#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "map/GestorCaminos.h"
#include "map/MapaLogico.h"
#include "structures/Pueblo.h"
#include "structures/TorreDefensa.h"
#include "world/Mundo.h"
#include "tests/orders/SemillaPartida.h"

namespace prueba {

constexpr int kLadoMapaPueblos = 64;

// The villages' positions, in the map's village order.
constexpr TVector2D kPosicionesPueblos[] = {{10.0f, 12.0f}, {40.0f, 30.0f}, {20.0f, 50.0f}};

// A standing village (of the class given) of the world at the point, in the map's village list;
// null when it cannot be made.
template <class TPueblo = CPueblo>
TPueblo* AnyadirPueblo(CMundo* mundo, const TVector2D& punto) {
    auto* pueblo = new TPueblo;
    if (pueblo->Init(mundo) != 0) {
        delete pueblo;
        return nullptr;
    }
    pueblo->PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
    pueblo->PonerCentro(punto);
    pueblo->PonerVida(100);
    if (mundo->DarMapa().AnyadirPueblo(pueblo) <= 0) {
        delete pueblo;
        return nullptr;
    }
    return pueblo;
}

// A defence tower of the sample definition at the point, on the map's lists; null when it
// cannot be made.
inline CTorreDefensa* AnyadirTorre(CMundo* mundo, const TVector2D& punto) {
    auto* torre = new CTorreDefensa;
    if (torre->Init(CrearVector3(punto.x, 0.0f, punto.z), 0.0f, "TORRE_DEFENSA", "", mundo,
                    false) != 0) {
        delete torre;
        return nullptr;
    }
    if (mundo->DarMapa().AnyadirTorreDefensa(torre) <= 0) {
        delete torre;
        return nullptr;
    }
    return torre;
}

// Resets the world onto the map with its villages and planners. 0, or 1 when a step fails.
inline int PrepararMundoPueblos(CMundo* mundo) {
    prueba::SembrarPartida();
    if (mundo->Reiniciar() != 0 ||
        mundo->DarMapa().Init(mundo, kLadoMapaPueblos, kLadoMapaPueblos) != 0) {
        return 1;
    }
    for (const TVector2D& posicion : kPosicionesPueblos) {
        if (!AnyadirPueblo(mundo, posicion)) {
            return 1;
        }
    }
    return mundo->DarGestorCaminos().Init(&mundo->DarMapa());
}

// The village's record in the world's mission AI data, made as for a village the data file
// lacks, with its triples and point lists emptied for the test to fill; null without one.
inline TDatosIAPueblo* RegistroIAVacio(CMundo* mundo, const CPueblo* pueblo) {
    CDatosIAMision* datosIA = mundo->DarDatosIA();
    CDatosIAMapa* datosMapa = datosIA ? datosIA->DarDatosMapa() : nullptr;
    if (!datosMapa) {
        return nullptr;
    }
    datosMapa->CompletarPueblos("");
    for (const auto* nodo = datosMapa->DarPueblos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        TDatosIAPueblo* datos = nodo->elemento;
        if (datos->idPueblo == pueblo->DarHandle()) {
            for (auto& ternas : datos->ternas) {
                ternas.clear();
            }
            for (auto& puntos : datos->puntos) {
                puntos.clear();
            }
            return datos;
        }
    }
    return nullptr;
}

}  // namespace prueba
