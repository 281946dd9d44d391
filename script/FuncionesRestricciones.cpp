/*
 * Turns a script's order, type and civilization names into a change in the restriction lists that
 * civilizations hold. The public functions differ in just two choices, which kind of type to look
 * up and whether to add or lift, and leave the work to Restringir. It resolves the type and the
 * order before any list is touched, so a bad name leaves the world as it was. Aplicar then makes
 * the change on one civilization or on each in the world's list.
 */
#include "script/FuncionesRestricciones.h"

#include "base/Texto.h"
#include "defs/Definiciones.h"
#include "orders/CodificadorOrdenes.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "troops/Civilizacion.h"
#include "troops/RestriccionesCivilizacion.h"
#include "world/Mundo.h"

namespace {

// Says where a type name is looked up, and so which pointer of TFiltroRestriccion gets filled.
enum class TFiltro { UNIDAD, ESTRUCTURA, HABILIDAD };

// The one filter a built-in sets.
struct TFiltroRestriccion {
    // At most one of the three pointers is set. All three null is also a valid filter and means
    // that the restriction is not tied to one type.
    TDefUnidad* unidad = nullptr;
    TDefEstructura* estructura = nullptr;
    TDefHabilidad* habilidad = nullptr;
};

// The filter a type name gives: none for an empty name; false for a name that is not found.
bool LeerFiltro(TFiltro tipo, const char* nombre, TFiltroRestriccion* filtro) {
    // Restringir has already turned away a null name, so the first character can be read here. An
    // empty name succeeds and leaves the filter blank.
    if (nombre[0] == '\0') {
        return true;
    }
    // A failed lookup leaves a null pointer, which looks the same as a blank filter. Callers must
    // therefore heed the false return, or a misspelt unit name would restrict the order for all
    // types.
    switch (tipo) {
        case TFiltro::UNIDAD:
            filtro->unidad = BuscarDefUnidad(nombre);
            return filtro->unidad != nullptr;
        case TFiltro::ESTRUCTURA:
            filtro->estructura = BuscarDefEstructura(nombre);
            return filtro->estructura != nullptr;
        case TFiltro::HABILIDAD:
            filtro->habilidad = BuscarDefHabilidadScript(nombre);
            return filtro->habilidad != nullptr;
    }
    return false;
}

// Makes the change on one civilization. A null one, or one without a restriction list, is passed
// over, so the loop in Restringir can hand over its elements unchecked.
void Aplicar(CCivilizacion* civilizacion, int32_t codigo, const TFiltroRestriccion& filtro,
             bool quitar) {
    CRestriccionesCivilizacion* restricciones =
        civilizacion ? civilizacion->DarRestricciones() : nullptr;
    if (!restricciones) {
        return;
    }
    // Out of memory leaves the list as it was; scripts get no word of it.
    const int resultado =
        quitar
            ? restricciones->Quitar(codigo, filtro.unidad, filtro.estructura, filtro.habilidad)
            : restricciones->Introducir(codigo, filtro.unidad, filtro.estructura, filtro.habilidad);
    static_cast<void>(resultado);
}

// Order name, type name (empty for all), civilization name (empty for every one): a name that is
// not found, or an argument missing, changes nothing.
int Restringir(CEntornoScriptJuego& entorno, CValorScript* argumentos, int cuenta, TFiltro tipo,
               bool quitar) {
    const CArgumentosScript args(argumentos, cuenta);
    const char* orden = args.Texto(0);
    const char* nombreTipo = args.Texto(1);
    const char* nombreCivilizacion = args.Texto(2);
    CMundo* mundo = entorno.DarMundo();
    TFiltroRestriccion filtro;
    // LeerFiltro stands last so that short-circuit evaluation keeps it from reading a null type
    // name.
    if (!mundo || !orden || !nombreTipo || !nombreCivilizacion ||
        !LeerFiltro(tipo, nombreTipo, &filtro)) {
        return 0;
    }
    // A miss is reported through the flag, so the returned code counts only once noEncontrado is
    // false.
    bool noEncontrado = true;
    const int32_t codigo =
        BuscarValorPorNombre(orden, kNombresOrdenes, kNumNombresOrdenes, &noEncontrado);
    if (noEncontrado) {
        return 0;
    }
    // A given name picks one civilization and ends here even when nobody bears it. Falling through
    // to the loop would turn a misspelt name into a change for every civilization.
    if (nombreCivilizacion[0] != '\0') {
        if (CCivilizacion* civilizacion = mundo->BuscarObjetoPorNombre(nombreCivilizacion)) {
            Aplicar(civilizacion, codigo, filtro, quitar);
        }
        return 0;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        Aplicar(civilizaciones[i], codigo, filtro, quitar);
    }
    return 0;
}

}  // namespace

namespace restricciones_script {

int IntroducirRestriccionUnidad(CEntornoScriptJuego& entorno, CValorScript*,
                                CValorScript* argumentos, int cuenta) {
    return Restringir(entorno, argumentos, cuenta, TFiltro::UNIDAD, false);
}

int IntroducirRestriccionEstructura(CEntornoScriptJuego& entorno, CValorScript*,
                                    CValorScript* argumentos, int cuenta) {
    return Restringir(entorno, argumentos, cuenta, TFiltro::ESTRUCTURA, false);
}

int IntroducirRestriccionHabilidad(CEntornoScriptJuego& entorno, CValorScript*,
                                   CValorScript* argumentos, int cuenta) {
    return Restringir(entorno, argumentos, cuenta, TFiltro::HABILIDAD, false);
}

int QuitarRestriccionUnidad(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                            int cuenta) {
    return Restringir(entorno, argumentos, cuenta, TFiltro::UNIDAD, true);
}

int QuitarRestriccionEstructura(CEntornoScriptJuego& entorno, CValorScript*,
                                CValorScript* argumentos, int cuenta) {
    return Restringir(entorno, argumentos, cuenta, TFiltro::ESTRUCTURA, true);
}

int QuitarRestriccionHabilidad(CEntornoScriptJuego& entorno, CValorScript*,
                               CValorScript* argumentos, int cuenta) {
    return Restringir(entorno, argumentos, cuenta, TFiltro::HABILIDAD, true);
}

}  // namespace restricciones_script
