/*
 * Checks the table of four-cell buckets that an area of the map keeps for an AI brain:
 * concealment, ground flags, marks, bridges, debug drawing and saving. The fixture starts the area
 * and borrows the table from it. Tests first place troops, terrain or bridges in the world, then
 * call Reconstruir to read them into the buckets, and build again after changing the ground. Marks
 * can also be added and removed directly, and whether a bridge still stands is looked up when the
 * nearest one is asked for. Pasar writes a table to a file or loads one back.
 */
#include "ai/analysis/CubetasArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "ai/analysis/AreaCeldas.h"
#include "structures/Puente.h"
#include "tests/ai/MapaMitadPrueba.h"
#include "tests/map/ContextoGrabador.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/map/EstructurasPrueba.h"
#include "world/AlturasTerreno.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"

// Roma's brain watches cells 4 to 19 of the 30 x 30 map: 4 x 4 buckets, bucket (i, j) at corner
// (4 + 4i, 4 + 4j). Galia (index 1) and Sajonia (index 3) are Roma's enemies, Etruria its ally.
class CubetasAreaTest : public TropasIAPrueba {
protected:
    // The brain gets its civilization and world before the area is started with it. The limits are
    // inclusive, so cells 4 to 19 are 16 a side and give 4 buckets. A failed assertion here keeps
    // the test body from running with a null table.
    void SetUp() override {
        TropasIAPrueba::SetUp();
        sajonia = Civilizacion("Sajonia", 2);
        mundo.CrearMapasVisibilidad(true, 4);
        cerebro.PonerCivilizacion(roma);
        cerebro.PonerMundo(&mundo);
        DarMapaReducido(&mundo);
        ASSERT_EQ(area.Init(&cerebro, {4, 4}, {19, 19}, 0), 0);
        cubetas = area.DarCubetas();
        ASSERT_NE(cubetas, nullptr);
    }

    // Adds a troop to the area with a chosen power, which these tests take as ten times its life.
    // Returns null when no troop was made, which callers must check. A position outside the area
    // is allowed.
    CTropa* Con(CCivilizacion* civilizacion, int32_t potencia, float x = 10.0f,
                float z = 10.0f) {
        CTropa* tropa = NuevaTropa(civilizacion, x, z);
        if (tropa) {
            // SumarVida adds to the life, so the difference is passed to reach an exact value: for
            // power 300 the troop ends with 30.
            tropa->SumarVida(potencia / 10 - tropa->DarVida());
            area.AnyadirTropa(tropa);
        }
        return tropa;
    }

    // A standing bridge at (x, z) that the player has seen, with those view flags.
    CPuente* Puente(float x, float z, int jugador = 0, uint32_t vista = kEstructuraVista) {
        CPuente* puente = CrearEstructuraEn<CPuente>(&mundo, CrearVector2D(x, z));
        EXPECT_GT(mundo.DarMapa().AnyadirPuente(puente), 0);
        // The bridge must be in its map sector as well, because the table searches the sectors
        // around the centre of the area.
        mundo.DarMapa().AnyadirEstructuraASector(puente);
        // The view is stored per player. Without one for the right player the bridge stands on the
        // map but is not listed.
        puente->PonerVista(jugador, vista, puente->DarVida());
        return puente;
    }
    // Handles in list order, so a comparison with a vector checks the order as well as the
    // contents.
    std::vector<int32_t> Puentes() const {
        std::vector<int32_t> ids;
        for (const auto* nodo = cubetas->DarPuentes().DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(nodo->elemento);
        }
        return ids;
    }

    // Saves the table to the fixture's file or loads it back; the result.
    int Pasar(CCubetasArea* objeto, bool escribir) {
        CContextoSerializacion contexto;
        // The context carries the area, so a table that was never started by one, such as a local
        // one in the loading tests, can still be read back.
        contexto.PonerAreaCeldas(&area);
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            return objeto->Serializar(archivo, &contexto);
        });
    }

    CCivilizacion* sajonia = nullptr;
    CAreaCeldas area;
    CCubetasArea* cubetas = nullptr;
};

