#pragma once
// A script value: what an expression computes, a variable holds, a built-in function receives
// and returns. The type tag says which part of the payload is meaningful; nothing else of the
// payload is ever read.
#include <cstddef>
#include <cstdint>

class CHandle;

// Type codes of values, variables, parameters and function results.
enum TTipoScript : int32_t {
    SCRIPT_HANDLE = 1,
    SCRIPT_FLOAT = 2,
    SCRIPT_STRING = 3,
    SCRIPT_BOOL = 4,
    SCRIPT_PUNTERO_HANDLE = 5,
    SCRIPT_PUNTERO_FLOAT = 6,
    SCRIPT_PUNTERO_STRING = 7,
    SCRIPT_PUNTERO_BOOL = 8,
    SCRIPT_VOID = 9,
};

// Bytes of the payload; a string holds at most one less.
constexpr int kTamCargaValor = 2048;
constexpr int kLongitudMaximaTextoScript = kTamCargaValor - 1;

// The pointer type of a base type (handle to handle*, ...); -1 for any other type.
int32_t TipoPunteroScript(int32_t tipo);
// True for the four pointer types.
bool EsTipoPunteroScript(int32_t tipo);

class CValorScript {
public:
    CValorScript() = default;
    // Copies the tag and the meaningful part of the payload only.
    CValorScript(const CValorScript& otro) { Copiar(otro); }
    CValorScript& operator=(const CValorScript& otro) {
        if (this != &otro) Copiar(otro);
        return *this;
    }

    int32_t DarTipo() const { return tipo; }
    CHandle* DarHandle() const { return carga.handle; }
    float DarFloat() const { return carga.real; }
    const char* DarTexto() const { return carga.texto; }
    bool DarBool() const { return carga.logico != 0; }
    void* DarDireccion() const { return carga.direccion; }
    // The variable the value was read from, or null.
    void* DarReferencia() const { return referencia; }

    void PonerHandle(CHandle* handle);
    void PonerFloat(float valor);
    // Keeps at most kLongitudMaximaTextoScript characters.
    void PonerTexto(const char* texto);
    // Appends to a string value, cutting at kLongitudMaximaTextoScript characters.
    void AnyadirTexto(const char* texto);
    void PonerBool(bool valor);
    // A variable's address with one of the pointer tags.
    void PonerReferencia(int32_t tipoPuntero, void* direccion);
    void PonerVoid() { tipo = SCRIPT_VOID; }
    void PonerVariableLeida(void* direccion) { referencia = direccion; }

    // Conversions: 0, or 1 for a type they do not handle (the output untouched).
    // handle: 1.0 when not NULL; string: its decimal reading in the C locale; bool: 1.0 or 0.0.
    int ConvertirAFloat(float* salida) const;
    // handle: not NULL; float: |x| >= 0.0001 (NaN is FALSE); string: not empty.
    int ConvertirABool(bool* salida) const;
    // float: "%f" in the C locale; string: itself; bool: "TRUE" or "FALSE". Handles and pointers
    // have no text. The output holds tamano bytes.
    int ConvertirATexto(char* salida, size_t tamano) const;

private:
    void Copiar(const CValorScript& otro);

    union {
        CHandle* handle = nullptr;
        float real;
        char texto[kTamCargaValor];
        uint8_t logico;
        void* direccion;
    } carga;
    void* referencia = nullptr;
    int32_t tipo = SCRIPT_VOID;
};

// "%f" of a float with six decimals, whatever the user's locale; the output holds tamano bytes.
void FormatearFloatScript(float valor, char* salida, size_t tamano);
// The decimal reading of a text as the C library's atof does it in the C locale.
float LeerFloatScript(const char* texto);
// A float truncated toward zero into 32 bits: NaN gives 0, values beyond the range its ends.
int32_t TruncarFloatScript(float valor);
