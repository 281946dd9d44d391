/*
 * Checks the mission's objective list on its own, without a world: how objectives are added,
 * found, removed and given a state, how its array is resized, how keys become texts, and how the
 * list is saved and loaded. The base fixture points the data root at the test files and loads a
 * folder without texts, so a key doubles as its expected text. The derived fixture adds two
 * temporary files and one serialization context, and sends a list through them in either
 * direction. Saved bytes are compared with hand-built ones, and damaged ones are fed back to see
 * what a failed load leaves behind.
 */
#include "tests/CarpetasPrueba.h"
#include "world/ListaObjetivos.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

// Widens byte by byte with no decoding, so it is right only for plain ASCII such as the generated
// keys.
std::u16string Ancho(const std::string& texto) {
    return std::u16string(texto.begin(), texto.end());
}

// Adds objectives with ids desde..hasta-1, keyed "LTEXT_OBJ_<id>".
void Llenar(CListaObjetivos* lista, int desde, int hasta) {
    // The upper bound is left out: 1 to 34 adds 33 objectives, with id n at position n - 1.
    for (int id = desde; id < hasta; id++) {
        // A failed assertion here returns from this helper only; the calling test goes on with a
        // shorter list.
        ASSERT_TRUE(lista->Agregar(id, ("LTEXT_OBJ_" + std::to_string(id)).c_str()));
    }
}

// Text tables loaded from a folder that holds none, so every key is its own text.
class ListaObjetivosTest : public ::testing::Test {
protected:
    // The root has to be set first, since the text folder is given relative to it.
    void SetUp() override {
        PonerRaizDatos((std::string(VARNHOLT_FIXTURES) + "/misiones").c_str());
        ASSERT_EQ(CargarTextos("SinTextos\\"), 0);
    }
    void TearDown() override {
        DescargarTextos();
        PonerRaizDatos(raizAnterior.c_str());
    }

    // Read while the fixture is being built, before SetUp changes the root, so TearDown can
    // restore it.
    const std::string raizAnterior = DarRaizDatos();
};

// States come in list order, not by id, so one comparison also shows that the other objectives
// kept theirs.
std::vector<int32_t> Estados(const CListaObjetivos& lista) {
    std::vector<int32_t> estados;
    for (int i = 0; i < lista.DarNumObjetivos(); i++) {
        estados.push_back(lista.DarObjetivo(i).estado);
    }
    return estados;
}

TEST_F(ListaObjetivosTest, AddingAnIdTwiceKeepsTheFirstObjectiveAndItsKey) {
    CListaObjetivos lista;
    EXPECT_TRUE(lista.Agregar(5, "LTEXT_PRIMERA"));
    EXPECT_FALSE(lista.Agregar(5, "LTEXT_SEGUNDA"));
    ASSERT_EQ(lista.DarNumObjetivos(), 1);
    EXPECT_STREQ(lista.DarObjetivo(0).clave, "LTEXT_PRIMERA");
    // Without text tables a key is its own text.
    EXPECT_EQ(std::u16string(lista.DarObjetivo(0).texto), u"LTEXT_PRIMERA");
    EXPECT_EQ(lista.DarObjetivo(0).estado, OBJETIVO_PENDIENTE);
    // A null key is refused even though the id is new.
    EXPECT_FALSE(lista.Agregar(6, nullptr));
}

TEST_F(ListaObjetivosTest, StatesChangeOnlyForKnownNonZeroIds) {
    CListaObjetivos lista;
    Llenar(&lista, 0, 3);
    struct TCaso {
        int32_t id;
        int32_t estado;
        bool cambia;
        std::vector<int32_t> despues;
    };
    // The rows share one list, so each starts from the states the row before left. The last one
    // takes id 1 from 2 back to 0 while id 2 keeps its 1, which gives {0, 0, 1}.
    const TCaso casos[] = {
        {1, OBJETIVO_CUMPLIDO, true, {0, 2, 0}},
        {9, OBJETIVO_CUMPLIDO, false, {0, 2, 0}},  // never added
        {0, OBJETIVO_FRACASADO, false, {0, 2, 0}},  // id 0 stays as it is
        {2, OBJETIVO_FRACASADO, true, {0, 2, 1}},
        {1, OBJETIVO_PENDIENTE, true, {0, 0, 1}},
    };
    for (const TCaso& c : casos) {
        EXPECT_EQ(lista.PonerEstado(c.id, c.estado), c.cambia) << c.id;
        EXPECT_EQ(Estados(lista), c.despues) << c.id;
    }
}

