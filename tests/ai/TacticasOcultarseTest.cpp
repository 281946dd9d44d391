// The tactics that keep troops out of harm or out of sight: sheltering behind an allied
// building and finishing once all stand idle, hiding around a point, skirmishing and its
// engaged share, and the shadowing troop (following, stopping to watch, slipping away, its one
// draw a look, its script creator and parameter), with their save records and load faults.
#include <cmath>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionEscaramuza.h"
#include "ai/groups/Batallon.h"
#include "ai/tactics/CreacionTacticas.h"
#include "ai/tactics/TacticaEscabullirse.h"
#include "ai/tactics/TacticaExploracionSeguir.h"
#include "ai/tactics/TacticaOcultarse.h"
#include "ai/tactics/TacticaProtegerse.h"
#include "base/AleatorioProceso.h"
#include "base/Geometria.h"
#include "script/ValorScript.h"
#include "structures/Ocupacion.h"
#include "structures/TorreDefensa.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/EstructuraDuenyaPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

// The fixture owns the tactics and the structures it raises, while troops and towers live in the
// world. Tests choose between two ways to step: Pasos moves the world and then the tactic, whereas
// a bare Update leaves troops, headings and visibility as the test set them.
class TacticasOcultarseTest : public BatallonPrueba {
protected:
    void TearDown() override {
        // The tactics go before the structures and the world that their groups act on.
        tacticas.clear();
        for (const auto& estructura : estructuras) {
            // Estructura entered each one in the map's sector lists, so it is taken out while it
            // still exists; otherwise the map would list a structure that is gone. The base
            // TearDown comes last because this loop needs the world.
            mundo.DarMapa().QuitarEstructuraDeSector(estructura->DarHandle(),
                                                     estructura->DarPosicion2D());
        }
        estructuras.clear();
        BatallonPrueba::TearDown();
    }

    template <class T>
    T* Nueva() {
        // Init is left to the caller because its arguments differ: a brain alone, a brain and a
        // target's handle, or a brain and a point.
        auto* tactica = new T;
        tacticas.emplace_back(tactica);
        return tactica;
    }
    // Returned without Start, so a test can still add buildings or place troops; the search for
    // shelter happens in Start.
    CTacticaProtegerse* Proteccion(std::initializer_list<CTropa*> tropas) {
        auto* tactica = Nueva<CTacticaProtegerse>();
        EXPECT_EQ(tactica->Init(cerebro), 0);
        for (CTropa* tropa : tropas) {
            tactica->AddTropa(tropa->DarHandle(), nullptr);
        }
        return tactica;
    }
    CTacticaExploracionSeguir* Sombra(CTropa* sombra, CTropa* objetivo) {
        auto* tactica = Nueva<CTacticaExploracionSeguir>();
        // The target is fixed in Init and the shadow joins afterwards as an ordinary troop. Start
        // comes last, when the group has its member.
        EXPECT_EQ(tactica->Init(cerebro, objetivo->DarHandle()), 0);
        tactica->AddTropa(sombra->DarHandle(), nullptr);
        EXPECT_TRUE(tactica->Start());
        return tactica;
    }
    // A structure of the side at (x, z) facing the heading, listed by the world.
    CEstructuraDuenyaPrueba* Estructura(CCivilizacion* duenyo, float x, float z, float angulo) {
        // Each structure has its own allocation, so the pointer returned stays valid when the
        // vector grows.
        estructuras.push_back(std::make_unique<CEstructuraDuenyaPrueba>());
        CEstructuraDuenyaPrueba* estructura = estructuras.back().get();
        LevantarEstructuraDuenya(estructura, &mundo, duenyo, x, z);
        estructura->PonerAngulo(angulo);
        mundo.DarMapa().AnyadirEstructuraASector(estructura);
        CVectorDinamico<int32_t>& ids = mundo.DarIdsEstructuras();
        // Inserting at the current count appends. The structure needs both entries, in the map's
        // sector and in the world's list of ids.
        EXPECT_EQ(ids.Insertar(estructura->DarHandle(), ids.DarNumElementos()), 0);
        return estructura;
    }

    // A defence tower of the sample definition at (x, z), on the map's lists.
    CTorreDefensa* Torre(float x, float z) {
        // This tower is not put in `estructuras`, so the loop in TearDown leaves it alone.
        CTorreDefensa* torre = prueba::AnyadirTorre(&mundo, CrearVector2D(x, z));
        EXPECT_NE(torre, nullptr);
        return torre;
    }

