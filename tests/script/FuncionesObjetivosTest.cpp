// The built-ins of the mission's objectives: they change the game mode's list, keyed by the
// number of the handle given first, tell the player through the interface, and do nothing
// without a list or a handle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "script/Compilador.h"
#include "script/EntornoScriptJuego.h"
#include "script/ErroresScript.h"
#include "script/Handle.h"
#include "script/ProgramaScript.h"
#include "tests/CarpetasPrueba.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/script/ValoresScriptPrueba.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "world/ListaObjetivos.h"
#include "world/Mundo.h"

namespace {

// Notices and voice cues as the interface hears them: a notice is "<kind>|<sender>|<text>".
class CInterfazAvisosPrueba : public CInterfazPrueba {
public:
    // Joins kind, sender and text with "|", and adds a fourth field just when a recipient pointer
    // is given. With no sender, kind 4 gives "4||<text>", so the expected strings below also check
    // that no recipient was passed.
    void AnyadirMensajeChat(int32_t tipo, const char16_t* emisor, const char16_t* texto,
                            const char16_t* destinatario) override {
        avisos.push_back(std::to_string(tipo) + "|" + Estrecho(emisor) + "|" + Estrecho(texto) +
                         (destinatario ? "|" + Estrecho(destinatario) : ""));
    }
    // Cues go into a list of their own, so the order among cues is checked but not the order
    // between a cue and a notice.
    void TocarVoz(int32_t voz) override { voces.push_back(voz); }

    // Cuts each 16-bit unit down to one char, which is exact for the ASCII keys used here. A null
    // pointer gives an empty string, so a null sender and an empty one look the same in a notice.
    static std::string Estrecho(const char16_t* texto) {
        std::string salida;
        for (; texto && *texto; texto++) {
            salida.push_back(char(*texto));
        }
        return salida;
    }

    std::vector<std::string> avisos;
    std::vector<int32_t> voces;
};

// A game mode that holds an objectives list, or none.
class CModoObjetivosPrueba : public CModoJuegoCon<CInterfazAvisosPrueba> {
public:
    // Hands out a pointer into this object, so the list must not outlive the mode. Switching
    // conLista off gives the built-ins a mode that answers null.
    CListaObjetivos* DarListaObjetivos() override { return conLista ? &lista : nullptr; }

    bool conLista = true;
    CListaObjetivos lista;
};

// Kind 4 with an empty sender and no recipient. The key stands where the text would be because
// SetUp loads no texts.
const std::string kCumplido = "4||LTEXT_AVISO_OBJECTIVE_COMPLETE";
const std::string kCambiados = "4||LTEXT_AVISO_OBJECTIVES_CHANGED";

// A game environment over a world whose game mode is the fake, with four semaphores numbered 0
// to 3; the text tables hold nothing, so a notice's text is its key.
class FuncionesObjetivosTest : public ::testing::Test, public prueba::CValoresScript {
public:
    using TMetodo = int (CEntornoScriptJuego::*)(CValorScript*, CValorScript*, int);

    // The data root is saved before it is changed, because TearDown needs the earlier value. The
    // handles are registered last and in array order, which is what makes handles[i] carry the
    // number i that the cases expect as an id.
    void SetUp() override {
        raizAnterior = DarRaizDatos();
        PonerRaizDatos((std::string(VARNHOLT_FIXTURES) + "/misiones").c_str());
        ASSERT_EQ(CargarTextos("SinTextos\\"), 0);
        mundo.PonerModoJuego(&modo);
        ASSERT_EQ(entorno.Init(&mundo), 0);
        // The loop variable is a reference to the array's pointer, so the assignment at the end of
        // the body fills handles itself.
        for (auto*& handle : handles) {
            auto* semaforo = new CHandleSemaforo;
            semaforo->Init(0);
            entorno.RegistrarHandle(semaforo);
            handle = semaforo;
        }
    }
    // The texts and the data root are reached through free functions and would otherwise carry
    // over into later tests. The saved root also undoes the second change made by the mission
    // script test.
    void TearDown() override {
        DescargarTextos();
        PonerRaizDatos(raizAnterior.c_str());
    }

