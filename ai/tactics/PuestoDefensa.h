#pragma once
// The defence posts a village's management spreads its group over, and the small operations
// around them: the group's troops sorted by the forest and open-field classes, the choice of the
// most under-served post a troop may hold, the search for a nearby point on higher ground, the
// walk to a free cell, and the post's saved form.
#include <cstdint>
#include <vector>

#include "ai/analysis/DatosIAMapa.h"
#include "ai/groups/TropaEnPosicion.h"
#include "base/Celda.h"
#include "base/Lista.h"
#include "base/VectorDinamico.h"

class CArchivo;
class CBatallon;
class CCivilizacion;
class CContextoSerializacion;
class CDefTipoTropa;
class CMapaAlturas;
class CMapaLogico;
class CMundo;
class CTropa;
struct TVector2D;

// The classes of the group-class table, in the order a troop is tried against them; a troop of
// none of them goes to the last list.
enum : int {
    CLASE_CABALLERIA_NOBOSQUE = 0,
    CLASE_EX_CAMPO_ABIERTO = 1,
    CLASE_BOSQUE_MELEE = 2,
    CLASE_BOSQUE_MELEE_BLINDADA = 3,
    CLASE_BOSQUE_DISTANCIA = 4,
    CLASE_MAQUINA_NOBOSORI = 5,
    CLASE_OTRAS = 6,
};
constexpr int kNumClasesTropas = 7;
extern const char* const kNombresClasesTropas[kNumClasesTropas - 1];

struct TTropasPorClase {
    CLista<CTropa*> listas[kNumClasesTropas];
};

// Both empty every list: before a sorting, and after it so no stale pointer stays behind.
void PrepararTropasPorClase(TTropasPorClase* clases);
void VaciarTropasPorClase(TTropasPorClase* clases);
// Each live troop of the group to the first class (the brain's table; none: the last list) that
// holds it, in member order. Returns the total power of those troops.
int32_t ClasificarTropas(const CBatallon& batallon, const CDefTipoTropa* tipos,
                         TTropasPorClase* clases);

// One defence post. The three marks say which troops may hold it (A: forest, B: shore, C: the
// post is discarded); the value is the post's influence.
struct TPuestoDefensa {
    int32_t clave = 0;
    bool marcaC = false;
    TTernaCasillas area;  // its third cell is where the post's troops gather
    bool marcaA = false;
    bool marcaB = false;
    float valor = 0.0f;
    int32_t porcentaje = 0;       // of the group's power
    int32_t potenciaEnviada = 0;
    int32_t potenciaDeseada = 0;  // 0 for a post with mark C
    CLista<int32_t> tropas;       // sent without a point of their own
    CVectorDinamico<float> valores;  // one per candidate troop: its distance, -1 when barred
    CLista<TTropaEnPosicion> tropasEnPunto;
};

// The acceptable post (each mark clear or allowed) with the least power sent minus power wanted;
// the first on ties; null when none is acceptable.
TPuestoDefensa* ElegirPuesto(const CLista<TPuestoDefensa*>& puestos, bool permitirA,
                             bool permitirB, bool permitirC);

// A candidate on ground more than 1.0 above the area's third cell, nearest that cell, else
// nearest its first, then its second cell; true when the nearest found lies closer than 15
// cells. The list form writes the point, the array form its index (an empty array: false).
bool BuscarPuntoElevado(const CMapaAlturas& alturas, const CLista<TPuntoCasilla>& candidatos,
                        const TTernaCasillas& area, TPuntoCasilla* salida);
bool BuscarPuntoElevadoEnVector(const CMapaAlturas& alturas,
                                const std::vector<TPuntoCasilla>& candidatos,
                                const TTernaCasillas& area, int32_t* indice);

// Leaves the start alone when it is passable for the masks; otherwise moves it along the straight
// line to the target onto the first passable cell, or onto the target when there is none. True
// when the start ends on a passable cell.
bool BuscarCasillaLibreHacia(const CMapaLogico& mapa, TCelda* inicio, const TCelda& objetivo,
                             uint32_t mascaraCasilla, uint32_t mascaraTerreno, bool grande);
// The same with the troop's own masks and size.
bool BuscarCasillaLibreParaTropa(const CMapaLogico& mapa, TCelda* inicio, const TCelda& objetivo,
                                 const CTropa* tropa);

// The side's troops closer than 25 to the village, then the group's members not already listed.
// The list is emptied first.
void ListarTropasCercanas(CMundo* mundo, const CBatallon& batallon, const CCivilizacion* propia,
                          const TVector2D& pueblo, CLista<int32_t>* salida);

// Both directions, in its own block, every field in order; a load empties the lists first. 1
// without an archive or a context, else the first failing step's error (a count that does not
// fit the bytes left is one).
[[nodiscard]] int SerializarPuestoDefensa(TPuestoDefensa* puesto, CArchivo* archivo,
                                          CContextoSerializacion* contexto);
// The troops at a point of a post, each through SerializarTropaEnPosicion, after their count.
[[nodiscard]] int SerializarTropasEnPunto(CLista<TTropaEnPosicion>* lista, CArchivo* archivo,
                                          CContextoSerializacion* contexto);
