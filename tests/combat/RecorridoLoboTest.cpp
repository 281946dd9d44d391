// The wolf in play: in the sample battle at the ford, replayed from the sequence the sample data
// keeps, the Germanic scout on the Roman side has his wolf at heel from the start and sends it
// toward the ford with his release ability; the wolf runs out in a troop of its own and hunts
// until it finds an enemy within its hunting reach, turns back and ends its master's ability on
// arriving. It does not cross the ford in this battle: the recorded orders send the Gauls across
// the ford at the Romans from the start, so the wolf meets them on the west bank, a few cells
// short of the water. Two runs give the same world bytes.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "combat/CerebroFamiliar.h"
#include "defs/Definiciones.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/NombresInternos.h"

namespace {

using batalla_muestra::CPartidaBatalla;

// Far more steps than the wolf's errand takes: the bound only stops one that never ends.
constexpr int kPasosMaximos = 1500;
// Troop state bit of every familiar troop.
constexpr uint32_t kTropaFamiliar = 0x200000;
// The familiar's actions: its return to its master and its errand to a point.
constexpr int32_t kAccionVolverAmo = 23;
constexpr int32_t kAccionFamiliarAPunto = 27;
// How near the scout his wolf stands at the start, in cells.
constexpr float kAlPie = 2.0f;
// How far the wolf must get from its master to count as sent out, in cells.
constexpr float kLejosDelAmo = 4.0f;
// The familiar's hunting reach: an enemy troop this near (in cells) turns it back.
constexpr float kPresaEncontrada = 7.0f;

// What the replay showed of the scout and his wolf.
struct TRecorrido {
    bool loboAlPie = false;      // a live wolf at the scout's side as the mission starts
    bool tropaFamiliar = false;  // in a familiar troop of his side with the familiar brain
    int habilidadActiva = -1;    // first step with the release ability active on the scout
    int enviado = -1;            // first step of the wolf's errand to the point
    float lejos = 0.0f;          // farthest the wolf got from its master
    int vuelve = -1;             // first step of its way back
    float presa = 1e9f;          // the nearest Gallic troop as it turned back, in cells
    int terminado = -1;          // step where the ability ended after it ran
    prueba::TBytesArchivo bytes;
};

class RecorridoLoboTest : public ::testing::Test {
protected:
    TRecorrido Jugar() {
        TRecorrido recorrido;
        CPartidaBatalla partida;
        EXPECT_EQ(partida.Reproducir(), 0);
        const TDefHabilidad* soltar = BuscarDefHabilidad(NombreInterno("SOLTAR_FAMILIAR_LOBO"));
        EXPECT_NE(soltar, nullptr);
        CTropa* explorador = partida.BuscarTropa("Romanos", "Explorador");
        EXPECT_NE(explorador, nullptr);
        if (!soltar || !explorador) {
            return recorrido;
        }
        const int32_t idExplorador = explorador->DarHandle();
        AlPie(*explorador, &recorrido);
        for (int paso = 0; paso < kPasosMaximos && recorrido.terminado == -1; paso++) {
            partida.Paso();
            CEnte* ente = partida.Mundo().DarTablaEntes().BuscarHandle(idExplorador);
            explorador = ente ? ente->ComoTropa() : nullptr;
            if (!explorador) {
                break;
            }
            Mirar(partida, *explorador, soltar, paso, &recorrido);
        }
        recorrido.bytes = GuardarMundo(&partida.Mundo(), raiz.DarRaiz() + "/mundo.sav");
        prueba::Anyadir32(&recorrido.bytes, DarSemillaAleatorio());
        return recorrido;
    }

    // The wolf as the mission starts: alive beside the scout, in a familiar troop of its own.
    static void AlPie(const CTropa& explorador, TRecorrido* r) {
        const CUnidad* lobo = explorador.DarFamiliar();
        const CTropa* suTropa = lobo ? lobo->DarTropa() : nullptr;
        if (!suTropa) {
            return;
        }
        const float d = suTropa->DarPosicion2D().Diferencia(explorador.DarPosicion2D()).Modulo();
        r->loboAlPie = lobo->DarVida() > 0 && d < kAlPie;
        const auto* cerebro = dynamic_cast<const CCerebroFamiliar*>(suTropa->DarCerebro());
        r->tropaFamiliar = (suTropa->DarFlags() & kTropaFamiliar) != 0 && cerebro != nullptr &&
                           suTropa->DarCivilizacion() == explorador.DarCivilizacion();
    }

