// The hunt-and-capture tactic: how troops are split into squads, the squads exploring on one
// grid, the switch to gathering once an enemy shows itself, losing squads, its script keyword
// and its save record.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/MapaInfluencia.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/CreacionTacticas.h"
#include "ai/tactics/TacticaCazaYCaptura.h"
#include "base/Geometria.h"
#include "map/BuscadorCasillas.h"
#include "script/ValorScript.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

// Each test starts with an initialised hunt that has no squads and has not been started; the
// helpers below add troops, start it and move its record through a file.
class TacticaCazaYCapturaTest : public BatallonPrueba {
protected:
    using TEscuadra = CTacticaCazaYCaptura::TEscuadra;

    void SetUp() override {
        BatallonPrueba::SetUp();
        ASSERT_EQ(caza.Init(cerebro), 0);
    }
    void TearDown() override {
        // The hunt is ended while the brain and the world of the base fixture still stand.
        caza.End();
        BatallonPrueba::TearDown();
    }

    void Anyadir(CTropa* tropa) { caza.AddTropa(tropa->DarHandle(), nullptr); }
    // The key is passed as the address of this parameter, which is gone once the call returns; the
    // overload above passes null, which leaves the choice of squad to the tactic.
    void Anyadir(CTropa* tropa, int32_t clave) { caza.AddTropa(tropa->DarHandle(), &clave); }

    // The keys of the squads in order, with how many troops each holds.
    std::vector<std::pair<int32_t, int32_t>> Escuadras() const {
        std::vector<std::pair<int32_t, int32_t>> claves;
        for (const TEscuadra& escuadra : caza.DarEscuadras()) {
            claves.emplace_back(escuadra.clave,
                                escuadra.batallon ? escuadra.batallon->NumTropas() : -1);
        }
        return claves;
    }
    // Two squads of two legionaries in the map's west, started.
    void DosEscuadrasEnMarcha() {
        // The keys are what make two squads: without them the first troop would open squad 0 and
        // the other three would join it. A failed ASSERT here returns from this helper only, and
        // the calling test runs on.
        Anyadir(Romana(8.0f, 8.0f), 1);
        Anyadir(Romana(8.0f, 14.0f), 1);
        Anyadir(Romana(8.0f, 50.0f), 2);
        Anyadir(Romana(14.0f, 50.0f), 2);
        ASSERT_TRUE(caza.Start());
    }
    prueba::TBytesArchivo Guardar(const char* nombre) {
        const std::string ruta = prueba::RutaTemporal("caza_captura", nombre);
        // The bytes are read into memory and the file removed at once, so a test can alter them
        // freely and write them back through Cargar.
        prueba::TBytesArchivo bytes = GuardarRegistro<CTactica>(&caza, ruta);
        std::remove(ruta.c_str());
        return bytes;
    }
    int Cargar(CTactica* tactica, const char* nombre, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("caza_captura", nombre);
        // The result is returned unchecked, because the test with damaged records needs it to be
        // non-zero.
        const int resultado = CargarRegistro(tactica, ruta, bytes);
        std::remove(ruta.c_str());
        return resultado;
    }

    CTacticaCazaYCaptura caza;
};

