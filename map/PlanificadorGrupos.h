#pragma once
// The group placement planner: when several troops are sent to one point, each gets a point of
// its own and the group a heading. An open-field destination is laid out in rows facing the way
// the group travels, and every slot is checked against the map (standable, reachable from the
// destination, on ground of similar height, not held by a friendly troop) and repaired where it
// fails; a destination on a wall lines the troops up along the wall walk. The distribution and
// facing orders give the troops their orders from the plan.
//
// One planner per world. It keeps no random state: a plan depends only on the world, and with
// OPCION_PLAN_POR_HANDLE not even on the order the troops were listed in. Not re-entrant: the
// caller's list and the working list serve one call.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/VectorDinamico.h"
#include "map/MapaLogico.h"

class CBuscadorRutaMuralla;
class CBusquedaCamino;
class CCivilizacion;
class CDefFormacion;
class CMundo;
class CMuralla;
class CTropa;
class CZonaAlcanzable;

// One pair of a troop list: an entity handle and what it names.
enum TTipoMiembro : int32_t {
    MIEMBRO_UNIDAD = 0,  // a soldier, whose troop is meant
    MIEMBRO_TROPA = 1,
};
struct TMiembroGrupo {
    int32_t handle = -1;
    int32_t tipo = MIEMBRO_TROPA;
};
using CListaMiembros = CLista<TMiembroGrupo>;

// One point of a plan; the tag is -1 in open field, else the wall section the point lies on.
struct TPuntoPlan {
    float x = 0.0f;
    float z = 0.0f;
    int32_t etiqueta = -1;
};
using CListaPuntosPlan = CLista<TPuntoPlan>;

// Where a group goes: a map point and the wall section it lies on (-1 in open field).
struct TDestinoPlan {
    float x = 0.0f;
    float z = 0.0f;
    int32_t idMuralla = -1;
};

// A row key for the troops of a unit base (the definition's interned *BASE name).
struct TClaveFila {
    const char* base = nullptr;
    int32_t clave = 0;
};

enum TOpcionPlan : int32_t {
    OPCION_PLAN_SIN_OCUPACION = 0x1,    // points held by other troops still count as free
    OPCION_PLAN_FILA_POR_CLAVE = 0x2,   // each row key starts a new row
    OPCION_PLAN_ANCHO_FILA = 0x4,       // the row width is the options'
    OPCION_PLAN_TOLERANCIA = 0x8,       // the height tolerance is the options'
    OPCION_PLAN_SIN_CENTRAR = 0x10,     // rows start at the destination; walls start nearest
    OPCION_PLAN_CENTRO_FORMACION = 0x20,  // a troop stands where its formation's centre is
    OPCION_PLAN_ORIENTACION = 0x40,     // the group's heading is the options'
    OPCION_PLAN_POR_HANDLE = 0x80,      // troops planned in handle order
    OPCION_PLAN_SIN_EMPAREJAR = 0x100,  // slots stay as the rows laid them out
    OPCION_PLAN_ORDEN_CONTROL = 0x200,  // moves go through the troop's order controller
};

struct TOpcionesPlan {
    int32_t flags = 0;
    CLista<TClaveFila>* clavesFila = nullptr;
    float anchoFila = 8.0f;
    float toleranciaAltura = 1.5f;
    CListaPuntosPlan* reservados = nullptr;  // points other groups have taken
    float orientacion = 0.0f;
    float escala = 1.0f;  // multiplies footprints, row width and spacing
};

// Whether the options (may be null) carry the flag.
inline bool TieneOpcion(const TOpcionesPlan* opciones, int32_t flag) {
    return opciones && (opciones->flags & flag) != 0;
}

