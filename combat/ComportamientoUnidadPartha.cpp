/*
 * Drives a soldier that can shoot while it moves. An update with a target runs Combatir, which
 * settles what to aim at, sends soldiers to DispararParto and structures or grass cells to
 * DispararPartoPunto, and last resolves a stroke in progress; the base update follows. Loading and
 * firing take separate passes, told apart by the loaded flag: one pass asks the body to load, a
 * later one launches the projectile.
 */
#include "combat/ComportamientoUnidadPartha.h"

#include "combat/ControlUnidad.h"
#include "defs/DefArma.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/NombresInternos.h"

namespace {

float Cuadrado(float v) { return v * v; }

}  // namespace

void CComportamientoUnidadPartha::Actualizar() {
    if (TieneObjetivo()) {
        Combatir();
    }
    CComportamientoUnidad::Actualizar();
}

void CComportamientoUnidadPartha::Combatir() {
    // Must come before the lookup: it may swap the target id from a soldier to the structure that
    // holds it.
    TomarEstructuraAtacada();
    CEnte* ente = BuscarEnte(DarIdObjetivo());
    // The entity may come back replaced by a newly found soldier. On false the attack has already
    // been dropped.
    if (!ElegirBlanco(&ente)) {
        return;
    }
    CUnidad* soldado = ente ? ente->ComoUnidad() : nullptr;
    const bool vivo = soldado && soldado->DarVida() > 0;
    const bool casilla = ente && ente->DarTipo() == TIPO_CASILLA_PRADERA && ConocidaEnPie(ente);
    const bool minimo = DisparaMinimo();
    if (ente && ente->ComoEstructura() && ConocidaEnPie(ente)) {
        DispararPartoPunto(ente);
    } else if (!vivo && !casilla && !minimo) {
        // Reached with a dead or missing soldier, or a structure or cell no longer known to stand.
        // A soldier that shoots at the fewest possible is let through instead, as DispararParto
        // can choose a target for it.
        DejarDeAtacar();
        return;
    } else if (casilla) {
        DispararPartoPunto(ente);
    } else if (soldado || (DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA) != 0) {
        DispararParto(soldado);
    }
    // Comes after the shot because GolpearEnPose looks the target up again, and the shot may have
    // cleared the striking state.
    GolpearEnPose(true);
}

// A lost soldier target is replaced as the archer's is; a rider that shoots at the fewest
// possible keeps aiming at the troop, turning to it only when it does not ride on shooting.
// False when the fight is over.
bool CComportamientoUnidadPartha::ElegirBlanco(CEnte** ente) {
    const CTropa* rival = DarTropaRival();
    // Without a rival troop there is nothing to search, so this is true as well and Combatir deals
    // with the missing target.
    if (!SinBlancoUnidad(*ente) || !rival) {
        return true;
    }
    const bool minimo = DisparaMinimo();
    // A soldier that shoots at the fewest possible passes false here, so only its nearby attackers
    // are considered, not the rival troop.
    if (CUnidad* hallada = BuscarBlancoDistancia(rival, !minimo, ValorBusquedaDistancia())) {
        *ente = hallada;
        return true;
    }
    if (!minimo) {
        DejarDeAtacar();
        return false;
    }
    if (!Parto()) {
        Encarar(rival->DarPosicion2D());
    }
    // The weapon is loaded with no soldier found yet, so that DispararParto can fire as soon as
    // one is chosen.
    if (CCuerpoUnidad* cuerpo = DarUnidad()->DarCuerpo()) {
        cuerpo->Cargar();
    }
    return true;
}

bool CComportamientoUnidadPartha::Parto() const {
    return HabilidadActiva(NombreInterno("DISPARO_PARTHO"));
}

