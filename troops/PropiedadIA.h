#pragma once
// An AI property of a troop: one text line that the mission file, the AI or a script attaches to a
// troop ("GRUPO asalto", "AI_MAX_MOVIMIENTO 30", ...), kept in the troop's property list and read
// by the AI through its type, name and value. CrearPropiedadIA makes the property of the line's
// keyword; each type is one class of the family below, saved by type with the troop.
//
// The keyword is the start of the line compared over the keyword's own length, so "GRUPOS x" is a
// GRUPO property named "S". Numbers are read and written in the C locale.
#include <cstddef>
#include <cstdint>

class CArchivo;
class CContextoSerializacion;

// Property types, by keyword in recognition order.
enum TTipoPropiedadIA : int32_t {
    PROPIEDAD_AI_PROTEGER_TROPA = 0,  // "AI_PROTEGER_TROPA" troop name, value
    PROPIEDAD_AI_PROTEGER_GRUPO = 1,  // "AI_PROTEGER_GRUPO" group name, value
    PROPIEDAD_GRUPO = 2,              // "GRUPO" group name
    PROPIEDAD_AI_MAX_MOVIMIENTO = 3,  // "AI_MAX_MOVIMIENTO" value
    PROPIEDAD_AI_ATACAR_TROPA = 4,    // "AI_ATACAR_TROPA" troop name, value
    PROPIEDAD_AI_ATACAR_GRUPO = 5,    // "AI_ATACAR_GRUPO" group name, value
    PROPIEDAD_AI_SHARE_VISION = 6,    // "AI_SHARE_VISION" name
    PROPIEDAD_PRIV_VIGIA = 7,         // "PRIV_VIGIA": the whole line
};
constexpr int32_t kNumTiposPropiedadIA = 8;
// Room of the line Escribir formats before appending it.
constexpr int kTamLineaPropiedadIA = 1024;

class CPropiedadIA {
public:
    CPropiedadIA() = default;
    virtual ~CPropiedadIA();
    CPropiedadIA(const CPropiedadIA&) = delete;
    CPropiedadIA& operator=(const CPropiedadIA&) = delete;

    // Reads the property from the whole line and the parameter text after its keyword, dropping
    // what it held. Valid when the line could be kept; the kinds below add their own conditions.
    virtual void Init(const char* linea, const char* parametros);
    // Frees the texts; the property is no longer valid.
    virtual void End();
    virtual int32_t DarTipo() const = 0;
    // Appends the property's text line to the zero-terminated text in the buffer of tamano
    // bytes. 0; 1 when the line had to be cut to fit (the buffer is still terminated) or the
    // buffer holds no terminator (it is left alone).
    int Escribir(char* buffer, size_t tamano) const;
    // Save or load; loading makes the property valid. 0, 1 without an archive or a context, or
    // the first failing step's code.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EsValida() const { return inicializado != 0; }
    // The whole line as given; null when there is none.
    const char* DarTexto() const { return texto; }
    // The name parameter (troop, group or shared-vision name); null for a kind without one.
    virtual const char* DarNombre() const { return nullptr; }
    // The value parameter; 0 for a kind without one.
    virtual float DarValor() const { return 0.0f; }

protected:
    // Formats the line Escribir gives, newline included, into a buffer of kTamLineaPropiedadIA;
    // the snprintf result, so that a line cut by the buffer shows.
    virtual int FormatearLinea(char* linea) const;
    // Drops what the property held and keeps a copy of the line; false for a missing line or
    // when out of memory.
    bool CopiarLinea(const char* linea);

    uint8_t inicializado = 0;
    char* texto = nullptr;
};

// A property with a name: the first token of its parameters (types 2 and 6, and the base of the
// name and value kinds).
class CPropiedadIANombre : public CPropiedadIA {
public:
    ~CPropiedadIANombre() override;
    // Valid when the line was kept and its parameters begin with a token.
    void Init(const char* linea, const char* parametros) override;
    void End() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    const char* DarNombre() const override { return nombre; }

protected:
    int FormatearLinea(char* linea) const override;
    // Keeps the line and the first token of the parameters as the name, valid; the text after
    // the token, or null when the property is not valid.
    const char* IniciarNombre(const char* linea, const char* parametros);
    // The name for a line that is written; never null.
    const char* NombreEscrito() const { return nombre ? nombre : ""; }

    char* nombre = nullptr;
};

// A name followed by a non-zero value (types 0, 1, 4 and 5).
class CPropiedadIANombreValor : public CPropiedadIANombre {
public:
    // Valid when the name kind is and the number after the name is not 0 (no number reads 0).
    void Init(const char* linea, const char* parametros) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    float DarValor() const override { return valor; }

protected:
    int FormatearLinea(char* linea) const override;

    float valor = 0.0f;
};

class CPropiedadIAProtegerTropa : public CPropiedadIANombreValor {
public:
    int32_t DarTipo() const override { return PROPIEDAD_AI_PROTEGER_TROPA; }
};

class CPropiedadIAProtegerGrupo : public CPropiedadIANombreValor {
public:
    int32_t DarTipo() const override { return PROPIEDAD_AI_PROTEGER_GRUPO; }
};

class CPropiedadIAGrupo : public CPropiedadIANombre {
public:
    int32_t DarTipo() const override { return PROPIEDAD_GRUPO; }
};

// The farthest the AI moves the troop: any number, 0 when none is given.
class CPropiedadIAMaxMovimiento : public CPropiedadIA {
public:
    void Init(const char* linea, const char* parametros) override;
    int32_t DarTipo() const override { return PROPIEDAD_AI_MAX_MOVIMIENTO; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    float DarValor() const override { return valor; }

protected:
    int FormatearLinea(char* linea) const override;

private:
    float valor = 0.0f;
};

class CPropiedadIAAtacarTropa : public CPropiedadIANombreValor {
public:
    int32_t DarTipo() const override { return PROPIEDAD_AI_ATACAR_TROPA; }
};

class CPropiedadIAAtacarGrupo : public CPropiedadIANombreValor {
public:
    int32_t DarTipo() const override { return PROPIEDAD_AI_ATACAR_GRUPO; }
};

class CPropiedadIAShareVision : public CPropiedadIANombre {
public:
    int32_t DarTipo() const override { return PROPIEDAD_AI_SHARE_VISION; }
};

// The village watch's mark: only the line.
class CPropiedadIAPrivVigia : public CPropiedadIA {
public:
    int32_t DarTipo() const override { return PROPIEDAD_PRIV_VIGIA; }
};

// The type of the line's keyword; -1 when it starts with none (a leading blank included).
int32_t DarTipoPropiedadIA(const char* linea);
// The type's name ("PROPIEDAD_GRUPO", ...); "DESCONOCIDO" for another number.
const char* DarNombreTipoPropiedadIA(int32_t tipo);
// The valid property of the line; null for no keyword, a property that is not valid or no memory.
CPropiedadIA* CrearPropiedadIA(const char* linea);
// An empty property of the type (0 to 7), for loading; null for another type or no memory.
CPropiedadIA* CrearPropiedadIAPorTipo(int32_t tipo);
