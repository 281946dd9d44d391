#pragma once
// The rules-side ground of a mission: a grid of one-unit cells over the world's x and z axes, two
// words of flags and terrain per cell, a terrain byte per cell, 10 x 10-cell sectors that index
// what stands on the map, and the structures and fortresses placed on it.
#include <cstdint>
#include <cstdlib>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "base/VectorDinamico.h"

class CAndamio;
class CArchivo;
class CBarracon;
class CBuscadorRutaMuralla;
class CCivilizacion;
class CContextoSerializacion;
class CEnte;
class CEstructura;
class CEstructurasMapa;
class CFortaleza;
class CMundo;
class CMuralla;
class CObstaculo;
class CPueblo;
class CPuente;
class CPlanificadorRegiones;
class CPuerta;
class CSegmentoMuralla;
class CTejado;
class CTorreDefensa;
class CTropa;
class IEscenarioVisual;
class IRenderContext;
class ITerrenoVisual;
struct TAccesoMuralla;
struct TDefUnidad;
struct TFormaColocacion;

// Cell flags, bits 0-26 of a cell word. The names are those of the unit definitions' blocking
// flags.
enum TFlagCasilla : uint32_t {
    FLAG_NOPASABLE = 0x1,
    FLAG_PLANO = 0x10,
    FLAG_PENDIENTE1 = 0x20,
    FLAG_PENDIENTE2 = 0x40,
    FLAG_PENDIENTE3 = 0x80,
    FLAG_ESTRUCTURA = 0x100,
    FLAG_PUENTE = 0x200,
    FLAG_MODIFICADA = 0x400,
    FLAG_PUERTA = 0x800,
    FLAG_NO_ASALTABLE = 0x1000,
    FLAG_CONSTRUIBLE = 0x2000,
    FLAG_MURALLA_IMPASABLE = 0x8000,
    FLAG_INTERIOR_FORTALEZA = 0x10000,
    FLAG_ESTRUCTURA_PLANA = 0x80000,
    FLAG_FIN_ESCENARIO = 0x100000,
    FLAG_PIE_MURALLA = 0x200000,
};

// Terrain types, bits 27-31 of a cell word. A terrain mask has bit t set for type t.
enum TTipoTerreno : uint32_t {
    NORMAL = 0,
    ARENA = 1,
    AGUA_PROFUNDA = 2,
    ORILLA = 3,
    PRADERA = 4,
    BOSQUE_LIGERO = 5,
    BOSQUE_CERRADO = 6,
    MURALLA = 7,
    BLOQUEADO = 8,
    NIEVE = 9,
    NO_USADO = 10,
    FIN_ESCENARIO = 11,
};

constexpr int kBitTerreno = 27;
constexpr uint32_t kMascaraFlagsCasilla = 0x7FFFFFF;
constexpr int kLadoSector = 10;

inline uint32_t DarTipoTerreno(uint32_t palabra) { return palabra >> kBitTerreno; }
inline uint32_t PonerTipoTerreno(uint32_t palabra, uint32_t tipo) {
    return (palabra & kMascaraFlagsCasilla) | (tipo << kBitTerreno);
}

// One cell. Word 0 describes the cell itself; word 1 the cell with its surroundings, for movers
// that need the cells around them clear too.
struct TCasillaLogica {
    uint32_t palabra[2] = {0, 0};
};

// A movement class: what blocks it, and which cell word it reads (0 or 1). The key of the path
// planners and the argument of every passability test.
struct TClaseMovimiento {
    uint32_t mascaraCasilla = 0;
    uint32_t mascaraTerreno = 0;
    uint8_t variante = 0;
};

// The kind codes that name a sector list in the queries.
enum TListaSector {
    LISTA_UNIDADES = 0,
    LISTA_TROPAS = 1,
    LISTA_ESTRUCTURAS = 2,
    LISTA_CRITTERS = 3,
};

// One sector of 10 x 10 cells: entity handles of what stands in it, and obstacle ids.
struct TSectorMapa {
    CVectorDinamico<int32_t> critters;
    CVectorDinamico<int32_t> unidades;
    CVectorDinamico<int32_t> tropas;
    CVectorDinamico<int32_t> obstaculos;
    CVectorDinamico<int32_t> estructuras;

    // The list of a kind code; null for any other code.
    CVectorDinamico<int32_t>* DarLista(int tipoLista);
    // The five lists as one block, each a count and the values. 0 on success.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
};

