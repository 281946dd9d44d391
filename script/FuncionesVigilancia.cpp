/*
 * Turns a script's request to watch a player action into an entry in the interface's watch list.
 * Registrar resolves the type name for its filter, finds the bool handle and the list, and adds
 * the watch only if all three succeed. The filter chosen at the start also picks the registration
 * call, so it must stay the same throughout.
 */
#include "script/FuncionesVigilancia.h"

#include "defs/Definiciones.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IVigilanciaOrdenes.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace vigilancia_script {

namespace {

IVigilanciaOrdenes* DarVigilancias(const CEntornoScriptJuego& entorno) {
    CMundo* mundo = entorno.DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    return interfaz ? interfaz->DarVigilanciaOrdenes() : nullptr;
}

// A string* argument's text, or a plain string's; null for NULL or anything else.
const char* TextoReferencia(const CArgumentosScript& args, int indice) {
    const CValorScript* valor = args.Dar(indice);
    if (valor && valor->DarTipo() == SCRIPT_PUNTERO_STRING) {
        return static_cast<const char*>(valor->DarDireccion());
    }
    return args.Texto(indice);
}

// The type the name names for the filter; the watch is registered only when found or when no
// name was given.
struct TTipoVigilado {
    const void* tipo = nullptr;
    bool valido = true;
};

// No name gives a null type marked valid, which watches without a type filter; an unknown name
// also gives null but is marked invalid. Only valido tells the two apart.
TTipoVigilado BuscarTipo(const char* nombre, TFiltroVigilancia filtro) {
    if (!nombre) {
        return {};
    }
    const void* tipo = nullptr;
    if (filtro == FILTRO_UNIDAD) {
        tipo = BuscarDefUnidad(nombre);
    } else if (filtro == FILTRO_ESTRUCTURA) {
        tipo = BuscarDefEstructura(nombre);
    } else {
        // Abilities are looked up by interned name, so the script's text has to be interned first.
        const char* interno = InternarNombre(nombre);
        tipo = interno ? BuscarDefHabilidad(interno) : nullptr;
    }
    return {tipo, tipo != nullptr};
}

// The casts are unchecked: tipo must come from BuscarTipo with this same filter.
void Anyadir(IVigilanciaOrdenes& lista, int32_t codigo, int32_t handle, const char* tropa,
             TFiltroVigilancia filtro, const void* tipo) {
    if (filtro == FILTRO_UNIDAD) {
        lista.VigilarTipoUnidad(codigo, handle, tropa, static_cast<const TDefUnidad*>(tipo));
    } else if (filtro == FILTRO_ESTRUCTURA) {
        lista.VigilarTipoEstructura(codigo, handle, tropa,
                                    static_cast<const TDefEstructura*>(tipo));
    } else {
        lista.VigilarHabilidad(codigo, handle, tropa, static_cast<const TDefHabilidad*>(tipo));
    }
}

}  // namespace

int Registrar(CEntornoScriptJuego& entorno, CValorScript* argumentos, int cuenta, int32_t codigo,
              TFiltroVigilancia filtro) {
    const CArgumentosScript args(argumentos, cuenta);
    const TTipoVigilado tipo = BuscarTipo(TextoReferencia(args, 1), filtro);
    auto* handle = static_cast<CHandleBool*>(args.Handle(2, kHandleBool));
    IVigilanciaOrdenes* lista = DarVigilancias(entorno);
    // Checked before anything is registered, so a rejected call also leaves the handle's value as
    // it was.
    if (!tipo.valido || !handle || !lista) {
        return 0;
    }
    // The troop name goes on as text without a lookup, so a name that matches no troop is not
    // rejected here.
    Anyadir(*lista, codigo, handle->DarNumero(), TextoReferencia(args, 0), filtro, tipo.tipo);
    handle->PonerValor(false);
    return 0;
}

}  // namespace vigilancia_script
