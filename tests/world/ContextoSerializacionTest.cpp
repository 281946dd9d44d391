// The save context's slots and the reference, text and obstacle savers: what each writes, what
// it resolves on load, and how each failure leaves the shared error word.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "base/GestorMemoria.h"
#include "defs/Danyo.h"
#include "defs/DefArma.h"
#include "defs/DefHabilidad.h"
#include "defs/DefPueblo.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "map/SegmentoMuralla.h"
#include "structures/Estructura.h"
#include "tests/base/ArchivoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

using TBytes = std::vector<uint8_t>;
using TSaver = std::function<void(CArchivo*, CContextoSerializacion*, int*)>;

// --- slots ---

TEST(ContextoSerializacionTest, EachSetterRaisesItsOwnBitAndClearingEmptiesEverything) {
    // Each setter is given null (0 for PonerDuenyoEsTropa), so the test separates "was set" from
    // "holds something": the bit must rise although the stored pointer is null. The bit numbers
    // are written out by hand and not counted up, because the slots leave gaps. A setter moved to
    // another bit fails here by number.
    const struct {
        int bit;
        void (*poner)(CContextoSerializacion*);
    } slots[] = {
        {0, [](CContextoSerializacion* c) { c->PonerMundo(nullptr); }},
        {1, [](CContextoSerializacion* c) { c->PonerCerebroIA(nullptr); }},
        {2, [](CContextoSerializacion* c) { c->PonerCivilizacion(nullptr); }},
        {3, [](CContextoSerializacion* c) { c->PonerEstrategia(nullptr); }},
        {4, [](CContextoSerializacion* c) { c->PonerBatallon(nullptr); }},
        {5, [](CContextoSerializacion* c) { c->PonerTipoTropa(nullptr); }},
        {10, [](CContextoSerializacion* c) { c->PonerContenedor(nullptr); }},
        {27, [](CContextoSerializacion* c) { c->PonerDatosIA(nullptr); }},
        {13, [](CContextoSerializacion* c) { c->PonerProgramaScript(nullptr); }},
        {14, [](CContextoSerializacion* c) { c->PonerDuenyoEsTropa(0); }},
        {16, [](CContextoSerializacion* c) { c->PonerModoMovimientoGrupo(nullptr); }},
        {17, [](CContextoSerializacion* c) { c->PonerControlMovimientoGrupo(nullptr); }},
        {18, [](CContextoSerializacion* c) { c->PonerAreaCeldas(nullptr); }},
        {19, [](CContextoSerializacion* c) { c->PonerEntornoScript(nullptr); }},
        {20, [](CContextoSerializacion* c) { c->PonerEscenarioVisual(nullptr); }},
        {21, [](CContextoSerializacion* c) { c->PonerProyectil(nullptr); }},
        {22, [](CContextoSerializacion* c) { c->PonerUnidad(nullptr); }},
        {23, [](CContextoSerializacion* c) { c->PonerTropa(nullptr); }},
        {24, [](CContextoSerializacion* c) { c->PonerEstructura(nullptr); }},
        {25, [](CContextoSerializacion* c) { c->PonerZonaPradera(nullptr); }},
        {26, [](CContextoSerializacion* c) { c->PonerPoolEstructura(nullptr); }},
    };
    // Collects the bits of the whole table, while each turn of the loop also uses a fresh context.
    // The fresh one proves that a setter raises one bit and no other; this one proves that later
    // setters keep the earlier bits.
    CContextoSerializacion todos;
    for (const auto& slot : slots) {
        CContextoSerializacion contexto;
        slot.poner(&contexto);
        EXPECT_EQ(contexto.DarFlags(), 1u << slot.bit) << "bit " << slot.bit;
        slot.poner(&todos);
    }
    // Bits 0 to 5 give 0x3F, bit 10 gives 0x400, bits 13 and 14 give 0x6000, and bits 16 to 27
    // give 0x0FFF0000, which add up to 0x0FFF643F. Bits 6 to 9, 11, 12, 15 and 28 to 31 have no
    // setter in the table. A new slot has to change both the table and this mask.
    EXPECT_EQ(todos.DarFlags(), 0x0FFF643Fu) << "spare bits stay clear";
    CTropa tropa;
    EXPECT_FALSE(CContextoSerializacion().TieneTropa());
    todos.PonerTropa(&tropa);
    EXPECT_TRUE(todos.TieneTropa());
    EXPECT_EQ(todos.DarTropa(), &tropa);
    // A real troop was stored just before, so clearing has to drop the pointer as well as the
    // flag. Checking the flags alone would let a stale pointer remain readable through DarTropa.
    todos.Limpiar();
    EXPECT_EQ(todos.DarFlags(), 0u);
    EXPECT_EQ(todos.DarTropa(), nullptr);
    EXPECT_FALSE(todos.TieneTropa());
}

// --- archive helpers ---

std::string Ruta() {
    // The process id keeps test processes that run side by side from sharing a file. Tests of one
    // process do share the path, one after another, and TearDown removes the file between them.
    return ::testing::TempDir() + "contexto_" + std::to_string(getpid()) + ".sav";
}

using prueba::Anyadir32;
using prueba::Escribir;
using prueba::Leer;

// Builds the bytes of a present reference: the presence byte 1, then the key in 32 bits.
// Referencia(31) is therefore five bytes. Tests use it both as the expected output of a save and
// as hand-made input for a load.
TBytes Referencia(int32_t clave) {
    TBytes bytes{1};
    Anyadir32(&bytes, clave);
    return bytes;
}

// Gives each test a world with a map, a context that knows the world, and a scratch file through
// which savers run in either direction. Guardar followed by Cargar with the same saver is a round
// trip; Cargar with bytes feeds the saver input that no save produced. The int that comes back is
// the error word: 0 for success, 1 for the failures tested here.
class SaversTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 20, 20), 0);
        contexto.PonerMundo(&mundo);
        // The definition lists are reached through free functions and not through the world, so
        // they would carry entries from one test into the next. They are reset here and released
        // in TearDown.
        ReiniciarDefiniciones();
    }
    void TearDown() override {
        LiberarDefiniciones();
        std::remove(ruta.c_str());
    }

    // Runs the saver in that direction over the file, starting from the error word given.
    int Pasar(bool escribir, const TSaver& saver, int resultado = 0) {
        CArchivoFichero archivo;
        archivo.Abrir();
        archivo.PonerFichero(AbrirFichero(
            ruta.c_str(), escribir ? FICHERO_ESCRITURA_BINARIA : FICHERO_LECTURA_BINARIA));
        archivo.PonerEscribiendo(escribir);
        // The saver receives the error word by address and may change it. A starting value other
        // than 0 imitates an earlier saver in the chain that has already failed.
        saver(&archivo, &contexto, &resultado);
        // Closed before returning because callers go straight on to read the same path, either
        // with Leer or with a second pass in the other direction.
        archivo.Cerrar();
        return resultado;
    }
    int Guardar(const TSaver& saver) { return Pasar(true, saver); }
    // Replays whatever the path holds at that moment. Several tests rely on this and load the same
    // file twice under different conditions.
    int Cargar(const TSaver& saver) { return Pasar(false, saver); }
    int Cargar(const TBytes& bytes, const TSaver& saver) {
        Escribir(ruta, bytes);
        return Cargar(saver);
    }

    // Declared before the context, which holds its address, so the context is destroyed first.
    // Entities that are locals of a test body are also gone before this world is.
    CMundo mundo;
    CContextoSerializacion contexto;
    std::string ruta = Ruta();
};

