// The troop's debug view: where its formation, route, regions and special soldiers are.
#include <cmath>
#include <cstdio>

#include "base/Cuaternion.h"
#include "map/Camino.h"
#include "map/IRenderContext.h"
#include "map/SegmentoMuralla.h"
#include "map/TramoRuta.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/IconosTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// DibujarRuta alternates between these two, so neighbouring sections of a route stay
// distinguishable.
constexpr uint32_t kColoresTramo[2] = {0xFF00FFFF, 0xFFFF0000};
constexpr float kRadioTropa = 0.5f;
constexpr float kRadioPuesto = 0.2f;
constexpr float kBrazoCruz = 0.125f;
// Grey rings a little inside the explorer's sight radius.
constexpr float kPasoExploracion = 0.1f;

// The projected pixel is discarded; only whether the projection succeeded matters to the callers.
bool EnVista(IRenderContext* contexto, const TVector3& punto) {
    TPuntoPantalla pantalla;
    return contexto->ProyectarPunto(punto, &pantalla);
}

}  // namespace

// The height is the troop's own current y, not the terrain's under the point, so everything placed
// through here lies in one flat plane at the troop's level.
TVector3 CDepuracionTropa::EnSuelo(const TVector2D& punto) const {
    return CrearVector3(punto.x, posicion.y, punto.z);
}

void CDepuracionTropa::DibujarDepuracion(IRenderContext* contexto) const {
    // The helpers below use contexto and tropa without checking them again, so this test has to
    // come first. Visibility is judged at the interpolated drawn position, while the shapes are
    // laid out from the current tick's position. When that one point is out of view the whole
    // debug view is skipped, including regions or route sections that reach elsewhere.
    if (!contexto || !tropa || !EnVista(contexto, posicionDibujo)) {
        return;
    }
    contexto->DibujarCirculo3D(posicion, kRadioTropa, TCuaternion{}, COLOR_DEPURACION_BLANCO);
    DibujarFormacion(contexto);
    const float angulo = tropa->DarAngulo();
    // The heading is measured from +z towards +x: angle 0 ends the line at z + 1, a quarter turn
    // ends it at x + 1. The line is one unit long.
    const TVector3 delante =
        CrearVector3(posicion.x + std::sin(angulo), posicion.y, posicion.z + std::cos(angulo));
    contexto->DibujarLinea3D(posicion, delante, COLOR_RUMBO);
    DibujarRegiones(contexto);
    const float* esquinas = tropa->DarEsquinas();
    // The corners are a flat array of x, z pairs, corner i at 2i and 2i + 1, so eight floats are
    // read. The modulo joins corner 3 back to corner 0 and closes the outline.
    for (int i = 0; i < 4; i++) {
        const int j = (i + 1) % 4;
        contexto->DibujarLinea3D(EnSuelo(CrearVector2D(esquinas[2 * i], esquinas[2 * i + 1])),
                                 EnSuelo(CrearVector2D(esquinas[2 * j], esquinas[2 * j + 1])),
                                 COLOR_DEPURACION_BLANCO);
    }
    DibujarEspeciales(contexto);
    DibujarRuta(contexto);
    DibujarContadores(contexto);
    DibujarExploracion(contexto);
}

// A circle on every slot, coloured by the row's wall joint, and a cross where the slot sits in
// the troop's own frame.
void CDepuracionTropa::DibujarFormacion(IRenderContext* contexto) const {
    const float angulo = tropa->DarAngulo();
    const TVector2D referencia = tropa->DarPosicion2D();
    // Two half diagonals turned with the troop. Each stroke runs from centre plus arm to centre
    // minus arm, so it is about 0.35 long.
    const TVector2D brazos[2] = {CrearVector2D(kBrazoCruz, kBrazoCruz).Rotar(angulo),
                                 CrearVector2D(kBrazoCruz, -kBrazoCruz).Rotar(angulo)};
    for (int32_t f = 0; f < tropa->DarNumFilas(); f++) {
        const CFilaFormacion* fila = tropa->DarFila(f);
        const CSegmentoMuralla* union_ = fila->DarUnionMuralla();
        // A row without a joint is white; a joint of type 1 takes the corner colour and every
        // other type the straight one.
        const uint32_t color = !union_            ? COLOR_DEPURACION_BLANCO
                               : union_->tipo == 1 ? COLOR_UNION_ESQUINA
                                                   : COLOR_UNION_RECTA;
        for (int32_t c = 0; c < fila->DarNumPosiciones(); c++) {
            const TVector3 puesto = EnSuelo(tropa->DarPosicionFormacion(f, c, false));
            // Only the circle is tested against the view; the cross below is drawn regardless.
            if (EnVista(contexto, puesto)) {
                contexto->DibujarCirculo3D(puesto, kRadioPuesto, TCuaternion{}, color);
            }
            // The slot's offset is in the troop's frame, so it is rotated by the heading before
            // the troop's position is added. A gap between cross and circle shows where the two
            // ways of placing the slot differ.
            const TVector2D centro =
                referencia.Sumar(tropa->DarPosicionRelativa(f, c).Rotar(angulo));
            for (const TVector2D& brazo : brazos) {
                contexto->DibujarLinea3D(EnSuelo(centro.Sumar(brazo)),
                                         EnSuelo(centro.Diferencia(brazo)), color);
            }
        }
    }
}

