// The saved script state: the environment's handles and the program's globals, triggers,
// trigger-name table and clock, byte for byte; a run that is saved and loaded goes on as if it
// had not been; a state that does not fit the program fails to load.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "base/TablaHash.h"
#include "script/EntornoScript.h"
#include "script/ErroresScript.h"
#include "script/Handle.h"
#include "script/HandleMundo.h"
#include "script/ProgramaScript.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/script/MundoScriptPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

using Lineas = std::vector<std::string>;
using TBytes = std::string;

using prueba::Pasar;
using prueba::Leer;
using prueba::Escribir;

std::string Ruta(const char* nombre) {
    return prueba::RutaTemporal("script", nombre);
}

// Little-endian pieces of the saved form.
TBytes Entero(int32_t valor) {
    // The bytes are copied in the machine's own order, so the little-endian form holds on a
    // little-endian host: 250 gives FA 00 00 00.
    TBytes bytes(4, '\0');
    std::memcpy(bytes.data(), &valor, 4);
    return bytes;
}
TBytes Real(float valor) {
    TBytes bytes(4, '\0');
    std::memcpy(bytes.data(), &valor, 4);
    return bytes;
}
TBytes Byte(int valor) {
    return TBytes(1, char(valor));
}
// A text: its length with the terminator, the characters, the terminator.
TBytes Texto(const std::string& texto) {
    // The length goes in one byte and counts the terminator, so a text has at most 254 characters:
    // "Main" gives 5, its four letters and a zero, six bytes in all.
    return Byte(int(texto.size()) + 1) + texto + TBytes(1, '\0');
}
TBytes Marca() {
    return Texto(kMarcaArchivo);
}

// Programs are locals of each test, so they end before the fixture's members do and the world they
// point to outlives them.
class GuardadoScriptTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::remove(ruta.c_str());
        std::remove(otra.c_str());
        LimpiarErroresScript();
    }

    // A compiled, bound, started program with the recording world.
    void Empezar(prueba::CProgramaPrueba* p, const std::string& texto) {
        ASSERT_TRUE(p->Compilar(texto)) << texto;
        // The world has to be in place before Comenzar, which already runs Main: the handles Main
        // makes are there to be saved even with no passes.
        p->entorno->PonerMundoScript(&mundo);
        p->Comenzar();
    }
    // The environment, then the program's state, as the world saves them.
    static int Guardar(prueba::CProgramaPrueba* p, const std::string& destino) {
        return PasarEstado(p, destino, true);
    }
    // A program started and run for some passes, then saved.
    int GuardarTras(prueba::CProgramaPrueba* p, const std::string& texto, int pasadas) {
        Empezar(p, texto);
        p->Pasadas(pasadas);
        return Guardar(p, ruta);
    }
    // The program compiled again, then loaded from the file; its clock goes on from ticks.
    int Cargar(prueba::CProgramaPrueba* p, const std::string& texto, const std::string& origen,
               int ticks) {
        // Compiles but does not call Comenzar: Main must not run again, since the globals it set
        // come from the file. The -1 of a failed compile cannot be mistaken for the 0 or 1 the
        // tests expect.
        if (!p->Compilar(texto)) {
            ADD_FAILURE() << texto;
            return -1;
        }
        p->entorno->PonerMundoScript(&mundo);
        // The tests give the number of passes made before saving, so a state saved after 5 passes
        // goes on from tick 5.
        p->PonerTicks(ticks);
        return PasarEstado(p, origen, false);
    }
    // The program's state alone.
    int CargarPrograma(prueba::CProgramaPrueba* p, const std::string& texto, const TBytes& bytes) {
        Escribir(ruta, bytes);
        if (!p->Compilar(texto)) {
            ADD_FAILURE() << texto;
            return -1;
        }
        CContextoSerializacion contexto;
        return Pasar(ruta, false,
                     [&](CArchivo* a) { return p->programa->Serializar(a, &contexto); });
    }

    // One function serves both directions, so the order cannot differ between them. The
    // environment goes first because the program's handle variables are stored as numbers, which
    // must find their handles when read. If the environment fails, its result is returned and the
    // program's state is not passed at all.
    static int PasarEstado(prueba::CProgramaPrueba* p, const std::string& fichero, bool escribir) {
        CContextoSerializacion contexto;
        return Pasar(fichero, escribir, [&](CArchivo* archivo) {
            const int resultado = p->entorno->Serializar(archivo, &contexto);
            return resultado != 0 ? resultado : p->programa->Serializar(archivo, &contexto);
        });
    }

    prueba::CSalidaGrabada salida;
    prueba::CMundoScriptPrueba mundo;
    const std::string ruta = Ruta("estado.sav");
    const std::string otra = Ruta("otra.sav");
};

