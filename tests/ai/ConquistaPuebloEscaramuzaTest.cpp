// The village conquest objective in a skirmish world, whose planners and village records are
// built as a mission builds them: a computer player's first planning sends a conquest to a free
// village, which hands the village to its management tactic; and the conquest's own rules for
// groups, approaches, tactics that end, and its record.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/ObjetivoConquistaPueblo2.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "orders/Aleatorio.h"
#include "script/ValorScript.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/Necesidades.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ProduccionTropas.h"
#include "defs/TiposTropa.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "ai/tactics/TacticaConquistaPueblo2.h"
#include "tests/ai/MundoEscaramuzaPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "world/ContextoSerializacion.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/map/ContextoGrabador.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"

namespace {

// One player (an explorer, a centurion and four fighting troops of 20) beside one free village
// on a 64 x 64 map; a builder troop joins it.
constexpr prueba::TRepartoEscaramuza kReparto{64, 1, 6, 20, 0, 1, 0};
// Keeps a loop from running for ever when the awaited state does not come: it ends here and the
// assertion after it fails.
constexpr int kTicksMaximos = 4000;
// Raising the garrison and training the first troop there take a few thousand ticks more.
constexpr int kTicksEntrega = 20000;

// Gives most tests a small skirmish and lets them drive conquests by hand. Preparar builds the
// world, clears the strategy's own objectives and sets jugador, cerebro and pueblo, so it comes
// before every other helper. Conquista makes an objective that the test owns and that is not
// handed to the strategy. The test therefore calls Preparar, Comenzar and Update on it itself, in
// that order.
class ConquistaPuebloEscaramuzaTest : public ::testing::Test {
protected:
    // The skirmish's player, its brain and the free village, for the tests that make their own
    // conquests; the world is not stepped.
    void Preparar() {
        // May be called again within a test. The new world replaces the old one, so the pointers
        // below are fetched anew and any kept from the earlier world are stale.
        escaramuza = std::make_unique<prueba::CMundoEscaramuzaIA>(kReparto);
        ASSERT_TRUE(escaramuza->Listo());
        CMundo& mundo = escaramuza->Mundo();
        jugador = mundo.DarCivilizaciones()[0];
        cerebro = jugador->DarEstrategia()->DarCerebro();
        pueblo = mundo.DarMapa().DarPueblos()[0];
        // One tick, so that the side has seen the village.
        mundo.Actualizar();
        // The strategy's own planning is not part of these tests.
        while (!jugador->DarEstrategia()->DarObjetivos().empty()) {
            jugador->DarEstrategia()->QuitarObjetivo(jugador->DarEstrategia()->DarObjetivos()[0]);
        }
    }
    CTropa* Tropa(float x, float z, int32_t unidades = 8) {
        return escaramuza->Mundo().CrearTropa(jugador, 0.0f, CrearVector3(x, 0.0f, z), unidades,
                                              "LEGIONARIO", "LEGIONARIO_DEFAULT", false);
    }
    std::unique_ptr<CObjetivoConquistaPueblo2> Conquista(const std::vector<CTropa*>& tropas) {
        // The unique_ptr owns the objective, so it ends with the test's scope. The troops join one
        // group unless the test calls NuevoGrupo.
        std::unique_ptr<CObjetivoConquistaPueblo2> conquista(
            CrearConquistaPueblo(cerebro, pueblo->DarHandle()));
        EXPECT_NE(conquista, nullptr);
        for (CTropa* tropa : tropas) {
            EXPECT_TRUE(conquista->AnyadirTropa(tropa->DarHandle(), nullptr));
        }
        return conquista;
    }
    // The data belong to the world. The reference is good only until Preparar builds another one.
    const TDatosIAPueblo& Datos() {
        return *escaramuza->Mundo().DarDatosIA()->DarDatosMapa()->DarDatosPueblo(
            pueblo->DarHandle());
    }
    // Returns the record as bytes, so that tests can compare two records or cut one short.
    prueba::TBytesArchivo Guardar(CObjetivo* objetivo) {
        const std::string ruta = prueba::RutaTemporal("conquista", "guardado");
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) { return objetivo->Serializar(a, &Contexto()); }),
                  0);
        return prueba::Leer(ruta);
    }
    // Hands the result back instead of checking it, because the tests also load records that must
    // fail. It has a file name of its own, apart from the one Guardar writes.
    int Cargar(CObjetivo* objetivo, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("conquista", "leido");
        prueba::Escribir(ruta, bytes);
        return prueba::Pasar(ruta, false,
                             [&](CArchivo* a) { return objetivo->Serializar(a, &Contexto()); });
    }
    // Filled again on each call, since Preparar may have changed the world, the brain and the
    // player in the meantime.
    CContextoSerializacion& Contexto() {
        contexto.PonerMundo(&escaramuza->Mundo());
        contexto.PonerCerebroIA(cerebro);
        contexto.PonerCivilizacion(jugador);
        return contexto;
    }

    // Members are destroyed in reverse order, so the desktop, the mission root and the definitions
    // declared before the world are still there while it is taken down.
    CEscritorioPrueba escritorio;
    CRaizMisionMuestra raiz{"conquista_pueblo"};
    CDefinicionesMuestra definiciones;
    // The debug flags of the tests that give the world a game mode; it outlives the world.
    CModoJuegoCon<CInterfazJuegoMuda> modo;
    std::unique_ptr<prueba::CMundoEscaramuzaIA> escaramuza;
    CCivilizacion* jugador = nullptr;
    CCerebroIA* cerebro = nullptr;
    CEstructura* pueblo = nullptr;
    CContextoSerializacion contexto;
};