// The regions the troop's path still crosses, each with its reach and a line to the troop.
void CDepuracionTropa::DibujarRegiones(IRenderContext* contexto) const {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const CCamino* camino = movimiento ? movimiento->DarCamino() : nullptr;
    // A troop without movement, without a path or with an invalid path has no regions to show.
    if (!camino || !camino->EsValido()) {
        return;
    }
    for (const CListaRegiones::TNodo* nodo = camino->DarRegiones().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const TNodoRegion* region = nodo->elemento;
        const float x0 = static_cast<float>(region->x0);
        const float x1 = static_cast<float>(region->x1);
        // The region's y axis is the world's z. The centre and radius come out the same whichever
        // bound is taken first; only the direction in which the outline is walked depends on it.
        const float z0 = static_cast<float>(region->y1);
        const float z1 = static_cast<float>(region->y0);
        const TVector3 centro = EnSuelo(CrearVector2D((x0 + x1) * 0.5f, (z0 + z1) * 0.5f));
        // Half the diagonal, so the circle passes through the rectangle's corners: a region 6 by 8
        // gets a radius of 5.
        const float radio = std::hypot(x1 - x0, z1 - z0) * 0.5f;
        contexto->DibujarCirculo3D(centro, radio, TCuaternion{}, COLOR_REGION);
        const TVector3 contorno[4] = {
            EnSuelo(CrearVector2D(x0, z0)), EnSuelo(CrearVector2D(x1, z0)),
            EnSuelo(CrearVector2D(x1, z1)), EnSuelo(CrearVector2D(x0, z1))};
        for (int i = 0; i < 4; i++) {
            contexto->DibujarLinea3D(contorno[i], contorno[(i + 1) % 4], COLOR_REGION);
        }
        contexto->DibujarLinea3D(centro, posicion, COLOR_LINEA_REGION);
    }
}

// Lines to the centurion that binds the troop and to the medic that heals it.
void CDepuracionTropa::DibujarEspeciales(IRenderContext* contexto) const {
    // Each id counts only while its flag is set on the troop, so an id without its flag is never
    // looked up. A soldier that can no longer be found draws no line.
    const struct {
        uint32_t flag;
        int32_t id;
        uint32_t color;
    } especiales[] = {
        {FLAG_TROPA_CON_CENTURION, tropa->DarIdUnidadVinculada(), COLOR_LINEA_CENTURION},
        {FLAG_TROPA_CON_MEDICO, tropa->DarIdFuenteRegeneracion(), COLOR_LINEA_MEDICO},
    };
    for (const auto& especial : especiales) {
        const CUnidad* unidad =
            (tropa->DarFlags() & especial.flag) != 0 ? BuscarUnidad(especial.id) : nullptr;
        if (unidad) {
            contexto->DibujarLinea3D(posicion, unidad->DarPosicion3D(), especial.color);
        }
    }
}

void CDepuracionTropa::DibujarRuta(IRenderContext* contexto) const {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    if (!movimiento) {
        return;
    }
    // Flipped between 0 and 1 in the loop's step, once per section whatever its type.
    int color = 0;
    for (const TNodoTramo* nodo = movimiento->DarTramos().DarCabeza(); nodo;
         nodo = nodo->siguiente, color = 1 - color) {
        const TTramoRuta* tramo = nodo->elemento;
        if (tramo->nTipo == TRAMO_GIRO) {
            // A turn is shown as the full circle it follows, not just the arc travelled. The
            // radius is the distance from its start to its centre: start (4, 3) and centre (1, -1)
            // give 5.
            const TVector2D radio = tramo->vInicio.Diferencia(tramo->vCentro);
            contexto->DibujarCirculo3D(EnSuelo(tramo->vCentro), radio.Modulo(), TCuaternion{},
                                       kColoresTramo[color]);
        } else {
            contexto->DibujarLinea3D(EnSuelo(tramo->vInicio), EnSuelo(tramo->vFin),
                                     kColoresTramo[color]);
        }
    }
}

void CDepuracionTropa::DibujarContadores(IRenderContext* contexto) const {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // The counters print at fixed screen rows, so limiting them to selected troops keeps others
    // from writing over the same place.
    if (!tropa->EstaSeleccionada() || !movimiento) {
        return;
    }
    const TContadoresCamino& contadores = movimiento->DarContadores();
    const struct {
        const char* formato;
        int32_t valor;
    } lineas[] = {{"Caminos Visitados     %d", contadores.visitados},
                  {"Maximo por visitar    %d", contadores.maximoPorVisitar},
                  {"Total abiertos        %d", contadores.abiertos}};
    int32_t fila = kFilaContadoresCamino;
    for (const auto& linea : lineas) {
        // Each label takes 22 characters and an int32_t at most 11, so the text fits with room for
        // the terminator. A longer label must still respect this size, or snprintf cuts it.
        char texto[64];
        std::snprintf(texto, sizeof texto, linea.formato, linea.valor);
        contexto->ImprimirTexto(0, fila, COLOR_DEPURACION_BLANCO, texto);
        // The three lines land on rows 400, 410 and 420.
        fila += 10;
    }
}

void CDepuracionTropa::DibujarExploracion(IRenderContext* contexto) const {
    // Only a troop exploring by itself shows its rings.
    if ((tropa->DarFlags() & FLAG_TROPA_EXPLORANDO) == 0) {
        return;
    }
    const float radio = tropa->DarRadioVision();
    // Three circles, each 0.1 further in: a sight radius of 12 gives 12, 11.9 and 11.8.
    for (int i = 0; i < 3; i++) {
        contexto->DibujarCirculo3D(posicion, radio - kPasoExploracion * static_cast<float>(i),
                                   TCuaternion{}, COLOR_EXPLORACION);
    }
}