// A cell position.
struct TCasilla {
    int x = 0;
    int y = 0;
};

// The cell of a point, truncated toward zero; false for a point too far out to have one.
inline bool CasillaDePunto(const TVector2D& punto, TCasilla* casilla) {
    if (!(punto.x > -1e9f && punto.x < 1e9f && punto.z > -1e9f && punto.z < 1e9f)) {
        return false;
    }
    casilla->x = static_cast<int>(punto.x);
    casilla->y = static_cast<int>(punto.z);
    return true;
}

// Walks the cells of a straight line from *c to the destination, as the map's line walks take
// them: each cell before a major step (esquina false), and the corner cell the line cuts before
// a minor step (esquina true). The visitor answers whether to go on; a walk that is not stopped
// leaves *c at the destination, which it does not visit.
template <class TVisitar>
void RecorrerCasillasRecta(TCasilla* c, const TCasilla& destino, TVisitar visitar) {
    int dx = std::abs(destino.x - c->x);
    int dy = std::abs(destino.y - c->y);
    bool mayorEsX = dx > dy;
    int& mayor = mayorEsX ? c->x : c->y;
    int& menor = mayorEsX ? c->y : c->x;
    int finMayor = mayorEsX ? destino.x : destino.y;
    int pasoMayor = mayor <= finMayor ? 1 : -1;
    int pasoMenor = menor <= (mayorEsX ? destino.y : destino.x) ? 1 : -1;
    // 64-bit error terms: cells of far points (up to 1e9 away) would overflow twice a delta.
    int64_t deltaMayor = mayorEsX ? dx : dy;
    int64_t deltaMenor = mayorEsX ? dy : dx;
    int64_t error = static_cast<int64_t>(dx) + dy;
    while (mayor != finMayor) {
        if (!visitar(*c, false)) {
            return;
        }
        mayor += pasoMayor;
        error += 2 * deltaMenor;
        if (error > 2 * deltaMayor) {
            error -= 2 * deltaMayor;
            if (error < 2 * deltaMenor && !visitar(*c, true)) {
                return;
            }
            menor += pasoMenor;
        }
    }
}

using CListaEntes = CLista<CEnte*>;
using CListaIds = CLista<int32_t>;

class CMapaLogico {
public:
    CMapaLogico() = default;
    ~CMapaLogico();
    CMapaLogico(const CMapaLogico&) = delete;
    CMapaLogico& operator=(const CMapaLogico&) = delete;

    // --- creation, release, cells ---
    // Releases what the map held and makes an empty grid of ancho x alto cells. Returns 0, or
    // non-zero when memory ran out.
    [[nodiscard]] int Init(CMundo* mundo, int ancho, int alto);
    // Releases the grid, the sectors, the owned structures and the fortresses. The village,
    // bridge, tower, scaffold and barracks lists stay for the next Init (the destructor frees
    // them). Safe on a map that was never initialised.
    void End();
    // Stores both words of cell (columna, fila) and its terrain byte. No bounds check.
    void PonerCasilla(int fila, int columna, const TCasillaLogica& valor);
    void AjustarPunto(TVector2D* punto) const;
    void AjustarPunto3D(TVector3* punto) const;
    TCasilla AjustarCasilla(TCasilla* casilla) const;
    // The visual terrain whose revealed bits follow the map (may be null: then none).
    void PonerTerrenoVisual(ITerrenoVisual* terreno) { terrenoVisual = terreno; }
    void MarcarVisibilidadTerreno(bool visible);
    // The two passes that complete the grid after loading, in this order.
    void DerivarPalabraExtra();
    void MarcarConstruibles();
    // One logic step: every owned structure's tick, in list order, then the carried ladders'.
    void Actualizar();
    // The hit of a ray with the ground plane y = 0, when it lies on the map.
    bool IntersectarRayoSuelo(const TVector3& origen, const TVector3& direccion,
                              TVector3* punto) const;

