/*
 * Checks a list of map zones by walking troops through it and by saving and loading it. Each
 * tracked move updates the troop's own list of the zones it stands in and sets a civilization bit
 * in the entered or left marks of a zone. That list carries state from one move to the next, so
 * the order of the moves matters, and marks stay until they are cleared. The second fixture runs
 * the same serializing code in both directions over temporary files, and references to zones are
 * resolved by id against a list that must already hold them.
 */
#include "world/ListaZonas.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefUnidad.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/ContextoGrabador.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

namespace {

TVector2D P(float x, float z) {
    return CrearVector2D(x, z);
}

// Right angle at (20, 0) with legs of 6, so a point is inside while (x - 20) + z stays below 6 and
// neither part is negative: (21, 1) gives 2 and (22, 1) gives 3. It lies clear of the rectangle,
// so no troop stands in both.
const TVector2D kTriangulo[] = {{20.0f, 0.0f}, {26.0f, 0.0f}, {20.0f, 6.0f}};

// A list with a watched rectangle "Vado" (0), an unwatched ellipse "Bosque" (1) and a watched
// triangle "Colina" (2).
class ListaZonasTest : public ::testing::Test {
protected:
    // The order of the three additions fixes the ids 0, 1 and 2 that the tests use as plain
    // numbers. Each addition returns 0 on success and hands back the new entry, which is needed
    // here to name its zone.
    void SetUp() override {
        lista.Init();
        TEntradaZona* entrada = nullptr;
        ASSERT_EQ(lista.AnyadirZonaRectangulo(P(0, 0), P(10, 10), true, &entrada), 0);
        PonerNombre(entrada->zona, "Vado");
        ASSERT_EQ(lista.AnyadirZonaElipse(P(5, 5), 4, 4, false, &entrada), 0);
        PonerNombre(entrada->zona, "Bosque");
        ASSERT_EQ(lista.AnyadirZonaPoligono(3, kTriangulo, true, &entrada), 0);
        PonerNombre(entrada->zona, "Colina");
        // Index 2 makes this troop's mark the bit 1 << 2, that is 4, in the entered and left
        // bytes.
        civilizacion.PonerIndice(2);
        tropa.PonerCivilizacion(&civilizacion);
    }

    // Puts the troop at the point, as its position setter does.
    void Mover(float x, float z, const TDefUnidad* tipo = nullptr) {
        // The position has to be set before the update, which takes the place to test from the
        // troop itself.
        tropa.PonerPosicion3D(CrearVector3(x, 0, z));
        lista.ActualizarTropa(tropa, tipo, &zonasTropa);
    }
    // Keeps the order of the linked list from head to tail, so comparing with a vector checks the
    // order as well as the members.
    std::vector<int32_t> IdsDeTropa() const {
        std::vector<int32_t> ids;
        for (auto* nodo = zonasTropa.DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(CListaZonas::DarIdZona(nodo->elemento));
        }
        return ids;
    }
    TEntradaZona* Entrada(int32_t id) const { return lista.BuscarPorId(id); }

