// The script's order watches over the sample mission in play: the watcher built-ins register them
// through the registration table with the interface's watch list, and the list fires them on the
// events the orders and the interface report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "defs/DefEstructura.h"
#include "defs/DefUnidad.h"
#include "interface/InterfazJuego.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "interface/VigilanciaOrdenes.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "script/ProgramaScript.h"
#include "script/ScriptMision.h"
#include "structures/Estructura.h"
#include "tests/script/LlamadaTablaPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "world/ContextoSerializacion.h"
#include "world/IInterfazJuego.h"

namespace {

// Second field of a TEnteVigilado, next to the entity's handle. A watch filtered by unit type
// passes a KIND_TROPA entry and turns down a KIND_ESTRUCTURA one, so these numbers must agree with
// the ones the list compares.
enum : int32_t { KIND_SOLDADO = 0, KIND_TROPA = 1, KIND_ESTRUCTURA = 2 };

// Hands out its own member as the watch list, so what the built-ins register can be read back
// directly by the test.
class CInterfazVigilada : public CInterfazPrueba {
public:
    IVigilanciaOrdenes* DarVigilanciaOrdenes() override { return &lista; }
    CVigilanciaOrdenes lista;
};

// Links the world to the watched interface: the world holds this mode, the mode answers with
// vigilada, and vigilada answers with lista.
class CModoVigilado : public CModoJuegoPrueba {
public:
    IInterfazJuego* DarInterfaz() override { return &vigilada; }
    CInterfazVigilada vigilada;
};

// Vigilar takes the script's way in, from a built-in's name through the registration table to the
// list. Notificar skips the interface and hands the event straight to the same list, so a test
// controls exactly which code and entities it sees.
class VigilanciaOrdenesTest : public PruebaMisionMuestra {
protected:
    VigilanciaOrdenesTest() : PruebaMisionMuestra("vigilancias") {}

    void SetUp() override {
        PruebaMisionMuestra::SetUp();
        // Has to stand before a watcher built-in runs, because the list is reached through the
        // world's mode.
        mundo.PonerModoJuego(&vigilado);
        ASSERT_EQ(entorno.Init(&mundo), 0);
        tropa = mundo.BuscarObjetoPorNombre("Romanos")->DarTropas().DarCabeza()->elemento;
        // Both are used as filters later. A null name would reach the built-in as NULL, which
        // means no filter, and the troop cases would then test nothing.
        ASSERT_NE(tropa->DarDefUnidad(), nullptr);
        ASSERT_NE(tropa->DarNombre(), nullptr);
        estructura = BuscarEstructuraScript(&mundo, "Empalizada");
        ASSERT_NE(estructura, nullptr);
    }
    void TearDown() override {
        // The environment ends while the world still has the mode it worked with. The base
        // fixture's mode is then put back, since vigilado is destroyed with this fixture and the
        // world must not keep pointing at it.
        entorno.End();
        mundo.PonerModoJuego(&modo);
        PruebaMisionMuestra::TearDown();
    }

    // The handle gets its value before it is registered. Starting from true lets a test see
    // registration set it to false; starting from false lets it see an event set it to true.
    CHandleBool* NuevoBool(bool valor) {
        auto* handle = new CHandleBool;
        EXPECT_EQ(handle->Init(), 0);
        handle->PonerValor(valor);
        entorno.RegistrarHandle(handle);
        return handle;
    }
    // A string* argument pointing at a text the test keeps; null gives NULL.
    CValorScript Referencia(const char* texto) {
        CValorScript valor;
        if (!texto) {
            valor.PonerHandle(nullptr);
            return valor;
        }
        // A deque keeps its elements in place when it grows at the end, so pointers given to
        // earlier arguments stay valid. A vector could move the strings and leave those pointers
        // dangling.
        textos.emplace_back(texto);
        valor.PonerReferencia(SCRIPT_PUNTERO_STRING, textos.back().data());
        return valor;
    }
    // The arguments go in the order troop name, type name, handle. The second one is a unit type,
    // a structure type or an ability name, depending on the built-in, and a null text leaves that
    // filter off.
    void Vigilar(const char* builtin, const char* nombreTropa, const char* tipo, CHandle* handle) {
        CValorScript h;
        h.PonerHandle(handle);
        prueba::LlamarPorTabla(entorno, builtin, {Referencia(nombreTropa), Referencia(tipo), h});
    }
    // The list gets a pointer into entes, which lives until this call returns. An empty vector
    // stands for an order with no selection, and nombre carries the ability's name for events that
    // have one.
    void Notificar(int32_t codigo, std::vector<TEnteVigilado> entes, const char* nombre = nullptr) {
        Lista().NotificarOrden(&mundo, &entorno, codigo, entes.data(), int32_t(entes.size()),
                               nombre);
    }
    CVigilanciaOrdenes& Lista() { return vigilado.vigilada.lista; }
    TEnteVigilado EnteTropa() const { return {tropa->DarHandle(), KIND_TROPA}; }
    TEnteVigilado EnteEstructura() const { return {estructura->DarHandle(), KIND_ESTRUCTURA}; }
    const char* TipoTropa() const { return tropa->DarDefUnidad()->tipo; }

