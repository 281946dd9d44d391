#pragma once
// Script handles: small objects a script waits on or owns (timers, semaphores, bool flags, data
// buffers) or that stand for game objects it created or names. The script environment numbers
// and owns the registered ones; saved games refer to them by number and re-create them by type
// code. The kinds that name game objects are in HandleMundo.h.
#include <cstddef>
#include <cstdint>

class CArchivo;
class CContextoSerializacion;
class CMundoScript;
class CProgramaScript;
class CValorScript;

// Type codes (DarTipo), also the saved form's.
enum TTipoHandle : int32_t {
    HANDLE_SEMAFORO = 0,
    HANDLE_BOOL = 1,
    HANDLE_CIVILIZACION = 2,
    HANDLE_TACTICA = 3,
    HANDLE_ESTRATEGIA = 4,
    HANDLE_TIMER = 5,
    HANDLE_ZONA = 6,
    HANDLE_BUFFER = 7,
    HANDLE_OBJETIVO = 8,
};

// Room for a handle's text form.
constexpr int kTamTextoHandle = 64;

class CHandle {
public:
    CHandle() = default;
    // Runs the base End (each kind's destructor runs its own first).
    virtual ~CHandle();
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;

    // Ends the handle, marks it initialised, unnumbered. Returns 0.
    virtual int Init();
    // Clears the initialised flag; kinds release what they own first.
    virtual void End();
    // Whether the handle has fired; time-based kinds read the program's script clock.
    virtual bool EstaActivado(CProgramaScript* programa);
    // The kind's name: one shared text per kind, so an identity comparison tells kinds apart.
    virtual const char* DarNombre() const = 0;
    virtual int32_t DarTipo() const { return -1; }
    // Group step, the number, group step; loading marks the handle initialised. Kinds add their
    // fields after. 0, or the first error (1 without archive or context).
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // The text form: the number in hexadecimal and a space.
    virtual void Imprimir(char* texto, size_t tamano, const CProgramaScript* programa) const;
    // The world that kinds naming game objects use; others ignore it.
    virtual void PonerMundo(CMundoScript*) {}

    // An empty handle of that type code for loading (flag clear, fields unset); null for others.
    static CHandle* CrearPorTipo(int32_t tipo);

    bool EstaInicializado() const { return inicializado; }
    int32_t DarNumero() const { return numero; }
    void PonerNumero(int32_t valor) { numero = valor; }

protected:
    bool inicializado = false;
    int32_t numero = -1;
};

// Fired while its count is 0.
class CHandleSemaforo : public CHandle {
public:
    int Init(int32_t cuentaInicial);
    bool EstaActivado(CProgramaScript* programa) override;
    const char* DarNombre() const override;
    int32_t DarTipo() const override { return HANDLE_SEMAFORO; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    void Subir() { cuenta++; }
    void Bajar() { cuenta--; }
    int32_t DarCuenta() const { return cuenta; }

private:
    using CHandle::Init;
    int32_t cuenta = 0;
};

// Fired while its value is TRUE; FALSE after Init.
class CHandleBool : public CHandle {
public:
    int Init() override;
    bool EstaActivado(CProgramaScript* programa) override;
    const char* DarNombre() const override;
    int32_t DarTipo() const override { return HANDLE_BOOL; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "ACTIVO" or "INACTIVO".
    void Imprimir(char* texto, size_t tamano, const CProgramaScript* programa) const override;

    bool DarValor() const { return valor; }
    void PonerValor(bool nuevo) { valor = nuevo; }

private:
    bool valor = false;
};

// Counts from its first test: that test notes the script clock and answers not fired; later
// tests answer whether more than the duration has passed since.
class CHandleTrgTimer : public CHandle {
public:
    int Init(int32_t duracionMs);
    bool EstaActivado(CProgramaScript* programa) override;
    const char* DarNombre() const override;
    int32_t DarTipo() const override { return HANDLE_TIMER; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "MS:%d, No inicializado", "MS:%d, FINALIZADO" or "MS:%d, Faltan: %d ms".
    void Imprimir(char* texto, size_t tamano, const CProgramaScript* programa) const override;

    int32_t DarDuracion() const { return duracion; }
    int32_t DarInicio() const { return inicio; }

private:
    using CHandle::Init;
    // The clock minus the start, wrapping in 32 bits as the clock does.
    int32_t Transcurrido(int32_t reloj) const;

    int32_t duracion = 0;
    int32_t inicio = -1;
};

// A block of bytes for the built-ins that watch troops; always fired.
class CHandleTrgBuffer : public CHandle {
public:
    // Frees the block.
    ~CHandleTrgBuffer() override;
    // Reserves tamano bytes, zeroed. 1 (not initialised) when tamano is outside 8..512 or out of
    // memory.
    [[nodiscard]] int Init(int32_t tamano);
    void End() override;
    const char* DarNombre() const override;
    int32_t DarTipo() const override { return HANDLE_BUFFER; }
    // The size twice, then the bytes. Loading takes only equal sizes in 8..512.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    uint8_t* DarDatos() const { return datos; }
    int32_t DarTamano() const { return tamano; }

private:
    using CHandle::Init;
    int Reservar(int32_t bytes);

    uint8_t* datos = nullptr;
    int32_t tamano = 0;
};

// Sizes a buffer handle may have.
constexpr int32_t kTamMinimoBufferScript = 8;
constexpr int32_t kTamMaximoBufferScript = 512;
// The size of a buffer created by kind name without one.
constexpr int32_t kTamBufferScriptPorDefecto = 128;

// A handle of the kind the first argument names (any letter case): "Buffer", with exactly one
// further float argument that many bytes (truncated, held to 8..512), else 128; "Bool", FALSE.
// No argument or an unknown kind writes its diagnostic and gives null. Unregistered.
CHandle* CrearHandleScript(const CValorScript* argumentos, int cuenta);

// A handle as saved among the environment's: a presence byte, the type code, the kind's data.
// Loading creates the handle by type code (an unknown code is error 1), gives it the world and
// loads it; a failed load leaves no handle. 0 or the first error.
[[nodiscard]] int SerializarHandlePolimorfico(CArchivo* archivo, CContextoSerializacion* contexto,
                                CHandle** handle, CMundoScript* mundo);