TEST_F(TacticaCazaYCapturaTest, TroopsJoinSquadsByKeyOrByTheNearestSquad) {
    // Without a key and without squads: one squad 0.
    Anyadir(Romana(10.0f, 10.0f));
    // Far from the first troop, yet it joins squad 0, since distance alone does not open a new
    // squad.
    Anyadir(Romana(40.0f, 40.0f));
    EXPECT_EQ(Escuadras(), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
    // A script's key no squad has makes a new squad even right beside squad 0.
    Anyadir(Romana(12.0f, 10.0f), 7);
    EXPECT_EQ(Escuadras(), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {7, 1}}));
    // Without a key: the squad whose centre is nearest.
    Anyadir(Romana(13.0f, 12.0f));
    Anyadir(Romana(30.0f, 30.0f));
    // Squad 0 has its centre at (25, 25), between its troops at 10 and 40. The troop at (13, 12)
    // is about 18 from there but 2 from squad 7, so it joins 7, although a troop of squad 0 stands
    // closer than that centre. The one at (30, 30) is 7 from squad 0 and about 26 from squad 7.
    EXPECT_EQ(Escuadras(), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {7, 2}}));
    EXPECT_EQ(caza.DarModo(), CTacticaCazaYCaptura::MODO_INACTIVO);
    EXPECT_EQ(caza.DarCuentaAtras(), 1);
    // The owner sees no troops of its own: a finished hunt is deleted with its squads.
    EXPECT_FALSE(caza.TieneTropas());
    // Asks with the handle of a real squad member, so the answer false is about the tactic's own
    // group and not about an unknown troop.
    EXPECT_FALSE(caza.ContieneTropa(caza.DarEscuadras()[0].batallon->DarMiembros()
                                        .DarCabeza()->elemento->idTropa));
}

TEST_F(TacticaCazaYCapturaTest, ATroopAddedToASquadStopsTheSquadsOrders) {
    Anyadir(Romana(10.0f, 10.0f));
    ASSERT_TRUE(caza.Start());
    CBatallon* grupo = caza.DarEscuadras()[0].batallon;
    ASSERT_NE(grupo->DarAccion(), nullptr) << "sent exploring";
    // No key is given and there is one squad, so the troop joins that one; its exploring order is
    // dropped and the squad stands without an action until it gets a new one.
    Anyadir(Romana(12.0f, 10.0f));
    EXPECT_EQ(grupo->DarAccion(), nullptr);
    EXPECT_EQ(grupo->NumTropas(), 2);
}

