#pragma once
// A nearest-first walk over the cells of a grid in square rings around a centre cell, for
// searches that test candidates and stop at the first that suits them. An optional half-plane
// filter keeps the cells on one side of a line through the centre, so a search can prefer a
// heading. A plain record: it owns nothing and lives on the caller's stack.
//
// The walk offers the centre first, then each ring from its corner (centre x - h, centre y + h)
// along the row y = centre y + h, down the column x = centre x + h, back along y = centre y - h
// and up x = centre x - h, where h is half the ring's side. Cells outside the grid and cells the
// filter refuses are skipped.
//
//     CIteradorEspiral espiral;
//     if (espiral.Init(ancho, alto, x, y, 1, 9) == 0) { ... }
//     while (!espiral.HaTerminado()) {
//         espiral.DarCasillaActual(&cx, &cy);
//         if (Sirve(cx, cy)) break;
//         espiral.Siguiente();
//     }
//     espiral.End();
#include <cstdint>

#include "base/Vector2D.h"

class CIteradorEspiral {
public:
    // Starts a walk on the centre with rings step cells apart, ending once a ring's side
    // exceeds ladoMaximo. 0 when the walk is active; 1 for a centre outside the grid: beyond the
    // last column or row the walk still runs over the in-grid cells of its rings, while a
    // negative coordinate (or a step below 1) leaves it ended.
    [[nodiscard]] int Init(int32_t ancho, int32_t alto, int32_t x, int32_t y, int32_t paso,
                           uint32_t ladoMaximo);
    // Switches the half-plane filter on: the line runs along the direction (normalised; below
    // 1e-6 long it is the zero vector, which no ring cell passes) a tenth of a cell off the
    // centre cell's middle. conservar picks the side kept. Null changes nothing. Call after
    // Init, which switches the filter off.
    void PonerDireccion(const TVector2D* direccion, bool conservar);
    // The cell the walk stands on, when both outputs are given and the walk was started.
    void DarCasillaActual(int32_t* x, int32_t* y) const;
    // Moves to the next accepted cell; nothing once the walk has ended.
    void Siguiente();
    bool HaTerminado() const { return lado > ladoMaximo; }
    // Back on the centre, the filter kept; only while active.
    void Reset();
    void End() { activo = false; }

    bool EstaActivo() const { return activo; }

private:
    // Phases: the centre, then the four edges of a ring in walking order.
    enum : int32_t { FASE_CENTRO = 1, FASE_ARRIBA, FASE_DERECHA, FASE_ABAJO, FASE_IZQUIERDA };

    int32_t MedioLado() const { return static_cast<int32_t>(lado / 2); }
    // Grows the side by a ring and stands on the new ring's start corner.
    void EmpezarAnillo();
    // Takes one step of the current phase; true when it lands on an accepted cell.
    bool Avanzar();
    bool Acepta(int32_t x, int32_t y) const;
    bool PasaFiltro(int32_t x, int32_t y) const;

    bool activo = false;
    int32_t centroX = 0;
    int32_t centroY = 0;
    int32_t actualX = 0;
    int32_t actualY = 0;
    uint32_t lado = 0;
    uint32_t ladoMaximo = 0;
    int32_t paso = 0;
    int32_t fase = 0;
    int32_t ultimoX = 0;
    int32_t ultimoY = 0;
    bool filtrado = false;
    bool conservarLado = true;
    TVector2D direccion;
    TVector2D referencia;
};
