// The AI records of a map's villages: the AI data file read whole or not at all, the villages it
// lacks analysed in the map's order, the lookups, and the records' save with their regions.
#include "ai/analysis/DatosIAMapa.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/AnalisisPueblo.h"
#include "base/SistemaFicheros.h"
#include "map/PlanificadorRegiones.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "../tools/EscritorDatosIA.h"
#include "world/ContextoSerializacion.h"

namespace {

namespace fs = std::filesystem;
using escenario_muestra::BytesDatosIA;
using escenario_muestra::TPuebloIAEscrito;
using TRegistros = std::vector<TPuebloIAEscrito>;

// Loads AI records for a world of three villages and compares them with the values written to disk
// or with a fresh run of the village analysis. The bytes go under a data root of the test's own,
// Init reads them through a path relative to that root, and villages without a record are
// analysed. The fixture keeps the village handles in the map's order, so the expected list orders
// are written as indices into them. The save tests build on the same fixture, adding a
// serialisation context and a region planner to pass the records through an archive and back.
constexpr const char* kFichero = "Mapas/Prueba/prueba.ia";

// A record on the village's cell whose lists and values tell it apart from an analysed one.
TPuebloIAEscrito Registro(const TVector2D& pueblo, int32_t valor) {
    TPuebloIAEscrito registro;
    // The village position is cut down to whole numbers, so a village at (40, 30) gets the cell
    // {40, 30}.
    registro.casilla = {static_cast<int32_t>(pueblo.x), static_cast<int32_t>(pueblo.z)};
    registro.puntos[0] = {{3, 4}};
    // The two ends of the accepted cell range: 63 and 0 load, while 64 and -1 are refused in the
    // bad record test.
    registro.puntos[6] = {{63, 63}, {0, 0}};
    registro.ternas[0] = {{{1, 2}, {5, 6}, {3, 4}, 9}};
    registro.ternas[3] = {{{7, 8}, {9, 10}, {11, 12}, -1}};
    registro.valor1 = valor;
    // The opposite sign of valor1, so a reader that swapped the two values would be noticed.
    registro.valor2 = -valor;
    return registro;
}

std::vector<int32_t> Ids(const CDatosIAMapa& datos) {
    std::vector<int32_t> ids;
    for (const auto* nodo = datos.DarPueblos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        ids.push_back(nodo->elemento->idPueblo);
    }
    return ids;
}

// The accesses and the area the village analysis gives the village of the world with that id.
void EsperarAnalizado(CMundo* mundo, const TDatosIAPueblo& datos) {
    CPueblo* pueblo = nullptr;
    for (int i = 0; i < mundo->DarMapa().DarPueblos().DarNumElementos(); i++) {
        if (mundo->DarMapa().DarPueblos()[i]->DarHandle() == datos.idPueblo) {
            pueblo = static_cast<CPueblo*>(mundo->DarMapa().DarPueblos()[i]);
        }
    }
    // A fatal assertion leaves only this helper: the calling test runs on, though it is marked as
    // failed.
    ASSERT_NE(pueblo, nullptr);
    CAnalisisPueblo analisis;
    ASSERT_EQ(analisis.Init(mundo, &mundo->DarMapa(), &mundo->DarAlturasTerreno()), 0);
    // The analysis advances in steps, so its lists are compared only once it reports the final
    // state.
    while (analisis.DarEstado() != kEstadoFinAnalisisPueblo) {
        analisis.Avanzar(pueblo);
    }
    for (int i = 0; i < kNumListasTernasPueblo; i++) {
        EXPECT_EQ(datos.ternas[i], analisis.ternas[i]) << datos.idPueblo << " " << i;
    }
    EXPECT_EQ(datos.puntos[PUNTOS_AREA_PUEBLO], analisis.puntos[PUNTOS_AREA_PUEBLO]);
    // Two empty area lists would compare equal above, so the list must also hold something.
    EXPECT_FALSE(datos.puntos[PUNTOS_AREA_PUEBLO].empty()) << datos.idPueblo;
}

// The shared world of three villages over a data root of the test's own, where the AI data file
// is written.
class DatosIAMapaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data root is shared by the whole process, so the old one is kept before it is
        // replaced. The folder carries the test's name, which keeps the tests of this fixture from
        // reading each other's files.
        raizAnterior = DarRaizDatos();
        const char* nombre = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        raiz = prueba::RutaTemporal("datos_ia", nombre);
        fs::create_directories(raiz + "/Mapas/Prueba");
        PonerRaizDatos(raiz.c_str());
        ASSERT_EQ(prueba::PrepararMundoPueblos(&mundo), 0);
        for (int i = 0; i < 3; i++) {
            ids.push_back(mundo.DarMapa().DarPueblos()[i]->DarHandle());
        }
    }
    // The records go first because their region lists can point at leaves that belong to the
    // world's planners. The old data root is back in place before the folder is deleted.
    void TearDown() override {
        datos.End();
        mundo.Descargar();
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(raiz);
    }
    void Escribir(const std::vector<uint8_t>& bytes) const {
        // The same relative name is given to Init, which finds the file through the data root set
        // in SetUp.
        prueba::Escribir(raiz + "/" + kFichero, bytes);
    }
    void Escribir(const TRegistros& registros) const { Escribir(BytesDatosIA(registros).Bytes()); }
    // Every village analysed, in the map's order: what a file that counts as unread leaves.
    void EsperarTodosCalculados() {
        // The ids are compared as a whole list, so a missing, extra or misplaced record fails here
        // before the contents are looked at.
        EXPECT_EQ(Ids(datos), ids);
        for (const auto* nodo = datos.DarPueblos().DarCabeza(); nodo; nodo = nodo->siguiente) {
            EsperarAnalizado(&mundo, *nodo->elemento);
        }
    }

    std::string raizAnterior;
    std::string raiz;
    // Declared before the world and the records, so it is built before them and destroyed after
    // them; its list of message boxes shows whether the user was told anything.
    CEscritorioPrueba escritorio;
    CMundo mundo;
    // Village handles in the map's order, filled once in SetUp; a village added later is not in
    // it.
    std::vector<int32_t> ids;
    CDatosIAMapa datos;
};

