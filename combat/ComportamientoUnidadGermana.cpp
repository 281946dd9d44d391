#include "combat/ComportamientoUnidadGermana.h"

#include "defs/DefUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

// Without a weapon the troop has nothing to fight with: only the upkeep runs.
void CComportamientoUnidadGermana::Actualizar() {
    if (DarTropa() && DarTropa()->DarArma()) {
        CombatirEstandar(true);
    }
    CComportamientoUnidad::Actualizar();
}

int CComportamientoUnidadGermana::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}

// On the troop's charge the rider's blow kills its victim outright and uses up one of the
// troop's deadly contacts; the rider then stays idle (CombatirMovil reads its mark) until it stops
// attacking.
void CComportamientoUnidadGermana::IniciarGolpe(CEnte* objetivo) {
    CUnidad* unidad = DarUnidad();
    CTropa* tropa = DarTropa();
    CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
    if ((DarFlags() & FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO) == 0) {
        Encarar(objetivo->DarPosicion2D());
    }
    CUnidad* victima = objetivo->ComoUnidad();
    if (tropa && (tropa->DarFlags() & kTropaCargando) != 0 && victima) {
        if (cuerpo) {
            cuerpo->GolpearEnCarga();
        }
        unidad->PonerFlags(unidad->DarFlags() | kUnidadGolpeoEnCarga);
        tropa->PonerContactosMortales(tropa->DarContactosMortales() - 1);
        if (CComportamientoUnidad* suyo = victima->DarComportamiento()) {
            suyo->RecibirDanyo(victima->DarVida(), TIPOLOGIA_CUERPO_A_CUERPO, tropa->DarHandle());
        }
        PonerFlag(FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO, true);
        return;
    }
    if (SeMueve()) {
        TerminarMovimiento();
    }
    PonerGolpeando(true);
    const TDefUnidad* tipo = unidad->DarDefUnidad();
    if (tipo && (tipo->flags & FLAG_DESENFUNDA_ARMA) != 0) {
        PonerFlag(FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA, true);
    }
    if (cuerpo) {
        cuerpo->Golpear();
    }
    PonerFlag(FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO, true);
}

void CComportamientoUnidadGermana::DejarDeAtacar() {
    if (CUnidad* unidad = DarUnidad()) {
        unidad->PonerFlags(unidad->DarFlags() & ~kUnidadGolpeoEnCarga);
    }
    CComportamientoUnidad::DejarDeAtacar();
}