// The player's conquest objective, or null.
CObjetivoConquistaPueblo2* ConquistaDelJugador(CMundo& mundo) {
    // The first conquest found is kept. The sample has one player, so there is no other side's
    // conquest to confuse it with.
    const CObjetivo* conquista = nullptr;
    prueba::CMundoEscaramuzaIA::ParaCadaObjetivo(mundo, [&](int, const CObjetivo& objetivo) {
        if (!conquista && objetivo.GetTipo() == OBJETIVO_CONQUISTA_PUEBLO2) {
            conquista = &objetivo;
        }
    });
    // The walk gives const objectives while the tests call methods that change them, hence the
    // cast. A null pointer passes through both casts as null.
    return const_cast<CObjetivoConquistaPueblo2*>(
        dynamic_cast<const CObjetivoConquistaPueblo2*>(conquista));
}

TEST_F(ConquistaPuebloEscaramuzaTest, TheFirstPlanningSendsAConquestThatHandsTheVillageOver) {
    // Seeded before the world is built, so that building it and every later tick draw the same
    // numbers on each run.
    PonerSemillaAleatorio(4242);
    // This test uses a world of its own, hiding the fixture's member, and does not call Preparar:
    // here the strategy's own planning is what is tested.
    prueba::CMundoEscaramuzaIA escaramuza(kReparto);
    ASSERT_TRUE(escaramuza.Listo());
    CMundo& mundo = escaramuza.Mundo();
    CCivilizacion* jugador = mundo.DarCivilizaciones()[0];
    ASSERT_NE(mundo.CrearTropa(jugador, 0.0f, CrearVector3(50.0f, 0.0f, 38.0f), 20, "VELITE",
                               "VELITE_DEFAULT", false),
              nullptr);
    CObjetivoConquistaPueblo2* conquista = nullptr;
    bool hubo = false;
    while (mundo.DarTicks() < kTicksMaximos && !(conquista && conquista->EstaAsentado())) {
        mundo.Actualizar();
        // Looked up again after each tick, because a tick may have ended the objective found
        // before.
        conquista = ConquistaDelJugador(mundo);
        // The marching phase is over by the time the loop ends, so having seen it is remembered
        // here.
        hubo = hubo || (conquista && conquista->DarFase() == E_CP_AVANCE);
    }
    ASSERT_NE(conquista, nullptr);
    EXPECT_TRUE(hubo) << "the conquest marched first";
    EXPECT_EQ(conquista->DarFase(), E_CP_GESTION);
    // Once the village is handed over, the conquest tactics are gone and only the management
    // tactic is left.
    EXPECT_TRUE(conquista->DarTacticasConquista().empty());
    const CTacticaGestionPueblo2* gestion = conquista->DarTacticaGestion();
    ASSERT_NE(gestion, nullptr);
    EXPECT_EQ(gestion->DarEstado(), E_BASE_RUN);
    EXPECT_EQ(gestion->DarPueblo(), conquista->DarIdPueblo());
    EXPECT_NE(gestion->DarCenturion(), -1) << "the village keeps a centurion";
    // The claim on the village in the side's memory points back to this very objective.
    EXPECT_EQ(conquista->DarElementoMemoria()->DarReclamoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2),
              conquista);

    // The builders raise the garrison, the village is held and trains for the conquest, and a
    // troop trained there is handed over.
    const CGestorTropasIA* gestor = conquista->DarCerebro()->DarGestorTropas();
    ASSERT_NE(gestor, nullptr);
    // True once the troop manager notes a delivery for this village. It is false while the village
    // is not registered and while its last delivery is still -1.
    const auto entregada = [&] {
        for (const auto& estructura : gestor->DarEstructuras()) {
            if (estructura->estructura == conquista->DarIdPueblo()) {
                return estructura->ultimaEntrega != -1;
            }
        }
        return false;
    };
    bool registrada = false;
    // The limit is compared with the world's own tick count, which includes the ticks of the first
    // loop.
    while (mundo.DarTicks() < kTicksEntrega && !entregada()) {
        mundo.Actualizar();
        // Remembered for the same reason as the march: what counts is that the conquest owned the
        // structure at some tick.
        registrada = registrada || gestor->DarDuenyoEstructura(conquista->DarIdPueblo()) == conquista;
    }
    const int32_t estado = conquista->DarTacticaGestion()->DarEstadoPueblo();
    // Both states count as held, since either may be the current one when the loop stops.
    EXPECT_TRUE(estado == E_PUEBLO_PROPIO || estado == E_PUEBLO_PROPIO_OCUPADO) << estado;
    EXPECT_TRUE(registrada) << "the held village is registered for training";
    EXPECT_TRUE(entregada()) << "a troop trained in the village is delivered";
    // The garrison stands on the village's annex site, beside the village.
    const CEstructura* aldea = mundo.DarMapa().DarPueblos()[0];
    const CEstructura* guarnicion = aldea->DarGuarnicion();
    ASSERT_NE(guarnicion, nullptr);
    const TVector3& anexo = aldea->DarPuntoAnexo();
    EXPECT_LT(guarnicion->DarPosicion2D().Diferencia(CrearVector2D(anexo.x, anexo.z)).Modulo(),
              1.0f);
}