// A cursor that walks along the chain of wall sections.
struct TCursorMuralla {
    bool lleno = false;         // the chain ended: nothing more fits
    bool nuevaSeccion = true;   // the next section is chosen before moving on
    float paso = 1.0f;          // how far the next advance goes
    int32_t direccion = 1;      // 1 walks towards the segments' end B, 0 towards end A
    CMuralla* dejada = nullptr;  // the section it came from
    CMuralla* hacia = nullptr;   // the section it is heading into
    TVector2D punto;
    TVector2D resultado;  // where the last advance ended
    TVector2D objetivo;   // the centre of the section it heads into
};

// A cursor standing at the point on the section, about to choose where to walk.
TCursorMuralla CrearCursorMuralla(CMuralla* seccion, const TVector2D& punto, float paso,
                                  int32_t direccion);

// One troop's place in the wall order, and one side of the wall being filled.
struct TRegistroMuralla {
    bool colocada = false;
    int indice = 0;
    float distancia = 0.0f;  // along the walls to the destination, signed by the side
    int32_t handle = -1;
};
struct TLadoMuralla {
    TCursorMuralla cursor;
    float anchoPrevio = 0.0f;
    TPuntoPlan ultimo;  // the side's last point given
};

// The state of one assault order: where the climbers line up and the spots taken.
struct TAsalto {
    TVector2D lateral;  // along the wall
    TVector2D inicio;   // the first climber's spot, once it has one
    CMuralla* muralla = nullptr;
    CListaEntes* ocupantes = nullptr;
    CLista<TVector2D>* puestos = nullptr;
    int paso = 1;  // the later climbers' shared step: 1, -1, 2, -2, ...
    bool primeraHecha = false;
};

// What a plan reads of one troop, taken once when the plan starts.
struct TTropaPlan {
    CTropa* tropa = nullptr;
    int32_t handle = -1;
    TVector2D punto;           // its position, or its formation's centre
    int32_t idMuralla = -1;    // the wall section its movement stands on, with the centre
    bool enPuerta = false;     // ... and whether that is a gate
    float ancho = 0.0f;        // footprint across and along
    float fondo = 0.0f;
    bool desordenada = false;  // its formation scatters its soldiers
    TClaseMovimiento clase;    // what it may stand on
    CCivilizacion* civilizacion = nullptr;
    int32_t clave = 0;         // row key
    bool centrar = false;      // belongs in the middle of a group
    bool conMaquina = false;
    bool carga1 = false;       // load category 1
    bool formacionMuralla = false;
    float anchoMuralla = 0.0f;    // wall length its wall formation takes
    bool variosTramos = false;    // more soldiers than one wall formation holds
};

// Where the row layout puts one troop.
struct TFilaPlan {
    float tamanyo = 0.0f;  // class size times the scale
    int32_t clave = 0;
    int clase = 0;
    int fila = 0;
    float posicion = 0.0f;  // along its row
};

// Size class of a footprint: 0 up to 1.4, 1 up to 2.4, 2 beyond.
int ClaseTamanyo(float a, float b);
// The footprint as its class stands: 1.4, 2.4, or 3.5 (4.4 for a scattered formation).
void NormalizarTamanyo(float* a, float* b, bool desordenada);

// A point an order may send troops to: both coordinates numbers within a range far past any map,
// so that cell arithmetic on them stays in range. Every entry of the planner refuses any other.
bool EsPuntoPlanificable(float x, float z);

class CPlanificadorGrupos {
public:
    CPlanificadorGrupos() = default;
    ~CPlanificadorGrupos() { End(); }
    CPlanificadorGrupos(const CPlanificadorGrupos&) = delete;
    CPlanificadorGrupos& operator=(const CPlanificadorGrupos&) = delete;

    // Ends a previous state, starts the searches on the map and keeps map and world; heading 0.
    // 0, or the failing search's status.
    [[nodiscard]] int Init(CMapaLogico* nuevoMapa, CMundo* nuevoMundo);
    void End();
    bool EstaInicializado() const { return inicializado; }
    float DarRumbo() const { return rumbo; }