    // --- sector registration ---
    void AnyadirCritterASector(int32_t handle, const TVector2D& punto);
    void AnyadirCritterACasilla(int32_t handle, const TCasilla& casilla);
    void QuitarCritterDeSector(int32_t handle, const TVector2D& punto);
    void QuitarCritterDeCasilla(int32_t handle, const TCasilla& casilla);
    void MoverCritterDeSector(int32_t handle, const TVector2D& antes, const TVector2D& despues);
    void MoverCritterDeCasilla(int32_t handle, const TCasilla& antes, const TCasilla& despues);
    void AnyadirUnidadASector(int32_t handle, const TVector2D& punto);
    void AnyadirUnidadACasilla(int32_t handle, const TCasilla& casilla);
    void QuitarUnidadDeSector(int32_t handle, const TVector2D& punto);
    void QuitarUnidadDeCasilla(int32_t handle, const TCasilla& casilla);
    void MoverUnidadDeSector(int32_t handle, const TVector2D& antes, const TVector2D& despues);
    void MoverUnidadDeCasilla(int32_t handle, const TCasilla& antes, const TCasilla& despues);
    void AnyadirTropaASector(int32_t handle, const TVector2D& punto);
    void QuitarTropaDeSector(int32_t handle, const TVector2D& punto);
    void MoverTropaDeSector(int32_t handle, const TVector2D& antes, const TVector2D& despues);
    void AnyadirObstaculoASector(const CObstaculo* obstaculo);
    void QuitarObstaculoDeSector(int32_t id, const TVector2D& punto);
    // Takes the id out of the list of the sector under its obstacle's centre; nothing for a
    // negative id or one the world's obstacle table does not know.
    void DesregistrarObstaculo(int32_t id);
    void MoverObstaculo(int32_t id, const TVector2D& antes, const TVector2D& despues);
    void AnyadirEstructuraASector(const CEstructura* estructura);
    void QuitarEstructuraDeSector(int32_t handle, const TVector2D& punto);
    void MoverEstructuraDeSector(int32_t handle, const TVector2D& antes,
                                 const TVector2D& despues);
    bool MismoSector(const TVector2D& a, const TVector2D& b) const;

    // --- transitability and line walks ---
    bool EsCasillaTransitable(int x, int y, uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                              bool palabraExtra) const;
    bool EsCasillaTransitable(int x, int y, const TClaseMovimiento& clase) const {
        return EsCasillaTransitable(x, y, clase.mascaraCasilla, clase.mascaraTerreno,
                                    clase.variante != 0);
    }
    bool EsPuntoTransitable(const TVector2D& punto, uint32_t mascaraCasilla,
                            uint32_t mascaraTerreno, bool palabraExtra) const;
    // Walks the cells from the start to the end point and stops at the first one it may not
    // enter. True when the end cell is reached; the out point (may be null) gets the corner of
    // the last cell reached. With permitirSalir, a walk that starts in a blocked area may cross
    // cells blocked the same way until it first reaches a free cell.
    bool TrazarLinea(const TVector2D& inicio, const TVector2D& fin, uint32_t mascaraCasilla,
                     uint32_t mascaraTerreno, bool palabraExtra, TVector2D* salida,
                     bool permitirSalir) const;
    bool TrazarLinea(const TVector2D& inicio, const TVector2D& fin,
                     const TClaseMovimiento& clase, TVector2D* salida, bool permitirSalir) const {
        return TrazarLinea(inicio, fin, clase.mascaraCasilla, clase.mascaraTerreno,
                           clase.variante != 0, salida, permitirSalir);
    }
    // The forest cell ("BOSQUE_LIGERO" or "BOSQUE_CERRADO") nearest to the point within that
    // many cells: the point's own cell when it is forest, else the first of square rings of
    // growing size. The out point gets the cell's centre; false without one.
    bool BuscarBosqueCercano(const TVector2D& punto, int32_t casillas, TVector2D* bosque) const;

