/*
 * Checks two chained hash tables, one keyed by text and one by pointer-sized integers, and the
 * hash behind the first. A key picks a bucket by its hash modulo the bucket count, and a new entry
 * goes to the front of that bucket's chain. Insertar, Buscar and Quitar return 0 on success and 1
 * on refusal in the text table, whose bucket count is given to Init. The integer table has a fixed
 * number of buckets, and its Buscar returns the element itself.
 */
#include "base/TablaHash.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ConGestorMemoria.h"
#include "base/TablaHashEnteros.h"

namespace {

class TablaHashTest : public ConGestorMemoria {};
class TablaHashEnterosTest : public ConGestorMemoria {};

// Follows a bucket's chain from its head, so the result shows the order of the entries as well as
// which ones are there.
template <class Tabla>
std::vector<std::string> ClavesDeCubeta(const Tabla& tabla, int cubeta) {
    std::vector<std::string> claves;
    for (auto* entrada = tabla.DarCubeta(cubeta); entrada; entrada = entrada->siguiente) {
        claves.push_back(entrada->clave);
    }
    return claves;
}

TEST(HashElf, ValoresCalculadosAMano) {
    struct Caso {
        const char* clave;
        uint32_t hash;
    };
    // Each byte is added after the hash so far is shifted up by four bits. When the top nibble
    // fills, it is folded into lower bits and cleared, so results stay below 0x10000000.
    const Caso casos[] = {
        {"", 0},
        {"a", 97},
        {"ab", 97 * 16 + 98},  // 1650
        {"da", 100 * 16 + 97},  // 1697: same bucket as "a" modulo 100
        // 0xE9 is -23 as a signed byte: 0xFFFFFFE9, then its top nibble folds back in:
        // 0x0FFFFFE9 ^ 0xF0 = 0x0FFFFF19.
        {"\xE9", 0x0FFFFF19},
        {"Romanos", 0x09638533},
        {"Legionario\xE9", 0x061A31D9},
        {"abcdefghijklmnop", 0x0BB9A310},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(HashElf(caso.clave), caso.hash) << caso.clave;
    }
}

TEST_F(TablaHashTest, CadaClaveCaeEnLaCubetaDeSuHash) {
    struct Caso {
        const char* clave;
        int cubeta;  // of 100
    };
    // Each bucket is the hash modulo 100: 1650 gives 50 for "ab", and 0x0FFFFF19 is 268435225,
    // which gives 25.
    const Caso casos[] = {{"a", 97}, {"ab", 50}, {"\xE9", 25}, {"Romanos", 7}, {"", 0}};
    CTablaHash<int> tabla;
    ASSERT_EQ(tabla.Init(100), 0);
    for (const Caso& caso : casos) {
        ASSERT_EQ(tabla.Insertar(caso.clave, caso.cubeta), 0);
        EXPECT_EQ(ClavesDeCubeta(tabla, caso.cubeta), std::vector<std::string>{caso.clave});
    }
    EXPECT_EQ(tabla.DarNumEntradas(), 5);
}

TEST_F(TablaHashTest, LaEntradaMasNuevaVaDelanteEnSuCubeta) {
    int roma = 1;
    int egipto = 2;
    CTablaHash<int*> tabla;
    ASSERT_EQ(tabla.Init(100), 0);
    EXPECT_EQ(tabla.Insertar("a", &roma), 0);
    EXPECT_EQ(tabla.Insertar("da", &egipto), 0);

    // The hashes 97 and 1697 both end in bucket 97. The later key comes first, and both must still
    // be found.
    EXPECT_EQ(ClavesDeCubeta(tabla, 97), (std::vector<std::string>{"da", "a"}));
    EXPECT_EQ(tabla.BuscarElemento("a"), &roma);
    EXPECT_EQ(tabla.BuscarElemento("da"), &egipto);
}

TEST_F(TablaHashTest, InsertarRechazaClavesNulasYRepetidas) {
    int uno = 1;
    int otro = 2;
    CTablaHash<int*> tabla;
    EXPECT_EQ(tabla.Insertar("Roma", &uno), 1);  // no buckets yet
    ASSERT_EQ(tabla.Init(7), 0);

    EXPECT_EQ(tabla.Insertar(nullptr, &uno), 1);
    EXPECT_EQ(tabla.Insertar("Roma", &uno), 0);
    // A repeated key is refused and does not replace the element: the search below still finds the
    // first one.
    EXPECT_EQ(tabla.Insertar("Roma", &otro), 1);
    EXPECT_EQ(tabla.Insertar("roma", &otro), 0);  // keys are case-sensitive
    EXPECT_EQ(tabla.DarNumEntradas(), 2);

    int* encontrado = nullptr;
    EXPECT_EQ(tabla.Buscar("Roma", &encontrado), 0);
    EXPECT_EQ(encontrado, &uno);
    EXPECT_EQ(tabla.Buscar(nullptr, &encontrado), 1);
    EXPECT_EQ(tabla.Buscar("ROMA", &encontrado), 1);
    EXPECT_EQ(tabla.BuscarElemento(nullptr), nullptr);
}

TEST_F(TablaHashTest, LaClaveEsUnaCopiaPropia) {
    CTablaHash<int> tabla;
    ASSERT_EQ(tabla.Init(13), 0);
    char nombre[] = "Cartago";
    EXPECT_EQ(tabla.Insertar(nombre, 5), 0);
    // Changes the caller's buffer after the insertion. A table that kept the pointer would now
    // hold "Xartago" and miss "Cartago".
    nombre[0] = 'X';

    EXPECT_EQ(tabla.BuscarElemento("Cartago"), 5);
    // A missing key gives a zero element, which looks the same as a stored 0. Buscar tells the two
    // apart through its return value.
    EXPECT_EQ(tabla.BuscarElemento(nombre), 0);
}

TEST_F(TablaHashTest, QuitarVaciarYLiberar) {
    CTablaHash<int> tabla;
    // With a single bucket the chain is "tres", "dos", "uno", so removing "dos" has to join its
    // two neighbours.
    ASSERT_EQ(tabla.Init(1), 0);  // every key in one bucket
    for (const char* clave : {"uno", "dos", "tres"}) {
        EXPECT_EQ(tabla.Insertar(clave, 1), 0);
    }

    int quitado = 0;
    EXPECT_EQ(tabla.Quitar("dos", &quitado), 0);
    EXPECT_EQ(quitado, 1);
    // The output argument can be left out, and a key already removed is reported with 1.
    EXPECT_EQ(tabla.Quitar("dos"), 1);
    EXPECT_EQ(ClavesDeCubeta(tabla, 0), (std::vector<std::string>{"tres", "uno"}));

    // Vaciar drops the entries but keeps the buckets, so inserting works without another Init.
    // Liberar gives up the buckets too.
    tabla.Vaciar();
    EXPECT_EQ(tabla.DarNumEntradas(), 0);
    EXPECT_EQ(tabla.DarNumCubetas(), 1);
    EXPECT_EQ(tabla.Insertar("uno", 2), 0);

    tabla.Liberar();
    EXPECT_EQ(tabla.DarNumCubetas(), 0);
    EXPECT_EQ(tabla.DarNumEntradas(), 0);
    EXPECT_EQ(tabla.BuscarElemento("uno"), 0);
    EXPECT_EQ(tabla.Init(0), 1);
    EXPECT_EQ(tabla.DarNumCubetas(), 0);
}

TEST(TablaHashEnteros, CubetaEsLaClaveSinSignoModulo2039) {
    struct Caso {
        uintptr_t clave;
        int cubeta;
    };
    // The last key is wider than 32 bits and lands in bucket 1389. Cut to 32 bits it would be 5
    // and land in bucket 5.
    const Caso casos[] = {
        {0, 0},
        {2038, 2038},
        {2039, 0},
        {2044, 5},
        {0x100000005ull, static_cast<int>(0x100000005ull % 2039)},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(CTablaHashEnteros<int>::Cubeta(caso.clave), caso.cubeta) << caso.clave;
    }
    // A signed remainder would be negative here, -1 % 2039 being -1, and useless as an index.
    // Taking the key as unsigned keeps the bucket in range.
    for (int negativa : {-1, -2039, INT_MIN}) {
        int cubeta = CTablaHashEnteros<int>::Cubeta(negativa);
        EXPECT_GE(cubeta, 0) << negativa;
        EXPECT_LT(cubeta, kNumCubetasHashEnteros) << negativa;
    }
}

TEST_F(TablaHashEnterosTest, InsertarBuscarYQuitar) {
    int a = 1;
    int b = 2;
    CTablaHashEnteros<int*> tabla;
    tabla.Init();

    EXPECT_EQ(tabla.Insertar(7, &a), 0);
    // As in the text table, the second insertion is refused and the first element stays.
    EXPECT_EQ(tabla.Insertar(7, &b), 1);
    EXPECT_EQ(tabla.Buscar(7), &a);
    EXPECT_EQ(tabla.Buscar(8), nullptr);

    int* quitado = nullptr;
    EXPECT_EQ(tabla.Quitar(7, &quitado), 0);
    EXPECT_EQ(quitado, &a);
    EXPECT_EQ(tabla.Quitar(7), 1);
    EXPECT_EQ(tabla.Buscar(7), nullptr);
}

// Ids below zero and addresses wider than 32 bits are keys like any other.
TEST_F(TablaHashEnterosTest, ClavesNegativasYDirecciones) {
    int objetos[4] = {};
    CTablaHashEnteros<int*> tabla;
    tabla.Init();
    // A negative id is widened to the unsigned key type in the same way when inserting and when
    // searching, so both calls arrive at the same key.
    const int negativa = -1;
    const uintptr_t direccion = reinterpret_cast<uintptr_t>(&objetos[3]);

    EXPECT_EQ(tabla.Insertar(negativa, &objetos[0]), 0);
    EXPECT_EQ(tabla.Insertar(INT_MIN, &objetos[1]), 0);
    EXPECT_EQ(tabla.Insertar(5, &objetos[2]), 0);
    // Differs from the key 5 only above bit 31. If keys were compared as 32 bits, this insertion
    // would be refused as a repeat.
    EXPECT_EQ(tabla.Insertar(0x100000005ull, &objetos[3]), 0);
    EXPECT_EQ(tabla.Insertar(direccion, &objetos[3]), 0);

    EXPECT_EQ(tabla.Buscar(negativa), &objetos[0]);
    EXPECT_EQ(tabla.Buscar(INT_MIN), &objetos[1]);
    EXPECT_EQ(tabla.Buscar(5), &objetos[2]);
    EXPECT_EQ(tabla.Buscar(0x100000005ull), &objetos[3]);
    EXPECT_EQ(tabla.Buscar(direccion), &objetos[3]);
}

TEST_F(TablaHashEnterosTest, LaEntradaMasNuevaVaDelanteEInitVacia) {
    CTablaHashEnteros<int> tabla;
    // The mark is set by Init, yet the insertions below work before Init has been called.
    EXPECT_FALSE(tabla.EstaUsada());
    EXPECT_EQ(tabla.Insertar(5, 50), 0);
    // 5 + 2039 = 2044 has the same remainder as 5, so both keys share bucket 5 and the search has
    // to compare whole keys.
    EXPECT_EQ(tabla.Insertar(5 + 2039, 20440), 0);

    std::vector<uintptr_t> claves;
    for (auto* entrada = tabla.DarCubeta(5); entrada; entrada = entrada->siguiente) {
        claves.push_back(entrada->clave);
    }
    EXPECT_EQ(claves, (std::vector<uintptr_t>{2044, 5}));
    EXPECT_EQ(tabla.Buscar(5), 50);

    // Init on a table with entries empties it: bucket 5 has no chain and the search returns zero.
    tabla.Init();
    EXPECT_TRUE(tabla.EstaUsada());
    EXPECT_EQ(tabla.DarCubeta(5), nullptr);
    EXPECT_EQ(tabla.Buscar(5), 0);
}

}  // namespace
