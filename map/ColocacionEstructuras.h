#pragma once
// Whether a structure (or a placeable unit such as a siege ladder) fits on the map at a point,
// where a troop goes to build or use one, and whether a defence tower fits beside the structure
// that holds its garrison. Structure definitions are read through their placement shape.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "map/FormaColocacion.h"
#include "map/MapaLogico.h"

class CEstructura;
class CEstructurasMapa;
class CPlanificadorRegiones;
struct TDefUnidad;

class CColocacionEstructuras {
public:
    // Over the map; structure questions go to the given answers (the basic ones for null).
    explicit CColocacionEstructuras(CMapaLogico* mapa, CEstructurasMapa* estructuras = nullptr);

    // Whether the structure of that shape, or the unit, fits at the point turned by the angle.
    // With neither, true inside the map. Strict placement also refuses cells whose surroundings
    // are not clear.
    bool PuedeColocarEstructura(const TFormaColocacion* forma, const TDefUnidad* unidad,
                                const TVector2D& punto, float angulo, bool estricto);
    // An obstacle of something standing, or a construction site being built, is too close.
    bool EstaBloqueadoParaConstruir(const TVector2D& punto);
    // Entrance points of the structures that use one, in the sectors around; emptied first.
    void BuscarEntradasCerca(const TVector2D& punto, CLista<TVector2D>* salida, float radio);
    void BuscarEntradasCercaCasilla(const TCasilla& casilla, CLista<TVector2D>* salida,
                                    float radio);
    // What the placement cursor shows: deep water for a bridge, buildable ground otherwise.
    bool EsPuntoConstruible(const TVector2D& punto, const TFormaColocacion* forma) const;
    // The point the troop walks to in order to build or use the structure at the point; for a
    // bridge, the nearer reachable end along the planner of the troop's class (may be null).
    // False when the handle is no troop, a bridge end lies in deep water or the troop cannot go.
    bool DarPuntoAcceso(const TVector2D& punto, float angulo, TVector2D* salida,
                        int32_t handleTropa, const TFormaColocacion* forma,
                        CPlanificadorRegiones* planificadorTropa);
    // Whether the defence tower fits at the point with the garrison of the structure beside it.
    bool PuedeColocarTorreGuarnicion(const TVector2D& punto, float angulo,
                                     const TFormaColocacion* torre, const CEstructura* estructura,
                                     const char* nombreGuarnicion);
    bool PuedeColocarTorreGuarnicion(const TVector2D& punto, float angulo,
                                     const TFormaColocacion* torre, const CEstructura* estructura,
                                     const TFormaColocacion* guarnicion);

private:
    // A rectangle of cells: x in [x0, x1], z in [z0, z1].
    struct TRectangulo {
        int x0 = 0;
        int z0 = 0;
        int x1 = 0;
        int z1 = 0;
        bool Contiene(int x, int z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    };

    bool EntradaLibre(const TFormaColocacion& forma, const TVector2D& punto, float angulo) const;
    bool UnidadCabe(const TDefUnidad& unidad, const TVector2D& punto) const;
    bool HuellaLibre(const TVector2D& lo, const TVector2D& hi, float margen, bool estricto);
    bool CasillaConstruible(int x, int z, bool estricto);
    bool EsquinasPuenteLibres(const TFormaColocacion& forma, const TVector2D& punto, float angulo,
                              bool estricto);
    bool EsCasillaBuenaTorre(int x, int z, const TRectangulo& caja);
    bool EsCasillaDeEstructura(int x, int z, const CEstructura* estructura) const;
    static float RadioForma(const TFormaColocacion& forma);

    CMapaLogico* mapa = nullptr;
    CEstructurasMapa* estructuras = nullptr;
};
