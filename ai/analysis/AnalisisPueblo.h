#pragma once
// The analysis of one village: the accesses that lead into it for each kind of ground, the area
// it covers, lookout points in front of its accesses, raised ground around it, places for defence
// towers on the ways to its accesses, a gathering point inside it and the path regions it is made
// of. A state machine doing one stage per call: the full machine (Avanzar) runs to the end while
// a mission loads, for every village its map's AI data file lacks; the partial machine
// (AvanzarParcial) runs one stage per AI tick for an objective, on a position alone. Every mark
// a stage puts on the map is taken off before the call returns, and nothing draws a random
// number.
#include <cstdint>
#include <vector>

#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/MapaCobertura.h"
#include "ai/analysis/RejillaSectores2.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"

class CAlturasTerreno;
class CArchivo;
class CBusquedaCamino;
class CContextoSerializacion;
class CMundo;
class CPueblo;
struct TFormaColocacion;

// The states of the two machines; the partial one skips forest patches, gathering point, lookout
// points and tower places.
enum : int32_t {
    ANALISIS_PREPARAR = 0,
    ANALISIS_BOSQUES = 1,
    ANALISIS_CONEXIONES = 2,
    ANALISIS_ACCESOS = 3,
    ANALISIS_FUSIONAR = 4,
    ANALISIS_MIRADORES = 5,
    ANALISIS_ALTURAS = 6,
    ANALISIS_TORRES = 7,
    ANALISIS_REUNION = 8,
    ANALISIS_REGIONES = 9,
};
constexpr int32_t kEstadoFinAnalisisPueblo = 10;

// Where the outputs sit among the point lists of the village's AI record (list 0 is the record's
// own, made of the middles of the path accesses; list 4 stays empty). The accesses of class k
// are the record's triples k.
enum : int {
    PUNTOS_MIRADORES = 1,
    PUNTOS_ALTURAS_LEJANAS = 2,
    PUNTOS_ALTURAS_CERCANAS = 3,
    PUNTOS_AREA_PUEBLO = 5,
    PUNTOS_TORRES = 6,
};

// A tower candidate on the way to a path access: the path found to it from the village, its
// point, whether a tower place was found for it and whether a path reaches it.
struct TNodoTorre {
    std::vector<TVector2D> camino;
    TVector2D punto = {0.0f, 0.0f};
    bool colocado = false;
    bool alcanzable = false;
};

class CAnalisisPueblo {
public:
    CAnalisisPueblo() = default;
    ~CAnalisisPueblo() { End(); }
    CAnalisisPueblo(const CAnalisisPueblo&) = delete;
    CAnalisisPueblo& operator=(const CAnalisisPueblo&) = delete;

    // Ends a previous run, keeps the three references (not owned) and starts at state 0 with
    // every list empty. Returns 0.
    int Init(CMundo* mundo, CMapaLogico* mapa, const CAlturasTerreno* alturas);
    // Frees everything; not initialised afterwards. The outputs are emptied too.
    void End();
    // Empties every output and working list, frees the grid and the coverage map and zeroes the
    // spread parameters, back at state 0 with the references kept: a new run can start at once.
    void Vaciar();
    // One stage of the full machine on the village. In the stages that must see the village's
    // own cells as free ground its footprint is lifted off the map for the stage.
    void Avanzar(CPueblo* pueblo);
    // One stage of the partial machine on a village position: no lookout points, gathering
    // point, tower places or forest patches.
    void AvanzarParcial(const TVector2D& posicion);
    // Both directions. A load takes the world, the map and the heights from the context and
    // has no village. 0; 1 when a step fails or a saved size does not fit what is left of the
    // block, the analysis then ended.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t DarEstado() const { return estado; }
    bool EstaInicializado() const { return inicializado; }
    const std::vector<TPuntoCasilla>& DarBosques() const { return bosques; }
    const CRejillaSectores2& DarRejilla() const { return rejilla; }
    // The tower candidates per path access: built on leaving state 6, freed on leaving state 7.
    const std::vector<std::vector<TNodoTorre>>& DarGruposTorre() const { return gruposTorre; }

    // The outputs, in the shape of the village's AI record: the accesses per connection class
    // (path, forest, shore, forest and shore), the point lists at the PUNTOS_ indices, the
    // gathering point as the two values (x, y) and the regions per movement class.
    std::vector<TTernaCasillas> ternas[kNumListasTernasPueblo];
    std::vector<TPuntoCasilla> puntos[kNumListasPuntosPueblo];
    int32_t valor1 = 0;
    int32_t valor2 = 0;
    std::vector<TRegionesClase> regiones;

private:
    // The spread of the village's reach in each machine.
    struct TParametrosAlcance {
        float alcance;
        float decaimiento;
        float umbralAccesos;
        float umbralArea;
    };
    static constexpr TParametrosAlcance kAlcanceCompleto = {20.0f, 0.75f, 1.0f, 2.0f};
    static constexpr TParametrosAlcance kAlcanceParcial = {10.0f, 0.75f, 1.0f, 1.5f};

    // --- dispatch ---
    void AvanzarCompleto();
    // Leaves the current state for the next one of its machine, doing what the transition asks.
    void SiguienteEstadoCompleto();
    void SiguienteEstadoParcial();
    // The transitions both machines share: into the accesses with their spread, and out of them.
    void EmpezarAccesos(const TParametrosAlcance&);
    void TerminarAccesos();
    void Liberar();

    // --- set-up, forest patches, connections, accesses, merging ---
    // Each stage answers whether it is finished.
    bool Preparar(const TVector2D& nuevaPosicion);
    bool BuscarBosques();
    bool ConstruirConexiones();
    bool BuscarAccesos(bool ajustar);
    bool FusionarAccesos();

