// The village management tactic: its start on a village, the village's relation to the side as
// each tick sees it (garrison, stationed troop, allies, a village not worth holding), repairs,
// garrison builders and the wait after a fight, centurions, the save record and damaged loads,
// and a managed village under attack stepping to the same bytes on every run.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "base/AleatorioProceso.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "structures/TorreDefensa.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/ListaZonas.h"

namespace {

constexpr float kXPueblo = 40.0f;
constexpr float kZPueblo = 40.0f;
// Every side sees the village now and knows it.
constexpr uint32_t kVistaPlena = kEstructuraVisibleAhora | kEstructuraVista;

}  // namespace

class TacticaGestionPuebloTest : public BatallonPrueba {
protected:
    void SetUp() override {
        BatallonPrueba::SetUp();
        // The fixture does not delete the village: once it has been added to the map, TearDown
        // just drops the pointer.
        pueblo = new CPueblo;
        ASSERT_EQ(pueblo->Init(CrearVector3(kXPueblo, 0.0f, kZPueblo), 0.0f, "PUEBLO_GALO",
                               "Aldea", &mundo, -1, -1, -1, nullptr, "PUEBLO_GALO1"),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirPueblo(pueblo), 0);
        Ver(pueblo);
    }
    void TearDown() override {
        // The tactics go first because they were given the world, the side and its brain at Init,
        // and the base fixture takes those down next.
        tacticas.clear();
        pueblo = nullptr;
        BatallonPrueba::TearDown();
    }
    // The fixture built again from the start, for one more case of a table.
    void Reiniciar() {
        // Pointers to troops, garrisons, tactics and the village from before this call are dead
        // after it, so a case has to build its scene again from nothing.
        TearDown();
        SetUp();
    }

    // Roma sees the structure now, at its live hit points.
    static void Ver(CEstructura* estructura) {
        // The sight stores the hit points as they are now. After a test changes a structure's life
        // it has to call this again, or Roma goes on seeing the old value.
        estructura->PonerVista(roma0, kVistaPlena, estructura->DarVida());
    }
    // The village's garrison, of the civilization and seen by Roma.
    CGuarnicion* Guarnicion(CCivilizacion* civilizacion) {
        auto* guarnicion = new CGuarnicion;
        EXPECT_EQ(guarnicion->Init(CrearVector3(kXPueblo, 0.0f, kZPueblo + 10.0f), 0.0f,
                                   "GUARNICION", "Guarnicion", &mundo, pueblo, civilizacion),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirEstructuraPropia(guarnicion), 0);
        guarnicion->PonerCivilizacion(civilizacion);
        // The link uses the handle and is made after the map has taken the garrison. It is through
        // this link that the village hands back its garrison in PasosViendo.
        pueblo->PonerIdEnlazada(guarnicion->DarHandle());
        Ver(guarnicion);
        return guarnicion;
    }
    // A started management of the fixture's village by Roma with the troops.
    CTacticaGestionPueblo2* Gestion(std::initializer_list<CTropa*> tropas, int32_t valor = -1) {
        // The vector holds pointers, so a tactic returned earlier keeps its address when a later
        // call makes the vector grow.
        tacticas.push_back(std::make_unique<CTacticaGestionPueblo2>());
        CTacticaGestionPueblo2* tactica = tacticas.back().get();
        EXPECT_EQ(tactica->Init(&mundo, roma, cerebro, pueblo->DarHandle(), valor), 0);
        for (CTropa* tropa : tropas) {
            tactica->AddTropa(tropa->DarHandle(), nullptr);
        }
        // The troops are in before Start, which already evaluates the village: several tests read
        // its state right after this call, without a tick.
        EXPECT_TRUE(tactica->Start());
        return tactica;
    }
    // Ticks of the world and the tactic, Roma seeing the village and its garrison throughout.
    void PasosViendo(CTactica* tactica, int n) {
        // The order matters: the world steps first, then the sight is renewed with the hit points
        // that step left, and the tactic reads it last.
        for (int i = 0; i < n; ++i) {
            mundo.Actualizar();
            Ver(pueblo);
            // Looked up again on each tick, since some scenes have no garrison and others may gain
            // one while they run.
            if (CEstructura* guarnicion = pueblo->DarGuarnicion()) {
                Ver(guarnicion);
            }
            tactica->Update();
        }
    }
    CTropa* Centurion(float x, float z) { return Tropa(roma, "CENTURION_ROMANO", x, z, 1); }
    CTropa* Velites(float x, float z, int32_t n) { return Tropa(roma, "VELITE", x, z, n); }

    // The file serves just as a channel for the bytes and is removed at once; Cargar writes its
    // own from the bytes it is given.
    prueba::TBytesArchivo Guardar(CTactica* tactica, const char* nombre) {
        const std::string ruta = prueba::RutaTemporal("gestion_pueblo", nombre);
        prueba::TBytesArchivo bytes = GuardarRegistro(tactica, ruta);
        std::remove(ruta.c_str());
        return bytes;
    }
    int Cargar(CTactica* tactica, const char* nombre, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("gestion_pueblo", nombre);
        const int resultado = CargarRegistro(tactica, ruta, bytes);
        std::remove(ruta.c_str());
        return resultado;
    }