    // The world moves first, so on every step the tactic judges positions that are already up to
    // date.
    void Pasos(CTactica* tactica, int n) {
        for (int i = 0; i < n; i++) {
            mundo.Actualizar();
            tactica->Update();
        }
    }

    prueba::TBytesArchivo Guardar(CTactica* tactica, const char* nombre) {
        const std::string ruta = prueba::RutaTemporal("tacticas_ocultarse", nombre);
        prueba::TBytesArchivo bytes = GuardarRegistro(tactica, ruta);
        std::remove(ruta.c_str());
        return bytes;
    }
    // Passes on the result of the load: 0 when the record was accepted, 1 when it was refused.
    int Cargar(CTactica* tactica, const char* nombre, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("tacticas_ocultarse", nombre);
        const int resultado = CargarRegistro(tactica, ruta, bytes);
        std::remove(ruta.c_str());
        return resultado;
    }
    // The round trip, then every shortened record fails to load.
    void ComprobarIdaYVuelta(CTactica* tactica, const char* nombre) {
        ComprobarIdaYVueltaTactica(tactica, prueba::RutaTemporal("tacticas_ocultarse", nombre));
        const prueba::TBytesArchivo bytes = Guardar(tactica, nombre);
        // The cuts remove the last byte, the last four bytes and the second half, so the record
        // ends inside its last field, near its end and in the middle.
        for (size_t corte : {bytes.size() - 1, bytes.size() - 4, bytes.size() / 2}) {
            // An empty tactic of the same type for every cut, so a load that stopped half-way
            // leaves nothing for the next one.
            std::unique_ptr<CTactica> rota(CrearTacticaPorTipo(tactica->GetTipo()));
            const prueba::TBytesArchivo parte(bytes.begin(), bytes.begin() + long(corte));
            EXPECT_EQ(Cargar(rota.get(), nombre, parte), 1) << nombre << " cut at " << corte;
        }
    }

    std::vector<std::unique_ptr<CTactica>> tacticas;
    std::vector<std::unique_ptr<CEstructuraDuenyaPrueba>> estructuras;
};

// --- sheltering ---

TEST_F(TacticasOcultarseTest, TroopsWithoutATowerGatherBehindTheNearestAlliedBuilding) {
    CTropa* a = Romana(20.0f, 20.0f, 4);
    CTropa* b = Romana(22.0f, 20.0f, 4);
    // The enemy's building is nearer, but only an allied one shelters.
    Estructura(germania, 24.0f, 22.0f, 0.0f);
    Estructura(roma, 30.0f, 30.0f, 0.0f);
    CTacticaProtegerse* tactica = Proteccion({a, b});
    EXPECT_TRUE(tactica->Start());
    // With a building found, Start sends the troops off and finishes at once; the tactic does not
    // wait for them to arrive.
    EXPECT_EQ(tactica->DarEstado(), E_BASE_FINALIZADO);
    EXPECT_TRUE(tactica->HayRefugio());
    EXPECT_EQ(tactica->DarOtras().DarNumElementos(), 2);
    // 3.5 behind a building facing +x is towards -x.
    const TVector2D detras = CrearVector2D(26.5f, 30.0f);
    for (CTropa* tropa : {a, b}) {
        EXPECT_FALSE(EstaTropaQuieta(tropa));
        EXPECT_LT(DistanciaPlano2(DarDestinoTropa(tropa), detras), 16.0f);
    }
}

TEST_F(TacticasOcultarseTest, TroopsLightEnoughForANearbyTowerAreSentToTowersNotToABuilding) {
    // The sample tower takes troops of load category 1 at most; a legionary weighs 0.
    Torre(26.0f, 20.0f);
    Torre(32.0f, 20.0f);
    Estructura(roma, 20.0f, 30.0f, 0.0f);
    CTacticaProtegerse* tactica = Proteccion({Romana(20.0f, 20.0f, 4), Romana(20.0f, 23.0f, 4)});
    // The result of Start speaks for the building alone: it is false here although both troops
    // have been given a tower.
    EXPECT_FALSE(tactica->Start()) << "no troop was left for the building";
    EXPECT_TRUE(tactica->HayTorres());
    EXPECT_FALSE(tactica->HayRefugio());
    // The candidates are used up as towers are assigned. Had a troop found no tower, it would show
    // up among the others, which are empty too.
    EXPECT_EQ(tactica->DarCandidatasTorre().DarNumElementos(), 0);
    EXPECT_EQ(tactica->DarOtras().DarNumElementos(), 0);
}