TEST_F(ConquistaPuebloEscaramuzaTest, EachBatchBecomesATacticAndTheLastOneToAbortEndsIt) {
    Preparar();
    auto conquista = Conquista({Tropa(56.0f, 20.0f), Tropa(58.0f, 20.0f)});
    // Closes the first batch of two troops, so the troop added next begins a second one.
    conquista->NuevoGrupo();
    ASSERT_TRUE(conquista->AnyadirTropa(Tropa(56.0f, 46.0f)->DarHandle(), nullptr));
    EXPECT_EQ(conquista->DarNumGrupos(), 2u);
    conquista->Preparar();
    // Preparar turns each group into a tactic and uses the groups up: two groups become no groups
    // and two tactics.
    EXPECT_EQ(conquista->DarNumGrupos(), 0u);
    ASSERT_EQ(conquista->DarTacticasConquista().size(), 2u);
    EXPECT_EQ(conquista->DarTacticasConquista()[0]->flagsDuenyo, 1u);
    conquista->Comenzar();
    EXPECT_EQ(conquista->DarFase(), E_CP_AVANCE);
    EXPECT_EQ(conquista->DarTacticasConquista()[1]->DarFase(), FASE_CONQUISTA_MARCHA);

    // An aborted tactic leaves the list at the next Update, and the conquest runs on while another
    // is left.
    conquista->DarTacticasConquista()[0]->Abortar();
    conquista->Update();
    EXPECT_EQ(conquista->DarTacticasConquista().size(), 1u);
    EXPECT_EQ(conquista->GetEstado(), E_BASE_RUN);
    // Index 0 is now what was the second tactic, since the first has been removed. With it gone
    // too, the conquest itself aborts.
    conquista->DarTacticasConquista()[0]->Abortar();
    conquista->Update();
    EXPECT_TRUE(conquista->DarTacticasConquista().empty());
    EXPECT_EQ(conquista->GetEstado(), E_BASE_ABORTADO);

    // Updated before its start, a conquest aborts too.
    auto sinEmpezar = Conquista({Tropa(20.0f, 20.0f)});
    sinEmpezar->Update();
    EXPECT_EQ(sinEmpezar->GetEstado(), E_BASE_ABORTADO);
}

