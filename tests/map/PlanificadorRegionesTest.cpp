// The region quadtree: how the map is cut into leaves, how leaves are linked directly and through
// gates, that a build leaves the map as it found it, and the save form.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/EstructurasMapa.h"
#include "map/GestorCaminos.h"
#include "map/PlanificadorRegiones.h"
#include "structures/Andamio.h"
#include "structures/Puente.h"
#include "structures/Puerta.h"
#include "tests/map/CaminosPrueba.h"
#include "tests/map/EstructurasPrueba.h"

namespace {

// Builds region planners over small maps, most of them drawn as text, and checks the leaves, links
// and tags they get. A test loads a map, calls Construir and reads the result through DarRegion or
// the leaf gathering helpers; a flood fill gives a second opinion on what a leaf joins. The save
// tests pass a planner through fichero, sometimes change the bytes, and load them into a fresh
// planner, for which contexto must first be given the world. The builds and the counting helpers
// share kClaseComun, so both judge a cell by the same masks.
constexpr TClaseMovimiento kClaseComun{0x1080C1, 0x904, 0};

// Every leaf below the node.
void ReunirHojas(TNodoRegion* nodo, std::vector<TNodoRegion*>* hojas) {
    if (nodo->EsHoja()) {
        hojas->push_back(nodo);
        return;
    }
    // Children are visited in array order, so the order of the leaves depends on the tree alone.
    // The expected width lists and the leaf by leaf comparison after a load count on that.
    for (TNodoRegion* hijo : nodo->hijos) {
        ReunirHojas(hijo, hojas);
    }
}

// Leaves whose region is null are dropped, so callers can read hoja->region without a test. The
// planner must already be built, since the walk starts by asking the root whether it is a leaf.
std::vector<TNodoRegion*> HojasConRegion(const CPlanificadorRegiones& planificador) {
    std::vector<TNodoRegion*> hojas;
    ReunirHojas(planificador.DarRaiz(), &hojas);
    std::vector<TNodoRegion*> conRegion;
    for (TNodoRegion* hoja : hojas) {
        if (hoja->region) {
            conRegion.push_back(hoja);
        }
    }
    return conRegion;
}

bool Lista(const CVectorDinamico<TNodoRegion*>& lista, const TNodoRegion* hoja) {
    for (int i = 0; i < lista.DarNumElementos(); i++) {
        if (lista[i] == hoja) {
            return true;
        }
    }
    return false;
}

// Counts the leaf's passable cells reached from its representative inside the leaf.
int CeldasConectadas(const CMapaLogico& mapa, const TNodoRegion* hoja) {
    std::vector<TCasilla> pila{hoja->representante};
    // y1 is the smaller row and y0 the row past the last, so the height is y0 - y1.
    std::vector<bool> vista((hoja->x1 - hoja->x0) * (hoja->y0 - hoja->y1), false);
    int cuenta = 0;
    while (!pila.empty()) {
        TCasilla c = pila.back();
        pila.pop_back();
        // The bounds test has to come first: a neighbour outside the leaf would give an index
        // outside vista. It also keeps the fill from crossing an open border into the next leaf.
        if (!hoja->Contiene(c.x, c.y) || !mapa.EsCasillaTransitable(c.x, c.y, kClaseComun)) {
            continue;
        }
        // Row by row index inside the leaf: with x0 = 5, x1 = 10 and y1 = 0, cell (6, 2) gives 2 *
        // 5 + 1 = 11.
        size_t i = (c.y - hoja->y1) * (hoja->x1 - hoja->x0) + (c.x - hoja->x0);
        if (vista[i]) {
            continue;
        }
        vista[i] = true;
        cuenta++;
        pila.insert(pila.end(), {{c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y + 1}, {c.x, c.y - 1}});
    }
    return cuenta;
}

// Counts passable cells whether or not they are joined, so it equals CeldasConectadas just when
// the leaf holds a single patch.
int CeldasTransitables(const CMapaLogico& mapa, const TNodoRegion* hoja) {
    int cuenta = 0;
    for (int y = hoja->y1; y < hoja->y0; y++) {
        for (int x = hoja->x0; x < hoja->x1; x++) {
            cuenta += mapa.EsCasillaTransitable(x, y, kClaseComun) ? 1 : 0;
        }
    }
    return cuenta;
}

// Both words and the terrain of every cell, row by row.
std::vector<uint32_t> Celdas(const CMapaLogico& mapa) {
    std::vector<uint32_t> celdas;
    for (int y = 0; y < mapa.DarAlto(); y++) {
        for (int x = 0; x < mapa.DarAncho(); x++) {
            celdas.insert(celdas.end(), {mapa.DarPalabra(x, y, false), mapa.DarPalabra(x, y, true),
                                         mapa.DarTerreno(x, y)});
        }
    }
    return celdas;
}

// Structure answers that record the temporary bridges they hand out.
class CEstructurasGrabadas : public CEstructurasMapa {
public:
    // The base class still does the real work, so the builds get a bridge they can use while the
    // calls are counted.
    CEstructura* CrearPuenteTemporal(const CEstructura* andamio) override {
        creados++;
        return CEstructurasMapa::CrearPuenteTemporal(andamio);
    }
    void DestruirPuenteTemporal(CEstructura* puente) override {
        destruidos++;
        CEstructurasMapa::DestruirPuenteTemporal(puente);
    }
    int creados = 0;
    int destruidos = 0;
};

class PlanificadorRegionesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mundo.Reiniciar(), 0); }

    CMapaLogico& Mapa() { return mundo.DarMapa(); }
    void Construir(CPlanificadorRegiones* planificador) {
        ASSERT_EQ(planificador->Construir(&Mapa(), kClaseComun.mascaraCasilla,
                                          kClaseComun.mascaraTerreno, kClaseComun.variante),
                  0);
    }
    // The leading :: is needed: inside the fixture the plain name finds this method, which takes
    // no arguments and hides the free function.
    void CargarFortalezaConPuerta() { puerta = ::CargarFortalezaConPuerta(&mundo, 1); }
    int Pasar(bool escribir, CPlanificadorRegiones* planificador) {
        return fichero.Pasar(escribir, planificador, &contexto);
    }
    std::vector<uint8_t> Contenido() const { return fichero.Contenido(); }

    CFicheroPrueba fichero{"planificador"};
    CDefinicionesAndamioPrueba definicionesAndamio;
    CMundo mundo;
    CContextoSerializacion contexto;
    CPuerta* puerta = nullptr;  // owned by the map
};

