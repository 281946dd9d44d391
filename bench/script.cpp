// The script engine's hot paths: one trigger pass of a mission-sized program (80 triggers: 60
// idle ones whose conditions call a built-in, 15 waiting on timers or bools, 5 joining strings;
// 300 globals), and compiling a script of 2,000 lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "script/Compilador.h"
#include "script/EntornoScript.h"
#include "script/ProgramaScript.h"
#include "script/SalidaScript.h"

namespace {

// Milliseconds of script time between two passes; BM_PasadaDeTriggers multiplies it by the tick
// number.
constexpr int32_t kMsPorTick = 66;
constexpr int kLineas = 2000;

// Both programs start with these declarations. The adjacent literals join into one line of script,
// which Programa2000Lineas relies on in its line count.
const char kFunciones[] =
    "Fun { void Print(...); bool Wait(handle h); bool WaitBool(bool b);"
    " handle CrearTimer(float ms); float Contar(void); }\n";

// The engine's built-ins, those for handles and timers, and a counting one.
class CEntornoBanco : public CEntornoScript {
public:
    int RegistrarFunciones() override {
        // The base class registers its own functions first; the handle functions and Contar are
        // then added to the same environment.
        CEntornoScript::RegistrarFunciones();
        RegistrarFuncionesHandles(this);
        // The name must match the declaration in kFunciones. The cast turns a member of this class
        // into the general function type, so the call needs a CEntornoBanco behind it.
        VincularFuncionNativa("Contar", static_cast<TFuncionNativa>(&CEntornoBanco::Contar));
        return 0;
    }
    // Returns 1 on the first call and one more each time, so the compiler and engine cannot treat
    // it as a constant.
    int Contar(CValorScript* resultado, CValorScript*, int) {
        resultado->PonerFloat(float(++llamadas));
        return 0;
    }

private:
    int llamadas = 0;
};

// Discards what scripts write.
class CSalidaMuda : public CSalidaScript {
public:
    void EscribirLinea(const char*) override {}
};

std::string N(int i) {
    return std::to_string(i);
}

// Writes the 300 globals, then Main and End, then the 80 working triggers, so the compiled program
// holds 82.
std::string ProgramaPasada() {
    std::string texto = kFunciones;
    texto += "Var {\n";
    for (int i = 0; i < 100; i++) texto += " float f" + N(i) + " = " + N(i) + ";\n";
    for (int i = 0; i < 100; i++) texto += " bool b" + N(i) + ";\n";
    for (int i = 0; i < 50; i++) texto += " string s" + N(i) + " = \"s" + N(i) + "\";\n";
    for (int i = 0; i < 50; i++) texto += " handle h" + N(i) + ";\n";
    texto += "}\nTrigger \"Main\" [Activo] (TRUE) Do {";
    // Main fills h0 to h9, the handles that the Timer triggers wait on. At 66 ms a pass,
    // 1,000,000,000 ms last about 15 million passes.
    for (int i = 0; i < 10; i++) texto += " h" + N(i) + " = CrearTimer(1000000000);";
    texto += " }\nTrigger \"End\" [Activo] (TRUE) Do { }\n";
    for (int i = 0; i < 60; i++) {
        // Since f1 to f59 start at 1 to 59, these comparisons are false once Contar has passed 59.
        // From then on the cost is the call and the test, not the body.
        texto += "Trigger \"Idle" + N(i) + "\" [Activo] (Contar() < f" + N(i % 100) +
                 " && b" + N(i % 100) + ") Do { f0 = f0 + 1; }\n";
    }
    for (int i = 0; i < 10; i++) {
        texto += "Trigger \"Timer" + N(i) + "\" [Activo] (TRUE) Do { Wait(h" + N(i) + "); }\n";
    }
    for (int i = 0; i < 5; i++) {
        // Waits on b50 to b54, which no trigger in this program assigns.
        texto += "Trigger \"Bool" + N(i) + "\" [Activo] (TRUE) Do { WaitBool(b" + N(50 + i) +
                 "); }\n";
    }
    for (int i = 0; i < 5; i++) {
        // Reads s10 to s14 but writes s0 to s4, so a result never feeds the next join and the
        // strings do not grow from pass to pass.
        texto += "Trigger \"Texto" + N(i) + "\" [Activo] (TRUE) Do { s" + N(i) + " = \"n=\" + f" +
                 N(i) + " + \" \" + s" + N(10 + i) + " + b" + N(i) + "; }\n";
    }
    return texto;
}

// Globals, then triggers of nine lines (a condition, locals, an if/else and assignments) up to
// 2,000 lines.
std::string Programa2000Lineas() {
    std::string texto = kFunciones;
    texto += "Var {\n";
    // Each initial value is an expression, so the compiler has arithmetic to handle even in the
    // globals.
    for (int i = 0; i < 200; i++) texto += " float g" + N(i) + " = " + N(i) + " * 2 + 1;\n";
    texto += "}\nTrigger \"Main\" [Activo] (TRUE) Do { }\nTrigger \"End\" [Activo] (TRUE) Do { }\n";
    // Lines written so far: 1 of declarations, 1 opening Var, 200 globals, 1 closing brace, and
    // Main and End. Change the text above and this number must follow.
    int lineas = 205;
    for (int i = 0; lineas + 9 <= kLineas; i++, lineas += 9) {
        // Appended rather than added to a literal: GCC 12 warns falsely (-Wrestrict) on "g" + temporary.
        const std::string g = std::string("g").append(N(i % 200));
        texto += "Trigger \"T" + N(i) + "\" [Activo] (" + g + " > 10 && Contar() < 5) Var {\n"
                 "  float local = " + g + " / 2; string texto; }\n"
                 "Do {\n"
                 "  if (local > 3) {\n"
                 "    texto = \"valor \" + local; " + g + " = (" + g + " - 1) * 0.5;\n"
                 "  } else if (local < 1) { Print(texto, local); }\n"
                 "  else { " + g + " = " + g + " + 1; }\n"
                 "  local = -local + Contar();\n"
                 "}\n";
    }
    // Fills the remainder, here four lines, with script comments.
    for (; lineas < kLineas; lineas++) {
        texto += "// relleno\n";
    }
    return texto;
}

void BM_PasadaDeTriggers(benchmark::State& state) {
    CSalidaMuda salida;
    // The engine is given the address of a local, so every way out of this function sets it back
    // to null.
    PonerSalidaScript(&salida);
    std::unique_ptr<CProgramaScript> programa;
    const std::string texto = ProgramaPasada();
    if (CompilarTextoScript("banco.scr", texto.c_str(), &programa) != 0) {
        state.SkipWithError("the program does not compile");
        PonerSalidaScript(nullptr);
        return;
    }
    // Initialised and linked to the program before Comenzar, so that the script's calls have their
    // built-ins when triggers run.
    auto* entorno = new CEntornoBanco;
    entorno->Init();
    programa->VincularEntorno(entorno);
    programa->Comenzar();
    int32_t tick = 0;
    for (auto _ : state) {
        // Script time starts at 0 and advances one tick per pass: 0, 66, 132.
        programa->EjecutarTriggers(kMsPorTick * tick++);
    }
    state.counters["triggers"] = programa->DarNumTriggers();
    // The program is destroyed while the output object is still set and alive.
    programa.reset();
    PonerSalidaScript(nullptr);
}
BENCHMARK(BM_PasadaDeTriggers);

void BM_Compilar2000Lineas(benchmark::State& state) {
    CSalidaMuda salida;
    PonerSalidaScript(&salida);
    const std::string texto = Programa2000Lineas();
    for (auto _ : state) {
        // A fresh program each time, so its destruction is timed together with the compilation.
        std::unique_ptr<CProgramaScript> programa;
        const int resultado = CompilarTextoScript("banco.scr", texto.c_str(), &programa);
        benchmark::DoNotOptimize(resultado);
        if (resultado != 0) {
            state.SkipWithError("the program does not compile");
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            break;
        }
    }
    // Reports the speed as bytes of script text compiled per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(texto.size()));
    PonerSalidaScript(nullptr);
}
BENCHMARK(BM_Compilar2000Lineas);

}  // namespace