    // The analysis' own passability, and that of a connection class (closed forest and shore
    // blocking unless the class allows them).
    TClaseMovimiento ClaseAnalisis() const;
    TClaseMovimiento ClaseConexion(int clase) const;
    // The map cell at the middle of a grid cell, and the grid cell of a map cell.
    TCasilla CentroSector(const TCelda& sector) const;
    TCelda SectorDeCasilla(const TCasilla& casilla) const;
    // Spreads the village's reach from its grid cell over the grid in the class, adding;
    // frentes (may be null) gets the cells where the reach runs out.
    void PropagarAlcance(int clase, float umbral, CListaSectores* frentes);
    // Every passable cell of every grid cell with a positive value, grid cell by grid cell.
    void CasillasAlcanzadas(std::vector<TPuntoCasilla>* casillas) const;
    // The accesses of a class from its frontier: the cells of narrower classes' frontiers go,
    // the rest are grouped along the class's links, and every group that leads out of the
    // village's reach becomes an access.
    void QuitarFronterasMenores(int clase);
    void AgruparFrontera(int clase, bool ajustar);
    bool SeUneAlGrupo(const std::vector<TCelda>& grupo, const TCelda& celda, int clase) const;
    TTernaCasillas TernaDeGrupo(const std::vector<TCelda>& grupo) const;
    void EvaluarGrupo(const std::vector<TCelda>& grupo, int clase, bool ajustar);
    bool CercaDeAccesos(int clase, const TCasilla& extremo) const;
    bool PruebaSalida(const TCasilla& medio, int clase);
    // Where an access's middle moves: to higher ground or into the forest in sight of it, to a
    // nearby forest patch, or back towards the village for a wide one (full machine); to the
    // nearest cell the class may stand on (partial machine).
    TCasilla AjustarPosicion(const TCasilla& medio, int32_t anchura, int clase) const;
    TCasilla BosqueCercano(const TCasilla& medio, const TClaseMovimiento& clase) const;
    TCasilla GirarHaciaPueblo(const TCasilla& medio, int32_t anchura,
                              const TClaseMovimiento& clase) const;
    TCasilla AjustarPosicionParcial(const TCasilla& medio, int clase) const;
    bool EsBosqueCerrado(const TCasilla& celda, const TClaseMovimiento& clase) const;
    // The top height of a cell; 0 outside the height grid.
    float AlturaCasilla(const TCasilla& celda) const;
    // A straight walk between the two cells' centres is free for the class.
    bool LineaLibre(const TCasilla& desde, const TCasilla& hasta,
                    const TClaseMovimiento& clase) const;
    // Whether a loaded analysis is one the machines can step from: its state and sub-steps, its
    // cell on the map and its frontiers in its grid.
    bool CargaValida() const;
    [[nodiscard]] int SerializarPropio(CArchivo* archivo, CContextoSerializacion* contexto);

    // --- gathering point, lookouts, raised ground, towers and regions ---
    bool BuscarPuntoReunion();
    bool BuscarMiradores();
    bool BuscarAlturas();
    void ConstruirGruposTorre();
    bool ColocarTorres();
    bool BuscarRegiones();
    // The map cells the village's footprint stamped.
    std::vector<TCasilla> CasillasHuella() const;
    // The first call of state 5, and each further one: whether a lookout point was picked.
    void PrepararMiradores();
    bool ElegirMirador();
    // Whether the cell's path reaches the village's position, within the search's area.
    bool LlegaAlPueblo(CBusquedaCamino* busqueda, int32_t x, int32_t y) const;
    // The angle between the two cells' directions seen from the village; 0 when one of them
    // lies on the village's position.
    float AnguloDesdePueblo(const TVector2D& a, const TVector2D& b) const;
    // The first call of state 7: the paths from the village to the tower candidates.
    void BuscarCaminosTorre();
    // Tries the tower places along the node's path from d before its end; whether one was found.
    bool ProbarNodoTorre(const TNodoTorre& nodo, float distancia, const TFormaColocacion& torre,
                         const TFormaColocacion& guarnicion);
    bool ProbarLugarTorre(const TVector2D& punto, const TFormaColocacion& torre,
                          const TFormaColocacion& guarnicion);
    // Sets or clears the temporary cell bit on the cells of the village's area.
    void MarcarAreaPueblo(bool marcar);
    // Whether a quarter of the leaf's cells at least are blocked, built on or in the area.
    bool RegionDelPueblo(const TNodoRegion& hoja) const;

    int32_t estado = 0;
    // Sub-steps of states 2, 3, 5 and 7.
    int32_t pasoConexiones = 0;
    int32_t pasoAccesos = 0;
    int32_t pasoMiradores = 0;
    int32_t pasoTorres = 0;
    bool inicializado = false;
    CMapaLogico* mapa = nullptr;
    CMundo* mundo = nullptr;
    const CAlturasTerreno* alturas = nullptr;
    // None in the partial machine.
    CPueblo* pueblo = nullptr;
    TVector2D posicion = {0.0f, 0.0f};
    TCasilla casilla;
    TCelda casillaRejilla;
    uint32_t mascaraCasillas = 0;
    uint32_t mascaraTerrenos = 0;
    uint8_t palabra = 1;
    // Frontier cells of state 3, per connection class.
    CListaSectores fronteras[kNumVariantesEnlace];
    CRejillaSectores2 rejilla;
    CMapaCobertura cobertura;
    std::vector<TPuntoCasilla> candidatos;
    std::vector<TPuntoCasilla> bosques;
    int32_t numBosques = 0;
    float alcance = 0.0f;
    float decaimiento = 0.0f;
    float umbralAccesos = 0.0f;
    float umbralArea = 0.0f;
    std::vector<std::vector<TNodoTorre>> gruposTorre;
    int32_t nodosAlcanzables = 0;
};