TEST_F(PlanificadorRegionesTest, LeavesAreAtMostFifteenCellsASide) {
    struct Caso {
        const char* fila;
        std::vector<int> anchos;
    };
    // A side over 15 is halved until it fits: 16 gives 8 and 8, 15 stays whole, and 44 gives
    // halves of 22, still too long, then four of 11.
    const Caso casos[] = {
        {"................", {8, 8}},
        {"...............", {15}},
        {"............................................", {11, 11, 11, 11}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.fila);
        ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, {caso.fila}), 0);
        CPlanificadorRegiones planificador;
        Construir(&planificador);
        std::vector<int> anchos;
        for (TNodoRegion* hoja : HojasConRegion(planificador)) {
            anchos.push_back(hoja->x1 - hoja->x0);
        }
        EXPECT_EQ(anchos, caso.anchos);
        EXPECT_EQ(planificador.DarNumRegiones(), static_cast<int>(caso.anchos.size()));
    }
}

// The picture holds four separate patches: columns 0 to 3 and 5 to 9 above the full wall row,
// columns 0 to 5 and 7 to 9 below it. Hence at least four leaves; a patch may still be cut into
// several rectangles, so the count has no upper limit here.
TEST_F(PlanificadorRegionesTest, TwoPatchesSplitUntilEveryRegionIsOnePatch) {
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo,
                              {
                                  "....#.....",
                                  "....#.....",
                                  "....#..#..",
                                  "....#..#..",
                                  "##########",
                                  "......#...",
                              }),
              0);
    CPlanificadorRegiones planificador;
    Construir(&planificador);
    // At 10 by 6 cells the map is within the size limit, so it is the separate patches that force
    // the root to split.
    EXPECT_FALSE(planificador.DarRaiz()->EsHoja());
    std::vector<TNodoRegion*> hojas = HojasConRegion(planificador);
    EXPECT_GE(hojas.size(), 4u);
    for (TNodoRegion* hoja : hojas) {
        EXPECT_TRUE(Mapa().EsCasillaTransitable(hoja->representante.x, hoja->representante.y,
                                                kClaseComun));
        EXPECT_EQ(CeldasConectadas(Mapa(), hoja), CeldasTransitables(Mapa(), hoja))
            << "leaf at " << hoja->x0 << "," << hoja->y1;
    }
    // The two halves of the top left block are not linked: the wall column parts them.
    TNodoRegion* izquierda = planificador.DarRegion(0, 0);
    TNodoRegion* derecha = planificador.DarRegion(9, 0);
    EXPECT_FALSE(Lista(izquierda->region->vecinos, derecha));
}

