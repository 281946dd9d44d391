// The world's life: reset, unload and close, the mission state a load forgets, the tracked
// handles, the lookups of civilizations, the visual scenery's start and the path manager.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "map/Camino.h"
#include "map/Obstaculo.h"
#include "map/ZonaPradera.h"
#include "script/ScriptMision.h"
#include "tests/world/MundoPrueba.h"
#include "world/MarcaBandada.h"
#include "world/SonidoAmbiente.h"

namespace {

// Gives these tests their own suite name over the shared fixture. The MundoSinServiciosTest cases
// use plain TEST instead, so they build a bare CMundo with none of the recording services plugged
// in.
class MundoTest : public MundoPrueba {};

// Walks the tracked list from its head to its end and copies the handles, so a comparison checks
// their order as well as their presence.
std::vector<int32_t> Handles(CMundo& mundo) {
    std::vector<int32_t> v;
    for (auto* nodo = mundo.DarHandlesSeguidos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        v.push_back(nodo->elemento);
    }
    return v;
}

// The list starts as 4, 9, 4, 2. The first removal of 4 leaves 9, 4, 2, and a handle that is not
// there returns false and changes nothing. Three more removals empty the list, so the last call
// also covers removal from an empty one.
TEST(MundoSinServiciosTest, QuitarHandleTakesTheFirstOccurrenceOnly) {
    CMundo mundo;
    for (int32_t handle : {4, 9, 4, 2}) {
        mundo.DarHandlesSeguidos().Anyadir(handle);
    }
    EXPECT_TRUE(mundo.QuitarHandle(4));
    EXPECT_EQ(Handles(mundo), (std::vector<int32_t>{9, 4, 2}));
    EXPECT_FALSE(mundo.QuitarHandle(7));
    EXPECT_EQ(Handles(mundo), (std::vector<int32_t>{9, 4, 2}));
    EXPECT_TRUE(mundo.QuitarHandle(4));
    EXPECT_TRUE(mundo.QuitarHandle(9));
    EXPECT_TRUE(mundo.QuitarHandle(2));
    EXPECT_FALSE(mundo.QuitarHandle(2));
}

TEST(MundoSinServiciosTest, AHeadlessWorldResetsStepsAndCloses) {
    CMundo mundo;
    ASSERT_EQ(mundo.Reiniciar(), 0);
    EXPECT_NE(mundo.DarScript(), nullptr);
    EXPECT_NE(mundo.DarRegistroRutas(), nullptr);
    EXPECT_NE(mundo.DarConsultaAgua(), nullptr);
    EXPECT_EQ(mundo.DarRejillaVision().DarFilas(), kLadoRejillaVision);
    EXPECT_EQ(mundo.DarPalabraDepuracion(), 0u);
    mundo.Actualizar();
    // The interpolated frame does not count as a step: after one Actualizar and one frame the tick
    // count is 1.
    mundo.ActualizarInterpolado(0.5f, 0.5f);
    EXPECT_EQ(mundo.DarTicks(), 1);
    // Cerrar unloads a world marked as loaded; without this flag the script would still be there
    // afterwards.
    mundo.PonerCargado(true);
    mundo.Cerrar();
    EXPECT_FALSE(mundo.EstaCargado());
    EXPECT_EQ(mundo.DarScript(), nullptr);
}

TEST_F(MundoTest, ResetStartsTheSceneryForTheTickWithTheEngineOptions) {
    // The device receives this word whole, 0x14043. The scenery gets a repacked one: the field at
    // bit 14 moves down to bit 8, bit 0x40 stays in place and the low 0x3 is dropped, which gives
    // 0x540.
    configuracion.engine = (0x5u << 14) | 0x40 | 0x3;
    ASSERT_EQ(mundo.Reiniciar(), 0);
    EXPECT_EQ(escenario.tick, 66);
    EXPECT_EQ(escenario.opciones, (0x5u << 8) | 0x40);
    EXPECT_EQ(dispositivo.flags, configuracion.engine);
    // SetUp already reset the world once and then cleared the journal, so these three entries
    // belong to the second reset: the old scenery ends before the new one is initialised, with the
    // device flags set in between.
    EXPECT_EQ(diario, (TDiario{"escenario.end", "flags", "escenario.init"}));
    ASSERT_NE(mundo.DarConsultaAgua(), nullptr);
    EXPECT_EQ(escenario.consultaAgua, mundo.DarConsultaAgua()) << "the weather's splashes ask it";

    // A failure code from the scenery's initialisation comes out of Reiniciar unchanged.
    escenario.resultadoInit = 7;
    EXPECT_EQ(mundo.Reiniciar(), 7);
}

TEST_F(MundoTest, ASavedGameResetLeavesTheScriptAndRoutesToTheSave) {
    // SetUp's plain reset came first, so the null script and route registry show that this reset
    // drops the earlier ones too, while the entity table and projectile index are still made
    // ready.
    ASSERT_EQ(mundo.Reiniciar(true), 0);
    EXPECT_EQ(mundo.DarScript(), nullptr);
    EXPECT_EQ(mundo.DarRegistroRutas(), nullptr);
    EXPECT_TRUE(mundo.DarTablaEntes().EstaInicializada());
    EXPECT_TRUE(mundo.DarIndiceProyectiles().EstaInicializada());
}

TEST_F(MundoTest, CloseThenResetFreesEverythingAndNumbersEntitiesFromOne) {
    CCivilizacion* civilizacion = NuevaCivilizacion(0, "Roma");
    CTropa* tropa = NuevaTropa(civilizacion, CrearVector2D(2, 2));
    auto* soldado = new CUnidadGrabadora(&diario, "soldado");
    ASSERT_EQ(soldado->Init(&mundo), 0);
    ASSERT_TRUE(tropa->AnyadirUnidad(soldado));
    NuevaEstructura("casa");
    NuevoCritter("ciervo");
    // The projectile is given a pointer to this local, which outlives it because Cerrar runs
    // before the test's scope ends.
    TDefProyectil definicion;
    NuevoProyectil(&definicion, -1, 0);
    auto* obstaculo = new CObstaculo;
    // The id is taken from the table before the insertion and used as its key. The obstacle then
    // goes into the world's list as well, where success is a positive result, not 0.
    obstaculo->id = mundo.DarTablaObstaculos().DarSiguienteId();
    ASSERT_EQ(mundo.DarTablaObstaculos().Insertar(obstaculo->id, obstaculo), 0);
    ASSERT_GT(mundo.AnyadirObstaculo(obstaculo), 0);
    auto* pradera = new CZonaPradera;
    ASSERT_EQ(pradera->Init(&mundo, 2, 2, 0, 0, nullptr), 0);
    ASSERT_EQ(mundo.DarPraderas().Insertar(pradera, -1), 0);
    ASSERT_TRUE(mundo.DarOrdenesIniciales().Anyadir(new COrdenInicialGrabadora(&diario)));
    ASSERT_TRUE(mundo.DarSonidosAmbiente().Anyadir(new TSonidoAmbiente));
    ASSERT_TRUE(mundo.DarMarcasBandada().Anyadir(new TMarcaBandada));
    // Eight bytes hold the five letters and the terminator.
    char* actitud = static_cast<char*>(Reservar(8));
    std::strcpy(actitud, "Cauta");
    ASSERT_TRUE(mundo.DarActitudesCPU().Anyadir(actitud));
    mundo.PonerDatosIA(new CDatosIAMision);
    mundo.CambiarCinematica(new CCinematicaPrueba(&diario));
    TGeneradorParticulas generador;
    generador.idEfecto = 12;
    ASSERT_EQ(mundo.DarGeneradores().Insertar(generador, -1), 0);
    ASSERT_EQ(mundo.DarMapa().Init(&mundo, 8, 8), 0);
    mundo.CrearMapasVisibilidad(true, 1);
    // Without the flag Cerrar would take the short path for an unloaded world and leave the
    // objects above in place.
    mundo.PonerCargado(true);

    // Drops the entries written while filling the world, so the front and back of the journal are
    // the first and last things Cerrar does.
    diario.clear();
    mundo.Cerrar();
    EXPECT_FALSE(mundo.EstaCargado());
    EXPECT_EQ(mundo.DarCivilizaciones().DarNumElementos(), 0);
    EXPECT_EQ(mundo.DarCritters().DarNumElementos(), 0);
    EXPECT_EQ(mundo.DarProyectilesVolando().DarNumElementos(), 0);
    EXPECT_EQ(mundo.DarObstaculos().DarNumElementos(), 0);
    EXPECT_EQ(mundo.DarTablaObstaculos().DarNumElementos(), 0);
    EXPECT_EQ(mundo.DarMapasVisibilidad().DarNumElementos(), 0);
    EXPECT_FALSE(mundo.DarMapa().EstaInicializado());
    EXPECT_EQ(mundo.DarCinematica(), nullptr);
    EXPECT_EQ(mundo.DarDatosIA(), nullptr);
    // The script goes first, the generators' effects with it; the sounds stop once unloaded.
    EXPECT_EQ(diario.front(), "liberar efecto 12");
    EXPECT_EQ(Filtrar("parar todos").size(), 1u);
    EXPECT_EQ(diario.back(), "sin pausa");

    ASSERT_EQ(mundo.Reiniciar(), 0);
    // Earlier entities had already taken handles, so a handle of 1 shows that numbering restarted.
    // This structure is not added to the world's structure ids, and the test deletes it itself.
    auto* nueva = new CEstructuraGrabadora(&diario, "nueva");
    ASSERT_EQ(nueva->Init(&mundo), 0);
    EXPECT_EQ(nueva->DarHandle(), 1);
    delete nueva;
}

TEST_F(MundoTest, ClosingAnUnloadedWorldOnlyEndsTheSoundPause) {
    // SetUp resets the world but does not mark it as loaded.
    mundo.Cerrar();
    EXPECT_EQ(diario, (TDiario{"sin pausa"}));
}

TEST_F(MundoTest, AMissionLoadForgetsTheMissionStateButKeepsTheLoadedFlag) {
    mundo.PonerCargado(true);
    mundo.PonerListo(true);
    std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_VISUAL), "Mapa.vis");
    // Moves the tick count and the visit mark off their starting values, so the checks below can
    // tell a restart from a state never touched. The mark restarts at 1, not at 0.
    mundo.Actualizar();
    mundo.NuevaMarcaVisita();

    mundo.ReiniciarEstadoMision();
    EXPECT_TRUE(mundo.EstaCargado());
    EXPECT_FALSE(mundo.EstaListo());
    EXPECT_EQ(mundo.DarModoJuego(), nullptr);
    EXPECT_EQ(mundo.DarTicks(), 0);
    EXPECT_EQ(mundo.DarFicheroEscenario(ESCENARIO_VISUAL)[0], '\0');
    EXPECT_EQ(mundo.DarEfectoAtmosferico(), 0);
    EXPECT_EQ(mundo.DarMarcaVisita(), 1u);
}