    static constexpr int roma0 = 0;  // Roma's player
    CPueblo* pueblo = nullptr;
    std::vector<std::unique_ptr<CTacticaGestionPueblo2>> tacticas;
};

// --- start ---

TEST_F(TacticaGestionPuebloTest, InitOnAHandleThatIsNotAVillageFailsAndStaysEnded) {
    // The handles cover both ways to be wrong: -1 and 999999 name nothing, while the troop and the
    // garrison exist but are not villages.
    CTropa* tropa = Romana(10.0f, 10.0f);
    CGuarnicion* guarnicion = Guarnicion(roma);
    for (int32_t id : {-1, 999999, tropa->DarHandle(), guarnicion->DarHandle()}) {
        CTacticaGestionPueblo2 tactica;
        // A failed Init has to leave the tactic and its battalion inactive, so an owner that
        // checks for activity will not run it.
        EXPECT_EQ(tactica.Init(&mundo, roma, cerebro, id, 3), 1) << id;
        EXPECT_FALSE(tactica.EstaActiva()) << id;
        EXPECT_FALSE(tactica.DarBatallon().EstaActivo()) << id;
    }
}

TEST_F(TacticaGestionPuebloTest, TheFirstPlanningComes15To90TicksAfterInit) {
    std::vector<int32_t> cuentas;
    for (uint32_t semilla : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        // The countdown is drawn during Init, so the seed has to be set before it. Fixed seeds
        // make the eight draws the same on every run.
        PonerSemillaAleatorio(semilla);
        CTacticaGestionPueblo2 tactica;
        ASSERT_EQ(tactica.Init(&mundo, roma, cerebro, pueblo->DarHandle(), 3), 0);
        const int32_t cuenta = tactica.DarDistribucion().estado.cuentaAtras;
        EXPECT_GE(cuenta, 15);
        EXPECT_LT(cuenta, 90);
        EXPECT_EQ(tactica.DarDistribucion().estado.fase, FASE_DISTRIBUCION_PARADA);
        EXPECT_EQ(tactica.DarValorDuenyo(), 3);
        EXPECT_EQ(tactica.DarEsperaTrasCombate(), kEsperaTrasCombatePorDefecto);
        EXPECT_EQ(tactica.DarCenturion(), -1);
        cuentas.push_back(cuenta);
    }
    // Counts how many draws equal the first one. If all eight did, the villages would plan in
    // step; a single different draw is enough to pass.
    EXPECT_NE(std::count(cuentas.begin(), cuentas.end(), cuentas.front()),
              std::ptrdiff_t(cuentas.size()))
        << "villages do not all plan on one tick";
}

TEST_F(TacticaGestionPuebloTest, StartMakesTheVillageZoneAndEndDeletesIt) {
    // Runs with the stand setting off and then on, and expects exactly one of the two pair options
    // each time, never both and never neither.
    for (bool stand : {false, true}) {
        // Set before the tactic is made, because the pair's options are read from the attitude
        // while it is being set up.
        cerebro->DarActitud()->defensaPuebloStand = stand;
        CTacticaGestionPueblo2* tactica = Gestion({Romana(30.0f, 30.0f)});
        // The id is copied because End resets the tactic's own to -1, and the test still has to
        // ask the world for the old zone.
        const int32_t zona = tactica->DarZonaPueblo();
        ASSERT_NE(zona, -1);
        ASSERT_NE(mundo.DarListaZonas().BuscarPorId(zona), nullptr);
        const CParejaBandosGrupo* pareja = tactica->DarBatallon().DarParametros();
        EXPECT_EQ(pareja->DarZonas().DarNumElementos(), 1);
        EXPECT_EQ(pareja->TieneOpcion(PAREJA_ATAQUE_STAND), stand);
        EXPECT_EQ(pareja->TieneOpcion(PAREJA_OPCION_1000), !stand);
        tactica->End();
        EXPECT_EQ(mundo.DarListaZonas().BuscarPorId(zona), nullptr);
        EXPECT_EQ(tactica->DarZonaPueblo(), -1);
    }
}

// --- the village's relation to the side, one case per row ---

