// The world's registries and upkeep: map obstacles, the visit mark, dying soldiers, the removal of
// dead critters and finished structures, bird-startle spots, the start of play and the queries.
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"

#include "defs/DefUnidad.h"
#include "map/Fortaleza.h"
#include "map/Obstaculo.h"
#include "tests/world/MundoPrueba.h"
#include "world/MapaVisibilidad.h"
#include "world/MarcaBandada.h"
#include "world/SonidoAmbiente.h"

namespace {

// A 40 by 40 map and one civilization; each test fills one of the world's registries by hand, runs
// the upkeep step that tends it and checks what is left. The recording objects write to diario as
// they are stepped or destroyed, so its lines show both which objects went and in what order.
class RegistrosMundoTest : public MundoPrueba {
protected:
    void SetUp() override {
        MundoPrueba::SetUp();
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 40, 40), 0);
        civilizacion = NuevaCivilizacion(0, "Roma");
    }
    // An obstacle filed in the index under a new id and entered on the map.
    CObstaculo* NuevoObstaculo(TVector2D centro) {
        auto* obstaculo = new CObstaculo;
        // The index hands out ids from 0, which is why the first test expects 0 and 1.
        obstaculo->id = mundo.DarTablaObstaculos().DarSiguienteId();
        obstaculo->centro = centro;
        obstaculo->radio = 1.0f;
        obstaculo->PonerTablaEntes(&mundo.DarTablaEntes());
        // This fills the index only. The sector and the world's list get the obstacle when a test
        // passes it to AnyadirObstaculo.
        EXPECT_EQ(mundo.DarTablaObstaculos().Insertar(obstaculo->id, obstaculo), 0);
        return obstaculo;
    }
    // A vida of 0 gives a soldier that is already dead when it joins the troop. The etiqueta
    // starts its lines in the diary, as in "lento.fin".
    CUnidadGrabadora* NuevoSoldado(CTropa* tropa, const std::string& etiqueta, int32_t vida) {
        auto* soldado = new CUnidadGrabadora(&diario, etiqueta);
        EXPECT_EQ(soldado->Init(&mundo), 0);
        soldado->PonerVidaInicial(vida);
        EXPECT_TRUE(tropa->AnyadirUnidad(soldado));
        return soldado;
    }
    int ObstaculosEnSector(int sx, int sy) {
        return mundo.DarMapa().DarSector(sx, sy)->obstaculos.DarNumElementos();
    }

    CCivilizacion* civilizacion = nullptr;
};

TEST_F(RegistrosMundoTest, ObstaclesEnterTheirSectorAndLeaveTheWorldFreed) {
    CObstaculo* a = NuevoObstaculo(CrearVector2D(5, 5));
    CObstaculo* b = NuevoObstaculo(CrearVector2D(25, 5));
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(mundo.AnyadirObstaculo(a), 1);
    // The result matches the number of obstacles the world then lists: 1, then 2.
    EXPECT_EQ(mundo.AnyadirObstaculo(b), 2);
    EXPECT_EQ(ObstaculosEnSector(0, 0), 1);
    EXPECT_EQ(ObstaculosEnSector(2, 0), 1);

    // Neither -1 nor an id that was not handed out changes anything; both obstacles are still
    // listed.
    mundo.QuitarObstaculo(-1);
    mundo.QuitarObstaculo(7);
    EXPECT_EQ(mundo.DarObstaculos().DarNumElementos(), 2);
    // One call must clear three places, the sector, the index and the world's list, or a later
    // lookup would reach a freed obstacle.
    mundo.QuitarObstaculo(0);
    EXPECT_EQ(ObstaculosEnSector(0, 0), 0);
    EXPECT_EQ(mundo.BuscarObstaculo(0), nullptr);
    EXPECT_EQ(mundo.DarObstaculos().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarObstaculos().DarCabeza()->elemento, b);
    EXPECT_EQ(mundo.DarTablaObstaculos().DarNumElementos(), 1);
}

