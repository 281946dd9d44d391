#pragma once
// Small helpers the troop brain's source files share: its point vectors, and what it asks of its
// troop and the world in many places.
#include <cmath>

#include "base/Vector2D.h"
#include "base/VectorDinamico.h"
#include "combat/ComportamientoTropa.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace cerebro_tropa {

// A destination and the point told match within this on each axis.
constexpr float kMismoPunto = 1e-6f;
// Troop flag: the troop answers no alarm, chooses no target, and is a target only for some.
constexpr uint32_t kTropaSinAlarma = 0x200000;

inline bool Coincide(const TPuntoCerebro* p, const TVector2D& punto, int32_t idMuralla) {
    return std::fabs(p->x - punto.x) <= kMismoPunto && std::fabs(p->z - punto.z) <= kMismoPunto &&
           p->idMuralla == idMuralla;
}

inline TVector2D Punto(const TPuntoCerebro& p) { return CrearVector2D(p.x, p.z); }

inline void LiberarPuntos(CVectorDinamico<TPuntoCerebro*>* puntos) {
    for (int i = 0; i < puntos->DarNumElementos(); i++) {
        delete (*puntos)[i];
    }
    puntos->End();
}

// Appends a new point; the new count, or -1 without memory.
inline int AnyadirPunto(CVectorDinamico<TPuntoCerebro*>* puntos, const TVector2D& punto,
                        int32_t idMuralla) {
    auto* nuevo = new TPuntoCerebro{punto.x, punto.z, idMuralla};
    if (puntos->Insertar(nuevo, -1) != 0) {
        delete nuevo;
        return -1;
    }
    return puntos->DarNumElementos();
}

inline void QuitarPunto(CVectorDinamico<TPuntoCerebro*>* puntos, int indice) {
    delete (*puntos)[indice];
    (void)puntos->QuitarEn(indice);
}

inline bool EstaEnCombate(const CTropa* tropa) {
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    return comportamiento && comportamiento->EstaEnCombate();
}

inline bool EnMuralla(const CTropa* tropa) {
    return tropa->DarMovimiento() && tropa->DarMovimiento()->DarMuralla();
}

// The wall section under the troop, -1 on the ground.
inline int32_t MurallaBajo(const CTropa* tropa) {
    return tropa->DarMovimiento() ? tropa->DarMovimiento()->DarIdMuralla() : -1;
}

// Passable for the troop's movement masks.
inline bool Transitable(const CTropa* tropa, const TVector2D& punto) {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    return tropa->DarMapa() && movimiento &&
           tropa->DarMapa()->EsPuntoTransitable(punto, movimiento->DarMascaraCasillas(),
                                                movimiento->DarMascaraTerrenos(), false);
}

inline CEnte* BuscarEnte(const CTropa* tropa, int32_t id) {
    CMundo* mundo = tropa->DarMundo();
    return mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

inline CTropa* BuscarTropa(const CTropa* tropa, int32_t id) {
    CEnte* ente = BuscarEnte(tropa, id);
    return ente ? ente->ComoTropa() : nullptr;
}

inline float Distancia2(const TVector2D& a, const TVector2D& b) {
    return a.Diferencia(b).ModuloCuadrado();
}

}  // namespace cerebro_tropa