    // --- plans ---
    // One point per troop of the handle list, in its order, around the destination; returns the
    // group's heading. The options may be null.
    float PlanificarTropas(const TDestinoPlan& destino, const CLista<int32_t>* handles,
                           CListaPuntosPlan* resultado, const TOpcionesPlan* opciones);
    // The caller's troops (PonerListaLlamador) planned into the result; returns the heading.
    float Planificar(const TDestinoPlan& destino, CListaPuntosPlan* resultado,
                     const TOpcionesPlan* opciones);
    // Plans the working list; the heading in open field, 0 at walls.
    float PlanificarOrdenado(const TDestinoPlan& destino, CListaPuntosPlan* resultado,
                             bool puerta, const TOpcionesPlan* opciones);
    // The troop a pair names: a troop, or a soldier's troop; null for a stale handle or any
    // other entity.
    CTropa* DarTropaMiembro(const TMiembroGrupo& miembro) const;

    // --- the distribution and facing orders ---
    // The troops the next distribution or facing order works on (not owned; cleared by it).
    void PonerListaLlamador(const CListaMiembros* lista) { listaLlamador = lista; }
    // Sends the caller's troops each to its point of the plan; the mode's move-option bits go
    // to every move. True when some troop took its move.
    bool DistribuirTropas(const TDestinoPlan& destino, uint32_t modo,
                          const TOpcionesPlan* opciones);
    // Turns the caller's troops towards the point; a group already facing it re-forms.
    void DistribuirOrientar(const TVector2D& punto);
    // The pairs whose troop resolves and takes part in group moves, in order.
    void PrepararListaTrabajo(const CListaMiembros* lista, CListaMiembros* trabajo) const;
    // The caller's troops in clusters of neighbours closer than 10 (one empty cluster for an
    // empty list). Each cluster is the caller's to free.
    [[nodiscard]] bool AgruparTropas(const CListaMiembros* lista,
                                     CLista<CListaMiembros*>* grupos) const;
    // A point near the troop that no troop of its side stands on or heads for; its position
    // when there is none.
    TVector2D DarPuntoLibreCercano(const CTropa* tropa) const;
    // Spiral point i around the centre, inside the map.
    TVector2D DarPuntoEspiral(const TVector2D& centro, int i) const;
    // The first of n spiral points around the point that no troop of the list stands on.
    bool DarPuntoEspiralLibre(TVector2D* punto, const CLista<int32_t>* handles, int n) const;

    // --- the wall planner and assaults ---
    // Moves the cursor on by its step; true when it is full.
    bool AvanzarEnMuralla(float x, float z, TCursorMuralla* cursor);
    static int32_t DarSeccionCursor(const TCursorMuralla& cursor);
    bool EnCeldaDeAcceso(const TPuntoPlan& punto) const;
    // Signed distance along the walls from a to b (sign: which way along the wall b lies).
    float DistanciaSobreMuralla(const TVector2D& a, const TVector2D& b, bool puertaA,
                                bool puertaB, CMuralla* seccionA);
    // The way down to the ground of the destination's fortress nearest to the point.
    bool DarAccesoFortaleza(const TPuntoPlan& punto, float* distancia, TVector2D* acceso,
                            CMuralla** seccion, const CCivilizacion* civilizacion) const;
    // The climbing troops of the caller's list side by side in front of the wall at the point,
    // each with its wall order; the caller's list is dropped once read.
    void PlanificarAsalto(const TVector2D& punto);

