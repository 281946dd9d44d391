// The lock-step tests' world checksum, over the sample battle with arrows in the air: it moves
// with drift that leaves every troop's side, place and soldiers alone (a defeat, an arrow, a
// script trigger, the id counters, the dead) where the troops' own sum, which the lock-step tests
// once compared, stays put; and not with which side this machine plays.
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "movement/Proyectil.h"
#include "script/ProgramaScript.h"
#include "script/ScriptMision.h"
#include "script/TriggerScript.h"
#include "tests/app/SumaMundo.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"

namespace {

using batalla_muestra::CPartidaBatalla;

// Far more steps than the first volley takes: the bound only stops a battle without one.
constexpr int kPasosMaximos = 3000;

CProyectil* PrimeraFlecha(CMundo& mundo) {
    auto* nodo = mundo.DarProyectilesVolando().DarCabeza();
    return nodo ? mundo.DarIndiceProyectiles().Buscar(nodo->elemento) : nullptr;
}

struct TDeriva {
    const char* que;
    std::function<void(CMundo&)> aplicar;
};

const TDeriva kDerivas[] = {
    {"a side marked defeated",
     [](CMundo& m) { m.BuscarObjetoPorNombre("Barbaros")->PonerDerrotada(true); }},
    {"an arrow a little higher in its flight",
     [](CMundo& m) {
         CProyectil* flecha = PrimeraFlecha(m);
         TVector3 donde = flecha->DarPosicion();
         donde.y += 0.5f;
         flecha->PonerPosicion(donde);
     }},
    {"a script trigger destroyed",
     [](CMundo& m) {
         CProgramaScript* programa = m.DarScript()->DarPrograma();
         const int32_t indice = programa->BuscarIndiceTrigger("VictoriaGala");
         ASSERT_GE(indice, 0);
         TEstadoTrigger* estado = programa->DarEstadoTrigger(indice);
         ASSERT_EQ(estado->estado, TRIGGER_INACTIVO);
         estado->estado = TRIGGER_DESTRUIDO;
     }},
    {"the next entity id",
     [](CMundo& m) { m.DarTablaEntes().PonerSiguienteId(m.DarTablaEntes().DarSiguienteId() + 1); }},
    {"the next projectile id",
     [](CMundo& m) {
         m.DarIndiceProyectiles().PonerSiguienteId(m.DarIndiceProyectiles().DarSiguienteId() + 1);
     }},
    {"a soldier's death noted",
     [](CMundo& m) { ASSERT_EQ(m.DarUnidadesMuertas().Insertar(123456, -1), 0); }},
};

class SumaMundoTest : public ::testing::Test {
protected:
    // The battle played from its recording until an arrow flies.
    void SetUp() override {
        ASSERT_EQ(partida.Reproducir(), 0);
        while (!PrimeraFlecha(partida.Mundo()) && partida.Mundo().DarTicks() < kPasosMaximos) {
            partida.Paso();
        }
        ASSERT_NE(PrimeraFlecha(partida.Mundo()), nullptr) << "no arrow flew";
    }

    CRaizMisionMuestra raiz{"suma_mundo",
                            {"Misiones/Batalla/Vado.MSS", "Misiones/Batalla/Vado.scr",
                             "Misiones/Batalla/Vado.sec"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    CPartidaBatalla partida;
};

TEST_F(SumaMundoTest, DriftBeyondTheTroopsChangesTheSumAndTheTroopsAloneWouldMissIt) {
    CMundo& mundo = partida.Mundo();
    for (const TDeriva& deriva : kDerivas) {
        SCOPED_TRACE(deriva.que);
        const uint64_t antes = suma_mundo::Suma(mundo);
        const uint64_t tropasAntes = suma_mundo::SumaTropas(mundo);
        deriva.aplicar(mundo);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_NE(suma_mundo::Suma(mundo), antes);
        EXPECT_EQ(suma_mundo::SumaTropas(mundo), tropasAntes);
    }
}

TEST_F(SumaMundoTest, WhichSideThisMachinePlaysLeavesTheSumAloneAndIsPutBack) {
    CMundo& mundo = partida.Mundo();
    CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
    CCivilizacion* barbaros = mundo.BuscarObjetoPorNombre("Barbaros");
    ASSERT_TRUE(romanos && barbaros);
    romanos->PonerLocal(true);
    barbaros->PonerLocal(false);
    const uint64_t comoRomanos = suma_mundo::Suma(mundo);
    EXPECT_TRUE(romanos->EsLocal());
    EXPECT_FALSE(barbaros->EsLocal());
    romanos->PonerLocal(false);
    barbaros->PonerLocal(true);
    EXPECT_EQ(suma_mundo::Suma(mundo), comoRomanos);
    EXPECT_TRUE(barbaros->EsLocal());
}

// What only this machine's display sets in the world: a projectile seen by this player, a
// troop's sight shown on this machine's terrain, the music of this player's fighting.
TEST_F(SumaMundoTest, ThisMachinesOwnViewLeavesTheSumAloneAndIsPutBack) {
    CMundo& mundo = partida.Mundo();
    CProyectil* flecha = PrimeraFlecha(mundo);
    CTropa* tropa = partida.BuscarTropa("Romanos", "Cohorte");
    ASSERT_TRUE(flecha && tropa);
    const uint64_t antes = suma_mundo::Suma(mundo);
    flecha->PonerVisibilidad(flecha->DarVisibilidad() ^ kProyectilVisible);
    tropa->PonerBanderasVision(tropa->DarBanderasVision() ^ kVisionTerreno);
    mundo.DarEmisor().AvisarBatalla();
    const uint16_t visibilidad = flecha->DarVisibilidad();
    const uint32_t banderas = tropa->DarBanderasVision();
    const int32_t musica = mundo.DarEmisor().DarEstadoMusica();
    const int32_t ticks = mundo.DarEmisor().DarTicksDesdeBatalla();
    EXPECT_EQ(suma_mundo::Suma(mundo), antes);
    EXPECT_EQ(flecha->DarVisibilidad(), visibilidad);
    EXPECT_EQ(tropa->DarBanderasVision(), banderas);
    EXPECT_EQ(mundo.DarEmisor().DarEstadoMusica(), musica);
    EXPECT_EQ(mundo.DarEmisor().DarTicksDesdeBatalla(), ticks);
}

}  // namespace
