// What a soldier and a troop are given by their unit type's base, and the factories that re-create
// behaviours, soldier bodies and soldier controllers from their saved numbers.
#include <memory>

#include <gtest/gtest.h>

#include "combat/ControlUnidad.h"
#include "combat/FabricaComportamientos.h"
#include "defs/DefUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/bodies/FabricaCuerpos.h"
#include "world/NombresInternos.h"

namespace {

// The flag leaves the body alone: MEDICO keeps 22 with and without it. For the behaviour it
// matters only where the name decides nothing, so MEDICO goes from 17 to 29 while
// CABALLERIA_ARQUERA stays at 18.
TEST(SubobjetosUnidadTest, ASoldiersBaseChoosesItsBodyAndBehaviourAndTheNameWinsOverNoAttack) {
    struct Caso {
        const char* base;
        uint32_t flags;
        int32_t cuerpo;
        int32_t comportamiento;
    } casos[] = {
        {"CABALLERIA_ARQUERA", FLAG_NO_ATAQUE, 4, 18},
        {"MEDICO", 0, 22, 17},
        {"MEDICO", FLAG_NO_ATAQUE, 22, 29},
        {"GALO_ESPADON", 0, 19, 23},
        {"PIQUERO_ELITE", 0, 19, 28},
        {"CENTURION", 0, 7, 19},
        {"LOBO", 0, 21, 25},
        {"CARRO", 0, 8, 17},
        {"ALDEANO", 0, kCuerpoUnidad, kComportamientoUnidad},
        {nullptr, 0, kCuerpoUnidad, kComportamientoUnidad},
    };
    for (const Caso& c : casos) {
        TDefUnidad tipo;
        tipo.base = c.base ? InternarNombre(c.base) : nullptr;
        tipo.flags = c.flags;
        // Gives the failure messages a text to print where the base is null.
        const char* nombre = c.base ? c.base : "no base";
        EXPECT_EQ(TipoCuerpoUnidad(&tipo), c.cuerpo) << nombre;
        EXPECT_EQ(TipoComportamientoUnidad(&tipo), c.comportamiento) << nombre << " " << c.flags;
    }
}

// The order is the reverse of a soldier's. PIQUERO_ELITE has a behaviour of its own as a soldier,
// yet a troop of that base with the flag gets the one without attack.
TEST(SubobjetosUnidadTest, ATroopsTypeChoosesItsAttackBehaviourAndNoAttackComesFirst) {
    struct Caso {
        const char* base;
        uint32_t flags;
        int32_t comportamiento;
    } casos[] = {
        {"PIQUERO_ELITE", FLAG_NO_ATAQUE, kComportamientoTropaSinAtaque},
        {"LOBO_SCOUT", FLAG_NO_ATAQUE, kComportamientoTropaSinAtaque},
        {"HONDERO", 0, 1},
        {"CAZADOR", 0, 4},
        {"CUADRIGA", 0, 8},
        {"EXPLORADOR", 0, kComportamientoTropa},
    };
    for (const Caso& c : casos) {
        TDefUnidad tipo;
        tipo.base = InternarNombre(c.base);
        tipo.flags = c.flags;
        EXPECT_EQ(TipoComportamientoTropa(&tipo), c.comportamiento) << c.base;
    }
    // A troop with no type falls back to the plain behaviour instead of failing.
    EXPECT_EQ(TipoComportamientoTropa(nullptr), kComportamientoTropa);
}

TEST(SubobjetosUnidadTest, TheBodyAndControllerFactoriesMakeTheirOwnNumbersOnlyAndEveryBodyReportsItsNumber) {
    // The range runs past both ends of the body numbers, 0 to 27, so -1 and 28 to 30 must give
    // null.
    for (int32_t tipo = -1; tipo <= 30; tipo++) {
        std::unique_ptr<CCuerpoUnidad> cuerpo(CrearCuerpoUnidad(tipo));
        EXPECT_EQ(cuerpo != nullptr, tipo >= 0 && tipo <= 27) << tipo;
        if (cuerpo) {
            // A body has to report the number it was made from, or saving that number and making
            // the body again would yield another kind.
            EXPECT_EQ(cuerpo->DarTipo(), tipo);
        }
        // The controller factory knows a single number in this range; the others give null.
        std::unique_ptr<CControlUnidad> control(CrearControlOrdenesCarga(tipo));
        EXPECT_EQ(control != nullptr, tipo == kTipoControlUnidad) << tipo;
    }
}

}  // namespace
