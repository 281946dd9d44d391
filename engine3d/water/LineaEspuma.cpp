#include "engine3d/water/LineaEspuma.h"

#include <cmath>

#include "render/AleatorioPresentacion.h"

namespace {
constexpr float kCuartoVuelta = 1.5707963f;
constexpr float kVuelta = 6.2831853f;
}  // namespace

int CLineaEspuma::Init(const std::vector<TVector3>& nuevos, int32_t nuevaTextura) {
    segmentos.clear();
    if (nuevos.size() < 2) return 1;
    puntos = nuevos;
    textura = nuevaTextura;
    for (size_t i = 1; i < puntos.size(); i++) {
        const TVector3& b0 = puntos[i - 1];
        const TVector3& b1 = puntos[i];
        TSegmentoEspuma segmento;
        // The foam lies beside the line, turned a quarter from it.
        segmento.rumbo = std::atan2(b1.z - b0.z, b1.x - b0.x) + kCuartoVuelta;
        const TVector3 medio = b0.Sumar(b1.Restar(b0).Escalar(0.5f));
        segmento.posicion = medio.Sumar(
            CrearVector3(std::cos(segmento.rumbo), 0.0f, std::sin(segmento.rumbo)).Escalar(0.6f));
        const float largo = b1.Restar(b0).Modulo();
        segmento.inferior = {1.0f, 0.6f, largo, segmento.posicion, (i - 1) % 2 == 0};
        segmento.superior = {1.0f, 1.08f, largo, segmento.posicion, (i - 1) % 2 == 0};
        segmento.fase = AleatorioPresentacion01() * kVuelta;
        segmento.velocidad = AleatorioPresentacion01() * 0.1f + 0.05f;
        segmentos.push_back(segmento);
    }
    Actualizar();
    return 0;
}

void CLineaEspuma::Actualizar() {
    for (TSegmentoEspuma& segmento : segmentos) {
        if (!segmento.visible) continue;
        segmento.fase += segmento.velocidad;
        segmento.superior.alfa = (std::sin(segmento.fase) + 1.0f) * 0.5f;
    }
}
