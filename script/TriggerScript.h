#pragma once
// A compiled trigger (name, active flag, condition, local variables, Do statements) and its run
// state. Once per pass an idle active trigger whose condition holds runs its Do block; a built-in
// that asks to wait suspends it, and it resumes there in the following passes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/Expresion.h"
#include "script/Sentencia.h"

class CArchivo;
class CContextoSerializacion;
class CEntornoScript;
struct TSimboloScript;

enum TEstadoEjecucionTrigger : int32_t {
    TRIGGER_SUSPENDIDO = 0,  // a built-in asked to wait: resumed next pass, condition untested
    TRIGGER_EJECUTANDO = 1,
    TRIGGER_INACTIVO = 2,    // idle: runs when active and its condition holds
    TRIGGER_TERMINADO = 3,   // Main after its run, End
    TRIGGER_DESTRUIDO = 4,
};

struct TEstadoTrigger {
    uint8_t* globales = nullptr;
    uint8_t* locales = nullptr;
    CEntornoScript* entorno = nullptr;
    // The Do entry to go on at; -1 while idle.
    int32_t indiceReanudar = -1;
    int32_t estado = TRIGGER_INACTIVO;
    CPilaValoresScript* pila = nullptr;

    // Where the variable lives: its block plus its offset; null when that block is missing.
    uint8_t* DarDireccion(const TSimboloScript& variable) const;
};

class CTriggerScript {
public:
    const std::string& DarNombre() const { return nombre; }
    bool EstaActivo() const { return activo; }
    void PonerActivo(bool valor) { activo = valor; }
    // True when the folded condition is the constant TRUE.
    bool CondicionSiempreCierta() const;
    // Temporary values its deepest expression needs.
    int DarTemporales() const;

    // One run: a fresh one (resume index -1) zeroes the locals and runs their initialisers, then
    // the Do statements run from the resume index. A run that ends without waiting leaves the
    // trigger idle with its local handles NULL.
    void Ejecutar(TEstadoTrigger* estado);
    // The condition's truth; calls made in it never suspend.
    bool EvaluarCondicion(TEstadoTrigger* estado);
    // Its NULL local handles (the program's end).
    void OlvidarHandlesLocales();

    // The state's status and resume index, then the active flag and the locals block (whose size
    // must be this trigger's), and the locals' handles when suspended. 0 or the first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto,
                                 TEstadoTrigger* estado, CEntornoScript* entorno);

private:
    friend class CCompiladorScript;

    uint8_t* BloqueLocales() { return locales.empty() ? nullptr : locales.data(); }

    std::string nombre;
    CListaSentencias inicializadores;
    CListaSentencias sentencias;
    bool activo = false;
    int32_t tamLocales = 0;
    std::vector<uint8_t> locales;
    std::unique_ptr<CNodoExpresion> condicion;
    // Offsets of the local handle variables, in declaration order.
    std::vector<int32_t> handlesLocales;
};

// The handle variables of a block at those offsets: saving writes the number of each one that is
// not NULL; loading, over the block just read back, reads a number for each slot that is not
// zero and binds the slot to the registered handle of that number (NULL when there is none).
void SerializarHandlesBloque(CArchivo* archivo, int* resultado, uint8_t* bloque,
                             const std::vector<int32_t>& desplazamientos, CEntornoScript* entorno);