TEST_F(ListaObjetivosTest, PendingMeansFewerCompletedThanObjectives) {
    struct TCaso {
        const char* caso;
        std::vector<int32_t> estados;
        bool pendientes;
    };
    // A failed objective still counts as pending here: {2, 1, 2} has two completed out of three.
    // The empty list has none out of none, so nothing is pending.
    const TCaso casos[] = {
        {"empty", {}, false},
        {"all completed", {2, 2, 2}, false},
        {"one failed, the rest completed", {2, 1, 2}, true},
        {"one pending", {0, 2}, true},
    };
    for (const TCaso& c : casos) {
        CListaObjetivos lista;
        // Ids start at 1 because id 0 refuses a state change; three states give ids 1 to 3.
        Llenar(&lista, 1, 1 + int(c.estados.size()));
        for (size_t i = 0; i < c.estados.size(); i++) {
            lista.PonerEstado(int32_t(i + 1), c.estados[i]);
        }
        EXPECT_EQ(lista.HayPendientes(), c.pendientes) << c.caso;
    }
}

TEST_F(ListaObjetivosTest, TheArrayGrowsAndShrinksByItsStep) {
    CListaObjetivos lista;
    // 33 objectives are one more than a step of 32, so the array has to grow to 64.
    Llenar(&lista, 1, 34);
    EXPECT_EQ(lista.DarCapacidad(), 64);
    EXPECT_FALSE(lista.Eliminar(99));
    EXPECT_EQ(lista.DarCapacidad(), 64);
    ASSERT_TRUE(lista.Eliminar(10));
    // Removing one of 33 leaves 32, which fit a single step again, so the array shrinks at once.
    EXPECT_EQ(lista.DarCapacidad(), 32);
    ASSERT_EQ(lista.DarNumObjetivos(), 32);
    EXPECT_EQ(lista.Buscar(10), -1);
    EXPECT_EQ(lista.Buscar(11), 9);  // the later ones moved down
    EXPECT_EQ(lista.DarObjetivo(31).id, 33);
}

TEST_F(ListaObjetivosTest, OpeningOrClosingTheListEmptiesIt) {
    CListaObjetivos lista;
    Llenar(&lista, 1, 4);
    EXPECT_EQ(lista.Abrir(), 0);
    EXPECT_EQ(lista.DarNumObjetivos(), 0);
    EXPECT_EQ(lista.DarCapacidad(), 0);
    Llenar(&lista, 1, 4);
    lista.Cerrar();
    EXPECT_EQ(lista.DarNumObjetivos(), 0);
    // An id used before the close is accepted again, so the emptied list neither remembers it nor
    // needs reopening.
    EXPECT_TRUE(lista.Agregar(1, "LTEXT_OTRA"));
}

TEST_F(ListaObjetivosTest, ResultsAndEntriesFollowTheObjectivesInOrder) {
    CListaObjetivos lista;
    Llenar(&lista, 1, 4);
    lista.PonerEstado(1, OBJETIVO_FRACASADO);
    lista.PonerEstado(2, OBJETIVO_CUMPLIDO);

    CVectorDinamico<TObjetivoResultado> resultados;
    ASSERT_EQ(resultados.Init(32, 32), 0);
    // An entry left from before: the count of 3 below, not 4, shows that the copy replaces what
    // the vector held.
    TObjetivoResultado viejo;
    ASSERT_EQ(resultados.Insertar(viejo, -1), 0);
    ASSERT_TRUE(lista.CopiarResultados(&resultados));
    ASSERT_EQ(resultados.DarNumElementos(), 3);
    const int32_t codigos[] = {RESULTADO_OBJETIVO_FRACASADO, RESULTADO_OBJETIVO_CUMPLIDO,
                               RESULTADO_OBJETIVO_PENDIENTE};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(resultados[i].resultado, codigos[i]) << i;
        EXPECT_EQ(std::u16string(resultados[i].texto), Ancho("LTEXT_OBJ_" + std::to_string(i + 1)));
    }

    // Handed over without Init, unlike the vector above, so the call has to work on an unprepared
    // one.
    CVectorDinamico<TEntradaObjetivo> entradas;
    ASSERT_TRUE(lista.DarEntradas(&entradas));
    ASSERT_EQ(entradas.DarNumElementos(), 3);
    EXPECT_EQ(entradas[0].estado, OBJETIVO_FRACASADO);
    EXPECT_EQ(entradas[1].estado, OBJETIVO_CUMPLIDO);
    EXPECT_EQ(std::u16string(entradas[2].texto), u"LTEXT_OBJ_3");
}