    // --- shared tests ---
    // Inside the map, and standable for every troop (open field) or climbable by every troop's
    // type (a wall point).
    bool EsPuntoValido(const TPuntoPlan& punto) const;
    // A troop of the side or its allies, not of the group, stands near the point, or a reserved
    // point lies within the radius (2 when negative). Enemies never hold a point.
    bool EstaPuntoOcupado(const TPuntoPlan& punto, const CCivilizacion* civilizacion,
                          const CListaPuntosPlan* reservados, const CListaPuntosPlan* otros,
                          float radio) const;
    // n spiral points around the centre, appended with tag -1.
    void GenerarEspiral(const TVector2D& centro, int n, CListaPuntosPlan* lista) const;
    // Mean of the working troops' current points.
    TVector2D DarCentroTropas() const;
    // The player of the first troop of the list with a side; -1 when none.
    int32_t DarCivilizacionGrupo(const CListaMiembros* lista) const;
    // The troop's wall formation: the first of its type for walls that is not a fire one.
    static const CDefFormacion* DarFormacionMuralla(const CTropa* tropa);
    // The wall length its wall formation takes: rows of soldiers times the row spacing; 0
    // without a wall formation.
    static float DarAnchoMuralla(const CTropa* tropa);
    // It has more soldiers than one wall formation holds.
    static bool NecesitaVariosTramos(const CTropa* tropa);
    // Whether the troop may stand on the point.
    bool EsTransitablePara(const TTropaPlan& tropa, const TVector2D& punto) const;

private:
    // --- plan state ---
    // Reads the working list into the plan's troops; false when out of memory.
    bool LeerTropas(const TOpcionesPlan* opciones);
    void LeerTropa(CTropa* tropa, const TOpcionesPlan* opciones, TTropaPlan* leida) const;
    int32_t DarClaveFila(const CTropa* tropa, const TOpcionesPlan* opciones) const;
    bool EsDelGrupo(const CEnte* ente) const;
    // Puts the plan's troops in handle order; orden[i] is where the i-th went.
    [[nodiscard]] bool OrdenarPorHandle(CVectorDinamico<int>* orden);
    // Puts the troops and their points back in the order they were read.
    [[nodiscard]] bool DeshacerOrden(const CVectorDinamico<int>& orden,
                                     CVectorDinamico<TPuntoPlan>* puntos);
    // The point of the spiral at t around the centre: sqrt(t) x 1.38 away, at 4 sqrt(t).
    static TVector2D PuntoEnEspiral(const TVector2D& centro, float t);
    // Is there a path from a to b for the troop in the current search area. While the tests of
    // a plan all start at the destination, a destination they find shut in is filled once into
    // zonaDestino, and goals outside what it holds fail without a search.
    bool HayCamino(const TTropaPlan& tropa, const TVector2D& a, const TVector2D& b);

    // --- open field ---
    float PlanificarCampoAbierto(const TDestinoPlan& destino, CVectorDinamico<TPuntoPlan>* puntos,
                                 const TOpcionesPlan* opciones);
    TPuntoPlan PlanificarUna(const TDestinoPlan& destino, const TOpcionesPlan* opciones);
    bool CalcularFilas(const TDestinoPlan& destino, CVectorDinamico<TPuntoPlan>* huecos,
                       const TOpcionesPlan* opciones);
    [[nodiscard]] bool ColocarFilas(const TDestinoPlan& destino, float a,
                                    const CVectorDinamico<TFilaPlan>& filas,
                                    const CVectorDinamico<float>& largos,
                                    const TOpcionesPlan* opciones,
                                    CVectorDinamico<TPuntoPlan>* huecos) const;
    [[nodiscard]] bool EmparejarGrupos(const CVectorDinamico<TFilaPlan>& filas, int numFilas,
                                       CVectorDinamico<TPuntoPlan>* huecos) const;
    // Deals the slots of the troops at the indices among them by their current points.
    [[nodiscard]] bool EmparejarHuecos(const int* indices, int n,
                                       CVectorDinamico<TPuntoPlan>* huecos) const;
    void CentrarTropasEspeciales(const TDestinoPlan& destino,
                                 CVectorDinamico<TPuntoPlan>* huecos) const;
    void IntercambiarHuecos(CVectorDinamico<TPuntoPlan>* huecos) const;
    void RepararHuecos(const TDestinoPlan& destino, CVectorDinamico<TPuntoPlan>* huecos,
                       const TOpcionesPlan* opciones);
    TPuntoPlan RepararHueco(const TDestinoPlan& destino, int indice,
                            const CVectorDinamico<TPuntoPlan>& huecos,
                            const TOpcionesPlan* opciones);

