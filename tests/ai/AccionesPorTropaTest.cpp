// The group actions that order each troop on its own, on the sample world: destinations and
// second destinations, troops sent into a structure, the ambush deployment with a troop left
// out and a party that cannot go, and both types' save records.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionesPorTropa.h"
#include "map/MapaLogico.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "troops/OrdenTropa.h"
#include "world/ContextoSerializacion.h"

namespace {

// Gives a group destinations, structures or an ambush, starts the action, ticks the world and
// checks which troops move, stop or are dropped from the lists. The small helpers build list
// entries, paint forest and decide when a troop has arrived. The record helpers serialise the
// action by itself through one temporary file, with a context that supplies the world, group and
// civilization a load needs. Damaged records are made by overwriting one value at a computed
// offset, so those tests depend on the order and size of the saved fields. Orders take effect when
// the action is started, so places can be checked before that and movement after it.
class AccionesPorTropaTest : public BatallonPrueba {
protected:
    static TTropaEnPosicion Destino(const CTropa* tropa, float x, float z) {
        return TTropaEnPosicion{tropa->DarHandle(), CrearVector2D(x, z), 0.0f};
    }
    CAccionBatallonDestinosTropas* Destinos(CBatallon* grupo) {
        // The static_cast below makes no check of its own, so the type is compared first.
        EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_DESTINOS_TROPAS);
        return static_cast<CAccionBatallonDestinosTropas*>(grupo->DarAccion());
    }
    static bool Quieta(const CTropa* tropa, float x, float z) {
        // Both conditions are needed: a troop passing over the point is not idle, and an idle one
        // may have stopped elsewhere. The squared limit of 0.5 allows about 0.7 cells.
        return EstaTropaQuieta(tropa) &&
               tropa->DarPosicion2D().Diferencia(CrearVector2D(x, z)).ModuloCuadrado() < 0.5f;
    }
    // Closed forest on both cell words of the square [x0, x1] x [z0, z1].
    void Bosque(int x0, int z0, int x1, int z1) {
        // Both ends are included: from 14 to 26 and 26 to 38 gives 13 by 13 cells.
        for (int z = z0; z <= z1; z++) {
            for (int x = x0; x <= x1; x++) {
                for (uint32_t& palabra : mundo.DarMapa().DarCasilla(x, z).palabra) {
                    // PonerTipoTerreno returns the changed word, so it is stored back through the
                    // reference into the map. A test that needs paths over the new terrain
                    // prepares them afterwards.
                    palabra = PonerTipoTerreno(palabra, BOSQUE_CERRADO);
                }
            }
        }
    }

    // The action's own record, after the group's world, group and civilization.
    prueba::TBytesArchivo Guardar(CAccionBatallon* accion, CBatallon* grupo) {
        CContextoSerializacion contexto = Contexto(grupo);
        // The flag true opens the file for writing and Cargar passes false to read it; the same
        // Serialize serves both ways.
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) { return accion->Serialize(a, &contexto); }),
                  0);
        return prueba::Leer(ruta);
    }
    int Cargar(CAccionBatallon* accion, CBatallon* grupo, const prueba::TBytesArchivo& bytes) {
        // Overwrites the file Guardar uses. That does no harm to a saved record, which the tests
        // hold in memory as bytes.
        prueba::Escribir(ruta, bytes);
        CContextoSerializacion contexto = Contexto(grupo);
        return prueba::Pasar(ruta, false,
                             [&](CArchivo* a) { return accion->Serialize(a, &contexto); });
    }
    // Saved, loaded into an empty action of its type and saved again: the same bytes.
    void IdaYVuelta(CAccionBatallon* accion, CBatallon* grupo) {
        const prueba::TBytesArchivo guardado = Guardar(accion, grupo);
        // Created from the type number alone, so what the second save writes has to come from the
        // record and not from the original action.
        CAccionBatallon* leida = CrearAccionBatallonPorTipo(accion->GetTipo());
        ASSERT_NE(leida, nullptr);
        EXPECT_EQ(Cargar(leida, grupo, guardado), 0);
        EXPECT_EQ(Guardar(leida, grupo), guardado);
        CAccionBatallon::Destruir(leida);
    }
    // The record with the 32-bit value at the offset replaced, loaded into an empty action.
    int CargarCambiado(CAccionBatallon* accion, CBatallon* grupo, size_t desplazamiento,
                       int32_t valor) {
        prueba::TBytesArchivo bytes = Guardar(accion, grupo);
        // Keeps the four replaced bytes inside the record; an offset beyond it would mean the
        // layout assumed by the test is wrong.
        EXPECT_LE(desplazamiento + 4, bytes.size());
        std::memcpy(&bytes[desplazamiento], &valor, 4);
        CAccionBatallon* leida = CrearAccionBatallonPorTipo(accion->GetTipo());
        const int resultado = Cargar(leida, grupo, bytes);
        // The action belongs to this helper and was never given to the group, so it is destroyed
        // whether the load was accepted or refused.
        CAccionBatallon::Destruir(leida);
        return resultado;
    }

    // Ticks, attitude, combat state and the pause byte.
    static constexpr size_t kBytesBase = 13;
    std::string ruta = prueba::RutaTemporal("acciones_tropa", "registro");