TEST_F(RegistrosMundoTest, ASoldiersObstacleLeavesTheSectorWhereTheSoldierStandsNow) {
    CTropa* tropa = NuevaTropa(civilizacion, CrearVector2D(5, 5));
    CUnidad* soldado = NuevoSoldado(tropa, "ariete", 10);
    soldado->PonerPosicion3D(CrearVector3(5.0f, 0.0f, 5.0f));
    CObstaculo* obstaculo = NuevoObstaculo(CrearVector2D(5, 5));
    obstaculo->duenyo = soldado->DarHandle();
    ASSERT_EQ(mundo.AnyadirObstaculo(obstaculo), 1);
    // The soldier walked on while the sector list followed it.
    mundo.DarMapa().MoverObstaculo(obstaculo->id, obstaculo->centro, CrearVector2D(25, 5));
    soldado->PonerPosicion3D(CrearVector3(25.0f, 0.0f, 5.0f));
    // The centre now points at sector (0, 0) while the entry sits in sector (2, 0). A removal that
    // went by the centre would leave the id behind; going by the owner's position finds it.
    obstaculo->centro = CrearVector2D(5, 5);

    mundo.QuitarObstaculo(obstaculo->id);
    EXPECT_EQ(ObstaculosEnSector(2, 0), 0);
    EXPECT_EQ(mundo.DarObstaculos().DarNumElementos(), 0);
}

TEST_F(RegistrosMundoTest, TheVisitMarkWrapsToOneAndClearsEveryMark) {
    CTropa* tropa = NuevaTropa(civilizacion, CrearVector2D(5, 5));
    // One short of the largest value: the next mark is 0xFFFFFFFF, and the one after would
    // overflow to 0.
    mundo.PonerMarcaVisita(0xFFFFFFFEu);
    mundo.NuevaMarcaVisita();
    EXPECT_EQ(mundo.DarMarcaVisita(), 0xFFFFFFFFu);
    tropa->MarcarVisitado();
    EXPECT_TRUE(tropa->EstaVisitado());

    mundo.NuevaMarcaVisita();
    // The wrap skips 0 because that is the value it clears the marks to; with a world mark of 0,
    // each cleared troop would count as visited.
    EXPECT_EQ(mundo.DarMarcaVisita(), 1u);
    EXPECT_FALSE(tropa->EstaVisitado());
    // A troop is visited when its mark equals the world's, so setting the world's to 0 reveals
    // what the troop holds.
    mundo.PonerMarcaVisita(0);
    EXPECT_TRUE(tropa->EstaVisitado()) << "the wrap cleared its mark to 0";
}