// --- entities ---

TEST_F(SaversTest, EntityReferencesResolveOnlyALiveEntityOfTheExpectedType) {
    CTropa tropa;
    CUnidad soldado;
    CCritter critter;
    CTropa pasada;
    ASSERT_EQ(tropa.Init(&mundo), 0);
    ASSERT_EQ(soldado.Init(&mundo), 0);
    ASSERT_EQ(critter.Init(&mundo), 0);
    ASSERT_EQ(pasada.Init(&mundo), 0);
    // The handle has to be taken while the troop is still registered. After End the object itself
    // still exists as a local variable, but its id must no longer resolve.
    const int32_t idPasada = pasada.DarHandle();
    pasada.End();
    // Each row is one id read either as a troop or as a soldier. The rows show that a critter is
    // accepted where a soldier is expected, that a troop and a soldier are not interchangeable,
    // and that an id matches as a whole: a handle plus kNumSlotsEntes lands in the same slot yet
    // names another entity. An id of -1 behind a presence byte of 1 is a failure and not a null
    // reference.
    const struct {
        const char* caso;
        int32_t id;
        bool comoTropa;
        CEnte* esperado;  // null: the load fails
    } casos[] = {
        {"a troop as a troop", tropa.DarHandle(), true, &tropa},
        {"a stale troop id", idPasada, true, nullptr},
        {"the same slot, another id", tropa.DarHandle() + kNumSlotsEntes, true, nullptr},
        {"a critter as a troop", critter.DarHandle(), true, nullptr},
        {"a soldier as a troop", soldado.DarHandle(), true, nullptr},
        {"a critter as a soldier", critter.DarHandle(), false, &critter},
        {"a soldier as a soldier", soldado.DarHandle(), false, &soldado},
        {"a troop as a soldier", tropa.DarHandle(), false, nullptr},
        {"no id", -1, false, nullptr},
    };
    for (const auto& caso : casos) {
        // This and the two members below start out non-null, so a null at the end can only have
        // been stored by the saver. A failed load must clear the member and not leave the old
        // pointer in it.
        CEnte* leido = &tropa;
        int resultado =
            Cargar(Referencia(caso.id), [&](CArchivo* a, CContextoSerializacion* c, int* r) {
                if (caso.comoTropa) {
                    CTropa* t = &tropa;
                    SerializarRefTropa(a, c, r, &t, &mundo);
                    leido = t;
                } else {
                    CUnidad* u = &soldado;
                    SerializarRefUnidad(a, c, r, &u, &mundo);
                    leido = u;
                }
            });
        // Failure shows in two places that have to agree: the error word becomes 1 and the member
        // becomes null.
        EXPECT_EQ(resultado, caso.esperado ? 0 : 1) << caso.caso;
        EXPECT_EQ(leido, caso.esperado) << caso.caso;
    }
}

TEST_F(SaversTest, AnEntityIdIsWrittenWhole) {
    CTropa tropa;
    ASSERT_EQ(mundo.DarTablaEntes().Init(), 0);
    // Pushes the next id beyond the number of slots, and has to come before tropa.Init, which
    // takes the id. If the saver wrote only the slot, the file would hold 5 and not kNumSlotsEntes
    // + 5, and the comparison below would fail.
    mundo.DarTablaEntes().PonerSiguienteId(kNumSlotsEntes + 5);
    ASSERT_EQ(tropa.Init(&mundo), 0);
    CTropa* miembro = &tropa;
    ASSERT_EQ(
        Guardar([&](auto* a, auto* c, int* r) { SerializarRefTropa(a, c, r, &miembro, &mundo); }),
        0);
    EXPECT_EQ(Leer(ruta), Referencia(kNumSlotsEntes + 5));
    // Cleared so that the pointer found after the load must come from looking up the id.
    miembro = nullptr;
    ASSERT_EQ(
        Cargar([&](auto* a, auto* c, int* r) { SerializarRefTropa(a, c, r, &miembro, &mundo); }),
        0);
    EXPECT_EQ(miembro, &tropa);
}

TEST_F(SaversTest, ACivilizationTravelsByItsIdAndAnUnknownIdFails) {
    auto* civilizacion = new CCivilizacion;
    // The index is the key that ends up in the file, so it is set before the civilization is added
    // to the world. The test does not delete the object after handing it over.
    civilizacion->PonerIndice(3);
    ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
    CCivilizacion* miembro = civilizacion;
    auto saver = [&](auto* a, auto* c, int* r) {
        SerializarRefCivilizacion(a, c, r, &miembro, &mundo);
    };
    ASSERT_EQ(Guardar(saver), 0);
    EXPECT_EQ(Leer(ruta), Referencia(3));
    miembro = nullptr;
    ASSERT_EQ(Cargar(saver), 0);
    EXPECT_EQ(miembro, civilizacion);
    // The member still points at civilization 3 here. Id 4 is not in the world, so the load has to
    // raise the error and also clear that pointer.
    EXPECT_EQ(Cargar(Referencia(4), saver), 1);
    EXPECT_EQ(miembro, nullptr);
}

TEST_F(SaversTest, ATroopListKeepsItsEntriesAndGoneTroopsComeBackEmpty) {
    CTropa a;
    CTropa b;
    ASSERT_EQ(a.Init(&mundo), 0);
    ASSERT_EQ(b.Init(&mundo), 0);
    CLista<CTropa*> lista;
    lista.Anyadir(&a);
    // An empty entry in the middle shows that nulls are stored as entries of their own. Skipping
    // them would shift the troops that follow.
    lista.Anyadir(nullptr);
    lista.Anyadir(&b);
    auto saver = [&](auto* ar, auto* c, int* r) {
        SerializarListaRefTropas(ar, c, r, &lista, &mundo);
    };
    ASSERT_EQ(Guardar(saver), 0);
    // The troop goes away between the save and the load, so the file names an id that no longer
    // resolves. In a list this gives a null entry and the result stays 0, whereas the single
    // reference saver treats a stale id as an error.
    b.End();
    ASSERT_EQ(Cargar(saver), 0);
    std::vector<CTropa*> leidas;
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        leidas.push_back(nodo->elemento);
    }
    // The list was not emptied before loading and still has three entries, not six, so the load
    // replaces the contents and does not append to them.
    EXPECT_EQ(leidas, (std::vector<CTropa*>{&a, nullptr, nullptr}));
    // Only a count of 1000 with no entries behind it. The saver must report the shortage and not
    // fill the list with entries it could not read.
    TBytes mentira;
    Anyadir32(&mentira, 1000);
    EXPECT_EQ(Cargar(mentira, saver), 1) << "a count past the end";
}

