// The content tour's run, in the sample battle at the ford as the game loads it (without the
// recording that sends both sides at each other): the player's running move, given through the
// game's order manager, makes the Roman cohort and the Gallic warriors the mission places run in
// their standard formations, away from the ford, and each pays its run with its mana; the cohort
// put in the tortoise by the player's formation order walks to the same running move. Troops are
// looked up by their handles at every step. Two games give the same world bytes.
#include <string>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "defs/DefFormacion.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

using batalla_muestra::CPartidaBatalla;

// Steps a troop takes to gather its mana, change its formation or run, several times over: the
// bound only stops a troop that never does.
constexpr int kPasosMaximos = 3000;

// What the game showed of a troop ordered to run: whether the order was given, whether it ran
// and whether its mana fell below what it had when ordered.
struct TCarrera {
    bool orden = false;
    bool corrio = false;
    bool pago = false;
};

class RecorridoCorrer : public ::testing::Test {
protected:
    // The troop of that handle in the game: null once it is gone.
    static CTropa* Tropa(CPartidaBatalla& partida, int32_t id) {
        CEnte* ente = partida.Mundo().DarTablaEntes().BuscarHandle(id);
        return ente ? ente->ComoTropa() : nullptr;
    }

    // Steps until the condition holds of the troop while it lives; whether it held.
    template <typename FCondicion>
    static bool Hasta(CPartidaBatalla& partida, int32_t id, FCondicion condicion) {
        for (int paso = 0; paso < kPasosMaximos; paso++) {
            const CTropa* tropa = Tropa(partida, id);
            if (!tropa) {
                return false;
            }
            if (condicion(*tropa)) {
                return true;
            }
            partida.Paso();
        }
        return false;
    }

    // The player's running move to the point, through the game's manager.
    static bool Correr(CPartidaBatalla& partida, const char* civilizacion, const char* nombre,
                       TVector2D punto) {
        return batalla_muestra::OrdenarTropa(
            &partida, civilizacion, nombre, [&](TListaSeleccion* seleccion) {
                partida.Gestor().DarOrdenMoverTropas(punto, OPCION_CORRER, -1, 0.0f, -1.0f,
                                                     seleccion);
            });
    }

    // The battle started as the game starts it, and its first step.
    static bool Empezar(CPartidaBatalla& partida) {
        if (partida.Preparar() != 0 || partida.Empezar() != 0) {
            return false;
        }
        partida.Paso();
        return true;
    }

    // Gathers its mana, then runs to the point: whether it ran and paid.
    TCarrera CorrerConMana(CPartidaBatalla& partida, const char* civilizacion, const char* nombre,
                           TVector2D punto) {
        TCarrera carrera;
        const CTropa* tropa = partida.BuscarTropa(civilizacion, nombre);
        if (!tropa) {
            return carrera;
        }
        const int32_t id = tropa->DarHandle();
        if (!Hasta(partida, id, [](const CTropa& t) { return t.DarMana() >= t.DarManaMaximo(); })) {
            return carrera;
        }
        const int32_t manaLleno = Tropa(partida, id)->DarMana();
        carrera.orden = Correr(partida, civilizacion, nombre, punto);
        carrera.corrio = Hasta(partida, id, [](const CTropa& t) { return t.EstaCorriendo(); });
        carrera.pago =
            Hasta(partida, id, [&](const CTropa& t) { return t.DarMana() < manaLleno; });
        return carrera;
    }

    prueba::TBytesArchivo Bytes(CPartidaBatalla& partida) {
        prueba::TBytesArchivo bytes = GuardarMundo(&partida.Mundo(), raiz.DarRaiz() + "/mundo.sav");
        prueba::Anyadir32(&bytes, DarSemillaAleatorio());
        return bytes;
    }

    CRaizMisionMuestra raiz{"recorrido_correr",
                            {"Misiones/Batalla/Vado.MSS", "Misiones/Batalla/Vado.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// Each side's line infantry the battle places, ordered to run away from the ford, runs and pays.
TEST_F(RecorridoCorrer, LineInfantryOrderedToRunRunsOnItsMana) {
    struct TCaso {
        const char* civilizacion;
        const char* tropa;
        TVector2D punto;
    } casos[] = {
        {"Romanos", "Cohorte", {4.0f, 40.0f}},
        {"Barbaros", "Guerreros", {44.0f, 22.0f}},
    };
    prueba::TBytesArchivo bytes[2];
    for (prueba::TBytesArchivo& huella : bytes) {
        CPartidaBatalla partida(batalla_muestra::kMision);
        ASSERT_TRUE(Empezar(partida));
        for (const TCaso& caso : casos) {
            SCOPED_TRACE(caso.tropa);
            const TCarrera carrera = CorrerConMana(partida, caso.civilizacion, caso.tropa, caso.punto);
            EXPECT_TRUE(carrera.orden) << "the troop is missing";
            EXPECT_TRUE(carrera.corrio) << "it never ran";
            EXPECT_TRUE(carrera.pago) << "the run cost no mana";
        }
        huella = Bytes(partida);
    }
    ASSERT_GT(bytes[0].size(), 100u);
    EXPECT_EQ(PrimeraDiferencia(bytes[0], bytes[1]), -1);
    EXPECT_TRUE(escritorio.cajas.empty()) << escritorio.cajas.front().texto;
}

// The cohort put in the tortoise by the player's formation order walks to a running move.
TEST_F(RecorridoCorrer, TheTortoiseWalksToARunningOrder) {
    CPartidaBatalla partida(batalla_muestra::kMision);
    ASSERT_TRUE(Empezar(partida));
    const CTropa* cohorte = partida.BuscarTropa("Romanos", "Cohorte");
    ASSERT_NE(cohorte, nullptr);
    const int32_t id = cohorte->DarHandle();
    ASSERT_TRUE(batalla_muestra::OrdenarTropa(&partida, "Romanos", "Cohorte",
                                              [&](TListaSeleccion* seleccion) {
                                                  partida.Gestor().DarOrdenCambioFormaGrupo(
                                                      "LEGIONARIO_TORTUGA", seleccion);
                                              }));
    ASSERT_TRUE(Hasta(partida, id, [](const CTropa& t) {
        return t.DarFormacion() && (t.DarFormacion()->flags & FLAG_TORTUGA) != 0 &&
               t.DarMana() >= t.DarManaMaximo();
    })) << "the cohort never took the tortoise with its mana full";
    const TVector2D inicio = Tropa(partida, id)->DarPosicion2D();
    ASSERT_TRUE(Correr(partida, "Romanos", "Cohorte", {4.0f, 40.0f}));
    bool corrio = false;
    // Until it has walked some cells: a running troop would have shown it by then.
    ASSERT_TRUE(Hasta(partida, id, [&](const CTropa& t) {
        corrio = corrio || t.EstaCorriendo();
        return t.DarPosicion2D().Diferencia(inicio).Modulo() > 3.0f;
    })) << "the tortoise never walked";
    EXPECT_FALSE(corrio) << "the tortoise ran";
}

}  // namespace
