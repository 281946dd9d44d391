/*
 * Replaces the base attack step with duties in a fixed order: a melee lock comes before protecting
 * a troop, and protecting before guarding a point. A tick that ends unlocked also takes the troop
 * out of combat and releases its target.
 */
#include "combat/ComportamientoTropaSinAtaque.h"

#include "combat/ComportamientoTropaTipos.h"
#include "troops/Tropa.h"

int CComportamientoTropaSinAtaque::InitTropa(CTropa* nuevaTropa) {
    const int resultado = CComportamientoTropa::InitTropa(nuevaTropa);
    if (resultado == 0) {
        nEsperaBloqueo = kEsperaBloqueo;
    }
    return resultado;
}

void CComportamientoTropaSinAtaque::Actualizar() {
    if (!DarTropa()) {
        return;
    }
    if ((DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0) {
        MantenerBloqueo();
    } else if (DarIdTropaProtegida() != -1) {
        ActualizarProteccion();
    } else if ((DarFlags() & FLAG_COMPORTAMIENTO_GUARDANDO) != 0) {
        VigilarPunto();
    }
    // The flag is read again because MantenerBloqueo may have just cleared it; the release then
    // happens in the same tick.
    if ((DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) == 0) {
        PonerEnCombateRaiz(false);
        // The old target stops listing this troop, or its aggressors would never age out.
        SoltarObjetivoActual();
    }
}

void CComportamientoTropaSinAtaque::MantenerBloqueo() {
    if (nEsperaBloqueo > 0) {
        nEsperaBloqueo--;
    }
    // From 10, nine ticks return here; the tenth reaches 0 and tests the target, as does each
    // later locked tick.
    if (nEsperaBloqueo > 0) {
        return;
    }
    const CTropa* objetivo = BuscarTropa(DarIdObjetivoActual());
    if (!objetivo || objetivo->DarVida() <= 0) {
        PonerFlags(DarFlags() & ~FLAG_COMPORTAMIENTO_TRABADA);
    }
}

int CComportamientoTropaSinAtaque::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarComportamientoTropaTipo(this, archivo, contexto, &nEsperaBloqueo);
}