// --- presence, and the error word on entry ---

// One reference of each form, on members that the fixture's objects can fill.
struct TMiembros {
    CTropa* tropa = nullptr;
    CUnidad* unidad = nullptr;
    CMuralla* muralla = nullptr;
    CSegmentoMuralla* segmento = nullptr;
    CFortaleza* fortaleza = nullptr;
    TDefRaza* raza = nullptr;
    TDefArma* arma = nullptr;
    const char* nombre = nullptr;
    char* texto = nullptr;
    char16_t* ancho = nullptr;
    void* bloque = nullptr;

    // Every member holds something: the troop, the race, and for the rest a marker.
    TMiembros(CTropa* t, TDefRaza* r, void* marca)
        : tropa(t),
          unidad(static_cast<CUnidad*>(marca)),
          muralla(static_cast<CMuralla*>(marca)),
          segmento(static_cast<CSegmentoMuralla*>(marca)),
          fortaleza(static_cast<CFortaleza*>(marca)),
          raza(r),
          arma(static_cast<TDefArma*>(marca)),
          nombre("Legio"),
          texto(static_cast<char*>(Reservar(6))),
          ancho(static_cast<char16_t*>(Reservar(12))),
          bloque(marca) {
        // The sizes include the terminator: five letters and a zero are 6 bytes, and the same six
        // units as char16_t are 12. Both texts come from Reservar because a text saver's member is
        // heap memory that is released with Liberar, as the destructor does.
        std::memcpy(texto, "Legio", 6);
        std::memcpy(ancho, u"Legio", 12);
    }
    ~TMiembros() {
        // Frees what the saver left in the member, which may be the original text or, after a load
        // of an absent text, null. The other members are borrowed and must not be freed here.
        Liberar(texto);
        Liberar(ancho);
    }
    // A copy would hold the same two heap texts and free them a second time.
    TMiembros(const TMiembros&) = delete;
    TMiembros& operator=(const TMiembros&) = delete;
};

// Adapts one saver to a common shape so that a single loop can run them all. The function campo
// returns the member as an untyped address, which lets the loop compare members of different
// pointer types.
struct TSaverMiembro {
    const char* nombre;
    std::function<void(CArchivo*, CContextoSerializacion*, int*, TMiembros*, CMundo*)> pasar;
    std::function<const void*(const TMiembros&)> campo;
};

// The table shared by the two tests on presence and on entry errors. A new saver that takes the
// address of a pointer member gets both checks by adding a row here and a member to TMiembros.
// Definition and text rows ignore the world argument because their savers do not take one.
std::vector<TSaverMiembro> Savers() {
    return {
        {"troop",
         [](auto* a, auto* c, int* r, TMiembros* m, CMundo* w) {
             SerializarRefTropa(a, c, r, &m->tropa, w);
         },
         [](const TMiembros& m) -> const void* { return m.tropa; }},
        {"soldier",
         [](auto* a, auto* c, int* r, TMiembros* m, CMundo* w) {
             SerializarRefUnidad(a, c, r, &m->unidad, w);
         },
         [](const TMiembros& m) -> const void* { return m.unidad; }},
        {"wall",
         [](auto* a, auto* c, int* r, TMiembros* m, CMundo* w) {
             SerializarRefMuralla(a, c, r, &m->muralla, w);
         },
         [](const TMiembros& m) -> const void* { return m.muralla; }},
        {"joint",
         [](auto* a, auto* c, int* r, TMiembros* m, CMundo* w) {
             SerializarRefUnionMuralla(a, c, r, &m->segmento, w);
         },
         [](const TMiembros& m) -> const void* { return m.segmento; }},
        {"fortress",
         [](auto* a, auto* c, int* r, TMiembros* m, CMundo* w) {
             SerializarRefFortaleza(a, c, r, &m->fortaleza, w);
         },
         [](const TMiembros& m) -> const void* { return m.fortaleza; }},
        {"race",
         [](auto* a, auto* c, int* r, TMiembros* m, CMundo*) {
             SerializarRefDefRaza(a, c, r, &m->raza);
         },
         [](const TMiembros& m) -> const void* { return m.raza; }},
        {"weapon",
         [](auto* a, auto* c, int* r, TMiembros* m, CMundo*) {
             SerializarRefDefArma(a, c, r, &m->arma);
         },
         [](const TMiembros& m) -> const void* { return m.arma; }},
        {"name",
         [](auto* a, auto* c, int* r, TMiembros* m, CMundo*) {
             SerializarNombreInterno(a, c, r, &m->nombre);
         },
         [](const TMiembros& m) -> const void* { return m.nombre; }},
        {"text",
         [](auto* a, auto* c, int* r, TMiembros* m, CMundo*) {
             SerializarTexto(a, c, r, &m->texto);
         },
         [](const TMiembros& m) -> const void* { return m.texto; }},
        {"wide text",
         [](auto* a, auto* c, int* r, TMiembros* m, CMundo*) {
             SerializarTextoAncho(a, c, r, &m->ancho);
         },
         [](const TMiembros& m) -> const void* { return m.ancho; }},
        {"optional block",
         [](auto* a, auto* c, int* r, TMiembros* m, CMundo*) {
             SerializarBloqueOpcional(a, c, r, &m->bloque, 4);
         },
         [](const TMiembros& m) -> const void* { return m.bloque; }},
    };
}

TEST_F(SaversTest, PresenceZeroLoadsNullWithoutAnError) {
    // Its address fills the members whose real objects are not built. It is cast to unrelated
    // types, so a saver must not look through it. That holds in these tests because the saver
    // either reads a presence of 0 or starts with an error.
    int marca = 0;
    CTropa tropa;
    TDefRaza raza;
    for (const TSaverMiembro& saver : Savers()) {
        TMiembros miembros(&tropa, &raza, &marca);
        auto pasar = [&](auto* a, auto* c, int* r) { saver.pasar(a, c, r, &miembros, &mundo); };
        // The braces matter: TBytes{0} is one byte of value 0, while TBytes(0) would be an empty
        // vector and so an empty file, which tests something else.
        EXPECT_EQ(Cargar(TBytes{0}, pasar), 0) << saver.nombre;
        // The member was filled before the load, so null here means that the saver stored it.
        // Leaving the member alone would not pass.
        EXPECT_EQ(saver.campo(miembros), nullptr) << saver.nombre;
    }
}