TEST_F(ListaObjetivosTest, TextsAreLookedUpAgainAfterTheTablesChange) {
    CListaObjetivos lista;
    ASSERT_TRUE(lista.Agregar(1, "LTEXT_MISION_A"));
    EXPECT_EQ(std::u16string(lista.DarObjetivo(0).texto), u"LTEXT_MISION_A");
    ASSERT_EQ(CargarTextos("Textos\\"), 0);
    // The objective keeps its key, which is what lets its text be looked up again in the new
    // tables.
    lista.ActualizarTextos();
    EXPECT_EQ(std::u16string(lista.DarObjetivo(0).texto), u"La primera misi\u00f3n");
}

TEST_F(ListaObjetivosTest, LongKeysAndTextsAreCutAndStayTerminated) {
    CListaObjetivos lista;
    const std::string larga(300, 'K');
    // An overlong key is accepted and cut, not refused. Reading it back as a string stops at the
    // terminator, so the length check also proves there is one.
    ASSERT_TRUE(lista.Agregar(1, larga.c_str()));
    // The key is cut to what a saved text holds, so the list can always be saved.
    EXPECT_EQ(std::string(lista.DarObjetivo(0).clave), larga.substr(0, kLongitudMaximaTexto));
    EXPECT_EQ(std::u16string(lista.DarObjetivo(0).texto).size(),
              size_t(kLongitudMaximaTexto));
}

// --- saved forms ---

class GuardadoListaObjetivosTest : public ListaObjetivosTest {
protected:
    // The second file exists only in tests that save twice; removing a missing file just returns
    // an error, which is ignored.
    void TearDown() override {
        ListaObjetivosTest::TearDown();
        std::remove(ruta.c_str());
        std::remove(otra.c_str());
    }

    // Returns the list's own result, which these tests expect to be 0 on success and 1 on failure.
    int Pasar(const std::string& camino, bool escribir, CListaObjetivos* lista) {
        return prueba::Pasar(camino, escribir,
                             [&](CArchivo* a) { return lista->Serializar(a, &contexto); });
    }

    const std::string ruta = prueba::RutaTemporal("objetivos", "a.sav");
    const std::string otra = prueba::RutaTemporal("objetivos", "b.sav");
    CContextoSerializacion contexto;
};

TEST_F(GuardadoListaObjetivosTest, FortyObjectivesSaveLoadIntoSixtyFourAndSaveTheSame) {
    CListaObjetivos lista;
    Llenar(&lista, 1, 41);
    lista.PonerEstado(3, OBJETIVO_CUMPLIDO);
    lista.PonerEstado(40, OBJETIVO_FRACASADO);
    ASSERT_EQ(Pasar(ruta, true, &lista), 0);

    CListaObjetivos cargada;
    Llenar(&cargada, 100, 102);  // replaced by the load
    ASSERT_EQ(Pasar(ruta, false, &cargada), 0);
    ASSERT_EQ(cargada.DarNumObjetivos(), 40);
    // Forty objectives need two steps of 32, so the loaded array has the same size as one filled
    // by adding.
    EXPECT_EQ(cargada.DarCapacidad(), 64);
    EXPECT_EQ(Estados(cargada), Estados(lista));
    EXPECT_STREQ(cargada.DarObjetivo(39).clave, "LTEXT_OBJ_40");
    EXPECT_EQ(std::u16string(cargada.DarObjetivo(39).texto), u"LTEXT_OBJ_40");
    EXPECT_EQ(cargada.Buscar(100), -1);

    ASSERT_EQ(Pasar(otra, true, &cargada), 0);
    // Comparing whole files also covers any saved field that the checks above don't look at.
    EXPECT_EQ(prueba::Leer(otra), prueba::Leer(ruta));
}

TEST_F(GuardadoListaObjetivosTest, OneObjectiveIsStoredFieldByField) {
    CListaObjetivos lista;
    // The id has four different bytes, so a misplaced one would show in the comparison.
    ASSERT_TRUE(lista.Agregar(0x01020304, "K"));
    lista.PonerEstado(0x01020304, OBJETIVO_CUMPLIDO);
    ASSERT_EQ(Pasar(ruta, true, &lista), 0);
    prueba::TBytesArchivo esperados;
    prueba::Anyadir32(&esperados, 1);           // count
    prueba::Anyadir32(&esperados, 0x01020304);  // id
    esperados.insert(esperados.end(), {2, 0, 'K', 0, 0, 0});  // wide text: length + 1, units
    esperados.insert(esperados.end(), {2, 'K', 0});           // key: length + 1, bytes
    prueba::Anyadir32(&esperados, OBJETIVO_CUMPLIDO);
    EXPECT_EQ(prueba::Leer(ruta), esperados);
}