    CListaZonas lista;
    CCivilizacion civilizacion;
    CTropa tropa;
    // Holds pointers to entries of the zone list, not copies. It remembers where the troop stood
    // after the previous move, and a leaving can be told from a stay only by comparing with it.
    CLista<TEntradaZona*> zonasTropa;
};

TEST_F(ListaZonasTest, IdsCountUpInCreationOrderAndAreNeverReused) {
    for (int32_t id = 0; id < 3; id++) {
        ASSERT_NE(Entrada(id), nullptr);
        EXPECT_EQ(Entrada(id)->zona->DarId(), id);
    }
    // No troop has been updated yet, so the list's pass is 0 and the entry holds -1. Being one
    // behind the current pass is what keeps a fresh entry from looking already visited.
    EXPECT_EQ(Entrada(1)->pasada, lista.DarPasada() - 1) << "a new entry is not yet handled";
    // Removing the middle id leaves a gap: ids 0 and 2 remain, and the next zone must take 3, not
    // the free 1 and not the element count 2.
    lista.Borrar(1);
    EXPECT_EQ(Entrada(1), nullptr);
    EXPECT_EQ(lista.DarEntradas().DarNumElementos(), 2);
    TEntradaZona* entrada = nullptr;
    ASSERT_EQ(lista.AnyadirZonaRectangulo(P(0, 0), P(1, 1), false, &entrada), 0);
    EXPECT_EQ(entrada->zona->DarId(), 3);

    lista.Borrar(42);
    lista.Borrar(-1);
    EXPECT_EQ(lista.DarEntradas().DarNumElementos(), 3) << "an unknown id removes nothing";
}

TEST_F(ListaZonasTest, AddingAPolygonWithoutCornersAddsNothing) {
    // Starts as a real entry, so the null expected below proves that the failed call writes its
    // output.
    TEntradaZona* entrada = Entrada(0);
    EXPECT_EQ(lista.AnyadirZonaPoligono(0, kTriangulo, true, &entrada), 1);
    EXPECT_EQ(entrada, nullptr);
    EXPECT_EQ(lista.DarEntradas().DarNumElementos(), 3);
    // A refused zone uses up no id: the next one is still 3 after ids 0 to 2.
    EXPECT_EQ(lista.DarSiguienteId(), 3);
}

TEST_F(ListaZonasTest, ZonesAreFoundByNameWithoutRegardToCaseAndById) {
    EXPECT_EQ(lista.BuscarPorNombre("VADO"), Entrada(0));
    EXPECT_EQ(lista.BuscarPorNombre("bosque"), Entrada(1));
    EXPECT_EQ(lista.BuscarPorNombre("Colina"), Entrada(2));
    EXPECT_EQ(lista.BuscarPorNombre("Río"), nullptr);
    EXPECT_EQ(lista.BuscarPorId(7), nullptr);
    // -1 stands for no zone, both for a null entry and for an entry whose zone pointer is unset.
    // Real ids start at 0, so the two cannot be confused.
    EXPECT_EQ(CListaZonas::DarIdZona(nullptr), -1);
    TEntradaZona vacia;
    EXPECT_EQ(CListaZonas::DarIdZona(&vacia), -1);
}

TEST_F(ListaZonasTest, ATroopWalkingThroughAWatchedZoneMarksItsEnteringAndItsLeaving) {
    const uint8_t bit = 1u << 2;
    // One stop of the walk along z = 1, with the marks expected on the rectangle and the ids
    // expected in the troop's list after that stop.
    struct TPaso {
        float x;
        uint8_t entrados;
        uint8_t salidos;
        std::vector<int32_t> zonas;
    };
    const TPaso pasos[] = {
        {-5, 0, 0, {}},
        {2, bit, 0, {0}},     // enters the rectangle; the unwatched ellipse is not listed
        {5, 0, 0, {0}},       // stays inside: marked once only
        {9, 0, 0, {0}},
        {15, 0, bit, {}},     // leaves
        {21, 0, 0, {2}},      // enters the triangle (its own marks are checked below)
    };
    for (const TPaso& paso : pasos) {
        Mover(paso.x, 1);
        EXPECT_EQ(Entrada(0)->entrados, paso.entrados) << paso.x;
        EXPECT_EQ(Entrada(0)->salidos, paso.salidos) << paso.x;
        EXPECT_EQ(Entrada(1)->entrados, 0) << paso.x;
        EXPECT_EQ(IdsDeTropa(), paso.zonas) << paso.x;
        // Clearing after each stop makes the marks speak for that one move. Without it the
        // entering bit set at x = 2 would still be there at x = 5, where none is expected.
        lista.LimpiarMarcas();
    }
    // The troop entered the triangle at x = 21 and that mark was cleared in the loop. A second
    // stop inside it is a stay, so no new mark may appear.
    Mover(22, 1);
    EXPECT_EQ(Entrada(2)->entrados, 0);
}

TEST_F(ListaZonasTest, TheMarksCollectCivilizationsUntilCleared) {
    CCivilizacion otra;
    otra.PonerIndice(0);
    CTropa ajena;
    ajena.PonerCivilizacion(&otra);
    ajena.PonerPosicion3D(CrearVector3(3, 0, 3));
    // Each troop needs its own list. Sharing one would make the second troop look as if it already
    // stood in the rectangle, and its entering would not be marked.
    CLista<TEntradaZona*> zonasAjena;
    lista.ActualizarTropa(ajena, nullptr, &zonasAjena);
    Mover(4, 4);
    // Civilization 0 gives bit 1 and civilization 2 gives bit 4, together 0x5: the second entering
    // adds to the byte and does not replace it.
    EXPECT_EQ(Entrada(0)->entrados, 0x5);
    lista.LimpiarMarcas();
    EXPECT_EQ(Entrada(0)->entrados, 0);
    EXPECT_EQ(Entrada(0)->salidos, 0);
}

TEST_F(ListaZonasTest, TroopsOutsideTheTrackingChangeNothing) {
    CTropa sinCivilizacion;
    // (3, 3) is inside the watched rectangle, so only the missing civilization keeps this troop
    // from entering.
    sinCivilizacion.PonerPosicion3D(CrearVector3(3, 0, 3));
    lista.ActualizarTropa(sinCivilizacion, nullptr, &zonasTropa);
    // The pass count is the witness here: it moves on with each tracked update, so a value still
    // at 0 shows that the troop was turned away before any zone was looked at.
    EXPECT_EQ(lista.DarPasada(), 0);

    TDefUnidad voladora;
    // The flying flag comes with the unit definition handed to the update, while the flag set
    // further down belongs to the troop itself. Either one is enough to leave the troop out.
    voladora.flags = FLAG_VOLADORA;
    Mover(3, 3, &voladora);
    EXPECT_EQ(lista.DarPasada(), 0);

    tropa.PonerFlags(FLAG_TROPA_FUERA_DE_ZONAS);
    Mover(3, 3);
    EXPECT_EQ(lista.DarPasada(), 0);
    EXPECT_EQ(Entrada(0)->entrados, 0);
    EXPECT_TRUE(IdsDeTropa().empty());
}

TEST_F(ListaZonasTest, CivilizationsBeyondEightEnterWithoutAMark) {
    // The marks are one byte, so indices 0 to 7 have a bit. 8 is the first above that range and -1
    // the first below; such a troop is still listed in the zone but leaves both marks at 0.
    for (int32_t indice : {8, -1}) {
        civilizacion.PonerIndice(indice);
        Mover(3, 3);
        EXPECT_EQ(Entrada(0)->entrados, 0) << indice;
        EXPECT_EQ(IdsDeTropa(), std::vector<int32_t>{0}) << indice;
        // Walking out checks the leaving mark and also empties the troop's list, so the next index
        // starts with a true entering again.
        Mover(30, 30);
        EXPECT_EQ(Entrada(0)->salidos, 0) << indice;
    }
}

TEST_F(ListaZonasTest, AZoneRemovedUnderATroopOnlyLeavesItsList) {
    Mover(3, 3);
    ASSERT_EQ(IdsDeTropa(), std::vector<int32_t>{0});
    // The zone goes while the troop's list holds its entry, so the next move has to deal with a
    // zone that can no longer be left in the usual way.
    lista.Borrar(0);
    Mover(30, 30);
    EXPECT_TRUE(IdsDeTropa().empty());
}

TEST_F(ListaZonasTest, DebugDrawingDrawsEveryZone) {
    CContextoGrabador contexto;
    lista.DibujarZonas(&contexto, nullptr);
    EXPECT_EQ(contexto.Contar(1, kColorZona), 1);
    EXPECT_EQ(contexto.Contar(2, kColorZona), 3);
}

TEST_F(ListaZonasTest, EndDestroysEveryZoneAndInitStartsAgain) {
    lista.End();
    EXPECT_FALSE(lista.EstaInicializada());
    EXPECT_EQ(lista.DarEntradas().DarNumElementos(), 0);
    lista.Init();
    TEntradaZona* entrada = nullptr;
    ASSERT_EQ(lista.AnyadirZonaElipse(P(0, 0), 1, 1, true, &entrada), 0);
    // The rule that ids are not reused holds between Init and End. After a new start the numbering
    // begins at 0 again, although 0 to 2 were given out before.
    EXPECT_EQ(entrada->zona->DarId(), 0);
}

// --- saved forms ---

class GuardadoListaZonasTest : public ListaZonasTest {
protected:
    // Both paths are removed even if a test wrote just one of them: std::remove only reports
    // failure for a file that does not exist.
    void TearDown() override {
        std::remove(ruta.c_str());
        std::remove(otra.c_str());
    }

