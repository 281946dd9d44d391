#include "movement/bodies/CuerpoJinete.h"

#include "base/Vector3.h"

namespace {

// A rider's effects sit on its horse: a little behind and above its position.
constexpr float kEfectoJineteAtras = -0.15f;
constexpr float kEfectoJineteAlto = 0.3f;

}  // namespace

void CCuerpoJinete::PonerReposo() {
    if (estado == ESTADO_CUERPO_GOLPE_CARGA || RefusaCicloDesenfundando(ESTADO_CUERPO_REPOSO)) {
        return;
    }
    Ciclo(ESTADO_CUERPO_REPOSO,
          {TPatronAnimacion::reposo, ANIM_REPOSO, {.aleatorio = true, .mezclar = true}});
}

void CCuerpoJinete::PonerAndar() {
    if (estado != ESTADO_CUERPO_FRENAR && !RefusaCicloDesenfundando(ESTADO_CUERPO_ANDAR)) {
        AndarMontado();
    }
}

void CCuerpoJinete::Golpear() {
    if (estado != ESTADO_CUERPO_ATACAR && estado != ESTADO_CUERPO_GOLPE_CARGA) {
        PedirGesto(ESTADO_CUERPO_ATACAR);
    }
}

void CCuerpoJinete::ColocarEfecto(const TManejadorEfecto& efecto) {
    ColocarEfectoDesplazado(efecto, CrearVector3(kEfectoJineteAtras, kEfectoJineteAlto, 0.0f));
}

// Other pending gestures wait for their own requests.
bool CCuerpoJinete::ComprobarFinEspera() {
    return TrasFinEspera([&] {
        (void)(IniciarGolpe() || IniciarFrenado());
    });
}

// Only the states up to braking are the rider's own to end.
bool CCuerpoJinete::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] {
        if (estado <= ESTADO_CUERPO_FRENAR) {
            (void)(IniciarDesenfundado() || SeguirCiclo() || TerminarEnfundado() ||
                   TerminarDesenfundado({}, {}) || TerminarMuerte() || TerminarFrenado());
        }
    });
}