TEST_F(DatosIAMapaTest, WithoutRecordsEveryVillageIsAnalysedInTheMapsOrder) {
    Escribir(TRegistros{});
    // An empty name and a file with zero records must give the same result. The object is not
    // ended between the two passes, so the second also shows that Init replaces the earlier
    // records: three ids are expected, not six.
    for (const char* fichero : {"", kFichero}) {
        SCOPED_TRACE(fichero);
        ASSERT_EQ(datos.Init(&mundo, fichero), 0);
        EXPECT_TRUE(datos.EstaInicializado());
        EsperarTodosCalculados();
    }
    // A null name is an error, unlike an empty one, and the records of the earlier Init are gone
    // afterwards.
    EXPECT_EQ(datos.Init(&mundo, nullptr), 1);
    EXPECT_EQ(datos.DarPueblos().DarNumElementos(), 0);
}

TEST_F(DatosIAMapaTest, RecordsOfTheFileComeFirstAndTheOthersAreAnalysed) {
    Escribir({Registro(prueba::kPosicionesPueblos[1], 7)});
    ASSERT_EQ(datos.Init(&mundo, kFichero), 0);
    // The record read from the file leads and the rest follow in the map's order, so a record for
    // the second village gives 1, 0, 2.
    EXPECT_EQ(Ids(datos), (std::vector<int32_t>{ids[1], ids[0], ids[2]}));
    const TDatosIAPueblo* leido = datos.DarDatosPueblo(ids[1]);
    ASSERT_NE(leido, nullptr);
    ASSERT_EQ(leido->puntos[6].size(), 2u);
    EXPECT_EQ(leido->puntos[6][0].x, 63);
    EXPECT_EQ(leido->puntos[6][1].y, 0);
    ASSERT_EQ(leido->ternas[3].size(), 1u);
    EXPECT_EQ(leido->ternas[3][0].x3, 11);
    EXPECT_EQ(leido->ternas[3][0].valor, -1);
    EXPECT_EQ(leido->valor1, 7);
    EXPECT_EQ(leido->valor2, -7);
    // Regions are not part of the data file's record, so one that was read has none.
    EXPECT_TRUE(leido->regiones.empty());
    EsperarAnalizado(&mundo, *datos.DarDatosPueblo(ids[0]));
}

