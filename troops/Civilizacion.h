#pragma once
// One side of a game: a human, computer or neutral player with its troops, its troop-point and
// honour-point accounts, its training limits, its lists of notable troops and villages, its
// restrictions, its visibility map and lit zones. The world owns every civilization, steps them
// once per logic tick and saves them inside its block. A troop always sits in exactly one
// civilization's troop list.
//
// Built in two steps: construction leaves it empty, Init fills it, End releases it and may run
// again. Notable troops and villages are kept as entity ids and looked up at each use, so a stale
// id only ever counts as absent.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "base/VectorDinamico.h"

class CArchivo;
class CContextoSerializacion;
class CEstrategia;
class CMapaExploracion;
class CMapaVisibilidad;
class CMundo;
class CPuerta;
class CRestriccionesCivilizacion;
class CTropa;
class CUnidad;
class IRenderContext;
struct TDefRaza;
struct TDefUnidad;

constexpr int kLongitudNombreCivilizacion = 256;
constexpr int kLongitudNombreAnchoCivilizacion = 128;
// The visibility masks hold one bit per civilization.
constexpr int32_t kMaxCivilizaciones = 32;
constexpr int kLongitudNombreZonaVision = 259;

// Vision flags a viewer passes to the field of view.
enum : uint32_t {
    kVisionVuela = 0x1,
    kVisionContar = 0x2,         // count the cells in the map (else only list them)
    kVisionBosques = 0x4,        // sees into closed forest
    kVisionSobreMuralla = 0x8,   // marked wall cells do not block
    kVisionTerreno = 0x10,       // show counted cells on the terrain the map drives
};

// A circular vision zone: a civilization's lit zone, or one of the world's timed zones.
struct TZonaVision {
    TZonaVision() = default;
    TZonaVision(const TZonaVision&) = delete;
    TZonaVision& operator=(const TZonaVision&) = delete;

    // Its position, radius, time, owner, flag, name (at most 256 bytes) and cells. 0 or the
    // first error; a cell count beyond the bytes left is an error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    TVector3 posicion;
    int32_t radio = 0;
    // Ticks left; -1 lasts until removed by name.
    int32_t tiempo = 0;
    int32_t duenyo = -1;
    uint8_t bandera = 0;
    char nombre[kLongitudNombreZonaVision] = {};
    // Packed cells it revealed: column in the high 16 bits, row in the low 16.
    CVectorDinamico<int32_t> celdas;
};

class CCivilizacion {
public:
    CCivilizacion() = default;
    // Troops are owned from AnyadirTropa on, whether or not the civilization was initialised.
    virtual ~CCivilizacion();
    CCivilizacion(const CCivilizacion&) = delete;
    CCivilizacion& operator=(const CCivilizacion&) = delete;

    // --- lifetime and setup ---
    // Ends any previous state; then no troops, its restrictions and its copy of every unit
    // definition's group row, and the defaults (explorers 5, medics 2, centurions 5, team 1,
    // index -1, 1000 experience a point, 500 unit points, 50 troop points), and its exploration
    // grid over the world's map. 0, or 1 when out of memory.
    [[nodiscard]] int Init(CMundo* nuevoMundo);
    // Destroys its troops and lit zones and frees what it owns; nothing when not initialised.
    void End();
    // The race and the limits it sets; explorers, medics and experience a point only when the
    // race gives them.
    void PonerRaza(TDefRaza* nueva);
    // For the local civilization the terrain follows the new map instead of the old; the
    // exploration grid follows it too.
    void PonerMapaVisibilidad(CMapaVisibilidad* mapa);

