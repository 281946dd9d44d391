// The formation's outline: its four corners and the box round them, which the movement, the
// planners and the AI read.
#include <algorithm>
#include <cmath>

#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "movement/FilaFormacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

constexpr float kMedioPi = 1.5707963f;
// How much a scattered formation's longer side loses at each end: a share of its squared length,
// capped below half the side so the corners stay in order.
constexpr float kRecorteLado = 0.075f;
constexpr float kRecorteMaximo = 0.45f;

// The squared share rules up to a side of 6, the cap beyond it: a side of 4 loses 1.2 at each end
// (the cap would be 1.8), a side of 10 loses 4.5 instead of 7.5 and keeps a length of 1.
float Recorte(float lado) { return std::min(kRecorteLado * lado * lado, kRecorteMaximo * lado); }

}  // namespace

// Works out four corners in one of four ways, by head count, rows and kind of formation, then
// stores them with the box round them. DarEsquinas and DarCajaLimite only hand out what was stored
// here, so this must run again after the slots or soldiers move.
void CTropa::ActualizarEsquinas() {
    TVector2D e[4];
    const TVector2D p = DarPosicion2D();
    // A lone soldier gets a square as wide as its type, centred on the troop and not turned with
    // its facing.
    if (numUnidadesFormacion < 2) {
        const float s = tipo ? tipo->ancho : 0.6f;
        const float m = s * 0.5f;
        e[0] = CrearVector2D(p.x - m, p.z + m);
        e[1] = CrearVector2D(p.x + m, p.z + m);
        e[2] = CrearVector2D(p.x - m, p.z - m);
        e[3] = CrearVector2D(p.x + m, p.z - m);
    } else if (numFilas == 0) {
        e[0] = e[1] = e[2] = e[3] = p;
    } else if ((formacion && (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0) ||
               idMaquina != -1) {
        // Here the soldiers' real positions count, not the slots, so the outline follows them as
        // they spread.
        TVector2D minimo = DarUnidad(0)->DarPosicion2D();
        TVector2D maximo = minimo;
        for (const auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
            const TVector2D u = nodo->elemento->DarPosicion2D();
            minimo = CrearVector2D(std::min(minimo.x, u.x), std::min(minimo.z, u.z));
            maximo = CrearVector2D(std::max(maximo.x, u.x), std::max(maximo.z, u.z));
        }
        const float ladoX = maximo.x - minimo.x;
        const float ladoZ = maximo.z - minimo.z;
        // Only the longer side is trimmed; on equal sides it is x.
        if (ladoX * ladoX >= ladoZ * ladoZ) {
            minimo.x += Recorte(ladoX);
            maximo.x -= Recorte(ladoX);
        } else {
            minimo.z += Recorte(ladoZ);
            maximo.z -= Recorte(ladoZ);
        }
        e[0] = CrearVector2D(minimo.x, maximo.z);
        e[1] = CrearVector2D(maximo.x, maximo.z);
        e[2] = CrearVector2D(maximo.x, minimo.z);
        e[3] = CrearVector2D(minimo.x, minimo.z);
    } else {
        // In ordered rows the corners are the end slots of the first and last row, so both rows
        // need at least one slot.
        const CFilaFormacion& primera = filas[0];
        const CFilaFormacion& ultima = filas[numFilas - 1];
        e[0] = primera.DarPosiciones()[0];
        e[1] = primera.DarPosiciones()[primera.DarNumPosiciones() - 1];
        if (numFilas > 1) {
            e[2] = ultima.DarPosiciones()[ultima.DarNumPosiciones() - 1];
            e[3] = ultima.DarPosiciones()[0];
        } else {
            // One row still gets a depth: its back pair one unit to its side.
            const float h = DarAngulo() + kMedioPi;
            const TVector2D atras = CrearVector2D(std::cos(h), std::sin(h));
            e[2] = e[1].Sumar(atras);
            e[3] = e[0].Sumar(atras);
        }
    }
    float minX = e[0].x, maxX = e[0].x, minZ = e[0].z, maxZ = e[0].z;
    for (int i = 0; i < 4; i++) {
        // The corners lie flat in the array: x at even places, z at odd ones.
        esquinas[2 * i] = e[i].x;
        esquinas[2 * i + 1] = e[i].z;
        minX = std::min(minX, e[i].x);
        maxX = std::max(maxX, e[i].x);
        minZ = std::min(minZ, e[i].z);
        maxZ = std::max(maxZ, e[i].z);
    }
    // The box is its lowest corner followed by its two sizes, not by the opposite corner.
    caja[0] = minX;
    caja[1] = minZ;
    // Sizes are rounded up to whole units: from 2.25 to 7.5 gives 6. A formation without rows has
    // all corners on one point, so its size would be 0; it gets 1 instead.
    caja[2] = numFilas == 0 && numUnidadesFormacion >= 2 ? 1.0f : std::ceil(maxX - minX);
    caja[3] = numFilas == 0 && numUnidadesFormacion >= 2 ? 1.0f : std::ceil(maxZ - minZ);
}

// Null pointers are allowed for corners the caller does not need.
void CTropa::DarEsquinas(TVector2D* e0, TVector2D* e1, TVector2D* e2, TVector2D* e3) const {
    TVector2D* salida[] = {e0, e1, e2, e3};
    for (int i = 0; i < 4; i++) {
        if (salida[i]) {
            *salida[i] = CrearVector2D(esquinas[2 * i], esquinas[2 * i + 1]);
        }
    }
}

void CTropa::DarCajaLimite(float salida[4]) const { std::copy(caja, caja + 4, salida); }
