/*
 * Picks the nearest marked candidate within a machine's reach and orders the attack, or stops the
 * machine when none is left. Candidates are ids, resolved on each call, so vanished entities are
 * skipped.
 */
#include "ai/tactics/ObjetivoMaquina.h"

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/analysis/PosicionamientoCombate.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

bool ElegirObjetivoMaquinaMovimiento(CTropa* tropa, const TCandidatoObjetivo* candidatos,
                                     int32_t numCandidatos, uint32_t opcionesOrden) {
    CMundo* mundo = tropa ? tropa->DarMundo() : nullptr;
    if (!mundo) {
        return false;
    }
    const float alcance = DarRangoMaxTropa(tropa) + 2.0f;
    const float alcance2 = alcance * alcance;
    CEnte* elegido = nullptr;
    float mejorD2 = 0.0f;
    for (int32_t i = 0; i < numCandidatos; ++i) {
        if (!candidatos[i].marcaA) {
            continue;
        }
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(candidatos[i].id);
        const float d2 = ente ? EstaEnRangoTropa(tropa, ente, nullptr) : 0.0f;
        // Distances are squared: a range of 1 gives a limit of (1 + 2)² = 9. The strict comparison
        // keeps the earlier of two equals.
        if (ente && d2 <= alcance2 && (!elegido || d2 < mejorD2)) {
            elegido = ente;
            mejorD2 = d2;
        }
    }
    if (!elegido) {
        if (DarObjetivoAtaqueTropa(tropa) != -1) {
            DetenerTropa(tropa);
        }
        return false;
    }
    // Attacking the current target again would only repeat the order.
    if (DarObjetivoAtaqueTropa(tropa) != elegido->DarHandle()) {
        (void)tropa->OrdenAtacar(elegido, opcionesOrden, 0);
    }
    return true;
}