// Sixteen columns give leaves 0 to 7 and 8 to 15, which share one border. Links are counted per
// direction, so this one pair makes 2. Columns 16 and -1 are the first ones off the map.
TEST_F(PlanificadorRegionesTest, TouchingLeavesLinkBothWays) {
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, {"................"}), 0);
    CPlanificadorRegiones planificador;
    Construir(&planificador);
    TNodoRegion* a = planificador.DarRegion(0, 0);
    TNodoRegion* b = planificador.DarRegion(15, 0);
    ASSERT_NE(a, b);
    EXPECT_TRUE(Lista(a->region->vecinos, b));
    EXPECT_TRUE(Lista(b->region->vecinos, a));
    EXPECT_EQ(planificador.DarNumEnlaces(), 2);
    EXPECT_EQ(planificador.DarRegion(16, 0), nullptr);
    EXPECT_EQ(planificador.DarRegion(-1, 0), nullptr);
    EXPECT_EQ(planificador.DarRegionPunto(CrearVector2D(8.9f, 0.5f)), b);
}

TEST_F(PlanificadorRegionesTest, TheSidesOfAGateMeetOnlyThroughTheGate) {
    CargarFortalezaConPuerta();
    CPlanificadorRegiones planificador;
    Construir(&planificador);
    TNodoRegion* dentro = planificador.DarRegion(3, 8);
    TNodoRegion* fuera = planificador.DarRegion(12, 8);
    ASSERT_NE(dentro, nullptr);
    ASSERT_NE(fuera, nullptr);
    // vecinos holds the direct links. The way through the gate is kept apart and answered by
    // EsEnlaceEstructura, while the region stores the gate's handle and its cell.
    EXPECT_FALSE(Lista(dentro->region->vecinos, fuera));
    EXPECT_FALSE(Lista(fuera->region->vecinos, dentro));
    EXPECT_TRUE(planificador.EsEnlaceEstructura(dentro, fuera));
    EXPECT_TRUE(planificador.EsEnlaceEstructura(fuera, dentro));
    EXPECT_EQ(dentro->region->estructura, puerta->DarHandle());
    EXPECT_EQ(dentro->region->casillaEstructura.x, 8);
    EXPECT_EQ(dentro->region->casillaEstructura.y, 8);
    // A class that gates block and that has no structure flag still gets the gate's links.
    CPlanificadorRegiones conPuerta;
    ASSERT_EQ(conPuerta.Construir(&Mapa(), 0x1088C1, 0x94C, 1), 0);
    EXPECT_TRUE(conPuerta.EsEnlaceEstructura(conPuerta.DarRegion(3, 8),
                                             conPuerta.DarRegion(12, 8)));
}

