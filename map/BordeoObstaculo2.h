#pragma once
// The second early contour follower: where the line to the goal is blocked it starts on the
// obstacle's outline both ways round, and a best-first search over those starts follows
// outlines until one sees the goal. Nothing in the game calls it.
#include <cstdint>

#include "base/Vector2D.h"
#include "map/BordeoObstaculo.h"

struct TPasoContorno;

class CBordeoObstaculo2 : public CRejillaBordeo {
public:
    CBordeoObstaculo2() = default;
    ~CBordeoObstaculo2() { End(); }

    // Binds the map and zeroes the per-cell marks. 0, or 1 when memory ran out.
    [[nodiscard]] int Init(const CMapaLogico* mapa);
    void End();
    // Walks the line between the points; where it is blocked, puts the outline starts there in
    // the open list and follows the first one with the ascending hand until no step is left,
    // each step going to the output list. True when the line was free.
    bool Contornear(const TVector2D& desde, const TVector2D& hasta);
    // The line from the first point to the second seeds the search with the outline starts
    // where it stops (or at its end); then the start nearest the goal cell is closed and its
    // outline followed both ways, until a followed cell sees the goal in a free straight line
    // (true; that cell is closed last) or nothing is left open (false). A follower that gets a
    // walk nearer the goal than where it started leaves new starts there and stops. The output
    // list gets the closed candidates.
    bool Buscar(const TVector2D& desde, const TVector2D& hasta, int metaX, int metaZ);

    const CListaCandidatosBordeo& DarAbiertos() const { return abiertos; }
    const CListaCandidatosBordeo& DarCerrados() const { return cerrados; }
    const CListaCandidatosBordeo& DarSalida() const { return salida; }
    // A wall cell for the contour step: on the map and not passable.
    bool EsMuro(const TCasilla& c) const;

private:
    enum TLinea { LINEA_FUERA, LINEA_LIBRE, LINEA_BLOQUEADA };

    // Empties the lists, opens a new search and walks from the first point's cell toward the
    // second's; *parada is the last cell reached.
    TLinea Empezar(const TVector2D& desde, const TVector2D& hasta, TCasilla* parada);
    // The outline starts at a cell, both rotations of the first wall and both hands of the step
    // from it; only steps not taken yet in this search. How many were opened.
    int AnyadirInicios(const TCasilla& celda);
    bool Tomado(const TPasoContorno& paso) const;
    void Marcar(const TPasoContorno& paso);
    TCandidatoBordeo Candidato(const TPasoContorno& paso) const;
    bool TomarMasCercano(TCandidatoBordeo* candidato);
    // Follows a candidate's outline with one hand. True when a followed cell sees the goal.
    bool Seguir(const TCandidatoBordeo& candidato, int lado);
    bool VeMeta(const TCasilla& c, TCasilla* ultima) const;

    TCasilla meta{-1, -1};
    CListaCandidatosBordeo abiertos;
    CListaCandidatosBordeo cerrados;
    CListaCandidatosBordeo salida;
};
