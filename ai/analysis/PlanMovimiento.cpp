/*
 * Keeps a bit matrix of the window cells covered by a list of troops, so a cell query costs one
 * bit read instead of a walk over the troops. Preparar must come first: it copies the ids and
 * sizes the matrix. Reconstruir then fills it from live positions, and Avanzar repeats that at the
 * refresh tick. Between rebuilds the answers reflect where the troops stood at the last one.
 */
#include "ai/analysis/PlanMovimiento.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/ConsultasTropa.h"
#include "troops/Tropa.h"

bool CPlanMovimiento::End() {
    const bool antes = activo;
    activo = false;
    return antes;
}

int CPlanTropasOcupadas::Preparar(CMundo* nuevoMundo, const CLista<int32_t>* handles,
                                  const TVentanaPlan& nuevaVentana) {
    Reiniciar();
    tropas.Vaciar();
    for (const auto* nodo = handles ? handles->DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        tropas.Anyadir(nodo->elemento);
    }
    mundo = nuevoMundo;
    ventana = nuevaVentana;
    // Tick 0 is due at once, so a plan that Init did not rebuild is filled by its first Avanzar.
    siguienteRefresco = 0;
    return ocupadas.Init(std::max(ventana.ancho, 0), std::max(ventana.fondo, 0));
}

// The new id blocks no cells until the next rebuild.
void CPlanTropasOcupadas::AnyadirTropa(int32_t id) {
    if (id >= 0) {
        tropas.Anyadir(id);
    }
}

int32_t CPlanTropasOcupadas::Reconstruir() {
    if (ocupadas.EsValida()) {
        ocupadas.Limpiar();
    }
    auto* nodo = tropas.DarCabeza();
    while (nodo) {
        // Taken first because QuitarNodo may remove the current node.
        auto* siguiente = nodo->siguiente;
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (!tropa) {
            tropas.QuitarNodo(nodo);
        } else {
            // A troop with no slots has an unbounded radius: it covers the whole window.
            const float alcance = std::min(DarRadioTropa(tropa) + DarMargen(),
                                           float(ventana.ancho + ventana.fondo));
            const TVector2D posicion = tropa->DarPosicion2D();
            // Rounded up: a reach of 1.2 gives 2, a square of 5 x 5 cells.
            MarcarTropa(posicion.x, posicion.z, int32_t(std::ceil(alcance)));
        }
        nodo = siguiente;
    }
    siguienteRefresco = ticks + periodo;
    return siguienteRefresco;
}

void CPlanTropasOcupadas::MarcarTropa(float x, float z, int32_t radio) {
    if (!ocupadas.EsValida()) {
        return;
    }
    // Window-relative: with x0 10, x 12.7 and radius 2, columns 0 to 4 are marked. A square wholly
    // outside leaves an empty range.
    const int32_t cx = int32_t(x) - ventana.x0;
    const int32_t cz = int32_t(z) - ventana.z0;
    const int32_t desdeX = std::max(cx - radio, 0);
    const int32_t hastaX = std::min(cx + radio, ventana.ancho - 1);
    const int32_t desdeZ = std::max(cz - radio, 0);
    const int32_t hastaZ = std::min(cz + radio, ventana.fondo - 1);
    for (int32_t j = desdeZ; j <= hastaZ; j++) {
        for (int32_t i = desdeX; i <= hastaX; i++) {
            ocupadas.Poner(i, j);
        }
    }
}

void CPlanTropasOcupadas::Avanzar() {
    // Tested before counting: after a rebuild at tick 0 with period 20, the 21st call rebuilds.
    if (ticks == siguienteRefresco) {
        static_cast<void>(Reconstruir());
    }
    CPlanMovimiento::Avanzar();
}

bool CPlanTropasOcupadas::AceptaCasilla(const TCelda& celda) const {
    // The window test comes first to keep the bit indices in range; without a valid matrix every
    // cell is refused.
    return ventana.Contiene(celda) && ocupadas.EsValida() &&
           !ocupadas.Leer(celda.x - ventana.x0, celda.z - ventana.z0);
}

int CPlanEvitarTropas::Init(CMundo* nuevoMundo, const CLista<int32_t>* handles,
                            const TVentanaPlan& nuevaVentana) {
    // Reset before the rebuild below, so a margin set after Init shows only from the next rebuild.
    margen = 0.0f;
    if (Preparar(nuevoMundo, handles, nuevaVentana) != 0) {
        return 1;
    }
    if (handles) {
        static_cast<void>(Reconstruir());
    }
    return 0;
}

int CPlanHuida::Init(CMundo* nuevoMundo, const CLista<int32_t>* handles,
                     const TVentanaPlan& nuevaVentana) {
    if (Preparar(nuevoMundo, handles, nuevaVentana) != 0) {
        return 1;
    }
    static_cast<void>(Reconstruir());
    return 0;
}
