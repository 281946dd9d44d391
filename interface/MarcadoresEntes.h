#pragma once
// The on-screen markers of the soldiers, troops and structures drawn in this frame: a screen
// rectangle or an outline polygon tagged with the entity it belongs to. Picking asks which marker
// lies under a point, the box selection which rectangles lie in a box. The drawing code refreshes
// the markers each frame and invalidates those it did not draw.
#include <cstdint>
#include <memory>
#include <vector>

#include "interface/RefEnte.h"

class CRenderContext;
class IModoJuegoInterfaz;

// (TMarcador names the world's own map markers.)
struct TMarcadorEnte {
    static constexpr int32_t kMaxPuntos = 64;

    int32_t x = 0;
    int32_t y = 0;
    int32_t ancho = 0;
    int32_t alto = 0;
    // The outline, in screen pixels; no points for a rectangle marker.
    float puntos[kMaxPuntos][2] = {};
    int32_t numPuntos = 0;
    // How far in front of the eye the entity stands: of two markers under a point, the nearer
    // one is drawn over the other.
    float profundidad = 0.0f;
    bool visible = false;
    bool valido = false;
    TRefEnte ref;
};

// A screen rectangle, and the depth of what it marks.
struct TRectMarcador {
    int32_t x = 0;
    int32_t y = 0;
    int32_t ancho = 0;
    int32_t alto = 0;
    float profundidad = 0.0f;
};

class CMarcadoresEntes {
public:
    // The game whose selection the debug drawing shows (null: nothing is drawn selected). 0.
    int32_t Init(IModoJuegoInterfaz* modo);
    void End();

    // Refreshes the marker of the handle (null: a new one for the entity) with the rectangle and
    // makes it valid for this frame; the handle for the next frame.
    TMarcadorEnte* PonerRectangulo(const TRectMarcador& rect, int32_t tipo, int32_t id, bool visible,
                               TMarcadorEnte* handle);
    // The same with an outline: longer ones are cut to 64 points, and fewer than 3 points make
    // no marker (null answered, a marker of the handle removed).
    TMarcadorEnte* PonerPoligono(const float (*puntos)[2], int32_t numPuntos, int32_t tipo, int32_t id,
                             bool visible, TMarcadorEnte* handle, float profundidad = 0.0f);
    // The marker is not valid in this frame.
    static void Invalidar(TMarcadorEnte* handle);
    // Removes the first marker of the entity.
    void Quitar(int32_t id, int32_t tipo);
    void QuitarNodo(TMarcadorEnte* handle);
    // The first marker of the entity; null for none.
    TMarcadorEnte* BuscarNodo(int32_t id, int32_t tipo) const;
    // The entity of the topmost visible, valid marker holding the point: the nearest to the eye,
    // of equally near ones the first; {-1, -1} for none.
    TRefEnte BuscarEnPunto(float x, float y) const;
    // The entities of every visible, valid rectangle marker overlapping the box (corners in any
    // order); polygons are left out.
    std::vector<TRefEnte> BuscarEnRectangulo(float x0, float y0, float x1, float y1) const;
    // Every visible, valid marker, tinted when its entity is selected.
    void DibujarDepuracion(CRenderContext* contexto) const;

    int32_t DarNumMarcadores() const { return int32_t(marcadores.size()); }
    const TMarcadorEnte* DarMarcador(int32_t indice) const { return marcadores[indice].get(); }

private:
    TMarcadorEnte* Preparar(int32_t tipo, int32_t id, bool visible, TMarcadorEnte* handle);
    bool EntidadSeleccionada(const TRefEnte& ref) const;

    bool iniciado = false;
    IModoJuegoInterfaz* modo = nullptr;
    std::vector<std::unique_ptr<TMarcadorEnte>> marcadores;
};
