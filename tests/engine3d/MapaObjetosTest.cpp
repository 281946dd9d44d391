// The object map's load into static records and fixed objects, and the grid built over them.
#include <gtest/gtest.h>

#include "engine3d/models/Modelo.h"
#include "engine3d/scenery/RejillaObjetosEstaticos.h"
#include "tests/engine3d/EscenarioObjetosPrueba.h"

namespace {

using mapa_objetos_muestra::Caja;
using mapa_objetos_muestra::TEntradaMapaObjetos;
using prueba::EscenarioObjetosPrueba;

// The tests write a map file and its models through the base fixture, load them into `escenario`,
// then read back records, fixed objects and grid.
class MapaObjetosTest : public EscenarioObjetosPrueba {
protected:
    // A flat box model from -ancho/2 to ancho/2 along x and z, its sphere of that radius.
    void EscribirCaja(const char* nombre, float ancho, float radio = 0.0f) {
        pba::TModeloPBA modelo = mapa_objetos_muestra::Modelo(
            nombre, {mapa_objetos_muestra::Submalla({Caja(-ancho / 2, 0, -ancho / 2, ancho / 2,
                                                          0.2f, ancho / 2)},
                                                    0xFFFFFFFF, 0, 0)});
        // The file holds the square of the radius and the load takes its root, so a sphere of 3 is
        // written as 9. With zero the radius that `Modelo` gave stays.
        if (radio > 0.0f) {
            modelo.objetos[0].radio = radio * radio;
        }
        EscribirModelo(nombre, modelo);
    }
    // Cells lie row by row, so column 1 of row 1 in a grid 13 wide is cell 14. The search compares
    // addresses, so `objeto` must come from the map loaded now. The column must be below
    // `r.columnas`: a larger one would read a cell of the next row.
    bool EnCelda(uint32_t columna, uint32_t fila, const TObjetoEstatico* objeto) const {
        const TRejillaObjetos& r = escenario.DarRejilla();
        const auto& lista = r.celdas[fila * r.columnas + columna].estaticos;
        return std::find(lista.begin(), lista.end(), objeto) != lista.end();
    }
};

// Three entries, two records: the `kFijo` one becomes a fixed object and takes no place in the
// record list, so "arbol", third here, is record 1. The last field of an entry is its sway.
const std::vector<TEntradaMapaObjetos> kEntradas = {
    {0, "roca", 7, 0, 7, 0.5f, 0.0f},
    {mapa_objetos_muestra::kFijo | mapa_objetos_muestra::kSinSombra, "arbusto", 20, 0, 20, 0, 0},
    {mapa_objetos_muestra::kSinSombra, "arbol", 11, 1, 53, 0, 0},
};

TEST_F(MapaObjetosTest, FilesWithoutHeaderOrOfEitherVersionLoadTheSameEntries) {
    ASSERT_EQ(CargarTerreno(), 0);
    for (int32_t version : {-1, 0, 1}) {
        SCOPED_TRACE(version);
        // Each pass starts from a scene ended and set up again, so nothing of the previous
        // version's load can satisfy the checks. The terrain goes with it and has to be loaded
        // again before the map.
        escenario.End();
        ASSERT_EQ(escenario.Init(&pantalla.display, 66, false), 0);
        ASSERT_EQ(CargarTerreno(), 0);
        ASSERT_EQ(CargarMapa(kEntradas, version), 0);
        ASSERT_EQ(escenario.DarNumObjetosEstaticos(), 2);
        EXPECT_EQ(NumFijos(), 1);
        const TObjetoEstatico* roca = escenario.DarObjetoEstatico(0);
        EXPECT_FLOAT_EQ(roca->matriz.m[12], 7.0f);
        EXPECT_FLOAT_EQ(roca->matriz.m[14], 7.0f);
        EXPECT_EQ(roca->flags, 0u);
        EXPECT_EQ(escenario.DarObjetoEstatico(1)->flags, kEstaticoSinSombra);
        const CObjetoGrafico* fijo = escenario.DarRegistro().DarFijos().front();
        // The bush's entry carries `kSinSombra` beside `kFijo`; on a fixed object that shows as -1
        // in both shadow kinds, not as a record flag.
        EXPECT_EQ(fijo->DarTipoSombra(), -1);
        EXPECT_EQ(fijo->DarSegundoTipoSombra(), -1);
        EXPECT_EQ(fijo->DarInstancia().DarTipoObjeto(), kMallaFija);
        EXPECT_TRUE(escritorio.cajas.empty());
    }
}

TEST_F(MapaObjetosTest, ASwayComesOnlyWithVersionOne) {
    const std::vector<TEntradaMapaObjetos> entradas = {{0, "roca", 7, 0, 7, 0, 0.75f}};
    ASSERT_EQ(CargarMapa(entradas, 1), 0);
    EXPECT_FLOAT_EQ(escenario.DarObjetoEstatico(0)->balanceo, 0.75f);
    // The same entry is written without its sway. Record 0 now reads 0, which also shows that a
    // second load replaces the records: had it appended, record 0 would still hold 0.75.
    ASSERT_EQ(CargarMapa(entradas, 0), 0);
    EXPECT_FLOAT_EQ(escenario.DarObjetoEstatico(0)->balanceo, 0.0f);
}

TEST_F(MapaObjetosTest, AModelWhoseFirstMeshIsNotRigidGivesNoRecordAndNoError) {
    pba::TModeloPBA modelo;
    modelo.nombre = "bandera";
    modelo.materiales = modelos_muestra::Materiales();
    pba::TObjetoPBA animado;
    // The only mesh is vertex-animated. The file itself is well formed, so the entry is passed
    // over and the map load still gives 0, unlike a model that cannot be found.
    animado.tipo = kMallaAnimada;
    animado.nombre = "tela";
    pba::TSubmallaPBA s;
    s.numVertices = 3;
    s.indices = {0, 1, 2};
    animado.submallas.push_back(s);
    animado.vertices = {{0, 0, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                        {1, 0, 0, 0, 0, -1, 0xFFFFFFFF, 1, 0},
                        {0, 1, 0, 0, 0, -1, 0xFFFFFFFF, 0, 1}};
    modelo.objetos.push_back(animado);
    EscribirModelo("bandera", modelo);
    EXPECT_EQ(CargarMapa({{0, "bandera", 5, 0, 5, 0, 0}}), 0);
    EXPECT_EQ(escenario.DarNumObjetosEstaticos(), 0);
    EXPECT_EQ(NumFijos(), 0);
}

TEST_F(MapaObjetosTest, NoEntriesGiveNoRecordsAndAnEmptyGrid) {
    ASSERT_EQ(CargarTerreno(), 0);
    ASSERT_EQ(CargarMapa({}), 0);
    EXPECT_EQ(escenario.DarNumObjetosEstaticos(), 0);
    const TRejillaObjetos& r = escenario.DarRejilla();
    // The grid is built even with nothing to file in it. The cells in these tests fit a side of 5
    // units, and 13 of them cover the map's 64 units, the last one only in part.
    EXPECT_EQ(r.columnas, 13u);
    EXPECT_EQ(r.filas, 13u);
    ASSERT_EQ(r.celdas.size(), 169u);
    for (const TCeldaRejilla& celda : r.celdas) {
        EXPECT_TRUE(celda.estaticos.empty());
    }
}

TEST_F(MapaObjetosTest, AFailingMiddleEntryGivesOneAndKeepsTheOthersInTheGrid) {
    ASSERT_EQ(CargarTerreno(), 0);
    // The 1 reports that some entry failed, not that the map is empty: the load goes on past
    // "no_existe", and "pozo" becomes record 1 with no gap left for the missing one.
    EXPECT_EQ(CargarMapa({{0, "roca", 7, 0, 7, 0, 0},
                          {0, "no_existe", 9, 0, 9, 0, 0},
                          {0, "pozo", 30, 0, 30, 0, 0}}),
              1);
    ASSERT_EQ(escenario.DarNumObjetosEstaticos(), 2);
    // With cells of 5 units, 7 falls in cell 1 and 30 in cell 6.
    EXPECT_TRUE(EnCelda(1, 1, escenario.DarObjetoEstatico(0)));
    EXPECT_TRUE(EnCelda(6, 6, escenario.DarObjetoEstatico(1)));
}

TEST_F(MapaObjetosTest, ACutFileOrACountItCannotHoldIsRefusedBeforeAnythingLoads) {
    auto completo = mapa_objetos_muestra::BytesMapaObjetos({{0, "roca", 7, 0, 7, 0, 0}}, 1);
    auto cortado = completo;
    cortado.resize(cortado.size() - 5);
    auto enorme = completo;
    // Bytes 4 to 7 hold the entry count, low byte first. These values make it 0x7FFFFFFF, far more
    // entries than the file has bytes for; 0xFF in the top byte alone makes it negative.
    enorme[4] = enorme[5] = enorme[6] = 0xFF;
    enorme[7] = 0x7F;
    auto negativo = completo;
    negativo[7] = 0xFF;
    for (const auto& bytes : {cortado, enorme, negativo}) {
        EscribirBytes("mal.mob", bytes);
        EXPECT_EQ(escenario.CargarMapaObjetos("mal.mob"), 1);
        EXPECT_EQ(escenario.DarNumObjetosEstaticos(), 0);
        // An empty model cache shows that the refusal came before the first entry's model was
        // read, even though that entry is whole in two of the three files.
        EXPECT_EQ(escenario.DarCacheModelos().DarNumModelos(), 0);
    }
    EXPECT_EQ(escenario.CargarMapaObjetos("no_existe.mob"), 1);
}

TEST_F(MapaObjetosTest, ARecordIsFiledInEveryGridCellItsSphereReaches) {
    ASSERT_EQ(CargarTerreno(), 0);
    // The box is 1 wide but its sphere has radius 3, so the grid cells and the map cells below
    // must come out different.
    EscribirCaja("disco", 1.0f, 3.0f);
    ASSERT_EQ(CargarMapa({{0, "disco", 7, 0, 7, 0, 0}}), 0);
    const TObjetoEstatico* disco = escenario.DarObjetoEstatico(0);
    for (uint32_t fila = 0; fila < 4; fila++) {
        for (uint32_t columna = 0; columna < 4; columna++) {
            // Around 7 the sphere spans 4 to 10 on both axes, which touches grid cells 0, 1 and 2;
            // 10 is the first point of cell 2 and counts. The square extent decides: cell (2, 2)
            // holds the record although its nearest corner lies about 4.2 from the centre.
            EXPECT_EQ(EnCelda(columna, fila, disco), columna <= 2 && fila <= 2)
                << columna << ", " << fila;
        }
    }
    // Its own vertices cover one map cell.
    EXPECT_EQ(disco->celdaX, 6);
    EXPECT_EQ(disco->celdaZ, 6);
    // From 6.5 to 7.5 the box touches map cells 6 and 7, hence a start of 6 and a width of 2.
    EXPECT_EQ(disco->celdasAncho, 2);
    EXPECT_EQ(disco->celdasFondo, 2);
}

TEST_F(MapaObjetosTest, ARecordAtTheMapsEdgeKeepsItsInMapCells) {
    ASSERT_EQ(CargarTerreno(), 0);
    EscribirCaja("losa", 3.0f);
    ASSERT_EQ(CargarMapa({{0, "losa", 63, 0, 10, 0, 0}, {0, "losa", -20, 0, 10, 0, 0}}), 0);
    const TObjetoEstatico* borde = escenario.DarObjetoEstatico(0);
    // The slab spans 61.5 to 64.5. Of the cells it touches, 61 to 63 are on the map and the one
    // past the edge is cut off, leaving 3.
    EXPECT_EQ(borde->celdaX, 61);
    EXPECT_EQ(borde->celdasAncho, 3);
    const TObjetoEstatico* fuera = escenario.DarObjetoEstatico(1);
    // A record wholly off the map is still created and the load still gives 0. It is marked by a
    // start of -1 with a width of 0, so code that walks its cells has none to visit.
    EXPECT_EQ(fuera->celdaX, -1);
    EXPECT_EQ(fuera->celdasAncho, 0);
}

TEST_F(MapaObjetosTest, AGraphicObjectCoversWholeCellsOfItsBoxAndAFractionCountsAsOneMore) {
    ASSERT_EQ(CargarTerreno(), 0);
    struct TCaso {
        float ancho, x;
        int32_t columna, columnas;
    };
    // The count comes from the box's width, not from the cells it touches. From 2.5 to 4.5 the box
    // touches three columns but counts 2; from 2.5 to 4.6 its width of 2.1 counts as 3. Off the
    // map gives -1 and 0, as for records.
    const TCaso casos[] = {{2.0f, 3.5f, 2, 2}, {2.1f, 3.55f, 2, 3}, {2.0f, -50.0f, -1, 0}};
    int32_t n = 0;
    for (const TCaso& caso : casos) {
        const std::string nombre = "caja" + std::to_string(n++);
        EscribirCaja(nombre.c_str(), caso.ancho);
        int32_t id = -1;
        ASSERT_EQ(escenario.CrearObjetoGrafico(".\\OBJMAPA\\", nombre.c_str(), &id, 0, nullptr), 0);
        CObjetoGrafico* objeto = escenario.DarObjetoGrafico(id);
        objeto->PonerTransformacion(TCuaternion{}, CrearVector3(caso.x, 0, 10));
        // The cells depend on the position, so they are worked out after the transform is set.
        CalcularCeldasObjeto(&escenario, objeto);
        int32_t x = 0, z = 0, ancho = 0, fondo = 0;
        objeto->DarCeldas(&x, &z, &ancho, &fondo);
        EXPECT_EQ(x, caso.columna) << nombre;
        EXPECT_EQ(ancho, caso.columnas) << nombre;
    }
}

}  // namespace