TEST_F(PlanificadorRegionesTest, TenBuildsLeaveEveryCellAsItWas) {
    CargarFortalezaConPuerta();
    CPuente* puente = new CPuente;
    puente->Init(&mundo);
    puente->PonerPosicion3D(CrearVector3(12.5f, 0.0f, 2.5f));
    ASSERT_EQ(Mapa().DarEstructuras().Insertar(puente, -1), 0);
    CAndamio* andamio = CrearAndamioEn(&mundo, CrearVector2D(13.5f, 12.5f), true);
    andamio->PonerVida(0);
    ASSERT_EQ(Mapa().DarEstructuras().Insertar(andamio, -1), 0);
    ASSERT_EQ(Mapa().DarAndamios().Insertar(andamio, -1), 0);
    // Taken once the gate, the bridge and the site are in place, so the comparison shows what the
    // builds change and not what the insertions did.
    std::vector<uint32_t> antes = Celdas(Mapa());
    CEstructurasGrabadas estructuras;
    CGestorCaminos gestor;
    // The recorder has to be set before Init, since Init runs the builds that ask for temporary
    // bridges. It is declared before the manager and so outlives it.
    gestor.PonerEstructuras(&estructuras);
    ASSERT_EQ(gestor.Init(&Mapa()), 0);
    EXPECT_EQ(Celdas(Mapa()), antes);
    EXPECT_EQ(estructuras.creados, kNumPlanificadores);
    EXPECT_EQ(estructuras.destruidos, kNumPlanificadores);
    // The site's leaf is tagged with the site: its links wait for the bridge.
    CPlanificadorRegiones* planificador = gestor.BuscarPlanificadorClase(kClaseComun);
    EXPECT_EQ(planificador->DarRegion(13, 12)->region->estructura, andamio->DarHandle());
}

TEST_F(PlanificadorRegionesTest, SaveLoadSaveGivesTheSameBytes) {
    CargarFortalezaConPuerta();
    CPlanificadorRegiones planificador;
    Construir(&planificador);
    contexto.PonerMundo(&mundo);
    ASSERT_EQ(Pasar(true, &planificador), 0);
    std::vector<uint8_t> primero = Contenido();
    CPlanificadorRegiones leido;
    ASSERT_EQ(Pasar(false, &leido), 0);
    ASSERT_EQ(Pasar(true, &leido), 0);
    EXPECT_EQ(Contenido(), primero);
    EXPECT_EQ(leido.DarNumRegiones(), planificador.DarNumRegiones());
    EXPECT_EQ(leido.DarClase().mascaraTerreno, kClaseComun.mascaraTerreno);
    EXPECT_TRUE(leido.EsEnlaceEstructura(leido.DarRegion(3, 8), leido.DarRegion(12, 8)));
    // The same leaves with the same serial numbers, the keys of region sets.
    std::vector<TNodoRegion*> hojas;
    std::vector<TNodoRegion*> hojasLeidas;
    ReunirHojas(planificador.DarRaiz(), &hojas);
    ReunirHojas(leido.DarRaiz(), &hojasLeidas);
    ASSERT_EQ(hojasLeidas.size(), hojas.size());
    for (size_t i = 0; i < hojas.size(); i++) {
        EXPECT_EQ(hojasLeidas[i]->x0, hojas[i]->x0);
        EXPECT_EQ(hojasLeidas[i]->y1, hojas[i]->y1);
        EXPECT_EQ(hojasLeidas[i]->serie, hojas[i]->serie);
    }
}