TEST_F(CubetasAreaTest, TheTableCoversTheAreaInBucketsOfFour) {
    EXPECT_EQ(cubetas->DarColumnas(), 4);
    EXPECT_EQ(cubetas->DarFilas(), 4);
    // The table has its size as soon as the area is started, but its contents count only after the
    // first build.
    EXPECT_FALSE(cubetas->EsValido());
    // Cells 0 to 8 and 0 to 1 are 9 by 2, which rounds up to 3 by 1 buckets. The table is asked
    // for again afterwards, as the pointer taken in SetUp belongs to the earlier start.
    ASSERT_EQ(area.Init(&cerebro, {0, 0}, {8, 1}, 0), 0);
    EXPECT_EQ(area.DarCubetas()->DarColumnas(), 3) << "9 cells round up";
    EXPECT_EQ(area.DarCubetas()->DarFilas(), 1);
}

TEST_F(CubetasAreaTest, ConcealmentIsTheShareOfEnemyPowerWhoseMapsDoNotSeeTheBucket) {
    ASSERT_NE(Con(galia, 300), nullptr);
    ASSERT_NE(Con(sajonia, 100), nullptr);
    ASSERT_NE(Con(etruria, 900), nullptr) << "an ally's power never counts";
    // What the troops saw of their surroundings is forgotten. Then Galia sees bucket (0, 0)
    // through one of its sample cells, (2, 2); nobody sees the others.
    for (CCivilizacion* civilizacion : {galia, sajonia}) {
        CMapaVisibilidad* vista = civilizacion->DarMapaVisibilidad();
        for (int z = 0; z < vista->DarAlto(); ++z) {
            for (int x = 0; x < vista->DarAncho(); ++x) {
                vista->PonerCelda(x, z, 0);
            }
        }
    }
    galia->DarMapaVisibilidad()->PonerCelda(2, 2, 1);
    // A count above the low seven bits is not a viewer.
    sajonia->DarMapaVisibilidad()->PonerCelda(14, 14, 0x80);

    cubetas->Reconstruir();
    EXPECT_TRUE(cubetas->EsValido());
    // Enemy power is 300 + 100 = 400. Galia sees this bucket and Sajonia does not, so the hidden
    // share is 100 / 400 = 0.25. Counting Etruria's 900 would change the result.
    EXPECT_FLOAT_EQ(cubetas->DarCubetaEn(0, 0).ocultacion, 0.25f);
    // The 0x80 set for Sajonia leaves the low seven bits at zero, so neither enemy sees this
    // bucket and the share is 400 / 400.
    EXPECT_FLOAT_EQ(cubetas->DarCubetaEn(2, 2).ocultacion, 1.0f);

    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_VER_TODO;
    cubetas->Reconstruir();
    EXPECT_FLOAT_EQ(cubetas->DarCubetaEn(2, 2).ocultacion, 0.0f) << "the debug view sees all";
}

TEST_F(CubetasAreaTest, WithoutEnemiesNothingIsConcealed) {
    ASSERT_NE(Con(etruria, 400), nullptr);
    // With no enemy the share would be 0 / 0. The result must be a plain zero; a NaN would fail
    // the comparison below.
    cubetas->Reconstruir();
    for (int32_t i = 0; i < cubetas->DarColumnas(); ++i) {
        for (int32_t j = 0; j < cubetas->DarFilas(); ++j) {
            EXPECT_EQ(cubetas->DarCubetaEn(i, j).ocultacion, 0.0f);
        }
    }
}

