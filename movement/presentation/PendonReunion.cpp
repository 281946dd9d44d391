/*
 * Shows the rally banner of a structure: a model standing in the world and a line to it from the
 * structure's edge. The banner's record is owned here, while its model belongs to the visual scene
 * and is reached by id, so both must be released together. Init has to come before a banner is
 * placed, since the scene is found through the world it stores. Two time counters drive the
 * animation: ActualizarTick moves the target on by one tick, and ActualizarFrame advances part of
 * the way towards it.
 */
#include "movement/presentation/PendonReunion.h"

#include <cmath>
#include <new>

#include "defs/DefEstructura.h"
#include "map/IRenderContext.h"
#include "movement/bodies/Cuerpo.h"
#include "movement/presentation/IObjetos3D.h"
#include "structures/Estructura.h"
#include "world/IEscenarioVisual.h"
#include "world/IInterfazJuego.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"

namespace {

// The line leaves the go-around box or circle this far outside it.
constexpr float kMargenSalida = 0.25f;
// Below this length a direction counts as zero, which avoids dividing by it.
constexpr float kLongitudMinima = 0.000001f;

// Measures in screen pixels around the projected point, the limit included, so the area to hit
// stays the same size at any distance. Without a context or a projection nothing is hit.
bool DentroDeRadio(const TVector3& punto, float x, float y, IRenderContext* contexto) {
    TPuntoPantalla pantalla;
    if (!contexto || !contexto->ProyectarPunto(punto, &pantalla)) {
        return false;
    }
    const float dx = pantalla.x - x;
    const float dy = pantalla.y - y;
    return dx * dx + dy * dy <= kRadioPendon * kRadioPendon;
}

}  // namespace

CPendonReunion::~CPendonReunion() {
    End();
}

// End runs first, while pMundo still names the world that holds the old banner's model. If
// registration fails, its code is returned and the old structure and world stay set, but the old
// banner is gone.
int CPendonReunion::Init(IObjetos3D* tabla, CMundo* mundo, CEstructura* estructura) {
    End();
    const int resultado = Registrar(tabla, ELEMENTO_PENDON_REUNION);
    if (resultado != 0) {
        return resultado;
    }
    pEstructura = estructura;
    pMundo = mundo;
    nTiempoObjetivo = 0;
    nTiempoAlcanzado = 0;
    return 0;
}

void CPendonReunion::End() {
    // Also when unregistered: a banner placed in a visual world without a table is still owned.
    QuitarPendon();
    CElementoVisual::Quitar();
}

IEscenarioVisual* CPendonReunion::DarEscenario() const {
    return pMundo ? pMundo->DarEscenarioVisual() : nullptr;
}

// Looked up by id on each call and null without a world, a scene or a banner, so callers test it
// before use.
IObjetoGrafico* CPendonReunion::DarModelo() const {
    IEscenarioVisual* escenario = DarEscenario();
    return escenario && pPendon ? escenario->DarObjetoGrafico(pPendon->idModelo) : nullptr;
}

// Replaces any banner already placed. If the model or the record cannot be made, the structure is
// left with no banner.
void CPendonReunion::PonerPendon(const TVector3& punto, int32_t clave) {
    QuitarPendon();
    IEscenarioVisual* escenario = DarEscenario();
    const int32_t idModelo =
        escenario ? escenario->CrearObjetoGrafico(kCarpetaModelos, kModeloPendon) : -1;
    IObjetoGrafico* modelo = idModelo != -1 ? escenario->DarObjetoGrafico(idModelo) : nullptr;
    pPendon = modelo ? new (std::nothrow) TPendon : nullptr;
    if (!pPendon) {
        // The model was created but has no record to hold its id, so it is given back here;
        // otherwise nothing could destroy it later.
        if (idModelo != -1) {
            escenario->DestruirObjetoGrafico(idModelo);
        }
        return;
    }
    pPendon->posicion = punto;
    pPendon->idMuralla = clave;
    pPendon->idModelo = idModelo;
    // Must match the object set on the model below, because PonerMalla skips the change when the
    // numbers agree.
    pPendon->malla = 0;
    modelo->PonerTransformacion(TCuaternion{}, punto);
    modelo->PonerObjeto(0);
    modelo->PonerAnimacion(0, 0, true, 1.0f);
}

// The model goes first, as its id is in the record. Clearing the pointer lets End run again from
// Init or the destructor without effect.
void CPendonReunion::QuitarPendon() {
    if (!pPendon) {
        return;
    }
    if (IEscenarioVisual* escenario = DarEscenario()) {
        escenario->DestruirObjetoGrafico(pPendon->idModelo);
    }
    delete pPendon;
    pPendon = nullptr;
}

bool CPendonReunion::EstructuraSeleccionada() const {
    return pEstructura && (pEstructura->DarPresentacion() & kPresentacionResaltada) != 0;
}

bool CPendonReunion::EstaBajoPunto(float x, float y, IRenderContext* contexto) {
    return pPendon && DentroDeRadio(pPendon->posicion, x, y, contexto);
}

void CPendonReunion::DibujarMundo(IRenderContext* /*contexto*/) {
    IObjetoGrafico* modelo = DarModelo();
    const IInterfazJuego* interfaz = DarInterfazDe(pMundo);
    const bool shift = interfaz && interfaz->ShiftPulsado();
    // The banner shows while Shift is held or its structure is highlighted. Otherwise the model is
    // hidden and no line is drawn.
    if (!pPendon || (!shift && !EstructuraSeleccionada())) {
        if (modelo && modelo->EstaVisible()) {
            modelo->PonerVisible(false);
        }
        return;
    }
    const TVector3 puntos[2] = {DarPuntoSalida(), pPendon->posicion};
    // The scene is used without a test because a banner exists only if a scene created its model.
    DarEscenario()->DibujarLineaRuta(puntos, 2, false, false);
    if (modelo) {
        modelo->PonerVisible(true);
    }
}

