#pragma once
// An AI property of a troop: one text line that the mission file, the AI or a script attaches to a
// troop ("GRUPO asalto", "AI_MAX_MOVIMIENTO 30", ...), kept in the troop's property list and read
// by the AI through its type and parameters. This is the base of the family; each keyword's class
// derives from it and is made by the property factory from the line.
#include <cstdint>

class CPropiedadIA {
public:
    CPropiedadIA() = default;
    virtual ~CPropiedadIA() { End(); }
    CPropiedadIA(const CPropiedadIA&) = delete;
    CPropiedadIA& operator=(const CPropiedadIA&) = delete;

    // Reads the property from the whole line and the parameter text after its keyword; 0 when
    // the property became valid.
    virtual int Init(const char* linea, const char* parametros) = 0;
    // Frees the line copy; the property is no longer valid.
    virtual void End();
    // The type number (0 to 7) by the keyword.
    virtual int32_t DarTipo() const = 0;
    // Appends the property's text line to the end of the zero-terminated buffer. 0.
    virtual int Escribir(char* buffer) const = 0;

    bool EsValida() const { return inicializado != 0; }
    const char* DarTexto() const { return texto; }

protected:
    uint8_t inicializado = 0;
    char* texto = nullptr;
};
