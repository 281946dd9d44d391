// A civilization's restrictions: which record answers a question, what lifting one does, and the
// saved block with its failures.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefEstructura.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/RestriccionesCivilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

using prueba::TBytesArchivo;

// Zero is an order code like the others and not a mark for "no order": a record under it must
// answer.
constexpr int32_t kOrdenMover = 0;

class RestriccionesCivilizacionTest : public ::testing::Test {
protected:
    // The definitions are shared by the whole process, so they are reset before this test's own
    // are registered.
    void SetUp() override {
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        torre = Estructura("TORRE");
        muro = Estructura("MURO");
        lancero = CrearDefinicion<TDefUnidad>();
        std::strcpy(lancero->tipo, "LANCERO");
        DarListaDefUnidades()->Anyadir(lancero);
        habilidad = CrearDefinicion<TDefHabilidad>();
        habilidad->nombre = DarNombreInterno(0);
        ASSERT_EQ(RegistrarDefHabilidad(habilidad), 0);
        // Started with no civilization, so changes to this object have no world or interface to
        // tell.
        restricciones.Init(nullptr);
    }
    void TearDown() override {
        // The records hold pointers to definitions, so they are dropped while those definitions
        // still exist.
        restricciones.End();
        LiberarDefiniciones();
        std::remove(ruta.c_str());
    }

    static TDefEstructura* Estructura(const char* nombre) {
        auto* estructura = CrearDefinicion<TDefEstructura>();
        std::strcpy(estructura->nombre, nombre);
        DarListaDefEstructuras()->Anyadir(estructura);
        return estructura;
    }

    // Each pass gets a context of its own, so nothing is carried from the save to the load except
    // the file.
    int Pasar(CRestriccionesCivilizacion* objeto, bool escribir) {
        CContextoSerializacion contexto;
        return prueba::PasarObjeto(ruta, escribir, objeto, &contexto);
    }

    TDefEstructura* torre = nullptr;
    TDefEstructura* muro = nullptr;
    TDefUnidad* lancero = nullptr;
    TDefHabilidad* habilidad = nullptr;
    CRestriccionesCivilizacion restricciones;
    std::string ruta = prueba::RutaTemporal("restricciones", "bloque.sav");
};

// Records are searched in order and the first that fits the question decides; with none, the
// answer is not restricted. A record with no definitions fits any question of its code, and one
// with definitions fits only the same ones or a question with none at all.
TEST_F(RestriccionesCivilizacionTest, TheFirstRecordThatAnswersDecidesEachQuestion) {
    struct TPregunta {
        int32_t codigo;
        TDefUnidad* unidad;
        TDefEstructura* estructura;
        TDefHabilidad* habilidad;
        bool restringido;
    };
    const struct {
        const char* caso;
        // A std::function because some of these lambdas capture the fixture to reach its
        // definitions, which a plain function pointer could not do.
        std::function<void(CRestriccionesCivilizacion*)> preparar;
        std::vector<TPregunta> preguntas;
    } casos[] = {
        {"nothing recorded",
         [](CRestriccionesCivilizacion*) {},
         {{ORDEN_CONSTRUIR, nullptr, torre, nullptr, false}}},
        {"a general forbid holds for every structure",
         [](CRestriccionesCivilizacion* r) {
             EXPECT_EQ(r->Introducir(ORDEN_CONSTRUIR, nullptr, nullptr, nullptr), 0);
         },
         {{ORDEN_CONSTRUIR, nullptr, torre, nullptr, true},
          {ORDEN_CONSTRUIR, nullptr, muro, nullptr, true},
          {ORDEN_CONSTRUIR, nullptr, nullptr, nullptr, true},
          {ORDEN_ENTRENAR_TROPAS, lancero, nullptr, nullptr, false}}},
        {"a later lift for one structure allows that one only",
         [&](CRestriccionesCivilizacion* r) {
             EXPECT_EQ(r->Introducir(ORDEN_CONSTRUIR, nullptr, nullptr, nullptr), 0);
             // No record names the tower, so the lift adds an allowing one ahead of the general
             // forbid. The tower meets it first, while the wall passes it and reaches the forbid.
             EXPECT_EQ(r->Quitar(ORDEN_CONSTRUIR, nullptr, torre, nullptr), 0);
         },
         {{ORDEN_CONSTRUIR, nullptr, torre, nullptr, false},
          {ORDEN_CONSTRUIR, nullptr, muro, nullptr, true}}},
        {"a lift of an unrestricted code inserts an allowing record",
         [&](CRestriccionesCivilizacion* r) {
             EXPECT_EQ(r->Quitar(ORDEN_ENTRENAR_TROPAS, lancero, nullptr, nullptr), 0);
             // The forbid comes after the allowing record for the same unit, so it is not reached
             // and the unit stays allowed.
             EXPECT_EQ(r->Introducir(ORDEN_ENTRENAR_TROPAS, lancero, nullptr, nullptr), 0);
         },
         {{ORDEN_ENTRENAR_TROPAS, lancero, nullptr, nullptr, false}}},
        {"an all-null question takes the code's first record",
         [&](CRestriccionesCivilizacion* r) {
             // The tower is allowed because the record names the wall, yet the question with no
             // definitions is restricted, since it takes this record as the first of its code.
             EXPECT_EQ(r->Introducir(ORDEN_CONSTRUIR, nullptr, muro, nullptr), 0);
             EXPECT_EQ(r->Quitar(ORDEN_ENTRENAR_TROPAS, lancero, nullptr, nullptr), 0);
         },
         {{ORDEN_CONSTRUIR, nullptr, nullptr, nullptr, true},
          {ORDEN_CONSTRUIR, nullptr, torre, nullptr, false},
          {ORDEN_ENTRENAR_TROPAS, nullptr, nullptr, nullptr, false}}},
        {"a record for one object answers only that object",
         [&](CRestriccionesCivilizacion* r) {
             // The record names a unit and an ability, and both must match: the same unit asked
             // about without the ability is not restricted.
             EXPECT_EQ(r->Introducir(kOrdenMover, lancero, nullptr, habilidad), 0);
         },
         {{kOrdenMover, lancero, nullptr, habilidad, true},
          {kOrdenMover, lancero, nullptr, nullptr, false}}},
    };
    for (const auto& caso : casos) {
        // A new object for each case, so records from one do not answer the questions of the next.
        CRestriccionesCivilizacion prueba;
        prueba.Init(nullptr);
        caso.preparar(&prueba);
        for (const TPregunta& p : caso.preguntas) {
            EXPECT_EQ(prueba.EstaRestringido(p.codigo, p.unidad, p.estructura, p.habilidad),
                      p.restringido)
                << caso.caso << ", code " << p.codigo;
        }
    }
}

