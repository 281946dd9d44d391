#pragma once
// What the script tests (and the script fuzz targets) run programs with: an environment that
// binds the engine's built-ins, those for handles and timers and a few recording ones, a sink
// that keeps the script's output lines, a recording world for handles of game objects, and a
// harness that compiles a text and runs trigger passes as the world would.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/Compilador.h"
#include "script/EntornoScript.h"
#include "script/MundoScript.h"
#include "script/ProgramaScript.h"
#include "script/SalidaScript.h"
#include "script/TecladoScript.h"

namespace prueba {

// The declarations a mission script includes: the engine's five built-ins, the eight for handles
// and timers, and the recording ones of CEntornoScriptPrueba.
inline const char kFunciones[] =
    "Fun {\n"
    "  void Print(...);\n"
    "  bool ActivarTrigger(string nombre);\n"
    "  bool DesactivarTrigger(string nombre);\n"
    "  bool DestruirTrigger(string nombre);\n"
    "  bool GetAsyncKeyState(string tecla);\n"
    "  void DisposeHandle(handle* h);\n"
    "  bool Wait(handle h);\n"
    "  bool WaitBool(bool b);\n"
    "  bool HandleDisparado(handle h);\n"
    "  bool HandleInicializado(handle h);\n"
    "  handle CrearTimer(float ms);\n"
    "  handle CrearSemaforo(void);\n"
    "  handle CrearHandle(string tipo, ...);\n"
    "  bool Anotar(...);\n"
    "  bool EsperarPasadas(float pasadas);\n"
    "  float Contar(void);\n"
    "}\n";

// The two triggers every program needs.
inline const char kMainYEnd[] =
    "Trigger \"Main\" [Activo] (TRUE) Do { }\n"
    "Trigger \"End\" [Activo] (TRUE) Do { }\n";

// Keeps every line the script writes while it lives.
class CSalidaGrabada : public CSalidaScript {
public:
    CSalidaGrabada() { PonerSalidaScript(this); }
    ~CSalidaGrabada() override { PonerSalidaScript(nullptr); }
    void EscribirLinea(const char* linea) override { lineas.emplace_back(linea); }

    std::vector<std::string> lineas;
};

class CTecladoPrueba : public CTecladoScript {
public:
    CTecladoPrueba() { PonerTecladoScript(this); }
    ~CTecladoPrueba() override { PonerTecladoScript(nullptr); }
    bool EstaPulsada(int32_t codigo) override {
        preguntadas.push_back(codigo);
        return codigo == pulsada;
    }

    int32_t pulsada = -1;
    std::vector<int32_t> preguntadas;
};

class CEntornoScriptPrueba : public CEntornoScript {
public:
    int RegistrarFunciones() override {
        CEntornoScript::RegistrarFunciones();
        RegistrarFuncionesHandles(this);
        Vincular("Anotar", &CEntornoScriptPrueba::Anotar);
        Vincular("EsperarPasadas", &CEntornoScriptPrueba::EsperarPasadas);
        Vincular("Contar", &CEntornoScriptPrueba::Contar);
        return 0;
    }
    bool PuedeLeerTeclado() const override { return tecladoPermitido; }

    // Notes its arguments in their printed form; TRUE.
    int Anotar(CValorScript* resultado, CValorScript* argumentos, int cuenta) {
        char texto[kTamLineaImpresa];
        ImprimirValores(texto, sizeof texto, argumentos, cuenta);
        anotaciones.emplace_back(texto);
        resultado->PonerBool(true);
        return 0;
    }
    // Asks to wait the number of passes its argument gives, then lets the trigger go on (TRUE).
    int EsperarPasadas(CValorScript* resultado, CValorScript* argumentos, int cuenta) {
        float pasadas = 0.0f;
        if (cuenta > 0) argumentos[0].ConvertirAFloat(&pasadas);
        const bool sigue = ++esperadas > int(pasadas);
        if (sigue) esperadas = 0;
        resultado->PonerBool(sigue);
        return sigue ? 0 : 1;
    }
    // How many times it has been called, this call included.
    int Contar(CValorScript* resultado, CValorScript*, int) {
        resultado->PonerFloat(float(++llamadas));
        return 0;
    }

    std::vector<std::string> anotaciones;
    bool tecladoPermitido = false;
    int esperadas = 0;
    int llamadas = 0;

private:
    template <class Metodo>
    void Vincular(const char* nombre, Metodo metodo) {
        VincularFuncionNativa(nombre, static_cast<TFuncionNativa>(metodo));
    }
};

// A program compiled from a text with the declarations in front, bound to a test environment,
// run pass by pass at 66 ms per tick.
class CProgramaPrueba {
public:
    // False (errors queued) when the text does not compile.
    bool Compilar(const std::string& texto, const char* nombre = "prueba.scr") {
        fuente = std::string(kFunciones) + texto;
        if (CompilarTextoScript(nombre, fuente.c_str(), &programa) != 0) {
            return false;
        }
        entorno = new CEntornoScriptPrueba;
        entorno->Init();
        programa->VincularEntorno(entorno);
        return true;
    }
    void Comenzar() { programa->Comenzar(); }
    void Pasada() { programa->EjecutarTriggers(kMsPorTick * ticks++); }
    void Pasadas(int cuenta) {
        for (int i = 0; i < cuenta; i++) Pasada();
    }
    void Terminar() { programa->End(); }
    int DarTicks() const { return ticks; }
    // Where a game loaded from a save goes on counting.
    void PonerTicks(int32_t valor) { ticks = valor; }

    static constexpr int32_t kMsPorTick = 66;
    std::string fuente;
    std::unique_ptr<CProgramaScript> programa;
    CEntornoScriptPrueba* entorno = nullptr;  // the program's

private:
    int32_t ticks = 0;
};

}  // namespace prueba
