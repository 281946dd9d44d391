/*
 * Builds and drives foam along a polyline, with a pair of CMallaOla strips for each two
 * neighbouring points. Actualizar advances the pulse once per tick; per frame, Interpolar places
 * the vertices, ProbarVista culls and lights them, and Dibujar draws them. That order matters,
 * because Interpolar resets the vertex colours that lighting writes, and the boxes use the
 * position it computed. The visible flag set by ProbarVista gates ticking, interpolation and
 * drawing.
 */
#include "engine3d/water/LineaEspuma.h"

#include <cmath>

#include "render/AleatorioPresentacion.h"
#include "render/draw/RenderContext.h"

namespace {

constexpr float kCuartoVuelta = 1.5707963f;
constexpr float kVuelta = 6.2831853f;
constexpr uint32_t kRojo = 0xFFFF0000u;
constexpr float kAnchoInferior = 0.6f;
constexpr float kAnchoSuperior = 1.08f;

// A foam layer: a 2 x 8 strip lying still at the segment's place.
int IniciarCapa(CMallaOla* capa, COlas* propietario, const TSegmentoEspuma& segmento,
                float ancho, float largo, float rumbo, const TVentanaTextura& ventana,
                bool espejo) {
    const int resultado = capa->Init(propietario, 2, 8, ancho, largo, rumbo, ventana, espejo);
    capa->PonerAlfa(1.0f);
    capa->PonerSiguientePosicion(segmento.posicion);
    return resultado;
}

}  // namespace

int CLineaEspuma::Init(COlas* propietario, const std::vector<TVector3>& nuevos,
                       int32_t nuevaTextura) {
    segmentos.clear();
    if (nuevos.size() < 2) return 1;
    puntos = nuevos;
    textura = nuevaTextura;
    for (size_t i = 1; i < puntos.size(); i++) {
        const TVector3& b0 = puntos[i - 1];
        const TVector3& b1 = puntos[i];
        TSegmentoEspuma segmento;
        // The foam lies beside the line, turned a quarter from it.
        const float rumbo = std::atan2(b1.z - b0.z, b1.x - b0.x) + kCuartoVuelta;
        // Midpoint of the segment, then 0.6 out along the heading: from (0, 0, 0) to (4, 0, 0) the
        // strip is placed at (2, 0, 0.6). The grid trails back from there, so the lower strip, 0.6
        // wide, reaches back to the line itself.
        const TVector3 medio = b0.Sumar(b1.Restar(b0).Escalar(0.5f));
        segmento.posicion =
            medio.Sumar(CrearVector3(std::cos(rumbo), 0.0f, std::sin(rumbo)).Escalar(0.6f));
        const float largo = b1.Restar(b0).Modulo();
        // Every other segment runs its texture the other way, so neighbours mirror each other
        // where they meet.
        const bool espejo = (i - 1) % 2 == 0;
        if (IniciarCapa(&segmento.inferior, propietario, segmento, kAnchoInferior, largo, rumbo,
                        {textura, 0.0f, 1.0f, 0.5f, 1.0f}, espejo) != 0 ||
            IniciarCapa(&segmento.superior, propietario, segmento, kAnchoSuperior, largo, rumbo,
                        {textura, 0.0f, 1.0f, 0.0f, 0.5f}, espejo) != 0) {
            segmentos.clear();
            return 1;
        }
        segmento.fase = AleatorioPresentacion01() * kVuelta;
        // For a draw from 0 to 1 this is 0.05 to 0.15 radians per tick, a full pulse in about 126
        // down to 42 ticks, so the segments drift out of step.
        segmento.velocidad = AleatorioPresentacion01() * 0.1f + 0.05f;
        segmentos.push_back(std::move(segmento));
    }
    Actualizar();
    return 0;
}

void CLineaEspuma::Actualizar() {
    for (TSegmentoEspuma& segmento : segmentos) {
        // An unseen segment stands still and later resumes from the same phase. Segments start
        // visible, so the tick in Init reaches them all.
        if (!segmento.visible) continue;
        segmento.fase += segmento.velocidad;
        // Maps the sine to the range 0 to 1: phase 0 gives 0.5 and a quarter turn gives 1.
        segmento.superior.PonerAlfa((std::sin(segmento.fase) + 1.0f) * 0.5f);
        segmento.inferior.Actualizar();
        segmento.superior.Actualizar();
        segmento.cajaCambiada = true;
    }
}

void CLineaEspuma::CalcularVisibles(const TLuzTerreno* luz, CRenderContext* contexto) {
    ProbarVista(PruebaVistaContexto(contexto), luz);
}

void CLineaEspuma::ProbarVista(const TPruebaVista& enVista, const TLuzTerreno* luz) {
    for (TSegmentoEspuma& segmento : segmentos) {
        // Unseen segments are tested too, which is how they come back into view. The box is
        // rebuilt only after a tick, which is enough for strips that stay in place.
        if (segmento.cajaCambiada) {
            UnirCajas(segmento.superior, segmento.inferior, &segmento.cajaMinimo,
                      &segmento.cajaMaximo);
            segmento.cajaCambiada = false;
        }
        segmento.visible = enVista(segmento.cajaMinimo, segmento.cajaMaximo);
        if (!segmento.visible || !luz) continue;
        segmento.inferior.Iluminar(*luz);
        segmento.superior.Iluminar(*luz);
    }
}

void CLineaEspuma::Interpolar(float f) {
    for (TSegmentoEspuma& segmento : segmentos) {
        if (!segmento.visible) continue;
        segmento.inferior.Interpolar(f);
        segmento.superior.Interpolar(f);
    }
}

void CLineaEspuma::Dibujar(CRenderContext* contexto) const {
    for (const TSegmentoEspuma& segmento : segmentos) {
        if (!segmento.visible) continue;
        segmento.inferior.Dibujar(contexto);
        segmento.superior.Dibujar(contexto);
    }
}

void CLineaEspuma::DibujarDepuracion(CRenderContext* contexto) const {
    for (size_t i = 1; i < puntos.size(); i++) contexto->DibujarLinea3D(puntos[i - 1], puntos[i], kRojo);
}