TEST_F(RegistrosMundoTest, SoldiersThatDiedLeaveTheirTroopAndAreDestroyedOnceTheirDeathPlayed) {
    CTropa* tropa = NuevaTropa(civilizacion, CrearVector2D(5, 5));
    CUnidadGrabadora* lento = NuevoSoldado(tropa, "lento", 0);
    // Needs three dying steps, while rapido, left at the default, is done after one.
    lento->pasosMuerte = 3;
    CUnidadGrabadora* rapido = NuevoSoldado(tropa, "rapido", 0);
    NuevoSoldado(tropa, "vivo", 10);
    // Handles are kept because the soldiers leave the entity table in the first update and are
    // destroyed later.
    int32_t idLento = lento->DarHandle();
    int32_t idRapido = rapido->DarHandle();
    // Two of the four ids are no soldiers: 9999 is unknown and the last is a troop. Both are
    // dropped from the list without effect, so two soldiers end up dying.
    for (int32_t id : {idLento, 9999, idRapido, tropa->DarHandle()}) {
        ASSERT_EQ(mundo.DarUnidadesMuertas().Insertar(id, -1), 0);
    }

    mundo.ActualizarMoribundos();
    EXPECT_EQ(mundo.DarUnidadesMuertas().DarNumElementos(), 0);
    EXPECT_EQ(mundo.DarMoribundos().DarNumElementos(), 2);
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 1);
    EXPECT_EQ(lento->DarTropa(), nullptr);
    EXPECT_EQ(mundo.DarTablaEntes().BuscarHandle(idLento), nullptr);
    EXPECT_TRUE(diario.empty()) << "they start dying on the next tick";

    // Both take a step, and only rapido has finished, so it alone is destroyed and reported to the
    // interface. lento has two steps left, which the next two updates use up.
    mundo.ActualizarMoribundos();
    EXPECT_EQ(diario, (TDiario{"lento.moribundo", "rapido.moribundo", "rapido.fin"}));
    EXPECT_EQ(modo.interfaz.olvidadas.size(), 1u);
    diario.clear();
    mundo.ActualizarMoribundos();
    mundo.ActualizarMoribundos();
    EXPECT_EQ(diario, (TDiario{"lento.moribundo", "lento.moribundo", "lento.fin"}));
    EXPECT_EQ(mundo.DarMoribundos().DarNumElementos(), 0);
    // Handles reach the interface in the order of destruction, not in the order of death.
    EXPECT_EQ(modo.interfaz.olvidadas, (std::vector<int32_t>{idRapido, idLento}));
}

TEST_F(RegistrosMundoTest, TroopsThatLostSoldiersMarkThemAndDeadCrittersGo) {
    CTropa* conBajas = NuevaTropa(civilizacion, CrearVector2D(5, 5));
    // The extra 0x1 bit shows that the sweep clears only the casualties flag: 0x1 is what remains.
    conBajas->PonerFlags(FLAG_TROPA_CON_BAJAS | 0x1);
    CUnidad* caido = NuevoSoldado(conBajas, "caido", 0);
    // One point of life is the boundary: this soldier is not marked.
    CUnidad* herido = NuevoSoldado(conBajas, "herido", 1);
    // This troop lacks the casualties flag, so the sweep passes over it and its dead soldier stays
    // unmarked.
    CTropa* sinAviso = NuevaTropa(civilizacion, CrearVector2D(6, 6));
    CUnidad* otroCaido = NuevoSoldado(sinAviso, "otro", 0);
    NuevoCritter("ciervo", 0);
    // Life below zero counts as dead just like exactly zero.
    NuevoCritter("lobo", -3);
    CCritter* vivo = NuevoCritter("ardilla", 1);

    mundo.LimpiarCritters();
    EXPECT_EQ(caido->DarFlags(), FLAG_UNIDAD_MUERTA);
    EXPECT_EQ(herido->DarFlags(), 0u);
    EXPECT_EQ(otroCaido->DarFlags(), 0u);
    EXPECT_EQ(conBajas->DarFlags(), 0x1u);
    EXPECT_EQ(diario, (TDiario{"ciervo.fin", "lobo.fin"}));
    ASSERT_EQ(mundo.DarCritters().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarCritters().DarCabeza()->elemento, vivo);
}

TEST_F(RegistrosMundoTest, FinishedStructuresAndStaleIdsLeaveTheWorldTheRestStays) {
    CEstructuraGrabadora* ruina = NuevaEstructura("ruina");
    ruina->PonerEstado(kEstadoEstructuraOlvidada);
    CEstructuraGrabadora* ardiendo = NuevaEstructura("ardiendo");
    ardiendo->PonerEstado(kEstadoEstructuraOlvidada);
    // Same state as ruina, but its animation is still running, which keeps it in the world through
    // this sweep.
    ardiendo->IniciarAnimacion("DESTRUIR", false);
    CEstructuraGrabadora* delMapa = NuevaEstructura("delMapa");
    delMapa->PonerEstado(kEstadoEstructuraOlvidada);
    // Listed by the map as well as by the world, so it has to leave both lists.
    ASSERT_GT(mundo.DarMapa().AnyadirEstructuraPropia(delMapa), 0);
    CEstructuraGrabadora* vieja = NuevaEstructura("vieja");
    // Deleted behind the world's back: its handle stays in the world's id list with no structure
    // to find.
    delete vieja;
    // Drops what was recorded during the setup, so the diary holds only what the sweep destroys.
    diario.clear();

    mundo.LimpiarEstructuras();
    EXPECT_EQ(diario, (TDiario{"ruina.fin", "delMapa.fin"}));
    ASSERT_EQ(mundo.DarIdsEstructuras().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarIdsEstructuras()[0], ardiendo->DarHandle());
    EXPECT_EQ(mundo.DarMapa().DarEstructuras().DarNumElementos(), 0);
}