    static void Mirar(CPartidaBatalla& partida, const CTropa& explorador,
                      const TDefHabilidad* soltar, int paso, TRecorrido* r) {
        const bool activa = explorador.TieneHabilidadActivaDef(soltar);
        CUnidad* lobo = explorador.DarFamiliar();
        CTropa* suTropa = lobo ? lobo->DarTropa() : nullptr;
        if (r->habilidadActiva == -1 && activa) {
            r->habilidadActiva = paso;
        }
        if (r->habilidadActiva != -1 && !activa) {
            r->terminado = paso;
        }
        if (!suTropa) {
            return;
        }
        const int32_t accion = suTropa->DarControl().DarTipoAccion();
        if (r->enviado == -1 && accion == kAccionFamiliarAPunto) {
            r->enviado = paso;
        }
        if (r->enviado != -1 && r->vuelve == -1 && accion == kAccionVolverAmo) {
            r->vuelve = paso;
            r->presa = GaloMasCercano(partida, suTropa->DarPosicion2D());
        }
        const float d = suTropa->DarPosicion2D().Diferencia(explorador.DarPosicion2D()).Modulo();
        if (r->enviado != -1 && d > r->lejos) {
            r->lejos = d;
        }
    }

    // The distance from the point to the nearest Gallic troop, in cells.
    static float GaloMasCercano(CPartidaBatalla& partida, TVector2D punto) {
        float menor = 1e9f;
        CCivilizacion* galos = partida.Mundo().BuscarObjetoPorNombre("Barbaros");
        for (auto* nodo = galos ? galos->DarTropas().DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            menor = std::min(menor, nodo->elemento->DarPosicion2D().Diferencia(punto).Modulo());
        }
        return menor;
    }

    CRaizMisionMuestra raiz{"recorrido_lobo",
                            {"Misiones/Batalla/Vado.MSS", "Misiones/Batalla/Vado.scr",
                             "Misiones/Batalla/Vado.sec"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

TEST_F(RecorridoLoboTest, TheScoutSendsHisWolfOutAndItComesBackWhenItFindsTheGauls) {
    const TRecorrido r = Jugar();
    EXPECT_TRUE(r.loboAlPie) << "the scout had no wolf at his side";
    EXPECT_TRUE(r.tropaFamiliar) << "the wolf's troop is no familiar troop";
    ASSERT_NE(r.habilidadActiva, -1) << "the release ability never ran";
    ASSERT_NE(r.enviado, -1) << "the wolf was never sent to the point";
    EXPECT_GT(r.lejos, kLejosDelAmo) << "the wolf stayed at heel";
    ASSERT_NE(r.vuelve, -1) << "the wolf never turned back";
    EXPECT_GT(r.vuelve, r.enviado);
    EXPECT_LE(r.presa, kPresaEncontrada) << "the wolf turned back with no Gaul in its reach";
    ASSERT_NE(r.terminado, -1) << "the ability never ended";
    EXPECT_GE(r.terminado, r.vuelve) << "the ability ended before the wolf came back";
    EXPECT_TRUE(escritorio.cajas.empty()) << escritorio.cajas.front().texto;
}

TEST_F(RecorridoLoboTest, TwoRunsOfTheWolfsErrandEndInTheSameWorld) {
    const TRecorrido primera = Jugar();
    ASSERT_NE(primera.terminado, -1);
    ASSERT_GT(primera.bytes.size(), 100u);
    const TRecorrido segunda = Jugar();
    EXPECT_EQ(segunda.terminado, primera.terminado);
    EXPECT_EQ(PrimeraDiferencia(segunda.bytes, primera.bytes), -1);
}

}  // namespace
