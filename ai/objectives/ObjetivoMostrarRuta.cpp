/*
 * Starts a guide tactic on a route and lets a script tune it by keyword. SetParam looks the
 * keyword up in two tables that pair names with the guide's setters, one for flags and one for
 * ranges, and passes unknown keywords to the base objective. A further keyword of either kind
 * needs only a new table row.
 */
#include "ai/objectives/ObjetivoMostrarRuta.h"

#include <cstring>

#include "ai/strategies/CerebroIA.h"
#include "script/ValorScript.h"

namespace {

using TPonerFlag = void (CTacticaMostrarRuta::*)(bool);
using TPonerRango = void (CTacticaMostrarRuta::*)(float);

// A keyword and the guide's setter it reaches.
template <class TPoner>
struct TClaveGuia {
    const char* clave;
    TPoner poner;
};
constexpr TClaveGuia<TPonerFlag> kFlagsGuia[] = {
    {"HacerLaEstatua", &CTacticaMostrarRuta::PonerHacerLaEstatua},
    {"PuedeHuir", &CTacticaMostrarRuta::PonerPuedeHuir},
    {"Agresivo", &CTacticaMostrarRuta::PonerAgresivo},
    {"ExploradoresAdelantados", &CTacticaMostrarRuta::PonerExploradoresAdelantados},
};
constexpr TClaveGuia<TPonerRango> kRangosGuia[] = {
    {"RangoDeteccionTropas", &CTacticaMostrarRuta::PonerRangoDeteccion},
    {"RangoEsperaTropas", &CTacticaMostrarRuta::PonerRangoEspera},
};

// The table's entry for the keyword, compared with case; null for none.
template <class T, size_t N>
const T* Buscar(const T (&tabla)[N], const char* clave) {
    for (const T& entrada : tabla) {
        if (std::strcmp(entrada.clave, clave) == 0) {
            return &entrada;
        }
    }
    return nullptr;
}

}  // namespace

int CObjetivoMostrarRuta::Init(CCerebroIA* nuevoCerebro, CRuta* ruta, CCivilizacion* guiada) {
    // The tactic gets its world, civilization and route inside this callback; a null brain is
    // passed on with a null civilization instead of being dereferenced.
    return IniciarConTactica(nuevoCerebro, [&](CTacticaMostrarRuta* guia) {
        return guia->Init(DarMundo(), nuevoCerebro ? nuevoCerebro->DarCivilizacion() : nullptr,
                          nuevoCerebro, ruta, guiada);
    });
}

int CObjetivoMostrarRuta::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                   size_t tamMensaje) {
    if (!TieneClave(valores, cuenta)) {
        return ParametrosIncorrectos(mensaje, tamMensaje);
    }
    const char* clave = valores[0].DarTexto();
    CTacticaMostrarRuta* guia = DarGuia();
    if (const auto* flag = Buscar(kFlagsGuia, clave)) {
        // The count is tested first, because valores[1] exists only from two values on.
        if (cuenta < 2 || valores[1].DarTipo() != SCRIPT_BOOL) {
            return ParametrosIncorrectos(mensaje, tamMensaje);
        }
        // Without a guide the value is still checked, but nothing is set and the answer is 0.
        if (guia) {
            (guia->*flag->poner)(valores[1].DarBool());
        }
        return 0;
    }
    if (const auto* rango = Buscar(kRangosGuia, clave)) {
        if (cuenta < 2 || valores[1].DarTipo() != SCRIPT_FLOAT) {
            return ParametrosIncorrectos(mensaje, tamMensaje);
        }
        // The setters receive the square of the script's number: 20 arrives as 400. The sign is
        // lost, so -20 gives 400 too.
        const float r = valores[1].DarFloat();
        if (guia) {
            (guia->*rango->poner)(r * r);
        }
        return 0;
    }
    return CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
}