TEST_F(SaversTest, ASaverEnteredWithAnErrorWritesAndReadsNothing) {
    int marca = 0;
    CTropa tropa;
    ASSERT_EQ(tropa.Init(&mundo), 0);
    TDefRaza raza;
    std::strcpy(raza.nombre, "Romanos");
    for (const TSaverMiembro& saver : Savers()) {
        TMiembros miembros(&tropa, &raza, &marca);
        auto pasar = [&](auto* a, auto* c, int* r) { saver.pasar(a, c, r, &miembros, &mundo); };
        // The word starts at 2 because the savers report their own failures as 1. A 2 coming back
        // shows that the earlier error was kept and not replaced.
        EXPECT_EQ(Pasar(true, pasar, 2), 2) << saver.nombre;
        EXPECT_TRUE(Leer(ruta).empty()) << saver.nombre;
        const void* antes = saver.campo(miembros);
        // The file now holds a well-formed reference to a live troop, so there is something to
        // read. An unchanged member therefore comes from the error on entry and not from running
        // out of bytes.
        Escribir(ruta, Referencia(tropa.DarHandle()));
        EXPECT_EQ(Pasar(false, pasar, 2), 2) << saver.nombre;
        EXPECT_EQ(saver.campo(miembros), antes) << saver.nombre;
    }
    // The list saver has a different shape and is checked apart from the table. Without an error
    // an empty list would still write its four-byte count, so an empty file shows that the saver
    // stopped before writing.
    CLista<char*> lista;
    EXPECT_EQ(
        Pasar(
            true, [&](auto* a, auto* c, int* r) { SerializarListaTextos(a, c, r, &lista); }, 3),
        3);
    EXPECT_TRUE(Leer(ruta).empty());
}

// --- walls and fortresses ---

class MurallasSaversTest : public SaversTest {
protected:
    // Adds one fortress with one section, id 31, holding three joints. The fortress goes into the
    // map's array, the section into the fortress and the joints into the section, which is the
    // chain that the savers search. The objects are handed over to their containers, and the tests
    // do not delete them.
    void SetUp() override {
        SaversTest::SetUp();
        fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(2, 2), CrearVector2D(10, 9));
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        muralla = new CMuralla;
        muralla->id = 31;
        ASSERT_EQ(fortaleza->AnyadirMuralla(muralla), 0);
        // The loop takes the pointer by reference so that the array keeps the new joints. They are
        // added in order, so segmentos[i] has place i in the section.
        for (CSegmentoMuralla*& segmento : segmentos) {
            segmento = new CSegmentoMuralla;
            ASSERT_EQ(muralla->AnyadirSegmento(segmento), 0);
        }
    }

    CFortaleza* fortaleza = nullptr;
    CMuralla* muralla = nullptr;
    CSegmentoMuralla* segmentos[3] = {};
};

TEST_F(MurallasSaversTest, AJointTravelsAsItsSectionAndItsPlaceInTheSection) {
    CSegmentoMuralla* miembro = segmentos[2];
    auto saver = [&](auto* a, auto* c, int* r) {
        SerializarRefUnionMuralla(a, c, r, &miembro, &mundo);
    };
    ASSERT_EQ(Guardar(saver), 0);
    // A joint has no id of its own in the file: after the presence byte come the section's id and
    // then the place in its list, 31 and 2 here, nine bytes in all.
    TBytes esperado = Referencia(31);
    Anyadir32(&esperado, 2);
    EXPECT_EQ(Leer(ruta), esperado);
    miembro = nullptr;
    ASSERT_EQ(Cargar(saver), 0);
    EXPECT_EQ(miembro, segmentos[2]);

    // Section 31 has places 0 to 2, so 3 is the first one past the end. A negative place needs a
    // check of its own, since it would pass a test against the upper bound alone.
    const struct {
        const char* caso;
        int32_t id;
        int32_t indice;
    } malos[] = {{"a missing section", 32, 0},
                 {"a place past the list", 31, 3},
                 {"a negative place", 31, -1}};
    for (const auto& malo : malos) {
        TBytes bytes = Referencia(malo.id);
        Anyadir32(&bytes, malo.indice);
        // Reset to a valid joint for each row, because the row before has left null in the member.
        miembro = segmentos[0];
        EXPECT_EQ(Cargar(bytes, saver), 1) << malo.caso;
        EXPECT_EQ(miembro, nullptr) << malo.caso;
    }
    // A joint is named through its section, so one that belongs to no section has nothing that
    // could be written. This is an error at save time, unlike a null member, which is simply
    // stored as absent.
    CSegmentoMuralla suelto;
    miembro = &suelto;
    EXPECT_EQ(Guardar(saver), 1) << "a joint that no section lists cannot be saved";
}

TEST_F(MurallasSaversTest, SectionsAndFortressesResolveInTheWorldsMap) {
    CMuralla* seccion = muralla;
    CFortaleza* fuerte = fortaleza;
    auto saverMuralla = [&](auto* a, auto* c, int* r) {
        SerializarRefMuralla(a, c, r, &seccion, &mundo);
    };
    auto saverFortaleza = [&](auto* a, auto* c, int* r) {
        SerializarRefFortaleza(a, c, r, &fuerte, &mundo);
    };
    ASSERT_EQ(Guardar(saverMuralla), 0);
    seccion = nullptr;
    ASSERT_EQ(Cargar(saverMuralla), 0);
    EXPECT_EQ(seccion, muralla);
    ASSERT_EQ(Guardar(saverFortaleza), 0);
    // The first fortress has key 0. The presence byte is what tells it apart from a null
    // reference, so a key of 0 must not be taken to mean "none".
    EXPECT_EQ(Leer(ruta), Referencia(0));
    fuerte = nullptr;
    ASSERT_EQ(Cargar(saverFortaleza), 0);
    EXPECT_EQ(fuerte, fortaleza);
    // The map holds a single fortress, so index 1 is already outside the array.
    EXPECT_EQ(Cargar(Referencia(1), saverFortaleza), 1) << "past the fortress array";
    EXPECT_EQ(Cargar(Referencia(-1), saverFortaleza), 1);
    EXPECT_EQ(Cargar(Referencia(7), saverMuralla), 1);
}

// --- definitions and names ---

template <class T>
T* Listar(CLista<T*>* lista) {
    // The definition is listed while still blank, and the caller fills in its name through the
    // pointer returned. A test must do that before running a saver that identifies the definition
    // by its name.
    T* definicion = CrearDefinicion<T>();
    lista->Anyadir(definicion);
    return definicion;
}

