// Troops of the sample mission fight: over its generated scenario and the data tree's
// definitions, a Roman troop and a Gallic one ordered against each other close in across the ford
// and both are hurt until one is gone. How each side sees the troops and soldiers comes with
// their own visibility walk; until then every troop and soldier is shown to everybody before each
// step.
#include <string>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Ticks a march across the map and a melee take, several times over: the bound only stops a
// battle that never starts.
constexpr int kTicksMaximos = 3000;

class BatallaMuestraTest : public PruebaMisionMuestra {
protected:
    BatallaMuestraTest() : PruebaMisionMuestra("batalla_muestra") {}

    // Every troop and soldier seen by every player.
    void VerTodo() {
        ParaCadaTropa(mundo.DarCivilizaciones(), [](CTropa* tropa) {
            tropa->PonerMascaraVisibilidad(0xFFFF);
            for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente) {
                n->elemento->PonerMascaraVisibilidad(0xFFFF);
            }
        });
    }
    // The hit points of the troop's soldiers; 0 once the troop is gone.
    int32_t Vida(int32_t id) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
        int32_t vida = 0;
        for (auto* n = tropa ? tropa->DarUnidades().DarCabeza() : nullptr; n; n = n->siguiente) {
            vida += n->elemento->DarVida();
        }
        return vida;
    }
};

TEST_F(BatallaMuestraTest, ARomanAndAGallicTroopOrderedAgainstEachOtherFightUntilOneIsGone) {
    struct TCaso {
        const char* romana;
        const char* gala;
    } casos[] = {
        {"PrimeraCohorte", "Vigias"},  // legionaries against Gallic warriors
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.romana);
        CTropa* romana = BuscarTropa("Romanos", caso.romana);
        CTropa* gala = BuscarTropa("Barbaros", caso.gala);
        ASSERT_NE(romana, nullptr);
        ASSERT_NE(gala, nullptr);
        const int32_t ids[] = {romana->DarHandle(), gala->DarHandle()};
        const int32_t antes[] = {Vida(ids[0]), Vida(ids[1])};
        ASSERT_GT(antes[0], 0);
        ASSERT_GT(antes[1], 0);
        VerTodo();
        romana->DarComportamiento()->Atacar(ids[1], false);
        gala->DarComportamiento()->Atacar(ids[0], false);
        int tick = 1;
        for (; tick <= kTicksMaximos; tick++) {
            mundo.Actualizar();
            VerTodo();
            if (Vida(ids[0]) < antes[0] && Vida(ids[1]) < antes[1] &&
                (Vida(ids[0]) == 0 || Vida(ids[1]) == 0)) {
                break;
            }
        }
        EXPECT_LE(tick, kTicksMaximos) << "still " << Vida(ids[0]) << " Roman and "
                                       << Vida(ids[1]) << " Gallic hit points";
    }
    EXPECT_TRUE(escritorio.cajas.empty());
}

}  // namespace
