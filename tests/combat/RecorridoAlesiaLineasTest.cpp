// The siege of Alesia before the Roman lines, played from the mission file as the game loads it:
// the player orders the second cohort into the testudo, as its formation button does, and sends
// it up to the gate. It takes the formation and marches in it, and its shields let through at most
// half of a missile's toll that its own formation lets through. Troops are held by their ids and
// looked up at each use; the scene is played twice and both games end in the same world bytes.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "defs/DefFormacion.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/combat/PasosPartida.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kAlesia = "Misiones\\Romanos\\Romanos02.MSS";
// Far beyond what the cohort takes to walk before the gate in the testudo.
constexpr int kPasos = 1500;
// Before the gate, under the walls.
constexpr TVector2D kAntePuerta{29.0f, 34.0f};
// The projectile component of a troop's defence record: the share of a missile's toll that
// reaches its soldiers.
constexpr int kProyectil = 1;
// The cohort walks this far in the testudo at least: it marches in it, not only forms it.
constexpr float kAndadoEnTortuga = 5.0f;

class CLineas {
public:
    CLineas()
        : raiz("recorrido_lineas_alesia",
               {"Misiones/Romanos/Romanos02.MSS", "Misiones/Romanos/Romanos02.scr"}),
          partida(kAlesia) {}

    CTropa* Tropa(int32_t id) { return pasos_partida::Tropa(partida, id); }
    // The player's order to the Roman troop of that name, it alone selected.
    template <typename Orden>
    bool Ordenar(const char* tropa, Orden orden) {
        return batalla_muestra::OrdenarTropa(&partida, "Romanos", tropa,
                                             [&](TListaSeleccion* s) { orden(partida.Gestor(), s); });
    }

    CRaizMisionMuestra raiz;
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    batalla_muestra::CPartidaBatalla partida;
};

int32_t DefensaProyectil(const CTropa& tropa) {
    TExtensionEnte extension;
    tropa.DarExtension(&extension);
    return extension.valores[kProyectil];
}

// The testudo, then the move: the cohort takes the formation, walks in it to the gate, and its
// projectile defence in it lets through at most half of what its own formation lets through (a
// fifth, by its data).
TEST(RecorridoAlesiaLineasTest, TheSecondCohortMarchesUpToTheGateInTheTestudo) {
    pasos_partida::JugarDosVeces<CLineas>(
        prueba::RutaTemporal("recorrido_lineas_alesia", "mundo.sav"), [](CLineas& juego) {
            ASSERT_TRUE(pasos_partida::EmpezarHastaJugar(juego.partida));
            const CTropa* cohorte = juego.partida.BuscarTropa("Romanos", "SegundaCohorte");
            ASSERT_NE(cohorte, nullptr);
            const int32_t segunda = cohorte->DarHandle();
            const int32_t abierta = DefensaProyectil(*cohorte);
            ASSERT_GT(abierta, 0);
            ASSERT_TRUE(juego.Ordenar("SegundaCohorte", [](CGestorRedJuego& g, TListaSeleccion* s) {
                g.DarOrdenCambioFormaGrupo("LEGIONARIO_TORTUGA", s);
            }));
            ASSERT_TRUE(juego.Ordenar("SegundaCohorte", [](CGestorRedJuego& g, TListaSeleccion* s) {
                g.DarOrdenMoverTropas(kAntePuerta, 0, -1, 0.0f, -1.0f, s);
            }));
            int32_t enTortuga = -1;  // its projectile defence in the testudo
            float andado = 0.0f;
            TVector2D donde = cohorte->DarCentroUnidades();
            (void)pasos_partida::PasarHasta(juego.partida, kPasos, [&] {
                const CTropa* viva = juego.Tropa(segunda);
                if (!viva) {
                    return true;
                }
                const CDefFormacion* formacion = viva->DarFormacion();
                const TVector2D ahora = viva->DarCentroUnidades();
                if (formacion && (formacion->flags & FLAG_TORTUGA) != 0) {
                    enTortuga = DefensaProyectil(*viva);
                    andado += std::hypot(ahora.x - donde.x, ahora.z - donde.z);
                }
                donde = ahora;
                return andado >= kAndadoEnTortuga;
            });
            ASSERT_GE(enTortuga, 0) << "the second cohort never stood in the testudo";
            EXPECT_GE(andado, kAndadoEnTortuga) << "it did not march in the testudo";
            EXPECT_LE(2 * enTortuga, abierta)
                << "the testudo lets " << enTortuga << " of a missile through, its own formation "
                << abierta;
        });
}

}  // namespace