TEST_F(TacticaGestionPuebloTest, ManagementFollowsTheVillageAsEachTickSeesIt) {
    struct Caso {
        const char* nombre;
        // Builds the scene, makes the tactic and steps it; then checks.
        std::function<void()> correr;
    };
    // Each row builds its own scene in a freshly built fixture. An ASSERT inside a row leaves that
    // row's function alone, so the remaining rows still run.
    const Caso casos[] = {
        {"our garrison, an enemy troop stationed: mixed, each tick",
         [this] {
             CGuarnicion* guarnicion = Guarnicion(roma);
             pueblo->EntrarTropa(Germana(60.0f, 60.0f, 2)->DarHandle());
             // The side is set again after the enemy troop enters, so the scene has Roma's
             // garrison whatever the entry did to it.
             guarnicion->PonerCivilizacion(roma);
             CTacticaGestionPueblo2* tactica = Gestion({Romana(30.0f, 30.0f)});
             EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_MIXTO);
             // Several ticks show that the mixed state is found again at each evaluation and is
             // not just left over from Start.
             for (int i = 0; i < 3; ++i) {
                 PasosViendo(tactica, 1);
                 EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_MIXTO) << i;
             }
             // The stationed troop leaves: the next evaluation sees an own village.
             pueblo->EntrarTropa(-1);
             PasosViendo(tactica, 1);
             EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_PROPIO);
         }},
        {"our garrison, our troop stationed: occupied, the troop becomes the centurion",
         [this] {
             Guarnicion(roma);
             CTropa* dentro = Romana(36.0f, 36.0f, 4);
             CTropa* otra = Romana(30.0f, 30.0f);
             CTacticaGestionPueblo2* tactica = Gestion({dentro, otra});
             EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_PROPIO);
             // The troop enters after Start, so the change has to be picked up by a tick. It then
             // moves out of the battalion into the centurion's place, which is why the group no
             // longer contains it.
             pueblo->EntrarTropa(dentro->DarHandle());
             PasosViendo(tactica, 1);
             EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_PROPIO_OCUPADO);
             EXPECT_EQ(tactica->DarCenturion(), dentro->DarHandle());
             EXPECT_FALSE(tactica->DarBatallon().ContieneTropa(dentro->DarHandle()));
             EXPECT_TRUE(tactica->PuebloPropioOcupado());
             // It leaves again: back to an own village, and the village was left.
             pueblo->EntrarTropa(-1);
             PasosViendo(tactica, 1);
             EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_PROPIO);
             EXPECT_TRUE(tactica->PuebloAbandonado());
         }},
        {"an ally's garrison with convert allied, and a neutral side's always, change to our side",
         [this] {
             // A neutral side's garrison passes to whoever holds the village, as it does to a
             // troop of any side that walks in.
             for (const bool neutral : {false, true}) {
                 if (neutral) {
                     // The first pass uses the fixture as the row received it; the second needs a
                     // new village with no garrison from the first.
                     Reiniciar();
                 }
                 // With 0, the number Roma plays under, the village reads as allied. The neutral
                 // side gets 5 and reads as an enemy until its garrison has passed over.
                 CCivilizacion* duenya = Civilizacion("Etruria", "Romanos", neutral ? 5 : 0);
                 duenya->PonerNeutral(neutral);
                 CGuarnicion* guarnicion = Guarnicion(duenya);
                 CTacticaGestionPueblo2* tactica = Gestion({Romana(30.0f, 30.0f)});
                 EXPECT_EQ(tactica->DarEstadoPueblo(),
                           neutral ? E_PUEBLO_ENEMIGO : E_PUEBLO_ALIADO);
                 // The first tick changes the garrison's side, but the village was evaluated
                 // before that. It takes a second tick for the state to read as our own.
                 PasosViendo(tactica, 1);
                 EXPECT_EQ(guarnicion->DarCivilizacion(), roma) << neutral;
                 PasosViendo(tactica, 1);
                 EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_PROPIO) << neutral;
             }
         }},
        {"an allied garrison without convert allied stays allied",
         [this] {
             CCivilizacion* etruria = Civilizacion("Etruria", "Romanos", 0);
             CGuarnicion* guarnicion = Guarnicion(etruria);
             CTacticaGestionPueblo2* tactica = Gestion({Romana(30.0f, 30.0f)});
             // Has to be switched off by hand: the row above converts an ally's garrison without
             // touching this setting, so it is on from the start.
             tactica->PonerConvertirAliada(false);
             PasosViendo(tactica, 3);
             EXPECT_EQ(guarnicion->DarCivilizacion(), etruria);
             EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_ALIADO);
         }},
        {"an enemy garrison changes side only when told to",
         [this] {
             CGuarnicion* guarnicion = Guarnicion(germania);
             CTacticaGestionPueblo2* tactica = Gestion({Romana(30.0f, 30.0f)});
             EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_ENEMIGO);
             // Two ticks pass with the setting as it comes, to show that an enemy garrison is left
             // alone by default; one tick is enough once it is turned on.
             PasosViendo(tactica, 2);
             EXPECT_EQ(guarnicion->DarCivilizacion(), germania);
             tactica->PonerConvertirEnemiga(true);
             PasosViendo(tactica, 1);
             EXPECT_EQ(guarnicion->DarCivilizacion(), roma);
         }},
        {"a village not worth holding: lost, aborted each tick until it is worth it again",
         [this] {
             // One training of the race's first unit takes 50 inhabitants; the village has 20,
             // too many to be regenerating.
             TDefUnidad* primera = roma->DarRaza()->genera[0];
             primera->incrementoEntrenamiento = 50;
             primera->costeHabitantes = 1;
             pueblo->PonerHabitantes(20);
             CTacticaGestionPueblo2* tactica = Gestion({Romana(30.0f, 30.0f)});
             EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_PERDIDO);
             for (int i = 0; i < 3; ++i) {
                 PasosViendo(tactica, 1);
                 // Being aborted does not end the tactic here. It goes on evaluating the village
                 // each tick, which is what lets it run again further down.
                 EXPECT_EQ(tactica->DarEstado(), E_BASE_ABORTADO) << i;
                 EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_PERDIDO) << i;
             }
             // Fifty is exactly what one training takes, 50 men at one inhabitant each, so having
             // just enough already counts. The state then becomes the one without a garrison
             // because this scene builds none.
             pueblo->PonerHabitantes(50);
             PasosViendo(tactica, 1);
             EXPECT_EQ(tactica->DarEstado(), E_BASE_RUN);
             EXPECT_EQ(tactica->DarEstadoPueblo(), E_PUEBLO_SIN_GUARNICION);
         }},
        {"a repair target only once 1,000 hit points are missing",
         [this] {
             CGuarnicion* guarnicion = Guarnicion(roma);
             CTacticaGestionPueblo2* tactica = Gestion({Romana(30.0f, 30.0f)});
             const int32_t maxPueblo = pueblo->DarVidaMaxima();
             const int32_t maxGuarnicion = guarnicion->DarVidaMaxima();
             struct Vidas {
                 int32_t pueblo;
                 int32_t guarnicion;
                 int32_t objetivo;
             };
             // The limit is inclusive: 999 missing on both gives no target, 1,000 on either one
             // makes it the target. When both are 1,500 short, the village comes before its
             // garrison.
             for (const Vidas& v :
                  {Vidas{maxPueblo - 999, maxGuarnicion - 999, -1},
                   Vidas{maxPueblo - 1000, maxGuarnicion, pueblo->DarHandle()},
                   Vidas{maxPueblo, maxGuarnicion - 1000, guarnicion->DarHandle()},
                   Vidas{maxPueblo - 1500, maxGuarnicion - 1500, pueblo->DarHandle()}}) {
                 pueblo->PonerVida(v.pueblo);
                 guarnicion->PonerVida(v.guarnicion);
                 // The sight is renewed because it keeps the hit points last seen, and the choice
                 // would otherwise rest on those of the previous case.
                 Ver(pueblo);
                 Ver(guarnicion);
                 EXPECT_EQ(tactica->ElegirReparacion(), v.objetivo) << v.pueblo << " "
                                                                    << v.guarnicion;
             }
         }},
        {"a second centurion joins the group kept out of fights",
         [this] {
             // The two stand close together so that the order in which they were added decides who
             // becomes the centurion.
             CTropa* primero = Centurion(30.0f, 30.0f);
             CTropa* segundo = Centurion(32.0f, 30.0f);
             CTacticaGestionPueblo2* tactica = Gestion({primero, segundo, Romana(28.0f, 28.0f)});
             EXPECT_EQ(tactica->DarCenturion(), primero->DarHandle());
             EXPECT_FALSE(tactica->DarBatallon().ContieneTropa(primero->DarHandle()));
             const CParejaBandosTropa* propios =
                 tactica->DarBatallon().DarDatosMiembro(segundo->DarHandle());
             ASSERT_NE(propios, nullptr);
             // The whole value is compared, so the second centurion must carry bits 0 and 2 and no
             // others.
             EXPECT_EQ(propios->DarBitsPropios(), 0x5u);
             CLista<int32_t> tropas;
             // The list joins the group and the centurion, who is kept outside it: two members
             // plus one gives three.
             tactica->GetTropas(&tropas);
             EXPECT_EQ(tropas.DarNumElementos(), 3);
             EXPECT_EQ(tropas.DarCola()->elemento, primero->DarHandle()) << "the centurion last";
             // Losing the centurion takes the one in the group.
             EXPECT_TRUE(tactica->QuitarTropa(primero->DarHandle()));
             EXPECT_EQ(tactica->DarCenturion(), segundo->DarHandle());
         }},
        {"18 builder men wanted, the garrison takes 10: builders until 10 men build",
         [this] {
             // The garrison's own limit caps the wish: of 18 and 10 the smaller counts. Two troops
             // of 5 reach 10 exactly, so the third stays in the group.
             cerebro->DarActitud()->minimasUnidadesConstruyendo = 18;
             BuscarDefEstructura("GUARNICION")->maxConstruir = 10;
             CTropa* a = Velites(30.0f, 30.0f, 5);
             CTropa* b = Velites(32.0f, 30.0f, 5);
             CTropa* c = Velites(34.0f, 30.0f, 5);
             CTacticaGestionPueblo2* tactica = Gestion({a, b, c});
             PasosViendo(tactica, 1);
             const CLista<int32_t>& constructores = tactica->DarListaConstructores();
             EXPECT_EQ(constructores.DarNumElementos(), 2);
             EXPECT_TRUE(constructores.Buscar(a->DarHandle()));
             EXPECT_TRUE(constructores.Buscar(b->DarHandle()));
             EXPECT_TRUE(tactica->DarBatallon().ContieneTropa(c->DarHandle()));
             EXPECT_FALSE(tactica->FaltanConstructores());
         }},
        {"a 12-man troop with 5 men needed is split 5 and 7",
         [this] {
             // Taking 5 men out of 12 leaves a troop of 7, so the legion is split and just the
             // part needed goes to build.
             BuscarDefEstructura("GUARNICION")->maxConstruir = 5;
             CTropa* legion = Romana(30.0f, 30.0f, 12);
             CTacticaGestionPueblo2* tactica = Gestion({legion});
             PasosViendo(tactica, 1);
             const CLista<int32_t>& constructores = tactica->DarListaConstructores();
             ASSERT_EQ(constructores.DarNumElementos(), 1);
             // The builders' list holds the handle of the new part. The original troop keeps its
             // handle, its 7 men and its place in the battalion.
             const CTropa* parte = BuscarTropaViva(&mundo, constructores.DarCabeza()->elemento);
             ASSERT_NE(parte, nullptr);
             EXPECT_NE(parte, legion);
             EXPECT_EQ(parte->DarUnidades().DarNumElementos(), 5);
             EXPECT_EQ(legion->DarUnidades().DarNumElementos(), 7);
             EXPECT_TRUE(tactica->DarBatallon().ContieneTropa(legion->DarHandle()));
         }},
        {"a 9-man troop with 5 men needed is turned whole",
         [this] {
             BuscarDefEstructura("GUARNICION")->maxConstruir = 5;
             // Taking 5 out of 9 would leave just 4, so this troop goes whole, unlike the 12 men
             // of the row above.
             CTropa* legion = Romana(30.0f, 30.0f, 9);
             CTacticaGestionPueblo2* tactica = Gestion({legion});
             PasosViendo(tactica, 1);
             const CLista<int32_t>& constructores = tactica->DarListaConstructores();
             ASSERT_EQ(constructores.DarNumElementos(), 1);
             EXPECT_EQ(constructores.DarCabeza()->elemento, legion->DarHandle());
             // It is listed as a builder, and out of the battalion, while it is still turning into
             // light troops.
             EXPECT_TRUE(legion->EstaTransformandoALigera());
             EXPECT_FALSE(tactica->DarBatallon().ContieneTropa(legion->DarHandle()));
         }},
        {"after a fight, 1000 ms (15 ticks) pass without building",
         [this] {
             // Ordinary troops stay fighters: only the group's builders build.
             CTacticaGestionPueblo2* tactica =
                 Gestion({Romana(38.0f, 30.0f), Velites(36.0f, 30.0f, 8)});
             tactica->PonerConstructoresLigeros(false);
             tactica->PonerTiempoTrasCombate(1000);
             // Milliseconds become ticks by whole division by 66, so 1000 gives 15 and the
             // remainder is dropped.
             EXPECT_EQ(tactica->DarEsperaTrasCombate(), 15);
             CTropa* enemiga = Germana(40.0f, 26.0f, 8);
             ASSERT_TRUE(PasosHasta(tactica, [&] { return tactica->EstaCombatiendo(); }, 300));
             // While the fight lasts the wait stays at its full length; it starts to run down when
             // the fighting is over.
             EXPECT_EQ(tactica->DarEsperaCombateRestante(), 15);
             mundo.DestruirTropa(enemiga);
             int tras = 0;
             // The counter goes back to 0 on a tick that is still fighting, so it measures from
             // the end of the fight and not from the enemy's removal. The limit of 100 stops the
             // loop if no builders ever go.
             while (tras < 100 && tactica->DarListaConstructores().DarNumElementos() == 0) {
                 PasosViendo(tactica, 1);
                 tras = tactica->EstaCombatiendo() ? 0 : tras + 1;
             }
             EXPECT_EQ(tras, 15) << "ticks after the fight until builders go again";
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.correr();
        // Rebuilt after each row as well, so the next one does not inherit its troops, garrison or
        // tactics.
        Reiniciar();
    }
}

