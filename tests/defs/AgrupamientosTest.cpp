/*
 * Checks how weighted lists of troop groups, with substitutes, are read from text, normalised,
 * found by name and freed, and how troops are picked to fill one. The reading tests write small
 * files through the fixture, while the picking tests build a list by hand over a fake source of
 * troops and need no file. The loaded lists and the random generator are shared by the whole
 * process, so the fixture frees the lists after each of its tests, and the tests that use random
 * numbers set the seed first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "AyudaDefiniciones.h"
#include "base/AleatorioProceso.h"
#include "base/SistemaFicheros.h"
#include "defs/Agrupamientos.h"

namespace {

class AgrupamientosTest : public DefinicionesTest {
protected:
    void TearDown() override {
        LiberarAgrupamientos();
        DefinicionesTest::TearDown();
    }
    int Leer(const std::string& texto) {
        return LeerFicheroAgrupamientos(Escribir("Agrupamientos.dat", texto).c_str());
    }
};

// A CPU player's troops: each with its troop-type group and soldiers. It hands out the first
// troop of the group that is not excluded, and records what it was asked.
class FuenteFalsa : public CFuenteTropas {
public:
    struct Tropa {
        std::string grupo;
        int32_t soldados;
    };

    // The request is noted before the search, so one that finds nothing counts too. A null
    // excluidas excludes nobody, and -1 tells the caller that the group has no free troop left.
    int32_t DarTropaLibre(const char* grupo, const CLista<int32_t>* excluidas) override {
        pedidos.push_back(grupo);
        for (const auto& [handle, tropa] : tropas) {
            if (tropa.grupo == grupo && !(excluidas && excluidas->Buscar(handle))) {
                return handle;
            }
        }
        return -1;
    }
    // -1 stands for an unknown handle, so that it cannot be taken for a troop with 0 soldiers.
    int32_t DarNumUnidades(int32_t handle) override {
        auto it = tropas.find(handle);
        return it == tropas.end() ? -1 : it->second.soldados;
    }
    bool EstaEnGrupo(int32_t handle, const char* grupo) override {
        auto it = tropas.find(handle);
        return it != tropas.end() && it->second.grupo == grupo;
    }

    // Ordered by handle, so the lowest free handle is handed out first; the expected results below
    // rely on it.
    std::map<int32_t, Tropa> tropas;
    std::vector<std::string> pedidos;
};

// Keeps the list's order, so comparing the result checks the order of choice as well as the troops
// chosen.
std::vector<int32_t> Handles(CLista<int32_t>& lista) {
    std::vector<int32_t> handles;
    for (CIteradorLista<int32_t> it(&lista); !it.Terminado(); it.Siguiente()) {
        handles.push_back(it.DarElemento());
    }
    return handles;
}

// The result points into the caller's vector, which must outlive it and not grow meanwhile.
// Weights are taken as given, not normalised, so the tests pass weights that already sum to 1.
TAgrupamiento Agrupamiento(std::vector<TEntradaAgrupamiento>& entradas) {
    TAgrupamiento agrupamiento = {};
    agrupamiento.numEntradas = static_cast<int32_t>(entradas.size());
    agrupamiento.entradas = entradas.data();
    return agrupamiento;
}

// The entry's only substitute: the record the entry points at, kept by the caller.
void PonerSustituto(TEntradaAgrupamiento* entrada, TSustitutoAgrupamiento* sustituto,
                    const char* nombre, float factor) {
    *sustituto = {};
    CopiarTexto(sustituto->nombre, nombre);
    sustituto->factor = factor;
    entrada->numSustitutos = 1;
    // Only the address is stored: the caller's record must live as long as the entry is used.
    entrada->sustitutos = sustituto;
}

TEntradaAgrupamiento Entrada(const char* tipo, float peso) {
    TEntradaAgrupamiento entrada = {};
    CopiarTexto(entrada.tipo, tipo);
    entrada.peso = peso;
    return entrada;
}

TEST_F(AgrupamientosTest, PesosNormalizadosYSustitutos) {
    ASSERT_EQ(Leer("{\n*GRUPO\n{\n*UNIDAD { *TIPO A *PESO 2 }\n"
                   "*UNIDAD { *TIPO B *PESO 6 *SUSTITUTO S1 0.5 *SUSTITUTO S2\n"
                   "*SUSTITUTO S3 2 }\n}\n*GRUPO { *NOMBRE CERO *UNIDAD { *TIPO C } }\n}\n"),
              0);
    // The first group in the text has no *NOMBRE and is found as DEFAULT. Its weights 2 and 6 are
    // divided by their sum: 2/8 = 0.25 and 6/8 = 0.75.
    const TAgrupamiento* defecto = BuscarAgrupamiento("DEFAULT");
    ASSERT_NE(defecto, nullptr);
    ASSERT_EQ(defecto->numEntradas, 2);
    EXPECT_FLOAT_EQ(defecto->entradas[0].peso, 0.25f);
    EXPECT_FLOAT_EQ(defecto->entradas[1].peso, 0.75f);
    EXPECT_EQ(defecto->entradas[0].numSustitutos, 0);
    EXPECT_EQ(defecto->entradas[0].sustitutos, nullptr);
    const TEntradaAgrupamiento& b = defecto->entradas[1];
    ASSERT_EQ(b.numSustitutos, 3);
    EXPECT_STREQ(b.sustitutos[0].nombre, "S1");
    EXPECT_FLOAT_EQ(b.sustitutos[0].factor, 0.5f);
    // S2 has no number after its name, and a missing factor counts as 1.
    EXPECT_FLOAT_EQ(b.sustitutos[1].factor, 1.0f);
    EXPECT_STREQ(b.sustitutos[2].nombre, "S3");
    // Weights that sum to 0 stay as they are instead of dividing by zero.
    const TAgrupamiento* cero = BuscarAgrupamiento("CERO");
    ASSERT_NE(cero, nullptr);
    EXPECT_EQ(cero->entradas[0].peso, 0.0f);
    // The lookup tells upper from lower case.
    EXPECT_EQ(BuscarAgrupamiento("cero"), nullptr);
}

TEST_F(AgrupamientosTest, NombreLargoCortado) {
    ASSERT_EQ(Leer("{\n*GRUPO { *NOMBRE " + std::string(40, 'N') + " }\n}\n"), 0);
    // Of the 40 letters 31 are kept, so the shortened name is the one to search for.
    EXPECT_EQ(BuscarAgrupamiento(std::string(31, 'N').c_str()),
              DarListaAgrupamientos()->DarCabeza()->elemento);
}

TEST_F(AgrupamientosTest, CargaYLiberacion) {
    const char* raiz = DarRaizDatos();
    const std::string anterior = raiz ? raiz : "";
    PonerRaizDatos(carpeta.c_str());
    // The folder holds no Def file yet: loading must report a failure and leave the state as not
    // loaded.
    EXPECT_NE(CargarAgrupamientos(nullptr), 0);
    EXPECT_FALSE(AgrupamientosCargados());
    std::filesystem::create_directories(carpeta / "Def");
    Escribir("Def/DefAgrupamientos.dat",
             "{\n*GRUPO { *NOMBRE X *UNIDAD { *TIPO A *PESO 1 } }\n}\n");
    EXPECT_EQ(CargarAgrupamientos(nullptr), 0);
    EXPECT_TRUE(AgrupamientosCargados());
    EXPECT_NE(BuscarAgrupamiento("X"), nullptr);
    LiberarAgrupamientos();
    EXPECT_FALSE(AgrupamientosCargados());
    EXPECT_EQ(DarListaAgrupamientos()->DarNumElementos(), 0);
    // The data root outlives this test, so the earlier one is put back for the tests that follow.
    PonerRaizDatos(anterior.c_str());
}

TEST_F(AgrupamientosTest, RepartoAleatorioDeLoLibre) {
    PonerSemillaAleatorioProceso(7);
    float pesos[5] = {0.2f, 0.0f, 0.3f, 0.0f, 0.0f};
    // The mask 0x5 has bits 0 and 2 set: those weights are fixed. The rest, 1 - 0.2 - 0.3 = 0.5,
    // is shared at random among entries 1, 3 and 4.
    RepartirPesosAleatorios(pesos, 0x5);
    EXPECT_FLOAT_EQ(pesos[0], 0.2f);
    EXPECT_FLOAT_EQ(pesos[2], 0.3f);
    EXPECT_NEAR(pesos[1] + pesos[3] + pesos[4], 0.5f, 1e-5f);
    for (float peso : pesos) {
        EXPECT_GE(peso, 0.0f);
    }
    float todos[5] = {};
    // All five bits are set, so no entry is free to take the missing weight, and it stays
    // unassigned even though the sum is 0.
    RepartirPesosAleatorios(todos, 0x1F);
    EXPECT_EQ(todos[4], 0.0f);
}

TEST(AleatorioProceso, QuinceBitsYRepetible) {
    PonerSemillaAleatorioProceso(99);
    std::vector<int32_t> primeros;
    for (int i = 0; i < 1000; i++) {
        const int32_t r = AleatorioProceso();
        EXPECT_GE(r, 0);
        EXPECT_LE(r, kMaxAleatorioProceso);
        primeros.push_back(r);
    }
    // The same seed must replay the whole sequence, not just its first number.
    PonerSemillaAleatorioProceso(99);
    for (int32_t r : primeros) {
        EXPECT_EQ(AleatorioProceso(), r);
    }
}

TEST_F(AgrupamientosTest, SeleccionSinRepetirYConSustitutos) {
    FuenteFalsa cpu;
    cpu.tropas = {{1, {"PESADA", 10}}, {2, {"PESADA", 10}}, {3, {"LIGERA", 8}}, {4, {"LIGERA", 8}}};
    std::vector<TEntradaAgrupamiento> entradas = {Entrada("PESADA", 0.5f), Entrada("NADA", 0.0f),
                                                  Entrada("PESADA", 0.5f)};
    TSustitutoAgrupamiento sustituto;
    PonerSustituto(&entradas[2], &sustituto, "LIGERA", 0.5f);
    const TAgrupamiento agrupamiento = Agrupamiento(entradas);
    CLista<int32_t> elegidas;
    // Left over from an earlier choice: it is missing from the expected result, so the selection
    // must empty the list first.
    elegidas.Anyadir(99);
    SeleccionarTropasAgrupamiento(&cpu, &agrupamiento, 40, &elegidas);
    // 20 soldiers each: the heavy troops serve the first entry, the light ones at half worth
    // fill in for the second, and no troop is taken twice.
    EXPECT_EQ(Handles(elegidas), (std::vector<int32_t>{1, 2, 3, 4}));
    // An entry of weight 0 needs no soldiers, so the source is not even asked for its group.
    EXPECT_EQ(std::count(cpu.pedidos.begin(), cpu.pedidos.end(), "NADA"), 0);
}

// A substitute's factor comes from the file: a huge one fills the entry at once instead of
// overflowing the soldier count (the sanitizers watch this).
TEST_F(AgrupamientosTest, FactorEnormeNoDesbordaLaSuma) {
    FuenteFalsa cpu;
    cpu.tropas = {{1, {"LIGERA", 8}}, {2, {"LIGERA", 8}}, {3, {"PESADA", 16}},
                  {4, {"PESADA", 16}}};
    std::vector<TEntradaAgrupamiento> entradas = {Entrada("LIGERA", 1.0f)};
    TSustitutoAgrupamiento sustituto;
    PonerSustituto(&entradas[0], &sustituto, "PESADA", 1e30f);
    const TAgrupamiento agrupamiento = Agrupamiento(entradas);
    CLista<int32_t> elegidas;
    // The light troops give 16 of 100; the first heavy one then counts as the most there is.
    SeleccionarTropasAgrupamiento(&cpu, &agrupamiento, 100, &elegidas);
    // Troop 4 is free as well but stays out: the entry was already full after troop 3.
    EXPECT_EQ(Handles(elegidas), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(AgrupamientosTest, SeleccionDeListaPorGrupo) {
    FuenteFalsa mundo;
    mundo.tropas = {{1, {"ARQUERO", 12}},
                    {2, {"INFANTERIA_PESADA", 16}},
                    {3, {"ARQUERO", 12}},
                    {4, {"INFANTERIA_PESADA", 16}},
                    {5, {"ARQUERO", 12}}};
    std::vector<TEntradaAgrupamiento> entradas = {Entrada("ARQUERO", 0.2f),
                                                  Entrada("INFANTERIA_PESADA", 0.3f),
                                                  Entrada("ARQUERO", 0.2f), Entrada("NADA", 0.3f)};
    const TAgrupamiento agrupamiento = Agrupamiento(entradas);
    CLista<int32_t> tropas;
    // 77 is not in the fake: it has -1 soldiers and belongs to no group.
    for (int32_t handle : {1, 2, 77, 3, 4, 5}) {
        tropas.Anyadir(handle);
    }
    CLista<int32_t> elegidas;
    SeleccionarTropasDeLista(&mundo, &tropas, &agrupamiento, &elegidas);
    // 20 points of archers take two troops; 30 of heavy infantry both; the last 20 points of
    // archers find only the one not chosen yet. The unknown handle is passed over.
    EXPECT_EQ(Handles(elegidas), (std::vector<int32_t>{1, 3, 2, 4, 5}));
}

}  // namespace
