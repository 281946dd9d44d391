// The containers' edge cases, one table.
#include <gtest/gtest.h>

#include "base/ConGestorMemoria.h"
#include "base/Lista.h"
#include "base/TablaHash.h"
#include "base/VectorDinamico.h"

namespace {

// Brings the manager up before the table runs. The containers are locals of the case functions, so
// they are gone before TearDown.
class ContenedoresTest : public ConGestorMemoria {};

// A list whose initialised flag can be cleared, as before its construction ends.
class CListaMarcable : public CLista<int> {
public:
    void PonerInicializada(bool valor) { inicializada = valor; }
};

void VectorSinBloqueReservaAlInsertar() {
    CVectorDinamico<int> vector;
    ASSERT_EQ(vector.Init(0, 32), 0);
    EXPECT_EQ(vector.DarElementos(), nullptr);
    EXPECT_EQ(vector.DarNumElementos(), 0);
    EXPECT_EQ(vector.DarCapacidad(), 0);

    // The value comes first and the position second. This insert takes the capacity from 0 to 32,
    // the second argument of Init.
    EXPECT_EQ(vector.Insertar(1, 0), 0);
    EXPECT_NE(vector.DarElementos(), nullptr);
    EXPECT_EQ(vector.DarCapacidad(), 32);
}

// Position 1 equals the count after the first insert, 50 exceeds a count of 2, and -1 and -7 are
// negative. All four append, giving 1, 2, 3, 4.
void VectorInsertarFueraAnyadeAlFinal() {
    CVectorDinamico<int> vector;
    EXPECT_EQ(vector.Init(0, 32), 0);
    EXPECT_EQ(vector.Insertar(1, -1), 0);
    EXPECT_EQ(vector.Insertar(2, 1), 0);    // at the count
    EXPECT_EQ(vector.Insertar(3, 50), 0);   // beyond it
    EXPECT_EQ(vector.Insertar(4, -7), 0);
    ASSERT_EQ(vector.DarNumElementos(), 4);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(vector[i], i + 1);
    }
}

void VectorInsertarEnCeroDesplazaTodo() {
    CVectorDinamico<int> vector;
    EXPECT_EQ(vector.Init(0, 32), 0);
    for (int i = 1; i <= 3; i++) {
        EXPECT_EQ(vector.Insertar(i, -1), 0);
    }
    // Turns 1, 2, 3 into 0, 1, 2, 3, so each element then equals its index.
    EXPECT_EQ(vector.Insertar(0, 0), 0);
    ASSERT_EQ(vector.DarNumElementos(), 4);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(vector[i], i);
    }
}

void TablaClaveVacia() {
    int mision = 1;
    CTablaHash<int*> tabla;
    EXPECT_EQ(tabla.Init(100), 0);
    ASSERT_EQ(tabla.Insertar("", &mision), 0);

    int* encontrado = nullptr;
    EXPECT_EQ(tabla.Buscar("", &encontrado), 0);
    EXPECT_EQ(encontrado, &mision);
    // The key is stored, yet this lookup answers null, so a null from BuscarElemento does not
    // prove that an empty key is absent.
    EXPECT_EQ(tabla.BuscarElemento(""), nullptr);
}

void TablaDosClavesEnUnaCubeta() {
    int primero = 1;
    int segundo = 2;
    CTablaHash<int*> tabla;
    EXPECT_EQ(tabla.Init(100), 0);
    // The case depends on both keys sharing a bucket. If the hash or the table size changes and
    // they part, it stops here, since the order check below would prove nothing.
    ASSERT_EQ(tabla.Cubeta("a"), tabla.Cubeta("da"));
    EXPECT_EQ(tabla.Insertar("a", &primero), 0);
    EXPECT_EQ(tabla.Insertar("da", &segundo), 0);

    EXPECT_EQ(tabla.BuscarElemento("a"), &primero);
    EXPECT_EQ(tabla.BuscarElemento("da"), &segundo);
    // DarCubeta gives the head of the bucket's chain, where the later key was put; the earlier one
    // is still found behind it.
    EXPECT_STREQ(tabla.DarCubeta(tabla.Cubeta("a"))->clave, "da");
}

void ListaSinMarcaNoLiberaNada() {
    CListaMarcable lista;
    lista.Anyadir(1);
    lista.Anyadir(2);
    TNodoLista<int>* cabeza = lista.DarCabeza();
    TNodoLista<int>* cola = lista.DarCola();

    lista.PonerInicializada(false);
    // With the flag clear, Vaciar leaves the head, the tail and the count of 2 as they were.
    lista.Vaciar();
    EXPECT_EQ(lista.DarCabeza(), cabeza);
    EXPECT_EQ(lista.DarCola(), cola);
    EXPECT_EQ(lista.DarNumElementos(), 2);
    EXPECT_EQ(cabeza->elemento, 1);  // still a live node

    // Set again before the list is destroyed, so that its two nodes can be freed while the manager
    // is still up.
    lista.PonerInicializada(true);
}

void IteradorSobreListaNula() {
    CIteradorLista<int> it;
    EXPECT_EQ(it.Init(nullptr), 1);
    // A failed Init still leaves the iterator answerable: it reports being finished, so a loop
    // guarded by Terminado does not run.
    EXPECT_TRUE(it.Terminado());
    EXPECT_EQ(it.End(), nullptr);
}

void IteradorCambiaDeLista() {
    CLista<int> primera;
    CLista<int> segunda;
    segunda.Anyadir(9);
    // Binding raises the list's count of traversals and moving away lowers it. Declared after both
    // lists, the iterator is destroyed before them.
    CIteradorLista<int> it(&primera);
    ASSERT_EQ(primera.DarRecorridos(), 1);

    EXPECT_EQ(it.Init(&segunda), 0);
    EXPECT_EQ(primera.DarRecorridos(), 0);
    EXPECT_EQ(segunda.DarRecorridos(), 1);
    EXPECT_EQ(it.DarElemento(), 9);

    // Init returns 1 for null but still lets go of the list it held, so the second counter falls
    // back to 0.
    EXPECT_EQ(it.Init(nullptr), 1);
    EXPECT_EQ(segunda.DarRecorridos(), 0);
}

TEST_F(ContenedoresTest, CasosLimite) {
    struct Caso {
        const char* nombre;
        void (*comprobar)();
    };
    const Caso casos[] = {
        {"array Init(0, 32) has no block until the first insert", VectorSinBloqueReservaAlInsertar},
        {"array insert at -1, at or beyond the count appends", VectorInsertarFueraAnyadeAlFinal},
        {"array insert at 0 moves every element up", VectorInsertarEnCeroDesplazaTodo},
        {"string table: empty key found by Buscar, not by BuscarElemento", TablaClaveVacia},
        {"string table: two keys in one bucket, the later in front", TablaDosClavesEnUnaCubeta},
        {"list Vaciar with the initialised flag clear frees nothing", ListaSinMarcaNoLiberaNada},
        {"iterator on a null list returns 1 and stays unbound", IteradorSobreListaNula},
        {"iterator moved to a second list lowers the first's counter", IteradorCambiaDeLista},
    };
    // A failed ASSERT inside a case function returns from that function only, so the remaining
    // cases still run. The trace adds the case's name to failures reported there.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.comprobar();
    }
}

}  // namespace