// --- what the owner asks ---

TEST_F(TacticaGestionPuebloTest, TheOwnerMayTakeGroupMembersButNotTheCenturionOrTheBuilders) {
    // A limit of 5 matches the five velites exactly, so they fill the need and the legion stays an
    // ordinary member that may be given away.
    BuscarDefEstructura("GUARNICION")->maxConstruir = 5;
    CTropa* centurion = Centurion(30.0f, 30.0f);
    CTropa* velites = Velites(32.0f, 30.0f, 5);
    CTropa* legion = Romana(28.0f, 28.0f);
    CTropa* ajena = Romana(10.0f, 10.0f);
    CTacticaGestionPueblo2* tactica = Gestion({centurion, velites, legion});
    tactica->PonerConstructoresLigeros(false);
    PasosViendo(tactica, 1);
    ASSERT_TRUE(tactica->DarListaConstructores().Buscar(velites->DarHandle()));
    struct Caso {
        const CTropa* tropa;
        bool puede;
        bool propia;
    };
    for (const Caso& caso : {Caso{centurion, false, true}, Caso{velites, false, true},
                             Caso{legion, true, true}, Caso{ajena, false, false}}) {
        // Both outputs start with values that show whether they were written: a refusal leaves the
        // -1 in place, and a troop that may be given is worth 0 here.
        bool propia = false;
        float valor = -1.0f;
        EXPECT_EQ(tactica->PuedeCederTropa(caso.tropa->DarHandle(), &propia, &valor), caso.puede)
            << caso.tropa->DarHandle();
        EXPECT_EQ(propia, caso.propia) << caso.tropa->DarHandle();
        EXPECT_EQ(valor, caso.puede ? 0.0f : -1.0f) << caso.tropa->DarHandle();
    }
    // Without a place to report ownership the answer is no, even for the legion that was granted a
    // moment ago.
    EXPECT_FALSE(tactica->PuedeCederTropa(legion->DarHandle(), nullptr, nullptr));
    // The builders count toward the strength but the centurion does not, although the owner may
    // take neither.
    EXPECT_EQ(tactica->PotenciaTotal(), PotenciaTropa(velites) + PotenciaTropa(legion));
    tactica->End();
    // The legion could be given before End, so the refusal that follows comes from the tactic
    // having ended and not from the troop.
    bool propia = false;
    EXPECT_FALSE(tactica->PuedeCederTropa(legion->DarHandle(), &propia, nullptr)) << "ended";
}