TEST_F(CubetasAreaTest, TheCornerCellGivesTheGroundFlags) {
    // The heights get the same 30 x 30 size as the map and must exist before a cell's height is
    // set.
    ASSERT_EQ(mundo.DarAlturasTerreno().Init(30, 30), 0);
    struct TCaso {
        const char* nombre;
        uint32_t palabra;
        float altura;
        int32_t banderas;
    };
    // The last rows fix the limits: a height of 2.0 already counts as high ground and 1.9 does
    // not, and the cell bit gives its flag without any terrain type.
    const TCaso casos[] = {
        {"closed forest", PonerTipoTerreno(0, BOSQUE_CERRADO), 0.0f, CUBETA_BOSQUE},
        {"shore", PonerTipoTerreno(0, ORILLA), 0.0f, CUBETA_ORILLA},
        {"meadow without grass", PonerTipoTerreno(0, 4), 0.0f, CUBETA_PRADERA},
        {"high ground", 0, 2.0f, CUBETA_ALTA},
        {"not high enough", 0, 1.9f, 0},
        {"cell bit 0x10000", 0x10000u, 0.0f, CUBETA_CELDA_10000},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The corner of bucket (1, 2); its neighbour inside the bucket must not count.
        mundo.DarMapa().DarCasilla(8, 12).palabra[1] = caso.palabra;
        mundo.DarAlturasTerreno().PonerAlturaCasilla(8, 12, caso.altura);
        // Cell (9, 13) is closed forest in every row. If the build read more than the corner, rows
        // such as the shore would gain CUBETA_BOSQUE and fail.
        mundo.DarMapa().DarCasilla(9, 13).palabra[1] = PonerTipoTerreno(0, BOSQUE_CERRADO);
        cubetas->Reconstruir();
        EXPECT_EQ(cubetas->DarCubetaEn(1, 2).banderas, caso.banderas);
        // The bucket next to it must stay without flags, so a corner read one row off would show.
        EXPECT_EQ(cubetas->DarCubetaEn(1, 1).banderas, 0);
    }
}

// The debug view: every bucket outlined in grey at its corner, its ground flags as crossing lines
// and circles at the corner cell; nothing before a build.
TEST_F(CubetasAreaTest, TheDebugViewOutlinesEachBucketAndMarksItsGround) {
    ASSERT_EQ(mundo.DarAlturasTerreno().Init(30, 30), 0);
    CContextoGrabador contexto;
    cubetas->DibujarDepuracion(&contexto);
    EXPECT_TRUE(contexto.trazos.empty()) << "not built";
    // Bucket (1, 2): closed forest on high ground; bucket (2, 0): shore with bit 0x10000.
    mundo.DarMapa().DarCasilla(8, 12).palabra[1] = PonerTipoTerreno(0, BOSQUE_CERRADO);
    mundo.DarAlturasTerreno().PonerAlturaCasilla(8, 12, 2.0f);
    mundo.DarMapa().DarCasilla(12, 4).palabra[1] = PonerTipoTerreno(0x10000u, ORILLA);
    cubetas->Reconstruir();
    cubetas->DibujarDepuracion(&contexto);
    // Sixteen buckets with four sides each: edges shared by two neighbours are drawn twice, 64
    // lines in all.
    EXPECT_EQ(contexto.Contar(2, 0xff808080u), 4 * 16) << "a grey outline per bucket";
    const std::vector<CContextoGrabador::TTrazo> lineas = contexto.DeTipo(2);
    struct TCruce {
        uint32_t color;
        TVector3 desde;
        TVector3 hasta;
    };
    // One diagonal of each marked bucket, from its corner to the corner four cells further on: (8,
    // 12) to (12, 16), and (12, 4) to (16, 8).
    const TCruce cruces[] = {
        {0xff00ff00u, {8.0f, 0.0f, 12.0f}, {12.0f, 0.0f, 16.0f}},
        {0xff0000ffu, {12.0f, 0.0f, 4.0f}, {16.0f, 0.0f, 8.0f}},
    };
    for (const TCruce& cruce : cruces) {
        SCOPED_TRACE(testing::Message() << std::hex << cruce.color);
        // Exactly two lines of the colour in the whole drawing: the two that cross in this bucket,
        // and none in another.
        EXPECT_EQ(contexto.Contar(2, cruce.color), 2);
        // Searched for rather than indexed, so the order in which lines are drawn does not matter.
        EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(), [&](const auto& linea) {
            return linea.color == cruce.color && linea.a.x == cruce.desde.x &&
                   linea.a.z == cruce.desde.z && linea.b.x == cruce.hasta.x &&
                   linea.b.z == cruce.hasta.z;
        }));
    }
    const std::vector<CContextoGrabador::TTrazo> circulos = contexto.DeTipo(1);
    // Only the height and the cell bit give circles; forest and shore show as crossing lines
    // alone.
    ASSERT_EQ(circulos.size(), 2u);
    // Column by column: bucket (1, 2) before bucket (2, 0).
    EXPECT_EQ(circulos[0].color, 0xffffff00u) << "high ground of bucket (1, 2)";
    EXPECT_FLOAT_EQ(circulos[0].b.x, 0.4f);
    // The circle is centred on the corner cell, not on the bucket: the middle of cell 12 is 12.5.
    EXPECT_FLOAT_EQ(circulos[0].a.z, 12.5f);
    EXPECT_EQ(circulos[1].color, 0xff0000ffu) << "bit 0x40 of bucket (2, 0)";
    EXPECT_FLOAT_EQ(circulos[1].b.x, 0.3f);
    EXPECT_FLOAT_EQ(circulos[1].a.x, 12.5f);
}

