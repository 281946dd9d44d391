// The Nubian archers, the campaign's last mission, on its own map of the Nile: the player's
// orders win the three villages and their recording wins them again; the kept winning game wins
// without the game mode. While it plays, every computer-player kind the mission gives the two
// enemy sides is seen at work: the Dulmar strategy leading Kush and the test strategy leading the
// archers of Semna, the bridges objective with its bridge attack, the attack on several fronts
// with its point attacks, the point and route objectives with their tactics, and the periodic
// attack's launched attack. Short windows of play, without the game mode.
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "ai/objectives/Objetivo.h"
#include "ai/objectives/ObjetivoAtacarPunto.h"
#include "ai/objectives/ObjetivoAtacarPuntoPorRuta.h"
#include "ai/objectives/ObjetivoAtacarVariosFrentes.h"
#include "ai/objectives/ObjetivoAtaquePeriodico.h"
#include "ai/objectives/ObjetivoPuentesRhin.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaPrueba.h"
#include "ai/tactics/TacticaAtacarPorPuente.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "structures/Estructura.h"
#include "structures/EstructuraEntrenamiento.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Egipcios\\Egipcios02.MSS";
constexpr const char* kSecuencia = "VictoriaNubia";
constexpr const char* kFixture = VARNHOLT_FIXTURES "/victoria/Egipcios02.sec";
// Far more steps than any of these windows takes: the bound only stops one that never ends.
constexpr int kPasosMaximos = 15 * 60 * 8;
// A troop has moved under a kind once it stands this far from where the kind first held it.
constexpr float kDesplazamiento = 1.5f;

float Distancia(TVector2D a, TVector2D b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Which computer-player kinds were seen at work: a kind acted once a troop it held moved away
// from where the kind first held it. Looked at after every step.
class CTrazaIA {
public:
    explicit CTrazaIA(CMundo& mundo) : mundo(mundo) {}

    void Mirar() {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int32_t i = 0; i < civilizaciones.DarNumElementos(); i++) {
            MirarCivilizacion(civilizaciones[i]);
        }
    }
    bool Actuo(const std::string& clase) const { return actuaron.count(clase) > 0; }
    const std::set<std::string>& Actuaron() const { return actuaron; }

private:
    void MirarCivilizacion(CCivilizacion* civilizacion) {
        CEstrategia* estrategia = civilizacion ? civilizacion->DarEstrategia() : nullptr;
        if (!estrategia) {
            return;
        }
        const std::string nombre = estrategia->GetName();
        for (CObjetivo* objetivo : estrategia->DarObjetivos()) {
            for (int32_t id : objetivo->DarTropas()) {
                Anotar(nombre, id);
            }
            MirarObjetivo(objetivo);
        }
        if (const auto* prueba = dynamic_cast<const CEstrategiaPrueba*>(estrategia)) {
            if (prueba->DarTacticaPueblo()) {
                MirarTactica(nombre, prueba->DarTacticaPueblo());
            }
        }
    }

    void MirarObjetivo(CObjetivo* objetivo) {
        const std::string nombre = "objetivo " + std::to_string(objetivo->GetTipo());
        for (int32_t id : objetivo->DarTropas()) {
            Anotar(nombre, id);
        }
        switch (objetivo->GetTipo()) {
        case OBJETIVO_PUENTES_RHIN:
            MirarTactica(static_cast<CObjetivoPuentesRhin*>(objetivo)->DarTactica());
            break;
        case OBJETIVO_ATACAR_PUNTO:
            MirarTactica(static_cast<CObjetivoAtacarPunto*>(objetivo)->DarTactica());
            break;
        case OBJETIVO_ATACAR_PUNTO_POR_RUTA:
            MirarTactica(static_cast<CObjetivoAtacarPuntoPorRuta*>(objetivo)->DarTactica());
            break;
        case OBJETIVO_ATACAR_VARIOS_FRENTES:
            for (const auto& frente : static_cast<CObjetivoAtacarVariosFrentes*>(objetivo)->DarFrentes()) {
                MirarTactica(frente->tactica.get());
            }
            break;
        case OBJETIVO_ATAQUE_PERIODICO:
            for (const auto& ataque : static_cast<CObjetivoAtaquePeriodico*>(objetivo)->DarAtaques()) {
                MirarTactica(ataque.get());
            }
            break;
        default: break;
        }
    }

    void MirarTactica(const CTactica* tactica) {
        if (tactica) {
            MirarTactica(tactica->GetName(), tactica);
        }
    }
    void MirarTactica(const std::string& nombre, const CTactica* tactica) {
        CLista<int32_t> tropas;
        tactica->GetTropas(&tropas);
        for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            Anotar(nombre, nodo->elemento);
        }
    }

    void Anotar(const std::string& clase, int32_t id) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        if (!ente || ente->DarTipo() != TIPO_TROPA) {
            return;
        }
        const TVector2D donde = ente->ComoTropa()->DarCentroUnidades();
        auto [primera, nueva] = posiciones[clase].emplace(id, donde);
        if (!nueva && Distancia(primera->second, donde) > kDesplazamiento) {
            actuaron.insert(clase);
        }
    }

    CMundo& mundo;
    std::map<std::string, std::map<int32_t, TVector2D>> posiciones;
    std::set<std::string> actuaron;
};

