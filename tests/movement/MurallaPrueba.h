#pragma once
// Fortress walls built by hand for the troop movement's tests: sections over a box of wall cells,
// their walkway joints joined end to end, and the accesses between a wall top and the ground.
#include <cstdint>

#include <gtest/gtest.h>

#include "base/Vector2D.h"
#include "map/AccesoMuralla.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "tests/map/MapaAscii.h"

namespace prueba {

// A section of that kind over the box (x0, z0)-(x1, z1), in no fortress yet.
inline CMuralla* NuevaMuralla(int32_t id, int32_t tipo, float x0, float z0, float x1, float z1) {
    auto* muralla = new CMuralla;
    muralla->id = id;
    muralla->tipo = tipo;
    muralla->esquinas[0] = CrearVector3(x0, 0.0f, z0);
    muralla->esquinas[1] = CrearVector3(x1, 0.0f, z0);
    muralla->esquinas[2] = CrearVector3(x1, 0.0f, z1);
    muralla->esquinas[3] = CrearVector3(x0, 0.0f, z1);
    return muralla;
}

// A section of the fortress over the box (x0, z0)-(x1, z1), its cells wall terrain.
inline CMuralla* SeccionMuralla(CFortaleza* fortaleza, CMapaLogico* mapa, int32_t id, float x0,
                                float z0, float x1, float z1, int32_t tipo = MURALLA_NORMAL) {
    CMuralla* muralla = NuevaMuralla(id, tipo, x0, z0, x1, z1);
    muralla->fortaleza = fortaleza;
    EXPECT_EQ(fortaleza->AnyadirMuralla(muralla), 0);
    const uint32_t palabra = PalabraDeCaracter('m');
    for (int z = static_cast<int>(z0); z < z1; z++) {
        for (int x = static_cast<int>(x0); x < x1; x++) {
            mapa->PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
        }
    }
    return muralla;
}

// A straight walkway joint of the section from one point to the other.
inline CSegmentoMuralla* UnionMuralla(CMuralla* muralla, const TVector2D& desde,
                                      const TVector2D& hasta) {
    auto* union_ = new CSegmentoMuralla;
    union_->PonerExtremos(desde, hasta);
    union_->muralla = muralla;
    EXPECT_EQ(muralla->AnyadirSegmento(union_), 0);
    return union_;
}

// Joins an end of one joint (A when xEnA, else B) to an end of the other, both ways.
inline void JuntarUniones(CSegmentoMuralla* x, bool xEnA, CSegmentoMuralla* y, bool yEnA) {
    (xEnA ? x->murallaEnA : x->murallaEnB) = y->muralla;
    (yEnA ? y->murallaEnA : y->murallaEnB) = x->muralla;
    EXPECT_EQ((xEnA ? x->segmentosEnA : x->segmentosEnB).Insertar(y, -1), 0);
    EXPECT_EQ((yEnA ? y->segmentosEnA : y->segmentosEnB).Insertar(x, -1), 0);
}

// An access of the section from the wall top down to the ground point, with its directions.
inline TAccesoMuralla* AccesoMuralla(CMuralla* muralla, const TVector2D& arriba,
                                     const TVector2D& abajo, int32_t tipo = 0) {
    auto* acceso = new TAccesoMuralla;
    acceso->muralla = muralla;
    acceso->tipo = tipo;
    acceso->PonerPuntosUnitarios(arriba, abajo);
    EXPECT_EQ(muralla->AnyadirAcceso(acceso), 0);
    return acceso;
}

}  // namespace prueba