// --- save ---

TEST_F(TacticaGestionPuebloTest, ARecordLoadsAndSavesTheSameBytes) {
    CTropa* centurion = Centurion(30.0f, 30.0f);
    CTropa* legion = Romana(28.0f, 28.0f);
    Guarnicion(roma);
    CTacticaGestionPueblo2* tactica = Gestion({centurion, legion, Velites(26.0f, 30.0f, 6)}, 7);
    // These settings are moved away from their defaults so that a field left out of the record
    // would not come back right by chance.
    tactica->PonerConvertirEnemiga(true);
    tactica->PonerCenturionAyuda(true);
    tactica->PonerTiempoTrasCombate(2000);
    PasosViendo(tactica, 30);

    // Loaded into a fresh tactic and saved again: the same bytes. (The copy shares the world's
    // village zone with the original, so it is checked by hand rather than through a helper
    // that ends the copy, and with it the zone, halfway.)
    const prueba::TBytesArchivo bytes = Guardar(tactica, "copia");
    // Created through the factory from the type alone, so the test also covers that the factory
    // returns this tactic for that type.
    std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_GESTION_PUEBLO));
    ASSERT_EQ(Cargar(leida.get(), "copia", bytes), 0);
    // Compared before the copy takes a tick, since one update would move its countdowns away from
    // the original's.
    EXPECT_EQ(Guardar(leida.get(), "copia"), bytes);
    auto* copia = static_cast<CTacticaGestionPueblo2*>(leida.get());
    EXPECT_STREQ(copia->GetName(), "CTacticaGestionPueblo2");
    EXPECT_EQ(copia->DarPueblo(), pueblo->DarHandle());
    EXPECT_EQ(copia->DarValorDuenyo(), 7);
    EXPECT_EQ(copia->DarCenturion(), centurion->DarHandle());
    EXPECT_EQ(copia->DarEstadoPueblo(), tactica->DarEstadoPueblo());
    // Whole division gives 30 ticks. The record has to bring back the converted wait, not the
    // default one.
    EXPECT_EQ(copia->DarEsperaTrasCombate(), 2000 / 66);
    EXPECT_EQ(copia->DarZonaPueblo(), tactica->DarZonaPueblo());
    EXPECT_EQ(copia->DarBatallon().NumTropas(), tactica->DarBatallon().NumTropas());
    // The loaded tactic goes on managing the village.
    PasosViendo(copia, 5);
    EXPECT_EQ(copia->DarEstado(), E_BASE_RUN);
}