private:
    // Built anew for each pass, so a save and the load after it share no context state.
    CContextoSerializacion Contexto(CBatallon* grupo) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerBatallon(grupo);
        contexto.PonerCivilizacion(roma);
        return contexto;
    }
};

// --- destinations ---

TEST_F(AccionesPorTropaTest, ATroopListedTwiceGoesOnOnceIdleAtItsFirstPointAndOnceKeepsItsEntry) {
    CTropa* dos = Romana(10.0f, 10.0f, 4);
    CTropa* una = Romana(30.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({dos, una});
    CLista<TTropaEnPosicion> destinos;
    destinos.Anyadir(Destino(dos, 12.0f, 18.0f));
    destinos.Anyadir(Destino(una, 32.0f, 18.0f));
    destinos.Anyadir(Destino(dos, 12.0f, 26.0f));
    grupo->EnviarTropasADestinos(&destinos, nullptr, E_ACTITUD_DEFENSIVA);
    CAccionBatallonDestinosTropas* accion = Destinos(grupo);
    // Three entries become two and one: the first entry of each troop is its destination, and the
    // repeated troop's other entry goes to the second list.
    ASSERT_EQ(accion->DarDestinos().DarNumElementos(), 2);
    ASSERT_EQ(accion->DarSegundosDestinos().DarNumElementos(), 1);
    EXPECT_FLOAT_EQ(accion->DarSegundosDestinos().DarCabeza()->elemento.punto.z, 26.0f);
    // Places are set on giving the order, before the action starts, and the troop listed twice
    // takes its first point, z = 18 and not 26.
    EXPECT_FLOAT_EQ(grupo->DarMiembro(dos->DarHandle())->plaza.z, 18.0f);
    EXPECT_FLOAT_EQ(grupo->DarMiembro(una->DarHandle())->plaza.x, 32.0f);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_DEFENSIVA);

    grupo->IniciarAccion();
    EXPECT_FALSE(grupo->HaTerminadoAccion());
    // The count drops to 1 when the troop listed twice is idle at its first point: its first entry
    // is removed as it is sent on.
    ASSERT_TRUE(AvanzarHasta([&] { return accion->DarDestinos().DarNumElementos() == 1; }, 3000));
    EXPECT_EQ(accion->DarDestinos().DarCabeza()->elemento.idTropa, una->DarHandle());
    EXPECT_EQ(accion->DarSegundosDestinos().DarNumElementos(), 1) << "the second entry stays";
    ASSERT_TRUE(AvanzarHasta([&] { return Quieta(dos, 12.0f, 26.0f); }, 3000));
    EXPECT_TRUE(Quieta(una, 32.0f, 18.0f));
    EXPECT_EQ(accion->DarDestinos().DarNumElementos(), 1) << "a troop listed once keeps it";
    // Finished with an entry still in the list, so an empty list is not the condition for the end;
    // a troop resting at its destination counts as done.
    EXPECT_TRUE(grupo->HaTerminadoAccion());
}

