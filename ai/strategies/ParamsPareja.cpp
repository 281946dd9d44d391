/*
 * Turns one script keyword and its values into a change on a group force pair.
 * BuscarClaveParamPareja gives the key of a word, and AplicarParamPareja takes that key to the
 * handler: the plain on/off switches through the kOpciones table, the rest through a switch. A
 * handler checks the count and types of the values first, then looks names up in the world or the
 * definitions, and touches the pair last, so a refused call leaves the pair as it was. Nothing is
 * kept here between calls; the state changed is the pair's.
 */
#include "ai/strategies/ParamsPareja.h"

#include <cstdarg>
#include <cstring>

#include "ai/analysis/DatosIAMision.h"
#include "ai/strategies/ParamsCombate.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/ParametrosIA.h"
#include "defs/TiposTropa.h"
#include "map/Fortaleza.h"
#include "script/ValorScript.h"
#include "world/Ente.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

bool EsTextoScript(const CValorScript& valor) { return valor.DarTipo() == SCRIPT_STRING; }
bool EsBoolScript(const CValorScript& valor) { return valor.DarTipo() == SCRIPT_BOOL; }
bool EsFloatScript(const CValorScript& valor) { return valor.DarTipo() == SCRIPT_FLOAT; }

// The null world is handled here, so handlers may pass ll.mundo unchecked; they then report it
// with the same message as an unknown name.
CEnte* BuscarEntePorNombre(CMundo* mundo, const char* nombre) {
    if (!mundo || !nombre || !nombre[0]) {
        return nullptr;
    }
    const CMundo::TNodoEnte* nodo = mundo->DarNombresEntes().BuscarElemento(nombre);
    return nodo ? nodo->elemento : nullptr;
}

namespace {

// The message into the caller's text; always 1, the error result.
int Error(const TLlamadaParamPareja& ll, const char* formato, ...)
    __attribute__((format(printf, 2, 3)));
// The format attribute sits on the declaration above: argument 2 is the format and the variadic
// ones start at 3, so the compiler checks the callers' arguments against their format.
int Error(const TLlamadaParamPareja& ll, const char* formato, ...) {
    va_list argumentos;
    va_start(argumentos, formato);
    EscribirMensajeIAV(ll.error, ll.tamError, formato, argumentos);
    va_end(argumentos);
    return 1;
}

struct TPalabraParam {
    const char* palabra;
    TClaveParamPareja clave;
};

// The order of the rows is free, as the search goes by word. A new keyword also needs a row in
// kOpciones or a case in AplicarParamPareja; without either it is accepted and does nothing.
constexpr TPalabraParam kPalabras[] = {
    {"ProtegerEnte", TClaveParamPareja::ProtegerEnte},
    {"ProtegerGrupo", TClaveParamPareja::ProtegerGrupo},
    {"ProtegerTipo", TClaveParamPareja::ProtegerTipo},
    {"AtacarEnte", TClaveParamPareja::AtacarEnte},
    {"AtacarGrupo", TClaveParamPareja::AtacarGrupo},
    {"AtacarTipo", TClaveParamPareja::AtacarTipo},
    {"AtacarZona", TClaveParamPareja::AtacarZona},
    {"AtaqueConjunto", TClaveParamPareja::AtaqueConjunto},
    {"Correr", TClaveParamPareja::Correr},
    {"AtacarCorriendo", TClaveParamPareja::AtacarCorriendo},
    {"AtaqueStand", TClaveParamPareja::AtaqueStand},
    {"AtacarFortaleza", TClaveParamPareja::AtacarFortaleza},
    {"TropaRestringida", TClaveParamPareja::TropaRestringida},
    {"AtaqueSelectivo", TClaveParamPareja::AtaqueSelectivo},
    {"ResetTropasRestringidas", TClaveParamPareja::ResetTropasRestringidas},
    {"UsarCombateListo", TClaveParamPareja::UsarCombateListo},
    {"ParamsAIDistancia", TClaveParamPareja::ParamsAIDistancia},
};

// The option bit of the bool keywords, with the message of a wrong argument.
struct TOpcionParam {
    TClaveParamPareja clave;
    uint32_t bit;
    const char* error;
};

// The bits repeat the PAREJA_ option values of ParejaBandos.h (0x20 is PAREJA_ATAQUE_CONJUNTO,
// 0x400 PAREJA_CORRER) and must change together with them. UsarCombateListo has no row because it
// sets a field of its own and not an option bit.
constexpr TOpcionParam kOpciones[] = {
    {TClaveParamPareja::AtaqueConjunto, 0x20, "El parametro de AtaqueConjunto debe ser TRUE o FALSE"},
    {TClaveParamPareja::Correr, 0x400, "El parametro de Correr debe ser TRUE o FALSE"},
    {TClaveParamPareja::AtacarCorriendo, 0x40, "El parametro de AtacarCorriendo debe ser TRUE o FALSE"},
    {TClaveParamPareja::AtaqueStand, 0x100, "El parametro de AtaqueStand debe ser TRUE o FALSE"},
    {TClaveParamPareja::AtaqueSelectivo, 0x800, "El parametro de AtaqueSelectivo debe ser TRUE o FALSE"},
};

const TPalabraParam* BuscarPalabra(const char* palabra) {
    for (const TPalabraParam& p : kPalabras) {
        if (std::strcmp(p.palabra, palabra) == 0) {
            return &p;
        }
    }
    return nullptr;
}

// Null is a normal answer here: the key belongs to a keyword with its own handler.
const TOpcionParam* BuscarOpcion(TClaveParamPareja clave) {
    for (const TOpcionParam& o : kOpciones) {
        if (o.clave == clave) {
            return &o;
        }
    }
    return nullptr;
}

// Value 0 is the keyword, so a name with a weight needs a count of 3. The count is tested first,
// which keeps the indexes inside the array. A weight of another script type is refused, not
// converted.
bool ConPeso(const TLlamadaParamPareja& ll) {
    return ll.cuenta >= 3 && EsTextoScript(ll.valores[1]) && EsFloatScript(ll.valores[2]);
}

// Takes an entity of whatever kind, without the troop test of ParamTropaRestringida. The pair gets
// the handle and not the pointer.
int ParamEnte(const TLlamadaParamPareja& ll, bool proteger) {
    if (!ConPeso(ll)) {
        return Error(ll, "Error en los parametros");
    }
    CEnte* ente = BuscarEntePorNombre(ll.mundo, ll.valores[1].DarTexto());
    if (!ente) {
        return Error(ll, "El ente no existe");
    }
    if (ll.pareja) {
        const float peso = ll.valores[2].DarFloat();
        // The protect call also sets PAREJA_PROTEGE_TROPA in the pair; the attack call sets no
        // option.
        proteger ? ll.pareja->AnyadirTropaProteger(ente->DarHandle(), peso)
                 : ll.pareja->AnyadirTropaAtacar(ente->DarHandle(), peso);
    }
    return 0;
}

int ParamGrupo(const TLlamadaParamPareja& ll, bool proteger) {
    if (!ConPeso(ll)) {
        return Error(ll, "Error en los parametros");
    }
    // Starts empty, so a missing world and a group without troops end in the same error below.
    CLista<int32_t> ids;
    if (ll.mundo) {
        ll.mundo->DarTropasDeGrupo(ll.valores[1].DarTexto(), &ids);
    }
    if (ids.DarNumElementos() == 0) {
        return Error(ll, "No hay tropas en ese grupo");
    }
    if (ll.pareja) {
        const float peso = ll.valores[2].DarFloat();
        // The group is expanded now: the pair stores the troops' ids, not the group's name, so
        // troops that join the group later are not covered.
        for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
            proteger ? ll.pareja->AnyadirTropaProteger(nodo->elemento, peso)
                     : ll.pareja->AnyadirTropaAtacar(nodo->elemento, peso);
        }
    }
    return 0;
}