// Three own troops and no enemy by the village: the conquest starts holding it, with no conquest
// tactic; its management tactic finished, it aborts.
TEST_F(ConquistaPuebloEscaramuzaTest, AVillageHeldByTheSideStartsHeldAndAFinishedHoldingAborts) {
    Preparar();
    const TVector2D centro = pueblo->DarPosicion2D();
    // The three stand in a row between 5 and about 6.4 from the village's centre, near enough to
    // count as holding it.
    auto conquista = Conquista({Tropa(centro.x - 4.0f, centro.z + 5.0f),
                                Tropa(centro.x, centro.z + 5.0f),
                                Tropa(centro.x + 4.0f, centro.z + 5.0f)});
    conquista->Preparar();
    conquista->Comenzar();
    EXPECT_TRUE(conquista->EsPuebloPropio());
    EXPECT_TRUE(conquista->EstaAsentado());
    EXPECT_TRUE(conquista->DarTacticasConquista().empty());
    ASSERT_NE(conquista->DarTacticaGestion(), nullptr);
    // A plain Update first, to show that the holding runs on by itself and that the abort below
    // comes from the finished tactic.
    conquista->Update();
    EXPECT_EQ(conquista->GetEstado(), E_BASE_RUN);
    EXPECT_EQ(conquista->DarTacticaGestion()->DarEstado(), E_BASE_RUN);

    conquista->DarTacticaGestion()->Finalizar();
    conquista->Update();
    EXPECT_EQ(conquista->DarTacticaGestion()->DarEstado(), E_BASE_FINALIZADO) << "not resumed";
    EXPECT_EQ(conquista->GetEstado(), E_BASE_ABORTADO) << "aborted, not finished";
}

// Free troops of a held village: cheapest first, the first builder last, and none while the
// village's minimum power is not kept.
TEST_F(ConquistaPuebloEscaramuzaTest, FreeTroopsPutTheBuilderLastAndKeepTheVillagesMinimum) {
    Preparar();
    const TVector2D centro = pueblo->DarPosicion2D();
    CTropa* constructor = escaramuza->Mundo().CrearTropa(
        jugador, 0.0f, CrearVector3(centro.x, 0.0f, centro.z - 6.0f), 8, "VELITE",
        "VELITE_DEFAULT", false);
    ASSERT_NE(constructor, nullptr);
    // The builder is added second, so finding it last in the free list cannot come from the order
    // of adding.
    auto conquista = Conquista({Tropa(centro.x - 4.0f, centro.z + 5.0f), constructor,
                                Tropa(centro.x, centro.z + 5.0f),
                                Tropa(centro.x + 4.0f, centro.z + 5.0f)});
    conquista->Preparar();
    conquista->Comenzar();
    ASSERT_TRUE(conquista->EstaAsentado());
    char mensaje[256] = {};
    CValorScript valores[2];
    valores[0].PonerTexto("POTMIN_DEFENSA_PUEBLO");
    // With no minimum power to keep, the village holds nobody back and the list can be checked for
    // its order.
    valores[1].PonerFloat(0.0f);
    ASSERT_EQ(conquista->SetParam(valores, 2, mensaje, sizeof mensaje), 0);
    conquista->Update();
    std::vector<TTropaLibreListada> libres;
    conquista->ListarTropasLibres(&libres);
    ASSERT_FALSE(libres.empty());
    const CGrupoTipoTropa* constructores =
        cerebro->DarDefTipoTropa()->BuscarGrupo("CONSTRUCTOR");
    ASSERT_NE(constructores, nullptr);
    // Leaves out the last entry, which may be the builder, placed there whatever its value.
    // Writing i + 1 < size also avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < libres.size(); ++i) {
        EXPECT_FALSE(constructores->ContieneTropa(libres[i].tropa)) << "the builder goes last";
        if (i > 0) {
            EXPECT_LE(libres[i - 1].valor, libres[i].valor);
        }
    }

    // More power than these few troops can have, so none can be spared.
    valores[1].PonerFloat(1e9f);
    ASSERT_EQ(conquista->SetParam(valores, 2, mensaje, sizeof mensaje), 0);
    conquista->Update();
    // The vector still holds the earlier list, so an empty result also shows that the call clears
    // it first.
    conquista->ListarTropasLibres(&libres);
    EXPECT_TRUE(libres.empty()) << "every troop is kept for the village";
}