TEST_F(SaversTest, DefinitionsTravelByNameAndComeBackAsTheRegistrysOwn) {
    TDefRaza* raza = Listar(DarListaDefRazas());
    std::strcpy(raza->nombre, "Romanos");
    TDefUnidad* unidad = Listar(DarListaDefUnidades());
    std::strcpy(unidad->tipo, "ARQUERO");
    TDefArma* arma = CrearDefinicion<TDefArma>();
    std::strcpy(arma->unidad, "ARQUERO");
    std::strcpy(arma->estado, "ARCO");
    ASSERT_EQ(RegistrarDefArma(arma), 0);
    TDefHabilidad* habilidad = CrearDefinicion<TDefHabilidad>();
    habilidad->nombre = DarNombreInterno(0);
    ASSERT_EQ(RegistrarDefHabilidad(habilidad), 0);

    // The members are separate variables from the registry pointers, so they can be cleared before
    // the load and then compared with the originals.
    TDefRaza* r = raza;
    TDefUnidad* u = unidad;
    TDefArma* w = arma;
    TDefHabilidad* h = habilidad;
    const char* tipo = unidad->tipo;
    auto saver = [&](auto* a, auto* c, int* res) {
        // The five references share one file and one error word. A load has to call the savers in
        // the same order as the save, and a failure in one would make those after it do nothing.
        SerializarRefDefRaza(a, c, res, &r);
        SerializarRefDefUnidad(a, c, res, &u);
        SerializarRefDefArma(a, c, res, &w);
        SerializarRefHabilidad(a, c, res, &h);
        SerializarNombreTipoUnidad(a, c, res, &tipo);
    };
    ASSERT_EQ(Guardar(saver), 0);
    r = nullptr;
    u = nullptr;
    w = nullptr;
    h = nullptr;
    // The same text at another address. The load must replace it with the string inside the
    // definition, which the pointer comparison further down proves; comparing the characters would
    // pass even if nothing had changed.
    tipo = "ARQUERO";
    ASSERT_EQ(Cargar(saver), 0);
    EXPECT_EQ(r, raza);
    EXPECT_EQ(u, unidad);
    EXPECT_EQ(w, arma);
    EXPECT_EQ(h, habilidad);
    EXPECT_EQ(tipo, unidad->tipo) << "the registry's own string";

    // A presence byte, a length of 5 and then the name. The length counts the terminator: four
    // letters and a zero. The bytes are well formed, so the failure comes from the race not being
    // listed.
    TBytes desconocida{1, 5, 'G', 'a', 'l', 'o', 0};
    EXPECT_EQ(Cargar(desconocida,
                     [&](auto* a, auto* c, int* res) { SerializarRefDefRaza(a, c, res, &r); }),
              1);
    EXPECT_EQ(r, nullptr);
}

TEST_F(SaversTest, AUnitStateRecordNeedsItsUnitBothWays) {
    TDefUnidad* unidad = Listar(DarListaDefUnidades());
    TDanyoNombrado* estado = CrearDefinicion<TDanyoNombrado>();
    std::strcpy(estado->nombre, "ARCO");
    ASSERT_NE(unidad->danyosEstado.Anyadir(estado), nullptr);
    // The record and its unit are captured by reference in the saver, so the test can take the
    // unit away between passes without building another saver.
    TDanyoNombrado* miembro = estado;
    TDefUnidad* duenyo = unidad;
    auto saver = [&](auto* a, auto* c, int* r) {
        SerializarRefEntradaDefUnidad(a, c, r, &miembro, duenyo);
    };
    ASSERT_EQ(Guardar(saver), 0);
    miembro = nullptr;
    ASSERT_EQ(Cargar(saver), 0);
    EXPECT_EQ(miembro, estado);
    // The file still says that a record is present, but a record's name means something only
    // within its unit. With no unit to search, the load fails and clears the member.
    duenyo = nullptr;
    EXPECT_EQ(Cargar(saver), 1) << "no unit to find it in";
    EXPECT_EQ(miembro, nullptr);
    miembro = estado;
    // Saving without the unit is not an error. The record is written as a single 0, because a name
    // stored now could not be resolved against any unit on load.
    ASSERT_EQ(Guardar(saver), 0);
    EXPECT_EQ(Leer(ruta), TBytes{0}) << "without its unit it is written as absent";
}

TEST_F(SaversTest, AVillageBuildingIsFoundByItsModelNameInItsOwnDefinition) {
    TEdificioPueblo casa;
    std::strcpy(casa.motor, "casa_galo");
    TEdificioPueblo torre;
    std::strcpy(torre.motor, "torre_galo");
    // The tower is added first and the house second, so a lookup that returned the first entry
    // without comparing names would give the wrong building.
    TDefPueblo pueblo;
    (void)pueblo.edificios.Anyadir(&torre);
    (void)pueblo.edificios.Anyadir(&casa);
    // This record and the next are not part of the definition. The first has the house's name in
    // capitals and must resolve to the listed house; the second has a name that the definition
    // does not know.
    TEdificioPueblo mayusculas;
    std::strcpy(mayusculas.motor, "CASA_GALO");
    TEdificioPueblo ajeno;
    std::strcpy(ajeno.motor, "molino");

    const TEdificioPueblo* miembro = nullptr;
    TDefPueblo* duenyo = &pueblo;
    auto saver = [&](auto* a, auto* c, int* r) {
        SerializarRefEntradaDefEstructura(a, c, r, &miembro, duenyo);
    };
    // The save always sees the full definition, and only alCargar changes what the load can
    // search. All the saves succeed, even for the building that the definition does not list,
    // because saving needs just the name. The mismatch is discovered on load.
    const struct {
        const char* caso;
        const TEdificioPueblo* guardado;
        TDefPueblo* alCargar;
        int resultado;
        const TEdificioPueblo* cargado;
    } casos[] = {
        {"its own record", &casa, &pueblo, 0, &casa},
        {"the name in other letter case", &mayusculas, &pueblo, 0, &casa},
        {"a name the definition does not list", &ajeno, &pueblo, 1, nullptr},
        {"no definition to find it in", &casa, nullptr, 1, nullptr},
        {"no record", nullptr, &pueblo, 0, nullptr},
    };
    for (const auto& caso : casos) {
        miembro = caso.guardado;
        duenyo = &pueblo;
        ASSERT_EQ(Guardar(saver), 0) << caso.caso;
        // The tower is not the expected result of any row, so a load that left the member
        // untouched would be noticed.
        miembro = &torre;
        duenyo = caso.alCargar;
        EXPECT_EQ(Cargar(saver), caso.resultado) << caso.caso;
        EXPECT_EQ(miembro, caso.cargado) << caso.caso;
    }
    miembro = &casa;
    duenyo = nullptr;
    ASSERT_EQ(Guardar(saver), 0);
    EXPECT_EQ(Leer(ruta), TBytes{0}) << "without its definition it is written as absent";
}

// The saver accepts a catalogue type declared inside this test, so it depends only on the
// catalogue having BuscarMision and on the entries having nombre.
TEST_F(SaversTest, TheMissionTravelsByItsWideNameInTheCataloguePassed) {
    struct TEntrada {
        const char16_t* nombre;
    };
    struct TCatalogo {
        TEntrada* BuscarMision(const char16_t* nombre) const {
            // Compares the characters and not the pointers, since on load the name arrives in a
            // buffer of the saver's own and not as the literal used here.
            return std::u16string_view(nombre) == u"Alesia" ? entrada : nullptr;
        }
        TEntrada* entrada;
    };
    TEntrada alesia{u"Alesia"};
    TEntrada otra{u"Gergovia"};
    TCatalogo catalogo{&alesia};
    TEntrada* mision = &alesia;
    auto saver = [&](auto* a, auto* c, int* r) { SerializarRefMision(a, c, r, &mision, catalogo); };
    ASSERT_EQ(Guardar(saver), 0);
    mision = nullptr;
    ASSERT_EQ(Cargar(saver), 0);
    EXPECT_EQ(mision, &alesia);
    // This mission is not in the catalogue. It can still be saved, as only its name is written,
    // but the load asks for "Gergovia", gets null, and must report that as an error.
    mision = &otra;
    ASSERT_EQ(Guardar(saver), 0);
    EXPECT_EQ(Cargar(saver), 1);
    EXPECT_EQ(mision, nullptr);
}