// Written by hand, so the reader is not checked only against the writer it shares its layout
// with: one record on the second village, a point in list 2 and a triple in list 1.
TEST_F(DatosIAMapaTest, ReadsARecordWrittenByHand) {
    std::vector<uint8_t> registro;
    // The words are the cell (40, 30), seven point lists, four triple lists and the two values.
    // Each list is a count followed by its items: the third point list is 1, 5, 6 and the second
    // triple list is 1 followed by seven words. That makes 24 words, or 96 bytes.
    for (uint32_t valor : {40u, 30u, 0u, 0u, 1u, 5u, 6u, 0u, 0u, 0u, 0u, 0u, 1u, 1u, 2u, 3u, 4u,
                           5u, 6u, 0xFFFFFFF0u, 0u, 0u, 21u, 22u}) {
        prueba::Anyadir32(&registro, valor);
    }
    std::vector<uint8_t> fichero{1, 0, 0, 0, 254, 0};
    // The length counts its own four bytes and the two before it as well as the record: 96 + 6 =
    // 102.
    prueba::Anyadir32(&fichero, static_cast<uint32_t>(registro.size() + 6));
    fichero.insert(fichero.end(), registro.begin(), registro.end());
    Escribir(fichero);
    ASSERT_EQ(datos.Init(&mundo, kFichero), 0);
    const TDatosIAPueblo* leido = datos.DarDatosPueblo(ids[1]);
    ASSERT_NE(leido, nullptr);
    ASSERT_EQ(leido->puntos[2].size(), 1u);
    EXPECT_EQ(leido->puntos[2][0].x, 5);
    EXPECT_EQ(leido->puntos[2][0].y, 6);
    ASSERT_EQ(leido->ternas[1].size(), 1u);
    EXPECT_EQ(leido->ternas[1][0].x1, 1);
    EXPECT_EQ(leido->ternas[1][0].y3, 6);
    // The word 0xFFFFFFF0 read as a signed 32-bit number is -16.
    EXPECT_EQ(leido->ternas[1][0].valor, -16);
    EXPECT_EQ(leido->valor1, 21);
    EXPECT_EQ(leido->valor2, 22);
    EXPECT_EQ(datos.DarPueblos().DarCabeza()->elemento, leido);
}