    // --- field of view (CivilizacionVision.cpp) ---
    // A gate's open state as this civilization knows it changed: its troops whose sight holds a
    // cell of the gate reveal again, so a still troop's view follows the gate.
    virtual void RevisarVisionPuerta(const CPuerta* puerta);
    // The field of view of a viewer at the point (y its height) with the radius in cells, shaped
    // by the shadow table, forests, walls, gates and heights: the cells it reveals into nuevas
    // (emptied first), those shown without being counted (a forest's canopy seen from above)
    // appended to ocultas when given. Flags: kVisionVuela, kVisionContar, kVisionBosques,
    // kVisionSobreMuralla, kVisionTerreno. A viewer outside the map sees nothing; one inside a
    // foreign blinding zone sees only its own cell. 0.
    virtual int RevelarCampoVision(const TVector3& punto, int32_t radio,
                                   CVectorDinamico<int32_t>* nuevas,
                                   CVectorDinamico<int32_t>* ocultas, uint32_t flags);
    // The same from a map point at the ground height of its nearest cell; nothing outside the
    // map.
    void RevelarEnPunto(const TVector2D& punto, int32_t radio, CVectorDinamico<int32_t>* nuevas,
                        CVectorDinamico<int32_t>* ocultas, uint32_t flags);
    // Whether this side's viewer at desde sees the cell of hasta (flags as for the field of view).
    bool HayLineaVision(const TVector2D& desde, const TVector2D& hasta, uint32_t flags) const;
    // The troops of hostile sides within 30 of the point work out their vision again (a blinding
    // zone of this side began or ended there).
    void RevisarVisionHostiles(const TVector2D& punto);

    // --- troops ---
    // The troop joins and is owned from then on; its soldiers enter the notable lists and the
    // unit points, its type the troop points. False, nothing changed, when out of memory.
    [[nodiscard]] bool AnyadirTropa(CTropa* tropa);
    // The troop leaves without being destroyed; losing the last combat troop defeats the side.
    void QuitarTropa(CTropa* tropa);
    // Every troop passes to the receiver, in order.
    void CederTropas(CCivilizacion* receptora);
    // Every structure this side owns passes to the receiver, in the world's order.
    void CederEstructuras(CCivilizacion* receptora);
    // A soldier of the troop joins this side: a soldier that is not a machine enters the
    // explorer, medic and special lists its definition names and takes the side's colour; every
    // soldier adds its unit points.
    void AnotarUnidad(int32_t idTropa, CUnidad* soldado);
    // Its reverse for a soldier that leaves: out of those lists, its unit points taken off but
    // never below 0. True when it took the side's last explorer or last special, whose buttons
    // the interface then drops.
    bool OlvidarUnidad(int32_t idTropa, const CUnidad* soldado);
    CLista<CTropa*>& DarTropas() { return tropas; }

    // --- steps ---
    // The logic step: every troop's step, then the troops left without soldiers are destroyed,
    // crewless machines pass to the neutral side, the lit zones count down and, more than 30
    // world ticks after the last time, the exploration grid is refreshed.
    void Actualizar();
    void ActualizarPresentacionTropas();
    // Every troop against the local civilization's map, with the debug switches of the world.
    void ActualizarVisibilidadTropas(const CMapaVisibilidad* mapaLocal);
    void ActualizarInterpolado(float a, float b);
    void DibujarDepuracion(IRenderContext* contexto);

    // --- points, honour and limits ---
    // Whether n more troops (CabenPCT) or soldiers (CabenPCU) of the type fit the limit; always
    // with the debug switch that lifts the limits; never for no type.
    bool CabenPCT(int32_t n, const TDefUnidad* tipo) const;
    bool CabenPCU(int32_t n, const TDefUnidad* tipo) const;
    // One centurion per started hundred unit points, never more than the limit.
    bool PuedeTenerCenturion() const;
    // At most one honour point per call, whatever the amount.
    void SumarExperiencia(int32_t puntos);
    // Points, honour, explorer and medic limits and the training restriction, in that order.
    bool PuedeEntrenar(const TDefUnidad* tipo, int32_t n) const;
    // Formation soldiers of the troops that fight (not centurions, medics or explorers).
    int32_t UnidadesCombatientes() const;
    int32_t UnidadesTotales() const;
    // Whether a troop of this side has its point strictly inside the radius.
    bool HayTropaPropiaEnRadio(const TVector2D& punto, float radio) const;

    // --- centurion levels of the race ---
    // The highest level reached by the experience (NivelCenturion) or the points; 0 for none.
    int32_t NivelCenturion() const;
    int32_t NivelPara(int32_t puntos) const;
    // The threshold of the highest level reached, the last level left out; -1 for none.
    int32_t UmbralNivelActual(int32_t puntos) const;
    // The threshold after the highest level reached, the last level left out; -1 for none.
    int32_t UmbralSiguienteNivel(int32_t puntos) const;
    // The last level's threshold; 0 without levels.
    int32_t UmbralMaximo() const;
    // The interned ability name of the highest centurion level the soldier's points reach, in
    // the race its troop type names (the civilization's experience and own race without a
    // soldier); null when no level is reached or the race is unknown.
    const char* TipoCenturion(const CUnidad* soldado) const;
    const char* TipoDegradacion() const { return nullptr; }

