/*
 * Keeps an assault tower on the defensive. Each update first ties the crew to a target troop, or
 * ends a fight that has lost its target, and then looks for attackers. With one in reach,
 * Actualizar halts the tower, empties it once and takes the attacker as target. bDefensaIniciada
 * remembers that the passengers were sent out and is cleared when neither the troop nor its
 * machine has attackers left; it is saved with the record, so a reloaded defence does not empty
 * the tower again.
 */
#include "combat/ComportamientoTropaTorreAsalto.h"

#include "base/Archivo.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefUnidad.h"
#include "structures/Ocupacion.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// The release leaves the passengers' own exit under way: only the hold goes.
void SoltarRetenidos(COcupacion* ocupacion) {
    if (ocupacion) {
        ocupacion->PonerFlags(ocupacion->DarFlags() & ~kOcupacionPasajerosRetenidos);
    }
}

}  // namespace

int CComportamientoTropaTorreAsalto::InitTropa(CTropa* nuevaTropa) {
    End();
    const int resultado = CComportamientoTropa::InitTropa(nuevaTropa);
    if (resultado != 0) {
        End();
        return resultado;
    }
    bDefensaIniciada = false;
    return 0;
}

void CComportamientoTropaTorreAsalto::Actualizar() {
    CComportamiento::Actualizar();
    CTropa* tropa = DarTropa();
    if (!tropa) {
        return;
    }
    if (CEnte* objetivo = ElegirObjetivoActual()) {
        if (const CTropa* otra = objetivo->ComoTropa()) {
            TrabarTripulacion(otra);
        }
    } else if (EstaEnCombate()) {
        DejarDeAtacar(true);
        return;
    }
    const CUnidad* maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    const CComportamientoUnidad* suyo = maquina ? maquina->DarComportamiento() : nullptr;
    // Troop and machine keep separate attacker lists, and both must be empty to end the defence;
    // only then can a later attack send the passengers out again.
    if (DarNumAtacantes() == 0 && (!suyo || suyo->DarNumAtacantes() == 0)) {
        bDefensaIniciada = false;
        return;
    }
    CTropa* atacante = BuscarAtacanteCercano();
    if (!atacante) {
        return;
    }
    if (tropa->DarControl().DarEstado() != ESTADO_QUIETO) {
        tropa->DarControl().Parar();
    }
    if (!bDefensaIniciada) {
        if (COcupacion* ocupacion = tropa->DarOcupacion()) {
            ocupacion->SacarTodas(true);
            SoltarRetenidos(ocupacion);
        }
        bDefensaIniciada = true;
    }
    // Outside the once-only block, so every update with an attacker in reach passes its handle on,
    // even after the passengers were sent out.
    PonerObjetivoActual(atacante->DarHandle(), false);
}

CTropa* CComportamientoTropaTorreAsalto::BuscarAtacanteCercano() {
    const CTropa* tropa = DarTropa();
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const float x = tipo ? tipo->radioRodeoX : 0.0f;
    const float y = tipo ? tipo->radioRodeoY : 0.0f;
    // Compared with squared distances, so no root is taken. Radii 3 and 4 give 9 + 16 + 4 = 29, a
    // reach of about 5.4; without a type only the 4 remains, a reach of 2.
    const float alcance2 = x * x + y * y + 4.0f;
    for (int32_t i = 0; i < DarNumAtacantes(); ++i) {
        CTropa* atacante = BuscarTropa(DarAtacante(i));
        if (atacante && DistanciaPlano2(atacante, tropa) < alcance2) {
            return atacante;
        }
    }
    const CUnidad* maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    CComportamientoUnidad* suyo = maquina ? maquina->DarComportamiento() : nullptr;
    for (int32_t i = 0; suyo && i < suyo->DarNumAtacantes(); ++i) {
        const CUnidad* soldado = BuscarUnidad(suyo->DarAtacante(i));
        CTropa* atacante = soldado ? soldado->DarTropa() : nullptr;
        if (atacante && DistanciaPlano2(atacante, tropa) < alcance2) {
            return atacante;
        }
    }
    return nullptr;
}

void CComportamientoTropaTorreAsalto::DejarDeAtacar(bool forzado) {
    if (CTropa* tropa = DarTropa()) {
        SoltarRetenidos(tropa->DarOcupacion());
    }
    CComportamientoTropa::DejarDeAtacar(forzado);
}

int CComportamientoTropaTorreAsalto::Serializar(CArchivo* archivo,
                                                CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CComportamientoTropa::Serializar(archivo, contexto);
    }
    // The mark sits between the base record and the closing block, as a single byte; moving it
    // changes the record's layout.
    if (resultado == 0 && archivo->SerializarBytes(&bDefensaIniciada, 1, 1) != 0) {
        resultado = 1;
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