// --- texts ---

TEST_F(SaversTest, HeapTextsKeepTheirLengthAndAnEmptyOneIsNotNull) {
    // The empty text is the delicate case: a length of 0 with a presence of 1 has to come back as
    // an allocated empty string, while null is reserved for a presence of 0.
    const char* casos[] = {"", "Legio"};
    for (const char* caso : casos) {
        char* texto = static_cast<char*>(Reservar(std::strlen(caso) + 1));
        std::strcpy(texto, caso);
        auto saver = [&](auto* a, auto* c, int* r) { SerializarTexto(a, c, r, &texto); };
        ASSERT_EQ(Guardar(saver), 0);
        // The length is written in 32 bits and does not count the terminator. "Legio" takes 1 + 4
        // + 5 = 10 bytes and the empty text takes 5, so the loader has to add the final zero
        // itself.
        TBytes esperado{1};
        Anyadir32(&esperado, static_cast<int32_t>(std::strlen(caso)));
        esperado.insert(esperado.end(), caso, caso + std::strlen(caso));
        EXPECT_EQ(Leer(ruta), esperado);
        ASSERT_EQ(Cargar(saver), 0);
        ASSERT_NE(texto, nullptr) << '"' << caso << '"';
        EXPECT_STREQ(texto, caso);
        Liberar(texto);
    }
    char* texto = nullptr;
    TBytes mentira{1};
    // Claims 1073741824 characters with none behind them. The length has to be refused and the
    // member left null.
    Anyadir32(&mentira, 1 << 30);
    EXPECT_EQ(Cargar(mentira, [&](auto* a, auto* c, int* r) { SerializarTexto(a, c, r, &texto); }),
              1);
    EXPECT_EQ(texto, nullptr);
    TBytes negativa{1};
    // A negative length must be refused as such; converted to an unsigned size it would become an
    // enormous one.
    Anyadir32(&negativa, -4);
    EXPECT_EQ(Cargar(negativa, [&](auto* a, auto* c, int* r) { SerializarTexto(a, c, r, &texto); }),
              1);
}

TEST_F(SaversTest, WideAndFixedTextsComeBackCutToTheirBuffer) {
    // The sizeof of the literal counts the terminator and is in bytes: five units of two bytes
    // each, 10 in all.
    char16_t* ancho = static_cast<char16_t*>(Reservar(sizeof u"Roma"));
    std::memcpy(ancho, u"Roma", sizeof u"Roma");
    char bloque[16] = "Cohorte";
    char16_t cadena[16] = u"Turma";
    auto saver = [&](auto* a, auto* c, int* r) {
        SerializarTextoAncho(a, c, r, &ancho);
        SerializarBloque(a, c, r, bloque, sizeof bloque);
        // The size is given in char16_t units here, while the block above takes bytes. Passing
        // sizeof cadena would claim 32 units for a buffer of 16.
        SerializarCadenaFija(a, c, r, cadena, 16);
        EscribirTextoSiGuardando(a, c, r, "solo al guardar");
    };
    ASSERT_EQ(Guardar(saver), 0);
    Liberar(ancho);
    ancho = nullptr;
    // Both buffers are wiped so that the texts compared below can only have come from the file.
    std::memset(bloque, 0, sizeof bloque);
    std::memset(cadena, 0, sizeof cadena);
    // Smaller than the 16 bytes saved. The loader may fill only these four, which leaves room for
    // "Coh" and the terminator.
    char corto[4] = {};
    ASSERT_EQ(Cargar([&](auto* a, auto* c, int* r) {
                  SerializarTextoAncho(a, c, r, &ancho);
                  SerializarBloque(a, c, r, corto, sizeof corto);
                  // Read after the shortened block on purpose. It comes back as "Turma" only if
                  // the saver consumed all 16 stored bytes and not just the four that fitted;
                  // otherwise the rest of the file would be read out of step.
                  SerializarCadenaFija(a, c, r, cadena, 16);
                  // Takes a plain literal and so has no member to fill on load. The call stays in
                  // the loading sequence to show that it raises no error there.
                  EscribirTextoSiGuardando(a, c, r, "solo al guardar");
              }),
              0);
    EXPECT_EQ(std::u16string(ancho), u"Roma");
    EXPECT_STREQ(corto, "Coh");
    EXPECT_EQ(std::u16string(cadena), u"Turma");
    Liberar(ancho);
}

TEST_F(SaversTest, TextListsWriteLengthsAndRefuseATextTooLongForItsLengthByte) {
    CLista<char*> lista;
    auto saver = [&](auto* a, auto* c, int* r) { SerializarListaTextos(a, c, r, &lista); };
    ASSERT_EQ(Guardar(saver), 0);
    EXPECT_EQ(Leer(ruta), (TBytes{0, 0, 0, 0})) << "an empty list writes only its count";

    // An ordinary text, an empty one and one of exactly kLongitudMaximaTexto characters, which
    // must still be accepted.
    const std::string textos[] = {"Roma", "", std::string(kLongitudMaximaTexto, 'a')};
    for (const std::string& texto : textos) {
        // Each entry needs a heap copy of its own, since the list's texts are released by
        // LiberarListaTextos and a literal or a std::string buffer could not be.
        char* copia = static_cast<char*>(Reservar(texto.size() + 1));
        std::memcpy(copia, texto.c_str(), texto.size() + 1);
        lista.Anyadir(copia);
    }
    ASSERT_EQ(Guardar(saver), 0);
    // Loads over the list that was just saved. The comparison expects three texts, so the old
    // entries have to be replaced and not added to.
    ASSERT_EQ(Cargar(saver), 0);
    std::vector<std::string> leidos;
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        leidos.push_back(nodo->elemento);
    }
    EXPECT_EQ(leidos, std::vector<std::string>(std::begin(textos), std::end(textos)));

    // 300 characters plus the terminator. A one-byte length goes up to 255, so the save has to
    // fail; cutting the length down to a byte would leave a file that reads back wrongly.
    char* largo = static_cast<char*>(Reservar(301));
    std::memset(largo, 'b', 300);
    largo[300] = '\0';
    lista.Anyadir(largo);
    EXPECT_EQ(Guardar(saver), 1) << "300 characters cannot be stored";
    LiberarListaTextos(&lista);

    // The 32-bit numbers have their low byte first. The first row promises 9 texts and holds
    // hardly any data. The second gives a length of 65535 for a text that is really a length byte
    // of 2, an 'a' and a terminator. The third has the same text with a length of -1.
    const struct {
        const char* caso;
        TBytes bytes;
    } malos[] = {
        {"a count past the end", TBytes{9, 0, 0, 0, 1, 0, 0, 0}},
        {"a length past the end", TBytes{1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 2, 'a', 0}},
        {"a negative length", TBytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 'a', 0}},
    };
    for (const auto& malo : malos) {
        EXPECT_EQ(Cargar(malo.bytes, saver), 1) << malo.caso;
        // A load that fails halfway may already have put texts in the list, so it is emptied
        // before the next row and after the last.
        LiberarListaTextos(&lista);
    }
}

