// The troop brain: its reset values, destination and patrol points, the pursuit memory, and its
// save block with the route by id and the node by index.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/RegistroRutas.h"
#include "tests/combat/MundoCombate.h"
#include "troops/CerebroTropa.h"
#include "troops/Ruta.h"

namespace {

using prueba::MundoCombate;

// Where the route's presence byte lies in a block with that many patrol and destination points:
// ticks, 4 bytes, 9 words, 1 byte, a point, 2 words, two counts with 13 bytes a point, two
// points and 3 words.
size_t OffsetRuta(int puntos) {
    // Patrol points and destinations take 13 bytes each, so only their sum matters: a block with
    // none has the route byte at 97, one with two patrol points and one destination at 136.
    return 4 + 4 + 36 + 1 + 8 + 8 + 4 + 4 + 13 * static_cast<size_t>(puntos) + 16 + 12;
}
// From the route's presence byte (absent) to the node's: the fields between them.
constexpr size_t kTrasRuta = 1 + 8 + 1 + 4 + 1 + 8 + 4;
// The patrolling byte, the patrol index and the patrol point count in the block.
constexpr size_t kOffsetPatrullando = 4 + 2;
// Skips the ticks, the four bytes and seven of the nine words, which gives 36. The tests overwrite
// only the low byte there, enough for a small index while the rest of the word is zero.
constexpr size_t kOffsetIndicePatrulla = 4 + 4 + 7 * 4;
// The patrol count comes at 61 and the destination count right after its points, so adding patrol
// points moves everything from the destination count onwards.
constexpr size_t kOffsetCuentaPatrulla = 4 + 4 + 36 + 1 + 8 + 8;

// Works on a brain of its own and on its saved bytes. Pasar with true saves the brain to the file
// at ruta and Bytes() gives that block; ConPatrulla and ConRuta patch a copy, prueba::Escribir
// puts it back and Pasar with false loads it. This sets a patrol index or route node directly,
// without walking the troop there.
class CerebroTropaTest : public MundoCombate {
protected:
    void SetUp() override {
        MundoCombate::SetUp();
        ASSERT_EQ(propio.Init(tropa), 0);
    }
    // A route of the world's bank with that id and node count, nodes one apart on a line.
    CRuta* Ruta(int32_t id, int32_t nodos) {
        // The route goes into the world's bank because a loaded block holds only the route's id,
        // which has to be found there.
        CRuta* ruta = mundo.DarRegistroRutas()->NuevaRuta();
        EXPECT_NE(ruta, nullptr);
        ruta->PonerId(id);
        for (int32_t i = 0; i < nodos; i++) {
            TNodoRuta nodo;
            nodo.tipo = 1;
            nodo.indice = i;
            nodo.punto = CrearVector2D(static_cast<float>(i), 2.0f);
            EXPECT_EQ(ruta->AnyadirNodo(nodo), 0);
        }
        ruta->PonerNumNodos(nodos);
        // As the mission's bank does once read: the lookups walk the routes it counted.
        mundo.DarRegistroRutas()->PonerNumRutasLeidas(mundo.DarRegistroRutas()->DarNumRutas());
        return ruta;
    }
    // The saved block of the brain with the route id and node index written into it.
    prueba::TBytesArchivo ConRuta(prueba::TBytesArchivo bytes, int puntos, int32_t idRuta,
                                  int32_t indiceNodo) {
        // The block must hold neither route nor node yet: each is then a single zero byte, which
        // grows to five, a one and a 32-bit value. The count passed in must include patrol points
        // and destinations, or both offsets miss.
        const size_t ruta = OffsetRuta(puntos);
        EXPECT_EQ(bytes[ruta], 0);
        const size_t nodo = ruta + kTrasRuta;
        EXPECT_EQ(bytes[nodo], 0);
        prueba::TBytesArchivo conNodo = {1};
        prueba::Anyadir32(&conNodo, static_cast<uint32_t>(indiceNodo));
        // The node goes in first because it lies later in the block. Writing the route first would
        // push the node's byte four further on and leave this offset wrong.
        bytes.erase(bytes.begin() + static_cast<long>(nodo));
        bytes.insert(bytes.begin() + static_cast<long>(nodo), conNodo.begin(), conNodo.end());
        prueba::TBytesArchivo conRuta = {1};
        prueba::Anyadir32(&conRuta, static_cast<uint32_t>(idRuta));
        bytes.erase(bytes.begin() + static_cast<long>(ruta));
        bytes.insert(bytes.begin() + static_cast<long>(ruta), conRuta.begin(), conRuta.end());
        return bytes;
    }
    // A saved block without patrol points turned into one patrolling the points.
    static prueba::TBytesArchivo ConPatrulla(prueba::TBytesArchivo bytes,
                                             const std::vector<TPuntoCerebro>& puntos) {
        // The replacement below drops just the four bytes of the count, so points already in the
        // block would be left behind as stray data.
        EXPECT_EQ(bytes[kOffsetCuentaPatrulla], 0);
        bytes[kOffsetPatrullando] = 1;
        prueba::TBytesArchivo bloque;
        prueba::Anyadir32(&bloque, static_cast<uint32_t>(puntos.size()));
        for (const TPuntoCerebro& p : puntos) {
            bloque.push_back(1);
            uint32_t x = 0;
            uint32_t z = 0;
            // Copies the float's bits unchanged; a cast to an integer would save 1.5 as 1.
            std::memcpy(&x, &p.x, 4);
            std::memcpy(&z, &p.z, 4);
            prueba::Anyadir32(&bloque, x);
            prueba::Anyadir32(&bloque, z);
            prueba::Anyadir32(&bloque, static_cast<uint32_t>(p.idMuralla));
        }
        const auto donde = bytes.begin() + static_cast<long>(kOffsetCuentaPatrulla);
        bytes.erase(donde, donde + 4);
        // Asks for begin() again because the erase has invalidated the earlier iterator.
        bytes.insert(bytes.begin() + static_cast<long>(kOffsetCuentaPatrulla), bloque.begin(),
                     bloque.end());
        return bytes;
    }
    void Avanzar(CCerebroTropa* de, int ticks) {
        // Ticks the brain alone; the world does not step, so the troop does not move.
        for (int i = 0; i < ticks; i++) {
            de->Actualizar();
        }
    }
    // A brain of the test's troop (a troop without a type makes none of its own).
    CCerebroTropa propio;
    CCerebroTropa* cerebro = &propio;
};

TEST_F(CerebroTropaTest, InitStartsDefensiveWithNewPathAndFreesWhatItHeld) {
    cerebro->PonerActitudOfensiva();
    EXPECT_EQ(cerebro->AnyadirDestino(CrearVector2D(1.0f, 1.0f), -1), 1);
    cerebro->IniciarPatrulla(CrearVector2D(2.0f, 2.0f), -1);
    // Reaching a point clears the new-path mark and starts the pause, so the second Init has both
    // to put back.
    cerebro->PuntoAlcanzado(CrearVector2D(9.0f, 9.0f), -1);
    ASSERT_EQ(cerebro->Init(tropa), 0);
    EXPECT_EQ(cerebro->DarFlags(), static_cast<uint32_t>(CEREBRO_DEFENSIVO));
    EXPECT_EQ(cerebro->DarNumDestinos(), 0);
    EXPECT_EQ(cerebro->DarNumPuntosPatrulla(), 0);
    EXPECT_FALSE(cerebro->EstaPatrullando());
    EXPECT_TRUE(cerebro->DarCaminoNuevo());
    EXPECT_EQ(cerebro->DarEsperaTrasDestino(), 0);
    EXPECT_EQ(cerebro->DarIdPerseguido(), -1);
    EXPECT_EQ(cerebro->DarEstadoRuta(), 0);
    EXPECT_EQ(cerebro->DarTropa(), tropa);
}

TEST_F(CerebroTropaTest, ADestinationGoesOnlyWhenPointAndWallMatchAndTheRestKeepTheirOrder) {
    cerebro->AnyadirDestino(CrearVector2D(1.0f, 1.0f), -1);
    cerebro->AnyadirDestino(CrearVector2D(2.0f, 2.0f), 4);
    EXPECT_EQ(cerebro->AnyadirDestino(CrearVector2D(3.0f, 3.0f), -1), 3);

    cerebro->QuitarDestino(CrearVector2D(2.0f, 2.0f), -1);
    EXPECT_EQ(cerebro->DarNumDestinos(), 3) << "another wall is another point";
    // The difference of 1e-5 is over the 1e-6 tolerance, yet its square, 1e-10, would be under it.
    // A comparison by squared distance with the same limit would remove the point and fail here.
    cerebro->QuitarDestino(CrearVector2D(2.0f, 2.0f + 1e-5f), 4);
    EXPECT_EQ(cerebro->DarNumDestinos(), 3) << "beyond 1e-6 is another point";
    cerebro->QuitarDestino(CrearVector2D(2.0f, 2.0f), 4);
    ASSERT_EQ(cerebro->DarNumDestinos(), 2);
    EXPECT_EQ(cerebro->DarPuntoDestino(0)->x, 1.0f);
    EXPECT_EQ(cerebro->DarPuntoDestino(1)->x, 3.0f);
    EXPECT_EQ(cerebro->DarPuntoDestino(2), nullptr);
}

TEST_F(CerebroTropaTest, ReachingThePursuedPointForgetsThePursuitAndStartsThePause) {
    cerebro->RecordarPerseguido(77, true, CrearVector2D(5.0f, 6.0f), 3);
    // The wall does not match, so the pursuit stays, but the arrival still starts the pause of 10
    // ticks.
    cerebro->PuntoAlcanzado(CrearVector2D(5.0f, 6.0f), -1);
    EXPECT_EQ(cerebro->DarIdPerseguido(), 77) << "on another wall it is another point";
    EXPECT_FALSE(cerebro->DarCaminoNuevo());
    EXPECT_EQ(cerebro->DarEsperaTrasDestino(), 10);
    cerebro->Actualizar();
    EXPECT_EQ(cerebro->DarEsperaTrasDestino(), 9);
    cerebro->PuntoAlcanzado(CrearVector2D(5.0f, 6.0f), 3);
    EXPECT_EQ(cerebro->DarIdPerseguido(), -1);
    EXPECT_EQ(cerebro->DarEsperaTrasDestino(), 9) << "a running pause is not restarted";
}

TEST_F(CerebroTropaTest, RemovingAPatrolPointKeepsTheIndexOnTheSamePointAndTwoLeftEndIt) {
    ASSERT_EQ(Pasar(cerebro, true), 0);
    prueba::TBytesArchivo bytes = ConPatrulla(Bytes(), {{1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 3.0f}});
    // Puts the brain on its way to the third point, (3, 3), so that removing an earlier one has to
    // move the index.
    bytes[kOffsetIndicePatrulla] = 2;
    prueba::Escribir(ruta, bytes);
    ASSERT_EQ(Pasar(cerebro, false), 0);
    ASSERT_EQ(cerebro->DarNumPuntosPatrulla(), 3);
    ASSERT_EQ(cerebro->DarIndicePatrulla(), 2);

    cerebro->QuitarPuntoPatrulla(CrearVector2D(1.0f, 1.0f), 4);
    EXPECT_EQ(cerebro->DarNumPuntosPatrulla(), 3) << "another wall is another point";
    // Taking out the first point shifts (3, 3) from place 2 to place 1, and the index follows it
    // from 2 to 1. Two points remain and the patrol goes on.
    cerebro->QuitarPuntoPatrulla(CrearVector2D(1.0f, 1.0f), -1);
    EXPECT_EQ(cerebro->DarIndicePatrulla(), 1);
    EXPECT_EQ(cerebro->DarPuntoPatrulla(1)->x, 3.0f);
    EXPECT_TRUE(cerebro->EstaPatrullando());
    // Removing one of the last two ends the patrol and empties the list, so the count is 0 and not
    // 1.
    cerebro->QuitarPuntoPatrulla(CrearVector2D(3.0f, 3.0f), -1);
    EXPECT_FALSE(cerebro->EstaPatrullando()) << "two points or fewer end the patrol";
    EXPECT_EQ(cerebro->DarNumPuntosPatrulla(), 0);
    EXPECT_EQ(cerebro->DarIndicePatrulla(), 0);
}

TEST_F(CerebroTropaTest, HoldingAPointDropsTheDestinationsAndTheReleasedBit) {
    cerebro->SoltarPunto();
    cerebro->AnyadirDestino(CrearVector2D(1.0f, 1.0f), -1);
    cerebro->MantenerPunto(CrearVector2D(4.0f, 5.0f), 2);
    // The mask leaves out the stance bits, which are not under test here.
    EXPECT_EQ(cerebro->DarFlags() & (CEREBRO_MANTENER_PUNTO | CEREBRO_POSICION_SOLTADA),
              static_cast<uint32_t>(CEREBRO_MANTENER_PUNTO));
    EXPECT_EQ(cerebro->DarNumDestinos(), 0);
    EXPECT_EQ(cerebro->DarPuntoMantenido().z, 5.0f);
    EXPECT_EQ(cerebro->DarMurallaMantenida(), 2);
}

TEST_F(CerebroTropaTest, SaveLoadSaveKeepsEveryFieldWithRouteNodePatrolDestinationsAndPursuit) {
    CRuta* camino = Ruta(0x2B, 3);
    Avanzar(cerebro, 4);
    cerebro->PonerActitudOfensiva();
    cerebro->AnyadirDestino(CrearVector2D(5.0f, 6.0f), -1);
    cerebro->AnyadirDestino(CrearVector2D(7.0f, 8.0f), 2);
    cerebro->RecordarPerseguido(41, true, CrearVector2D(9.0f, 1.5f), -1);
    cerebro->MantenerPunto(CrearVector2D(2.5f, 3.5f), 1);
    // Added again because MantenerPunto has just emptied the destinations; without this the block
    // would hold none.
    cerebro->AnyadirDestino(CrearVector2D(5.0f, 6.0f), -1);
    ASSERT_EQ(Pasar(cerebro, true), 0);
    prueba::TBytesArchivo conPatrulla = ConPatrulla(Bytes(), {{1.0f, 2.0f}, {3.0f, 4.0f, 6}});
    // The 3 is two patrol points plus one destination. The patrol has to be in the block already,
    // since it moves the route's offset.
    const prueba::TBytesArchivo conRuta = ConRuta(conPatrulla, 3, 0x2B, 1);
    prueba::Escribir(ruta, conRuta);

    // Never given to Init, so whatever it holds after the load comes from the block.
    CCerebroTropa cargado;
    ASSERT_EQ(Pasar(&cargado, false), 0);
    EXPECT_TRUE(cargado.EstaInicializado());
    EXPECT_EQ(cargado.DarTicks(), 4);
    EXPECT_EQ(cargado.DarRuta(), camino);
    ASSERT_NE(cargado.DarNodo(), nullptr);
    EXPECT_EQ(cargado.DarNodo()->indice, 1);
    EXPECT_EQ(cargado.DarFlags(), cerebro->DarFlags());
    EXPECT_TRUE(cargado.EstaPatrullando());
    ASSERT_EQ(cargado.DarNumPuntosPatrulla(), 2);
    EXPECT_EQ(cargado.DarPuntoPatrulla(1)->idMuralla, 6);
    ASSERT_EQ(cargado.DarNumDestinos(), 1);
    EXPECT_EQ(cargado.DarIdPerseguido(), 41);
    EXPECT_EQ(cargado.DarPuntoMantenido().x, 2.5f);
    ASSERT_EQ(Pasar(&cargado, true), 0);
    // Comparing whole blocks also covers the fields that have no check of their own above.
    EXPECT_EQ(Bytes(), conRuta);
}

TEST_F(CerebroTropaTest, ALoadFailsOnAnUnknownRouteANodeOutsideItOrACountBeyondTheBytes) {
    Ruta(5, 2);
    cerebro->AnyadirDestino(CrearVector2D(1.0f, 1.0f), -1);
    ASSERT_EQ(Pasar(cerebro, true), 0);
    const prueba::TBytesArchivo bien = Bytes();
    prueba::TBytesArchivo cuentaEnorme = bien;
    // Steps back from the route byte over two points, three words and the count itself: 97 - 32 =
    // 65. It holds only without patrol points.
    const size_t cuentaDestinos = OffsetRuta(0) - 16 - 12 - 4;
    // The highest byte of the count: with one destination saved it becomes 0x10000001, far more
    // points than the file has bytes for. 0x80 in the same place sets the sign bit instead.
    cuentaEnorme[cuentaDestinos + 3] = 0x10;
    prueba::TBytesArchivo cuentaNegativa = bien;
    cuentaNegativa[cuentaDestinos + 3] = 0x80;
    // The first case must load, which shows that the patched layout is right and that the route
    // and node cases fail for their own reason. The route has nodes 0 and 1, so 2 is the first
    // index outside it.
    const struct {
        const char* caso;
        prueba::TBytesArchivo bytes;
        int esperado;
    } casos[] = {
        {"known route, node 1", ConRuta(bien, 1, 5, 1), 0},
        {"unknown route", ConRuta(bien, 1, 6, 1), 1},
        {"node past the last", ConRuta(bien, 1, 5, 2), 1},
        {"negative node", ConRuta(bien, 1, 5, -1), 1},
        {"count beyond the bytes", cuentaEnorme, 1},
        {"negative count", cuentaNegativa, 1},
        {"cut short", prueba::TBytesArchivo(bien.begin(), bien.end() - 3), 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        prueba::Escribir(ruta, c.bytes);
        // A new brain for each case, so that nothing from an earlier or failed load carries over.
        CCerebroTropa cargado;
        // Compares only success with failure; the exact error code is left open.
        EXPECT_EQ(Pasar(&cargado, false) != 0, c.esperado != 0);
    }
}

}  // namespace