TEST_F(TacticasOcultarseTest, ATowerWithItsTroopLimitBoundIsSkippedForTheNextNearest) {
    // The sample tower holds one troop: b, of the group, already stands in the near one.
    CTorreDefensa* cerca = Torre(26.0f, 20.0f);
    CTorreDefensa* lejos = Torre(32.0f, 20.0f);
    CTropa* b = Romana(26.0f, 21.0f, 4);
    COcupacion* ocupacion = cerca->DarOcupacion();
    ASSERT_TRUE(ocupacion->PuedeEntrar(b));
    // b is put inside by hand, as the boarding troop first and then as an occupant, so that the
    // tower is full before the tactic starts.
    ocupacion->PonerIdEmbarcando(b->DarHandle());
    ocupacion->MeterTropa(b, false);
    ocupacion->RetenerContenedor(false);
    // Confirms that the world's lookup sees b in the near tower, which the checks after Start
    // depend on.
    ASSERT_EQ(DarEstructuraDeTropa(b, &mundo, RELACION_ESTRUCTURA_CUALQUIERA), cerca);
    CTropa* a = Romana(20.0f, 20.0f, 4);
    CTacticaProtegerse* tactica = Proteccion({b, a});
    EXPECT_FALSE(tactica->Start());
    EXPECT_TRUE(tactica->HayTorres());
    EXPECT_EQ(DarEstructuraDeTropa(b, &mundo, RELACION_ESTRUCTURA_CUALQUIERA), cerca);
    // a walks to the far tower's door, past the near one.
    Avanzar(300);
    // The towers stand at x = 26 and x = 32, so a is nearer to the far one once it is beyond x =
    // 29. It started at x = 20 and therefore has to pass the full tower.
    EXPECT_LT(DistanciaPlano2(a->DarPosicion2D(), lejos->DarPosicion2D()),
              DistanciaPlano2(a->DarPosicion2D(), cerca->DarPosicion2D()));
}

TEST_F(TacticasOcultarseTest, WithoutShelterTheTacticEndsAtTheCheckAfterAllTroopsStandIdle) {
    CTropa* a = Romana(20.0f, 20.0f, 4);
    CTropa* b = Romana(22.0f, 20.0f, 4);
    // An allied building just over 30 cells from the troops' box is too far to shelter them.
    Estructura(roma, 54.0f, 20.0f, 0.0f);
    CTacticaProtegerse* tactica = Proteccion({a, b});
    EXPECT_FALSE(tactica->Start());
    EXPECT_FALSE(tactica->HayRefugio());
    // Ordered after Start, so the walk is the test's own and not something the tactic asked for.
    ASSERT_TRUE(b->Mover(CrearVector2D(40.0f, 20.0f), 0, -1));
    Pasos(tactica, 1);
    EXPECT_EQ(tactica->DarEstado(), E_BASE_RUN) << "one troop still walks at the first check";
    EXPECT_EQ(tactica->DarCuentaAtras(), kIntervaloProtegerse);
    // Starts at 1 to count the step already taken, so `pasos` stays equal to the tactic's steps;
    // the formula below relies on that.
    int pasos = 1;
    // The limit of 3000 ends the loop if the troop never comes to rest; the assertion after it
    // then reports this.
    for (; pasos < 3000 && !EstaTropaQuieta(b); pasos++) {
        Pasos(tactica, 1);
        ASSERT_EQ(tactica->DarEstado(), E_BASE_RUN) << "while a troop walks";
    }
    ASSERT_TRUE(EstaTropaQuieta(b));
    // The first check after the troop stopped ends it; checks come every 30 steps.
    const int siguiente = (pasos + kIntervaloProtegerse - 1) / kIntervaloProtegerse *
                          kIntervaloProtegerse + 1;
    // Runs up to the step before that check: from 100 these are 20 steps, ending at 120 with the
    // tactic still running.
    Pasos(tactica, siguiente - pasos - 1);
    EXPECT_EQ(tactica->DarEstado(), E_BASE_RUN);
    Pasos(tactica, 1);
    EXPECT_EQ(tactica->DarEstado(), E_BASE_FINALIZADO);
}