TEST_F(RegistrosMundoTest, StartleSpotsGoWhenTheirCountdownRunsOutFromOne) {
    auto* corta = new TMarcaBandada;
    corta->cuenta = 2;
    auto* eterna = new TMarcaBandada;
    eterna->cuenta = 0;
    ASSERT_TRUE(mundo.DarMarcasBandada().Anyadir(corta));
    ASSERT_TRUE(mundo.DarMarcasBandada().Anyadir(eterna));
    // The count of 2 drops to 1 and the spot stays; the second update finds 1 and removes it. The
    // other goes from 0 to -1 and -2 without meeting that end, so a count of 0 keeps a spot in
    // place.
    mundo.ActualizarMarcasBandada();
    EXPECT_EQ(mundo.DarMarcasBandada().DarNumElementos(), 2);
    mundo.ActualizarMarcasBandada();
    ASSERT_EQ(mundo.DarMarcasBandada().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarMarcasBandada().DarCabeza()->elemento, eterna);
    EXPECT_EQ(eterna->cuenta, -2);
}

TEST_F(RegistrosMundoTest, PlayStartsWithVisionResetOrdersSoundsCameraScriptAndOneTick) {
    civilizacion->PonerLocal(true);
    civilizacion->PonerPosicionInicial(12, 30);
    CTropa* viva = NuevaTropa(civilizacion, CrearVector2D(5, 5));
    CTropa* caida = NuevaTropa(civilizacion, CrearVector2D(6, 5));
    // Read while the troop exists; it is ended after its order is filed, so the order is left with
    // a handle that finds nothing.
    int32_t idCaida = caida->DarHandle();
    // Of the three orders, for a fallen troop, a live one and no troop, only the live one's may
    // run.
    for (int32_t id : {idCaida, viva->DarHandle(), -1}) {
        auto* orden = new COrdenInicialGrabadora(&diario);
        ASSERT_EQ(orden->Init(), 0);
        orden->PonerIdTropa(id);
        ASSERT_TRUE(mundo.DarOrdenesIniciales().Anyadir(orden));
    }
    caida->End();
    ASSERT_TRUE(mundo.DarSonidosAmbiente().Anyadir(new TSonidoAmbiente));
    // The map must exist before a cell can be set below; the mark put there proves that the start
    // wipes it.
    mundo.CrearMapasVisibilidad(true, 1);
    mundo.DarMapaVisibilidad(0)->PonerCelda(1, 1, 0x81);
    diario.clear();

    EXPECT_EQ(mundo.Iniciar(), 0);
    EXPECT_EQ(mundo.DarMapaVisibilidad(0)->DarCelda(1, 1), 0);
    EXPECT_EQ(Filtrar("orden"), TDiario{"orden " + std::to_string(viva->DarHandle())});
    EXPECT_EQ(Filtrar("ambiente").size(), 1u);
    // The camera goes to the local civilization's starting position, (12, 30), which becomes x and
    // z.
    EXPECT_TRUE(modo.camara.haMirado);
    EXPECT_EQ(modo.camara.mirado.x, 12.0f);
    EXPECT_EQ(modo.camara.mirado.z, 30.0f);
    EXPECT_EQ(Filtrar("temporizacion").size(), 1u);
    // Iniciar itself runs the first tick.
    EXPECT_EQ(mundo.DarTicks(), 1);
    EXPECT_EQ(mundo.DarOrdenesIniciales().DarNumElementos(), 3) << "kept until unload";
}