    // --- square-of-sectors queries: every entity of the (2n+1)^2 sectors around, n = ceil of a
    // tenth of the radius; no distance test. civilizacion -1 takes every structure. ---
    void BuscarEnRadioCasilla(const TCasilla& casilla, CListaEntes* lista, int tipoLista,
                              int civilizacion, float radio);
    void BuscarEnRadio(const TVector2D& punto, CListaEntes* lista, int tipoLista,
                       int civilizacion, float radio);
    void BuscarUnidadesEnRadio(const TVector2D& punto, CListaEntes* lista, float radio);
    void BuscarUnidadesEnRadioCasilla(const TCasilla& casilla, CListaEntes* lista, float radio);
    void BuscarCrittersCerca(const TVector2D& punto, CListaEntes* lista);
    void BuscarEstructurasEnRadio(const TVector2D& punto, CListaEntes* lista, int civilizacion,
                                  float radio);
    void BuscarEstructurasEnSectoresCasilla(const TCasilla& casilla, CListaEntes* lista,
                                            int civilizacion, float radio);
    void BuscarTropasEnRadio(const TVector2D& punto, CListaEntes* lista, float radio);
    void BuscarTropasEnRadioCasilla(const TCasilla& casilla, CListaEntes* lista, float radio);
    // Attackable structures only, rows of sectors outer.
    void BuscarEstructurasEnRadioCasilla(const TCasilla& casilla, CListaEntes* lista,
                                         int civilizacion, float radio) const;
    // Appends what is registered in every sector the rectangle overlaps. Precondition: both
    // corners inside the map and p1 <= p2 on both axes.
    void BuscarEnRectangulo(const TVector2D& p1, const TVector2D& p2, int tipoLista,
                            int civilizacion, CListaEntes* lista) const;

    // --- exact-cell and exact-distance queries ---
    void BuscarUnidadesBajoCasilla(const TCasilla& casilla, CListaEntes* lista);
    void BuscarUnidadesBajoPunto(const TVector2D& punto, CListaEntes* lista);
    void BuscarEstructurasBajoPunto(const TVector2D& punto, CListaEntes* lista,
                                    int civilizacion);
    void BuscarEstructurasBajoCasilla(const TCasilla& casilla, CListaEntes* lista,
                                      int civilizacion);
    CEstructura* DarEstructuraBajoPunto(const TVector2D& punto, int civilizacion);
    CEstructura* DarEstructuraBajoCasilla(const TCasilla& casilla, int civilizacion);
    void BuscarTropasEnCasilla(const TCasilla& casilla, CListaEntes* lista);
    void BuscarMaquinasYEstructurasEnCirculo(const TVector2D& punto, CListaEntes* lista,
                                             int civilizacion, float radio);
    void BuscarMaquinasYEstructurasEnCirculoCasilla(const TCasilla& casilla,
                                                    CListaEntes* lista, int civilizacion,
                                                    float radio);
    void BuscarObstaculosCerca(const TVector2D& punto, CListaIds* lista);
    // The first obstacle listed around the point (sector order) that contains it; null when
    // none does or the map has no world.
    CObstaculo* BuscarObstaculoEnPunto(const TVector2D& punto);
    // Troops whose formation, grown by (anchoExtra, fondoExtra), covers the point. With a wall
    // section id, troops on the walls whose walk along them to the point's section and the point
    // is within half their depth.
    void BuscarTropasQueCubrenPunto(const TVector2D& punto, CListaEntes* lista, float anchoExtra,
                                    float fondoExtra, int casillasAncho, int casillasAlto,
                                    int idMuralla);

    // --- debug ---
    static uint32_t DarColorDepuracion(uint32_t palabra, bool porTerreno);
    int CambiarModoDepuracion();
    void DarNombreModoDepuracion(char* buffer, int longitud) const;
    // The debug view: the grid and the cells under the debug rectangle coloured by the mode, the
    // fortresses' sections, walkways and faces, and, when the world's debug word asks for them,
    // the structures' own shapes.
    void DibujarDepuracion(IRenderContext* contexto) const;
    // The screen rectangle (pixels) of the debug view, set by the game screen.
    void PonerRectanguloDepuracion(int izquierda, int arriba, int derecha, int abajo);

    // --- state ---
    bool EstaInicializado() const { return inicializado != 0; }
    int DarAncho() const { return ancho; }
    int DarAlto() const { return alto; }
    int DarSectoresAncho() const { return sectoresAncho; }
    int DarSectoresAlto() const { return sectoresAlto; }
    CMundo* DarMundo() const { return mundo; }
    // Cell (x, y); no bounds check.
    TCasillaLogica& DarCasilla(int x, int y) { return filas[y][x]; }
    const TCasillaLogica& DarCasilla(int x, int y) const { return filas[y][x]; }
    uint32_t DarPalabra(int x, int y, bool palabraExtra) const {
        return filas[y][x].palabra[palabraExtra ? 1 : 0];
    }
    // The terrain byte of cell (x, y), word 0's type; no bounds check.
    uint8_t DarTerreno(int x, int y) const { return terrenos[y * ancho + x]; }
    bool ContieneCasilla(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(ancho) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(alto);
    }
    bool ContienePunto(const TVector2D& punto) const {
        return punto.x >= 0.0f && punto.z >= 0.0f && punto.x < static_cast<float>(ancho) &&
               punto.z < static_cast<float>(alto);
    }
    // Sector (sx, sy), or null outside the table.
    TSectorMapa* DarSector(int sx, int sy) const;
    int DarModoDepuracion() const { return modoDepuracion; }