TEST_F(TacticaGestionPuebloTest, DamagedRecordsFailToLoadWithoutACrash) {
    CTacticaGestionPueblo2* tactica =
        Gestion({Centurion(30.0f, 30.0f), Romana(28.0f, 28.0f), Velites(26.0f, 30.0f, 6)});
    PasosViendo(tactica, 20);
    const prueba::TBytesArchivo bytes = Guardar(tactica, "danyado");
    ASSERT_GT(bytes.size(), 64u);
    // With no archive to write to, saving has to report an error instead of going on.
    EXPECT_NE(tactica->Serialize(nullptr, nullptr), 0);
    // Towers reported built around a village whose AI record lists no tower site.
    tactica->DarTorres().PonerEstado(TORRES_CONSTRUIDAS);
    std::unique_ptr<CTactica> sinSitios(CrearTacticaPorTipo(TACTICA_GESTION_PUEBLO));
    EXPECT_NE(Cargar(sinSitios.get(), "danyado", Guardar(tactica, "danyado")), 0);
    // Every cut of the record fails.
    for (size_t corte = 0; corte + 1 < bytes.size(); corte += 7) {
        // The lengths tried are 0, 7, 14 and so on, up to at least two bytes short of the full
        // record. A step of 7 shifts the cut through all four positions within a 32-bit value.
        std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_GESTION_PUEBLO));
        const prueba::TBytesArchivo parte(bytes.begin(), bytes.begin() + std::ptrdiff_t(corte));
        EXPECT_NE(Cargar(leida.get(), "danyado", parte), 0) << "cut at " << corte;
    }
}