TEST_F(CubetasAreaTest, AlliesHeadingIntoTheAreaMarkTheirBucket) {
    CTropa* dentro = Con(etruria, 400, 13.0f, 6.0f);
    CTropa* fuera = Con(etruria, 400, 25.0f, 6.0f);
    // The enemy stands in the same bucket as the ally inside, so a build that marked enemies too
    // would count two marks.
    ASSERT_NE(Con(galia, 400, 14.0f, 6.0f), nullptr);
    ASSERT_TRUE(dentro && fuera);
    cubetas->Reconstruir();
    // Summed over the whole table, so a mark put in a wrong bucket is noticed as well.
    int32_t total = 0;
    for (int32_t i = 0; i < cubetas->DarColumnas(); ++i) {
        for (int32_t j = 0; j < cubetas->DarFilas(); ++j) {
            total += cubetas->DarCubetaEn(i, j).marcas.DarNumElementos();
        }
    }
    EXPECT_EQ(total, 1) << "neither the ally heading outside nor the enemy marks";
    // Cell (13, 6) falls in bucket (2, 0): (13 - 4) / 4 is 2 and (6 - 4) / 4 is 0, without the
    // fractions.
    const TCubeta& cubeta = cubetas->DarCubetaEn(2, 0);
    ASSERT_EQ(cubeta.marcas.DarNumElementos(), 1);
    EXPECT_EQ(cubeta.marcas[0].id, dentro->DarHandle());
    EXPECT_EQ(cubeta.marcas[0].valor, 0);
    // The mark's type is taken from the flags of the troop's entry in the area, reduced to the
    // ENTRADA_CARGA_0 part.
    EXPECT_EQ(cubeta.marcas[0].tipo,
              area.BuscarEntrada(dentro->DarHandle())->banderas & ENTRADA_CARGA_0);
}

TEST_F(CubetasAreaTest, MarksComeAndGoOnlyInsideTheArea) {
    // The first three cells differ but all lie in bucket (0, 0), cells 4 to 7. The next two miss
    // the area by one cell, at 3 and at 20.
    cubetas->AnyadirMarca(5, 5, 1, 10, 0);
    cubetas->AnyadirMarca(6, 7, 2, 20, 1);
    cubetas->AnyadirMarca(7, 4, 3, 30, 2);
    cubetas->AnyadirMarca(3, 5, 4, 40, 0);
    cubetas->AnyadirMarca(20, 5, 5, 50, 0);
    const TCubeta& cubeta = cubetas->DarCubetaEn(0, 0);
    ASSERT_EQ(cubeta.marcas.DarNumElementos(), 3) << "cells outside the area touch nothing";

    // Mark 1 was added at (5, 5) and is removed through (4, 4): any cell of the bucket will do, as
    // the id decides. The last mark fills the gap, so 1, 2, 3 becomes 3, 2 and an index is not
    // stable across a removal.
    cubetas->QuitarMarca(4, 4, 1);
    ASSERT_EQ(cubeta.marcas.DarNumElementos(), 2);
    EXPECT_EQ(cubeta.marcas[0].id, 3) << "the last mark took its place";
    EXPECT_EQ(cubeta.marcas[0].valor, 30);
    EXPECT_EQ(cubeta.marcas[1].id, 2);
    // Neither call may remove anything: the first names a real mark through a cell outside the
    // area, the second an id the bucket does not hold.
    cubetas->QuitarMarca(3, 4, 2);
    cubetas->QuitarMarca(4, 4, 99);
    EXPECT_EQ(cubeta.marcas.DarNumElementos(), 2);
}

