// Arbitrary bytes read as the saved script state (the environment's handles, then the program's
// state) of one fixed program: loading must neither crash nor trip a sanitizer. A state that
// loads is run for three trigger passes, saved again and ended.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "script/ErroresScript.h"
#include "script/ProgramaScript.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/script/MundoScriptPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

constexpr int kPasadas = 3;

// Globals of every type, locals with handles, a trigger that waits on a timer, one that waits on
// a bool handle, one that joins strings and one that stops itself.
const char kPrograma[] =
    "Var { handle t; handle b; float n; string s = \"x\"; bool listo; handle* p; }\n"
    "Trigger \"Main\" [Activo] (TRUE) Do { t = CrearTimer(200); b = CrearHandle(\"Bool\");"
    " CrearHandle(\"Buffer\", 16); }\n"
    "Trigger \"End\" [Activo] (TRUE) Do { Print(n, s, t, b); }\n"
    "Trigger \"Timer\" [Activo] (TRUE) Var { float k; handle propio; } Do {\n"
    "  k = 1; propio = CrearSemaforo(); Wait(t); Anotar(k, propio); DisposeHandle(&propio);\n"
    "  if (n > 2) { DestruirTrigger(\"Timer\"); } else { n = n + 1; } }\n"
    "Trigger \"Bool\" [Activo] (HandleInicializado(b)) Do { Wait(b); listo = TRUE; }\n"
    "Trigger \"Texto\" [Inactivo] (n > 0) Var { float local; } Do { local = n; s = s + local;"
    " EsperarPasadas(1); Print(s, local); }\n"
    "Trigger \"Activa\" [Activo] (TRUE) Do {"
    " ActivarTrigger(\"Texto\"); DesactivarTrigger(\"Activa\"); }\n";

// The environment's block, then the program's, with a context of their own.
int Pasar(const std::string& ruta, bool escribir, CProgramaScript* programa,
          CEntornoScript* entorno) {
    return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
        CContextoSerializacion contexto;
        int resultado = entorno->Serializar(archivo, &contexto);
        return resultado != 0 ? resultado : programa->Serializar(archivo, &contexto);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::ConFicheros("script.sav", datos, tamano, [&](const auto& entrada,
                                                       const auto& salidaGuardada) {
        prueba::CSalidaGrabada salida;
        prueba::CMundoScriptPrueba mundo;
        prueba::CProgramaPrueba programa;
        if (programa.Compilar(kPrograma)) {
            programa.entorno->PonerMundoScript(&mundo);
            if (Pasar(entrada, false, programa.programa.get(), programa.entorno) == 0) {
                programa.Pasadas(kPasadas);
                Pasar(salidaGuardada, true, programa.programa.get(), programa.entorno);
            }
            programa.Terminar();
        }
        LimpiarErroresScript();
    });
    return 0;
}