    // Each village or barracks of this side that trains shows its rally banner for this side's
    // player again.
    void RefrescarBanderasPueblos();

    // --- the interface's "next" buttons ---
    // The next village id into *id; nothing with no villages.
    void SiguientePueblo(int32_t* id);
    // The next explorer's troop id, or its live familiar's every other time; -1 with none.
    int32_t SiguienteExplorador();
    int32_t SiguienteEspecial();

    // --- notable troops ---
    [[nodiscard]] bool AnyadirExplorador(int32_t id);
    void QuitarExplorador(int32_t id);
    [[nodiscard]] bool AnyadirEspecial(int32_t id);
    void QuitarEspecial(int32_t id);
    [[nodiscard]] bool AnyadirPueblo(int32_t id) { return pueblos.Anyadir(id) != nullptr; }
    // The first entry of the id leaves the held structures; nothing when none holds it.
    void QuitarPueblo(int32_t id) { pueblos.QuitarNodo(pueblos.Buscar(id)); }

    // The civilization's copy of the unit definition's group row; null when absent.
    int32_t* DarOrdenGrupo(const TDefUnidad* tipo);

    // --- lit zones ---
    // A lit zone of this side at the point; time -1 lasts until it is removed by name. False
    // when out of memory.
    [[nodiscard]] bool IluminarZona(const TVector3& punto, int32_t radio, int32_t tiempo,
                                    bool bandera, const char* nombre);
    // The first zone whose non-empty name matches without regard to case goes, its cells fading
    // 1.
    void QuitarZonaIluminada(const char* nombre);
    // The first zone with that centre (each coordinate within 0.000001), radius and flag goes.
    void QuitarZonaIluminadaEn(const TVector3& punto, int32_t radio, bool bandera);
    // Withdraws a viewer's counted cells (fade 0 gives 2) and hides at once, on the terrain this
    // map drives, the uncounted cells nobody else shows; both vectors are emptied (ocultas may be
    // null).
    void RetirarCeldas(CVectorDinamico<int32_t>* nuevas, CVectorDinamico<int32_t>* ocultas,
                       int32_t fade);
    // Re-applies (mostrar) or withdraws its vision after its map was reset, shared or split:
    // unless soloZonas its troops withdraw (when hiding or quitarTropas) and reveal again (when
    // showing); its lit zones count their cells again or lose their viewers.
    void RehacerVision(bool mostrar, bool quitarTropas, bool soloZonas);
    CVectorDinamico<TZonaVision*>& DarZonasIluminadas() { return zonasIluminadas; }