TEST_F(MundoTest, CivilizationsAreFoundByIdExactNameAndDisplayNameWithoutCase) {
    CCivilizacion* roma = NuevaCivilizacion(3, "Roma");
    CCivilizacion* galia = NuevaCivilizacion(5, "Galia");
    galia->PonerNeutral(true);
    // Shares its name with the civilization of id 3; the lookup by name returns the one added
    // first.
    CCivilizacion* otraRoma = NuevaCivilizacion(6, "Roma");
    EXPECT_EQ(mundo.BuscarCivilizacion(5), galia);
    EXPECT_EQ(mundo.BuscarCivilizacion(4), nullptr);
    EXPECT_EQ(mundo.BuscarObjetoPorNombre("Roma"), roma);
    EXPECT_EQ(mundo.BuscarObjetoPorNombre("ROMA"), nullptr);
    EXPECT_EQ(mundo.BuscarObjetoPorNombre(nullptr), nullptr);
    EXPECT_EQ(mundo.BuscarCivilizacionPorNombre(u"gALIA"), galia);
    EXPECT_EQ(mundo.BuscarCivilizacionPorNombre(u"Cartago"), nullptr);
    EXPECT_EQ(mundo.DarCivilizacionNeutral(), galia);
    // NuevaCivilizacion leaves the local flag off unless asked, so no civilization is the local
    // one yet.
    EXPECT_EQ(mundo.DarCivilizacionLocal(), nullptr);
    otraRoma->PonerLocal(true);
    EXPECT_EQ(mundo.DarCivilizacionLocal(), otraRoma);
}