// W is saved halfway through: its locals n and propio hold values while it waits on t. The other
// variables cover a null handle, a text and a local handle, suelto, that holds the same timer as
// the global t. Cuenta stands after W and adds 1 to g in each pass, so g tells how many passes
// came before W went on.
const char kEspera[] =
    "Var { handle t; handle nulo; float g; string s = \"s\"; }\n"
    "Trigger \"Main\" [Activo] (TRUE) Do { t = CrearTimer(1000); g = 3; }\n"
    "Trigger \"End\" [Activo] (TRUE) Do { }\n"
    "Trigger \"W\" [Activo] (TRUE) Var { float n; handle propio; } Do {\n"
    "  n = 7; propio = CrearSemaforo(); Anotar(1); Wait(t); Anotar(n, propio, t, g, s);\n"
    "  DestruirTrigger(\"W\"); }\n"
    "Trigger \"Cuenta\" [Activo] (TRUE) Var { float k; handle suelto; } Do {\n"
    "  g = g + 1; k = k + 1; suelto = t; }\n";

TEST_F(GuardadoScriptTest, AWaitingTriggerGoesOnAfterLoadingAsIfNeverSaved) {
    prueba::CProgramaPrueba referencia;
    Empezar(&referencia, kEspera);
    referencia.Pasadas(20);
    ASSERT_EQ(referencia.entorno->anotaciones.size(), 2u);

    prueba::CProgramaPrueba antes;
    ASSERT_EQ(GuardarTras(&antes, kEspera, 5), 0);

    prueba::CProgramaPrueba despues;
    ASSERT_EQ(Cargar(&despues, kEspera, ruta, 5), 0);
    for (int pasada = 5; pasada < 20 && despues.entorno->anotaciones.empty(); pasada++) {
        despues.Pasada();
        // The note must come in pass 17, counted from 0: passes 5 to 16 leave the list empty.
        EXPECT_EQ(despues.entorno->anotaciones.empty(), pasada < 17) << pasada;
    }
    // Only the second note is expected: the first was made before saving, and notes are not part
    // of the state.
    EXPECT_EQ(despues.entorno->anotaciones, Lineas{referencia.entorno->anotaciones[1]});
    // propio is handle 1 because Main's timer took 0. g is 3 + 17 = 20: Cuenta ran in passes 0 to
    // 16, and in pass 17 W comes before it.
    EXPECT_EQ(despues.entorno->anotaciones[0], "7.000000 1 MS:1000, FINALIZADO20.000000 \"s\" ");
}

TEST_F(GuardadoScriptTest, SavingWhatWasLoadedGivesTheSameBytes) {
    prueba::CProgramaPrueba antes;
    ASSERT_EQ(GuardarTras(&antes, kEspera, 5), 0);
    prueba::CProgramaPrueba despues;
    ASSERT_EQ(Cargar(&despues, kEspera, ruta, 5), 0);
    ASSERT_EQ(Guardar(&despues, otra), 0);
    EXPECT_EQ(Leer<TBytes>(otra), Leer<TBytes>(ruta));
    // Two empty files would also be equal, so the size shows that there was something to compare.
    EXPECT_GT(Leer<TBytes>(ruta).size(), 100u);
}

// Every shorter file is refused, whatever field it ends in.
TEST_F(GuardadoScriptTest, ACutSavedStateFailsToLoad) {
    // The program of kEspera without its string, whose 2 KB would only repeat one case.
    std::string texto = kEspera;
    // Both edits are needed for the script to compile: the declaration goes, then its use in
    // Anotar. If a fragment is no longer in kEspera, erase or replace throws out_of_range.
    texto.erase(texto.find(" string s"), std::string(" string s = \"s\";").size());
    texto.replace(texto.find(", s);"), 5, ");");
    prueba::CProgramaPrueba antes;
    ASSERT_EQ(GuardarTras(&antes, texto, 5), 0);
    const TBytes completo = Leer<TBytes>(ruta);
    // Starts with an empty file and stops one byte short of the full one. Each length compiles the
    // program anew, so the time grows with the size of the state.
    for (size_t longitud = 0; longitud < completo.size(); longitud++) {
        Escribir(otra, completo.substr(0, longitud));
        prueba::CProgramaPrueba cortado;
        EXPECT_EQ(Cargar(&cortado, texto, otra, 5), 1) << longitud;
    }
}

