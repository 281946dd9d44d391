/*
 * Gathers the opponent searches and the serialization routine that the troop behaviour types
 * share. Each search starts from an empty answer, directly or through the search it delegates to,
 * and then calls one of the behaviour's own selection methods. The searches come in pairs, one
 * confined to a given troop and one over the unit's surroundings. Formation mobility steers the
 * close-combat pair, while the infantry pair switches to the least-attacked search when the
 * ability in progress is a throwing one.
 */
#include "combat/ComportamientoTropaTipos.h"

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefFormacion.h"
#include "troops/Tropa.h"

namespace {

// Percent chance per candidate that a ranged troop's search takes it as unattacked.
constexpr float kProporcionDistancia = 15.0f;

// Written before any selection, so a missing troop or an unhandled mobility cannot leave the
// caller's old values in place. Both pointers must be non-null.
void Ninguno(CUnidad** rival, float* distancia2) {
    *rival = nullptr;
    *distancia2 = -1.0f;
}

// The *MOVILIDAD of the troop's current formation; a troop without one stands rigid.
int32_t Movilidad(const CComportamientoTropa& comportamiento) {
    // Reads the troop unchecked: callers test DarTropa() before asking.
    const CDefFormacion* formacion = comportamiento.DarTropa()->DarFormacion();
    return formacion ? formacion->movilidad : MOVILIDAD_RIGIDA;
}

bool ConAtaqueArrojadizo(const CComportamientoTropa& comportamiento) {
    return comportamiento.DarTropa()->DarControl().HabilidadEnCursoArrojadiza();
}

}  // namespace

float ProporcionRivalDistancia(const CComportamientoTropa& comportamiento) {
    const CTropa* tropa = comportamiento.DarTropa();
    const CDefFormacion* formacion = tropa ? tropa->DarFormacion() : nullptr;
    const bool disperso = formacion && (formacion->flags & FLAG_FUEGO_DISPERSO) != 0;
    // A behaviour without a troop or a formation gets 15. A formation with the dispersed-fire flag
    // gets 0, which leaves no chance of taking a candidate as unattacked.
    return disperso ? 0.0f : kProporcionDistancia;
}

void BuscarRivalMenosAtacadoEnTropa(const CComportamientoTropa& comportamiento,
                                    const CUnidad* unidad, int32_t idTropa, bool soloExterior,
                                    float proporcion, CUnidad** rival, float* distancia2) {
    Ninguno(rival, distancia2);
    if (comportamiento.DarTropa()) {
        comportamiento.ElegirRivalMenosAtacado(unidad, idTropa, soloExterior, proporcion, false,
                                               rival, distancia2, true);
    }
}

void BuscarRivalMenosAtacado(const CComportamientoTropa& comportamiento, const CUnidad* unidad,
                             bool soloExterior, float proporcion, CUnidad** rival,
                             float* distancia2) {
    Ninguno(rival, distancia2);
    if (comportamiento.DarTropa()) {
        comportamiento.ElegirRivalMenosAtacadoAlrededor(unidad, soloExterior, proporcion, false,
                                                        rival, distancia2);
    }
}

void BuscarRivalCuerpoACuerpoEnTropa(const CComportamientoTropa& comportamiento,
                                     const CUnidad* unidad, int32_t idTropa, bool soloExterior,
                                     bool cercaMovil, CUnidad** rival, float* distancia2) {
    Ninguno(rival, distancia2);
    if (!comportamiento.DarTropa()) {
        return;
    }
    // A rigid formation takes the nearest opponent and ignores soloExterior and cercaMovil; a
    // mobile one passes both on. Any other mobility keeps the empty answer.
    switch (Movilidad(comportamiento)) {
        case MOVILIDAD_RIGIDA:
            comportamiento.ElegirRivalMasCercano(unidad, idTropa, 0.0f, true, rival, distancia2);
            break;
        case MOVILIDAD_MOVIL:
            comportamiento.ElegirRivalMenosAtacado(unidad, idTropa, soloExterior, 0.0f,
                                                   cercaMovil, rival, distancia2, true);
            break;
        default:
            break;
    }
}

void BuscarRivalCuerpoACuerpo(const CComportamientoTropa& comportamiento, const CUnidad* unidad,
                              bool soloExterior, CUnidad** rival, float* distancia2) {
    Ninguno(rival, distancia2);
    if (!comportamiento.DarTropa()) {
        return;
    }
    switch (Movilidad(comportamiento)) {
        case MOVILIDAD_RIGIDA:
            comportamiento.ElegirRivalMasCercanoAlrededor(unidad, true, rival, distancia2);
            break;
        case MOVILIDAD_MOVIL:
            // The argument that the single-troop search receives as cercaMovil is fixed to true
            // here.
            comportamiento.ElegirRivalMenosAtacadoAlrededor(unidad, soloExterior, 0.0f, true,
                                                            rival, distancia2);
            break;
        default:
            break;
    }
}

void BuscarRivalInfanteriaEnTropa(const CComportamientoTropa& comportamiento,
                                  const CUnidad* unidad, int32_t idTropa, bool soloExterior,
                                  bool cercaMovil, CUnidad** rival, float* distancia2) {
    // The troop test guards the ability query, which dereferences the troop. Without one, the
    // close-combat branch runs and just writes the empty answer.
    if (comportamiento.DarTropa() && ConAtaqueArrojadizo(comportamiento)) {
        BuscarRivalMenosAtacadoEnTropa(comportamiento, unidad, idTropa, soloExterior, 0.0f, rival,
                                       distancia2);
    } else {
        BuscarRivalCuerpoACuerpoEnTropa(comportamiento, unidad, idTropa, soloExterior, cercaMovil,
                                        rival, distancia2);
    }
}

void BuscarRivalInfanteria(const CComportamientoTropa& comportamiento, const CUnidad* unidad,
                           bool soloExterior, CUnidad** rival, float* distancia2) {
    if (comportamiento.DarTropa() && ConAtaqueArrojadizo(comportamiento)) {
        BuscarRivalMenosAtacado(comportamiento, unidad, soloExterior, 0.0f, rival, distancia2);
    } else {
        BuscarRivalCuerpoACuerpo(comportamiento, unidad, soloExterior, rival, distancia2);
    }
}

// The order of block skip, base state, optional field and block skip is the stored layout, so
// moving a step breaks the reading of data already saved. The first non-zero result stops the
// sequence and is returned.
int SerializarComportamientoTropaTipo(CComportamientoTropa* comportamiento, CArchivo* archivo,
                                      CContextoSerializacion* contexto, int32_t* campo) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        // The qualified name bypasses virtual dispatch: the derived overrides call this function,
        // so a virtual call would recurse without end.
        resultado = comportamiento->CComportamientoTropa::Serializar(archivo, contexto);
    }
    if (resultado == 0 && campo) {
        resultado = archivo->SerializarBytes(campo, 4, 1);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