TEST_F(RegistrosMundoTest, StructuresWithinASquaredRadiusAreFoundOnTheSpotWithZero) {
    CEstructuraGrabadora* aqui = NuevaEstructura("aqui", CrearVector2D(10, 10));
    // 3 along x and 4 along z give 9 + 16 = 25, exactly the squared radius asked for below, so the
    // limit is included.
    CEstructuraGrabadora* cerca = NuevaEstructura("cerca", CrearVector2D(13, 14));
    NuevaEstructura("lejos", CrearVector2D(30, 30));
    CListaEntes lista;
    mundo.DarEstructurasEnRadio(CrearVector2D(10, 10), 0, &lista);
    ASSERT_EQ(lista.DarNumElementos(), 1);
    EXPECT_EQ(lista.DarCabeza()->elemento, aqui);
    // The same list goes in again and ends with two entries, not three: aqui is not counted twice.
    mundo.DarEstructurasEnRadio(CrearVector2D(10, 10), 25, &lista);
    ASSERT_EQ(lista.DarNumElementos(), 2);
    EXPECT_EQ(lista.DarCola()->elemento, cerca);
}

TEST_F(RegistrosMundoTest, TroopsNearAPointRefreshTheirObstaclesExceptTheExemptOne) {
    ASSERT_EQ(mundo.AnyadirObstaculo(NuevoObstaculo(CrearVector2D(12, 12))), 1);
    std::vector<CTropa*> tropas;
    // The first two stand 1 and 2 units from the point; the third is 8 and 7 away, about 10.6.
    for (TVector2D punto : {CrearVector2D(12, 13), CrearVector2D(14, 12), CrearVector2D(20, 19)}) {
        tropas.push_back(NuevaTropa(civilizacion, punto));
        mundo.DarMapa().AnyadirTropaASector(tropas.back()->DarHandle(), punto);
    }
    // The second troop is close enough to be refreshed, so its empty list comes from being the
    // exempt one.
    mundo.RefrescarObstaculosCercanos(CrearVector2D(12, 12), tropas[1]->DarHandle());
    EXPECT_EQ(tropas[0]->DarObstaculosCercanos().DarNumElementos(), 1);
    EXPECT_EQ(tropas[1]->DarObstaculosCercanos().DarNumElementos(), 0);
    EXPECT_EQ(tropas[2]->DarObstaculosCercanos().DarNumElementos(), 0);
}

TEST_F(RegistrosMundoTest, GroupsTargetsAndTheKillingOfACivilizationReachEveryTroop) {
    CCivilizacion* galia = NuevaCivilizacion(1, "Galia");
    CTropa* a = NuevaTropa(civilizacion, CrearVector2D(1, 1));
    CTropa* b = NuevaTropa(galia, CrearVector2D(2, 2));
    CTropa* c = NuevaTropa(galia, CrearVector2D(3, 3));
    // One troop of each civilization joins the group, so the search has to cross sides; b stays
    // out of it.
    a->PonerGrupo("asalto");
    c->PonerGrupo("asalto");
    CLista<int32_t> ids;
    mundo.DarTropasDeGrupo("asalto", &ids);
    ASSERT_EQ(ids.DarNumElementos(), 2);
    EXPECT_EQ(ids.DarCabeza()->elemento, a->DarHandle());
    EXPECT_EQ(ids.DarCola()->elemento, c->DarHandle());

    // Only a gets a soldier, which is what separates a and c when their common target is replaced.
    NuevoSoldado(a, "soldado", 5);
    a->CrearComportamiento();
    c->CrearComportamiento();
    a->DarComportamiento()->PonerObjetivo(b->DarHandle());
    c->DarComportamiento()->PonerObjetivo(b->DarHandle());
    const int32_t nuevos[] = {77};
    // Whoever aimed at b now aims at 77, the first of the replacements.
    mundo.AvisarCambioTropa(b->DarHandle(), nuevos);
    EXPECT_EQ(a->DarComportamiento()->DarIdObjetivo(), 77);
    EXPECT_EQ(c->DarComportamiento()->DarIdObjetivo(), b->DarHandle())
        << "a troop without soldiers keeps its target";

    CUnidad* galo = NuevoSoldado(b, "galo", 8);
    mundo.MatarCivilizacion("Galia");
    EXPECT_EQ(galo->DarVida(), 0);
    // Roma's soldier keeps its 5 points: the killing stops at the named civilization.
    EXPECT_EQ(a->DarUnidades().DarCabeza()->elemento->DarVida(), 5);
}