// A point falls in the bucket of its truncated cell and moves onto that bucket's corner; off the
// area (cells 4 .. 19) there is no bucket and the point stays.
TEST_F(CubetasAreaTest, APointFindsItsBucketAndItsCorner) {
    struct TCaso {
        TVector2D punto;
        int32_t i;  // -1: no bucket
        int32_t j;
    };
    // The limits are those of the truncated cell: 19.9 is still cell 19 and inside, while 20.0 is
    // out. For (19.9, 12.2) the bucket is (19 - 4) / 4 = 3 and (12 - 4) / 4 = 2, with its corner
    // at (16, 12).
    const TCaso casos[] = {
        {{4.0f, 4.0f}, 0, 0},   {{7.9f, 7.9f}, 0, 0},   {{8.0f, 4.5f}, 1, 0},
        {{19.9f, 12.2f}, 3, 2}, {{10.5f, 18.0f}, 1, 3}, {{3.9f, 10.0f}, -1, 0},
        {{10.0f, 20.0f}, -1, 0}, {{-0.5f, 10.0f}, -1, 0},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(::testing::Message() << caso.punto.x << ", " << caso.punto.z);
        TVector2D punto = caso.punto;
        if (caso.i < 0) {
            EXPECT_EQ(cubetas->DarCubeta(punto), nullptr);
            EXPECT_FALSE(cubetas->AjustarACubeta(&punto));
            EXPECT_EQ(punto.x, caso.punto.x);
            EXPECT_EQ(punto.z, caso.punto.z);
            continue;
        }
        // Compares addresses: the answer is the bucket in the table itself, not a copy.
        EXPECT_EQ(cubetas->DarCubeta(punto), &cubetas->DarCubetaEn(caso.i, caso.j));
        ASSERT_TRUE(cubetas->AjustarACubeta(&punto));
        EXPECT_EQ(punto.x, 4.0f + 4.0f * static_cast<float>(caso.i));
        EXPECT_EQ(punto.z, 4.0f + 4.0f * static_cast<float>(caso.j));
    }
}

TEST_F(CubetasAreaTest, NoBridgeAnswersMinusOne) {
    cubetas->Reconstruir();
    // Tells two cases apart from an error: a valid cell with no bridge and a cell with no bucket
    // both answer -1.
    EXPECT_EQ(cubetas->PuenteCercano(10, 10), -1);
    EXPECT_EQ(cubetas->PuenteCercano(25, 25), -1) << "a cell outside the area";
    EXPECT_EQ(cubetas->DarPuentes().DarCabeza(), nullptr);
}

TEST_F(CubetasAreaTest, OnlyBridgesInsideTheAreaThatThePlayerKnowsAreListed) {
    // The search around the centre (11, 11) reaches 16 cells: every sector of the map.
    CPuente* dentro = Puente(9.5f, 13.5f);
    CPuente* aLaVista = Puente(5.5f, 17.5f, 0, kEstructuraVista | kEstructuraVisibleAhora);
    ASSERT_NE(Puente(21.5f, 13.5f), nullptr) << "just outside the area";
    ASSERT_NE(Puente(17.5f, 5.5f, galia->DarJugador()), nullptr) << "only Galia has seen it";
    cubetas->Reconstruir();

    EXPECT_EQ(Puentes(), (std::vector<int32_t>{dentro->DarHandle(), aLaVista->DarHandle()}));
    for (int32_t i = 0; i < cubetas->DarColumnas(); ++i) {
        for (int32_t j = 0; j < cubetas->DarFilas(); ++j) {
            const bool conPuente = (i == 1 && j == 2) || (i == 0 && j == 3);
            EXPECT_EQ((cubetas->DarCubetaEn(i, j).banderas & CUBETA_PUENTE) != 0, conPuente)
                << "bucket " << i << ", " << j;
        }
    }
    EXPECT_EQ(cubetas->PuenteCercano(10, 14), dentro->DarHandle());
    // Cell (18, 5) is in bucket (3, 0), where the bridge known only to Galia stands. The bucket
    // has no bridge flag, so the query gives nothing away about it.
    EXPECT_EQ(cubetas->PuenteCercano(18, 5), -1) << "a bucket without bit 8";
}