    // Calls the built-in; the result's type tag tells whether it wrote one.
    CValorScript Llamar(TMetodo metodo, std::vector<CValorScript> argumentos = {}) {
        // Starts without a value of its own, so a built-in that writes no answer leaves the
        // default type tag for the caller to look at.
        CValorScript resultado;
        // Calls through the member pointer with the vector's storage as the argument array;
        // without arguments the count is 0. The return code must be 0 even for arguments the
        // built-in ignores, so doing nothing is not reported as an error.
        EXPECT_EQ((entorno.*metodo)(&resultado, argumentos.data(), int(argumentos.size())), 0);
        return resultado;
    }
    void Agregar(int indice, const char* clave) {
        Llamar(&CEntornoScriptJuego::AgregarObjetivoMision, {Handle(handles[indice]), Texto(clave)});
    }
    // Serves the built-ins that take just a handle, which includes the removal as well as the
    // three that set a state.
    void Marcar(TMetodo metodo, int indice) { Llamar(metodo, {Handle(handles[indice])}); }
    // Ids come in list order, so a comparison checks both which objectives are present and their
    // sequence.
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (int i = 0; i < modo.lista.DarNumObjetivos(); i++) {
            ids.push_back(modo.lista.DarObjetivo(i).id);
        }
        return ids;
    }
    // Runs parallel to Ids(). The cases show the values: 0 after adding or setting back to
    // pending, 1 after failing, 2 after completing.
    std::vector<int32_t> Estados() const {
        std::vector<int32_t> estados;
        for (int i = 0; i < modo.lista.DarNumObjetivos(); i++) {
            estados.push_back(modo.lista.DarObjetivo(i).estado);
        }
        return estados;
    }
    // Asks through the built-in and not the list, so the script's own answer is what gets
    // compared.
    bool HayPendientes() {
        return ResultadoBool(Llamar(&CEntornoScriptJuego::HayObjetivosPendientes));
    }

    std::string raizAnterior;
    // Declared before mundo, which keeps a pointer to it. Members are destroyed in reverse order,
    // so the environment goes first, then the world, and the mode last.
    CModoObjetivosPrueba modo;
    CMundo mundo;
    CEntornoScriptJuego entorno;
    CHandle* handles[4] = {};  // the environment's
};

