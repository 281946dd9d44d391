// The structure base class: damage and fire, damage stages, the footprint on the logic map, what
// the players know of it, its removal after destruction, and its save.
#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "map/Obstaculo.h"
#include "structures/FabricaEstructuras.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/movement/presentation/SonidosPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

using prueba::EstructurasPrueba;

// Ground that already has the fortress bit. Stamping a structure has to keep that bit and
// unstamping has to bring back this exact word.
constexpr uint32_t kPalabraSueloInterior = prueba::kPalabraSuelo | FLAG_INTERIOR_FORTALEZA;

// Adds nothing to the shared fixture; it just gives these tests their own name.
class EstructuraTest : public EstructurasPrueba {};

// --- damage and fire ---

TEST_F(EstructuraTest, DamageAndFireFollowTheirRules) {
    // Each case starts a new structure with the given fire, runs one action and compares hit
    // points, fire and geometry. With 100 hit points in the definition, points of damage are also
    // percent.
    struct Caso {
        const char* nombre;
        int32_t fuego;
        // A plain function pointer is enough because none of the lambdas captures anything; they
        // work on the structure passed in.
        void (*accion)(CEstructura*);
        int32_t vidaDespues;
        int32_t fuegoDespues;
        const char* geometriaDespues;
    } casos[] = {
        {"a hit of 5 % is no big hit", 0, [](CEstructura* e) { (void)e->RecibirDanyo(5, 0, {}); },
         95, 0, "entera"},
        {"a hit of 6 % is", 0, [](CEstructura* e) { (void)e->RecibirDanyo(6, 0, {}); }, 94, 0,
         "astillas"},
        {"a hit while the hit plays takes no new geometry", 0,
         [](CEstructura* e) {
             (void)e->RecibirDanyo(6, 0, {});
             // Puts the whole model back by hand while the first hit is still playing. The second
             // hit of 30 is a big one, so splinters appearing again would mean it had restarted
             // the hit. The damage still counts: 100 - 6 - 30 = 64.
             e->PonerGeometria("entera");
             (void)e->RecibirDanyo(30, 0, {});
         },
         64, 0, "entera"},
        {"fire stops at 1500", 0, [](CEstructura* e) { e->SumarFuego(1600); }, 100, 1500,
         "entera"},
        {"a fire above 600 feeds itself", 601, [](CEstructura* e) { e->ActualizarFuego(); }, 84,
         602, "astillas"},
        {"a fire of 501 hurts by 1", 501, [](CEstructura* e) { e->ActualizarFuego(); }, 99, 501,
         "entera"},
        {"a fire of 1500 hurts by 151", 1500,
         [](CEstructura* e) {
             // Raised above the definition's 100 so that the structure survives: 1000 - 151 = 849.
             // The three fires fit one more than 15 % of the fire above 500, rounded down: 501
             // gives 1, 601 gives 16 and 1500 gives 151.
             e->PonerVida(1000);
             e->ActualizarFuego();
         },
         849, 1500, "astillas"},
        {"putting out 100 of 1500 leaves 500", 1500, [](CEstructura* e) { e->ApagarFuego(100); },
         100, 500, "entera"},
        {"a destroyed structure takes nothing", 0,
         [](CEstructura* e) {
             // Already at zero before the hit, so neither the hit points may go negative nor the
             // splinters appear.
             e->PonerVida(0);
             (void)e->RecibirDanyo(10, 0, {});
         },
         0, 0, "entera"},
    };
    Definicion("CASA", 100, 0, "casa");
    // No damage stages here, just the geometry shown on a big hit, so any change of geometry in
    // these cases comes from hits.
    Visual("casa", false, {}, {"astillas"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CEstructura* estructura = Crear("CASA", 10.0f, 10.0f);
        estructura->SumarFuego(c.fuego);
        c.accion(estructura);
        EXPECT_EQ(estructura->DarVida(), c.vidaDespues);
        EXPECT_EQ(estructura->DarFuego(), c.fuegoDespues);
        EXPECT_STREQ(estructura->DarGeometria(), c.geometriaDespues);
    }
}

TEST_F(EstructuraTest, DamageStagesFollowTheHitPoints) {
    // Two damage stages and the whole model split the hit points into three equal bands of 100.
    Definicion("CASA", 300, 0, "casa");
    Visual("casa", false, {"grietas", "derrumbada"});
    CEstructura* estructura = Crear("CASA", 10.0f, 10.0f);
    // The values sit on both sides of each border. A border belongs to the worse stage: 201 is
    // still whole and 200 is cracked, 101 is cracked and 100 collapsed. The ruins appear at 0
    // alone.
    const struct {
        int32_t vida;
        const char* geometria;
    } casos[] = {{300, "entera"},  {201, "entera"},     {200, "grietas"},
                 {101, "grietas"}, {100, "derrumbada"}, {1, "derrumbada"},
                 {0, "ruinas"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vida);
        estructura->PonerVida(c.vida);
        // Setting the hit points does not change the model by itself; this call chooses the
        // geometry from them.
        estructura->ActualizarModelo(false);
        EXPECT_STREQ(estructura->DarGeometria(), c.geometria);
    }
}

TEST_F(EstructuraTest, ADefinitionWithoutHitPointsNeitherDividesNorShowsStages) {
    Definicion("ROTA", 0, 0, "casa");
    // Both a stage and a hit geometry are defined, so the whole model seen below is due to the
    // missing hit points and not to a lack of something to show.
    Visual("casa", false, {"grietas"}, {"astillas"});
    CEstructura* estructura = Crear("ROTA", 10.0f, 10.0f);
    estructura->PonerVida(50);
    // The result says whether the hit destroyed the structure. It did not: 50 - 10 leaves 40.
    EXPECT_FALSE(estructura->RecibirDanyo(10, 0, {}));
    EXPECT_EQ(estructura->DarVida(), 40);
    EXPECT_STREQ(estructura->DarGeometria(), "entera");
    EXPECT_EQ(estructura->DarEtapaDanyo(), 0);
    EXPECT_EQ(estructura->DarFraccionVidaVista(-1), 0.0f);
}

TEST_F(EstructuraTest, AFixedBridgeTakesNoDamage) {
    // Both are bridges with the same hit points; the buildable flag is the one difference that
    // matters, and without it a bridge cannot be damaged.
    Definicion("PUENTE_FIJO", 100, 0, "", "PUENTE");
    Definicion("PUENTE_ROTO", 100, FLAG_CONSTRUIBLE_ESTRUCTURA, "", "PUENTE");
    CEstructura* fijo = Crear("PUENTE_FIJO", 10.0f, 10.0f);
    CEstructura* construible = Crear("PUENTE_ROTO", 20.0f, 10.0f);
    EXPECT_FALSE(fijo->RecibirDanyo(100, 0, {}));
    EXPECT_EQ(fijo->DarVida(), 100);
    EXPECT_TRUE(construible->RecibirDanyo(100, 0, {}));
}

// --- the footprint ---

TEST_F(EstructuraTest, StampingAndUnstampingRestoresTheCellsExactly) {
    Definicion("CASA", 100);
    // The second word is deliberately unlike the first, so unstamping cannot get away with copying
    // one word over both.
    mundo.DarMapa().PonerCasilla(10, 10, TCasillaLogica{{kPalabraSueloInterior, 0x1234}});
    const uint32_t antes1 = Palabra(10, 10, 1);
    CEstructura* estructura = Crear("CASA", 10.5f, 10.5f);
    // The 2 x 2 grid around (10.5, 10.5) covers cells 9 and 10 on both axes.
    for (int x = 9; x <= 10; x++) {
        for (int z = 9; z <= 10; z++) {
            SCOPED_TRACE(testing::Message() << x << "," << z);
            EXPECT_NE(Palabra(x, z) & FLAG_ESTRUCTURA, 0u);
            EXPECT_NE(Palabra(x, z) & FLAG_NOPASABLE, 0u);
            // While stamped, both words of a cell are equal, even on (10, 10) where they differed
            // before. The old second word therefore has to be kept somewhere until DesmarcarDeMapa
            // puts it back.
            EXPECT_EQ(Palabra(x, z), Palabra(x, z, 1));
            EXPECT_EQ(mundo.DarMapa().DarTerreno(x, z), ARENA) << "type 31 keeps the ground";
        }
    }
    EXPECT_NE(Palabra(10, 10) & FLAG_INTERIOR_FORTALEZA, 0u) << "the fortress bit stays";
    estructura->DesmarcarDeMapa();
    EXPECT_EQ(Palabra(10, 10), kPalabraSueloInterior);
    EXPECT_EQ(Palabra(10, 10, 1), antes1);
    // A cell that had no special words must come back as well, to plain ground.
    EXPECT_EQ(Palabra(9, 9), prueba::kPalabraSuelo);
    EXPECT_EQ(mundo.DarMapa().DarTerreno(10, 10), ARENA);
}

TEST_F(EstructuraTest, APathObstaclePushesAPointOutOfItsBox) {
    Definicion("ESQUIVABLE", 100, FLAG_ESQUIVABLE_ESTRUCTURA);
    Definicion("FIJA", 100);
    // The box runs from 8 to 12 in x and from 9 to 11 in z. The point (11.5, 10.2) is 0.5 from the
    // x side and 0.8 from the z side, so it leaves at x = 12. A radius of 0.5 moves that side to
    // 12.5, which takes in 12.3.
    const struct {
        const char* caso;
        const char* definicion;
        bool conObstaculo;
        int32_t tipo;
        TVector2D punto;
        float radio;
        bool expulsado;
        TVector2D salida;
    } casos[] = {
        {"inside the box, out through the nearer side", "ESQUIVABLE", true, OBSTACULO_CAJA,
         {11.5f, 10.2f}, 0.0f, true, {12.0f, 10.2f}},
        {"the radius grows the box", "ESQUIVABLE", true, OBSTACULO_CAJA, {12.3f, 10.0f}, 0.5f,
         true, {12.5f, 10.0f}},
        {"outside the box", "ESQUIVABLE", true, OBSTACULO_CAJA, {20.0f, 20.0f}, 0.0f, false,
         {20.0f, 20.0f}},
        {"a round obstacle answers yes and leaves the point", "ESQUIVABLE", true,
         OBSTACULO_CIRCULO, {10.5f, 10.4f}, 0.0f, true, {10.5f, 10.4f}},
        {"an obstacle its definition does not make one", "FIJA", true, OBSTACULO_CAJA,
         {11.5f, 10.2f}, 0.0f, false, {11.5f, 10.2f}},
        {"a path obstacle without its obstacle", "ESQUIVABLE", false, OBSTACULO_CAJA,
         {11.5f, 10.2f}, 0.0f, false, {11.5f, 10.2f}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Made at the same spot each time, so the expected exits depend on the obstacle and the
        // flag alone.
        CEstructura* estructura = Crear(c.definicion, 10.0f, 10.0f);
        if (c.conObstaculo) {
            // A 4 x 2 box around the structure, filed as the mission reader files one.
            auto* obstaculo = new CObstaculo;
            // Radius and half sizes are both filled in, and the type decides which of them counts.
            // That way one obstacle serves for the box and the circle cases.
            obstaculo->tipo = c.tipo;
            obstaculo->centro = estructura->DarCentro();
            obstaculo->radio = 3.0f;
            obstaculo->mitadX = 2.0f;
            obstaculo->mitadZ = 1.0f;
            obstaculo->duenyo = estructura->DarHandle();
            // The id must be taken before the insertion, as the table files the obstacle under it
            // and the structure later refers to it by the same number.
            obstaculo->id = mundo.DarTablaObstaculos().DarSiguienteId();
            ASSERT_EQ(mundo.DarTablaObstaculos().Insertar(obstaculo->id, obstaculo), 0);
            ASSERT_GT(mundo.AnyadirObstaculo(obstaculo), 0);
            estructura->PonerIdObstaculo(obstaculo->id);
        }
        // Starts at a point that no case expects, so the checks also prove that the exit is
        // written when the answer is no: it is then the point itself.
        TVector2D salida = CrearVector2D(-1.0f, -1.0f);
        EXPECT_EQ(estructura->IntersectaRayo(c.punto, &salida, c.radio), c.expulsado);
        EXPECT_FLOAT_EQ(salida.x, c.salida.x);
        EXPECT_FLOAT_EQ(salida.z, c.salida.z);
        // Takes the obstacle away before the next case, which places its own around the same
        // centre.
        estructura->QuitarObstaculo();
    }
}

// --- what the players know ---

TEST_F(EstructuraTest, PlayersKeepTheLastSightOfAStructure) {
    Definicion("CASA", 100);
    CEstructura* estructura = Crear("CASA", 10.5f, 10.5f);
    // Gives the players a record of the structure without any of them having to see it, so player
    // 1 knows it while not seeing it now.
    estructura->HacerConocidaPorTodos();
    // One cell of the footprint is enough to see the whole structure: (9, 9) is one of the four it
    // covers.
    Ver(0, 9, 9, true);
    estructura->Actualizar();
    EXPECT_EQ(estructura->DarEstadoVista(0), kEstructuraVista | kEstructuraVisibleAhora);
    EXPECT_EQ(estructura->DarEstadoVista(1), kEstructuraVista);
    EXPECT_TRUE(estructura->EsVisiblePara(0));
    EXPECT_FALSE(estructura->EsVisiblePara(1));

    // Sight is lost and an update runs before the hit, so the hit falls while player 0 is not
    // looking and must not reach the record.
    Ver(0, 9, 9, false);
    estructura->Actualizar();
    (void)estructura->RecibirDanyo(40, 0, {});
    EXPECT_EQ(estructura->DarVidaVista(0), 100) << "last seen";
    // -1 stands for no player and gives the real hit points, 100 - 40 = 60. A player number beyond
    // the records gets the same answer.
    EXPECT_EQ(estructura->DarVidaVista(-1), 60) << "live";
    EXPECT_EQ(estructura->DarVidaVista(9), 60) << "no record past the ninth player";
    EXPECT_TRUE(estructura->EstaEnPiePara(0));
}

TEST_F(EstructuraTest, AStructureIsForgottenOnlyWhenEveryoneWhoCannotSeeItKnowsItGone) {
    Definicion("CASA", 100);
    CEstructura* estructura = Crear("CASA", 10.5f, 10.5f);
    Ver(0, 9, 9, true);
    estructura->Actualizar();
    // Player 1 remembers it with 100 hit points but cannot see it. Player 0 does see it, so its
    // record is brought up to date by the updates.
    estructura->PonerVista(1, kEstructuraVista, 100);
    (void)estructura->RecibirDanyo(100, 0, {});
    estructura->Actualizar();
    EXPECT_EQ(estructura->DarEstado() & kEstadoEstructuraOlvidada, 0u)
        << "player 1 still remembers it standing";
    // A remembered 0 hit points means that the player knows it is gone. With that, no one out of
    // sight still believes in it, and the next update may mark it forgotten.
    estructura->PonerVista(1, kEstructuraVista, 0);
    estructura->Actualizar();
    EXPECT_NE(estructura->DarEstado() & kEstadoEstructuraOlvidada, 0u);
}

// --- removal ---

TEST_F(EstructuraTest, ADestroyedStructureLeavesTheMapAfterItsCollapse) {
    // The model has an animation for being destroyed and a geometry for it, so its structure stays
    // for the length of the collapse. SIMPLE has no such model and goes on its first update.
    prueba::AnyadirModelo("derrumbable", {{"DESTRUIR", 500}}, {{"entera", 1}, {"derrumbe", 1}});
    Definicion("CAIDA", 100, 0, "derrumbable");
    Visual("derrumbable", true);
    Definicion("SIMPLE", 100);
    // Each definition runs with and without a visual world and must take the same number of ticks,
    // so removal cannot depend on anything being drawn.
    const struct {
        const char* nombre;
        const char* definicion;
        bool conEscenario;
        int ticks;
    } casos[] = {{"collapse, headless", "CAIDA", false, 10},
                 {"collapse, drawn", "CAIDA", true, 10},
                 {"no collapse, headless", "SIMPLE", false, 1},
                 {"no collapse, drawn", "SIMPLE", true, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::CEscenarioEstructurasPrueba escenario;
        mundo.PonerEscenarioVisual(c.conEscenario ? &escenario : nullptr);
        CEstructura* estructura = Crear(c.definicion, 10.5f, 10.5f);
        EXPECT_TRUE(estructura->RecibirDanyo(100, 0, {}));
        // Runs all but the last tick. With ticks = 1 the loop does nothing, and the footprint is
        // checked straight after the destruction.
        for (int tick = 1; tick < c.ticks; tick++) {
            estructura->Actualizar();
        }
        EXPECT_NE(Palabra(10, 10) & FLAG_ESTRUCTURA, 0u) << "still standing before the last tick";
        estructura->Actualizar();
        EXPECT_EQ(Palabra(10, 10), prueba::kPalabraSuelo);
        // Removed structures are listed here by handle; the object itself still exists and can be
        // asked for its state.
        const CVectorDinamico<int32_t>& retiradas = mundo.DarIdsEstructuras();
        ASSERT_EQ(retiradas.DarNumElementos(), 1);
        EXPECT_EQ(retiradas[0], estructura->DarHandle());
        EXPECT_NE(estructura->DarEstado() & kEstadoEstructuraRetirada, 0u);
        // Deleted by hand and the list emptied after it, so the next case finds the cells free and
        // just its own handle listed.
        delete estructura;
        (void)mundo.DarIdsEstructuras().Init(0, kPasoVectorDinamico);
        // The visual world is local to this pass of the loop, so the world has to let go of it
        // before the pass ends.
        mundo.PonerEscenarioVisual(nullptr);
    }
}

TEST_F(EstructuraTest, RuinsShowAndPermanentStructuresStayStamped) {
    // The flags are the difference: one structure clears its cells and leaves ruins to look at,
    // the other keeps its cells blocked after destruction.
    Definicion("RUINA", 100, FLAG_DEJA_RUINAS, "casa");
    Definicion("PERMANENTE", 100, FLAG_PERMANECE_AL_DESTRUIR, "casa");
    Visual("casa", false);
    CEstructura* ruina = Crear("RUINA", 10.5f, 10.5f);
    CEstructura* permanente = Crear("PERMANENTE", 20.5f, 20.5f);
    (void)ruina->RecibirDanyo(100, 0, {});
    (void)permanente->RecibirDanyo(100, 0, {});
    ruina->Actualizar();
    permanente->Actualizar();
    EXPECT_STREQ(ruina->DarGeometria(), "ruinas");
    EXPECT_EQ(Palabra(10, 10), prueba::kPalabraSuelo);
    EXPECT_NE(Palabra(20, 20) & FLAG_ESTRUCTURA, 0u);
    EXPECT_NE(permanente->DarEstado() & kEstadoEstructuraRetirada, 0u);
    // Both are marked as removed, but the permanent one is not on the list of removed ids, which
    // holds the ruin alone.
    ASSERT_EQ(mundo.DarIdsEstructuras().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarIdsEstructuras()[0], ruina->DarHandle());
}

class SonidoEstructuraTest : public EstructurasPrueba {
protected:
    // The sound manager outlives the structures, which the world releases on tear-down.
    prueba::CSonidosPrueba sonidos;
};

TEST_F(SonidoEstructuraTest, AStandingStructureOnFireCracklesUntilItIsTakenOut) {
    // The crackle is for the local player, so the first side is made local and given sight of the
    // structure before it burns.
    mundo.DarCivilizaciones()[0]->PonerLocal(true);
    Ver(0, 9, 9, true);
    Definicion("CASA", 100);
    CEstructura* estructura = Crear("CASA", 10.5f, 10.5f);
    estructura->SumarFuego(600);
    estructura->Actualizar();
    ASSERT_EQ(sonidos.toques.size(), 1u);
    // A copy and not a reference, because a later sound would add to the vector and could move its
    // elements.
    const prueba::TToquePrueba crepitar = sonidos.toques[0];
    EXPECT_EQ(crepitar.nombre, "MINC");
    estructura->Actualizar();
    EXPECT_EQ(sonidos.parados.count(crepitar.handle), 0u) << "it burns on";
    EXPECT_EQ(sonidos.toques.size(), 1u) << "one loop";

    (void)estructura->RecibirDanyo(1000, 0, {});
    // The update after the destruction takes the structure out, and this is when the loop must
    // stop. Otherwise it would go on crackling over empty ground.
    estructura->Actualizar();
    EXPECT_NE(estructura->DarEstado() & kEstadoEstructuraRetirada, 0u);
    EXPECT_EQ(sonidos.parados.count(crepitar.handle), 1u);
}

// --- save ---

class GuardadoEstructuraTest : public EstructurasPrueba {
protected:
    void TearDown() override {
        std::remove(ruta.c_str());
        EstructurasPrueba::TearDown();
    }
    int Pasar(CEstructura* estructura, bool escribir) {
        return prueba::PasarEnMundo(ruta, escribir, estructura, &mundo);
    }
    // Saves the structure, deletes it and loads it back; null when the load fails.
    CEstructura* Recargar(CEstructura* estructura, prueba::TBytesArchivo* bytes) {
        EXPECT_EQ(Pasar(estructura, true), 0);
        *bytes = prueba::Leer(ruta);
        // The original goes before the copy is loaded, so the cells seen as stamped afterwards
        // were stamped by the load. The caller's old pointer is no longer valid.
        delete estructura;
        return CargarDe(*bytes);
    }
    // Writes the bytes to the file and loads them into a structure of class 0. A failed load frees
    // it and gives null; otherwise the caller has to delete what it gets.
    CEstructura* CargarDe(const prueba::TBytesArchivo& bytes) {
        prueba::Escribir(ruta, bytes);
        CEstructura* cargada = CrearEstructuraPorTipo(0);
        if (Pasar(cargada, false) != 0) {
            delete cargada;
            return nullptr;
        }
        return cargada;
    }

    std::string ruta = prueba::RutaTemporal("estructura", "guardada.gam");
};

TEST_F(GuardadoEstructuraTest, SaveLoadSaveGivesTheSameBytes) {
    prueba::AnyadirModelo("derrumbable", {{"DESTRUIR", 500}}, {{"entera", 1}, {"derrumbe", 1}});
    Definicion("CAIDA", 100, 0, "derrumbable");
    Visual("derrumbable", true, {"grietas"});
    // Turned by 0.5, damaged, burning and with an attacker, so that the save has more than default
    // values to carry.
    CEstructura* estructura = Crear("CAIDA", 10.5f, 10.5f, 0.5f);
    estructura->AnyadirAtacante(7);
    estructura->SumarFuego(400);
    (void)estructura->RecibirDanyo(60, 0, {});
    prueba::TBytesArchivo primera;
    CEstructura* cargada = Recargar(estructura, &primera);
    ASSERT_NE(cargada, nullptr);
    EXPECT_NE(Palabra(10, 10) & FLAG_ESTRUCTURA, 0u) << "a standing structure stamps again";
    EXPECT_EQ(cargada->DarVida(), 40);
    EXPECT_EQ(cargada->DarDefEstructura(), BuscarDefEstructura("CAIDA"));
    EXPECT_EQ(cargada->DarNumTriangulos(), 2);
    // Saved again over the same file and compared with the first bytes: whatever the load lost or
    // changed would appear as a difference.
    EXPECT_EQ(Pasar(cargada, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), primera);
    delete cargada;
}

TEST_F(GuardadoEstructuraTest, ARemovedStructureLoadsUnstampedUnlessPermanent) {
    Definicion("CASA", 100);
    Definicion("PERMANENTE", 100, FLAG_PERMANECE_AL_DESTRUIR);
    for (const char* definicion : {"CASA", "PERMANENTE"}) {
        SCOPED_TRACE(definicion);
        CEstructura* estructura = Crear(definicion, 10.5f, 10.5f);
        (void)estructura->RecibirDanyo(100, 0, {});
        // The update completes the removal, so the save is taken after the structure has left the
        // map, or, for the permanent one, stayed on it.
        estructura->Actualizar();
        prueba::TBytesArchivo bytes;
        CEstructura* cargada = Recargar(estructura, &bytes);
        ASSERT_NE(cargada, nullptr);
        // Read after the load. A structure that was already gone must not block its cells again,
        // while the permanent one has to.
        const bool marcada = (Palabra(10, 10) & FLAG_ESTRUCTURA) != 0;
        EXPECT_EQ(marcada, std::string(definicion) == "PERMANENTE");
        delete cargada;
        (void)mundo.DarIdsEstructuras().Init(0, kPasoVectorDinamico);
    }
}

TEST_F(GuardadoEstructuraTest, DamagedCountsFailTheLoad) {
    Definicion("CASA", 100);
    CEstructura* estructura = Crear("CASA", 10.5f, 10.5f);
    prueba::TBytesArchivo bytes;
    // The round trip supplies the bytes to damage and shows at the same time that they load when
    // left alone.
    CEstructura* cargada = Recargar(estructura, &bytes);
    ASSERT_NE(cargada, nullptr);
    delete cargada;
    // Where a count stands, found by the bytes around it: the view records' after the centre
    // (10.5, 10.5) and the tick count 0; the first triangle's vertices before (9.5, 0, 9.5).
    using TPatron = std::vector<uint8_t>;
    // 10.5 is stored as 0, 0, 0x28, 0x41 with the low byte first. Two of them and the 4 tick bytes
    // come before the 9, so the count is 12 bytes into the pattern.
    const TPatron vistas = {0, 0, 0x28, 0x41, 0, 0, 0x28, 0x41, 0, 0, 0, 0, 9, 0, 0, 0};
    // The pattern opens with the count itself, 3, so its offset is 0. Then come 9.5, 0 and 9.5 for
    // the first corner, 9.5 being 0, 0, 0x18, 0x41.
    const TPatron vertices = {3, 0, 0, 0, 0, 0, 0x18, 0x41, 0, 0, 0, 0, 0, 0, 0x18, 0x41};
    // Nine view records and three vertices are the numbers a save must have. One fewer and one
    // more are tried for each, and for the records also a count far larger than the file.
    const struct {
        const char* nombre;
        const TPatron* patron;
        size_t desplazamiento;
        uint32_t valor;
    } casos[] = {{"eight view records", &vistas, 12, 8},
                 {"ten view records", &vistas, 12, 10},
                 {"more view records than bytes", &vistas, 12, 0x7FFFFFF},
                 {"a triangle of four vertices", &vertices, 0, 4},
                 {"a triangle of two vertices", &vertices, 0, 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto donde = std::search(bytes.begin(), bytes.end(), c.patron->begin(),
                                       c.patron->end());
        // If the layout of the save changes, the pattern is no longer found and the test stops
        // here instead of damaging some other bytes.
        ASSERT_NE(donde, bytes.end());
        prueba::TBytesArchivo danyados = bytes;
        const auto posicion = static_cast<size_t>(donde - bytes.begin()) + c.desplazamiento;
        for (size_t i = 0; i < 4; i++) {
            danyados[posicion + i] = static_cast<uint8_t>(c.valor >> (8 * i));
        }
        EXPECT_EQ(CargarDe(danyados), nullptr);
    }
    // The first 100 bytes alone, to show that a save cut off in the middle fails as well.
    EXPECT_EQ(CargarDe(prueba::TBytesArchivo(bytes.begin(), bytes.begin() + 100)), nullptr);
}

TEST_F(GuardadoEstructuraTest, AnUnknownClassCodeMakesNoStructure) {
    // The two values just outside the known codes, which run from 0 to 10.
    for (int32_t codigo : {-1, 11}) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(CrearEstructuraPorTipo(codigo), nullptr);
    }
    for (int32_t codigo : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE(codigo);
        CEstructura* estructura = CrearEstructuraPorTipo(codigo);
        ASSERT_NE(estructura, nullptr);
        // The made object must report the code it was asked for, since a save is loaded back
        // through that code. A class registered under the wrong number would show here.
        EXPECT_EQ(estructura->DarCodigoClase(), codigo);
        EXPECT_EQ(estructura->DarClaseEstructura(), codigo);
        delete estructura;
    }
}

}  // namespace