TEST_F(TacticasOcultarseTest, ProtectionNeedsABrain) {
    CTacticaProtegerse tactica;
    // Without a brain Init reports 1 and forms no group, so the tactic stays inactive and
    // DarBatallon must give null.
    EXPECT_EQ(tactica.Init(nullptr), 1);
    EXPECT_FALSE(tactica.EstaActiva());
    EXPECT_EQ(tactica.DarBatallon(), nullptr);
}

// --- hiding and skirmishing ---

TEST_F(TacticasOcultarseTest, TheEngagedShareIsTheSkirmishsAndZeroUnderAnotherAction) {
    CTropa* cerca = Romana(4.0f, 4.0f, 4);
    Germana(9.0f, 9.0f, 4);
    auto* tactica = Nueva<CTacticaEscabullirse>();
    ASSERT_EQ(tactica->Init(cerebro), 0);
    // One troop stands about 7 cells from the enemy and the other two about 50 away, so one of
    // three can engage: 33 per cent, with the fraction dropped.
    for (CTropa* tropa : {cerca, Romana(56.0f, 4.0f, 4), Romana(60.0f, 4.0f, 4)}) {
        tactica->AddTropa(tropa->DarHandle(), nullptr);
    }
    EXPECT_EQ(tactica->PorcentajeEnganchadas(), 0) << "no action yet";
    EXPECT_TRUE(tactica->Start());
    ASSERT_NE(tactica->DarBatallon()->DarAccion(), nullptr);
    // The cast holds while the skirmish is the group's action. The pointer is not used after
    // Atacar below, which gives the group another one.
    const auto* accion =
        static_cast<const CAccionBatallonEscaramuza*>(tactica->DarBatallon()->DarAccion());
    // Contact takes an unknown number of steps, so the loop waits for the share to leave 0 and
    // gives up after 2000.
    for (int i = 0; i < 2000 && accion->DarPorcentajeEnganchadas() == 0; i++) {
        Pasos(tactica, 1);
    }
    EXPECT_EQ(tactica->PorcentajeEnganchadas(), 33);
    EXPECT_EQ(tactica->PorcentajeEnganchadas(), accion->DarPorcentajeEnganchadas());
    ComprobarIdaYVuelta(tactica, "escabullirse");
    tactica->DarBatallon()->Atacar();
    // The troops have not moved since the share was 33; it drops to 0 because the group's action
    // is no longer a skirmish.
    EXPECT_EQ(tactica->PorcentajeEnganchadas(), 0) << "another action";
}

TEST_F(TacticasOcultarseTest, HidingKeepsItsPointAndReportsTheDeploymentsEnd) {
    auto* tactica = Nueva<CTacticaOcultarse>();
    ASSERT_EQ(tactica->Init(cerebro, CrearVector2D(30.0f, 31.0f)), 0);
    tactica->AddTropa(Romana(20.0f, 20.0f, 4)->DarHandle(), nullptr);
    EXPECT_TRUE(tactica->Start());
    EXPECT_FALSE(tactica->HaTerminadoAccion());
    // Without an action (a brain without an influence map refuses it) the deployment is over.
    EXPECT_EQ(tactica->HaTerminado(), tactica->DarBatallon()->HaTerminadoAccion());
    // The cast selects the base class's HaTerminado, which answers for the tactic as a whole and
    // not for the deployment.
    EXPECT_FALSE(static_cast<CTactica*>(tactica)->HaTerminado()) << "still running";
    ComprobarIdaYVuelta(tactica, "ocultarse");
    std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_OCULTARSE));
    ASSERT_EQ(Cargar(leida.get(), "ocultarse", Guardar(tactica, "ocultarse")), 0);
    // The point's z is 31 and its x is 30, so a load that swapped the coordinates would be
    // noticed.
    EXPECT_EQ(static_cast<CTacticaOcultarse*>(leida.get())->DarPunto().z, 31.0f);
}

