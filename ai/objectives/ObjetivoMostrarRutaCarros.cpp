/*
 * Turns script parameters into changes to a column of carts. SetParam sends the two convoy
 * keywords to their own helpers, matches the range keywords against a table and leaves the rest to
 * the base. The helpers resolve names into a cart, an escort list and a route before they touch
 * the column, so a name that fails leaves it as it was.
 */
#include "ai/objectives/ObjetivoMostrarRutaCarros.h"

#include <cstring>

#include "ai/analysis/RegistroRutas.h"
#include "ai/tactics/ParametrosIA.h"
#include "script/ArgumentosScript.h"
#include "script/ValorScript.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

using TPonerRango = void (CTacticaMostrarRutaCarros::*)(float);

// A range keyword and the column's setter for it; SetParam handles the rows alike, so a new range
// needs only a row.
struct TRangoColumna {
    const char* clave;
    TPonerRango poner;
};
constexpr TRangoColumna kRangosColumna[] = {
    {"RangoDeteccionTropas", &CTacticaMostrarRutaCarros::PonerRangoDeteccionTropas},
    {"RangoCercaniaARuta", &CTacticaMostrarRutaCarros::PonerRangoCercaniaARuta},
};

}  // namespace

int CObjetivoMostrarRutaCarros::Init(CCerebroIA* nuevoCerebro, CCivilizacion* guiada) {
    // Only the brain and the guided side are needed here, since the carts arrive later through
    // ANIADIR_CONVOY.
    return IniciarConTactica(nuevoCerebro, [&](CTacticaMostrarRutaCarros* columna) {
        return columna->Init(nuevoCerebro, guiada);
    });
}

int CObjetivoMostrarRutaCarros::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                         size_t tamMensaje) {
    // This must come first, as the text of valores[0] is read right after it.
    if (!TieneClave(valores, cuenta)) {
        return ErrorMensajeIA(mensaje, tamMensaje,
                              "Parametros Incorrectos para CObjetivoMostrarRutaCarros");
    }
    const char* clave = valores[0].DarTexto();
    if (std::strcmp(clave, "ANIADIR_CONVOY") == 0) {
        return AnyadirConvoy(valores, cuenta, mensaje, tamMensaje);
    }
    if (std::strcmp(clave, "QUITAR_CONVOY") == 0) {
        return QuitarConvoy(valores, cuenta, mensaje, tamMensaje);
    }
    // A matching row answers inside the loop, so the base is reached only by keywords found
    // nowhere above.
    for (const TRangoColumna& rango : kRangosColumna) {
        if (std::strcmp(clave, rango.clave) != 0) {
            continue;
        }
        if (cuenta < 2) {
            // This message carries the keyword, so it is formatted here and the 1 is returned
            // separately; the fixed messages go through ErrorMensajeIA, whose result is the
            // answer.
            EscribirMensajeIA(mensaje, tamMensaje,
                              "Faltan parámetros al poner el parámetro <%s> al objetivo "
                              "CObjetivoMostrarRutaCarros",
                              clave);
            return 1;
        }
        if (valores[1].DarTipo() != SCRIPT_FLOAT) {
            EscribirMensajeIA(mensaje, tamMensaje,
                              "El parámetro debería ser un número al poner el parámetro "
                              "<%s> al objetivo CObjetivoMostrarRutaCarros",
                              clave);
            return 1;
        }
        // The number is passed as given: 30 stays 30, while CObjetivoMostrarRuta would hand its
        // guide 900. Without a column nothing is set and the answer is still 0.
        if (CTacticaMostrarRutaCarros* columna = DarColumna()) {
            (columna->*rango.poner)(valores[1].DarFloat());
        }
        return 0;
    }
    return CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
}