    // Fortresses handed to the map (made with new) belong to it; End deletes them.
    CVectorDinamico<CFortaleza*>& DarFortalezas() { return fortalezas; }
    CVectorDinamico<CEstructura*>& DarPueblos() { return pueblos; }
    CVectorDinamico<CEstructura*>& DarPuentes() { return puentes; }
    CVectorDinamico<CEstructura*>& DarTorresDefensa() { return torresDefensa; }
    CVectorDinamico<CEstructura*>& DarAndamios() { return andamios; }
    CVectorDinamico<CEstructura*>& DarBarracones() { return barracones; }
    // Every structure placed on the map (made with new); End deletes them.
    CVectorDinamico<CEstructura*>& DarEstructuras() { return estructuras; }

    // --- structures on the map ---
    // Each appends the structure to its typed list, then to the owned list; the owned list's
    // new count, or -1 when out of memory or the fortress index names none.
    [[nodiscard]] int AnyadirPuente(CPuente* puente);
    [[nodiscard]] int AnyadirPueblo(CPueblo* pueblo);
    [[nodiscard]] int AnyadirTorreDefensa(CTorreDefensa* torre);
    [[nodiscard]] int AnyadirAndamio(CAndamio* andamio);
    [[nodiscard]] int AnyadirBarracon(CBarracon* barracon);
    [[nodiscard]] int AnyadirPuerta(int indiceFortaleza, CPuerta* puerta);
    [[nodiscard]] int AnyadirTejado(int indiceFortaleza, CTejado* tejado);
    [[nodiscard]] int AnyadirEnganche(CEstructura* estructura, int indiceFortaleza);
    [[nodiscard]] int AnyadirEstructuraPropia(CEstructura* estructura);
    // Each takes the structure out of its typed list (first occurrence, order kept), then runs
    // RetirarEstructura. A structure not in the list leaves it unchanged.
    void QuitarPuente(CPuente* puente);
    void QuitarPueblo(CPueblo* pueblo);
    void QuitarTorreDefensa(CTorreDefensa* torre);
    void QuitarAndamio(CAndamio* andamio);
    void QuitarBarracon(CBarracon* barracon);
    void QuitarPuerta(CPuerta* puerta);
    void QuitarTejado(CTejado* tejado);
    void QuitarEnganche(CEstructura* estructura);
    // Out of the owned list and out of the sector under its position.
    void RetirarEstructura(CEstructura* estructura);
    CFortaleza* DarFortaleza(int indice) const;
    // The first bridge whose cells and deck hold the point.
    CPuente* DarPuenteEnPunto(const TVector2D& punto) const;
    // On a gate cell (FLAG_PUERTA in word 0) inside the map: the first gate, fortresses and their
    // gate lists in order, whose shape holds the point.
    CPuerta* DarPuertaEnPunto(const TVector2D& punto) const;
    // Ground height at the point: a bridge's deck where a bridge stands on a structure cell, else
    // the world's terrain height there.
    float DarAlturaSuelo(const TVector2D& punto) const;
    // The world's terrain height of the cell, as the range searches read it; flat (0) without a
    // world.
    float DarAlturaTerrenoCasilla(int x, int y) const;
    // The first scaffold standing at the point (within 1e-6 on each axis).
    CAndamio* BuscarAndamioEnPosicion(const TVector2D& punto) const;
    // The first structure of the map standing at the point (within 1e-6 on each axis).
    CEstructura* BuscarEstructuraEnPosicion(const TVector2D& punto) const;
    // The first structure whose cells and outline hold the point.
    CEstructura* DarEstructuraEnPunto(const TVector2D& punto) const;
    // The nearest scaffold at a squared distance above 0 and below 9.
    CAndamio* DarAndamioCercano(const TVector2D& punto) const;
    // The nearest scaffold at a squared distance above 0 and below 225 from the troop that no
    // other civilization is building.
    CAndamio* DarAndamioParaTropa(int32_t handleTropa) const;
    // Exact, case-sensitive name; null for a null name.
    CPueblo* BuscarPuebloPorNombre(const char* nombre) const;
    // The handle of the first village whose centre is nearer than the squared radius, or -1.
    int32_t DarPuebloEnRadio(const TVector2D& punto, float radio2) const;
    bool HayPuebloEnRadio(const TVector2D& punto, float radio2) const;
    CPueblo* DarPuebloMasCercano(const TVector2D& punto) const;
    // Whether a structure can be built across the water here, and the angle across it (pi/2
    // with deep water 4 cells east or west, else 0; the angle may be null).
    bool DarOrientacionAgua(const TVector2D& punto, float* angulo) const;
    // Deep-water cells crossed along the angle through the point's cell, both ways.
    int ContarAguaProfunda(const TVector2D& punto, float angulo) const;
    // The middle of the deep water crossed along the angle; its width in steps (may be null).
    TVector2D* DarCentroAgua(TVector2D* salida, const TVector2D& punto, float angulo,
                             int* numero) const;
    // A flat, passable forest cell within the rings around the point; the out point (may be
    // null) gets it, or the last cell examined.
    bool BuscarBosqueCerca(const TVector2D& punto, int anillos, TVector2D* salida) const;
    // The point just inside the nearest border.
    TVector2D* DarPuntoBorde(TVector2D* salida, const TVector2D& punto) const;