TEST_F(TacticasOcultarseTest, ShelterRecordsSaveAndLoadBackByteForByte) {
    CTropa* a = Romana(20.0f, 20.0f, 4);
    CTacticaProtegerse* tactica = Proteccion({a, Romana(22.0f, 20.0f, 4)});
    // Raised after the troops have joined but before Start, early enough for the search.
    Estructura(roma, 30.0f, 30.0f, 0.0f);
    EXPECT_TRUE(tactica->Start());
    ComprobarIdaYVuelta(tactica, "protegerse");
}

// --- shadowing ---

TEST_F(TacticasOcultarseTest, TheShadowFollowsUntilATroopOfTheTargetsSideIsInItsSight) {
    CTropa* sombra = Romana(10.0f, 10.0f, 2);
    CTropa* objetivo = Germana(50.0f, 50.0f, 4);
    CTacticaExploracionSeguir* tactica = Sombra(sombra, objetivo);
    EXPECT_EQ(tactica->DarVision(), sombra->DarRadioVision());
    // Two steps make one look: the first step does not look, the second does. At this distance the
    // look finds nobody, so the following goes on.
    Pasos(tactica, 2);
    EXPECT_EQ(tactica->DarFase(), FASE_SEGUIR_SIGUIENDO);
    EXPECT_LT(DistanciaPlano2(DarDestinoTropa(sombra), objetivo->DarPosicion2D()), 1.0f);
    // The target's side comes within sight; Germania does not see the shadow, so it is not
    // spotted.
    sombra->PonerMascaraVisibilidad(uint16_t(1u << roma->DarJugador()));
    // Ten cells from the shadow, nearer than the 14 at which a watcher spots it, so the cleared
    // bit is what keeps it hidden.
    objetivo->PonerPosicion(CrearVector3(10.0f, 0.0f, 20.0f), true, -1, false);
    // Update alone, without a world step that could change the mask or the positions; two calls
    // are needed to reach the next look.
    tactica->Update();
    tactica->Update();
    EXPECT_EQ(tactica->DarFase(), FASE_SEGUIR_VIGILANDO);
}

TEST_F(TacticasOcultarseTest, AWatcherNearerThan14CellsSpotsTheShadowAndOneFartherOnlyOnTheMove) {
    struct Caso {
        float distancia;
        bool enMarcha;
        bool descubierta;
    };
    float x = 6.0f;
    // Each case far from the last one's troops.
    for (const Caso& caso : {Caso{13.0f, false, true}, Caso{15.0f, false, false},
                             Caso{15.0f, true, true}}) {
        CTropa* sombra = Romana(x, 10.0f, 2);
        CTropa* objetivo = Germana(x, 10.0f + caso.distancia, 4);
        x += 25.0f;
        if (caso.enMarcha) {
            // Walking towards the shadow, it looks from one cell ahead.
            ASSERT_TRUE(objetivo->Mover(CrearVector2D(objetivo->DarPosicion2D().x, 60.0f), 0, -1));
            // The order to walk makes the troop count as moving, but its goal lies away from the
            // shadow. The heading is therefore turned to -z, from z = 25 towards the shadow at z =
            // 10.
            objetivo->PonerAngulo(-std::numbers::pi_v<float> / 2.0f);
            ASSERT_FALSE(EstaTropaQuieta(objetivo));
        }
        CTacticaExploracionSeguir* tactica = Sombra(sombra, objetivo);
        // The world stands still: the watcher keeps its place and heading.
        tactica->Update();
        tactica->Update();
        EXPECT_EQ(tactica->DarFase() == FASE_SEGUIR_ESCAPANDO, caso.descubierta)
            << caso.distancia << (caso.enMarcha ? " on the move" : " idle");
        // The troops of a case stay in the world, which is why the next case starts 25 cells
        // further along x.
        tacticas.clear();
    }
}

