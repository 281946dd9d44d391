#pragma once
// What the defence tower tests share: the structures world with Roma and Galia, the tower of the
// test's definition "TORRE" standing at (16, 16), and a troop put aboard as the boarding action
// leaves it.
#include <gtest/gtest.h>

#include "defs/DefArma.h"
#include "structures/OcupacionTorreDefensa.h"
#include "structures/TorreDefensa.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Tropa.h"

namespace prueba {

inline const TVector2D kTorre = {16.0f, 16.0f};

class TorreDefensaPrueba : public EstructurasPrueba {
protected:
    // Once the test has made the definition "TORRE".
    void LevantarTorre() {
        roma = mundo.DarCivilizaciones()[0];
        galia = mundo.DarCivilizaciones()[1];
        torre = new CTorreDefensa;
        ASSERT_EQ(torre->Init(CrearVector3(kTorre.x, 0.0f, kTorre.z), 1.0f, "TORRE", "torre",
                              &mundo, true),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirTorreDefensa(torre), 0);
        ocupacion = torre->DarOcupacionTorre();
        ASSERT_NE(ocupacion, nullptr);
    }
    // The troop boards as the boarding action leaves it: let in and put in.
    void Meter(CTropa* tropa) {
        ASSERT_TRUE(ocupacion->PuedeEntrar(tropa));
        ocupacion->PonerIdEmbarcando(tropa->DarHandle());
        ocupacion->MeterTropa(tropa, false);
        ocupacion->RetenerContenedor(false);
    }

    CDefinicionesTropaPrueba formaciones;  // before SetUp, which starts the definitions afresh
    TDefArma espada;
    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    CTorreDefensa* torre = nullptr;  // owned by the map
    COcupacionTorreDefensa* ocupacion = nullptr;
};

}  // namespace prueba
