#pragma once
// The script environment: what a running program reaches the game through. It owns the handles
// that built-ins register (numbering them), binds the functions the script declares to built-in
// handlers by name, brackets each trigger pass, and saves and loads the handles. This base binds
// the engine's own built-ins; the game's environment derives from it and binds the game's.
#include <cstddef>
#include <cstdint>

#include "base/Lista.h"
#include "script/TablaSimbolos.h"
#include "script/ValorScript.h"

class CArchivo;
class CContextoSerializacion;
class CHandle;
class CMundoScript;
class CProgramaScript;

// Room of the print line.
constexpr int kTamLineaImpresa = 2048;

class CEntornoScript {
public:
    CEntornoScript() = default;
    // End, then every handle still waiting to be freed.
    virtual ~CEntornoScript();
    CEntornoScript(const CEntornoScript&) = delete;
    CEntornoScript& operator=(const CEntornoScript&) = delete;

    // Ends, then starts empty: no program, no handle, next number 0. Returns 0.
    virtual int Init();
    // Deletes every registered handle, in list order, and clears the initialised flag.
    virtual void End();
    // Binds "Print", "ActivarTrigger", "DesactivarTrigger", "DestruirTrigger" and
    // "GetAsyncKeyState" by their plain names. Returns 0.
    virtual int RegistrarFunciones();
    // Called right before RegistrarFunciones. Returns 0.
    virtual int PrepararFunciones() { return 0; }
    virtual void AntesDeTriggers() {}
    virtual void DespuesDeTriggers() {}
    // Group step; the handles (other kinds, then objectives, then tactics: the list keeps this
    // order) as a count and one record each; the next number; group step. 0 or the first error.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // Whether GetAsyncKeyState may read the keyboard: a key held on one machine would split
    // lock-step peers and replays, so the base never does.
    virtual bool PuedeLeerTeclado() const { return false; }

    bool EstaInicializado() const { return inicializado; }
    CProgramaScript* DarPrograma() const { return programa; }
    void PonerPrograma(CProgramaScript* nuevo) { programa = nuevo; }
    // The world's services that handles of game objects use; null without a world.
    CMundoScript* DarMundoScript() const { return mundo; }
    void PonerMundoScript(CMundoScript* nuevo) { mundo = nuevo; }

    // Appends the handle and gives it the next number. Returns the next number after it.
    int32_t RegistrarHandle(CHandle* handle);
    // Takes the handle out of the list without deleting it; nothing when it is not there.
    void DesregistrarHandle(CHandle* handle);
    // The first registered handle with that number, or null.
    CHandle* BuscarHandle(int32_t numero) const;
    // Takes the handle out of the list at once and deletes it when the running statement ends,
    // so that values of it still in use stay valid until then.
    void DesecharHandle(CHandle* handle);
    void LiberarHandlesDesechados();
    const CLista<CHandle*>& DarHandles() const { return handles; }

    // Binds the handler to the declared function of that name (current scope of the program's
    // symbol table). 0, or 1 when the script declares no such name.
    int VincularFuncionNativa(const char* nombre, TFuncionNativa funcion);

    // The text form of a sequence of values, cut to the buffer: a handle's text (NULL without a
    // space), "%f ", a string in quotes and a space (or "name: ACTIVO"/"name: INACTIVO" when it
    // names a trigger), "TRUE " or "FALSE ".
    void ImprimirValores(char* texto, size_t tamano, const CValorScript* valores,
                         int cuenta) const;
    const char* DarLineaImpresa() const { return lineaImpresa; }

    // A handle variable's 4-byte slot holds its handle's number + 1, 0 for NULL: it is looked up
    // when read, so every copy of a handle that was disposed of reads NULL.
    static uint32_t RanuraDeHandle(const CHandle* handle);
    static int32_t NumeroDeRanura(uint32_t ranura) { return int32_t(ranura - 1); }
    static void EscribirRanuraHandle(void* ranura, const CHandle* handle);
    CHandle* LeerRanuraHandle(const void* ranura) const;
    // The same through a handle* argument (a pointer value); null or nothing for other values.
    CHandle* LeerHandleReferencia(const CValorScript& referencia) const;
    static void EscribirHandleReferencia(const CValorScript& referencia, const CHandle* handle);

    // The engine's built-ins.
    int Print(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int ActivarTrigger(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int DesactivarTrigger(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int DestruirTrigger(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int GetAsyncKeyState(CValorScript* resultado, CValorScript* argumentos, int cuenta);

    // Built-ins for handles, waits and timers (bound by RegistrarFuncionesHandles).
    int DisposeHandle(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int Wait(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int WaitBool(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int HandleDisparado(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int HandleInicializado(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int CrearTimer(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int CrearSemaforo(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int CrearHandle(CValorScript* resultado, CValorScript* argumentos, int cuenta);

protected:
    // A built-in's string argument, or null when there is none of that type.
    static const char* TextoArgumento(const CValorScript* argumentos, int cuenta, int indice);
    // The index of the trigger a built-in names, or -1.
    int BuscarTriggerArgumento(const CValorScript* argumentos, int cuenta) const;
    // Registers a handle a built-in made and gives it as the result (NULL when none was made).
    void DevolverHandleNuevo(CValorScript* resultado, CHandle* handle);

private:
    void EliminarHandles();
    void OrdenarHandlesParaGuardar();

    bool inicializado = false;
    CProgramaScript* programa = nullptr;
    CMundoScript* mundo = nullptr;
    CLista<CHandle*> handles;
    CLista<CHandle*> desechados;
    int32_t siguienteNumero = 0;
    char lineaImpresa[kTamLineaImpresa] = "";
};

// Binds the eight built-ins for handles, waits and timers ("DisposeHandle", "Wait", "WaitBool",
// "HandleDisparado", "HandleInicializado", "CrearTimer", "CrearSemaforo", "CrearHandle") to the
// functions the environment's program declares. Returns 0.
int RegistrarFuncionesHandles(CEntornoScript* entorno);