TEST_F(RestriccionesCivilizacionTest, LiftingTheFirstOfTwoIdenticalRecordsMovesItToTheHead) {
    ASSERT_EQ(restricciones.Introducir(ORDEN_CONSTRUIR, nullptr, torre, nullptr), 0);
    ASSERT_EQ(restricciones.Introducir(ORDEN_CONSTRUIR, nullptr, muro, nullptr), 0);
    ASSERT_EQ(restricciones.Introducir(ORDEN_CONSTRUIR, nullptr, torre, nullptr), 0);
    ASSERT_EQ(restricciones.Quitar(ORDEN_CONSTRUIR, nullptr, torre, nullptr), 0);

    std::vector<std::pair<const TDefEstructura*, int>> orden;
    for (auto* nodo = restricciones.DarRegistros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The structure and the allowed mark are enough to tell the three records apart, except
        // for the two towers, which differ only once one is lifted.
        orden.emplace_back(nodo->elemento->defEstructura, nodo->elemento->permitido);
    }
    // The lifted tower record leads, and the second one keeps its forbid at the end. The tower is
    // allowed all the same, because the search stops at the first record that fits.
    const std::vector<std::pair<const TDefEstructura*, int>> esperado = {
        {torre, 1}, {muro, 0}, {torre, 0}};
    EXPECT_EQ(orden, esperado) << "lifted, never deleted";
    EXPECT_FALSE(restricciones.EstaRestringido(ORDEN_CONSTRUIR, nullptr, torre, nullptr));
}

// The orders panel offers what the restrictions allow, so every change asks for it again; a side
// outside any world, or a world without an interface, asks nobody.
TEST_F(RestriccionesCivilizacionTest, EachChangeRefreshesTheSelectionPanel) {
    CMundo mundo;
    ASSERT_EQ(mundo.Reiniciar(), 0);
    CModoJuegoPrueba modo;
    CCivilizacion civilizacion;
    ASSERT_EQ(civilizacion.Init(&mundo), 0);
    CRestriccionesCivilizacion* suyas = civilizacion.DarRestricciones();
    ASSERT_NE(suyas, nullptr);
    // The world has no interface yet: the change must succeed and, as the count below shows, is
    // not made up for later.
    EXPECT_EQ(suyas->Introducir(ORDEN_CONSTRUIR, nullptr, torre, nullptr), 0);
    mundo.PonerModoJuego(&modo);
    EXPECT_EQ(suyas->Introducir(ORDEN_CONSTRUIR, nullptr, torre, nullptr), 0);
    EXPECT_EQ(modo.interfaz.refrescos, 1);
    EXPECT_EQ(suyas->Quitar(ORDEN_CONSTRUIR, nullptr, torre, nullptr), 0);
    // Nothing forbids this unit, so the lift adds a record, and that is a change that refreshes
    // too. With the two before it the count reaches 3.
    EXPECT_EQ(suyas->Quitar(ORDEN_ENTRENAR_TROPAS, lancero, nullptr, nullptr), 0);
    EXPECT_EQ(modo.interfaz.refrescos, 3);
    EXPECT_EQ(restricciones.Introducir(ORDEN_CONSTRUIR, nullptr, torre, nullptr), 0);
    // The fixture's object has no civilization, so its change leaves this interface's count as it
    // was.
    EXPECT_EQ(modo.interfaz.refrescos, 3);
    // The mode was declared after the world and is destroyed before it, so the world must not keep
    // the pointer.
    mundo.PonerModoJuego(nullptr);
    // This civilization was not added to the world, so unloading the world does not end it; it is
    // ended by hand while its world is still loaded.
    civilizacion.End();
    mundo.Descargar();
}