TEST_F(TacticaGestionPuebloTest, AListCountBeyondTheBytesLeftFailsTheLoad) {
    CTropa* centurion = Centurion(30.0f, 30.0f);
    CTacticaGestionPueblo2* tactica = Gestion({centurion, Romana(28.0f, 28.0f)});
    const prueba::TBytesArchivo bytes = Guardar(tactica, "cuenta");
    // The builders' count follows the centurion's handle, which the record holds last there.
    const int32_t handle = centurion->DarHandle();
    uint8_t patron[4];
    std::memcpy(patron, &handle, sizeof patron);
    // The last occurrence is taken, because the centurion's handle may also appear earlier in the
    // record, where something else follows it.
    const auto fin = std::find_end(bytes.begin(), bytes.end(), patron, patron + 4);
    ASSERT_NE(fin, bytes.end());
    const size_t posicion = size_t(fin - bytes.begin()) + 4;
    // Makes sure that the four bytes of the count lie inside the record before one of them is
    // overwritten.
    ASSERT_LT(posicion + 4, bytes.size());
    prueba::TBytesArchivo enorme = bytes;
    // Changes the top byte of a little-endian count, which raises it above two thousand million
    // whatever its low bytes hold.
    enorme[posicion + 3] = 0x7F;
    std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_GESTION_PUEBLO));
    EXPECT_NE(Cargar(leida.get(), "cuenta", enorme), 0);
}

TEST_F(TacticaGestionPuebloTest, SavedMidPlanningWithFixedPlacesAndTowerPairsItComesBackTheSame) {
    // The village's AI record: three normal posts, a raised ranged point by the north post, a
    // tower site east of the village with its tower, and the gathering point south.
    TDatosIAPueblo* datos = prueba::RegistroIAVacio(&mundo, pueblo);
    // The record belongs to the world's data and is filled through this pointer before the tactic
    // starts. The loaded copy is later expected to find this same object again.
    ASSERT_NE(datos, nullptr);
    datos->ternas[0] = {{30, 48, 36, 50, 32, 52, 1},
                        {48, 30, 50, 36, 52, 32, 1},
                        {26, 26, 30, 28, 28, 30, 5}};
    // The heights need their size before a cell can be raised. The raised cell is the one listed
    // as a nearby height just below.
    ASSERT_EQ(mundo.DarAlturasTerreno().Init(kLado, kLado), 0);
    mundo.DarAlturasTerreno().PonerAlturaCasilla(34, 54, 3.0f);
    datos->puntos[PUNTOS_ALTURAS_CERCANAS] = {{34, 54}};
    datos->puntos[PUNTOS_TORRES] = {{50, 44}};
    datos->valor1 = 40;
    datos->valor2 = 28;
    // The tower stands at (50.5, 44.5), the middle of cell (50, 44), which is the tower site given
    // in the AI record.
    auto* torre = new CTorreDefensa;
    ASSERT_EQ(torre->Init(CrearVector3(50.5f, 0.0f, 44.5f), 0.0f, "TORRE_DEFENSA", "", &mundo,
                          false),
              0);
    ASSERT_GT(mundo.DarMapa().AnyadirTorreDefensa(torre), 0);
    Guarnicion(roma);

    // The first archers stand about 3.5 cells from the tower and the second about 4.5 from the
    // raised point, so one troop should become the tower's defender and the other should take the
    // fixed place.
    CTacticaGestionPueblo2* tactica =
        Gestion({Tropa(roma, "SAGITARIO", 48.0f, 42.0f, 8),
                 Tropa(roma, "SAGITARIO", 32.0f, 50.0f, 8), Romana(30.0f, 30.0f),
                 Romana(44.0f, 30.0f)});
    // A reference, so the condition below sees the state change as the ticks pass.
    const TEstadoDistribucion& estado = tactica->DarDistribucion().estado;
    // Stops in the middle of planning, when the fixed places are already given out and the
    // remaining ones are about to be worked out. The limit of 200 ticks leaves room for a first
    // countdown of up to 89.
    ASSERT_TRUE(PasosHasta(tactica, [&] {
        return estado.fase == FASE_DISTRIBUCION_PLANIFICANDO && estado.paso == PASO_CALCULAR_PLAZAS;
    }, 200));
    // Adds up the troops already set on points across the posts. One is expected, the archers by
    // the raised point.
    int32_t fijas = 0;
    for (const auto* nodo = tactica->DarDistribucion().DarPuestos().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        fijas += nodo->elemento->tropasEnPunto.DarNumElementos();
    }
    EXPECT_EQ(fijas, 1);
    EXPECT_EQ(tactica->DarDistribucion().DarDefensoresTorres().DarNumElementos(), 1);

    const prueba::TBytesArchivo bytes = Guardar(tactica, "planificando");
    std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_GESTION_PUEBLO));
    ASSERT_EQ(Cargar(leida.get(), "planificando", bytes), 0);
    EXPECT_EQ(Guardar(leida.get(), "planificando"), bytes);
    auto* copia = static_cast<CTacticaGestionPueblo2*>(leida.get());
    EXPECT_EQ(copia->DarDatosPueblo(), datos) << "the AI record is found again";
    // Both finish the planning alike: the next tick places the same troops.
    tactica->DarDistribucion().CalcularPlazas();
    copia->DarDistribucion().CalcularPlazas();
    EXPECT_EQ(copia->DarDistribucion().DarPlazas().DarNumElementos(),
              tactica->DarDistribucion().DarPlazas().DarNumElementos());
    // Two empty plans would also have equal sizes, so the count must be above zero for the
    // comparison to mean something.
    EXPECT_GT(copia->DarDistribucion().DarPlazas().DarNumElementos(), 0);
}