// Each case runs its steps on a freshly opened list, then compares ids, states, notices, cues and
// the pending answer. An empty expected list is a check too: it says that nothing was told.
TEST_F(FuncionesObjetivosTest, TheObjectivesTableOfCases) {
    using F = FuncionesObjetivosTest;
    struct TCaso {
        const char* caso;
        // The steps get the test object as a parameter, so the lambdas need no capture.
        std::function<void(F&)> pasos;
        std::vector<int32_t> ids;
        std::vector<int32_t> estados;
        std::vector<std::string> avisos;
        std::vector<int32_t> voces;
        bool pendientes;
    };
    const TCaso casos[] = {
        {"adding twice keeps the first objective",
         [](F& f) {
             f.Agregar(1, "LTEXT_A");
             f.Agregar(1, "LTEXT_B");
         },
         {1}, {0}, {}, {}, true},
        {"completing shows the notice with voice cue 7",
         [](F& f) {
             // Just the second objective is completed, giving states {0, 2}; the first is still at
             // 0, so the answer stays pending.
             f.Agregar(1, "LTEXT_A");
             f.Agregar(2, "LTEXT_B");
             f.Marcar(&CEntornoScriptJuego::IndicarObjetivoCumplido, 2);
         },
         {1, 2}, {0, 2}, {kCumplido}, {7}, true},
        {"completing an objective never added changes nothing and tells nothing",
         [](F& f) {
             f.Agregar(1, "LTEXT_A");
             f.Marcar(&CEntornoScriptJuego::IndicarObjetivoCumplido, 3);
         },
         {1}, {0}, {}, {}, true},
        {"the objective of handle number 0 keeps its state",
         [](F& f) {
             // Number 0 can be added, but completing it leaves state 0 and tells nothing. The
             // mission script below creates a spare semaphore first for this reason.
             f.Agregar(0, "LTEXT_A");
             f.Marcar(&CEntornoScriptJuego::IndicarObjetivoCumplido, 0);
         },
         {0}, {0}, {}, {}, true},
        {"one failed and the rest completed is still pending",
         [](F& f) {
             // Failing objective 2 adds neither notice nor cue, so two completions give two of
             // each. Its state 1 still counts as pending, although no objective is left at 0.
             for (int i = 1; i <= 3; i++) f.Agregar(i, "LTEXT_A");
             f.Marcar(&CEntornoScriptJuego::IndicarObjetivoCumplido, 1);
             f.Marcar(&CEntornoScriptJuego::IndicarObjetivoFracasado, 2);
             f.Marcar(&CEntornoScriptJuego::IndicarObjetivoCumplido, 3);
         },
         {1, 2, 3}, {2, 1, 2}, {kCumplido, kCumplido}, {7, 7}, true},
        {"all completed is no longer pending",
         [](F& f) {
             // Goes through states 1, 0 and 2 in turn. A failed objective can be reopened and
             // completed, and just the completion is told.
             f.Agregar(1, "LTEXT_A");
             f.Marcar(&CEntornoScriptJuego::IndicarObjetivoFracasado, 1);
             f.Marcar(&CEntornoScriptJuego::IndicarObjetivoPendiente, 1);
             f.Marcar(&CEntornoScriptJuego::IndicarObjetivoCumplido, 1);
         },
         {1}, {2}, {kCumplido}, {7}, false},
        {"an empty list is not pending", [](F&) {}, {}, {}, {}, {}, false},
        {"removing takes the objective out",
         [](F& f) {
             f.Agregar(1, "LTEXT_A");
             f.Agregar(2, "LTEXT_B");
             // Number 1 leaves the list and number 2 remains. The next call names handle 3, which
             // was never added, and must leave the list as it is.
             f.Marcar(&CEntornoScriptJuego::EliminarObjetivoMision, 1);
             f.Marcar(&CEntornoScriptJuego::EliminarObjetivoMision, 3);
         },
         {2}, {0}, {}, {}, true},
        {"the changed list is told with voice cue 8",
         [](F& f) { f.Llamar(&CEntornoScriptJuego::ObjetivosMisionCambiados); },
         {}, {}, {kCambiados}, {8}, false},
        {"a NULL or non-handle first argument does nothing",
         [](F& f) {
             f.Llamar(&CEntornoScriptJuego::AgregarObjetivoMision,
                      {Handle(nullptr), Texto("LTEXT_A")});
             f.Llamar(&CEntornoScriptJuego::AgregarObjetivoMision,
                      {Real(1.0f), Texto("LTEXT_A")});
             // A real objective with id 1 is added here so that the calls after it have something
             // they could wrongly change. The number 1.0 and the string "1" must not be taken for
             // handle number 1.
             f.Agregar(1, "LTEXT_A");
             f.Llamar(&CEntornoScriptJuego::IndicarObjetivoCumplido, {Handle(nullptr)});
             f.Llamar(&CEntornoScriptJuego::IndicarObjetivoCumplido, {Real(1.0f)});
             f.Llamar(&CEntornoScriptJuego::IndicarObjetivoCumplido, {Texto("1")});
             f.Llamar(&CEntornoScriptJuego::IndicarObjetivoCumplido);
             f.Llamar(&CEntornoScriptJuego::EliminarObjetivoMision, {Real(1.0f)});
         },
         {1}, {0}, {}, {}, true},
        {"adding needs a string key",
         [](F& f) {
             // First the key is missing, then a number stands in its place; in both cases the list
             // stays empty, even though the handle is valid.
             f.Llamar(&CEntornoScriptJuego::AgregarObjetivoMision, {Handle(f.handles[1])});
             f.Llamar(&CEntornoScriptJuego::AgregarObjetivoMision,
                      {Handle(f.handles[1]), Real(2.0f)});
         },
         {}, {}, {}, {}, false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Opening the list again empties it, so ids from one case do not reach the next. The
        // recorded notices and cues are cleared for the same reason.
        modo.lista.Abrir();
        modo.interfaz.avisos.clear();
        modo.interfaz.voces.clear();
        c.pasos(*this);
        EXPECT_EQ(Ids(), c.ids);
        EXPECT_EQ(Estados(), c.estados);
        EXPECT_EQ(modo.interfaz.avisos, c.avisos);
        EXPECT_EQ(modo.interfaz.voces, c.voces);
        EXPECT_EQ(HayPendientes(), c.pendientes);
    }
}

// The first round has a game mode that returns no list. The end of that round detaches the mode,
// so the second round repeats the same calls with no mode at all.
TEST_F(FuncionesObjetivosTest, WithoutAListOrAGameModeTheyDoNothing) {
    modo.conLista = false;
    for (int vez = 0; vez < 2; vez++) {
        Agregar(1, "LTEXT_A");
        Marcar(&CEntornoScriptJuego::IndicarObjetivoCumplido, 1);
        Llamar(&CEntornoScriptJuego::ObjetivosMisionCambiados);
        EXPECT_FALSE(HayPendientes());
        EXPECT_EQ(Llamar(&CEntornoScriptJuego::EliminarObjetivoMision, {Handle(handles[1])})
                      .DarTipo(),
                  SCRIPT_VOID);
        EXPECT_TRUE(modo.interfaz.avisos.empty());
        EXPECT_TRUE(modo.interfaz.voces.empty());
        mundo.PonerModoJuego(nullptr);
    }
    EXPECT_EQ(modo.lista.DarNumObjetivos(), 0);
}

// A mission script reaches the list through the data tree's declarations.
TEST_F(FuncionesObjetivosTest, AMissionScriptKeepsItsObjectivesThroughTheDeclarations) {
    // The script includes "Funciones.h", which is looked up in the real data tree, not in the
    // folder that SetUp chose.
    PonerRaizDatos(VARNHOLT_DATA);
    prueba::CSalidaGrabada salida;
    // The semaphore cero takes number 0, so puente is 1 and torre is 2, numbers that can be
    // completed. The first Print comes while torre is failed and gives TRUE; completing it makes
    // the second give FALSE.
    const std::string fuente =
        "#include \"Funciones.h\"\n"
        "Var { handle cero; handle puente; handle torre; }\n"
        "Trigger \"Main\" [Activo] (TRUE) Do {\n"
        "  cero = CrearSemaforo(); puente = CrearSemaforo(); torre = CrearSemaforo();\n"
        "  AgregarObjetivoMision(puente, \"LTEXT_OBJ_PUENTE\");\n"
        "  AgregarObjetivoMision(torre, \"LTEXT_OBJ_TORRE\");\n"
        "  ObjetivosMisionCambiados();\n"
        "  IndicarObjetivoCumplido(puente); IndicarObjetivoFracasado(torre);\n"
        "  Print(HayObjetivosPendientes());\n"
        "  IndicarObjetivoCumplido(torre);\n"
        "  Print(HayObjetivosPendientes());\n"
        "}\n"
        "Trigger \"End\" [Activo] (TRUE) Do { }\n";
    std::unique_ptr<CProgramaScript> programa;
    ASSERT_EQ(CompilarTextoScript("objetivos.scr", fuente.c_str(), &programa), 0)
        << (DarNumErroresScript() ? FormatearErrorScript(DarErrorScript(0)) : "");
    // A new environment starts numbering at 0, whereas the one in the test class already holds
    // four handles. Both use the same world, so the script's objectives land in modo.lista.
    auto* juego = new CEntornoScriptJuego;
    ASSERT_EQ(juego->Init(&mundo), 0);
    programa->VincularEntorno(juego);
    ASSERT_EQ(programa->Comenzar(), 0);
    programa->EjecutarTriggers(0);
    EXPECT_EQ(salida.lineas, (std::vector<std::string>{"TRUE ", "FALSE "}));
    // The script's handles are numbered 0 to 2.
    EXPECT_EQ(Ids(), (std::vector<int32_t>{1, 2}));
    // torre went from 1 to 2 when the script completed it after failing it.
    EXPECT_EQ(Estados(), (std::vector<int32_t>{2, 2}));
    // The argument is a position, not an id: position 1 holds the objective with id 2.
    EXPECT_STREQ(modo.lista.DarObjetivo(1).clave, "LTEXT_OBJ_TORRE");
    EXPECT_EQ(modo.interfaz.avisos, (std::vector<std::string>{kCambiados, kCumplido, kCumplido}));
    EXPECT_EQ(modo.interfaz.voces, (std::vector<int32_t>{8, 7, 7}));
    // Releases the program while the world and mode it worked on still exist, then empties the
    // script error list so that later tests do not find entries from this one.
    programa.reset();
    LimpiarErroresScript();
}

}  // namespace
