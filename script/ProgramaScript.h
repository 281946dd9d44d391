#pragma once
// A compiled mission script and its run: the globals, the triggers with their states, the symbol
// table, the environment it is bound to (owned once bound), the trigger-name table that built-ins
// find triggers by, the destruction queue and the script clock. Play starts by running Main
// once; then each logic tick runs one trigger pass; the end runs the End trigger.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Lista.h"
#include "base/TablaHash.h"
#include "script/Expresion.h"
#include "script/Sentencia.h"
#include "script/TablaSimbolos.h"
#include "script/TriggerScript.h"

class CArchivo;
class CContextoSerializacion;
class CEntornoScript;
class CHandle;

// Buckets of the trigger-name table, and the most a saved one may have.
constexpr int kCubetasNombresTriggers = 100;
constexpr int kMaxCubetasNombresTriggers = 4096;

class CProgramaScript {
public:
    CProgramaScript() = default;
    // End, and the environment when one is still bound.
    ~CProgramaScript();
    CProgramaScript(const CProgramaScript&) = delete;
    CProgramaScript& operator=(const CProgramaScript&) = delete;

    // Ends any previous content and starts empty. Returns 0 (1 when out of memory).
    int Init();
    // Runs the End trigger once, then frees everything, the environment and its handles too.
    void End();
    // The program keeps (and owns) the environment, and the environment keeps the program.
    void VincularEntorno(CEntornoScript* nuevo);

    // Start of play: binds the built-ins, makes every trigger idle and enters the names in the
    // trigger-name table, zeroes the globals, runs their initialisers, then runs Main once; Main
    // and End are then finished for good. Returns 0 (1 when not compiled).
    int Comenzar();
    // One trigger pass at the given time (ms); handles that measure time read, during the pass,
    // the time of the previous one.
    void EjecutarTriggers(int32_t tiempo);
    // The saved program state over this same compiled program (a different globals size, trigger
    // count or locals size fails with 1). 0 or the first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // Compiles one statement over the program's symbols (source name "CHAT") and runs it once
    // over the globals. 0, or 1 when it does not compile.
    [[nodiscard]] int EjecutarSentencia(const char* texto);
    // Sets to NULL the first global handle variable that refers to the handle.
    void OlvidarHandle(const CHandle* handle);

    bool EstaInicializado() const { return inicializado; }
    // The time (ms) of the previous trigger pass; 0 before the first.
    int32_t DarReloj() const { return reloj; }
    CEntornoScript* DarEntorno() const { return entorno; }
    CTablaSimbolosScript* DarSimbolos() { return &simbolos; }
    const std::string& DarNombreFichero() const { return nombreFichero; }
    int DarNumTriggers() const { return int(triggers.size()); }
    CTriggerScript* DarTrigger(int indice) { return triggers[size_t(indice)].trigger.get(); }
    TEstadoTrigger* DarEstadoTrigger(int indice) { return &triggers[size_t(indice)].estado; }
    int32_t DarIndiceMain() const { return indiceMain; }
    int32_t DarIndiceEnd() const { return indiceEnd; }
    // The trigger the trigger-name table gives the name (exact letter case), or -1. The table is
    // filled when play starts.
    int32_t BuscarIndiceTrigger(const char* nombre) const;
    // The first trigger of the table with exactly that name, or null.
    const CTriggerScript* BuscarTriggerPorNombre(const char* nombre) const;
    // The trigger becomes destroyed at the end of the current pass.
    void EncolarDestruccion(int32_t indice);

private:
    friend class CCompiladorScript;

    struct TEntradaTrigger {
        TEstadoTrigger estado;
        std::unique_ptr<CTriggerScript> trigger;
    };

    uint8_t* BloqueGlobales() { return globales.empty() ? nullptr : globales.data(); }
    // A state over the globals alone, for the global initialisers and single statements.
    TEstadoTrigger EstadoGlobal(int32_t estadoInicial);
    void SerializarNombresTriggers(CArchivo* archivo, int* resultado);
    void LeerNombresTriggers(CArchivo* archivo, int* resultado);

    bool inicializado = false;
    CListaSentencias inicializadoresGlobales;
    int32_t tamGlobales = 0;
    std::vector<uint8_t> globales;
    std::vector<TEntradaTrigger> triggers;
    CEntornoScript* entorno = nullptr;
    int32_t indiceMain = -1;
    int32_t indiceEnd = -1;
    CTablaSimbolosScript simbolos;
    std::string nombreFichero;
    CTablaHash<int32_t> nombresTriggers;
    CLista<int32_t> destrucciones;
    int32_t reloj = 0;
    // Offsets of the global handle variables, in declaration order.
    std::vector<int32_t> handlesGlobales;
    CPilaValoresScript pila;
};