    // --- walls and fortresses ---
    // The first section with the id, fortresses and sections in order; null for a negative id.
    CMuralla* BuscarMurallaPorId(int32_t id) const;
    CMuralla* DarMurallaPorId(int32_t id) const;
    bool EsPuertaMuralla(int32_t id) const;
    // On a MURALLA cell inside the map: the first section of the asked kind (gate sections or
    // the others) that contains the point.
    CMuralla* DarMurallaEnPunto(const TVector2D& punto, bool puertas) const;
    // The first section whose corner box holds one of five samples of the cell.
    CMuralla* DarMurallaEnCasilla(const TCasilla& casilla) const;
    // The section at the point or within 2 along z, then along x; the out point (may be null)
    // is one cell in front of it.
    CMuralla* DarMurallaCercana(const TVector2D& punto, bool puertas, TVector2D* frente) const;
    // A wall cell within 2 along z, then x: true; the point moves onto it and the id is its
    // section's (-1 when none contains it).
    bool BuscarMurallaJunto(TVector2D* punto, int32_t* id) const;
    CFortaleza* DarFortalezaEnPunto(const TVector2D& punto) const;
    // Compared without regard to case.
    CFortaleza* BuscarFortalezaPorNombre(const char* nombre) const;
    CTejado* DarTejadoEnPunto(const TVector2D& punto) const;
    bool EsZonaNoAsaltable(const TVector2D& punto) const;
    bool EsPuntoAsaltable(const TVector2D& punto) const;
    bool EsCasillaAsaltable(int x, int y) const;
    // Where a troop sent to the point on the section stands, moved along the wall past its
    // occupants (those given, or the machines and structures within 15).
    TVector2D* DarPuestoEnMuralla(TVector2D* salida, const TVector2D& punto, float radio2,
                                  int32_t idMuralla, CTropa* tropa, CListaEntes* ocupantes);
    // Every fortress of that name (without regard to case) goes to the civilization.
    void PonerDuenyoFortaleza(const char* nombre, CCivilizacion* civilizacion);
    // Appends to the first section with the id in that fortress, which then owns it. False, the
    // caller keeping it, when there is no such section or memory ran out.
    [[nodiscard]] bool AnyadirAccesoASeccion(int indiceFortaleza, int32_t idMuralla,
                                             TAccesoMuralla* acceso);
    [[nodiscard]] bool AnyadirSegmentoASeccion(int indiceFortaleza, int32_t idMuralla,
                                               CSegmentoMuralla* segmento);
    // The siege tower the troop drives docks at its section of the fortress: an access from the
    // docking point to the troop joins the section, and an entry the fortress's docked towers.
    // Nothing for a troop without a tower or a section the fortress does not have.
    void AcoplarTorreAsedio(int32_t handleTropa, int indiceFortaleza);
    // Frees the first docked-tower entry of the troop; its access stays with its section.
    void DesacoplarTorreAsedio(int32_t handleTropa, int indiceFortaleza);
    // A ladder at the foot, against the section: carried by the soldiers for 900 steps when
    // they are given, else placed for good.
    bool ColocarEscala(int indiceFortaleza, const TVector2D& posicion, int32_t idMuralla,
                       float angulo, const CLista<int32_t>* portadores);
    // One step of the carried ladders' time.
    void ActualizarEscalas();
    // The world's visual scenery, which ladders make their 3D objects in; null without one.
    IEscenarioVisual* DarEscenarioVisual() const;