// A file with one bad record counts as unread: its good records go too, every village is
// analysed, and nothing is shown to the user.
TEST_F(DatosIAMapaTest, AFileWithABadRecordCountsAsUnread) {
    const TVector2D& pueblo = prueba::kPosicionesPueblos[0];
    const TPuebloIAEscrito bueno = Registro(prueba::kPosicionesPueblos[2], 1);
    TPuebloIAEscrito lejos = Registro(pueblo, 1);
    lejos.casilla.x += 2;  // squared distance 5
    lejos.casilla.y += 1;
    TPuebloIAEscrito negativo = Registro(pueblo, 1);
    negativo.puntos[3] = {{4, -1}};
    TPuebloIAEscrito ternaFuera = Registro(pueblo, 1);
    // Only the second cell of the triple is out of range, so checking just the first would let it
    // through.
    ternaFuera.ternas[2] = {{{1, 1}, {64, 3}, {2, 2}, 0}};
    std::vector<uint8_t> cuentaEnorme = BytesDatosIA({bueno}).Bytes();
    // The count is stored low byte first, so changing its top byte turns 1 into 0x7F000001, over
    // two thousand million records and still positive as a signed number.
    cuentaEnorme[3] = 0x7F;
    std::vector<uint8_t> cortado = BytesDatosIA({bueno}).Bytes();
    cortado.pop_back();
    // In the first three cases the good record stands before the bad one, so it has already been
    // read when the fault is met and has to be dropped again.
    const struct {
        const char* caso;
        std::vector<uint8_t> bytes;
        const char* error;
    } casos[] = {
        {"two cells off in x, one in y", BytesDatosIA({bueno, lejos}).Bytes(),
         "En el fichero de datos IA aparece un pueblo -1 que no es un pueblo"},
        {"a negative cell", BytesDatosIA({bueno, negativo}).Bytes(),
         "En el fichero de datos IA aparece el punto (4, -1)"},
        {"a triple's cell at x = 64", BytesDatosIA({bueno, ternaFuera}).Bytes(),
         "En el fichero de datos IA aparece el punto (64, 3)"},
        {"a count far beyond the file", cuentaEnorme, ""},
        {"a chunk cut short", cortado, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Escribir(caso.bytes);
        // A bad file is not a failure of Init: it still returns 0 and falls back on the analysis.
        ASSERT_EQ(datos.Init(&mundo, kFichero), 0);
        EsperarTodosCalculados();
        // The same object serves every case, so the empty text expected in the last two also shows
        // that an earlier case's message does not linger.
        EXPECT_STREQ(datos.DarErrorLectura(), caso.error);
    }
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(DatosIAMapaTest, TwoRecordsOfOneVillageStayAndTheFirstIsGiven) {
    const TVector2D& pueblo = prueba::kPosicionesPueblos[0];
    Escribir({Registro(pueblo, 1), Registro(pueblo, 2)});
    ASSERT_EQ(datos.Init(&mundo, kFichero), 0);
    // Records are not merged by village: both stay in file order, and the village is not analysed
    // a third time.
    EXPECT_EQ(Ids(datos), (std::vector<int32_t>{ids[0], ids[0], ids[1], ids[2]}));
    EXPECT_EQ(datos.DarDatosPueblo(ids[0])->valor1, 1);
}

TEST_F(DatosIAMapaTest, AVillageMadeAfterTheLoadHasNoRecord) {
    ASSERT_EQ(datos.Init(&mundo, ""), 0);
    CPueblo* nuevo = prueba::AnyadirPueblo(&mundo, CrearVector2D(60.0f, 60.0f));
    ASSERT_NE(nuevo, nullptr);
    // The lookup searches only the records made by Init and answers null for an unknown id; it
    // does not analyse the new village on demand.
    EXPECT_EQ(datos.DarDatosPueblo(nuevo->DarHandle()), nullptr);
    EXPECT_EQ(datos.DarDatosPueblo(-1), nullptr);
}

// Records saved with the regions of a movement class: the planner's leaves come back as the same
// leaves, and the second save matches the first byte for byte.
class RegionesDatosIATest : public DatosIAMapaTest {
protected:
    void SetUp() override {
        DatosIAMapaTest::SetUp();
        contexto.PonerMundo(&mundo);
        Escribir({Registro(prueba::kPosicionesPueblos[2], 3)});
        ASSERT_EQ(datos.Init(&mundo, kFichero), 0);
        clase = kClasesPlanificadores[0];
        planificador = mundo.DarGestorCaminos().BuscarPlanificadorClase(clase);
        ASSERT_NE(planificador, nullptr);
        // The file holds only the third village, so the order is 2, 0, 1 and the tail is the
        // analysed record of the second village.
        TDatosIAPueblo* calculado = datos.DarPueblos().DarCola()->elemento;
        // In place of the regions the analysis found, one class with an empty slot.
        calculado->regiones = {{clase, {planificador->DarRegion(10, 12), nullptr,
                                        planificador->DarRegion(63, 0)}}};
    }
    int Pasar(const std::string& ruta, bool escribir, CDatosIAMapa* objeto) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            // Each pass works on its own copy, so nothing a save changes in the context reaches
            // the load that follows.
            CContextoSerializacion copia = contexto;
            return objeto->Serializar(archivo, &copia);
        });
    }
    std::string Ruta(const char* nombre) const { return raiz + "/" + nombre; }

    CContextoSerializacion contexto;
    TClaseMovimiento clase;
    // Borrowed from the world's path manager, so it is valid only while the world is loaded.
    CPlanificadorRegiones* planificador = nullptr;
};

