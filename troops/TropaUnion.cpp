// The troop's part in joining troops, in its familiar's return and in leaving carriers.
#include <new>

#include "combat/actions/AccionSoltarFamiliar.h"
#include "combat/actions/AccionUnirTropas.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefUnidad.h"
#include "structures/Ocupacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

// With no current action, or one of another kind, the cast gives null and the answer is false; an
// idGuia of -1 accepts a union under whichever guide troop.
bool CTropa::EstaEnUnion(int32_t idGuia) const {
    const auto* union_ = dynamic_cast<const CAccionUnirTropas*>(control.DarAccion());
    return union_ && (idGuia == -1 || union_->DarIdTropaGuia() == idGuia);
}

int32_t CTropa::ContarUnidadesEnContenedor() const {
    return ContarUnidadesQue([](const CUnidad* unidad) {
        return unidad->DarIdTropaObjetivo() != -1 || unidad->DarIdEstructuraObjetivo() != -1;
    });
}

// The troop has to leave unless it is already doing so or its carrier is a troop coupling to a
// tower; a container with no owning troop does not hold it back.
bool CTropa::DebeSalirDeContenedor() const {
    const COcupacion* contenedor = DarContenedorObjetivo();
    if (!contenedor || control.DarTipoAccion() == ACCION_SALIR_CONTENEDOR) {
        return false;
    }
    const CTropa* portadora = contenedor->DarDuenyaTropa();
    return !portadora || portadora->DarControl().DarTipoAccion() != ACCION_ACOPLAR_TORRE;
}

void CTropa::IgualarTropasVinculadas() {
    CMundo* mundo = DarMundo();
    if (!mundo || !tipo) {
        return;
    }
    for (auto* nodo = tropasVinculadas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nodo->elemento);
        CTropa* vinculada = ente ? ente->ComoTropa() : nullptr;
        if (!vinculada) {
            continue;
        }
        // Tops the linked troop up with soldiers of this troop's type: with 20 here and 15 there,
        // five are made. A linked troop that is already larger keeps its extra soldiers.
        while (vinculada->DarUnidades().DarNumElementos() < unidades.DarNumElementos()) {
            auto* unidad = new (std::nothrow) CUnidad;
            if (!unidad) {
                break;
            }
            if (unidad->Init(tipo->tipo, vinculada->DarPosicion3D(), vinculada->DarAngulo(),
                             mundo) != 0 ||
                !vinculada->AnyadirUnidad(unidad)) {
                // Until AnyadirUnidad succeeds the soldier belongs to this loop, so a failure
                // frees it here, and the break prevents endless retries.
                delete unidad;
                break;
            }
        }
        vinculada->DarControl().PonerFormacion(vinculada->DarFormacion(), false);
        vinculada->DarControl().Formar(false);
    }
}

void CTropa::OrdenVolverAmo(const TVector2D& /*punto*/) {
    if (control.DarTipoAccion() == ACCION_ABANDONAR_MAPA) {
        return;
    }
    control.AnularOrden();
    auto* vuelta = new (std::nothrow) CAccionSoltarFamiliar;
    if (!vuelta) {
        return;
    }
    if (vuelta->Iniciar(this) != 0) {
        delete vuelta;
        return;
    }
    control.PonerAccion(vuelta);
    // Raised last, so a failed allocation or start leaves the troop unmarked, although its earlier
    // order is already cancelled by then.
    flags |= FLAG_TROPA_VOLVIENDO_AMO;
}