    // --- saved block, mission load, placement routines ---
    // The map's block of a saved game, in the archive's direction. 0, or 1 on any failure.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    void AsignarCuartelesAFortalezas();
    // One pass that moves the point along the wall past the occupants too close to it; true
    // when it moved.
    bool ApartarPuntoDeOcupantes(TVector2D* punto, float radio2, float angulo,
                                 const CListaEntes* ocupantes, const CMuralla* muralla,
                                 const CTropa* saltar) const;
    // The centre of the transitable cell of the 5 x 5 window around the point nearest to the
    // target's cell; the point's own cell centre when none is.
    TVector2D* DarCasillaTransitableVecina(TVector2D* salida, const TVector2D& punto,
                                           const TVector2D& objetivo, int palabra,
                                           uint32_t mascaraCasilla,
                                           uint32_t mascaraTerreno) const;
    // The first structure near the cell: a bridge gives its handle and true, a scaffold of a
    // bridge its handle and false, anything else -1 and false.
    bool DarPuenteEnCasilla(const TCasilla& casilla, int civilizacion, int32_t* handle) const;
    static bool HayPuntoEnRadio(const TVector2D& punto, const CLista<TVector2D>* puntos,
                                float radio);
    static float DarDistanciaFrenteMuralla();
    int ContarPueblosConGuarnicion(const CCivilizacion* civilizacion) const;

    // --- placing structures (MapaLogicoColocacion.cpp) ---
    // Who answers the structure questions of placement; null gives the basic answers.
    void PonerEstructurasMapa(CEstructurasMapa* nuevas) { estructurasMapa = nuevas; }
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
    CEstructurasMapa* EstructurasColocacion() const;

    // The sector table: rows x columns sectors in one block, reached through row pointers.
    struct TTablaSectores {
        bool construida = false;
        TSectorMapa* bloque = nullptr;
        TSectorMapa** punteroFilas = nullptr;
        int filas = 0;
        int columnas = 0;
        int tamBytes = 0;
    };
    using TListaDeSector = CVectorDinamico<int32_t> TSectorMapa::*;

    int CrearSectores(int filas, int columnas);
    void DestruirSectores();
    void LiberarEstructuras();
    void LiberarFortalezas();
    int IniciarListasMapa();
    void LiberarCeldas();
    uint32_t DerivarPalabraCasilla(int x, int y) const;
    bool EsConstruible(int x, int y) const;
    // The cell range under the debug rectangle: columns and rows [x0, x1) x [z0, z1).
    bool DarRangoDepuracion(const IRenderContext* contexto, int rango[4]) const;
    void DibujarCeldasDepuracion(IRenderContext* contexto, const int rango[4]) const;
    void DibujarFortalezasDepuracion(IRenderContext* contexto) const;

    // Sector of a cell or a point, null when it is outside the map or the table.
    TSectorMapa* SectorDeCasilla(int x, int y) const;
    TSectorMapa* SectorDePunto(const TVector2D& punto) const;
    // Sector of a point with no map check: negative or too large indices give null.
    TSectorMapa* SectorSinComprobar(const TVector2D& punto) const;
    TSectorMapa* SectorSinComprobar(const TCasilla& casilla) const;
    static void AnyadirAListaSector(TSectorMapa* sector, TListaDeSector lista, int32_t valor);
    static void QuitarDeListaSector(TSectorMapa* sector, TListaDeSector lista, int32_t valor);
    static void MoverEntreSectores(TSectorMapa* antes, TSectorMapa* despues, TListaDeSector lista,
                                   int32_t valor);

