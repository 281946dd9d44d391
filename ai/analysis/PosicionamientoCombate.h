#pragma once
// One fighting troop's decision, made for the group movement of a computer player: stand on the
// best cell of the group's cell area within a search radius, attack the best of the enemies the
// group engages (or the grass under it), or walk towards a target still out of reach. The object
// lives for one decision; the bucket marks and the troop's record of recent cells carry its
// choices to the next one. Orders go straight to the troop, so every peer gives them alike.
#include <cstdint>
#include <memory>

#include "ai/analysis/ParamsDistancia.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CAreaCeldas;
class CBatallon;
class CCerebroIA;
class CDefFormacion;
class CEnte;
class CEstructura;
class CMundo;
class CTropa;
struct TCubeta;
struct THuecoEnemigo;
struct TMiembroBatallon;
struct TPuntoCoste;

// An enemy the group engages, as the group movement lists them.
struct TCandidatoObjetivo {
    int32_t reservado = 0;
    int32_t id = -1;
    // The ids of the group's troops that chose it.
    CLista<int32_t> atacantes;
    uint8_t marcaA = 0;
    uint8_t marcaB = 0;
};

// A cell chosen for the troop, with the world tick of the choice.
struct TCeldaReciente {
    int32_t tick = 0;
    int32_t x = 0;
    int32_t y = 0;
};

struct TCeldasRecientes {
    // Set after an approach move: the next decision does not search cells.
    uint8_t bloqueada = 0;
    CLista<TCeldaReciente> celdas;
};

// The group movement's record of a troop between decisions.
struct TReservaPosicion {
    int32_t ultimoTick = 0;
    TCeldasRecientes* recientes = nullptr;
};

// What the cell search knows of one cell it may choose.
struct TCeldaCandidata {
    int32_t x = 0;
    int32_t y = 0;
    // The path distance from the troop.
    float coste = 0.0f;
    const TCubeta* cubeta = nullptr;
    // The value of its half-resolution cell of the area's influence map.
    float influencia = 0.0f;
    // The group movement's count of enemies that reach it.
    float enemigos = 0.0f;
};

// Answers of Actualizar.
enum : int {
    POSICIONAMIENTO_NADA = 0,
    POSICIONAMIENTO_ATAQUE = 1,
    POSICIONAMIENTO_MOVIMIENTO = 2,
};

// Bit of Actualizar's options: no search radius (only targets already in reach).
constexpr uint8_t kOpcionSinRadio = 0x1;
// A chosen cell is discouraged for this many ticks while no troop marks it.
constexpr int32_t kTicksCeldaReciente = 75;
// The cell search never looks farther than this, whatever the radius.
constexpr float kRadioMaxCeldas = 30.0f;

class CPosicionamientoCombate {
public:
    CPosicionamientoCombate() = default;
    virtual ~CPosicionamientoCombate() = default;
    CPosicionamientoCombate(const CPosicionamientoCombate&) = delete;
    CPosicionamientoCombate& operator=(const CPosicionamientoCombate&) = delete;

    // 0, or 1 when the id names no live troop.
    [[nodiscard]] virtual int Init(CCerebroIA* nuevoCerebro, CBatallon* nuevoBatallon,
                                   int32_t idTropa);
    // Clears the troop; whether one was set.
    virtual bool End();
    // The decision: POSICIONAMIENTO_MOVIMIENTO after a move or enter order,
    // POSICIONAMIENTO_ATAQUE after a target choice, POSICIONAMIENTO_NADA otherwise. The record
    // may be null.
    virtual int Actualizar(TCandidatoObjetivo* candidatos, int32_t numCandidatos,
                           CAreaCeldas* area, uint8_t opciones, TReservaPosicion* reserva);
    // A hook of the ranged variant; nothing here.
    virtual void Avisar(int32_t /*valor*/) {}

    // 0 when the troop cannot move now; else the smaller of the member's enabled radius
    // limits, 3.4028235e38 with none.
    float DarRadioBusqueda() const;
    // The candidate's score; false, nothing written, when it is skipped. d2 gets the squared
    // distance of a scored one.
    bool PuntuarObjetivo(TCandidatoObjetivo* candidato, float* puntuacion, float* d2) const;
    // The target choice within radius r; true when it acted.
    bool ElegirObjetivo(TCandidatoObjetivo* candidatos, int32_t numCandidatos, CAreaCeldas* area,
                        float radio);
    // The cell search within radius r; true when it ordered a move or an enter.
    bool BuscarPosicion(CAreaCeldas* area, float radio, TCeldasRecientes* recientes);
    // The score of a cell of the area for the troop whose distance weight is multDistancia;
    // false, nothing written, when the cell may not be chosen. propia: the bucket holds the
    // troop's own mark.
    bool PuntuarCelda(const CAreaCeldas& area, const TCeldaCandidata& celda, float multDistancia,
                      const TCeldasRecientes& recientes, float* puntuacion, bool* propia) const;
    // Towards the nearest unmarked candidate (MarcaA clear) closer than r, off the points the
    // area's allies head to (area may be null); true when it acted.
    bool AcercarseAObjetivo(const TCandidatoObjetivo* candidatos, int32_t numCandidatos,
                            float radio, CAreaCeldas* area);
    // Towards the nearest marked candidate closer than r but farther than 30 cells, likewise.
    bool AcercarseAObjetivoLejano(const TCandidatoObjetivo* candidatos, int32_t numCandidatos,
                                  float radio, CAreaCeldas* area);
    // A move to the point, or into the structure when one is given.
    void MoverAPosicion(const TVector2D& punto, const CEstructura* estructura);