TEST_F(TacticasOcultarseTest, EachLookDrawsExactlyOneNumber) {
    CTropa* sombra = Romana(10.0f, 10.0f, 2);
    CTacticaExploracionSeguir* tactica = Sombra(sombra, Germana(50.0f, 50.0f, 4));
    mundo.Actualizar();
    // Read after the world's step, so that numbers drawn by the world are not counted as the
    // tactic's.
    const uint32_t antes = DarSemillaAleatorio();
    tactica->Update();
    EXPECT_EQ(DarSemillaAleatorio(), antes) << "no look on the first step";
    tactica->Update();
    // The seed is wound back and one number drawn by hand, which gives the seed expected after a
    // single draw. It is then wound back again for the tactic's own steps.
    PonerSemillaAleatorio(antes);
    (void)AleatorioEntero(0);
    const uint32_t despuesDeUna = DarSemillaAleatorio();
    PonerSemillaAleatorio(antes);
    // Steps 3 and 4: the odd one does not look, the even one does, so the seed must match one draw
    // exactly.
    tactica->Update();
    tactica->Update();
    EXPECT_EQ(tactica->DarTick(), 4);
    EXPECT_EQ(DarSemillaAleatorio(), despuesDeUna) << "one look in two steps, one draw";
}

TEST_F(TacticasOcultarseTest, TheShadowingAbortsWhenTheTargetDies) {
    CTropa* objetivo = Germana(50.0f, 50.0f, 4);
    CTacticaExploracionSeguir* tactica = Sombra(Romana(10.0f, 10.0f, 2), objetivo);
    mundo.DestruirTropa(objetivo);
    // One step is enough, and it is a step without a look: the target's existence is checked
    // regardless of the look's rhythm.
    tactica->Update();
    EXPECT_EQ(tactica->DarEstado(), E_BASE_ABORTADO);
}

TEST_F(TacticasOcultarseTest, OnlyTheWatchKeywordWithAYesOrNoIsTaken) {
    auto* tactica = Nueva<CTacticaExploracionSeguir>();
    // Init accepts -1 as the target, so the parameter can be tested without any troop.
    ASSERT_EQ(tactica->Init(cerebro, -1), 0);
    struct Caso {
        std::vector<CValorScript> valores;
        bool vigilado;
    };
    // The accepted form comes last because the cases share one tactic: a refused call leaves the
    // flag as it was, so after an accepted one the others would read true. Refused are a number in
    // place of a yes or no, an extra value and another letter case.
    const Caso casos[] = {
        {prueba::ValoresScript({"RadioVisionVigilada", 1.0f}), false},
        {prueba::ValoresScript({"RadioVisionVigilada", true, true}), false},
        {prueba::ValoresScript({"radiovisionvigilada", true}), false},
        {prueba::ValoresScript({"RadioVisionVigilada", true}), true},
    };
    for (const Caso& caso : casos) {
        // The result is 0 for refused values as well, so the flag is what tells the two apart.
        EXPECT_EQ(tactica->SetParam(caso.valores.data(), int(caso.valores.size()), nullptr, 0),
                  0);
        EXPECT_EQ(tactica->DarRadioVigilado(), caso.vigilado);
    }
}

TEST_F(TacticasOcultarseTest, ShadowRecordsSaveAndLoadBackAndRefuseAVisionNoMapHolds) {
    CTropa* sombra = Romana(10.0f, 10.0f, 2);
    CTacticaExploracionSeguir* tactica = Sombra(sombra, Germana(50.0f, 50.0f, 4));
    Pasos(tactica, 3);
    ComprobarIdaYVuelta(tactica, "seguir");
    prueba::TBytesArchivo bytes = Guardar(tactica, "seguir");
    // The vision comes before the reserved word, the watch flag and the last escape point.
    const size_t posicion = bytes.size() - 8 - 1 - 4 - 4;
    // Makes sure the offset really points at the vision; if the record's layout changed, the
    // damage below would land in another field.
    ASSERT_EQ(int32_t(bytes[posicion]) | int32_t(bytes[posicion + 1]) << 8,
              sombra->DarRadioVision());
    for (uint8_t alto : {uint8_t(0x7F), uint8_t(0xFF)}) {
        prueba::TBytesArchivo roto = bytes;
        // The highest byte decides size and sign. A vision of 20 becomes 2130706452 with 0x7F and
        // -16777196 with 0xFF, so one case is far too large and the other negative.
        roto[posicion + 3] = alto;
        std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_EXPLORACION_SEGUIR));
        EXPECT_EQ(Cargar(leida.get(), "seguir", roto), 1) << int(alto);
    }
}

