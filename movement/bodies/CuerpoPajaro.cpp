/*
 * Sets the climbing and gliding poses and, when critter debugging is on, draws the bird's target,
 * velocity and guide vector from its flying movement.
 */
#include "movement/bodies/CuerpoPajaro.h"

#include "movement/MovimientoCritterVolador.h"
#include "movement/bodies/DepuracionCritter.h"
#include "troops/Unidad.h"

namespace {

constexpr uint32_t kColorObjetivo = 0xFFFF0000u;
constexpr uint32_t kColorVelocidad = 0xFF00FF00u;
constexpr uint32_t kColorGuia = 0xFF0000FFu;
// Heights of the target's two marks, and how long the flight vectors are drawn.
constexpr float kAlturaMarcaAlta = 4.0f;
constexpr float kAlturaMarcaBaja = 3.0f;
constexpr float kEscalaVector = 10.0f;

}  // namespace

// The pose is asked every tick in flight: it starts only when it changes.
void CCuerpoPajaro::Despegar() {
    // Without this test, repeated requests would start the pose again each time and the wing beat
    // would not get past its beginning.
    if (DarEstado() != ESTADO_CUERPO_DESPEGAR) {
        Postura(ESTADO_CUERPO_DESPEGAR,
                {TPatronAnimacion::despegue, ANIM_DESPEGAR, {.bucle = true}});
    }
}

void CCuerpoPajaro::Volar() {
    if (DarEstado() != ESTADO_CUERPO_VOLAR) {
        Postura(ESTADO_CUERPO_VOLAR, {TPatronAnimacion::vuelo, ANIM_VOLAR});
    }
}

void CCuerpoPajaro::DibujarDepuracion(IRenderContext* contexto) const {
    const CUnidad* pajaro = DarUnidad();
    if (!contexto || !DepuracionCrittersActiva(pajaro)) {
        return;
    }
    // A bird moved by any other kind of movement has no flight data, so the cast gives null and
    // nothing is drawn.
    const auto* vuelo = dynamic_cast<const CMovimientoCritterVolador*>(pajaro->DarMovimientoBase());
    if (!vuelo) {
        return;
    }
    const TVector3& objetivo = vuelo->DarObjetivo();
    // The ground point takes x and z; height is passed apart. Both marks stand over the same
    // point, at 4 and 3.
    const TVector2D suelo = CrearVector2D(objetivo.x, objetivo.z);
    MarcaCritter(contexto, suelo, kAlturaMarcaAlta, kColorObjetivo);
    MarcaCritter(contexto, suelo, kAlturaMarcaBaja, kColorObjetivo);
    const TVector3& p = pajaro->DarPosicion3D();
    const TVector2D aqui = CrearVector2D(p.x, p.z);
    const TVector3& v = vuelo->DarVelocidadVuelo();
    const TVector3& s = vuelo->DarGuia();
    // A bird at (5, 3, 8) with velocity (0.2, 0.1, 0) gets a line from there to (7, 4, 8), ten
    // times the vector.
    LineaCritter(contexto, aqui, p.y, aqui.Sumar(CrearVector2D(v.x, v.z).Escalar(kEscalaVector)),
                 p.y + v.y * kEscalaVector, kColorVelocidad);
    LineaCritter(contexto, aqui, p.y, aqui.Sumar(CrearVector2D(s.x, s.z).Escalar(kEscalaVector)),
                 p.y + s.y * kEscalaVector, kColorGuia);
}