TEST_F(MundoTest, DestroyingASoldierTellsTheInterfaceWhetherItWasSpecial) {
    TDefUnidad centurion;
    // Zero counts as a special type here, so it must not be read as "none".
    centurion.tipoEspecial = 0;
    auto* soldado = new CUnidadGrabadora(&diario, "centurion");
    ASSERT_EQ(soldado->Init(&mundo), 0);
    soldado->PonerDefUnidad(&centurion);
    // Kept beforehand because DestruirUnidad deletes the soldier, and the id is still needed to
    // check the interface's notice and the entity table.
    int32_t id = soldado->DarHandle();
    mundo.DestruirUnidad(soldado);
    EXPECT_EQ(modo.interfaz.olvidadas, std::vector<int32_t>{id});
    EXPECT_EQ(modo.interfaz.especiales, std::vector<bool>{true});
    EXPECT_EQ(diario, TDiario{"centurion.fin"});
    EXPECT_EQ(mundo.DarTablaEntes().BuscarHandle(id), nullptr);
}

TEST_F(MundoTest, TheVisualSceneryStartsOnlyWhenTheMissionNamesOne) {
    CTerrenoVisualPrueba terreno(4, 4);
    escenario.terreno = &terreno;
    mundo.IniciarEscenarioVisual(1);
    EXPECT_TRUE(escenario.cargado.empty());
    EXPECT_FALSE(mundo.HayEscenarioVisual());

    std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_VISUAL), "Mapa.vis");
    // The argument does not decide whether the file is loaded: with 0 the scenery loads, yet the
    // world reports having none until the call is repeated with 1.
    mundo.IniciarEscenarioVisual(0);
    EXPECT_EQ(escenario.cargado, "Mapa.vis");
    EXPECT_FALSE(mundo.HayEscenarioVisual());
    mundo.IniciarEscenarioVisual(1);
    EXPECT_TRUE(mundo.HayEscenarioVisual());
}