    CModoVigilado vigilado;
    CEntornoScriptJuego entorno;
    CTropa* tropa = nullptr;
    CEstructura* estructura = nullptr;
    std::deque<std::string> textos;
};

TEST_F(VigilanciaOrdenesTest, RegisteringSetsTheHandleFalseAndABadTypeRegistersNothing) {
    // Starts true so that a refused registration can be told from an accepted one: the refused
    // ones must leave it true, the accepted one below sets it false.
    CHandleBool* h = NuevoBool(true);
    Vigilar("VigilarOrdenMover", nullptr, "NO_EXISTE", h);
    Vigilar("VigilarOrdenMover", nullptr, "", h);
    Vigilar("VigilarOrdenHabilidadEspecial", nullptr, "NO_EXISTE", h);
    EXPECT_TRUE(Lista().DarVigilancias().empty());
    EXPECT_TRUE(h->DarValor());

    // A semaphore is a registered handle of the wrong kind. With both filters null the call would
    // otherwise be accepted, so the empty list shows that the handle's kind is checked.
    CHandleSemaforo* semaforo = new CHandleSemaforo;
    ASSERT_EQ(semaforo->Init(1), 0);
    entorno.RegistrarHandle(semaforo);
    Vigilar("VigilarOrdenMover", nullptr, nullptr, semaforo);
    EXPECT_TRUE(Lista().DarVigilancias().empty());

    Vigilar("VigilarOrdenMover", nullptr, TipoTropa(), h);
    ASSERT_EQ(Lista().DarVigilancias().size(), 1u);
    EXPECT_FALSE(h->DarValor());
    // The built-in's name fixes the event code kept in the watch: moving is 1. The type name has
    // been resolved to the definition itself, so later comparisons can be made by pointer.
    EXPECT_EQ(Lista().DarVigilancias()[0].codigo, 1);
    EXPECT_EQ(Lista().DarVigilancias()[0].tipoUnidad, tropa->DarDefUnidad());
}

// Each case registers one watch on a fresh handle, then one event is reported.
struct TCasoDisparo {
    // Label for the trace, so that a failure tells which row it came from.
    const char* nombre;
    const char* builtin;
    bool conTropa;   // the watch names the sample's first troop
    int tipo;        // 0 none, 1 the troop's unit type, 2 the structure's type, 3 "PILUM"
    int32_t codigo;  // of the event
    int entes;       // 0 none, 1 the troop, 2 the structure, 3 another troop
    // Ability name reported by the event; the one the watch asks for comes from tipo 3.
    const char* habilidad;
    // Expected for two things at once: the handle's final value, and whether the watch has left
    // the list.
    bool dispara;
};

// An empty selection passes the unit type and troop name filters, while a listed entity that does
// not match blocks them. For an ability watch the ability name decides: a watch for PILUM and the
// first troop fires on "pilum" from another troop, so letter case and troop do not count, but it
// stays silent on "OTRA" from the right troop.
TEST_F(VigilanciaOrdenesTest, AWatchFiresOnlyOnItsCodeWhenItsFilterPasses) {
    // Second troop of the same object, so it differs from the watched one although both belong to
    // \"Romanos\".
    auto* segunda = mundo.BuscarObjetoPorNombre("Romanos")->DarTropas().DarCabeza()->siguiente;
    ASSERT_NE(segunda, nullptr);
    const CTropa* otra = segunda->elemento;
    const TCasoDisparo casos[] = {
        {"no filter, its code", "VigilarOrdenMover", false, 0, 1, 1, nullptr, true},
        {"no filter, other code", "VigilarOrdenMover", false, 0, 2, 1, nullptr, false},
        {"unit type, listed troop", "VigilarOrdenAtacar", false, 1, 4, 1, nullptr, true},
        {"unit type, no selection", "VigilarOrdenAtacar", false, 1, 4, 0, nullptr, true},
        {"unit type, a structure listed", "VigilarOrdenAtacar", false, 1, 4, 2, nullptr, false},
        {"troop name, that troop", "VigilarOrdenUnir", true, 0, 14, 1, nullptr, true},
        {"troop name, another troop", "VigilarOrdenUnir", true, 0, 14, 3, nullptr, false},
        {"troop name, no selection", "VigilarOrdenUnir", true, 0, 14, 0, nullptr, true},
        {"ability matches, troop does not", "VigilarOrdenHabilidadEspecial", true, 3, 19, 3,
         "pilum", true},
        {"ability differs, troop matches", "VigilarOrdenHabilidadEspecial", true, 3, 19, 1, "OTRA",
         false},
        {"structure type, that structure", "VigilarConstruccionAcabada", false, 2, 24, 2, nullptr,
         true},
        {"structure type, a troop", "VigilarConstruccionAcabada", false, 2, 24, 1, nullptr, false},
        {"construction, any", "VigilarConstruccionAcabada", false, 0, 24, 2, nullptr, true},
        {"machine construction, any", "VigilarConstruccionMaquinaAcabada", false, 0, 24, 1, nullptr,
         true},
    };
    for (const TCasoDisparo& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A row that does not fire leaves its watch behind. Without emptying the list, the next
        // row would find two watches and fail the size check.
        Lista().Vaciar();
        CHandleBool* h = NuevoBool(true);
        // Indexed by the row's tipo. Slot 0 is null for no filter, and slot 2 takes the structure
        // definition's nombre where slot 1 takes the unit definition's tipo.
        const char* tipos[] = {nullptr, TipoTropa(), estructura->DarDefEstructura()->nombre,
                               "PILUM"};
        Vigilar(caso.builtin, caso.conTropa ? tropa->DarNombre() : nullptr, tipos[caso.tipo], h);
        ASSERT_EQ(Lista().DarVigilancias().size(), 1u);
        std::vector<TEnteVigilado> entes;
        if (caso.entes == 1) entes.push_back(EnteTropa());
        if (caso.entes == 2) entes.push_back(EnteEstructura());
        if (caso.entes == 3) entes.push_back({otra->DarHandle(), KIND_TROPA});
        Notificar(caso.codigo, entes, caso.habilidad);
        EXPECT_EQ(h->DarValor(), caso.dispara);
        // A watch fires once and is removed, while one that did not fire stays registered.
        EXPECT_EQ(Lista().DarVigilancias().empty(), caso.dispara);
    }
}

// The codes in the list are 1, 1, 1 and 5, and the event has code 1. Three neighbouring watches
// must go in a single pass, so a removal must not make the walk skip the next entry, and the one
// with code 5 must survive.
TEST_F(VigilanciaOrdenesTest, TwoWatchesOfOneHandleBothFireAndTheOthersStay) {
    CHandleBool* h = NuevoBool(false);
    CHandleBool* otro = NuevoBool(false);
    Vigilar("VigilarOrdenMover", nullptr, nullptr, h);
    Vigilar("VigilarOrdenMover", nullptr, nullptr, otro);
    Vigilar("VigilarOrdenMover", nullptr, nullptr, h);
    Vigilar("VigilarOrdenOrientar", nullptr, nullptr, h);
    Notificar(1, {EnteTropa()});
    EXPECT_TRUE(h->DarValor());
    EXPECT_TRUE(otro->DarValor());
    ASSERT_EQ(Lista().DarVigilancias().size(), 1u);
    EXPECT_EQ(Lista().DarVigilancias()[0].codigo, 5);
}

TEST_F(VigilanciaOrdenesTest, RemovedWatchesAndDisposedHandlesAreNotSet) {
    CHandleBool* h = NuevoBool(false);
    CHandleBool* otro = NuevoBool(false);
    Vigilar("VigilarOrdenMover", nullptr, nullptr, h);
    Vigilar("VigilarOrdenMover", nullptr, nullptr, otro);
    CValorScript valor;
    valor.PonerHandle(h);
    // Removal goes by handle: the watch of h leaves and the one of otro stays.
    prueba::LlamarPorTabla(entorno, "QuitarVigilanciaHandleBool", {valor});
    ASSERT_EQ(Lista().DarVigilancias().size(), 1u);

    // The remaining watch's handle is disposed: the event passes it by without touching it.
    entorno.DesecharHandle(otro);
    Notificar(1, {});
    // Its watch was removed before the event, so nothing was left to set it.
    EXPECT_FALSE(h->DarValor());
    // The watch of the disposed handle leaves the list as well, although there was no value to
    // set.
    EXPECT_TRUE(Lista().DarVigilancias().empty());
}

TEST_F(VigilanciaOrdenesTest, BoolHandlesAreSetAndClearedOnlyWhenTheyAreBools) {
    CHandleBool* h = NuevoBool(false);
    auto* semaforo = new CHandleSemaforo;
    // With a count of 0, a built-in that treated the semaphore as a bool and switched it on would
    // show up as a changed count.
    ASSERT_EQ(semaforo->Init(0), 0);
    entorno.RegistrarHandle(semaforo);
    CValorScript valor;
    valor.PonerHandle(h);
    prueba::LlamarPorTabla(entorno, "ActivarHandleBool", {valor});
    EXPECT_TRUE(h->DarValor());
    prueba::LlamarPorTabla(entorno, "DesactivarHandleBool", {valor});
    EXPECT_FALSE(h->DarValor());
    CValorScript otro;
    otro.PonerHandle(semaforo);
    prueba::LlamarPorTabla(entorno, "ActivarHandleBool", {otro});
    EXPECT_EQ(semaforo->DarCuenta(), 0);
}

// The game's interface hands an executed order to its watches, which set the handle in the
// environment of the world's own script.
using CModoConMundo = CModoJuegoInterfazPrueba;

TEST_F(VigilanciaOrdenesTest, TheGameInterfaceSetsTheHandleInTheWorldsScript) {
    CProgramaScript* programa = mundo.DarScript() ? mundo.DarScript()->DarPrograma() : nullptr;
    ASSERT_NE(programa, nullptr);
    // This is the environment of the world's script, not the fixture's entorno. A watch keeps a
    // handle's number, so the handle must be registered in the environment where the interface
    // will look that number up.
    CEntornoScript* delMundo = programa->DarEntorno();
    ASSERT_NE(delMundo, nullptr);
    auto* h = new CHandleBool;
    ASSERT_EQ(h->Init(), 0);
    delMundo->RegistrarHandle(h);

    CModoConMundo conMundo;
    conMundo.mundo = &mundo;
    CRaizDatosJuego raiz;
    CInterfazJuego interfaz;
    ASSERT_EQ(interfaz.Init(&conMundo, 0), 0);
    // Registered on the list directly, with code 1, the handle's number and no filters.
    interfaz.DarVigilanciaOrdenes()->VigilarTipoUnidad(1, h->DarNumero(), nullptr, nullptr);
    // A different code goes first, to show that the handle becomes true through the matching order
    // and not through just any report.
    interfaz.NotificarOrden(2, nullptr, 0, nullptr);
    EXPECT_FALSE(h->DarValor());
    interfaz.NotificarOrden(1, nullptr, 0, nullptr);
    EXPECT_TRUE(h->DarValor());
    interfaz.End();
}


// The list's saved form: every filter comes back by name, a second save is byte for byte the
// first, and a cut, a count past the bytes, an unknown definition or a handle that is gone fails
// the load and leaves no watch.
class VigilanciaGuardadaTest : public VigilanciaOrdenesTest {
protected:
    // Runs the list's Serializar over the file, writing or reading as escribir says, and returns 0
    // on success. The context carries the world and the script environment, which a load needs to
    // turn saved names and handle numbers back into live objects.
    int Pasar(CVigilanciaOrdenes& lista, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerEntornoScript(&entorno);
        return prueba::Pasar(ruta, escribir, [&](CArchivo* a) {
            return lista.Serializar(a, &contexto);
        });
    }
    const std::string ruta = prueba::RutaTemporal("vigilancias", "lista.sav");
};

TEST_F(VigilanciaGuardadaTest, SaveLoadSaveIsIdenticalAndBadBytesFailWhole) {
    CHandleBool* h = NuevoBool(false);
    CHandleBool* otro = NuevoBool(false);
    // The three watches between them cover a unit type with a troop name, a structure type, and an
    // ability.
    Vigilar("VigilarOrdenMover", tropa->DarNombre(), TipoTropa(), h);
    Vigilar("VigilarConstruccionAcabada", nullptr, estructura->DarDefEstructura()->nombre, otro);
    Vigilar("VigilarOrdenHabilidadEspecial", "", "PILUM", h);
    ASSERT_EQ(Lista().DarVigilancias().size(), 3u);
    ASSERT_EQ(Pasar(Lista(), true), 0);
    // Kept as the good copy: the damaged files below are made from it, and it is written back
    // later.
    const prueba::TBytesArchivo bytes = prueba::Leer(ruta);

    CVigilanciaOrdenes leida;
    ASSERT_EQ(Pasar(leida, false), 0);
    ASSERT_EQ(leida.DarVigilancias().size(), 3u);
    EXPECT_TRUE(leida.EstaInicializada());
    // Compared by pointer, so the load must have found the live definition by its name and not
    // built a new one.
    EXPECT_EQ(leida.DarVigilancias()[0].tipoUnidad, tropa->DarDefUnidad());
    EXPECT_EQ(leida.DarVigilancias()[0].tropa, tropa->DarNombre());
    EXPECT_EQ(leida.DarVigilancias()[1].tipoEstructura, estructura->DarDefEstructura());
    EXPECT_FALSE(leida.DarVigilancias()[1].hayTropa);
    EXPECT_NE(leida.DarVigilancias()[2].habilidad, nullptr);
    EXPECT_TRUE(leida.DarVigilancias()[2].hayTropa);
    EXPECT_EQ(leida.DarVigilancias()[2].handle, h->DarNumero());
    ASSERT_EQ(Pasar(leida, true), 0);
    // Equal bytes show that nothing was lost, added or reordered, including fields the checks
    // above do not look at.
    EXPECT_EQ(prueba::Leer(ruta), bytes);

    // Tries each cut from an empty file up to one byte short of the whole. Entries read before the
    // cut must not stay in the list, or a broken save would load in part.
    for (size_t largo = 0; largo < bytes.size(); largo++) {
        prueba::Escribir(ruta, prueba::TBytesArchivo(bytes.begin(), bytes.begin() + long(largo)));
        CVigilanciaOrdenes rota;
        EXPECT_NE(Pasar(rota, false), 0) << largo;
        EXPECT_TRUE(rota.DarVigilancias().empty()) << largo;
    }
    prueba::TBytesArchivo muchas = bytes;
    // The count stands at the start of the file. These two bytes raise it far beyond the three
    // watches that follow, so the load must run out of data and fail.
    muchas[0] = 0xFF;
    muchas[1] = 0xFF;
    prueba::Escribir(ruta, muchas);
    CVigilanciaOrdenes rota;
    EXPECT_NE(Pasar(rota, false), 0);

    // The second watch's handle is disposed: a save drops it, and a load of the old bytes fails.
    entorno.DesecharHandle(otro);
    // The file still holds the damaged count, so the good bytes go back first. This load then
    // fails because of the disposed handle alone.
    prueba::Escribir(ruta, bytes);
    EXPECT_NE(Pasar(rota, false), 0);
    EXPECT_TRUE(rota.DarVigilancias().empty());
    ASSERT_EQ(Pasar(Lista(), true), 0);
    // Saving removes the dead watch from the live list too, not just from the file: three watches
    // become two.
    EXPECT_EQ(Lista().DarVigilancias().size(), 2u);
    // The same object failed twice before, so this also shows that a failed load leaves the list
    // fit for another one.
    ASSERT_EQ(Pasar(rota, false), 0);
    EXPECT_EQ(rota.DarVigilancias().size(), 2u);
    std::remove(ruta.c_str());
}

TEST_F(VigilanciaGuardadaTest, AnUnknownDefinitionNameFailsTheLoad) {
    CHandleBool* h = NuevoBool(false);
    Vigilar("VigilarOrdenMover", nullptr, TipoTropa(), h);
    ASSERT_EQ(Pasar(Lista(), true), 0);
    prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    const std::string tipo = TipoTropa();
    // Definitions are saved by name as readable text, so the name can be found in the raw bytes.
    // Changing its first character keeps the file's length, which leaves the unknown name as the
    // reason for the failure.
    auto donde = std::search(bytes.begin(), bytes.end(), tipo.begin(), tipo.end());
    ASSERT_NE(donde, bytes.end());
    *donde = '#';
    prueba::Escribir(ruta, bytes);
    CVigilanciaOrdenes rota;
    EXPECT_NE(Pasar(rota, false), 0);
    EXPECT_TRUE(rota.DarVigilancias().empty());
    std::remove(ruta.c_str());
}

}  // namespace