// A held village that a stronger band attacks asks for support and for nothing else that step.
TEST_F(ConquistaPuebloEscaramuzaTest, ALosingHoldingAsksSupportForWhatItLacks) {
    Preparar();
    CMundo& mundo = escaramuza->Mundo();
    const TVector2D centro = pueblo->DarPosicion2D();
    CTropa* centurion = mundo.CrearTropa(jugador, 0.0f,
                                         CrearVector3(centro.x, 0.0f, centro.z + 3.0f), 1,
                                         "CENTURION_ROMANO", "CENTURION_ROMANO_DEFAULT", false);
    CTropa* constructor = mundo.CrearTropa(jugador, 0.0f,
                                           CrearVector3(centro.x, 0.0f, centro.z - 5.0f), 8,
                                           "VELITE", "VELITE_DEFAULT", false);
    ASSERT_NE(centurion, nullptr);
    ASSERT_NE(constructor, nullptr);
    auto conquista = Conquista({centurion, constructor, Tropa(centro.x - 4.0f, centro.z + 5.0f),
                                Tropa(centro.x + 4.0f, centro.z + 5.0f)});
    // No request until the band is on the village, so that the step that finds it losing
    // starts without one.
    const auto pedir = [&](bool puede) {
        char mensaje[256] = {};
        CValorScript valores[2];
        valores[0].PonerTexto("PuedePedirRefuerzos");
        valores[1].PonerBool(puede);
        ASSERT_EQ(conquista->SetParam(valores, 2, mensaje, sizeof mensaje), 0) << mensaje;
    };
    pedir(false);
    conquista->Preparar();
    conquista->Comenzar();
    ASSERT_TRUE(conquista->EstaAsentado());
    CCivilizacion* enemiga = mundo.CrearCivilizacion("Invasor", "Romanos", 1, "HUMANA");
    ASSERT_NE(enemiga, nullptr);
    enemiga->PonerJugador(1);
    // Six troops of 20 in a line from 10 left to 10 right of the village, 25 away from it: 120 men
    // against the 25 that hold it.
    for (int i = 0; i < 6; ++i) {
        CTropa* banda = mundo.CrearTropa(
            enemiga, 0.0f, CrearVector3(centro.x - 10.0f + 4.0f * float(i), 0.0f, centro.z + 25.0f),
            20, "LEGIONARIO", "LEGIONARIO_DEFAULT", false);
        ASSERT_NE(banda, nullptr);
        (void)banda->Mover(centro, 0, -1);
    }
    CTacticaGestionPueblo2* tactica = conquista->DarTacticaGestion();
    ASSERT_NE(tactica, nullptr);
    bool perdiendo = false;
    while (mundo.DarTicks() < kTicksMaximos && !perdiendo) {
        mundo.Actualizar();
        perdiendo = tactica->EstaCombatiendo() && tactica->VaPerdiendo();
        // The tick that finds the holding losing gets no Update. The conquest first sees that
        // state in the Update below, once requests are allowed.
        if (!perdiendo) {
            conquista->Update();
        }
    }
    ASSERT_TRUE(perdiendo) << "the band reached the village and outfights it";
    // Nothing may be pending yet, or the single request counted below could be an older one.
    ASSERT_FALSE(conquista->TieneNecesidades());
    pedir(true);
    // Read before the Update, while the fight stands as the conquest will find it. The request
    // must then carry this same figure as its maximum.
    const int32_t falta = tactica->PotenciaQueFalta();
    ASSERT_GT(falta, 0);
    conquista->Update();
    ASSERT_EQ(conquista->DarNecesidades().size(), 1u) << "support and nothing else";
    // The list holds requests of the general type. The cast gives null if this one is of another
    // kind than support.
    const auto* apoyo = dynamic_cast<const CNecesidadApoyo*>(conquista->DarNecesidades()[0]);
    ASSERT_NE(apoyo, nullptr);
    const TVector3& salida = pueblo->DarPuntoSalida();
    EXPECT_FLOAT_EQ(apoyo->DarPunto().x, salida.x);
    EXPECT_FLOAT_EQ(apoyo->DarPunto().z, salida.z);
    EXPECT_FLOAT_EQ(apoyo->DarDistanciaMaxima(), 1000.0f);
    EXPECT_EQ(apoyo->DarPotenciaMinima(), 1000);
    EXPECT_EQ(apoyo->DarPotenciaMaxima(), falta);
    EXPECT_FALSE(apoyo->DarPrioritario());
}