TEST_F(AccionesPorTropaTest, EntriesOfDeadTroopsAreDroppedSoAGroupWhoseTroopsAllDiedIsDone) {
    CTropa* a = Romana(10.0f, 10.0f, 4);
    CTropa* b = Romana(20.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    CLista<TTropaEnPosicion> destinos;
    destinos.Anyadir(Destino(a, 10.0f, 40.0f));
    destinos.Anyadir(Destino(b, 20.0f, 40.0f));
    grupo->EnviarTropasADestinos(&destinos, nullptr, E_ACTITUD_NINGUNA);
    CAccionBatallonDestinosTropas* accion = Destinos(grupo);
    grupo->IniciarAccion();
    Avanzar(2);
    mundo.DestruirTropa(a);
    // One tick is enough to drop the dead troop's entry. Entries name troops by handle, so they
    // can outlive the troop until then.
    Avanzar(1);
    EXPECT_EQ(accion->DarDestinos().DarNumElementos(), 1);
    EXPECT_FALSE(grupo->HaTerminadoAccion()) << "the other troop still walks";
    mundo.DestruirTropa(b);
    Avanzar(1);
    EXPECT_EQ(accion->DarDestinos().DarNumElementos(), 0);
    // With no entries left there is nobody to wait for, and the action counts as finished instead
    // of hanging.
    EXPECT_TRUE(grupo->HaTerminadoAccion());
}

TEST_F(AccionesPorTropaTest, ATroopPairedWithAStructureIsOrderedIntoItAndStandsAtItsEntrance) {
    CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(40.0f, 30.0f));
    ASSERT_NE(pueblo, nullptr);
    const TVector3 entrada = CrearVector3(0.0f, 0.0f, -6.0f);
    pueblo->PonerPuntoEntrada(&entrada);
    TVector2D puntoEntrada;
    // The entrance was given relative to the village, so its place in the world is asked for and
    // not computed here.
    pueblo->DarPuntoEntrada(&puntoEntrada);
    CTropa* entra = Romana(20.0f, 20.0f, 4);
    CTropa* otra = Romana(10.0f, 20.0f, 4);
    CBatallon* grupo = Grupo({entra, otra});
    CLista<TTropaEnEstructura> pares;
    pares.Anyadir(TTropaEnEstructura{entra->DarHandle(), pueblo->DarHandle()});
    // The second troop appears in neither list: it keeps its own position as its place and gets no
    // order at the start, which the last check confirms by finding it idle.
    const CLista<TTropaEnPosicion> sinDestinos;
    grupo->EnviarTropasADestinos(&sinDestinos, &pares, E_ACTITUD_NINGUNA);
    EXPECT_FLOAT_EQ(grupo->DarMiembro(entra->DarHandle())->plaza.x, puntoEntrada.x);
    EXPECT_FLOAT_EQ(grupo->DarMiembro(entra->DarHandle())->plaza.z, puntoEntrada.z);
    EXPECT_FLOAT_EQ(grupo->DarMiembro(otra->DarHandle())->plaza.x, 10.0f) << "its reference";
    grupo->IniciarAccion();
    const TOrdenTropa& orden = entra->DarControl().DarUltimaOrden();
    EXPECT_EQ(orden.codigo, OT_ENTRAR_ESTRUCTURA);
    // The order carries the structure's handle as its value, next to the code for entering.
    EXPECT_EQ(orden.valor, pueblo->DarHandle());
    EXPECT_FALSE(EstaTropaQuieta(entra));
    EXPECT_TRUE(EstaTropaQuieta(otra));
}

// --- deployment ---

