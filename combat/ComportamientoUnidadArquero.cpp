#include "combat/ComportamientoUnidadArquero.h"

#include "defs/DefFormacion.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

void CComportamientoUnidadArquero::Actualizar() {
    if (TieneObjetivo()) {
        Combatir();
    }
    CComportamientoUnidad::Actualizar();
}

// A soldier that shoots at the fewest possible (FLAG_DISPARAR_MINIMO) keeps aiming at the troop
// while no soldier of it is left to choose, instead of letting the fight go.
void CComportamientoUnidadArquero::Combatir() {
    TomarEstructuraAtacada();
    CEnte* ente = BuscarEnte(DarIdObjetivo());
    const CTropa* rival = DarTropaRival();
    const bool minimo = DisparaMinimo();
    if (SinBlancoUnidad(ente) && rival) {
        if (CUnidad* hallada = BuscarBlancoDistancia(rival, !minimo, ValorBusquedaDistancia())) {
            ente = hallada;
        } else if (!minimo) {
            DejarDeAtacar();
            return;
        } else {
            Encarar(rival->DarPosicion2D());
            if (CCuerpoUnidad* cuerpo = DarUnidad()->DarCuerpo()) {
                cuerpo->Cargar();
            }
        }
    }
    if (BlancoUsable(ente, true) ||
        (minimo && (DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA) != 0)) {
        CombatirADistancia(ente);
    } else if (!minimo) {
        DejarDeAtacar();
        return;
    }
    GolpearEnPose(true);
}

int CComportamientoUnidadArquero::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}

// The front row of a planted formation reloads at once while it keeps out of close combat; a
// crouching one in close combat stays down; anyone else stands at rest.
void CComportamientoUnidadArquero::GolpeTerminado() {
    CComportamientoUnidad::GolpeTerminado();
    const CUnidad* unidad = DarUnidad();
    CCuerpoUnidad* cuerpo = unidad ? unidad->DarCuerpo() : nullptr;
    if (!cuerpo) {
        return;
    }
    const CTropa* tropa = unidad->DarTropa();
    const CDefFormacion* formacion = tropa ? tropa->DarFormacion() : nullptr;
    const bool primeraPlantada = unidad->DarFila() == 0 && formacion &&
                                 (formacion->flags & FLAG_PLANTADA) != 0;
    const bool enCombate = (DarFlags() & FLAG_COMPORTAMIENTO_EN_COMBATE) != 0;
    if (primeraPlantada && !enCombate) {
        cuerpo->Cargar();
    } else if (!(primeraPlantada && (unidad->DarFlags() & FLAG_UNIDAD_AGACHADA) != 0)) {
        cuerpo->PonerReposo();
    }
}