// A machine is built where a builder near the village stands; a farther builder builds it on
// the way, 20 from the village at most.
TEST_F(ConquistaPuebloEscaramuzaTest, ABuilderBuildsWhereItStandsNearTheVillageElseTwentyOut) {
    // Builder's distance from the village, then the expected distance of the site on the same
    // line: 10 stays 10, and 30 is brought in to 20.
    const struct {
        float distancia;
        float alLugar;
    } casos[] = {{10.0f, 10.0f}, {30.0f, 20.0f}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.distancia);
        Preparar();
        const TVector2D centro = pueblo->DarPosicion2D();
        // Towards the middle of the map, so that both builders stand on it.
        const TVector2D alMedio = CrearVector2D(32.0f, 32.0f).Diferencia(centro);
        // A direction of length 1, so that scaling it gives distances. The village must not stand
        // at (32, 32) itself, where the length to divide by would be zero.
        const TVector2D hacia = alMedio.Escalar(1.0f / alMedio.Modulo());
        const TVector2D donde = centro.Sumar(hacia.Escalar(caso.distancia));
        CTropa* constructor = escaramuza->Mundo().CrearTropa(
            jugador, 0.0f, CrearVector3(donde.x, 0.0f, donde.z), 8, "VELITE", "VELITE_DEFAULT",
            false);
        ASSERT_NE(constructor, nullptr);
        // Riders hold the village: they build nothing.
        std::vector<CTropa*> tropas{constructor};
        // Three troops by the village, as in the tests above, let the conquest start settled even
        // when the builder stands 30 away.
        for (float dx : {-4.0f, 0.0f, 4.0f}) {
            tropas.push_back(escaramuza->Mundo().CrearTropa(
                jugador, 0.0f, CrearVector3(centro.x + dx, 0.0f, centro.z + 5.0f), 4, "EQUITE",
                "EQUITE_LINEA", false));
        }
        auto conquista = Conquista(tropas);
        conquista->Preparar();
        conquista->Comenzar();
        ASSERT_TRUE(conquista->EstaAsentado());
        const TDefUnidad* catapulta = BuscarDefUnidad("CATAPULTA_ROMANA");
        ASSERT_TRUE(conquista->PuedeConstruir(catapulta));
        // The call returns the id of the troop that got the job, so this also shows that the
        // builder was chosen and not a rider.
        ASSERT_EQ(conquista->EncargarConstruccion(catapulta), constructor->DarHandle());
        const TOrdenTropa& orden = constructor->DarControl().DarUltimaOrden();
        // The code is checked first, because x and z are read as the building site only in a
        // building order.
        ASSERT_EQ(orden.codigo, OT_CONSTRUIR);
        // The site search may move the point a cell or two to where the machine fits.
        const TVector2D esperado = centro.Sumar(hacia.Escalar(caso.alLugar));
        // The 2.5 allowed for the site search is far less than the 10 between the two expected
        // distances, so a site at the wrong one still fails.
        EXPECT_LT(CrearVector2D(orden.x, orden.z).Diferencia(esperado).Modulo(), 2.5f)
            << orden.x << " " << orden.z;
    }
}

