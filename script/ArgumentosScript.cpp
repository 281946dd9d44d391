/*
 * Turns loosely typed script input into checked values and typed world objects. Argument readers
 * test presence and type tag before touching a value, and the variants with a default are built on
 * them. Name lookups come in layers: a silent search by name, a check of the entity's type, then a
 * wrapper that writes a diagnostic when the result is null. Failure is reported by a null or false
 * result, so callers must test it before using what they asked for.
 */
#include "script/ArgumentosScript.h"

#include <cstring>
#include <limits>

#include "defs/Definiciones.h"
#include "script/Handle.h"
#include "script/SalidaScript.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// A null pointer must not reach a %s, so it is replaced by printable text.
const char* NombreImprimible(const char* nombre) {
    return nombre ? nombre : "(null)";
}

// Hands the pointer through unchanged, so a lookup can report and return in one expression. It
// belongs at the outermost layer, where a failed search writes one message and not several.
template <class T>
T* DiagnosticarSiNulo(T* encontrado, const char* diagnostico, const char* nombre) {
    if (!encontrado) {
        DiagnosticoScript(diagnostico, NombreImprimible(nombre));
    }
    return encontrado;
}

// The named entity of that type, silent.
CEnte* EnteDeTipo(CMundo* mundo, const char* nombre, int32_t tipo) {
    CEnte* ente = BuscarEnteSilencioso(mundo, nombre);
    // The callers static_cast this result without a check of their own, so the type passed here
    // must match the class they cast to.
    return ente && ente->DarTipo() == tipo ? ente : nullptr;
}

}  // namespace

CEnte* BuscarEnteSilencioso(CMundo* mundo, const char* nombre) {
    // The null tests come first, so neither a missing world nor a missing name reaches the table.
    CMundo::TNodoEnte* nodo =
        mundo && nombre ? mundo->DarNombresEntes().BuscarElemento(nombre) : nullptr;
    return nodo ? nodo->elemento : nullptr;
}

const char* CArgumentosScript::Texto(int indice) const {
    const CValorScript* valor = Dar(indice);
    // Null covers both an absent argument and one of another type; Hay tells the two apart.
    return valor && valor->DarTipo() == SCRIPT_STRING ? valor->DarTexto() : nullptr;
}

bool CArgumentosScript::Float(int indice, float* salida) const {
    const CValorScript* valor = Dar(indice);
    // No conversion between kinds is made: a bool or a string is refused here even if it could be
    // read as a number.
    if (!valor || valor->DarTipo() != SCRIPT_FLOAT) {
        return false;
    }
    *salida = valor->DarFloat();
    return true;
}

bool CArgumentosScript::Entero(int indice, int32_t* salida) const {
    // Goes through a local so that the caller's output is written only after the argument has
    // proved to be a float.
    float real = 0.0f;
    if (!Float(indice, &real)) {
        return false;
    }
    *salida = TruncarFloatScript(real);
    return true;
}

bool CArgumentosScript::Bool(int indice, bool* salida) const {
    const CValorScript* valor = Dar(indice);
    if (!valor || valor->DarTipo() != SCRIPT_BOOL) {
        return false;
    }
    *salida = valor->DarBool();
    return true;
}

CHandle* CArgumentosScript::Handle(int indice, const char* tipo) const {
    const CValorScript* valor = Dar(indice);
    if (!valor || valor->DarTipo() != SCRIPT_HANDLE) {
        return nullptr;
    }
    CHandle* handle = valor->DarHandle();
    // The kind is compared by exact text, case included. The null tests before strcmp also make a
    // NULL handle, or a null kind, count as no match.
    return handle && tipo && std::strcmp(handle->DarNombre(), tipo) == 0 ? handle : nullptr;
}

float CArgumentosScript::FloatO(int indice, float porDefecto) const {
    // The by-value default doubles as the output: Float leaves it alone on failure. With two
    // arguments given, FloatO(2, 1.5f) returns 1.5, and an argument of the wrong type does the
    // same.
    Float(indice, &porDefecto);
    return porDefecto;
}

int32_t CArgumentosScript::EnteroO(int indice, int32_t porDefecto) const {
    Entero(indice, &porDefecto);
    return porDefecto;
}

bool CArgumentosScript::BoolO(int indice, bool porDefecto) const {
    Bool(indice, &porDefecto);
    return porDefecto;
}

bool CArgumentosScript::ExigirCuenta(int esperados) const {
    // Extra arguments are accepted; only too few are reported. Expecting 3 and given 2 writes the
    // message with 3 and then 2.
    if (cuenta >= esperados) {
        return true;
    }
    DiagnosticoScript(kErrorNumParametros, esperados, cuenta);
    return false;
}