// Turns the direction into the box's own axes, treats it as a point one unit from the centre,
// pushes it out to the nearer side and turns it back. The other coordinate is kept.
TVector2D CPendonReunion::SalidaRectangulo(const TVector2D& centro, const TVector2D& direccion,
                                           float anchoX, float anchoY) const {
    const float ex = anchoX + kMargenSalida;
    const float ez = anchoY + kMargenSalida;
    const float t = pEstructura->DarAngulo();
    const float lx = direccion.x * std::cos(-t) - direccion.z * std::sin(-t);
    const float lz = direccion.x * std::sin(-t) + direccion.z * std::cos(-t);
    TVector2D local;
    // The side with the smaller gap wins. With widths 2 and 1, no turn and direction (0.8, 0.6),
    // the gaps are 2.25 - 0.8 = 1.45 and 1.25 - 0.6 = 0.65, so the point leaves by z at (0.8,
    // 1.25).
    if (ez - std::fabs(lz) > ex - std::fabs(lx)) {
        local = CrearVector2D(lx > 0.0f ? ex : -ex, lz);
    } else {
        local = CrearVector2D(lx, lz > 0.0f ? ez : -ez);
    }
    return CrearVector2D(centro.x + local.x * std::cos(t) - local.z * std::sin(t),
                         centro.z + local.x * std::sin(t) + local.z * std::cos(t));
}

// Finds where the line starts, by the structure's shape: a box if both widths are set, a circle if
// there is just a radius, and otherwise the structure's own position, which also serves when there
// is no banner or definition.
TVector3 CPendonReunion::DarPuntoSalida() const {
    const TDefEstructura* definicion = pEstructura ? pEstructura->DarDefEstructura() : nullptr;
    if (!definicion || !pPendon) {
        return pEstructura ? pEstructura->DarPosicion3D() : TVector3{};
    }
    const TVector2D centro = pEstructura->DarCentro();
    TVector2D u = CrearVector2D(pPendon->posicion.x - centro.x, pPendon->posicion.z - centro.z);
    const float longitud = u.Modulo();
    u = longitud < kLongitudMinima ? CrearVector2D(0.0f, 0.0f) : u.Escalar(1.0f / longitud);
    TVector2D punto;
    if (definicion->anchoRodeoX != 0.0f && definicion->anchoRodeoY != 0.0f) {
        punto = SalidaRectangulo(centro, u, definicion->anchoRodeoX, definicion->anchoRodeoY);
    } else if (definicion->anchoRodeo == 0.0f) {
        return pEstructura->DarPosicion3D();
    } else {
        // With a radius of 3 and the banner straight along x, the line starts 3.25 from the
        // centre.
        punto = centro.Sumar(u.Escalar(definicion->anchoRodeo + kMargenSalida));
    }
    // The line starts at ground height, or at 0 without a world.
    const float altura = pMundo ? pMundo->DarAlturasTerreno().DarAltura(punto.x, punto.z) : 0.0f;
    return CrearVector3(punto.x, altura, punto.z);
}

// The early return matters: ActualizarFrame calls this every frame while the structure is
// selected, and setting the same mesh again would keep restarting the animation. The caller must
// make sure a banner exists.
void CPendonReunion::PonerMalla(int32_t malla) {
    if (pPendon->malla == malla) {
        return;
    }
    pPendon->malla = malla;
    if (IObjetoGrafico* modelo = DarModelo()) {
        modelo->PonerObjeto(malla);
        modelo->PonerAnimacion(0, 0, true, 1.0f);
    }
}

void CPendonReunion::ActualizarFrame(IRenderContext* contexto, float fraccion) {
    int32_t avance = 0;
    if (nTiempoAlcanzado != nTiempoObjetivo) {
        // Moves to the point between the previous tick and the target that fraccion gives. If a
        // tick were 100 ms, a target of 100 with 0 reached and a fraction of 0.25 would advance
        // 25. The time reached moves on even without a banner.
        avance = static_cast<int32_t>(static_cast<float>(nTiempoObjetivo - kMilisegundosTick) +
                                      fraccion * static_cast<float>(kMilisegundosTick) -
                                      static_cast<float>(nTiempoAlcanzado));
        nTiempoAlcanzado += avance;
    }
    if (!pPendon) {
        return;
    }
    // The mesh follows the mouse only while the structure is selected; after that the last one
    // stays.
    if (EstructuraSeleccionada()) {
        const IInterfazJuego* interfaz = DarInterfazDe(pMundo);
        const TPuntoRaton raton = interfaz ? interfaz->DarRaton() : TPuntoRaton{};
        const bool bajo = DentroDeRadio(pPendon->posicion, static_cast<float>(raton.x),
                                        static_cast<float>(raton.y), contexto);
        PonerMalla(bajo ? 1 : 0);
    }
    if (IObjetoGrafico* modelo = DarModelo()) {
        modelo->ActualizarAnimacion(static_cast<uint32_t>(avance));
    }
}

// Plays whatever the frames left of the current tick, then sets the next target. Continuing the
// example of 100 ms, 25 reached out of 100 gives 75 more and a new target of 200.
void CPendonReunion::ActualizarTick() {
    const int32_t avance =
        nTiempoObjetivo > nTiempoAlcanzado ? nTiempoObjetivo - nTiempoAlcanzado : 0;
    nTiempoAlcanzado = nTiempoObjetivo;
    nTiempoObjetivo += kMilisegundosTick;
    if (IObjetoGrafico* modelo = DarModelo()) {
        modelo->ActualizarAnimacion(static_cast<uint32_t>(avance));
    }
}