// --- lock-step ---

class DeterminismoGestionPuebloTest : public TacticaGestionPuebloTest {
public:
    // At 66 ms a tick this is about one minute of play, time for the war band to walk in and
    // fight.
    static constexpr int kTicks = 900;

    // A managed village with our garrison and a centurion, four troops around it, and a
    // Germania war band marching on it.
    std::vector<uint8_t> PuebloAtacado(uint32_t semillaProceso) {
        // Seeds the process-wide generator alone. The runs differ in nothing else, which lets the
        // test ask whether that generator reaches the simulation.
        PonerSemillaAleatorioProceso(semillaProceso);
        Guarnicion(roma);
        CTacticaGestionPueblo2* tactica =
            Gestion({Centurion(36.0f, 32.0f), Romana(32.0f, 32.0f), Romana(48.0f, 32.0f),
                     Velites(40.0f, 30.0f, 8), Tropa(roma, "SAGITARIO", 44.0f, 30.0f, 8)});
        // Three troops of 8 start at (60, 8), (63, 12) and (66, 16), so they come in from the same
        // side at slightly different distances.
        for (int i = 0; i < 3; ++i) {
            CTropa* enemiga = Germana(60.0f + 3.0f * float(i), 8.0f + 4.0f * float(i), 8);
            (void)enemiga->Mover(CrearVector2D(kXPueblo, kZPueblo), 0, -1);
        }
        // Stays true once a fight has been seen on some tick. Without this check the runs could
        // match simply because nothing happened.
        bool combatio = false;
        for (int i = 0; i < kTicks; ++i) {
            PasosViendo(tactica, 1);
            combatio = combatio || tactica->EstaCombatiendo();
        }
        EXPECT_TRUE(combatio) << "the war band reached the village";
        // The tactic's own record is added to the bytes through the callback, so a difference in
        // its plans or countdowns shows up as well.
        return BatallonPrueba::Huella(ruta, [&](CArchivo* archivo, CContextoSerializacion* c) {
            return tactica->Serialize(archivo, c);
        });
    }

    // The process id in the name keeps test processes running side by side from writing over each
    // other's file.
    std::string ruta =
        ::testing::TempDir() + "determinismo_gestion_" + std::to_string(getpid()) + ".sav";
};

TEST_F(DeterminismoGestionPuebloTest, AManagedVillageUnderAttackStepsToTheSameBytes) {
    const std::vector<uint8_t> primera = PuebloAtacado(1);
    // The fixture is rebuilt so that the second run starts from the same world as the first and
    // not from the field the battle left behind.
    Reiniciar();
    const std::vector<uint8_t> segunda = PuebloAtacado(1);
    Reiniciar();
    const std::vector<uint8_t> otraSemilla = PuebloAtacado(135791);
    // Guards the comparisons below, since two empty results would be equal too.
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    // A different process seed must give the same bytes: what the simulation does may not depend
    // on the process-wide generator.
    EXPECT_EQ(primera, otraSemilla);
}