TEST_F(GuardadoScriptTest, AStateLoadsOnlyOverTheProgramItWasSavedFrom) {
    prueba::CProgramaPrueba antes;
    ASSERT_EQ(GuardarTras(&antes, kEspera, 1), 0);
    const std::string original = kEspera;
    const auto cambiar = [&](const std::string& de, const std::string& a) {
        std::string texto = original;
        texto.replace(texto.find(de), de.size(), a);
        return texto;
    };
    // One more global, a global of another type, one more local in W and one more trigger: each
    // alters the layout the state was saved with.
    const std::string cambiados[] = {
        cambiar("float g;", "float g; float nueva;"),
        cambiar("float g;", "bool g;"),
        cambiar("Var { float n;", "Var { float n; float m;"),
        original + "Trigger \"Otro\" [Activo] (TRUE) Do { }\n",
    };
    for (const std::string& texto : cambiados) {
        prueba::CProgramaPrueba despues;
        EXPECT_EQ(Cargar(&despues, texto, ruta, 1), 1) << texto;
    }
    prueba::CProgramaPrueba igual;
    // Another constant in a statement leaves the globals, locals and triggers as they were, so the
    // state still fits.
    EXPECT_EQ(Cargar(&igual, cambiar("Anotar(1);", "Anotar(2);"), ruta, 1), 0);
}

// Handles of game objects come back through the world, objectives after the others and
// tactics last.
TEST_F(GuardadoScriptTest, HandlesAreSavedOthersFirstThenObjectivesThenTactics) {
    CEntornoScript entorno;
    entorno.Init();
    entorno.PonerMundoScript(&mundo);
    auto* tactica = new CHandleTrgTactica(&mundo);
    tactica->Init(mundo.Tactica(1));
    auto* objetivo = new CHandleTrgObjetivo;
    objetivo->Init(mundo.Objetivo(4), &mundo);
    auto* timer = new CHandleTrgTimer;
    timer->Init(250);
    auto* estrategia = new CHandleTrgEstrategia(&mundo);
    estrategia->Init(mundo.Estrategia(5));
    auto* zona = new CHandleTrgZona(&mundo);
    zona->Init(mundo.Zona(6));
    for (CHandle* handle : std::vector<CHandle*>{tactica, objetivo, timer, estrategia, zona}) {
        // Registering numbers them in order: 0 tactic, 1 objective, 2 timer, 3 strategy, 4 zone.
        // The kinds that are saved last come first here, so keeping this order in the file would
        // fail the test.
        entorno.RegistrarHandle(handle);
    }
    CContextoSerializacion contexto;
    ASSERT_EQ(Pasar(ruta, true, [&](CArchivo* a) { return entorno.Serializar(a, &contexto); }), 0);
    mundo.llamadas.clear();

    CEntornoScript cargado;
    // This environment gets no Init, since loading leaves it initialised, but it needs the world
    // before the load to find the game objects again.
    cargado.PonerMundoScript(&mundo);
    ASSERT_EQ(Pasar(ruta, false, [&](CArchivo* a) { return cargado.Serializar(a, &contexto); }), 0);
    EXPECT_TRUE(cargado.EstaInicializado());
    std::vector<std::pair<int32_t, int32_t>> tipos;
    // Both lists are checked, since saving also reorders the list of the environment being saved.
    // Numbers stay with their handles: the timer keeps 2 though it now stands first.
    for (CEntornoScript* e : {&entorno, &cargado}) {
        tipos.clear();
        for (auto* nodo = e->DarHandles().DarCabeza(); nodo; nodo = nodo->siguiente) {
            tipos.emplace_back(nodo->elemento->DarTipo(), nodo->elemento->DarNumero());
        }
        EXPECT_EQ(tipos, (std::vector<std::pair<int32_t, int32_t>>{
                             {HANDLE_TIMER, 2}, {HANDLE_ESTRATEGIA, 3}, {HANDLE_ZONA, 4},
                             {HANDLE_OBJETIVO, 1}, {HANDLE_TACTICA, 0}}));
    }
    // The strategy is made before the tactic, following the order of the file. The zone, the
    // objective and the timer cause no recorded call.
    EXPECT_EQ(mundo.llamadas, (Lineas{"CrearEstrategia 6", "PonerEstrategia 5 0",
                                      "CrearTactica 7", "TacticaCargada 1 2"}));
    auto* zonaCargada = static_cast<CHandleTrgZona*>(cargado.BuscarHandle(4));
    EXPECT_EQ(zonaCargada->DarZona(), mundo.Zona(6));
    auto* objetivoCargado = static_cast<CHandleTrgObjetivo*>(cargado.BuscarHandle(1));
    EXPECT_EQ(objetivoCargado->DarNombreCivilizacion(), "Civ1");
    EXPECT_EQ(objetivoCargado->DarObjetivo(), mundo.Objetivo(4));
    auto* timerCargado = static_cast<CHandleTrgTimer*>(cargado.BuscarHandle(2));
    EXPECT_EQ(timerCargado->DarDuracion(), 250);
    EXPECT_EQ(timerCargado->DarInicio(), -1);
}