// A lookout is one soldier split off the first of the equal troops; only the new troop carries
// the lookout's mark.
TEST_F(ConquistaPuebloEscaramuzaTest, ALookoutIsOneSoldierSplitOffAndOnlyItCarriesTheMark) {
    Preparar();
    const TVector2D centro = pueblo->DarPosicion2D();
    // All three troops have 20 men, so size gives no reason to prefer one, and the first in the
    // list has to give the soldier.
    CTropa* primera = Tropa(centro.x - 4.0f, centro.z + 5.0f, 20);
    auto conquista = Conquista({primera, Tropa(centro.x, centro.z + 5.0f, 20),
                                Tropa(centro.x + 4.0f, centro.z + 5.0f, 20)});
    conquista->Preparar();
    conquista->Comenzar();
    ASSERT_TRUE(conquista->EstaAsentado());
    // Both counts are taken before the split: the side must gain one troop, and the first troop
    // must go from 20 men to 19.
    const int32_t antes = jugador->DarTropas().DarNumElementos();
    const int32_t soldados = primera->DarUnidades().DarNumElementos();
    conquista->SepararVigia();
    EXPECT_EQ(jugador->DarTropas().DarNumElementos(), antes + 1);
    EXPECT_EQ(primera->DarUnidades().DarNumElementos(), soldados - 1);
    EXPECT_FALSE(primera->TienePropiedadIA(PROPIEDAD_PRIV_VIGIA));
    int marcadas = 0;
    // Walks every troop of the side, not only the conquest's, so a mark on the wrong troop is
    // counted too.
    for (auto* nodo = jugador->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->TienePropiedadIA(PROPIEDAD_PRIV_VIGIA)) {
            ++marcadas;
            EXPECT_EQ(nodo->elemento->DarUnidades().DarNumElementos(), 1);
        }
    }
    EXPECT_EQ(marcadas, 1);
}

TEST_F(ConquistaPuebloEscaramuzaTest, TheApproachWithTheStrictlyShorterPathWins) {
    Preparar();
    CTropa* tropa = Tropa(56.0f, 32.0f);
    auto conquista = Conquista({tropa});
    const std::vector<int32_t> grupo{tropa->DarHandle()};
    const TVector2D cerca{50.5f, 32.5f};
    const TVector2D lejos{20.5f, 32.5f};
    // From the troop at (56, 32) one point is about 5.5 away and the other about 35.5. The near
    // one must win whether it comes last or first, and two equal candidates must still give a
    // result.
    for (const auto& candidatos : {std::vector<TVector2D>{lejos, cerca},
                                   std::vector<TVector2D>{cerca, lejos},
                                   std::vector<TVector2D>{cerca, cerca}}) {
        TVector2D elegido{};
        CLista<TVector2D> camino;
        ASSERT_TRUE(conquista->BuscarAproximacion(candidatos, grupo, Datos(), nullptr, &elegido,
                                                  &camino));
        EXPECT_EQ(elegido.x, cerca.x);
        EXPECT_GT(camino.DarNumElementos(), 0);
    }
    // Through a given point first: the path starts there.
    const TVector2D paso{56.5f, 50.5f};
    TVector2D elegido{};
    CLista<TVector2D> camino;
    ASSERT_TRUE(
        conquista->BuscarAproximacion({cerca}, grupo, Datos(), &paso, &elegido, &camino));
    EXPECT_GT(camino.DarNumElementos(), 2);
}

// The render context of a player holding the P key down.
class CContextoTeclaP : public CContextoGrabador {
public:
    // With the key always held, it cannot be what keeps the view from being drawn. Only the debug
    // flags decide.
    bool TeclaPulsada(uint32_t tecla) const override { return tecla == 'P'; }
};