    // --- walls ---
    // One point per troop along the walls around the destination, tagged with its section.
    void PlanificarMuralla(const TDestinoPlan& destino, CVectorDinamico<TPuntoPlan>* puntos,
                           bool puerta, const TOpcionesPlan* opciones);
    void RepartirPorMuralla(const TDestinoPlan& destino, CMuralla* muralla,
                            CVectorDinamico<TPuntoPlan>* puntos, bool puerta,
                            const TOpcionesPlan* opciones);
    // The troop's signed distance along the walls to the destination; false when it is off
    // the walls with no way up.
    bool DistanciaAlDestino(const TTropaPlan& tropa, const TDestinoPlan& destino, bool puerta,
                            float* distancia);
    void ColocarEnLado(const TVector2D& destino, TRegistroMuralla* registro, TLadoMuralla* lado,
                       CVectorDinamico<TPuntoPlan>* puntos);
    // Every point steps 0.1 back along the wall walk (a lone troop only when it needs several
    // stretches of wall).
    void ApartarEnMuralla(CVectorDinamico<TPuntoPlan>* puntos);
    bool ElegirSiguienteSeccion(TCursorMuralla* cursor) const;

    // --- assaults ---
    void AsaltarPrimera(CTropa* tropa, TAsalto* asalto);
    void AsaltarJunto(CTropa* tropa, TAsalto* asalto);
    static int SiguientePasoAsalto(int k);
    static float DarMitadFondo(const CTropa* tropa);

    // --- distribution ---
    bool DistribuirNucleo(const TDestinoPlan& destino, uint32_t modo,
                          const TOpcionesPlan* opciones);
    // The troop's order from its point of the plan; true when the troop took a move.
    bool DarOrdenPlan(const TTropaPlan& leida, const TPuntoPlan& punto,
                      const TDestinoPlan& destino, uint32_t modo, const TOpcionesPlan* opciones);
    static bool MoverSegunOpciones(CTropa* tropa, const TPuntoPlan& punto, uint32_t modo,
                                   const TOpcionesPlan* opciones);
    static void PonerRumboFinal(CTropa* tropa, float a);
    void OrientarGrupo(const TVector2D& punto);
    // Every troop of the plan (with soloLibres, those that can take a move now) turns to a.
    void GirarTropas(float a, bool soloLibres);
    bool CercaDeGrupo(const CTropa* tropa, const CListaMiembros& grupo) const;
    bool HayTropaEn(const TVector2D& punto, const CLista<int32_t>* handles) const;
    static bool HayTropaDelLadoCerca(const CTropa* tropa, const TVector2D& punto);
    bool DentroDelMapa(const TVector2D& punto) const;
    // The first spiral point around the destination that is valid, free and reachable by
    // every troop.
    bool BuscarPuntoLibre(const TDestinoPlan& destino, const CCivilizacion* lado,
                          const CListaPuntosPlan* reservados, TPuntoPlan* salida);
    bool AlcanzanTodas(const TVector2D& desde, const TVector2D& hasta);

    bool inicializado = false;
    const CListaMiembros* listaLlamador = nullptr;
    const CListaMiembros* listaTrabajo = nullptr;
    CBuscadorRutaMuralla* rutaMuralla = nullptr;  // owned
    CBusquedaCamino* busqueda = nullptr;          // owned
    CLista<TVector2D> camino;  // scratch of the reachability tests
    CZonaAlcanzable* zonaDestino = nullptr;  // while tests start at the destination
    CMapaLogico* mapa = nullptr;
    CMundo* mundo = nullptr;
    float rumbo = 0.0f;
    CVectorDinamico<TTropaPlan> tropas;
};
