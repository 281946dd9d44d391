// Two soldiers ordered against each other through the whole world step: the ticks their blows
// land on, who falls when, what the winner's side gains, and the loser's troop going. The types,
// weapons and formations are read from a fixture data root, as the game reads its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "orders/Aleatorio.h"
#include "tests/CarpetasPrueba.h"
#include "tests/defs/AyudaDefiniciones.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Enough ticks for the fight and the fallen troop's removal.
constexpr int kTicksDuelo = 20;

class DueloTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstalarEscritorio(&escritorio);
        const char* anterior = DarRaizDatos();
        raizAnterior = anterior ? anterior : "";
        PonerRaizDatos((std::string(VARNHOLT_FIXTURES) + "/duelo").c_str());
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(CargarFicheroDefiniciones("Def\\Armas.dat"), 0);
        ASSERT_EQ(CargarFormaciones("Def\\Formaciones.dat"), 0);
        ASSERT_EQ(CargarFicheroDefiniciones("Def\\Unidades.dat"), 0);
        PonerSemillaAleatorio(777);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 30, 30), 0);
        mundo.PonerModoJuego(&modo);
    }
    void TearDown() override {
        mundo.Descargar();
        LiberarDefiniciones();
        LiberarFormaciones();
        PonerRaizDatos(raizAnterior.c_str());
        InstalarEscritorio(nullptr);
    }

    CCivilizacion* Civilizacion(const char* nombre, int32_t jugador) {
        CCivilizacion* civilizacion = mundo.CrearCivilizacion(nombre, "Duelo", jugador, "HUMANA");
        EXPECT_NE(civilizacion, nullptr);
        if (civilizacion) {
            civilizacion->PonerJugador(jugador);
        }
        return civilizacion;
    }
    // One soldier of the type at (x, 10), seen by everybody, whose brain engages by itself only
    // once its controller has been idle a tick (the controller lifts the bit then).
    CTropa* Tropa(CCivilizacion* civilizacion, const char* tipo, float x) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, 10.0f), 1,
                                         tipo, tipo, false);
        EXPECT_NE(tropa, nullptr);
        if (!tropa) {
            return nullptr;
        }
        tropa->PonerMascaraVisibilidad(0xFFFF);
        CUnidad* soldado = tropa->DarUnidad(0);
        EXPECT_NE(soldado, nullptr);
        if (soldado) {
            soldado->Colocar(x, 10.0f);
            soldado->PonerMascaraVisibilidad(0xFFFF);
        }
        tropa->DarCerebro()->PonerSinEnfrentamiento(true);
        return tropa;
    }

    // What one run of the duel showed.
    struct TDuelo {
        std::vector<int> golpesA;  // ticks on which B's soldier lost hit points
        std::vector<int> golpesB;  // ticks on which A's soldier lost hit points
        int caidaB = -1;           // the tick B's soldier reached 0
        int finB = -1;             // the first tick B's troop was gone
        int32_t vidaA = 0;
        bool trabadas = true;      // both held the lock on every tick until B fell
        int32_t experiencia = 0;
        int32_t matadas = 0;
        bool sinObjetivo = false;  // A's behaviour held no target once B was gone
    };

    // The duel with the civilization of A or of B stepped first.
    TDuelo Luchar(bool primeroA) {
        CCivilizacion* primera = Civilizacion(primeroA ? "Roma" : "Galia", 0);
        CCivilizacion* segunda = Civilizacion(primeroA ? "Galia" : "Roma", 1);
        CCivilizacion* deA = primeroA ? primera : segunda;
        CCivilizacion* deB = primeroA ? segunda : primera;
        CTropa* a = Tropa(deA, "DUELO_A", 10.0f);
        CTropa* b = Tropa(deB, "DUELO_B", 11.0f);
        TDuelo duelo;
        if (!a || !b) {
            return duelo;
        }
        const int32_t idB = b->DarHandle();
        CUnidad* soldadoA = a->DarUnidad(0);
        CUnidad* soldadoB = b->DarUnidad(0);
        const int32_t experienciaAntes = deA->DarExperiencia();
        a->DarComportamiento()->Atacar(idB, false);
        int32_t vidaA = soldadoA->DarVida();
        int32_t vidaB = soldadoB->DarVida();
        for (int tick = 1; tick <= kTicksDuelo; ++tick) {
            mundo.Actualizar();
            const bool bVive = mundo.DarTablaEntes().BuscarHandle(idB) != nullptr;
            if (duelo.caidaB == -1) {
                const bool trabadaB = bVive && (b->DarComportamiento()->DarFlags() &
                                                FLAG_COMPORTAMIENTO_TRABADA) != 0;
                duelo.trabadas = duelo.trabadas && trabadaB &&
                                 (a->DarComportamiento()->DarFlags() &
                                  FLAG_COMPORTAMIENTO_TRABADA) != 0;
                if (soldadoB->DarVida() < vidaB) {
                    duelo.golpesA.push_back(tick);
                }
                vidaB = soldadoB->DarVida();
                if (vidaB <= 0) {
                    duelo.caidaB = tick;
                }
            }
            if (soldadoA->DarVida() < vidaA) {
                duelo.golpesB.push_back(tick);
            }
            vidaA = soldadoA->DarVida();
            if (!bVive && duelo.finB == -1) {
                duelo.finB = tick;
                duelo.sinObjetivo = !a->DarComportamiento()->TieneObjetivo();
            }
        }
        duelo.vidaA = vidaA;
        duelo.experiencia = deA->DarExperiencia() - experienciaAntes;
        duelo.matadas = deA->DarUnidadesMatadas();
        return duelo;
    }

    std::vector<std::string> mensajes;
    CEscritorioMensajes escritorio{&mensajes};
    CModoJuegoPrueba modo;
    CMundo mundo;
    std::string raizAnterior;
};

TEST_F(DueloTest, BothStrikeFromTheSecondTickAndTheStrongerSoldierWinsOnItsFifthBlow) {
    struct TCaso {
        bool primeroA;
        std::vector<int> golpesA;
        std::vector<int> golpesB;
        int32_t vidaA;
    } casos[] = {
        {true, {2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}, 5},
        // B's brain, stepped first, answers the attack on the first tick.
        {false, {2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}, 5},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.primeroA ? "A's side first" : "B's side first");
        const TDuelo duelo = Luchar(c.primeroA);
        EXPECT_EQ(duelo.golpesA, c.golpesA);
        EXPECT_EQ(duelo.golpesB, c.golpesB);
        EXPECT_EQ(duelo.caidaB, 6);
        EXPECT_EQ(duelo.vidaA, c.vidaA);
        EXPECT_TRUE(duelo.trabadas) << "both troops hold the lock from tick 1";
        EXPECT_EQ(duelo.experiencia, 10);
        EXPECT_EQ(duelo.matadas, 1);
        EXPECT_GE(duelo.finB, 7);
        EXPECT_LE(duelo.finB, 8) << "the fallen troop goes within two ticks";
        EXPECT_TRUE(duelo.sinObjetivo);
        EXPECT_TRUE(mensajes.empty()) << mensajes.front();
        mundo.Descargar();
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 30, 30), 0);
        mundo.PonerModoJuego(&modo);
    }
}

}  // namespace