TEST_F(SaversTest, AnOptionalBlockReadsIntoItsBufferAndNeedsOne) {
    // Four different byte values, so a swapped or partly copied block would not compare equal.
    int32_t origen = 0x01020304;
    void* bloque = &origen;
    auto saver = [&](auto* a, auto* c, int* r) { SerializarBloqueOpcional(a, c, r, &bloque, 4); };
    ASSERT_EQ(Guardar(saver), 0);
    int32_t destino = 0;
    // The saver does not allocate. On load the member must already point at a buffer of the given
    // size, and the four bytes are copied there.
    bloque = &destino;
    ASSERT_EQ(Cargar(saver), 0);
    EXPECT_EQ(destino, 0x01020304);
    bloque = nullptr;
    // The file says that the block is present but the member is null, so there is no buffer to
    // receive it. That is an error and not a reason to skip the bytes.
    EXPECT_EQ(Cargar(saver), 1) << "nowhere to read it into";
}

// --- a structure's obstacle ---

class ObstaculoSaversTest : public SaversTest {
protected:
    // Builds a structure at (6.5, 8.5) and an obstacle with id 12 whose centre is deliberately
    // elsewhere, at (1, 1). A test can then tell a centre taken from the structure from the one
    // set here. The base SetUp runs first because the structure is registered in its world.
    void SetUp() override {
        SaversTest::SetUp();
        ASSERT_EQ(estructura.Init(&mundo), 0);
        estructura.PonerPosicion3D(CrearVector3(6.5f, 0.0f, 8.5f));
        obstaculo->id = 12;
        obstaculo->tipo = OBSTACULO_CAJA;
        obstaculo->centro = CrearVector2D(1, 1);
        obstaculo->radio = 2.5f;
        // The table has to be initialised before anything is inserted. From the insertion on, the
        // obstacle is freed through the table in TearDown.
        mundo.DarTablaObstaculos().Init();
        ASSERT_EQ(mundo.DarTablaObstaculos().Insertar(12, obstaculo), 0);
        estructura.PonerIdObstaculo(12);
    }
    void TearDown() override {
        // Deletes whatever object is filed under 12 at the end, which may be the original or the
        // copy made by a load. A test that puts a copy there must therefore free the original
        // itself.
        delete mundo.DarTablaObstaculos().Quitar(12);
        SaversTest::TearDown();
    }
    // Hides the base function of the same name, which is why calls to the general version in this
    // class and its tests are written SaversTest::Pasar. Guardar and Cargar belong to the base and
    // still use that one.
    int Pasar(bool escribir) {
        return SaversTest::Pasar(escribir, [&](auto* a, auto* c, int* r) {
            SerializarObstaculoEstructura(a, c, r, &estructura, &mundo);
        });
    }

    CEstructura estructura;
    CObstaculo* obstaculo = new CObstaculo;
};

TEST_F(ObstaculoSaversTest, ALoadedObstacleIsFiledAtTheStructuresGroundPosition) {
    ASSERT_EQ(Pasar(true), 0);
    TBytes bytes = Leer(ruta);
    ASSERT_GE(bytes.size(), 2u);
    // Two presence bytes in a row: the first says that the structure has an obstacle, the second
    // belongs to the obstacle record itself. A later test shows that a 0 in the second one is an
    // error.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 1);
    // Load it as the obstacle of another id, which the table does not hold yet.
    mundo.DarTablaObstaculos().Init();
    const TBytes guardado = bytes;
    ASSERT_EQ(Cargar(guardado,
                     [&](auto* a, auto* c, int* r) {
                         SerializarObstaculoEstructura(a, c, r, &estructura, &mundo);
                     }),
              0);
    CObstaculo* cargado = mundo.BuscarObstaculo(12);
    ASSERT_NE(cargado, nullptr);
    // The load must have built a new object. The comparison is sound only because the original is
    // still alive, so its address cannot have been reused.
    EXPECT_NE(cargado, obstaculo);
    EXPECT_EQ(cargado->tipo, OBSTACULO_CAJA);
    EXPECT_EQ(cargado->radio, 2.5f);
    // The position comes from the structure, x and z of its 3D position, while the radius and the
    // type come from the file.
    EXPECT_EQ(cargado->centro.x, 6.5f);
    EXPECT_EQ(cargado->centro.z, 8.5f);
    // Init made the table forget this obstacle without freeing it, so the test has to. TearDown
    // will find the loaded copy under 12 and delete that one.
    delete obstaculo;
    obstaculo = nullptr;
}

TEST_F(ObstaculoSaversTest, AnIdTheTableHoldsKeepsItsEntryAndTheCopyIsFreed) {
    ASSERT_EQ(Pasar(true), 0);
    ASSERT_EQ(Pasar(false), 0);  // LeakSanitizer sees the copy freed
    // Finding the id already filed is not an error. The existing entry wins, so pointers to it
    // held elsewhere stay valid.
    EXPECT_EQ(mundo.BuscarObstaculo(12), obstaculo);
}

TEST_F(ObstaculoSaversTest, AStructureWithoutObstacleWritesAbsenceAndBadBlocksFail) {
    // The table has no obstacle 40. For a structure that counts as having none, and a single 0 is
    // written without an error; the troop saver tested further down treats the same situation as a
    // failure.
    estructura.PonerIdObstaculo(40);
    ASSERT_EQ(Pasar(true), 0);
    EXPECT_EQ(Leer(ruta), TBytes{0});
    ASSERT_EQ(Pasar(false), 0);
    auto saver = [&](auto* a, auto* c, int* r) {
        SerializarObstaculoEstructura(a, c, r, &estructura, &mundo);
    };
    EXPECT_EQ(Cargar(TBytes{1, 0}, saver), 1) << "a second presence of 0";
    EXPECT_EQ(Cargar(TBytes{1, 1, 0, 0}, saver), 1) << "a cut record";
    EXPECT_EQ(SaversTest::Pasar(false,
                                [&](auto* a, auto* c, int* r) {
                                    SerializarObstaculoEstructura(a, c, r, &estructura, nullptr);
                                }),
              1)
        << "no world";
}

// --- a troop machine's obstacle and a soldier's place in its troop's rows ---

