/*
 * Holds the screen shapes of entities for picking, box selection and debug drawing. The Poner
 * methods go through Preparar, which creates a marker or refreshes the one whose handle the caller
 * kept; searches then skip whatever is hidden or invalidated. numPuntos decides the shape: at 0
 * the rectangle fields count, above 0 the outline does. The class owns the markers, so a handle
 * dies when its marker is removed or when Init or End clears the list.
 */
#include "interface/MarcadoresEntes.h"

#include <algorithm>

#include "base/Geometria.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/ResolverEnte.h"
#include "render/draw/RenderContext.h"

namespace {

constexpr uint32_t kColorSeleccionado = 0x55FF8855;
constexpr uint32_t kColorNormal = 0x55555555;
constexpr int32_t kMinPuntosPoligono = 3;

bool Vigente(const TMarcadorEnte& m) {
    return m.visible && m.valido;
}

// The point is cut to whole pixels, and the right and bottom edges are outside: with x 10 and
// ancho 5, 14.9 counts as 14 and is inside, 15.0 is not.
bool RectContiene(const TMarcadorEnte& m, float px, float py) {
    const auto x = int32_t(px);
    const auto y = int32_t(py);
    return m.x <= x && x < m.x + m.ancho && m.y <= y && y < m.y + m.alto;
}

bool PoligonoContiene(const TMarcadorEnte& m, float px, float py) {
    TVector2D puntos[TMarcadorEnte::kMaxPuntos];
    for (int32_t i = 0; i < m.numPuntos; i++) {
        puntos[i] = TVector2D{m.puntos[i][0], m.puntos[i][1]};
    }
    return PuntoEnPoligono2D(puntos, m.numPuntos, px, py);
}

// Overlap with touching edges left out.
bool Solapan(const TMarcadorEnte& m, float x0, float y0, float x1, float y1) {
    return float(m.x) < x1 && x0 < float(m.x + m.ancho) && float(m.y) < y1 &&
           y0 < float(m.y + m.alto);
}

}  // namespace

int32_t CMarcadoresEntes::Init(IModoJuegoInterfaz* nuevoModo) {
    // Starting again drops the old markers, so handles from before must not be passed in
    // afterwards.
    End();
    modo = nuevoModo;
    iniciado = true;
    return 0;
}

void CMarcadoresEntes::End() {
    marcadores.clear();
    modo = nullptr;
    iniciado = false;
}

TMarcadorEnte* CMarcadoresEntes::Preparar(int32_t tipo, int32_t id, bool visible, TMarcadorEnte* handle) {
    if (handle == nullptr) {
        // Each marker is its own allocation, so its address stays the same when the vector grows
        // or erases others, and callers can keep it as a handle.
        marcadores.push_back(std::make_unique<TMarcadorEnte>());
        handle = marcadores.back().get();
        // The entity is set only here; with an existing handle, tipo and id are ignored.
        handle->ref = TRefEnte{id, tipo};
    }
    handle->visible = visible;
    // Invalidar only clears this flag, so a marker left out of one frame comes back under the same
    // handle.
    handle->valido = true;
    return handle;
}

TMarcadorEnte* CMarcadoresEntes::PonerRectangulo(const TRectMarcador& rect, int32_t tipo, int32_t id,
                                             bool visible, TMarcadorEnte* handle) {
    TMarcadorEnte* marcador = Preparar(tipo, id, visible, handle);
    marcador->x = rect.x;
    marcador->y = rect.y;
    marcador->ancho = rect.ancho;
    marcador->alto = rect.alto;
    marcador->profundidad = rect.profundidad;
    marcador->numPuntos = 0;
    return marcador;
}

TMarcadorEnte* CMarcadoresEntes::PonerPoligono(const float (*puntos)[2], int32_t numPuntos,
                                           int32_t tipo, int32_t id, bool visible,
                                           TMarcadorEnte* handle, float profundidad) {
    if (puntos == nullptr || numPuntos < kMinPuntosPoligono) {
        // A null handle matches no marker, so nothing is removed then. Otherwise the marker is
        // freed, and the caller must replace its handle with the null answer.
        QuitarNodo(handle);
        return nullptr;
    }
    TMarcadorEnte* marcador = Preparar(tipo, id, visible, handle);
    // The cut keeps the copy below inside the fixed array, and also the copies in PoligonoContiene
    // and DibujarDepuracion, whose arrays have the same size.
    marcador->numPuntos = std::min(numPuntos, TMarcadorEnte::kMaxPuntos);
    marcador->profundidad = profundidad;
    for (int32_t i = 0; i < marcador->numPuntos; i++) {
        marcador->puntos[i][0] = puntos[i][0];
        marcador->puntos[i][1] = puntos[i][1];
    }
    return marcador;
}