TEST_F(TacticasOcultarseTest, ScriptsCreateTheShadowingAndTheShelterByName) {
    CTropa* objetivo = Germana(50.0f, 50.0f, 4);
    objetivo->PonerNombre("Jinete");
    struct Caso {
        const char* tipo;
        std::vector<CValorScript> argumentos;
        const char* error;
    };
    // An empty error text stands for success. The lower-case name fails in the general lookup,
    // with a different message from those of the shadowing's own creator, and the shelter is
    // created despite arguments it has no use for.
    const Caso casos[] = {
        {"SeguirTropa", prueba::ValoresScript({"Jinete"}), ""},
        {"SeguirTropa", prueba::ValoresScript({}),
         "CrearTacticaSeguirTropa: número de parámetros incorrecto"},
        {"SeguirTropa", prueba::ValoresScript({2.0f}),
         "CrearTacticaSeguirTropa: tipo de params incorrecto"},
        {"SeguirTropa", prueba::ValoresScript({"Nadie"}),
         "CrearTacticaSeguirTropa: La tropa Nadie no existe"},
        {"seguirtropa", prueba::ValoresScript({"Jinete"}), "Táctica [seguirtropa] no reconocida!!!!"},
        {"tacticaprotegerse", prueba::ValoresScript({1.0f, "x"}), ""},
    };
    for (const Caso& caso : casos) {
        // Cleared for every case, so a message from an earlier failure cannot pass for this one's.
        char error[128] = "";
        std::unique_ptr<CTactica> tactica(CrearTacticaPorNombre(
            cerebro, caso.tipo, caso.argumentos.data(), int(caso.argumentos.size()), error,
            sizeof error));
        EXPECT_STREQ(error, caso.error) << caso.tipo;
        // Ties the two results together: a tactic comes back exactly when no error text is
        // expected.
        EXPECT_EQ(tactica != nullptr, caso.error[0] == '\0') << caso.tipo;
    }
    char error[128] = "";
    const std::vector<CValorScript> argumentos = prueba::ValoresScript({"Jinete"});
    std::unique_ptr<CTactica> seguir(
        CrearTacticaPorNombre(cerebro, "SeguirTropa", argumentos.data(), 1, error, sizeof error));
    ASSERT_NE(seguir, nullptr);
    EXPECT_STREQ(seguir->GetName(), "CTacticaExploracionSeguir");
    EXPECT_EQ(static_cast<CTacticaExploracionSeguir*>(seguir.get())->DarObjetivo(),
              objetivo->DarHandle());
}

// --- lock-step ---

class SeguirDeterminismoTest : public TacticasOcultarseTest {
protected:
    // A shadow after a walking target whose side has a second troop nearby: 600 steps, then the
    // world, the tactic's record and the generator's seed.
    std::vector<uint8_t> Sombrear(uint32_t semillaProceso) {
        // This seeds the process-wide generator, which is separate from the one read through
        // DarSemillaAleatorio.
        PonerSemillaAleatorioProceso(semillaProceso);
        CTropa* objetivo = Germana(30.0f, 20.0f, 4);
        Germana(34.0f, 24.0f, 4);
        CTacticaExploracionSeguir* tactica = Sombra(Romana(10.0f, 10.0f, 2), objetivo);
        EXPECT_TRUE(objetivo->Mover(CrearVector2D(50.0f, 50.0f), 0, -1));
        Pasos(tactica, 600);
        const std::string ruta = prueba::RutaTemporal("tacticas_ocultarse", "huella");
        // The tactic is written through a callback, so its record becomes part of the same bytes
        // as the world and the seed.
        return Huella(ruta, [&](CArchivo* archivo, CContextoSerializacion* contexto) {
            return tactica->Serialize(archivo, contexto);
        });
    }
    void Reiniciar() {
        // Builds a new world inside one test. Troops and tactics of the run before are gone
        // afterwards, so what is compared later are copied bytes; gtest makes the final TearDown
        // call itself.
        TearDown();
        SetUp();
    }
};

TEST_F(SeguirDeterminismoTest, AShadowingRunStepsToTheSameBytes) {
    const std::vector<uint8_t> primera = Sombrear(1);
    Reiniciar();
    const std::vector<uint8_t> segunda = Sombrear(1);
    Reiniciar();
    const std::vector<uint8_t> otraSemilla = Sombrear(987654);
    // Guards the comparisons below, which two empty results would also pass.
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    // The third run differs only in the process seed. Equal bytes show that the shadowing takes
    // nothing from that generator, which machines running in lock-step need not share.
    EXPECT_EQ(primera, otraSemilla);
}