TEST_F(CubetasAreaTest, TheNearestBridgeIsTheNearestStandingOne) {
    // Both bridges stand in bucket (1, 2), so the choice between them depends on the distance to
    // the cell asked about.
    CPuente* lejos = Puente(8.5f, 12.5f);
    CPuente* cerca = Puente(11.5f, 15.5f);
    cubetas->Reconstruir();
    EXPECT_EQ(cubetas->PuenteCercano(11, 15), cerca->DarHandle());

    // There is no rebuild after this: the bridge stays in the list, and its life is checked when
    // the question is asked.
    cerca->PonerVida(0);
    EXPECT_EQ(cubetas->PuenteCercano(11, 15), lejos->DarHandle());
    lejos->PonerVida(0);
    EXPECT_EQ(cubetas->PuenteCercano(11, 15), -1) << "every bridge of the bucket destroyed";
}

TEST_F(CubetasAreaTest, ABucketTableLoadsBackAndADamagedOneFails) {
    cubetas->Reconstruir();
    cubetas->AnyadirMarca(4, 4, 7, 3, 1);
    ASSERT_EQ(Pasar(cubetas, true), 0);
    CCubetasArea leidas;
    ASSERT_EQ(Pasar(&leidas, false), 0);
    EXPECT_TRUE(leidas.EstaInicializado());
    ASSERT_EQ(leidas.DarCubetaEn(0, 0).marcas.DarNumElementos(), 1);
    EXPECT_EQ(leidas.DarCubetaEn(0, 0).marcas[0].valor, 3);

    // The bridge count, the sizes, the valid byte and the table's sizes come first (21 bytes):
    // then the first bucket's mark count, here far past the end of the file.
    {
        // Opened for reading and writing so that the saved file is kept and only the bytes at the
        // offset are replaced. The offset of 21 holds because this table lists no bridge, whose
        // entry would push the rest further on.
        std::fstream fichero(ruta, std::ios::in | std::ios::out | std::ios::binary);
        fichero.seekp(21);
        // Read with the low byte first, this is a count of 0x10000000, over 268 million marks.
        const char cuenta[4] = {0, 0, 0, 0x10};
        fichero.write(cuenta, 4);
    }
    EXPECT_NE(Pasar(&leidas, false), 0);
    // The same object had loaded well a moment before; a failed load must not leave it looking
    // ready with old or partial contents.
    EXPECT_FALSE(leidas.EstaInicializado());
}


// A load reads the bridge list before it sizes the table, which must not drop the list.
TEST_F(CubetasAreaTest, ALoadedTableKeepsItsBridges) {
    CPuente* puente = Puente(9.5f, 13.5f);
    cubetas->Reconstruir();
    // Checks the original first, so a missing bridge further down can only come from saving or
    // loading.
    ASSERT_EQ(Puentes(), std::vector<int32_t>{puente->DarHandle()});
    ASSERT_EQ(Pasar(cubetas, true), 0);
    CCubetasArea leidas;
    ASSERT_EQ(Pasar(&leidas, false), 0);
    ASSERT_EQ(leidas.DarPuentes().DarNumElementos(), 1);
    EXPECT_EQ(leidas.DarPuentes().DarCabeza()->elemento, puente->DarHandle());
    // The loaded table answers without a build of its own: cell (10, 14) lies in bucket (1, 2),
    // like the bridge, so both the list and the bucket's flag must have come back.
    EXPECT_EQ(leidas.PuenteCercano(10, 14), puente->DarHandle());
}