TEST_F(RegistrosMundoTest, AMeadowIsFoundWhereTheCivilizationBelievesInItsGrass) {
    auto* pradera = new CZonaPradera;
    ASSERT_EQ(pradera->Init(&mundo, 3, 4, 10, 20, nullptr), 0);
    // Cells are counted from the zone's corner at (10, 20), row first. The point (12.7, 21.2) is
    // 2.7 and 1.2 from it, so it falls in row 1, column 2, the marked cell.
    pradera->MarcarCasilla(1, 2);
    ASSERT_EQ(mundo.DarPraderas().Insertar(pradera, -1), 0);
    EXPECT_EQ(mundo.DarZonaPraderaEnPunto(CrearVector2D(12.7f, 21.2f), 1), pradera);
    EXPECT_EQ(mundo.DarZonaPraderaEnPunto(CrearVector2D(12.7f, 21.2f), 8), pradera);
    // Number 8 still finds the meadow and 9 finds nothing, so 8 is the last one it answers to.
    EXPECT_EQ(mundo.DarZonaPraderaEnPunto(CrearVector2D(12.7f, 21.2f), 9), nullptr);
    // Inside the zone, but in row 1, column 1, which was not marked.
    EXPECT_EQ(mundo.DarZonaPraderaEnPunto(CrearVector2D(11.0f, 21.0f), 1), nullptr);
    // These are the marked cell's own coordinates without the corner added, so they lie outside
    // the zone.
    EXPECT_EQ(mundo.DarZonaPraderaEnPunto(CrearVector2D(2.0f, 1.0f), 1), nullptr);
}

TEST_F(RegistrosMundoTest, AFortressGoesToTheFirstCivilizationStandingInIt) {
    civilizacion->PonerJugador(0);
    CCivilizacion* neutral = NuevaCivilizacion(1, "Bosque");
    // A neutral side holds no fortress: its troop stands inside and comes before Galia's, yet is
    // passed over.
    neutral->PonerNeutral(true);
    neutral->PonerJugador(1);
    CCivilizacion* galia = NuevaCivilizacion(2, "Galia");
    galia->PonerJugador(2);
    auto* fortaleza = new CFortaleza;
    fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(0, 0), CrearVector2D(10, 10));
    ASSERT_EQ(fortaleza->PonerNombre("Castro", 6), 0);
    for (int z = 0; z < 10; z++) {
        for (int x = 0; x < 10; x++) {
            // The row, z, goes before the column, x. The 100 cells cover the fortress's whole
            // square, so both troops within it stand on interior ground.
            mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{FLAG_INTERIOR_FORTALEZA, 0}});
        }
    }
    ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
    NuevaTropa(neutral, CrearVector2D(5, 5));
    NuevaTropa(galia, CrearVector2D(4, 4));
    // Roma is first in line, but its troop is far outside, so the fortress falls to Galia, number
    // 2.
    NuevaTropa(civilizacion, CrearVector2D(30, 30));

    mundo.AsignarFortalezas();
    EXPECT_EQ(fortaleza->duenyo, 2);
}

}  // namespace