TEST_F(GuardadoScriptTest, ABufferHandleSavesItsNumberItsSizeTwiceAndItsBytes) {
    CHandleTrgBuffer buffer;
    ASSERT_EQ(buffer.Init(8), 0);
    buffer.PonerNumero(3);
    for (int i = 0; i < 8; i++) buffer.DarDatos()[i] = uint8_t(0xA0 + i);
    CHandle* handle = &buffer;
    CContextoSerializacion contexto;
    ASSERT_EQ(Pasar(ruta, true, [&](CArchivo* a) {
                  return SerializarHandlePolimorfico(a, &contexto, &handle, nullptr);
              }),
              0);
    const TBytes datos = "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7";
    EXPECT_EQ(Leer<TBytes>(ruta),
              Byte(1) + Entero(HANDLE_BUFFER) + Entero(3) + Entero(8) + Entero(8) + datos);

    struct Caso {
        int32_t tamano;
        int32_t repetido;
        int resultado;
    };
    // Both sizes must agree and lie from 8 to 512, ends included: 4 and 4 agree but are too small,
    // while 8 and 16 are each allowed but differ.
    const Caso casos[] = {{8, 8, 0}, {512, 512, 0}, {8, 16, 1}, {4, 4, 1}, {513, 513, 1},
                          {-8, -8, 1}, {100, 100, 0}};
    for (const Caso& caso : casos) {
        // The 600 bytes of contents are more than even 513 asks for, so that refusal comes from
        // the size and not from the end of the file.
        Escribir(ruta, Byte(1) + Entero(HANDLE_BUFFER) + Entero(0) + Entero(caso.tamano) +
                           Entero(caso.repetido) + TBytes(600, 'x'));
        CHandle* cargado = nullptr;
        EXPECT_EQ(Pasar(ruta, false, [&](CArchivo* a) {
                      return SerializarHandlePolimorfico(a, &contexto, &cargado, nullptr);
                  }),
                  caso.resultado)
            << caso.tamano << " " << caso.repetido;
        // A refused record leaves the caller's pointer null; an accepted one gives a handle the
        // caller must delete.
        EXPECT_EQ(cargado != nullptr, caso.resultado == 0);
        delete cargado;
    }
}

TEST_F(GuardadoScriptTest, HandleRecordsOfUnknownKindsOrWithoutTheirWorldFailToLoad) {
    CContextoSerializacion contexto;
    // Kinds run from 0 to 8, so 9 and -1 fall just outside. The other three are known kinds whose
    // object has to be looked up, and neither the null script world nor the context, which was
    // given no world, can supply it.
    const TBytes casos[] = {
        Byte(1) + Entero(9) + Entero(0),
        Byte(1) + Entero(-1) + Entero(0),
        Byte(1) + Entero(HANDLE_ZONA) + Entero(0) + Byte(1) + Entero(77),
        Byte(1) + Entero(HANDLE_CIVILIZACION) + Entero(0) + Byte(1) + Entero(0),
        Byte(1) + Entero(HANDLE_TACTICA) + Entero(0) + Byte(0) + Byte(1) + Entero(7) + Entero(0),
    };
    for (const TBytes& bytes : casos) {
        Escribir(ruta, bytes);
        CHandle* cargado = nullptr;
        EXPECT_EQ(Pasar(ruta, false, [&](CArchivo* a) {
                      return SerializarHandlePolimorfico(a, &contexto, &cargado, nullptr);
                  }),
                  1);
        EXPECT_EQ(cargado, nullptr);
    }
}

