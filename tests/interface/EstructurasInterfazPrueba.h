#pragma once
// Structures the interface tests stand in their small worlds: a village without buildings and a
// defence tower whose owner is the side of the troop it holds.
#include <gtest/gtest.h>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/DefPueblo.h"
#include "defs/Definiciones.h"
#include "interface/InterfazJuego.h"
#include "map/MapaLogico.h"
#include "structures/OcupacionTorreDefensa.h"
#include "structures/Pueblo.h"
#include "structures/TorreDefensa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace prueba {

// A structure definition of that name and kind, on the definitions' list; the name is its text
// key too.
inline TDefEstructura* DefinicionEstructura(const char* nombre, const char* tipo) {
    auto* definicion = CrearDefinicion<TDefEstructura>();
    EXPECT_EQ(definicion->PonerValoresPorDefecto(), 0);
    CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
    CopiarTextoCortado(definicion->nombreTraducible, sizeof definicion->nombreTraducible, nombre);
    definicion->tipo = InternarNombre(tipo);
    definicion->vida = 1000;
    DarListaDefEstructuras()->Anyadir(definicion);
    return definicion;
}

// A village "ALDEA" of the people "GALO" at the point, on the map's lists.
inline CPueblo* PuebloPrueba(CMundo& mundo, float x, float z) {
    DefinicionEstructura("ALDEA", "PUEBLO");
    auto* definicion = CrearDefinicion<TDefPueblo>();
    CopiarTextoCortado(definicion->tipo, sizeof definicion->tipo, "GALO");
    DarListaDefPueblos()->Anyadir(definicion);
    auto* pueblo = new CPueblo;
    EXPECT_EQ(pueblo->Init(CrearVector3(x, 0.0f, z), 0.0f, "ALDEA", "Aldea", &mundo, -1, -1, -1,
                           nullptr, "GALO"),
              0);
    EXPECT_GT(mundo.DarMapa().AnyadirPueblo(pueblo), 0);
    return pueblo;
}

// A tower "TORRE" of two places at the point, on the map's lists, holding the troop.
inline CTorreDefensa* TorrePrueba(CMundo& mundo, float x, float z, CTropa* dentro) {
    TDefEstructura* definicion = DefinicionEstructura("TORRE", "TORRE_DEFENSA");
    definicion->capacidadCarga = 1;
    definicion->maxTropas = 2;
    for (TParFloat plaza : {TParFloat{-0.5f, 0.0f}, TParFloat{0.5f, 0.0f}}) {
        EXPECT_EQ(definicion->posiciones.Insertar(plaza, -1), 0);
    }
    auto* torre = new CTorreDefensa;
    EXPECT_EQ(torre->Init(CrearVector3(x, 0.0f, z), 0.0f, "TORRE", "torre", &mundo, true), 0);
    EXPECT_GT(mundo.DarMapa().AnyadirTorreDefensa(torre), 0);
    COcupacionTorreDefensa* ocupacion = torre->DarOcupacionTorre();
    ocupacion->PonerIdEmbarcando(dentro->DarHandle());
    ocupacion->MeterTropa(dentro, false);
    ocupacion->RetenerContenedor(false);
    return torre;
}

// The structure among the interface's references, so that it may be selected.
inline void RegistrarEnInterfaz(CInterfazJuego& interfaz, const CEstructura* estructura) {
    if (interfaz.BuscarRef(estructura->DarHandle(), REF_ESTRUCTURA) == nullptr) {
        interfaz.RegistrarEnte(estructura->DarHandle(), TIPO_EA, 0);
    }
}

}  // namespace prueba