TEST_F(AccionesPorTropaTest, DeployingWithoutAnInfluenceMapLeavesTheGroupWithoutAction) {
    // Built by hand to pass null as the influence map. The fixture's list owns the group, as the
    // raw pointer below does not.
    grupos.push_back(std::make_unique<CBatallon>());
    CBatallon* grupo = grupos.back().get();
    ASSERT_EQ(grupo->Init(&mundo, nullptr, roma), 0);
    grupo->AnyadirTropa(Romana(20.0f, 20.0f, 4)->DarHandle());
    grupo->Esperar(true);
    // Returns 1, and the group ends with no action even though it had been told to wait just
    // before.
    EXPECT_EQ(grupo->Desplegar(CrearVector2D(20.0f, 5.0f), -1), 1);
    EXPECT_EQ(grupo->DarTipoAccion(), kSinAccionBatallon);
}

TEST_F(AccionesPorTropaTest, TheTroopLeftOutGetsNoOrderWhileTheForestPartyHidesInTheWood) {
    Bosque(14, 26, 26, 38);
    // Must follow the painting of the forest, so that the paths are prepared on the terrain the
    // troops will cross.
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    CTropa* a = Romana(18.0f, 20.0f, 4);
    CTropa* b = Romana(22.0f, 20.0f, 4);
    CTropa* fuera = Romana(20.0f, 16.0f, 4);
    CBatallon* grupo = Grupo({a, b, fuera});
    ASSERT_EQ(grupo->Desplegar(CrearVector2D(20.0f, 5.0f), fuera->DarHandle()), 0);
    ASSERT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_DESPLEGAR);
    EXPECT_FALSE(grupo->AceptaTropas());
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_DEFENSIVA);
    // A reference into the group's action, valid only while the group keeps that action.
    const TEmboscada& emboscada =
        static_cast<CAccionBatallonDesplegar*>(grupo->DarAccion())->DarEmboscada();
    ASSERT_TRUE(emboscada.bosque.encontrada);
    EXPECT_EQ(emboscada.bosque.tropas.DarNumElementos(), 2);
    EXPECT_FALSE(emboscada.bosque.tropas.Buscar(fuera->DarHandle()));
    // The hiding point is turned into its cell by cutting off the decimals, and that cell must
    // itself be closed forest, not merely near the wood.
    EXPECT_EQ(DarTipoTerreno(mundo.DarMapa().DarPalabra(
                  static_cast<int>(emboscada.bosque.punto.x),
                  static_cast<int>(emboscada.bosque.punto.z), false)),
              BOSQUE_CERRADO);
    grupo->IniciarAccion();
    EXPECT_FALSE(EstaTropaQuieta(a));
    EXPECT_FALSE(EstaTropaQuieta(b));
    EXPECT_TRUE(EstaTropaQuieta(fuera));
    EXPECT_FALSE(grupo->HaTerminadoAccion());
    // The end depends on the two hidden troops; the one left out has no part in it and is still at
    // its first position.
    ASSERT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 3000));
    EXPECT_TRUE(Quieta(fuera, 20.0f, 16.0f));
}

TEST_F(AccionesPorTropaTest, APartyWithAPlaceAndNoLiveTroopStopsTheWholeGroup) {
    Bosque(14, 26, 26, 38);
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    CTropa* a = Romana(20.0f, 20.0f, 4);
    CTropa* fuera = Romana(30.0f, 16.0f, 4);
    CBatallon* grupo = Grupo({a, fuera});
    ASSERT_EQ(grupo->Desplegar(CrearVector2D(20.0f, 5.0f), fuera->DarHandle()), 0);
    ASSERT_TRUE(static_cast<CAccionBatallonDesplegar*>(grupo->DarAccion())
                    ->DarEmboscada()
                    .bosque.encontrada);
    // Gives the troop left out a walk of its own, from x = 30 to 40, so that a stop of the whole
    // group can be seen on it.
    ASSERT_TRUE(fuera->Mover(CrearVector2D(40.0f, 16.0f), 0, -1));
    // Killed between the deployment and the start: the forest party keeps its place but has no
    // living member when the orders go out.
    mundo.DestruirTropa(a);
    grupo->IniciarAccion();
    EXPECT_EQ(grupo->DarTipoAccion(), kSinAccionBatallon);
    // The whole group stopped: the troop left out no longer walks to its own point.
    ASSERT_TRUE(AvanzarHasta([&] { return EstaTropaQuieta(fuera); }, 50));
    // Standing short of 35 shows the troop was halted on its way and did not simply arrive at 40.
    EXPECT_LT(fuera->DarPosicion2D().x, 35.0f);
}