// The smallest program's state, field by field, and the variations of it that must be refused.
struct TEstadoMinimo {
    int32_t tamGlobales = 4;
    int32_t numTriggers = 2;
    // Only the first trigger takes this status; the second is written with 3. The resume point and
    // the locals size go into both.
    int32_t estado = 3;
    int32_t reanudar = -1;
    int32_t tamLocales = 0;
    int32_t cubetas = 100;
    int32_t entradas = 2;
    int32_t indiceEnd = 1;
    std::string nombreEnd = "End";
    int32_t reloj = 132;

    TBytes Trigger(int32_t estadoTrigger) const {
        return Entero(estadoTrigger) + Entero(reanudar) + Byte(1) + Marca() + Entero(tamLocales) +
               Byte(0) + Marca();
    }
    TBytes Bytes() const {
        TBytes bytes = Marca() + Entero(tamGlobales) + Byte(1) + Real(2.0f) + Marca() +
                       Entero(numTriggers) + Trigger(estado) + Trigger(3) + Marca() +
                       Entero(cubetas) + Entero(entradas);
        // Entries by bucket, as the table holds them.
        std::map<uint32_t, TBytes> porCubeta;
        // The modulus stays at 100 even when a case changes cubetas, so only the written count
        // differs. The += keeps both entries if the two names share a bucket, and the map yields
        // the buckets in ascending order.
        porCubeta[HashElf("Main") % 100] += Entero(0) + Texto("Main");
        porCubeta[HashElf("End") % 100] += Entero(indiceEnd) + Texto(nombreEnd);
        for (const auto& [cubeta, entrada] : porCubeta) bytes += entrada;
        return bytes + Marca() + Entero(reloj);
    }
};

const char kMinimo[] = "Var { float g = 2; }\n"
                       "Trigger \"Main\" [Activo] (TRUE) Do { }\n"
                       "Trigger \"End\" [Activo] (TRUE) Do { Print(g); }\n";

TEST_F(GuardadoScriptTest, TheProgramStateIsSavedFieldByField) {
    prueba::CProgramaPrueba programa;
    Empezar(&programa, kMinimo);
    programa.Pasadas(3);
    CContextoSerializacion contexto;
    ASSERT_EQ(Pasar(ruta, true,
                    [&](CArchivo* a) { return programa.programa->Serializar(a, &contexto); }),
              0);
    EXPECT_EQ(Leer<TBytes>(ruta), TEstadoMinimo().Bytes());

    prueba::CProgramaPrueba cargado;
    // Loads the bytes built by hand, not the file, so writer and reader are each held to the
    // described form instead of merely agreeing with each other.
    ASSERT_EQ(CargarPrograma(&cargado, kMinimo, TEstadoMinimo().Bytes()), 0);
    EXPECT_EQ(cargado.programa->DarReloj(), 132);
    EXPECT_EQ(cargado.programa->BuscarIndiceTrigger("End"), 1);
    cargado.Terminar();
    EXPECT_EQ(salida.lineas, Lineas{"2.000000 "});
}