    // The same Serializar call saves or loads depending on how the archive was opened, and its
    // error word is passed back: 0 for success, 1 in the failing cases below.
    int Pasar(const std::string& camino, bool escribir, CListaZonas* zonas) {
        return prueba::Pasar(camino, escribir,
                             [&](CArchivo* a) { return zonas->Serializar(a, &contexto); });
    }
    // Runs a reference saver in the direction; returns the error word.
    template <class FSaver>
    int PasarRef(const std::string& camino, bool escribir, FSaver saver) {
        return prueba::Pasar(camino, escribir, [&](CArchivo* a) {
            // The reference savers report through a pointer, so several of them called in a row
            // share this one word. It has to start at 0 to mean success.
            int resultado = 0;
            saver(a, &resultado);
            return resultado;
        });
    }

    const std::string ruta = prueba::RutaTemporal("zonas", "a.sav");
    const std::string otra = prueba::RutaTemporal("zonas", "b.sav");
    CContextoSerializacion contexto;
};

TEST_F(GuardadoListaZonasTest, TheListSavesLoadsAndSavesTheSameBytes) {
    Mover(3, 3);
    // With id 1 gone the list has two entries but its next id is 3, so the loaded value can only
    // be right if it was saved and not worked out from the count.
    lista.Borrar(1);
    ASSERT_EQ(Pasar(ruta, true, &lista), 0);

    // Deliberately not initialized: the load itself has to bring the list into its initialized
    // state.
    CListaZonas cargada;
    ASSERT_EQ(Pasar(ruta, false, &cargada), 0);
    EXPECT_TRUE(cargada.EstaInicializada());
    EXPECT_EQ(cargada.DarEntradas().DarNumElementos(), 2);
    EXPECT_EQ(cargada.DarPasada(), lista.DarPasada());
    EXPECT_EQ(cargada.DarSiguienteId(), 3);
    const TEntradaZona* vado = cargada.BuscarPorNombre("vado");
    ASSERT_NE(vado, nullptr);
    EXPECT_EQ(vado->zona->DarId(), 0);
    EXPECT_EQ(vado->entrados, 1u << 2);
    EXPECT_EQ(vado->vigilada, 1);
    ASSERT_NE(cargada.BuscarPorId(2), nullptr);
    EXPECT_TRUE(cargada.BuscarPorId(2)->zona->Contiene(P(21, 1)));

    // Saving the loaded list again and comparing bytes also catches a field that the load dropped
    // and that no check above asks for.
    ASSERT_EQ(Pasar(otra, true, &cargada), 0);
    EXPECT_EQ(prueba::Leer(otra), prueba::Leer(ruta));
}

// A save may hold any pass count: at the ends of its range the passes wrap and a troop still
// enters a zone added after the load.
TEST_F(GuardadoListaZonasTest, APassCountAtTheEndOfItsRangeWraps) {
    ASSERT_EQ(Pasar(ruta, true, &lista), 0);
    prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    ASSERT_GE(bytes.size(), 8u);
    const int32_t ultima = std::numeric_limits<int32_t>::max();
    // The file ends with the list's pass and then its next id, four bytes each, so the pass starts
    // eight bytes before the end.
    std::memcpy(&bytes[bytes.size() - 8], &ultima, 4);
    prueba::Escribir(otra, bytes);
    CListaZonas cargada;
    ASSERT_EQ(Pasar(otra, false, &cargada), 0);
    CLista<TEntradaZona*> zonas;
    // (40, 40) is outside all three loaded zones, so this first update does nothing but move the
    // pass on from the largest value to the smallest.
    tropa.PonerPosicion3D(CrearVector3(40, 0, 40));
    cargada.ActualizarTropa(tropa, nullptr, &zonas);
    EXPECT_EQ(cargada.DarPasada(), std::numeric_limits<int32_t>::min());
    TEntradaZona* nueva = nullptr;
    ASSERT_EQ(cargada.AnyadirZonaRectangulo(P(38, 38), P(42, 42), true, &nueva), 0);
    // A new entry gets the current pass minus one, and one below the smallest value wraps to the
    // largest. It still differs from the current pass, which is why the next update lets the troop
    // enter.
    EXPECT_EQ(nueva->pasada, ultima);
    cargada.ActualizarTropa(tropa, nullptr, &zonas);
    EXPECT_EQ(nueva->entrados, 1u << 2);
}

TEST_F(GuardadoListaZonasTest, AnEntryWithoutAZoneIsSavedAsAbsent) {
    CListaZonas sola;
    sola.Init();
    // Put straight into the entries and not through one of the zone-adding calls, so no id is
    // taken and the saved next id stays 0.
    auto* vacia = new TEntradaZona;
    vacia->salidos = 3;
    ASSERT_NE(sola.DarEntradas().Anyadir(vacia), nullptr);
    ASSERT_EQ(Pasar(ruta, true, &sola), 0);
    prueba::TBytesArchivo esperados;
    prueba::Anyadir32(&esperados, 1);              // count
    // After the absent flag no shape or name follows. The entry's own fields come next even so,
    // which lets the left marks of 3 survive without a zone.
    esperados.insert(esperados.end(), {0, 0, 3});  // absent, entered, left
    prueba::Anyadir32(&esperados, 0);              // pass
    esperados.push_back(0);                        // watched
    prueba::Anyadir32(&esperados, 0);              // list pass
    prueba::Anyadir32(&esperados, 0);              // next id
    EXPECT_EQ(prueba::Leer(ruta), esperados);
    // Loaded into the list that already holds three zones: a count of 1 afterwards shows that a
    // load replaces the contents and does not add to them.
    ASSERT_EQ(Pasar(ruta, false, &lista), 0);
    ASSERT_EQ(lista.DarEntradas().DarNumElementos(), 1);
    EXPECT_EQ(lista.DarEntradas().DarCabeza()->elemento->zona, nullptr);
    EXPECT_EQ(lista.DarEntradas().DarCabeza()->elemento->salidos, 3);
}

TEST_F(GuardadoListaZonasTest, BadSavedListsFailTheLoad) {
    ASSERT_EQ(Pasar(ruta, true, &lista), 0);
    const prueba::TBytesArchivo bueno = prueba::Leer(ruta);
    struct TCaso {
        const char* caso;
        prueba::TBytesArchivo bytes;
    };
    prueba::TBytesArchivo cuentaEnorme;
    prueba::Anyadir32(&cuentaEnorme, 0x7FFFFFFF);
    prueba::TBytesArchivo cuentaNegativa;
    prueba::Anyadir32(&cuentaNegativa, 0xFFFFFFFF);
    prueba::TBytesArchivo tipoDesconocido;
    prueba::Anyadir32(&tipoDesconocido, 1);
    tipoDesconocido.push_back(1);
    prueba::Anyadir32(&tipoDesconocido, 3);
    // The 16 zero bytes give the reader something to go on with, so the failure comes from the
    // shape number 3 and not from the file ending right behind it.
    tipoDesconocido.resize(tipoDesconocido.size() + 16);
    // The two cuts are counted from the end. Eight bytes are the list's pass and next id; the last
    // entry's marks, pass and watched byte take seven more, so a cut of 20 reaches five bytes into
    // the last zone.
    const TCaso casos[] = {
        {"count beyond the file", cuentaEnorme},
        {"negative count", cuentaNegativa},
        {"unknown shape", tipoDesconocido},
        {"cut in the last zone", prueba::TBytesArchivo(bueno.begin(), bueno.end() - 20)},
        {"cut before the list's pass", prueba::TBytesArchivo(bueno.begin(), bueno.end() - 8)},
        {"empty", {}},
    };
    for (const TCaso& c : casos) {
        prueba::Escribir(ruta, c.bytes);
        CListaZonas cargada;
        EXPECT_EQ(Pasar(ruta, false, &cargada), 1) << c.caso;
        // Entries read before the fault may remain in the list, so the check sets only an upper
        // bound: never more than the three of the good save.
        EXPECT_LE(cargada.DarEntradas().DarNumElementos(), 3) << c.caso;
    }
}

TEST_F(GuardadoListaZonasTest, ZoneReferencesResolveByIdInTheList) {
    CZona* zona = Entrada(2)->zona;
    CZona* ninguna = nullptr;
    TEntradaZona* entrada = Entrada(0);
    ASSERT_EQ(PasarRef(ruta, true,
                       [&](CArchivo* a, int* r) {
                           SerializarRefZona(a, &contexto, r, &zona, &lista);
                           SerializarRefZona(a, &contexto, r, &ninguna, &lista);
                           SerializarRefEntradaZona(a, &contexto, r, &entrada, &lista);
                       }),
              0);
    CZona* zonaLeida = nullptr;
    // Starts as a real zone, so that the load has to write the null itself and cannot pass by
    // leaving the variable alone.
    CZona* ningunaLeida = Entrada(1)->zona;
    TEntradaZona* entradaLeida = nullptr;
    ASSERT_EQ(PasarRef(ruta, false,
                       [&](CArchivo* a, int* r) {
                           SerializarRefZona(a, &contexto, r, &zonaLeida, &lista);
                           SerializarRefZona(a, &contexto, r, &ningunaLeida, &lista);
                           SerializarRefEntradaZona(a, &contexto, r, &entradaLeida, &lista);
                       }),
              0);
    // Compares pointers, not contents: the load finds the existing zone in the list and makes no
    // second one.
    EXPECT_EQ(zonaLeida, zona);
    EXPECT_EQ(ningunaLeida, nullptr) << "an absent reference loads as none";
    EXPECT_EQ(entradaLeida, Entrada(0));

    lista.Borrar(2);
    // Set to a non-null value again, so that the null expected after the failure shows the load
    // cleared it. Only the first of the three saved references is read this time.
    zonaLeida = zona;
    EXPECT_EQ(PasarRef(ruta, false,
                       [&](CArchivo* a, int* r) {
                           SerializarRefZona(a, &contexto, r, &zonaLeida, &lista);
                       }),
              1);
    EXPECT_EQ(zonaLeida, nullptr) << "a missing zone fails and leaves none";
}

TEST_F(GuardadoListaZonasTest, ListsOfZoneReferencesRoundTripAndMissingZonesFail) {
    CLista<CZona*> zonas;
    // Added as 2 and then 0, against the order of the ids, so the head and tail checks below prove
    // that the saved order is kept.
    ASSERT_NE(zonas.Anyadir(Entrada(2)->zona), nullptr);
    ASSERT_NE(zonas.Anyadir(Entrada(0)->zona), nullptr);
    // Three moves that go in, across and back, leaving just the rectangle in the troop's list.
    // That is the single entry expected after loading.
    Mover(3, 3);
    Mover(22, 1);  // the triangle, having left the rectangle
    Mover(4, 4);
    ASSERT_EQ(PasarRef(ruta, true,
                       [&](CArchivo* a, int* r) {
                           SerializarListaRefZonas(a, &contexto, r, &zonas, &lista);
                           SerializarListaEntradasZona(a, &contexto, r, &zonasTropa, &lista);
                       }),
              0);
    CLista<CZona*> zonasLeidas;
    CLista<TEntradaZona*> entradasLeidas;
    ASSERT_EQ(PasarRef(ruta, false,
                       [&](CArchivo* a, int* r) {
                           SerializarListaRefZonas(a, &contexto, r, &zonasLeidas, &lista);
                           SerializarListaEntradasZona(a, &contexto, r, &entradasLeidas, &lista);
                       }),
              0);
    ASSERT_EQ(zonasLeidas.DarNumElementos(), 2);
    EXPECT_EQ(zonasLeidas.DarCabeza()->elemento, Entrada(2)->zona);
    EXPECT_EQ(zonasLeidas.DarCola()->elemento, Entrada(0)->zona);
    ASSERT_EQ(entradasLeidas.DarNumElementos(), 1);
    EXPECT_EQ(entradasLeidas.DarCabeza()->elemento, Entrada(0));

    lista.Borrar(0);
    EXPECT_EQ(PasarRef(ruta, false,
                       [&](CArchivo* a, int* r) {
                           SerializarListaRefZonas(a, &contexto, r, &zonasLeidas, &lista);
                       }),
              1);
    // The target held two zones from the load before. Ending with 1, the zone 2 that still
    // resolves, shows that the list is emptied first and that the unknown id 0 is skipped.
    EXPECT_EQ(zonasLeidas.DarNumElementos(), 1) << "the missing zone adds no entry";

    prueba::TBytesArchivo cuentaEnorme;
    // The file holds this count and nothing behind it. The load must fail on it, and the one entry
    // read earlier must be gone as well.
    prueba::Anyadir32(&cuentaEnorme, 0x40000000);
    prueba::Escribir(ruta, cuentaEnorme);
    EXPECT_EQ(PasarRef(ruta, false,
                       [&](CArchivo* a, int* r) {
                           SerializarListaEntradasZona(a, &contexto, r, &entradasLeidas, &lista);
                       }),
              1);
    EXPECT_EQ(entradasLeidas.DarNumElementos(), 0);
}

}  // namespace