TEST_F(ConquistaPuebloEscaramuzaTest, TheApproachViewIsNotedOnlyWhileTheAIDebugViewsAreOn) {
    Preparar();
    // Set after Preparar, because the mode belongs to the world built there.
    escaramuza->Mundo().PonerModoJuego(&modo);
    CTropa* tropa = Tropa(56.0f, 32.0f);
    auto conquista = Conquista({tropa});
    const std::vector<int32_t> grupo{tropa->DarHandle()};
    const struct {
        uint32_t depuracion;
        bool anotada;
    } casos[] = {
        {0, false},
        {DEPURACION_VISTAS_IA, false},
        {DEPURACION_ACTIVA, false},
        {DEPURACION_ACTIVA | DEPURACION_VISTAS_IA, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.depuracion);
        // Drops what an earlier case may have noted, so the strokes below belong to this search
        // alone.
        conquista->VaciarBusquedaAproximacion();
        modo.depuracion = caso.depuracion;
        TVector2D elegido{};
        CLista<TVector2D> camino;
        ASSERT_TRUE(conquista->BuscarAproximacion({{50.5f, 32.5f}}, grupo, Datos(), nullptr,
                                                  &elegido, &camino));
        // A new recorder for each case starts with no strokes, and it hides the fixture's member
        // of the same name.
        CContextoTeclaP contexto;
        conquista->DebugDraw(&contexto);
        EXPECT_EQ(!contexto.trazos.empty(), caso.anotada);
    }
}

TEST_F(ConquistaPuebloEscaramuzaTest, ARecordMidConquestOrMidHoldingLoadsAndSavesAlike) {
    Preparar();
    const TVector2D centro = pueblo->DarPosicion2D();
    // One conquest is saved on the march and the other while it holds the village, so both kinds
    // of tactic pass through the record.
    auto marchando = Conquista({Tropa(56.0f, 20.0f)});
    marchando->Preparar();
    marchando->Comenzar();
    ASSERT_EQ(marchando->DarFase(), E_CP_AVANCE);
    std::vector<CTropa*> cerca;
    for (int i = 0; i < 3; ++i) {
        cerca.push_back(Tropa(centro.x - 4.0f + 4.0f * float(i), centro.z + 5.0f));
    }
    auto asentada = Conquista(cerca);
    asentada->Preparar();
    asentada->Comenzar();
    ASSERT_EQ(asentada->DarFase(), E_CP_GESTION);
    CValorScript valores[2];
    // Changes a parameter and updates once, so that the held conquest's record is not just that of
    // a fresh start.
    valores[0].PonerTexto("DistribuirTropas");
    valores[1].PonerFloat(60.0f);
    char mensaje[256] = {};
    ASSERT_EQ(asentada->SetParam(valores, 2, mensaje, sizeof mensaje), 0);
    asentada->Update();

    for (CObjetivoConquistaPueblo2* original : {marchando.get(), asentada.get()}) {
        const prueba::TBytesArchivo bytes = Guardar(original);
        // Built empty: its brain, its tactics and the rest have to come from the record and the
        // context.
        CObjetivoConquistaPueblo2 leido;
        ASSERT_EQ(Cargar(&leido, bytes), 0);
        EXPECT_EQ(leido.DarFase(), original->DarFase());
        EXPECT_EQ(leido.DarTacticasConquista().size(), original->DarTacticasConquista().size());
        EXPECT_EQ(leido.DarReparto().size(), original->DarReparto().size());
        // Equal bytes after a second save cover the whole record, beyond the three values compared
        // above.
        EXPECT_EQ(Guardar(&leido), bytes);

        // Cut short anywhere after the base record, the load fails and keeps no tactic.
        for (size_t corte : {bytes.size() - 1, bytes.size() / 2}) {
            // One cut loses only the last byte, the other half of the record, so both a late and
            // an early failure are tried.
            CObjetivoConquistaPueblo2 corto;
            EXPECT_NE(Cargar(&corto, prueba::TBytesArchivo(bytes.begin(), bytes.begin() + long(corte))),
                      0);
            // Tactics read before the cut must be dropped as well, so a failed load leaves no
            // half-built conquest.
            EXPECT_TRUE(corto.DarTacticasConquista().empty());
            EXPECT_EQ(corto.DarTacticaGestion(), nullptr);
        }
    }
}

}  // namespace