TEST_F(RestriccionesCivilizacionTest, SaveLoadSaveGivesTheSameBytes) {
    ASSERT_EQ(restricciones.Introducir(ORDEN_CONSTRUIR, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(restricciones.Quitar(ORDEN_CONSTRUIR, nullptr, torre, nullptr), 0);
    // Adds the third shape of record, with two definitions at once, beside the general one and the
    // one for a single structure.
    ASSERT_EQ(restricciones.Introducir(49, lancero, nullptr, habilidad), 0);
    ASSERT_EQ(Pasar(&restricciones, true), 0);
    const TBytesArchivo primero = prueba::Leer(ruta);

    // Not started with Init: the load itself has to leave it initialized.
    CRestriccionesCivilizacion leidas;
    ASSERT_EQ(Pasar(&leidas, false), 0);
    EXPECT_TRUE(leidas.EstaInicializada());
    ASSERT_EQ(leidas.DarRegistros().DarNumElementos(), 3);
    EXPECT_FALSE(leidas.EstaRestringido(ORDEN_CONSTRUIR, nullptr, torre, nullptr));
    EXPECT_TRUE(leidas.EstaRestringido(ORDEN_CONSTRUIR, nullptr, muro, nullptr));
    // The questions use the fixture's own pointers, so the load must have found the same
    // registered definitions and not made copies.
    EXPECT_TRUE(leidas.EstaRestringido(49, lancero, nullptr, habilidad));
    // Saving the loaded object must give back the first bytes, which also catches a change in the
    // order of the records that the questions above could miss.
    ASSERT_EQ(Pasar(&leidas, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), primero);
}

TEST_F(RestriccionesCivilizacionTest, BadBlocksFailTheLoad) {
    ASSERT_EQ(restricciones.Introducir(ORDEN_CONSTRUIR, nullptr, torre, nullptr), 0);
    ASSERT_EQ(Pasar(&restricciones, true), 0);
    const TBytesArchivo bueno = prueba::Leer(ruta);

    TBytesArchivo desconocido = bueno;
    const std::string nombre = "TORRE";
    // Finds the name inside the saved block, and its first letter then becomes X. "XORRE" has the
    // same length, so the block keeps its layout and only the search for the structure can fail.
    auto sitio = std::search(desconocido.begin(), desconocido.end(), nombre.begin(), nombre.end());
    ASSERT_NE(sitio, desconocido.end());
    *sitio = 'X';
    TBytesArchivo cuentaExcesiva;
    // The block starts with its record count in 32 bits; here it announces 1000 and nothing
    // follows.
    prueba::Anyadir32(&cuentaExcesiva, 1000);
    // Two records announced, one whole (code 35, not allowed, no definitions), then the end.
    TBytesArchivo segundoCortado;
    prueba::Anyadir32(&segundoCortado, 2);
    prueba::Anyadir32(&segundoCortado, 35);
    // With the code these four bytes complete a record of eight, so the data ends exactly where
    // the second record should begin.
    segundoCortado.insert(segundoCortado.end(), {0, 0, 0, 0});
    // The block cut at six bytes keeps the four of the count and two of the first record's code.
    const struct {
        const char* caso;
        TBytesArchivo bytes;
    } malos[] = {
        {"a structure name the registry does not know", desconocido},
        {"more records than bytes", cuentaExcesiva},
        {"a cut record", TBytesArchivo(bueno.begin(), bueno.begin() + 6)},
        {"a cut second record after a whole one", segundoCortado},
    };
    for (const auto& malo : malos) {
        prueba::Escribir(ruta, malo.bytes);
        CRestriccionesCivilizacion leidas;
        EXPECT_EQ(Pasar(&leidas, false), 1) << malo.caso;
        // Holds even when one whole record was read before the failure, so a partly loaded object
        // cannot pass for a usable one.
        EXPECT_FALSE(leidas.EstaInicializada()) << malo.caso;
    }
}

}  // namespace