int ParamTipo(const TLlamadaParamPareja& ll, bool proteger) {
    if (!ConPeso(ll)) {
        return Error(ll, "Error en los parametros");
    }
    // Troop types come from the definitions, not from the world, so this keyword works without a
    // world.
    const CGrupoTipoTropa* grupo =
        ll.tipoTropa ? ll.tipoTropa->BuscarGrupo(ll.valores[1].DarTexto()) : nullptr;
    if (!grupo) {
        return Error(ll, "El tipo de tropa no existe");
    }
    if (ll.pareja) {
        const float peso = ll.valores[2].DarFloat();
        proteger ? ll.pareja->AnyadirGrupoTipoProteger(grupo, peso)
                 : ll.pareja->AnyadirGrupoTipoAtacar(grupo, peso);
    }
    return 0;
}

int ParamZona(const TLlamadaParamPareja& ll) {
    if (ll.cuenta < 2 || !EsTextoScript(ll.valores[1])) {
        return Error(ll, "No esta bien el nombre de la zona");
    }
    TEntradaZona* entrada =
        ll.mundo ? ll.mundo->DarListaZonas().BuscarPorNombre(ll.valores[1].DarTexto()) : nullptr;
    // An entry can be present with no zone behind it, and that counts as an unknown zone.
    if (!entrada || !entrada->zona) {
        return Error(ll, "La zona no existe");
    }
    if (ll.pareja) {
        // The pair keeps this pointer, so the zone must outlive its use there.
        ll.pareja->AnyadirZonaAtaque(entrada->zona);
    }
    return 0;
}