TEST_F(TacticaCazaYCapturaTest, ATroopGivenAgainStaysInItsSquadAndKeepsItsOrders) {
    CTropa* tropa = Romana(10.0f, 10.0f);
    Anyadir(tropa, 1);
    ASSERT_TRUE(caza.Start());
    const CBatallon* grupo = caza.DarEscuadras()[0].batallon;
    ASSERT_NE(grupo->DarAccion(), nullptr) << "sent exploring";
    // No key, its own key and a key no squad has: the last would open squad 5 for a new troop. The
    // order still in place below shows that none of the three went through the path of a real
    // joining, which clears it.
    Anyadir(tropa);
    Anyadir(tropa, 1);
    Anyadir(tropa, 5);
    EXPECT_EQ(Escuadras(), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    EXPECT_NE(grupo->DarAccion(), nullptr);
}

TEST_F(TacticaCazaYCapturaTest, UpdateBeforeStartOnlyDropsEmptySquadsAndAbortsWithNone) {
    CTropa* sola = Romana(10.0f, 10.0f);
    Anyadir(sola, 3);
    Anyadir(Romana(40.0f, 40.0f), 4);
    // Before Start an update neither gives orders nor enters the squads in the exploration grid.
    caza.Update();
    EXPECT_EQ(caza.DarEscuadras().size(), 2u);
    EXPECT_EQ(caza.DarEscuadras()[0].batallon->DarAccion(), nullptr) << "idle until started";
    EXPECT_EQ(caza.DarRejilla().DarNumExploradores(), 0);

    mundo.DestruirTropa(sola);
    // Squad 3 has lost its one troop and is dropped here, so squad 4 moves to index 0. One squad
    // left is enough to keep the hunt alive.
    caza.Update();
    EXPECT_EQ(Escuadras(), (std::vector<std::pair<int32_t, int32_t>>{{4, 1}}));
    EXPECT_FALSE(caza.HaTerminado());

    const int32_t ultima = caza.DarEscuadras()[0].batallon->DarMiembros()
                               .DarCabeza()->elemento->idTropa;
    // Removing a troop empties the squad but does not touch the list; dropping the squad, and
    // aborting because none is left, is the work of the next update.
    EXPECT_TRUE(caza.QuitarTropa(ultima));
    EXPECT_FALSE(caza.QuitarTropa(ultima));
    EXPECT_EQ(caza.DarEscuadras().size(), 1u) << "an emptied squad stays until the update";
    caza.Update();
    EXPECT_TRUE(caza.DarEscuadras().empty());
    EXPECT_EQ(caza.DarEstado(), E_BASE_ABORTADO);
}

TEST_F(TacticaCazaYCapturaTest, NoTroopsAtAllAbortsOnTheFirstUpdate) {
    caza.Update();
    EXPECT_EQ(caza.DarEstado(), E_BASE_ABORTADO);
}

TEST_F(TacticaCazaYCapturaTest, StartedSquadsExploreApartOnTheirOwnRoutes) {
    DosEscuadrasEnMarcha();
    EXPECT_EQ(caza.DarModo(), CTacticaCazaYCaptura::MODO_EXPLORANDO);
    // The grid holds one explorer for each squad and finds it by the squad's key, which is why the
    // loop looks it up by clave.
    ASSERT_EQ(caza.DarRejilla().DarNumExploradores(), 2);
    for (const TEscuadra& escuadra : caza.DarEscuadras()) {
        EXPECT_EQ(escuadra.espera, kEsperaEscuadraCaza);
        EXPECT_EQ(escuadra.batallon->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
        const TExploradorSeguido* seguido = caza.DarRejilla().BuscarExplorador(escuadra.clave);
        ASSERT_NE(seguido, nullptr) << escuadra.clave;
        EXPECT_GT(seguido->ruta.DarNumElementos(), 0);
    }
    Pasos(&caza, 300);
    EXPECT_EQ(caza.DarModo(), CTacticaCazaYCaptura::MODO_EXPLORANDO);
    // Looked up after the steps, so the destinations compared are the current ones.
    const TExploradorSeguido* a = caza.DarRejilla().BuscarExplorador(1);
    const TExploradorSeguido* b = caza.DarRejilla().BuscarExplorador(2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    int32_t ax = 0, az = 0, bx = 0, bz = 0;
    // Compared as grid cells and not as points, because two different points in one cell would
    // still send both squads to the same place.
    caza.DarRejilla().DarCasillaDePunto(a->destino, &ax, &az);
    caza.DarRejilla().DarCasillaDePunto(b->destino, &bx, &bz);
    EXPECT_FALSE(ax == bx && az == bz) << "the squads head for different cells";
    EXPECT_GT(caza.DarRejilla().DarFraccionExplorada(), 0.0f);
}

TEST_F(TacticaCazaYCapturaTest, AnEnemyComingIntoViewSwitchesToGatheringOnTheNextTick) {
    DosEscuadrasEnMarcha();
    Pasos(&caza, 5);
    ASSERT_EQ(caza.DarModo(), CTacticaCazaYCaptura::MODO_EXPLORANDO);
    CTropa* enemiga = Germana(56.0f, 30.0f);
    // Puts the enemy into the brain's memory, which the gathering point depends on; the last test
    // leaves this call out and gets the retry countdown instead.
    cerebro->DarMemoria()->VerTodosLosEnemigos();
    Pasos(&caza, 1);
    EXPECT_EQ(caza.DarModo(), CTacticaCazaYCaptura::MODO_REUNIENDO);
    EXPECT_EQ(caza.DarCuentaAtras(), kCuentaReunionCaza) << "a gathering point was found";

    // Towards the influence map's lowest cell, where the enemy stands.
    CMapaInfluencia* influencia = cerebro->DarMapaInfluencia();
    ASSERT_NE(influencia, nullptr);
    TCasilla celda{};
    // The lowest value has to be below zero, otherwise the enemy has left no mark on the map and
    // the cell would say nothing about it.
    ASSERT_LT(influencia->DarMinimo(&celda), 0.0f);
    const TVector2D punto = CentroCasilla(celda);
    // DistanciaPlano2 gives a squared distance, so the limits are squared too: 16 here, and 4 for
    // the end of each route below.
    EXPECT_LT(DistanciaPlano2(punto, enemiga->DarPosicion2D()), 16.0f * 16.0f);
    for (const TEscuadra& escuadra : caza.DarEscuadras()) {
        ASSERT_EQ(escuadra.batallon->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
        const CLista<TVector2D>* ruta = escuadra.batallon->DarRutaAccion();
        ASSERT_NE(ruta, nullptr);
        ASSERT_GT(ruta->DarNumElementos(), 0);
        TVector2D fin{};
        // Walks to the tail to get the last waypoint; the list was checked to be non-empty, so fin
        // no longer holds its zero start.
        for (const auto* nodo = ruta->DarCabeza(); nodo; nodo = nodo->siguiente) {
            fin = nodo->elemento;
        }
        EXPECT_LT(DistanciaPlano2(fin, punto), 4.0f * 4.0f) << escuadra.clave;
    }
}

TEST_F(TacticaCazaYCapturaTest, MoverFisicoMakesOnlyLaterSquadsRun) {
    Anyadir(Romana(10.0f, 10.0f), 1);
    const std::vector<CValorScript> correr =
        prueba::ValoresScript({"moverfisico", true});
    EXPECT_EQ(caza.SetParam(correr.data(), int(correr.size()), nullptr, 0), 0);
    const std::vector<CValorScript> otro = prueba::ValoresScript({"Acechar", true});
    // A keyword the hunt does not act on also returns 0, and it must leave the running flag as it
    // was. Both calls pass a null message buffer of size 0.
    EXPECT_EQ(caza.SetParam(otro.data(), int(otro.size()), nullptr, 0), 0);
    EXPECT_TRUE(caza.DarCorrer());
    Anyadir(Romana(40.0f, 40.0f), 2);
    const uint32_t bits = PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO;
    // The flag is applied when a squad is made, so squad 1, which existed before the keyword,
    // stays without it. For squad 2 the mask is compared as a whole, so both bits have to be
    // there.
    EXPECT_FALSE(caza.DarEscuadras()[0].batallon->DarParametros()->TieneOpcion(bits));
    EXPECT_EQ(caza.DarEscuadras()[1].batallon->DarParametros()->DarOpciones() & bits, bits);
}

TEST_F(TacticaCazaYCapturaTest, AHuntSavesAndLoadsToTheSameBytesAndRunsOnAlike) {
    DosEscuadrasEnMarcha();
    // Forty steps put the squads on their way, so the record holds orders, routes and a partly
    // explored grid.
    Pasos(&caza, 40);
    ComprobarIdaYVueltaTactica(&caza, prueba::RutaTemporal("caza_captura", "ida"));

    std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_CAZA_Y_CAPTURA));
    // The factory's tactic has had no Init; everything checked below comes from the record.
    ASSERT_EQ(Cargar(leida.get(), "sigue", Guardar("sigue")), 0);
    auto* copia = static_cast<CTacticaCazaYCaptura*>(leida.get());
    EXPECT_EQ(copia->DarModo(), caza.DarModo());
    ASSERT_EQ(copia->DarEscuadras().size(), 2u);
    EXPECT_EQ(copia->DarEscuadras()[1].clave, 2);
    EXPECT_EQ(copia->DarRejilla().DarNumExploradores(), 2);
}

TEST_F(TacticaCazaYCapturaTest, DamagedRecordsFailToLoadWithoutACrash) {
    DosEscuadrasEnMarcha();
    Pasos(&caza, 3);
    const prueba::TBytesArchivo bytes = Guardar("danyada");
    // The base record (4 × 4 bytes), then the squad count.
    constexpr size_t kCuentaEscuadras = 16;
    prueba::TBytesArchivo enorme = bytes;
    // The highest byte of the little-endian count. With two squads saved it turns 2 into
    // 0x7F000002, over two thousand million, which the load has to refuse against the bytes that
    // are left.
    enorme[kCuentaEscuadras + 3] = 0x7F;
    prueba::TBytesArchivo negativa = bytes;
    // Sets the sign bit as well: 0xFF000002 reads as -16777214.
    negativa[kCuentaEscuadras + 3] = 0xFF;
    for (const auto& [nombre, danyados] :
         {std::pair{"cut short", prueba::TBytesArchivo(bytes.begin(), bytes.end() - 3)},
          std::pair{"a squad count beyond the bytes left", enorme},
          std::pair{"a negative squad count", negativa},
          std::pair{"cut in the squads",
                    prueba::TBytesArchivo(bytes.begin(), bytes.begin() + 40)}}) {
        // A new tactic for each record. The cut at 40 lies 20 bytes past the end of the count, so
        // there the count itself is still good and the squad data runs out.
        CTacticaCazaYCaptura leida;
        EXPECT_NE(Cargar(&leida, "danyada", danyados), 0) << nombre;
    }
    CContextoSerializacion contexto;
    // No file at all is reported as an error and not dereferenced.
    EXPECT_EQ(caza.Serialize(nullptr, &contexto), 1);
}

TEST_F(TacticaCazaYCapturaTest, ScriptsAndTheFactoryMakeTheRealTactic) {
    std::unique_ptr<CTactica> hecha(CrearTacticaPorTipo(TACTICA_CAZA_Y_CAPTURA));
    ASSERT_NE(hecha, nullptr);
    EXPECT_STREQ(hecha->GetName(), kNombreTacticaCazaYCaptura);
    // Made by type, the tactic is inactive and ready for a record; made by name for a script, it
    // comes back already initialised on the brain.
    EXPECT_FALSE(hecha->EstaActiva());
    char error[64] = "";
    std::unique_ptr<CTactica> script(
        CrearTacticaPorNombre(cerebro, "CazaYCaptura", nullptr, 0, error, sizeof error));
    // A dynamic_cast of a null pointer gives null, so this one check covers both a failed creation
    // and a tactic of the wrong class.
    ASSERT_NE(dynamic_cast<CTacticaCazaYCaptura*>(script.get()), nullptr);
    EXPECT_TRUE(script->EstaActiva());
    EXPECT_EQ(script->GetTipo(), TACTICA_CAZA_Y_CAPTURA);
}

TEST_F(TacticaCazaYCapturaTest, WithNothingRememberedTheHuntRetriesLaterAndGoesBackToExploring) {
    DosEscuadrasEnMarcha();
    Pasos(&caza, 2);
    // Seen, but not yet in the brain's memory: no point to gather at.
    Germana(56.0f, 30.0f);
    // Guards the premise: if the memory already held the enemy, a gathering point would be found
    // and the retry path would not run.
    ASSERT_FALSE(cerebro->DarMemoria()->HayEnemigosRecordados());
    Pasos(&caza, 1);
    EXPECT_EQ(caza.DarModo(), CTacticaCazaYCaptura::MODO_REUNIENDO);
    // The mode changes even though no point was found; the short countdown in place of
    // kCuentaReunionCaza is what tells the two outcomes apart.
    EXPECT_EQ(caza.DarCuentaAtras(), kReintentoReunionCaza);
    EXPECT_EQ(caza.DarEscuadras()[0].batallon->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA)
        << "the squads keep their orders";
    // No fight and nobody remembered: every squad plans again.
    Pasos(&caza, 1);
    EXPECT_EQ(caza.DarModo(), CTacticaCazaYCaptura::MODO_EXPLORANDO);
    for (const TEscuadra& escuadra : caza.DarEscuadras()) {
        // The waiting time is back at its full value, the same as right after Start, which shows
        // that each squad was given a new plan.
        EXPECT_EQ(escuadra.espera, kEsperaEscuadraCaza);
    }
}