void CComportamientoUnidadPartha::DispararParto(CUnidad* objetivo) {
    CUnidad* unidad = DarUnidad();
    const CTropa* tropa = DarTropa();
    const CControlUnidad* control = unidad->DarControl();
    if (unidad->DarVida() <= 0 || (tropa && tropa->DarControl().DarEstado() == ESTADO_MOVER && control &&
                                   control->DarEstado() == ESTADO_CONTROL_QUIETO)) {
        return;
    }
    // Tested before loading and firing, so a loaded weapon is not shot at a target this near;
    // Pelear has it unloaded instead.
    if (objetivo && objetivo->DarVida() > 0 && CuerpoACuerpo(objetivo)) {
        Pelear(objetivo);
        return;
    }
    if (!objetivo || objetivo->DarVida() <= 0) {
        CEnte* elegido = objetivo;
        if (DisparaMinimo()) {
            ElegirPorDanyoPrevisto(&elegido);
        }
        // Anything chosen that is not a soldier becomes null here and ends the attempt.
        objetivo = elegido ? elegido->ComoUnidad() : nullptr;
        if (!objetivo || !DisparaMinimo()) {
            return;
        }
    }
    const bool parto = Parto();
    PonerEnCombate(false);
    // Clearing the striking state keeps GolpearEnPose, which Combatir calls next, from landing a
    // blow along with the shot.
    PonerGolpeando(false);
    if (!parto && SeMueve()) {
        TerminarMovimiento();
    }
    CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
    // This pass only asks for the load; firing waits for a pass that finds the loaded flag set.
    if ((DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA) == 0) {
        if (!parto) {
            Encarar(objetivo->DarPosicion2D());
        }
        if (cuerpo) {
            cuerpo->Cargar();
        }
        return;
    }
    if ((DarFlags() & (FLAG_COMPORTAMIENTO_DISPARANDO | FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO)) != 0) {
        return;
    }
    // Riding on, the next shot must not wait for this one's end.
    PonerFlag(FLAG_COMPORTAMIENTO_DISPARANDO, !parto);
    if (!parto) {
        Encarar(objetivo->DarPosicion2D());
    }
    if (cuerpo) {
        cuerpo->Disparar();
    }
    // A projectile already prepared is reused. It must exist before MarcarPermanencia, which reads
    // its definition, and be marked before the launch.
    if (!DarProyectil()) {
        PrepararProyectil(objetivo, nullptr);
    }
    MarcarPermanencia(objetivo);
    LanzarProyectil(objetivo);
}

// Within the troop weapon's minimum range, on the same footing and with no carrier in between.
bool CComportamientoUnidadPartha::CuerpoACuerpo(const CUnidad* objetivo) const {
    const CUnidad* unidad = DarUnidad();
    const CTropa* tropa = DarTropa();
    const TDefArma* arma = tropa ? tropa->DarArma() : nullptr;
    // Strictly less, both sides squared: with rangoMin 3, a squared distance of 8 is hand to hand
    // and 9 is not. A rangoMin of 0 rules it out.
    return arma && Distancia2(objetivo->DarPosicion2D()) < Cuadrado(arma->rangoMin) &&
           unidad->EstaEnMuralla() == objetivo->EstaEnMuralla() && !DarContenedorObjetivo(unidad) &&
           !DarContenedorObjetivo(objetivo);
}

// Closes in on the target and strikes once the reach flag is set. A loaded weapon is unloaded
// first, so the stroke begins in a later pass.
void CComportamientoUnidadPartha::Pelear(CUnidad* objetivo) {
    PonerEnCombate(true);
    PonerFlag(FLAG_COMPORTAMIENTO_DISPARANDO, true);
    TDefArma arma;
    ElegirArma(&arma);
    AproximarAUnidad(objetivo, arma);
    if ((DarFlags() & FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD) == 0) {
        PonerGolpeando(false);
    } else if ((DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA) == 0) {
        IniciarGolpe(objetivo);
    } else if (CCuerpoUnidad* cuerpo = DarUnidad()->DarCuerpo()) {
        cuerpo->Descargar();
    }
}

// Unlike the shot at a soldier, this one turns to the target even while Parto holds, and marks the
// soldier as shooting in either case, so the next shot waits until that flag is cleared.
void CComportamientoUnidadPartha::DispararPartoPunto(CEnte* objetivo) {
    PonerEnCombate(false);
    PonerGolpeando(false);
    if (!Parto() && SeMueve()) {
        TerminarMovimiento();
    }
    CCuerpoUnidad* cuerpo = DarUnidad()->DarCuerpo();
    const uint32_t ocupado = FLAG_COMPORTAMIENTO_DISPARANDO | FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO;
    if ((DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA) == 0) {
        Encarar(objetivo->DarPosicion2D());
        if (cuerpo) {
            cuerpo->Cargar();
        }
    } else if ((DarFlags() & ocupado) == 0) {
        PonerFlag(FLAG_COMPORTAMIENTO_DISPARANDO, true);
        Encarar(objetivo->DarPosicion2D());
        if (cuerpo) {
            cuerpo->Disparar();
        }
        LanzarProyectil(objetivo);
    }
}

int CComportamientoUnidadPartha::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}

// A rider on the move keeps riding when its weapon is emptied.
void CComportamientoUnidadPartha::ArmaDescargada() {
    // Cleared even without a body, so that the next shooting pass asks for a new load.
    PonerFlag(FLAG_COMPORTAMIENTO_ARMA_CARGADA, false);
    CCuerpoUnidad* cuerpo = DarUnidad() ? DarUnidad()->DarCuerpo() : nullptr;
    if (cuerpo && SeMueve()) {
        cuerpo->PonerAndar();
    } else if (cuerpo) {
        cuerpo->PonerReposo();
    }
}