int32_t SumarSaturado(int32_t a, int32_t b) {
    // Adding in 64 bits keeps the true sum, as signed 32-bit overflow is undefined. 2147483000
    // plus 1000 is 2147484000, which is cut to 2147483647.
    const int64_t suma = int64_t(a) + int64_t(b);
    if (suma > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (suma < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return int32_t(suma);
}

CCivilizacion* BuscarCivilizacionScript(CMundo* mundo, const char* nombre,
                                        const char* diagnostico) {
    CCivilizacion* civ = mundo && nombre ? mundo->BuscarObjetoPorNombre(nombre) : nullptr;
    // The caller chooses the message, which must hold one %s for the name.
    return DiagnosticarSiNulo(civ, diagnostico, nombre);
}

TEntradaZona* BuscarZonaScript(CMundo* mundo, const char* nombre) {
    TEntradaZona* zona = mundo && nombre ? mundo->DarListaZonas().BuscarPorNombre(nombre) : nullptr;
    return DiagnosticarSiNulo(zona, kErrorZonaNoExiste, nombre);
}

CEnte* BuscarEnteScript(CMundo* mundo, const char* nombre) {
    return DiagnosticarSiNulo(BuscarEnteSilencioso(mundo, nombre), kErrorEnteNoExiste, nombre);
}

CTropa* BuscarTropaSilenciosa(CMundo* mundo, const char* nombre) {
    return static_cast<CTropa*>(EnteDeTipo(mundo, nombre, TIPO_TROPA));
}

CEstructura* BuscarEstructuraSilenciosa(CMundo* mundo, const char* nombre) {
    return static_cast<CEstructura*>(EnteDeTipo(mundo, nombre, TIPO_EA));
}

CTropa* TropaPorIdScript(CMundo* mundo, int32_t id) {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    // An id may belong to any kind of entity, so the type is checked before the cast.
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

std::vector<int32_t> TropasDeGrupoScript(CMundo* mundo, const char* grupo) {
    std::vector<int32_t> ids;
    // An empty result therefore stands for a null argument as well as for a group without troops,
    // and no diagnostic is written for either.
    if (!mundo || !grupo) {
        return ids;
    }
    CLista<int32_t> lista;
    mundo->DarTropasDeGrupo(grupo, &lista);
    for (CIteradorLista<int32_t> it(&lista); !it.Terminado(); it.Siguiente()) {
        // Ids are copied out, not pointers, so a caller resolves each one when it needs it, for
        // instance with TropaPorIdScript.
        ids.push_back(it.DarElemento());
    }
    return ids;
}

CTropa* BuscarTropaScript(CMundo* mundo, const char* nombre) {
    auto* tropa = static_cast<CTropa*>(EnteDeTipo(mundo, nombre, TIPO_TROPA));
    return DiagnosticarSiNulo(tropa, kErrorTropaNoExiste, nombre);
}

CUnidad* BuscarUnidadScript(CMundo* mundo, const char* nombre) {
    auto* unidad = static_cast<CUnidad*>(EnteDeTipo(mundo, nombre, TIPO_UNIDAD));
    // An entity of another kind is reported as not existing, the same as an unknown name.
    return DiagnosticarSiNulo(unidad, kErrorEnteNoExiste, nombre);
}

CEstructura* BuscarEstructuraScript(CMundo* mundo, const char* nombre) {
    auto* estructura = static_cast<CEstructura*>(EnteDeTipo(mundo, nombre, TIPO_EA));
    return DiagnosticarSiNulo(estructura, kErrorEnteNoExiste, nombre);
}

CTropa* BuscarTropaOUnidadScript(CMundo* mundo, const char* nombre) {
    CTropa* tropa = static_cast<CTropa*>(EnteDeTipo(mundo, nombre, TIPO_TROPA));
    // The troop reading wins, and the soldier is tried only after it fails. No message is written
    // between the two attempts, so a soldier's name is not first reported as a missing troop.
    if (!tropa) {
        auto* unidad = static_cast<CUnidad*>(EnteDeTipo(mundo, nombre, TIPO_UNIDAD));
        // A soldier for whom DarTropa gives null ends up in the same diagnostic as an unknown
        // name.
        tropa = unidad ? unidad->DarTropa() : nullptr;
    }
    return DiagnosticarSiNulo(tropa, kErrorTropaNoExiste, nombre);
}

CEstructura* BuscarPuebloScript(CMundo* mundo, const char* nombre) {
    auto* estructura = static_cast<CEstructura*>(EnteDeTipo(mundo, nombre, TIPO_EA));
    if (estructura && estructura->DarTipoEstructura() != PUEBLO) {
        // Dropping a structure of another kind before the report makes it fail with the village
        // message, not pass through as a valid result.
        estructura = nullptr;
    }
    return DiagnosticarSiNulo(estructura, kErrorPuebloNoExiste, nombre);
}

TDefHabilidad* BuscarDefHabilidadScript(const char* nombre) {
    const char* interno = InternarNombre(nombre);
    // The definition search receives the interned name, not the caller's pointer, and is skipped
    // when interning gives null.
    return interno ? BuscarDefHabilidad(interno) : nullptr;
}