// A troop of a given type, as its definition answers.
class CTropaDeTipo : public CTropa {
public:
    // Answers with the definition set by the test, so the troop's type can be chosen, and its
    // flags changed, without registering a unit definition.
    const void* DarDefinicion() const override { return tipo; }
    const TDefUnidad* tipo = nullptr;
};

class ObstaculoTropaSaversTest : public ObstaculoSaversTest {
protected:
    // Extends the structure fixture: obstacle 12 now also belongs to a machine at (3.5, 4.5), and
    // the troop names that machine. The troop saver follows this chain from the type's flag to the
    // machine's id, the machine and its obstacle id, and each test breaks one link of it.
    void SetUp() override {
        ObstaculoSaversTest::SetUp();
        tipo.flags = FLAG_ESQUIVABLE;
        tropa.tipo = &tipo;
        ASSERT_EQ(tropa.Init(&mundo), 0);
        ASSERT_EQ(maquina.Init(&mundo), 0);
        maquina.PonerPosicion3D(CrearVector3(3.5f, 0.0f, 4.5f));
        maquina.PonerIdObstaculo(12);
        // The obstacle stores its owner as a handle and needs the entity table to turn that into
        // the machine. Both are set so that its position can be refreshed when it is saved.
        obstaculo->duenyo = maquina.DarHandle();
        obstaculo->PonerTablaEntes(&mundo.DarTablaEntes());
        tropa.PonerIdMaquina(maquina.DarHandle());
    }
    int PasarTropa(bool escribir) {
        return SaversTest::Pasar(escribir, [&](auto* a, auto* c, int* r) {
            SerializarObstaculoTropa(a, c, r, &tropa, &mundo);
        });
    }

    // Declared before the troop that points to it, so the definition is still alive when the troop
    // is destroyed.
    TDefUnidad tipo;
    CTropaDeTipo tropa;
    CUnidad maquina;
};

TEST_F(ObstaculoTropaSaversTest, TheMachinesObstacleTravelsUpToDateAndIsFiledOnLoad) {
    ASSERT_EQ(PasarTropa(true), 0);
    TBytes bytes = Leer(ruta);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 1);
    // Saving changes the live obstacle: its centre was (1, 1) and is moved to the machine's
    // position before being written. Code that calls this saver should expect that side effect.
    EXPECT_EQ(obstaculo->centro.x, 3.5f) << "brought up to date from the machine";
    // Empties the table so that the load files its own copy. With 12 still present, the lookup
    // below could return the original.
    mundo.DarTablaObstaculos().Init();
    ASSERT_EQ(PasarTropa(false), 0);
    CObstaculo* cargado = mundo.BuscarObstaculo(12);
    ASSERT_NE(cargado, nullptr);
    EXPECT_NE(cargado, obstaculo);
    EXPECT_EQ(cargado->centro.z, 4.5f);
    EXPECT_EQ(cargado->radio, 2.5f);
    // No longer in the table and so out of TearDown's reach; it is freed only after the address
    // comparison above.
    delete obstaculo;
    obstaculo = nullptr;
}

TEST_F(ObstaculoTropaSaversTest, WithoutAnObstacleMachineOnlyAbsenceIsWritten) {
    // Four ways in which the troop has no obstacle to save. None is an error: the file gets a
    // single 0 and loading it succeeds. The last row names an entity that is alive but is a troop
    // and not a unit, so finding the id is not enough and the kind has to match too.
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
    } casos[] = {
        {"a type that is no obstacle", [&] { tipo.flags = 0; }},
        {"no machine", [&] { tropa.PonerIdMaquina(-1); }},
        {"a machine that is gone", [&] { tropa.PonerIdMaquina(maquina.DarHandle() + 100); }},
        {"a machine id naming the troop", [&] { tropa.PonerIdMaquina(tropa.DarHandle()); }},
    };
    for (const Caso& c : casos) {
        // Restores the working state before each row, so that a row is tested with only its own
        // link broken.
        tipo.flags = FLAG_ESQUIVABLE;
        tropa.PonerIdMaquina(maquina.DarHandle());
        c.preparar();
        ASSERT_EQ(PasarTropa(true), 0) << c.nombre;
        EXPECT_EQ(Leer(ruta), TBytes{0}) << c.nombre;
        EXPECT_EQ(PasarTropa(false), 0) << c.nombre;
    }
}

TEST_F(ObstaculoTropaSaversTest, AMachineWhoseObstacleIsNotFiledOrNoTroopFails) {
    // From here on the type and the machine are valid, so an obstacle is expected. An id that
    // leads to none is then an inconsistency and fails the save, where a missing machine would
    // only be written as absence.
    maquina.PonerIdObstaculo(40);
    EXPECT_EQ(PasarTropa(true), 1) << "an id the table does not hold";
    maquina.PonerIdObstaculo(-1);
    EXPECT_EQ(PasarTropa(true), 1) << "a negative id";
    EXPECT_EQ(SaversTest::Pasar(true,
                                [&](auto* a, auto* c, int* r) {
                                    SerializarObstaculoTropa(a, c, r, nullptr, &mundo);
                                }),
              1);
    auto saver = [&](auto* a, auto* c, int* r) { SerializarObstaculoTropa(a, c, r, &tropa, &mundo); };
    // The same two-level presence as for a structure: once the outer byte is 1, the record has to
    // be there and complete.
    EXPECT_EQ(Cargar(TBytes{1, 0}, saver), 1) << "a second presence of 0";
    EXPECT_EQ(Cargar(TBytes{1, 1, 0}, saver), 1) << "a cut record";
}

TEST_F(SaversTest, ASoldiersRowsAreAPresenceThatNeedsItsTroopOnLoad) {
    CTropa tropa;
    ASSERT_EQ(tropa.Init(&mundo), 0);
    CTropa* conTropa = &tropa;
    CTropa* sinTropa = nullptr;
    // Makes a saver for the given member. The inner lambda copies the address, because the
    // parameter is gone once the outer one returns; a capture by reference would dangle.
    auto saver = [](CTropa** de) {
        return [de](auto* a, auto* c, int* r) { SerializarRefFilasTropa(a, c, r, de); };
    };
    ASSERT_EQ(Guardar(saver(&conTropa)), 0);
    // One byte and nothing else: the troop's id is not stored here. On load the rows are those of
    // the troop that the member already holds.
    EXPECT_EQ(Leer(ruta), TBytes{1});
    EXPECT_EQ(Cargar(saver(&conTropa)), 0);
    // Loads the same byte 1 again, this time with no troop in the member. In a real load the troop
    // reference must therefore be resolved before this saver runs.
    EXPECT_EQ(Cargar(saver(&sinTropa)), 1) << "rows without a troop";
    ASSERT_EQ(Guardar(saver(&sinTropa)), 0);
    EXPECT_EQ(Leer(ruta), TBytes{0});
    // With a presence of 0 no troop is needed, so a soldier without one makes the round trip
    // without an error.
    EXPECT_EQ(Cargar(saver(&sinTropa)), 0);
}

}  // namespace