TEST_F(MundoTest, ASceneryThatFailsToLoadLeavesTheWorldWithoutOne) {
    std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_VISUAL), "Falta.vis");
    escenario.terrenoCargable = false;
    // Capture has to begin before the call, since the failure is reported on stderr and
    // IniciarEscenarioVisual returns nothing that is checked here.
    testing::internal::CaptureStderr();
    mundo.IniciarEscenarioVisual(1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Escenario Visual no existente"),
              std::string::npos);
    EXPECT_FALSE(mundo.HayEscenarioVisual());
}

// The world owns its cinematic: setting another frees the previous one at once, and setting null
// frees the current one and leaves none.
TEST_F(MundoTest, ReplacingTheCinematicFreesTheOldOne) {
    bool primeraDestruida = false;
    mundo.CambiarCinematica(new CCinematicaPrueba(&diario, &primeraDestruida));
    bool segundaDestruida = false;
    auto* segunda = new CCinematicaPrueba(&diario, &segundaDestruida);
    mundo.CambiarCinematica(segunda);
    EXPECT_TRUE(primeraDestruida);
    EXPECT_EQ(mundo.DarCinematica(), segunda);
    mundo.CambiarCinematica(nullptr);
    EXPECT_TRUE(segundaDestruida);
    EXPECT_EQ(mundo.DarCinematica(), nullptr);
}

TEST_F(MundoTest, APathPreparedBeforeTheManagerIsRebuiltPlansAgain) {
    // The map is 16 cells wide and 3 high, with the middle row blocked from column 6 to 9. Start
    // and goal lie in the middle of that row's end cells, so the straight line between them
    // crosses the block.
    ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo,
                              {"................", "......####......", "................"}),
              0);
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    CGestorCaminos& gestor = mundo.DarGestorCaminos();
    CCamino camino;
    TVector2D inicio = CrearVector2D(0.5f, 1.5f);
    TVector2D meta = CrearVector2D(15.5f, 1.5f);
    ASSERT_TRUE(gestor.PrepararCamino(&camino, inicio, meta, 0x1080C1, 0x90C, 0, -1));
    ASSERT_TRUE(camino.EsValido());

    // Rebuilding the manager invalidates paths prepared earlier. The reference taken above is
    // still used afterwards, so the rebuild has to happen within the same manager object.
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    EXPECT_FALSE(camino.EsValido());
    CListaPuntosCamino puntos;
    // Starts true so that the false below proves Avanzar wrote it. An invalid path returns false
    // and adds no points.
    bool ok = true;
    EXPECT_FALSE(camino.Avanzar(&puntos, &ok, nullptr));
    EXPECT_FALSE(ok);
    EXPECT_EQ(puntos.DarNumElementos(), 0);

    ASSERT_TRUE(gestor.PrepararCamino(&camino, inicio, meta, 0x1080C1, 0x90C, 0, -1));
    EXPECT_TRUE(camino.EsValido());
    // The same three values that prepared the path find its planner in the rebuilt manager, so the
    // path is tied to a current planner and not to one from before.
    EXPECT_EQ(camino.DarPlanificador(), gestor.BuscarPlanificador(0x1080C1, 0x90C, 0));
    // The return value is left unchecked; success is judged by ok, still false from the earlier
    // call, and by the points added to the list that was empty until now.
    camino.Avanzar(&puntos, &ok, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_GT(puntos.DarNumElementos(), 0);
}

}  // namespace