    // The civilization's save block. 0 or the first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // --- members ---
    bool EstaInicializada() const { return inicializada != 0; }
    CMundo* DarMundo() const { return mundo; }
    TDefRaza* DarRaza() const { return raza; }
    // The name, and the same text widened as the display name.
    void PonerNombre(const char* nuevo);
    // The readable name alone (a mission's own), cut to fit; null empties it.
    void PonerNombreAncho(const char16_t* nuevo);
    const char* DarNombre() const { return nombre; }
    const char16_t* DarNombreAncho() const { return nombreAncho; }
    int32_t DarIndice() const { return indice; }
    // The index and the mask bit that follows from it.
    void PonerIndice(int32_t nuevo);
    uint32_t DarMascara() const { return mascara; }
    // The player of the diplomacy services who controls it.
    int32_t DarJugador() const { return jugador; }
    void PonerJugador(int32_t nuevo) { jugador = nuevo; }
    int32_t DarIndiceColor() const { return indiceColor; }
    void PonerIndiceColor(int32_t nuevo) { indiceColor = nuevo; }
    int32_t DarEquipo() const { return equipo; }
    void PonerEquipo(int32_t nuevo) { equipo = nuevo; }
    bool EsNeutral() const { return neutral != 0; }
    void PonerNeutral(bool valor) { neutral = valor ? 1 : 0; }
    // Another side whose player is not allied with this one's; the neutral side is nobody's
    // enemy. False for null.
    bool EsHostilA(const CCivilizacion* otra) const;
    bool EsHumana() const { return humana != 0; }
    void PonerHumana(bool valor) { humana = valor ? 1 : 0; }
    bool EsLocal() const { return local != 0; }
    void PonerLocal(bool valor) { local = valor ? 1 : 0; }
    bool EstaDerrotada() const { return derrotada != 0; }
    void PonerDerrotada(bool valor) { derrotada = valor ? 1 : 0; }
    bool EstaRevelada() const { return revelada != 0; }
    void PonerRevelada(bool valor) { revelada = valor ? 1 : 0; }
    CMapaVisibilidad* DarMapaVisibilidad() const { return mapaVisibilidad; }
    CEstrategia* DarEstrategia() const { return estrategia; }
    // The computer player's strategy (null detaches it), which keeps this civilization as its
    // own; with propia the civilization owns it and deletes it when it goes or is replaced,
    // otherwise the caller keeps it.
    void PonerEstrategia(CEstrategia* nueva, int32_t propia = 0);
    CRestriccionesCivilizacion* DarRestricciones() const { return restricciones; }
    // Null until Init or a load.
    CMapaExploracion* DarMapaExploracion() const { return mapaExploracion; }
    uint32_t DarTickPercepcion() const { return tickPercepcion; }
    // The start point of the game setup, in cells.
    int32_t DarPosicionInicialX() const { return posicionInicial[0]; }
    int32_t DarPosicionInicialZ() const { return posicionInicial[1]; }
    void PonerPosicionInicial(int32_t x, int32_t z) {
        posicionInicial[0] = x;
        posicionInicial[1] = z;
    }
    int32_t DarMaxTropas() const { return maxTropas; }
    void PonerMaxTropas(int32_t valor) { maxTropas = valor; }
    int32_t DarMaxUnidades() const { return maxUnidades; }
    int32_t DarMaxExploradores() const { return maxExploradores; }
    int32_t DarMaxMedicos() const { return maxMedicos; }
    int32_t DarMaxCenturiones() const { return maxCenturiones; }
    void PonerMaxExploradores(int32_t n) { maxExploradores = n; }
    void PonerMaxMedicos(int32_t n) { maxMedicos = n; }
    void PonerMaxCenturiones(int32_t n) { maxCenturiones = n; }
    int32_t DarNumCenturiones() const { return numCenturiones; }
    // A centurion transformation counts its troop from its start until it ends.
    void SumarCenturiones(int32_t n) { numCenturiones += n; }
    int32_t DarExperiencia() const { return experiencia; }
    void PonerExperiencia(int32_t puntos) { experiencia = puntos; }
    int32_t DarExperienciaTotal() const { return experienciaTotal; }
    int32_t DarExperienciaPorHonor() const { return experienciaPorHonor; }
    int32_t DarPuntosHonor() const { return puntosHonor; }
    void PonerPuntosHonor(int32_t puntos) { puntosHonor = puntos; }
    int32_t DarPCUUsados() const { return pcuUsados; }
    int32_t DarPCTUsados() const { return pctUsados; }
    int32_t DarLimitePCU() const { return limitePCU; }
    void PonerLimitePCU(int32_t limite) { limitePCU = limite; }
    int32_t DarLimitePCT() const { return limitePCT; }
    void PonerLimitePCT(int32_t limite) { limitePCT = limite; }
    // Statistics kept by training, combat and soldier death.
    void SumarUnidadesEntrenadas(int32_t n) { unidadesEntrenadas += n; }
    void SumarUnidadesMatadas(int32_t n) { unidadesMatadas += n; }
    void SumarUnidadesPerdidas(int32_t n) { unidadesPerdidas += n; }
    int32_t DarUnidadesEntrenadas() const { return unidadesEntrenadas; }
    int32_t DarUnidadesMatadas() const { return unidadesMatadas; }
    int32_t DarUnidadesPerdidas() const { return unidadesPerdidas; }
    const CLista<int32_t>& DarPueblos() const { return pueblos; }
    const CLista<int32_t>& DarExploradores() const { return exploradores; }
    const CLista<int32_t>& DarMedicos() const { return medicos; }
    const CLista<int32_t>& DarEspeciales() const { return especiales; }
    const CLista<int32_t>& DarEspecialesConNombre() const { return especialesConNombre; }

private:
    // Steps of Init and End.
    void PonerValoresIniciales();
    int CrearOrdenesGrupo();
    void LiberarZonas();
    void LiberarMapaExploracion();
    void DestruirTropas();
    // A troop that leaves: the allied computer players (this one included) let it go.
    void SoltarTropaAliados(int32_t idTropa);
    // Steps of Actualizar.
    void ActualizarTropas();
    void DestruirTropasMuertas();
    void CederMaquinasANeutral();
    void ActualizarZonas();
    void ActualizarMapaExploracion();
    // Removes the zone at the index, moving the last zone into its place; its cells fade with the
    // value (0 gives 2).
    void QuitarZona(int indice, int32_t fade);
    // The troop of an id, or null when the id no longer names one.
    CTropa* BuscarTropa(int32_t id) const;
    // Whether the id names a troop whose type has a *NOMBRE_UNIDAD.
    bool EsTropaConNombre(int32_t id) const;
    bool EsTropaCenturion(int32_t id) const;
    bool DepuracionActiva(uint32_t bits) const;
    // Save steps.
    int SerializarCampos(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarListas(CArchivo* archivo);
    int SerializarMapaVisibilidad(CArchivo* archivo);
    int SerializarZonas(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarMapaExploracion(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarTropas(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarOrdenesGrupo(CArchivo* archivo);
    int SerializarRestricciones(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarEstrategia(CArchivo* archivo, CContextoSerializacion* contexto);

    uint8_t inicializada = 0;
    TDefRaza* raza = nullptr;
    CLista<CTropa*> tropas;
    char nombre[kLongitudNombreCivilizacion] = {};
    char16_t nombreAncho[kLongitudNombreAnchoCivilizacion] = {};
    int32_t indice = -1;
    uint32_t mascara = 0;
    int32_t jugador = -1;
    int32_t indiceColor = 0;
    int32_t maxTropas = 0;
    int32_t maxUnidades = 0;
    int32_t maxExploradores = 5;
    int32_t maxMedicos = 2;
    int32_t maxCenturiones = 5;
    uint8_t local = 0;
    CMundo* mundo = nullptr;
    uint8_t neutral = 0;
    uint8_t humana = 0;
    uint8_t derrotada = 0;
    uint8_t alternarFamiliar = 0;
    uint8_t revelada = 0;
    int32_t equipo = 1;
    int32_t numCenturiones = 0;
    CMapaVisibilidad* mapaVisibilidad = nullptr;
    CEstrategia* estrategia = nullptr;
    CRestriccionesCivilizacion* restricciones = nullptr;
    CMapaExploracion* mapaExploracion = nullptr;
    int32_t posicionInicial[2] = {0, 0};
    CLista<int32_t>* ordenesGrupo = nullptr;
    CLista<int32_t> pueblos;
    CLista<int32_t> exploradores;
    CLista<int32_t> medicos;
    CLista<int32_t> especiales;
    CLista<int32_t> especialesConNombre;
    CVectorDinamico<TZonaVision*> zonasIluminadas;
    int32_t indicePueblo = 0;
    int32_t indiceExplorador = 0;
    int32_t indiceEspecial = 0;
    uint8_t poseeEstrategia = 0;
    int32_t experiencia = 0;
    int32_t experienciaTotal = 0;
    int32_t puntosHonor = 0;
    int32_t experienciaPorHonor = 1000;
    int32_t pcuUsados = 0;
    int32_t pctUsados = 0;
    int32_t limitePCU = 500;
    int32_t limitePCT = 50;
    int32_t unidadesEntrenadas = 0;
    int32_t unidadesMatadas = 0;
    int32_t unidadesPerdidas = 0;
    CVectorDinamico<int32_t> tropasMuertas;
    CVectorDinamico<int32_t> tropasANeutral;
    uint32_t tickPercepcion = 0;
};

// Every troop of the civilizations, in civilization and troop order, each under its list's walk.
template <class F>
void ParaCadaTropa(CVectorDinamico<CCivilizacion*>& civilizaciones, F hacer) {
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        for (CIteradorLista<CTropa*> it(&civilizaciones[i]->DarTropas()); !it.Terminado();
             it.Siguiente()) {
            hacer(it.DarElemento());
        }
    }
}

// Whether the civilization forbids its troops the point, seen from the reference point, in the
// mode. No rule of the game forbids a point yet, so it answers false: callers rest on their own
// slope, height and run tests.
bool PuntoBloqueadoCiv(const CCivilizacion* civilizacion, const TVector2D& punto,
                       const TVector2D& referencia, int32_t modo);

// Hostility as the interface shows it: two different civilizations, the second still in the game,
// not allied.
bool SonCivilizacionesEnemigasIU(const CCivilizacion* a, const CCivilizacion* b);
