// The Teutoburg forest's two ways of lying low, played from the mission file as the game loads it,
// the Romans and their auxiliaries left to themselves:
// - the auxiliaries' ambush in the village wood sends its legionaries out at the Cherusci
//   horsemen as bait; they turn back within reach of them and run home, while the archers wait
//   hidden; when the player's horsemen charge the bait, the hidden group strikes them;
// - a wave of the Roman patrol that sights Cherusci bands too strong for it hides in the
//   south-west wood behind it.
// Every troop is held by its id and looked up at each use; every wait has a bound.
#include <algorithm>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "ai/tactics/ObservadorTacticas.h"
#include "ai/tactics/TacticaEmboscar.h"
#include "ai/tactics/TacticaOcultarse.h"
#include "base/Geometria.h"
#include "map/MapaLogico.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/combat/PasosPartida.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Barbaros\\Barbaros01.MSS";
constexpr const char* kJugador = "Queruscos";
// Far more steps than any scene takes: the bound only stops one that never comes.
constexpr int kPasosEspera = 15 * 60 * 2;
// Where the player sends the archers to watch the south road.
constexpr TVector2D kCaminoSur{32.0f, 14.0f};
// The bait turns back within 7.5 cells of its enemy (squared).
constexpr float kContactoCebo = 56.25f;

// The tactics alive in the game, told by the tactics themselves as they start and go.
class CTacticasVivas final : public IObservadorTacticas {
public:
    CTacticasVivas() { PonerObservadorTacticas(this); }
    ~CTacticasVivas() override { PonerObservadorTacticas(nullptr); }
    CTacticasVivas(const CTacticasVivas&) = delete;
    CTacticasVivas& operator=(const CTacticasVivas&) = delete;
    void TacticaIniciada(CTactica* tactica) override { vivas.insert(tactica); }
    void TacticaDestruida(CTactica* tactica) override { vivas.erase(tactica); }

    // The first live tactic of that type, or null.
    CTactica* DeTipo(int32_t tipo) const {
        const auto it = std::find_if(vivas.begin(), vivas.end(),
                                     [tipo](CTactica* t) { return t->GetTipo() == tipo; });
        return it == vivas.end() ? nullptr : *it;
    }
    const std::set<CTactica*>& Todas() const { return vivas; }

private:
    std::set<CTactica*> vivas;
};

class RecorridoEmboscadaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(raiz.Lista());
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
    }
    bool PasarHasta(const std::function<bool()>& condicion) {
        return pasos_partida::PasarHasta(partida, kPasosEspera, condicion);
    }
    CTropa* Tropa(int32_t id) { return pasos_partida::Tropa(partida, id); }
    CTacticaEmboscar* Emboscada() {
        return static_cast<CTacticaEmboscar*>(vivas.DeTipo(TACTICA_EMBOSCAR));
    }

    CRaizMisionMuestra raiz{"emboscada",
                            {"Misiones/Barbaros/Barbaros01.MSS", "Misiones/Barbaros/Barbaros01.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    CTacticasVivas vivas;
    CPartidaBatalla partida{kMision};
};

// The ambush lays its trap: a bait goes out at an enemy, turns back within reach of it and runs
// home, and the rest of the group waits hidden where it stands.
TEST_F(RecorridoEmboscadaTest, TheBaitGoesOutToTheHorsemenAndBackWhileTheArchersWaitHidden) {
    ASSERT_TRUE(PasarHasta([&] { return Emboscada() && Emboscada()->DarCebo() >= 0; }))
        << "the ambush never sent a bait";
    CTacticaEmboscar* emboscada = Emboscada();
    const int32_t cebo = emboscada->DarCebo();
    const int32_t enemigo = emboscada->DarEnemigoAtraido();
    const TVector2D puntoEmboscada = emboscada->DarPuntoEmboscada();
    ASSERT_NE(Tropa(enemigo), nullptr);
    EXPECT_GT(DistanciaPlano2(puntoEmboscada, Tropa(enemigo)->DarPosicion2D()), kContactoCebo);
    const CTropa* archeros = partida.BuscarTropa("Auxiliares", "Acecho");
    ASSERT_NE(archeros, nullptr);
    const int32_t idArqueros = archeros->DarHandle();

    // Out to the enemy, within reach of it, and back home running.
    float masCerca = 1e9f;
    ASSERT_TRUE(PasarHasta([&] {
        if (const CTropa* a = Tropa(cebo); a && Tropa(enemigo)) {
            masCerca = std::min(masCerca, DistanciaPlano2(a->DarPosicion2D(),
                                                          Tropa(enemigo)->DarPosicion2D()));
        }
        return Emboscada() && Emboscada()->DarEstadoEmboscada() == EMBOSCAR_OCULTO;
    })) << "the group never hid";
    EXPECT_LT(masCerca, kContactoCebo) << "the bait never came within reach of its enemy";
    EXPECT_EQ(Emboscada()->DarFaseCebo(), CEBO_VOLVIENDO_TRAS_CONTACTO);
    ASSERT_NE(Tropa(cebo), nullptr);
    EXPECT_LT(DistanciaPlano2(Tropa(cebo)->DarPosicion2D(), puntoEmboscada), 4.0f);

    // Hidden, the archers wait where they stand while nobody touches the bait.
    const TVector2D escondidos = Tropa(idArqueros)->DarPosicion2D();
    const int32_t hasta = partida.Mundo().DarTicks() + 150;
    ASSERT_TRUE(PasarHasta([&] { return partida.Mundo().DarTicks() >= hasta; }));
    EXPECT_EQ(Emboscada()->DarEstadoEmboscada(), EMBOSCAR_OCULTO);
    EXPECT_EQ(DistanciaPlano2(Tropa(idArqueros)->DarPosicion2D(), escondidos), 0.0f);
}

// The player who falls for it: the horsemen charge the bait as it runs home, the bait turns on
// them at the wood's edge, and the hidden group strikes.
TEST_F(RecorridoEmboscadaTest, TheHorsemenWhoChargeTheBaitAreStruckByTheHiddenGroup) {
    ASSERT_TRUE(PasarHasta([&] {
        return Emboscada() && Emboscada()->DarFaseCebo() == CEBO_VOLVIENDO_TRAS_CONTACTO;
    })) << "the bait never turned back";
    const int32_t cebo = Emboscada()->DarCebo();
    const CTropa* jinetes = partida.BuscarTropa(kJugador, "Jinetes");
    ASSERT_NE(jinetes, nullptr);
    ASSERT_EQ(Emboscada()->DarEnemigoAtraido(), jinetes->DarHandle());
    const int32_t idJinetes = jinetes->DarHandle();
    const int32_t vidaJinetes = jinetes->DarVida();
    ASSERT_TRUE(batalla_muestra::AtacarEnte(&partida, kJugador, "Jinetes", cebo));
    ASSERT_TRUE(PasarHasta([&] {
        return Emboscada() && Emboscada()->DarEstadoEmboscada() == EMBOSCAR_OCULTO;
    })) << "the group never hid";
    ASSERT_TRUE(PasarHasta([&] {
        return Emboscada() && Emboscada()->DarEstadoEmboscada() == EMBOSCAR_COMBATIENDO;
    })) << "the hidden group never struck";
    EXPECT_EQ(Emboscada()->DarCodigoTransicion(), 7);
    EXPECT_TRUE(PasarHasta([&] {
        const CTropa* tropa = Tropa(idJinetes);
        return !tropa || tropa->DarVida() < vidaJinetes;
    })) << "the horsemen were never hurt";
}

// The player sends the archers to watch the south road; a patrol wave that sights Cherusci it is
// too weak for hides: its troops walk into the closed forest of the south-west wood, on the side
// away from them.
TEST_F(RecorridoEmboscadaTest, ThePatrolWaveHidesInTheSouthWestWood) {
    // The player sends the archers from behind the north wood to watch the south road.
    ASSERT_TRUE(PasarHasta([&] {
        return batalla_muestra::MoverTropa(&partida, kJugador, "Arqueros", kCaminoSur) &&
               partida.BuscarTropa(kJugador, "Arqueros")->DarControl().DarEstado() != ESTADO_QUIETO;
    })) << "the archers never set out";
    CMapaLogico& mapa = partida.Mundo().DarMapa();
    const auto enBosque = [&](const CTropa& tropa) {
        const TVector2D p = tropa.DarPosicion2D();
        return mapa.DarTerreno(static_cast<int>(p.x), static_cast<int>(p.z)) == BOSQUE_CERRADO;
    };
    int32_t escondida = -1;
    TVector2D amenaza{};
    ASSERT_TRUE(PasarHasta([&] {
        for (CTactica* tactica : vivas.Todas()) {
            if (tactica->GetTipo() != TACTICA_OCULTARSE) {
                continue;
            }
            CLista<int32_t> tropas;
            tactica->GetTropas(&tropas);
            for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
                if (const CTropa* tropa = Tropa(nodo->elemento); tropa && enBosque(*tropa)) {
                    escondida = nodo->elemento;
                    amenaza = static_cast<CTacticaOcultarse*>(tactica)->DarPunto();
                    return true;
                }
            }
        }
        return false;
    })) << "no patrol wave hid in the forest";
    const CTropa* tropa = Tropa(escondida);
    ASSERT_NE(tropa, nullptr);
    // The threat it hides from is where a Cherusci band stands, and the wood lies west of it.
    bool banda = false;
    CCivilizacion* queruscos = partida.Mundo().BuscarObjetoPorNombre(kJugador);
    ASSERT_NE(queruscos, nullptr);
    for (CIteradorLista<CTropa*> it(&queruscos->DarTropas()); !it.Terminado(); it.Siguiente()) {
        banda = banda || DistanciaPlano2(amenaza, it.DarElemento()->DarPosicion2D()) < 1.0f;
    }
    EXPECT_TRUE(banda) << "it hides from no Cherusci band";
    EXPECT_LT(tropa->DarPosicion2D().x, amenaza.x);
}

}  // namespace