    // Query helpers.
    bool RelajadaAcepta(int x, int y, uint32_t palabraInicio, uint32_t mascaraCasilla,
                        uint32_t mascaraTerreno, bool palabraExtra) const;
    static int SectoresDeRadio(float radio);
    void VaciarSectoresConsulta();
    bool LlenarSectoresCuadrado(const TCasilla& casilla, float radio);
    CEnte* ResolverHandle(int32_t handle) const;
    bool PasaFiltroCivilizacion(const CEnte* ente, int tipoLista, int civilizacion) const;
    void AnyadirEntesDeLista(const CVectorDinamico<int32_t>& handles, int tipoLista,
                             int civilizacion, CListaEntes* lista) const;
    void QuedarseConCasilla(CListaEntes* lista, const TCasilla& casilla) const;
    // Structures, walls and the saved block.
    [[nodiscard]] int AnyadirATipada(CVectorDinamico<CEstructura*>* lista, CEstructura* estructura);
    bool HayAguaProfunda(const TVector2D& punto) const;
    int CaminarAguaProfunda(TVector2D* punto, const TVector2D& paso) const;
    bool EstaDentroEstricto(const TVector2D& punto) const;
    bool EsMurallaEstricta(const TVector2D& punto) const;
    void SerializarSectores(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarModoDepuracion(CArchivo* archivo, int* resultado);
    void SerializarEstructurasPropias(CArchivo* archivo, CContextoSerializacion* contexto,
                                      int* resultado);
    void SoltarEstructurasParaCarga();
    void SerializarFortalezas(CArchivo* archivo, CContextoSerializacion* contexto,
                              int* resultado);
    void EngancharTorresCargadas();
    bool TropaCubrePunto(CEnte* tropa, const TVector2D& punto, float anchoExtra,
                         float fondoExtra) const;
    // Whether the troop's walk along the walls from its section to the point's is within half
    // its formation depth; false off the walls or without a route.
    bool TropaAlcanzaPorMuralla(CEnte* tropa, const TVector2D& punto, CMuralla* destino,
                                CBuscadorRutaMuralla* buscador) const;

    TCasillaLogica** filas = nullptr;
    uint8_t* terrenos = nullptr;
    ITerrenoVisual* terrenoVisual = nullptr;
    int32_t inicializado = 0;
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t sectoresAncho = 0;
    int32_t sectoresAlto = 0;
    int32_t rectDepuracion[4] = {0, 0, 0, 0};
    TTablaSectores sectores;
    CVectorDinamico<CFortaleza*> fortalezas;
    CVectorDinamico<CEstructura*> pueblos;
    CVectorDinamico<CEstructura*> puentes;
    CVectorDinamico<CEstructura*> torresDefensa;
    CVectorDinamico<CEstructura*> andamios;
    CVectorDinamico<CEstructura*> barracones;
    CVectorDinamico<CEstructura*> estructuras;
    // Packed sectors (column << 16 | row) of the last square, circle or obstacle query.
    CVectorDinamico<int32_t> sectoresConsulta;
    CMundo* mundo = nullptr;
    int32_t modoDepuracion = 0;
    CEstructurasMapa* estructurasMapa = nullptr;
};

// The structure a saved (class code, handle) pair names: it must still exist, be a structure
// and have that class code (0-10); else null.
CEstructura* ResolverRefEstructura(int32_t codigo, int32_t handle, CMundo* mundo);

// Names of the flags set in a cell word, or of the terrain types set in a mask, joined by "-" and
// ended by a space; empty when none.
void DarTextoFlagsCasilla(uint32_t palabra, char* buffer, int tamBuffer);
void DarTextoMascaraTerreno(uint32_t mascara, char* buffer, int tamBuffer);
// The name of a word's terrain type; "Desconocido" for types without a name.
const char* DarNombreTerreno(uint32_t palabra);
// Cell tests on a map that may be null (then false); no bounds check.
bool EsTerrenoCasilla(const CMapaLogico* mapa, int columna, int fila, uint32_t tipo,
                      bool palabraExtra);
bool TieneFlagsCasilla(const CMapaLogico* mapa, int columna, int fila, uint32_t mascara,
                       bool palabraExtra);
bool NoTieneFlagsCasilla(const CMapaLogico* mapa, int columna, int fila, uint32_t mascara,
                         bool palabraExtra);

// A firing place on a fortress wall from which the point lies within the squared range: over
// the fortresses and their sections in order, each straight walkway segment's point nearest the
// reference point whose squared distance to the point is below the range; the one nearest the
// reference point wins (the first of equals). The out point (may be null) takes it; false when
// no segment has one.
bool BuscarPuntoMurallaEnRango(const TVector2D& punto, float rango2, CMapaLogico* mapa,
                               const TVector2D& referencia, TVector2D* salida);