TEST_F(RegionesDatosIATest, SaveLoadSaveGivesTheSameBytesAndLeaves) {
    ASSERT_EQ(Pasar(Ruta("a.sav"), true, &datos), 0);
    CDatosIAMapa cargados;
    ASSERT_EQ(Pasar(Ruta("a.sav"), false, &cargados), 0);
    EXPECT_TRUE(cargados.EstaInicializado());
    EXPECT_EQ(Ids(cargados), Ids(datos));
    const TDatosIAPueblo* leido = cargados.DarDatosPueblo(ids[1]);
    ASSERT_NE(leido, nullptr);
    ASSERT_EQ(leido->regiones.size(), 1u);
    // The pointers themselves are compared: the load must find the planner's existing leaves, not
    // build equal ones, and keep the empty slot in its place.
    EXPECT_EQ(leido->regiones[0].regiones,
              (std::vector<TNodoRegion*>{planificador->DarRegion(10, 12), nullptr,
                                         planificador->DarRegion(63, 0)}));
    EXPECT_EQ(cargados.DarDatosPueblo(ids[2])->valor2, -3);
    ASSERT_EQ(Pasar(Ruta("b.sav"), true, &cargados), 0);
    EXPECT_EQ(prueba::Leer(Ruta("a.sav")), prueba::Leer(Ruta("b.sav")));
}

TEST_F(RegionesDatosIATest, ALoadFailsOnARegionOrClassItCannotFind) {
    // This region belongs to no planner. The save accepts it, but the load looks for a leaf of the
    // class there, finds none and fails.
    TNodoRegion fuera;
    fuera.x0 = 70;
    fuera.y1 = 3;
    // Its region list is left empty, so the failure can come only from the class.
    TClaseMovimiento sinPlanificador{0x7, 0x1, 2};
    const struct {
        const char* caso;
        TRegionesClase regiones;
    } casos[] = {
        {"a cell no region of its class holds", {clase, {&fuera}}},
        {"a class without a planner", {sinPlanificador, {}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        datos.DarPueblos().DarCola()->elemento->regiones = {caso.regiones};
        ASSERT_EQ(Pasar(Ruta("a.sav"), true, &datos), 0);
        CDatosIAMapa cargados;
        EXPECT_EQ(Pasar(Ruta("a.sav"), false, &cargados), 1);
    }
}

TEST_F(RegionesDatosIATest, ACountBeyondTheSaveAllocatesNothingAndFails) {
    ASSERT_EQ(Pasar(Ruta("a.sav"), true, &datos), 0);
    std::vector<uint8_t> bytes = prueba::Leer(Ruta("a.sav"));
    // The first record's first triple count, after the record count and the village id.
    bytes[8] = 0xFF;
    bytes[9] = 0xFF;
    bytes[10] = 0xFF;
    bytes[11] = 0x0F;
    prueba::Escribir(Ruta("a.sav"), bytes);
    CDatosIAMapa cargados;
    EXPECT_EQ(Pasar(Ruta("a.sav"), false, &cargados), 1);
}

}  // namespace