// --- save records ---

TEST_F(AccionesPorTropaTest, TheDestinationsSaveAndLoadBackByteForByteAndRefuseOverlongCounts) {
    CTropa* a = Romana(10.0f, 10.0f, 4);
    CTropa* b = Romana(20.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    CLista<TTropaEnPosicion> destinos;
    destinos.Anyadir(Destino(a, 10.0f, 30.0f));
    destinos.Anyadir(Destino(b, 20.0f, 30.0f));
    destinos.Anyadir(Destino(a, 10.0f, 40.0f));
    CLista<TTropaEnEstructura> pares;
    // The structure handle 77 is a plain number, not taken from a structure built by this test;
    // the record only has to carry it back.
    pares.Anyadir(TTropaEnEstructura{b->DarHandle(), 77});
    grupo->EnviarTropasADestinos(&destinos, &pares, E_ACTITUD_OFENSIVA);
    grupo->IniciarAccion();
    // Few enough ticks that neither troop covers the 20 cells to its first point, so the lists
    // still hold the 2, 1 and 1 entries the offsets below assume.
    Avanzar(3);
    IdaYVuelta(grupo->DarAccion(), grupo);
    // The counts of the destinations, the second destinations and the pairs.
    const size_t cuentas[] = {kBytesBase, kBytesBase + 4 + 2 * 16, kBytesBase + 4 + 3 * 16 + 4};
    for (size_t desplazamiento : cuentas) {
        // A count of 1000 needs far more bytes than the record has, and -1 is no count at all;
        // both loads must return 1.
        EXPECT_EQ(CargarCambiado(grupo->DarAccion(), grupo, desplazamiento, 1000), 1)
            << desplazamiento;
        EXPECT_EQ(CargarCambiado(grupo->DarAccion(), grupo, desplazamiento, -1), 1)
            << desplazamiento;
    }
}

TEST_F(AccionesPorTropaTest, TheDeploymentSavesAndLoadsBackByteForByteAndRefusesOverlongLists) {
    Bosque(14, 26, 26, 38);
    CTropa* a = Romana(20.0f, 20.0f, 4);
    // One foot troop and one mounted troop, so that they end in different parties.
    CBatallon* grupo = Grupo({a, Tropa(roma, "EQUITE", 24.0f, 20.0f, 4, "EQUITE_LINEA")});
    ASSERT_EQ(grupo->Desplegar(CrearVector2D(20.0f, 5.0f), -1), 0);
    const TEmboscada& emboscada =
        static_cast<CAccionBatallonDesplegar*>(grupo->DarAccion())->DarEmboscada();
    // Asserted, not just expected, because the last offset below counts on exactly one handle in
    // this list.
    ASSERT_EQ(emboscada.bosque.tropas.DarNumElementos(), 1);
    ASSERT_EQ(emboscada.general.tropas.DarNumElementos(), 1) << "no meadow: on to the general";
    IdaYVuelta(grupo->DarAccion(), grupo);
    // Three places and three flags, then the forest list's count.
    const size_t cuentaBosque = kBytesBase + 3 * 8 + 3;
    EXPECT_EQ(CargarCambiado(grupo->DarAccion(), grupo, cuentaBosque, 1000), 1);
    EXPECT_EQ(CargarCambiado(grupo->DarAccion(), grupo, cuentaBosque + 8, 1000), 1);
}

}  // namespace
