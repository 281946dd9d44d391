#pragma once
// The script keywords that fill a group force pair: what the side protects and attacks, its
// attack zones, fortress and restricted troops, how it attacks and its ranged-combat set. The
// strategies give them to the brain's pair and the group tactics to their group's.
#include <cstddef>
#include <cstdint>

class CDefTipoTropa;
class CEnte;
class CMundo;
class CParejaBandosGrupo;
class CValorScript;

enum class TClaveParamPareja {
    ProtegerEnte, ProtegerGrupo, ProtegerTipo, AtacarEnte, AtacarGrupo, AtacarTipo, AtacarZona,
    AtaqueConjunto, Correr, AtacarCorriendo, AtaqueStand, AtaqueSelectivo, AtacarFortaleza,
    TropaRestringida, ResetTropasRestringidas, UsarCombateListo, ParamsAIDistancia,
};

// One keyword's call: the script values (the keyword first) and what they act on. Without a pair
// the arguments are checked and looked up and nothing is set.
struct TLlamadaParamPareja {
    const CValorScript* valores;
    int cuenta;
    char* error;
    size_t tamError;
    CMundo* mundo;
    CParejaBandosGrupo* pareja;
    const CDefTipoTropa* tipoTropa;
};

bool EsTextoScript(const CValorScript& valor);
bool EsBoolScript(const CValorScript& valor);
bool EsFloatScript(const CValorScript& valor);
// The live entity the world's name table gives that name; null for an empty or unknown name.
CEnte* BuscarEntePorNombre(CMundo* mundo, const char* nombre);

// The key of a pair keyword, compared with case; false for any other word.
bool BuscarClaveParamPareja(const char* palabra, TClaveParamPareja* clave);
// 0 when applied; 1 with the keyword's Spanish message for a wrong argument or a failed lookup.
int AplicarParamPareja(TClaveParamPareja clave, const TLlamadaParamPareja& ll);