    CTropa* DarTropa() const { return tropa; }
    const TParamsDistancia& DarParams() const { return params; }
    uint32_t DarOpcionesOrden() const { return opcionesOrden; }
    float DarRangoMax2() const { return rangoMax2; }
    const TVector2D& DarPosicionInicial() const { return posicionInicial; }

protected:
    CMundo* DarMundo() const;
    // The planted formation of the troop's unit type; null without one.
    const CDefFormacion* FormacionPlantada() const;
    bool EstaPlantada() const;
    // The queued form of an order, for a troop that is changing formation.
    void EncolarOrden(int32_t codigo, const TVector2D& punto, int32_t valor) const;
    // A step of both Actualizar: the approaches when nothing else acted; whether one moved.
    bool Acercarse(const TCandidatoObjetivo* candidatos, int32_t numCandidatos, float radio,
                   CAreaCeldas* area, TCeldasRecientes* recientes);

    CBatallon* batallon = nullptr;
    CCerebroIA* cerebro = nullptr;
    CTropa* tropa = nullptr;
    TVector2D posicionInicial{};
    TMiembroBatallon* miembro = nullptr;
    float rangoMax2 = 0.0f;
    TParamsDistancia params;
    uint32_t opcionesOrden = 0;
    bool esMaquinaDeArea = false;
    bool enCeldaMarcada = false;

private:
    // PuntuarObjetivo's men test: the group's ranged troops that chose a target troop.
    int32_t HombresAtacando(const TCandidatoObjetivo& candidato) const;
    float Prioridades(const CEnte* objetivo) const;
    // The meadow cell under the target the troop should set on fire; false when none.
    bool DebeQuemarHierba(const CEnte* objetivo, CAreaCeldas* area, TVector2D* celda,
                          int32_t* indicePradera, int32_t* idHierba) const;
    bool DebePlantarse(CAreaCeldas* area, float d2Minima) const;
    void OrdenarAtaque(const CEnte* objetivo, CAreaCeldas* area, bool encolar);
    // The candidate record of a cell the reach search gave; false outside the buckets.
    bool DescribirCelda(const CAreaCeldas& area, const TPuntoCoste& punto,
                        TCeldaCandidata* celda) const;
    float Torres(const TCubeta& cubeta, int32_t x, int32_t y) const;
    bool IrACelda(int32_t x, int32_t y, TCeldasRecientes* recientes);
    // The nearest passable position of a candidate passing the filter closer than r.
    bool CandidatoCercano(const TCandidatoObjetivo* candidatos, int32_t numCandidatos,
                          float radio, bool marcados, TVector2D* punto) const;
    // The approach point moved off the destinations of the area's other allied troops.
    void ApartarDeAliados(CAreaCeldas* area, TVector2D* punto) const;
    void MoverSiLejos(const TVector2D& punto);
};

// The variant for ramming machines: their own target choice first, and no influence or cell
// memory upkeep.
class CPosicionamientoCombateMaquina : public CPosicionamientoCombate {
public:
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, CBatallon* nuevoBatallon,
                           int32_t idTropa) override;
    int Actualizar(TCandidatoObjetivo* candidatos, int32_t numCandidatos, CAreaCeldas* area,
                   uint8_t opciones, TReservaPosicion* reserva) override;

    // The troop's attack target when the last decision started; -1 after Init.
    int32_t DarObjetivoInicial() const { return objetivoInicial; }

private:
    int32_t objetivoInicial = -1;
};

// The cell search's weight of path distance for a troop of that speed: DistMultMax at 0.04,
// DistMultMin at 0.15, on a straight line between.
float PesoDistancia(float velocidad, const TParamsDistancia& params);

// The bucket of map cell (x, y) in the area; null outside it or before the buckets are built.
const TCubeta* CubetaDeCelda(const CAreaCeldas* area, int32_t x, int32_t y);

// The group's enemy slots as candidates: the enemy's id, the ids of the slot's list as the
// troops that chose it, the visible flag as MarcaA and the fighting flag as MarcaB. Null when
// there is no slot.
std::unique_ptr<TCandidatoObjetivo[]> CandidatosDeHuecos(const THuecoEnemigo* huecos,
                                                         int32_t numHuecos);
// Appends to each slot's list the ids its candidate gained during a decision.
void DevolverAtacantes(const TCandidatoObjetivo* candidatos, THuecoEnemigo* huecos,
                       int32_t numHuecos);