// Steps until the condition holds or the bound runs out; whether it held.
template <typename FCondicion>
bool JugarHasta(CPartidaBatalla& partida, FCondicion condicion, CTrazaIA* traza = nullptr) {
    for (int paso = 0; paso < kPasosMaximos; paso++) {
        if (condicion()) {
            return true;
        }
        partida.Paso();
        if (traza) {
            traza->Mirar();
        }
    }
    return condicion();
}

class VictoriaNubiaTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"nubia",
                            {"Misiones/Egipcios/Egipcios02.MSS", "Misiones/Egipcios/Egipcios02.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// Whether the side's troop of that name is gone.
bool Caida(CPartidaBatalla& partida, const char* civilizacion, const char* tropa) {
    return partida.BuscarTropa(civilizacion, tropa) == nullptr;
}

// The player's orders: the guard and both lancer troops clear the north bridge of the Kushite
// lancers while the general waits at its foot; the army and the general take Faras, whose
// archers join them, and hold before it while the Kushite host hunts the general and the assault
// comes back for the village; then down the east bank to Mirgissa, and across the cataract to
// Semna, whose archers they beat. Whether the script ended the mission.
bool JugarOrdenes(CPartidaBatalla& partida, CTrazaIA* traza) {
    CMundo& mundo = partida.Mundo();
    const auto mover = [&](const char* tropa, TVector2D punto) {
        return batalla_muestra::MoverTropa(&partida, "Egipcios", tropa, punto);
    };
    const auto atacar = [&](const char* tropa, const char* civilizacion, const char* enemigo) {
        const CTropa* objetivo = partida.BuscarTropa(civilizacion, enemigo);
        return !objetivo ||
               batalla_muestra::AtacarEnte(&partida, "Egipcios", tropa, objetivo->DarHandle());
    };
    const auto todos = [&](TVector2D punto) {
        for (const char* tropa : {"GuardiaFaraon", "Lanceros", "LancerosTebas", "ArquerosFaras",
                                  "ArquerosMirgissa"}) {
            if (partida.BuscarTropa("Egipcios", tropa)) (void)mover(tropa, punto);
        }
    };
    if (!JugarHasta(partida, [&] { return mundo.DarTicks() >= 5; }, traza)) return false;
    if (!atacar("GuardiaFaraon", "Kush", "Pontoneros") || !atacar("LancerosTebas", "Kush", "Pontoneros") ||
        !atacar("Lanceros", "Kush", "Pontoneros") || !mover("General", {25, 55})) {
        return false;
    }
    if (!JugarHasta(partida, [&] { return Caida(partida, "Kush", "Pontoneros"); }, traza)) return false;
    todos({45, 51});
    (void)mover("General", {44, 53});
    if (!JugarHasta(partida, [&] { return partida.Objetivos().ContarCumplidos() >= 1; }, traza)) return false;
    if (!JugarHasta(partida, [&] { return mundo.DarTicks() >= 2400; }, traza)) return false;
    todos({45, 38});
    (void)mover("General", {44, 39});
    if (!JugarHasta(partida, [&] { return partida.Objetivos().ContarCumplidos() >= 2; }, traza)) return false;
    todos({13, 12});
    (void)mover("General", {18, 14});
    return JugarHasta(partida, [&] { return partida.Finalizada(); }, traza);
}

// The kinds each enemy side is led by, as the mission gives them: they must all be seen at work.
const char* const kClasesIA[] = {
    "CEstrategiaDulmar",           "CEstrategiaPrueba",
    "objetivo 17",                 "CTacticaAtacarPorPuente",  // the bridges objective
    "objetivo 15",                 "CTacticaAtacarPunto",      // several fronts, point attacks
    "objetivo 22",                                             // the point objective
    "objetivo 23",                 "CTacticaAtacarPuntoPorRuta",
    "objetivo 9",                  "CTacticaLanzarAtaquePunto",  // the periodic attack
};

// What a player does wins the three villages; the game is recorded, and its replay ends the same
// way at the same tick.
TEST_F(VictoriaNubiaTest, ThePlayersOrdersWinTheVillagesAndTheirRecordingWinsThemAgain) {
    ASSERT_TRUE(raiz.Lista());
    int32_t tickVictoria = 0;
    {
        CPartidaBatalla partida(kMision);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Grabador().EmpezarGrabacion(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        ASSERT_TRUE(JugarOrdenes(partida, nullptr));
        EXPECT_TRUE(partida.Victoria());
        EXPECT_EQ(partida.Objetivos().DarNumObjetivos(), 3);
        EXPECT_EQ(partida.Objetivos().ContarCumplidos(), 3);
        tickVictoria = partida.Mundo().DarTicks();
        ASSERT_EQ(partida.Grabador().GuardarSecuencia(kSecuencia), 0);
    }
    CPartidaBatalla repeticion(kMision);
    ASSERT_EQ(repeticion.Preparar(), 0);
    ASSERT_EQ(repeticion.Grabador().ReproducirSecuencia(kSecuencia), 0);
    ASSERT_TRUE(JugarHasta(repeticion, [&] { return repeticion.Finalizada(); }));
    EXPECT_TRUE(repeticion.Victoria());
    EXPECT_EQ(repeticion.Mundo().DarTicks(), tickVictoria);
}

// The winning game kept in tests/fixtures/victoria, recorded by the game mode as the program plays
// it (tests/app/VictoriaMisionTest.cpp remakes it), wins again without the game mode; on the way
// every kind that leads the enemy is seen moving its troops.
TEST_F(VictoriaNubiaTest, TheKeptWinningSequenceWinsWithEveryEnemyKindAtWork) {
    ASSERT_TRUE(raiz.Lista());
    ASSERT_TRUE(std::filesystem::exists(kFixture));
    std::filesystem::copy_file(kFixture,
                               std::filesystem::path(raiz.DarRaiz()) / (std::string(kSecuencia) + ".sec"),
                               std::filesystem::copy_options::overwrite_existing);
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Grabador().ReproducirSecuencia(kSecuencia), 0);
    CTrazaIA traza(partida.Mundo());
    ASSERT_TRUE(JugarHasta(partida, [&] { return partida.Finalizada(); }, &traza));
    EXPECT_TRUE(partida.Victoria());
    for (const char* clase : kClasesIA) {
        EXPECT_TRUE(traza.Actuo(clase)) << clase << " never moved a troop";
    }
}

}  // namespace