TEST_F(PlanificadorRegionesTest, TheVisitMarkWrapsToOneAndClearsEveryNodesMark) {
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, {"................"}), 0);
    CPlanificadorRegiones planificador;
    Construir(&planificador);
    TNodoRegion* raiz = planificador.DarRaiz();
    TNodoRegion* hoja = planificador.DarRegion(0, 0);
    ASSERT_NE(raiz, hoja);
    planificador.Marcar(hoja);
    // Advancing the planner's own mark is enough to unmark a node: the leaf is not touched, its
    // stored mark just no longer matches.
    planificador.NuevaMarcaVisita();
    EXPECT_FALSE(planificador.EstaMarcado(hoja));

    // The planner's mark is the last field of its save: load one at the largest mark.
    contexto.PonerMundo(&mundo);
    ASSERT_EQ(Pasar(true, &planificador), 0);
    std::vector<uint8_t> bytes = Contenido();
    const int32_t ultima = INT32_MAX;
    std::memcpy(bytes.data() + bytes.size() - sizeof(ultima), &ultima, sizeof(ultima));
    fichero.Escribir(bytes, bytes.size());
    CPlanificadorRegiones leido;
    ASSERT_EQ(Pasar(false, &leido), 0);
    std::vector<TNodoRegion*> nodos;
    ReunirHojas(leido.DarRaiz(), &nodos);
    // The root is split here, so ReunirHojas leaves it out and it has to be added by hand.
    nodos.push_back(leido.DarRaiz());
    for (TNodoRegion* nodo : nodos) {
        leido.Marcar(nodo);
    }
    leido.NuevaMarcaVisita();
    for (TNodoRegion* nodo : nodos) {
        EXPECT_FALSE(leido.EstaMarcado(nodo));
        EXPECT_EQ(nodo->marcaVisita, 0) << "a later wrap would meet the old mark";
    }
    ASSERT_EQ(Pasar(true, &leido), 0);
    int32_t marca = 0;
    // Each call to Contenido returns its own copy, and both copies live until the end of this
    // statement, so the pointer is still valid while memcpy reads it.
    std::memcpy(&marca, Contenido().data() + Contenido().size() - sizeof(marca), sizeof(marca));
    // The mark restarts at 1 because 0 is what a cleared node holds.
    EXPECT_EQ(marca, 1);
}

TEST_F(PlanificadorRegionesTest, ADamagedSaveFailsTheLoad) {
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, {"................"}), 0);
    CPlanificadorRegiones planificador;
    Construir(&planificador);
    contexto.PonerMundo(&mundo);
    ASSERT_EQ(Pasar(true, &planificador), 0);
    std::vector<uint8_t> bytes = Contenido();
    // Cut short: every prefix fails cleanly and leaves nothing behind.
    for (size_t largo : {size_t{1}, size_t{2}, bytes.size() / 2, bytes.size() - 1}) {
        fichero.Escribir(bytes, largo);
        CPlanificadorRegiones leido;
        EXPECT_NE(Pasar(false, &leido), 0) << largo;
        EXPECT_EQ(leido.DarRaiz(), nullptr) << largo;
    }
    EXPECT_EQ(planificador.Serializar(nullptr, &contexto), 1);
    // A root wider than the map, or one whose representative cell lies outside it.
    struct Caso {
        size_t desplazamiento;  // initialised byte, presence byte, visit mark, x0, y0, x1, ...
        int32_t valor;
    };
    // One byte, one byte and three 32-bit values come before x1, which puts it at 1 + 1 + 12 = 14;
    // there 17 exceeds the 16 columns of the map. Offset 22 falls in the representative cell, and
    // -1 puts that off the map.
    for (const Caso& caso : {Caso{14, 17}, Caso{22, -1}}) {
        std::vector<uint8_t> danyados = bytes;
        std::memcpy(danyados.data() + caso.desplazamiento, &caso.valor, sizeof(caso.valor));
        fichero.Escribir(danyados, danyados.size());
        CPlanificadorRegiones leido;
        EXPECT_NE(Pasar(false, &leido), 0) << caso.desplazamiento;
    }
}

}  // namespace
