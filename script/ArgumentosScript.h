#pragma once
// What the game's built-ins share: reading their arguments with the count and the type tag
// checked, finding the world's objects a script names, and the diagnostic texts they write when
// a name is unknown or an argument has the wrong kind. An argument past the given count, or one
// of another type, is absent: the built-in then does nothing and gives its default result.
#include <cstdint>
#include <vector>

#include "script/ValorScript.h"

class CCivilizacion;
class CEnte;
class CEstructura;
class CHandle;
class CMundo;
class CTropa;
class CUnidad;
struct TDefHabilidad;
struct TEntradaZona;

// Diagnostic texts, formatted with the offending name where they hold a %s.
inline constexpr char kErrorCivNoExiste[] = "La civilizacion %s no existe";
inline constexpr char kErrorCivNoExisteAcento[] = "La civilización %s no existe";
inline constexpr char kErrorZonaNoExiste[] = "La zona %s no existe";
inline constexpr char kErrorPuebloNoExiste[] = "El pueblo %s no existe";
inline constexpr char kErrorGrupoNoExiste[] = "El grupo %s no existe";
inline constexpr char kErrorTropaNoExiste[] = "La tropa %s no existe";
inline constexpr char kErrorEnteNoExiste[] = "El ente %s no existe";
inline constexpr char kErrorDemasiadasCivs[] = "Demasiadas civilizaciones";
inline constexpr char kErrorNoEsBuffer[] = "El parametro 0 no es un handle de tipo buffer";
inline constexpr char kErrorBufferSinIniciar[] = "El buffer no está bien inicializado";
inline constexpr char kErrorNoEsEstrategia[] =
    "El parametro 0 no es un handle de tipo estrategia";
// Formatted with the expected and the given count.
inline constexpr char kErrorNumParametros[] = "Se esperaban %d parámetros y hay %d";

// Most civilizations one call may name.
constexpr int kMaxCivilizacionesPorLlamada = 7;

// Handle kinds, as their DarNombre answers.
inline constexpr char kHandleSemaforo[] = "CHandleSemaforo";
inline constexpr char kHandleBool[] = "CHandleBool";
inline constexpr char kHandleTimer[] = "CHandleTrgTimer";
inline constexpr char kHandleBuffer[] = "CHandleTrgBuffer";
inline constexpr char kHandleCiv[] = "CHandleTrgCiv";
inline constexpr char kHandleTactica[] = "CHandleTrgTactica";
inline constexpr char kHandleEstrategia[] = "CHandleTrgEstrategia";
inline constexpr char kHandleZona[] = "CHandleTrgZona";
inline constexpr char kHandleObjetivo[] = "CHandleTrgObjetivo";

// A built-in's arguments as it received them.
class CArgumentosScript {
public:
    CArgumentosScript(const CValorScript* valores, int cuenta)
        : valores(valores), cuenta(cuenta < 0 ? 0 : cuenta) {}

    int DarCuenta() const { return cuenta; }
    // Whether the argument was given, whatever its type.
    bool Hay(int indice) const { return indice >= 0 && indice < cuenta; }
    // The argument's value, or null past the count.
    const CValorScript* Dar(int indice) const { return Hay(indice) ? &valores[indice] : nullptr; }

    // The string, or null when absent or not a string.
    const char* Texto(int indice) const;
    // The float; false (output untouched) when absent or not a float.
    bool Float(int indice, float* salida) const;
    // A count, index, amount or colour: the float truncated toward zero, clamped to the 32-bit
    // range, NaN as 0. False (output untouched) when absent or not a float.
    bool Entero(int indice, int32_t* salida) const;
    // The bool; false (output untouched) when absent or not a bool.
    bool Bool(int indice, bool* salida) const;
    // The handle when it is of that kind (a kHandle... name); null when absent, NULL or another
    // kind.
    CHandle* Handle(int indice, const char* tipo) const;
    // With the default when absent.
    float FloatO(int indice, float porDefecto) const;
    int32_t EnteroO(int indice, int32_t porDefecto) const;
    bool BoolO(int indice, bool porDefecto) const;

    // Whether at least that many arguments were given; else writes kErrorNumParametros.
    bool ExigirCuenta(int esperados) const;

private:
    const CValorScript* valores;
    int cuenta;
};

// Sum of two 32-bit values saturating at the 32-bit range (honour, experience).
int32_t SumarSaturado(int32_t a, int32_t b);

// Name lookups on the world. Each writes its diagnostic with the name when nothing is found
// (a null name counts as not found, written as "(null)"), and gives null then. A null world
// finds nothing.
// The civilization by the name the mission gave it.
CCivilizacion* BuscarCivilizacionScript(CMundo* mundo, const char* nombre,
                                        const char* diagnostico = kErrorCivNoExiste);
// The zone by name, without regard to case.
TEntradaZona* BuscarZonaScript(CMundo* mundo, const char* nombre);
// The entity by its name in the world's entity-name table, silent; null for none.
CEnte* BuscarEnteSilencioso(CMundo* mundo, const char* nombre);
// The entity by its name in the world's entity-name table; kErrorEnteNoExiste.
CEnte* BuscarEnteScript(CMundo* mundo, const char* nombre);
// The named troop or structure, silent; null for none or another kind.
CTropa* BuscarTropaSilenciosa(CMundo* mundo, const char* nombre);
CEstructura* BuscarEstructuraSilenciosa(CMundo* mundo, const char* nombre);
// The troop of that entity id, silent; null for none or another kind.
CTropa* TropaPorIdScript(CMundo* mundo, int32_t id);
// The ids of the troops carrying the group property, in the world's order; none for a null
// world or name.
std::vector<int32_t> TropasDeGrupoScript(CMundo* mundo, const char* grupo);
// The named entity when it is a troop, a soldier or a structure; kErrorTropaNoExiste for a
// troop, kErrorEnteNoExiste for the others.
CTropa* BuscarTropaScript(CMundo* mundo, const char* nombre);
CUnidad* BuscarUnidadScript(CMundo* mundo, const char* nombre);
CEstructura* BuscarEstructuraScript(CMundo* mundo, const char* nombre);
// The named troop, or the troop of the named soldier; kErrorTropaNoExiste.
CTropa* BuscarTropaOUnidadScript(CMundo* mundo, const char* nombre);
// The named village (a structure of kind PUEBLO); kErrorPuebloNoExiste.
CEstructura* BuscarPuebloScript(CMundo* mundo, const char* nombre);
// Unit and structure types are found with BuscarDefUnidad and BuscarDefEstructura (both
// without regard to case). An ability by its name without regard to case; silent, null when
// unknown.
TDefHabilidad* BuscarDefHabilidadScript(const char* nombre);