TEST_F(GuardadoListaObjetivosTest, StoredTextsLongerThanTheirRoomLoadCutAndTerminated) {
    prueba::TBytesArchivo bytes;
    prueba::Anyadir32(&bytes, 1);
    prueba::Anyadir32(&bytes, 7);
    const int unidades = 301;  // 300 characters and the terminator
    // The wide length takes two bytes, low one first: 301 is stored as 45 and 1, since 256 + 45 =
    // 301.
    bytes.push_back(uint8_t(unidades & 0xFF));
    bytes.push_back(uint8_t(unidades >> 8));
    for (int i = 0; i < unidades - 1; i++) {
        bytes.insert(bytes.end(), {'T', 0});
    }
    bytes.insert(bytes.end(), {0, 0});
    bytes.push_back(3);
    bytes.insert(bytes.end(), {'A', 'B', 0});
    prueba::Anyadir32(&bytes, OBJETIVO_FRACASADO);
    prueba::Escribir(ruta, bytes);

    CListaObjetivos lista;
    ASSERT_EQ(Pasar(ruta, false, &lista), 0);
    ASSERT_EQ(lista.DarNumObjetivos(), 1);
    // Only 255 of the 300 characters are kept, yet the key and state after them load correctly, so
    // the reader must pass over the whole stored text and not just the part it keeps.
    EXPECT_EQ(std::u16string(lista.DarObjetivo(0).texto), std::u16string(255, u'T'));
    EXPECT_STREQ(lista.DarObjetivo(0).clave, "AB");
    EXPECT_EQ(lista.DarObjetivo(0).estado, OBJETIVO_FRACASADO);
}

TEST_F(GuardadoListaObjetivosTest, BadSavedListsFailTheLoad) {
    CListaObjetivos lista;
    Llenar(&lista, 1, 4);
    ASSERT_EQ(Pasar(ruta, true, &lista), 0);
    const prueba::TBytesArchivo bueno = prueba::Leer(ruta);
    prueba::TBytesArchivo cuentaEnorme;
    prueba::Anyadir32(&cuentaEnorme, 0x7FFFFFFF);
    cuentaEnorme.resize(cuentaEnorme.size() + 64);
    prueba::TBytesArchivo cuentaNegativa;
    // Read as a signed 32-bit count, this is -1.
    prueba::Anyadir32(&cuentaNegativa, 0xFFFFFFFF);
    prueba::TBytesArchivo textoSinTerminador;
    prueba::Anyadir32(&textoSinTerminador, 1);
    prueba::Anyadir32(&textoSinTerminador, 1);
    // A stored length counts the terminator, so 0 is not valid even for an empty text. Enough
    // bytes follow for the remaining fields, so the load fails on the length and not for lack of
    // data.
    textoSinTerminador.insert(textoSinTerminador.end(), {0, 0, 1, 0, 0, 0, 0, 0, 0});
    struct TCaso {
        const char* caso;
        prueba::TBytesArchivo bytes;
        // Objectives still in the list after the failed load.
        int quedan;
    };
    // Dropping 3 bytes leaves one of the last state's four. The first two objectives were read
    // whole and stay in the list, so a failed load can leave it partly filled.
    const TCaso casos[] = {
        {"count beyond the bytes left", cuentaEnorme, 0},
        {"negative count", cuentaNegativa, 0},
        {"a wide text of length 0", textoSinTerminador, 0},
        {"cut in the last objective", prueba::TBytesArchivo(bueno.begin(), bueno.end() - 3), 2},
        {"empty", {}, 0},
    };
    for (const TCaso& c : casos) {
        prueba::Escribir(ruta, c.bytes);
        CListaObjetivos cargada;
        EXPECT_EQ(Pasar(ruta, false, &cargada), 1) << c.caso;
        EXPECT_EQ(cargada.DarNumObjetivos(), c.quedan) << c.caso;
    }
    EXPECT_EQ(lista.Serializar(nullptr, &contexto), 1);
    EXPECT_EQ(lista.Serializar(&lista, nullptr), 1);
}

}  // namespace
