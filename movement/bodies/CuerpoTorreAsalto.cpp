#include "movement/bodies/CuerpoTorreAsalto.h"

#include "movement/bodies/CuerpoAriete.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// The tower's fire: larger and smokier than a soldier's, and at whatever intensity it burns.
constexpr TParametrosEfecto kFuegoTorre{{0.18f, 0.8f, 8.0f, 0.6f, 0.8f, 0.5f, 0.0f, 1.0f, 1.0f},
                                        9};
constexpr TParametrosEfecto kHumoFuegoTorre{{0.3f, 0.13f, 1.0f, 0.8f, 0.0f, 1.0f, 1.0f}, 7};

}  // namespace

// Standing, the tower plays nothing; its ramp always finishes moving.
void CCuerpoTorreAsalto::PonerReposo() {
    if (estado == ESTADO_CUERPO_MORIR || estado == ESTADO_CUERPO_BAJAR_RAMPA ||
        estado == ESTADO_CUERPO_SUBIR_RAMPA) {
        return;
    }
    PrepararEstado(ESTADO_CUERPO_REPOSO);
    Reproducir(-1, false, false, false, false);
    estado = ESTADO_CUERPO_REPOSO;
}

void CCuerpoTorreAsalto::Girar(const TGesto& gesto) {
    if (estado != ESTADO_CUERPO_MORIR) {
        Iniciar(gesto);
        estado = ESTADO_CUERPO_GIRAR;
    }
}

void CCuerpoTorreAsalto::GirarDerecha() {
    Girar(CCuerpoAriete::kGiroDerecha);
}

void CCuerpoTorreAsalto::GirarIzquierda() {
    Girar(CCuerpoAriete::kGiroIzquierda);
}

bool CCuerpoTorreAsalto::CrearFuego() {
    return CrearFuegoCon(DarPosicionAnterior(), kFuegoTorre, kHumoFuegoTorre, false);
}

// The ramp's ends open and close the carrier's bridge; the raised ramp lets the troop form.
bool CCuerpoTorreAsalto::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] {
        CTropa* tropa = DarUnidad() ? DarUnidad()->DarTropa() : nullptr;
        COcupacionTorreAsalto* contenedor = tropa ? tropa->DarOcupacion() : nullptr;
        if (estado == ESTADO_CUERPO_BAJAR_RAMPA && contenedor) {
            contenedor->PonerPuenteAbierto(true);
        } else if (estado == ESTADO_CUERPO_SUBIR_RAMPA && contenedor) {
            contenedor->PonerPuenteAbierto(false);
            tropa->DarControl().Formar(false);
        }
        (void)TerminarMuerte();
    });
}