void CMarcadoresEntes::Invalidar(TMarcadorEnte* handle) {
    if (handle != nullptr) handle->valido = false;
}

void CMarcadoresEntes::Quitar(int32_t id, int32_t tipo) {
    const TRefEnte buscada{id, tipo};
    auto it = std::find_if(marcadores.begin(), marcadores.end(),
                           [&](const auto& m) { return m->ref == buscada; });
    if (it != marcadores.end()) marcadores.erase(it);
}

TMarcadorEnte* CMarcadoresEntes::BuscarNodo(int32_t id, int32_t tipo) const {
    const TRefEnte buscada{id, tipo};
    for (const auto& m : marcadores) {
        if (m->ref == buscada) return m.get();
    }
    return nullptr;
}

void CMarcadoresEntes::QuitarNodo(TMarcadorEnte* handle) {
    // Compares addresses without reading through handle, so one that is not in the list changes
    // nothing.
    auto it = std::find_if(marcadores.begin(), marcadores.end(),
                           [&](const auto& m) { return m.get() == handle; });
    if (it != marcadores.end()) marcadores.erase(it);
}

// In a crowd the boxes of soldiers overlap: the first of the list under the point is often one
// behind the soldier the player sees and clicks, so the nearest one is answered.
TRefEnte CMarcadoresEntes::BuscarEnPunto(float x, float y) const {
    const TMarcadorEnte* hallado = nullptr;
    for (const auto& m : marcadores) {
        // A marker no nearer than the current hit is skipped before the shape test. With hits at
        // depths 8, 5 and 5 the first 5 wins, because an equal depth does not replace it.
        if (!Vigente(*m) || (hallado != nullptr && m->profundidad >= hallado->profundidad)) continue;
        const bool dentro = m->numPuntos > 0 ? PoligonoContiene(*m, x, y) : RectContiene(*m, x, y);
        if (dentro) hallado = m.get();
    }
    return hallado != nullptr ? hallado->ref : TRefEnte{-1, -1};
}

std::vector<TRefEnte> CMarcadoresEntes::BuscarEnRectangulo(float x0, float y0, float x1,
                                                           float y1) const {
    // Solapan expects the smaller corner first, so the corners are sorted to let a box be dragged
    // in any direction.
    const float izquierda = std::min(x0, x1);
    const float derecha = std::max(x0, x1);
    const float arriba = std::min(y0, y1);
    const float abajo = std::max(y0, y1);
    std::vector<TRefEnte> encontradas;
    for (const auto& m : marcadores) {
        if (Vigente(*m) && m->numPuntos == 0 && Solapan(*m, izquierda, arriba, derecha, abajo)) {
            encontradas.push_back(m->ref);
        }
    }
    return encontradas;
}

bool CMarcadoresEntes::EntidadSeleccionada(const TRefEnte& ref) const {
    return modo != nullptr && RefSeleccionadaEnMundo(modo->DarMundoJuego(), ref);
}

void CMarcadoresEntes::DibujarDepuracion(CRenderContext* contexto) const {
    if (contexto == nullptr) return;
    for (const auto& m : marcadores) {
        if (!Vigente(*m)) continue;
        // The selection is looked up in the world at drawing time, so markers hold no copy of it
        // that could go stale.
        const uint32_t color = EntidadSeleccionada(m->ref) ? kColorSeleccionado : kColorNormal;
        if (m->numPuntos > 0) {
            TPuntoPantalla puntos[TMarcadorEnte::kMaxPuntos];
            for (int32_t i = 0; i < m->numPuntos; i++) {
                puntos[i] = TPuntoPantalla{m->puntos[i][0], m->puntos[i][1]};
            }
            contexto->DibujarPoligono2D(m->numPuntos, puntos, color);
        } else {
            contexto->DibujarRectangulo(TPuntoPantalla{float(m->x), float(m->y)},
                                        TPuntoPantalla{float(m->x + m->ancho),
                                                       float(m->y + m->alto)},
                                        color, true);
        }
    }
}