int CObjetivoMostrarRutaCarros::AnyadirConvoy(const CValorScript* valores, int cuenta,
                                              char* mensaje, size_t tamMensaje) {
    // The count includes the keyword: ANIADIR_CONVOY, cart, group and route make 4.
    if (cuenta < 4) {
        return ErrorMensajeIA(mensaje, tamMensaje,
                              "Faltan parámetros al poner el parámetro ANIADIR_CONVOY al objetivo "
                              "CObjetivoMostrarRutaCarros");
    }
    if (valores[1].DarTipo() != SCRIPT_STRING) {
        return ErrorMensajeIA(
            mensaje, tamMensaje,
            "Esperaba un nombre de carro al poner el parámetro ANIADIR_CONVOY al objetivo "
            "CObjetivoMostrarRutaCarros");
    }
    if (valores[2].DarTipo() != SCRIPT_STRING) {
        // The keyword's odd capitals are the message as scripts have always shown it.
        return ErrorMensajeIA(
            mensaje, tamMensaje,
            "Esperaba un grupo de tropas para escoltar al carro al poner el parámetro "
            "ANIADIR_ConvOY al objetivo CObjetivoMostrarRutaCarros");
    }
    // The lookup itself reports nothing, so the message for an unknown cart is written here.
    const CTropa* carro = BuscarTropaSilenciosa(DarMundo(), valores[1].DarTexto());
    if (!carro) {
        return ErrorMensajeIA(mensaje, tamMensaje,
                              "El carro especificado no existe al poner el parámetro "
                              "ANIADIR_CONVOY al objetivo CObjetivoMostrarRutaCarros");
    }
    CLista<int32_t> escolta;
    DarMundo()->DarTropasDeGrupo(valores[2].DarTexto(), &escolta);
    // An escort is required: a group that yields no troops is refused before the route is even
    // looked up.
    if (escolta.DarNumElementos() == 0) {
        return ErrorMensajeIA(mensaje, tamMensaje,
                              "No hay tropas en el grupo especificado al poner el parámetro "
                              "ANIADIR_CONVOY al objetivo CObjetivoMostrarRutaCarros");
    }
    CRegistroRutas* rutas = DarMundo()->DarRegistroRutas();
    // The route's type has no message of its own: a value that is not a string gives a null route
    // and is reported as one that does not exist.
    CRuta* ruta = rutas && valores[3].DarTipo() == SCRIPT_STRING
                      ? rutas->BuscarRuta(valores[3].DarTexto())
                      : nullptr;
    if (!ruta) {
        return ErrorMensajeIA(mensaje, tamMensaje,
                              "La ruta predefinida especificada no existe al poner el parámetro "
                              "ANIADIR_CONVOY al objetivo CObjetivoMostrarRutaCarros");
    }
    CTacticaMostrarRutaCarros* columna = DarColumna();
    // The escort list is a local that ends with this call. Without a column the answer is 1 and no
    // message is written.
    return columna ? columna->AnyadirConvoy(carro->DarHandle(), &escolta, ruta) : 1;
}

int CObjetivoMostrarRutaCarros::QuitarConvoy(const CValorScript* valores, int cuenta,
                                             char* mensaje, size_t tamMensaje) {
    // Two values are the keyword and the cart's name.
    if (cuenta < 2) {
        return ErrorMensajeIA(mensaje, tamMensaje,
                              "Faltan parámetros al poner el parámetro QUITAR_CONVOY al objetivo "
                              "CObjetivoMostrarRutaCarros");
    }
    // A value that is not a string and a name that matches no troop both end as null, which
    // answers 1 below without a message.
    const CTropa* carro = valores[1].DarTipo() == SCRIPT_STRING
                              ? BuscarTropaSilenciosa(DarMundo(), valores[1].DarTexto())
                              : nullptr;
    CTacticaMostrarRutaCarros* columna = DarColumna();
    // The cart is identified to the column by its handle, so one that no longer exists as a troop
    // cannot be removed by name.
    return carro && columna ? columna->QuitarConvoy(carro->DarHandle()) : 1;
}