int ParamFortaleza(const TLlamadaParamPareja& ll) {
    if (ll.cuenta < 2 || !EsTextoScript(ll.valores[1])) {
        return Error(ll, "El parametro debe ser el nombre de una fortaleza");
    }
    const CFortaleza* fortaleza =
        ll.mundo ? ll.mundo->DarMapa().BuscarFortalezaPorNombre(ll.valores[1].DarTexto())
                 : nullptr;
    if (!fortaleza) {
        return Error(ll, "La fortaleza no existe");
    }
    if (ll.pareja) {
        // The pair holds one fortress, by its index; a second call replaces the first.
        ll.pareja->PonerFortaleza(fortaleza->indice);
    }
    return 0;
}

int ParamTropaRestringida(const TLlamadaParamPareja& ll) {
    if (ll.cuenta < 2 || !EsTextoScript(ll.valores[1])) {
        return Error(ll, "Se debe dar el nombre de una tropa");
    }
    const CEnte* ente = BuscarEntePorNombre(ll.mundo, ll.valores[1].DarTexto());
    // The name table holds entities of other kinds too, hence the test of the type.
    if (!ente || ente->DarTipo() != TIPO_TROPA) {
        return Error(ll, "La tropa no existe");
    }
    if (ll.pareja) {
        ll.pareja->AnyadirTropaRestringida(ente->DarHandle());
    }
    return 0;
}

int ParamDistancia(const TLlamadaParamPareja& ll) {
    if (ll.cuenta < 2 || !EsTextoScript(ll.valores[1])) {
        return Error(ll,
                     "Se debe dar el nombre de parametros para el combate a distancia");
    }
    const CDatosIAMision* datos = ll.mundo ? ll.mundo->DarDatosIA() : nullptr;
    const TParamsDistancia* params =
        datos ? BuscarParamsCombate(datos->DarParamsCombate(), ll.valores[1].DarTexto()) : nullptr;
    // Unlike the other handlers, this one also fails when there is no pair, with the same message
    // as for an unknown set.
    if (!ll.pareja || !params) {
        return Error(ll,
                     "Se ha producido un error al poner los parametros de distancia");
    }
    // The pair copies the values, so it does not depend on the entry, which LiberarParamsCombate
    // frees.
    ll.pareja->PonerParamsDistancia(*params);
    return 0;
}

int ParamOpcion(const TLlamadaParamPareja& ll, const TOpcionParam& opcion) {
    if (ll.cuenta < 2 || !EsBoolScript(ll.valores[1])) {
        // The message goes in as an argument and not as the format, so a percent sign in the
        // table's text would be printed as it is.
        return Error(ll, "%s", opcion.error);
    }
    if (ll.pareja) {
        // FALSE clears the bit, so a later call can undo an earlier one.
        ll.pareja->PonerOpcion(opcion.bit, ll.valores[1].DarBool());
    }
    return 0;
}

}  // namespace

// For an unknown word the output key is left untouched. A null clave just asks whether the word is
// a pair keyword.
bool BuscarClaveParamPareja(const char* palabra, TClaveParamPareja* clave) {
    const TPalabraParam* encontrada = palabra ? BuscarPalabra(palabra) : nullptr;
    if (encontrada && clave) {
        *clave = encontrada->clave;
    }
    return encontrada != nullptr;
}

int AplicarParamPareja(TClaveParamPareja clave, const TLlamadaParamPareja& ll) {
    // The switches are settled here, so their five keys have no case below.
    if (const TOpcionParam* opcion = BuscarOpcion(clave)) {
        return ParamOpcion(ll, *opcion);
    }
    switch (clave) {
    case TClaveParamPareja::ProtegerEnte: return ParamEnte(ll, true);
    case TClaveParamPareja::AtacarEnte: return ParamEnte(ll, false);
    case TClaveParamPareja::ProtegerGrupo: return ParamGrupo(ll, true);
    case TClaveParamPareja::AtacarGrupo: return ParamGrupo(ll, false);
    case TClaveParamPareja::ProtegerTipo: return ParamTipo(ll, true);
    case TClaveParamPareja::AtacarTipo: return ParamTipo(ll, false);
    case TClaveParamPareja::AtacarZona: return ParamZona(ll);
    case TClaveParamPareja::AtacarFortaleza: return ParamFortaleza(ll);
    case TClaveParamPareja::TropaRestringida: return ParamTropaRestringida(ll);
    case TClaveParamPareja::ParamsAIDistancia: return ParamDistancia(ll);
    case TClaveParamPareja::ResetTropasRestringidas:
        // Takes no argument, so it has nothing to refuse.
        if (ll.pareja) {
            ll.pareja->VaciarTropasRestringidas();
        }
        return 0;
    case TClaveParamPareja::UsarCombateListo:
        if (ll.cuenta < 2 || !EsBoolScript(ll.valores[1])) {
            return Error(ll, "Falta el booleano");
        }
        if (ll.pareja) {
            // Besides the value, the pair notes that it was given, which tells an explicit TRUE
            // from the default.
            ll.pareja->PonerCombateListo(ll.valores[1].DarBool());
        }
        return 0;
    // A key with neither a row in kOpciones nor a case counts as applied, without effect.
    default:
        return 0;
    }
}