TEST_F(GuardadoScriptTest, ASavedStateThatTheProgramCannotHoldIsRefused) {
    struct Caso {
        const char* que;
        std::function<void(TEstadoMinimo*)> cambio;
        int resultado;
    };
    // Each case changes one field of a state that loads, so a refusal can be laid to that field.
    // The bucket limit is tried on both sides: 4096 pass, 4097 do not. In "name twice" the entry
    // for End is written as Main, so one name would stand for triggers 0 and 1.
    const Caso casos[] = {
        {"as saved", [](TEstadoMinimo*) {}, 0},
        {"globals size", [](TEstadoMinimo* e) { e->tamGlobales = 8; }, 1},
        {"trigger count", [](TEstadoMinimo* e) { e->numTriggers = 3; }, 1},
        {"status 5", [](TEstadoMinimo* e) { e->estado = 5; }, 1},
        {"status -1", [](TEstadoMinimo* e) { e->estado = -1; }, 1},
        {"resume past the end", [](TEstadoMinimo* e) { e->reanudar = 1; }, 1},
        {"resume -2", [](TEstadoMinimo* e) { e->reanudar = -2; }, 1},
        {"locals size", [](TEstadoMinimo* e) { e->tamLocales = 4; }, 1},
        {"no buckets", [](TEstadoMinimo* e) { e->cubetas = 0; }, 1},
        {"4096 buckets", [](TEstadoMinimo* e) { e->cubetas = 4096; }, 0},
        {"4097 buckets", [](TEstadoMinimo* e) { e->cubetas = 4097; }, 1},
        {"more entries than bytes", [](TEstadoMinimo* e) { e->entradas = 1000; }, 1},
        {"negative entries", [](TEstadoMinimo* e) { e->entradas = -1; }, 1},
        {"trigger index", [](TEstadoMinimo* e) { e->indiceEnd = 2; }, 1},
        {"negative index", [](TEstadoMinimo* e) { e->indiceEnd = -1; }, 1},
        {"name twice", [](TEstadoMinimo* e) { e->nombreEnd = "Main"; }, 1},
    };
    for (const Caso& caso : casos) {
        TEstadoMinimo estado;
        caso.cambio(&estado);
        prueba::CProgramaPrueba programa;
        EXPECT_EQ(CargarPrograma(&programa, kMinimo, estado.Bytes()), caso.resultado) << caso.que;
    }
}

TEST_F(GuardadoScriptTest, AGlobalHandleSavesTheNumberOfTheHandleItHolds) {
    const char texto[] = "Var { handle a; handle b; handle c; }\n"
                         "Trigger \"Main\" [Activo] (TRUE) Do { a = CrearSemaforo();"
                         " c = CrearTimer(5); a = CrearSemaforo(); }\n"
                         "Trigger \"End\" [Activo] (TRUE) Do { }\n";
    prueba::CProgramaPrueba programa;
    // No passes are needed, as Main runs when the program starts. It makes handles 0 and 1, then
    // handle 2 takes the place of 0 in a.
    ASSERT_EQ(GuardarTras(&programa, texto, 0), 0);
    const TBytes bytes = Leer<TBytes>(ruta);
    // After the triggers: a holds handle 2, b nothing, c handle 1.
    const TBytes numeros = Entero(2) + Entero(1) + Marca();
    // The null b writes no number between the other two. The markers on both sides keep the search
    // from matching loose numbers elsewhere in the file.
    EXPECT_NE(bytes.find(Marca() + numeros), TBytes::npos);

    prueba::CProgramaPrueba cargado;
    ASSERT_EQ(Cargar(&cargado, texto, ruta, 0), 0);
    EXPECT_EQ(cargado.programa->EjecutarSentencia("Anotar(a, b, c)"), 0);
    EXPECT_EQ(cargado.entorno->anotaciones, Lineas{"2 NULLMS:5, No inicializado"});
    // Handle 0 lost its only variable when a was assigned again, yet it stays registered and is
    // saved with the rest.
    EXPECT_EQ(cargado.entorno->BuscarHandle(0)->DarTipo(), HANDLE_SEMAFORO);
}

TEST_F(GuardadoScriptTest, BuiltInsAreBoundAgainAfterLoading) {
    const char texto[] = "Fun { float Desconocida(void); }\n"
                         "Trigger \"Main\" [Activo] (TRUE) Do { }\n"
                         "Trigger \"End\" [Activo] (TRUE) Do { }\n"
                         "Trigger \"T\" [Activo] (TRUE) Do { Anotar(Desconocida(), Contar()); }\n";
    prueba::CProgramaPrueba programa;
    ASSERT_EQ(GuardarTras(&programa, texto, 0), 0);
    prueba::CProgramaPrueba cargado;
    ASSERT_EQ(Cargar(&cargado, texto, ruta, 0), 0);
    // T first runs here, because the state was saved before any pass, so both calls go through the
    // functions bound for the loaded program.
    cargado.Pasada();
    EXPECT_EQ(cargado.entorno->anotaciones, Lineas{"FALSE 1.000000 "});
}

}  // namespace
