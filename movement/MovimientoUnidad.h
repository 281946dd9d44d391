#pragma once
// A walking soldier's movement: it steps the soldier towards its target point each tick, takes
// the next point of its route on arrival, climbs in three dimensions at the route's stops
// (ladders, stairs, carriers), keeps the soldier facing its way, ramps its speed when the troop
// movement asks, follows the wall section under it, turns it in place, stops it and flings a
// dying soldier off a wall. Blocked cells and obstacles on the way are stepped round
// (MovimientoUnidadEvitar.cpp); routes through fortresses are planned by MoverA
// (MovimientoUnidadRuta.cpp).
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "movement/Movimiento.h"

class CArchivo;
class CContextoSerializacion;
class CDefFormacion;
class CEstructura;
class CObstaculo;
class CTropa;
class CUnidad;
struct TAccesoMuralla;
struct TTramoRuta;

// Its number in the movement factory.
constexpr int32_t kTipoMovimientoUnidad = TIPO_MOVIMIENTO_UNIDAD;

// Soldier movement flag bits.
enum : uint32_t {
    FLAG_MOVIMIENTO_UNIDAD_INICIADA = 0x1,
    // The last step could not go straight: a blocked cell or an obstacle made it deviate.
    FLAG_MOVIMIENTO_DESVIADO = 0x2,
    // The walk was given as a list of points (SeguirPuntos).
    FLAG_MOVIMIENTO_PUNTOS = 0x4,
    // Turning bit by bit towards the heading of its way as it walks.
    FLAG_MOVIMIENTO_GIRO_GRADUAL = 0x8,
    // Climbing: steps go in three dimensions to the target at the climb's height, so the ground
    // does not take the height over, and walks, turns and stops are refused.
    FLAG_MOVIMIENTO_ESCALADA = 0x10,
};

// A stop of the route: at the point the soldier climbs onto the wall section (none: down to the
// ground), registered with the structure (-1 none) while it climbs.
struct TParadaRuta {
    TVector2D punto;
    CMuralla* pMuralla = nullptr;  // not owned
    int32_t idEstructura = -1;
};

class CMovimientoUnidad : public CMovimiento {
public:
    CMovimientoUnidad() = default;
    ~CMovimientoUnidad() override;
    using CMovimiento::Init;
    // Belongs to the soldier from then on: stopped, no route, flag word
    // FLAG_MOVIMIENTO_UNIDAD_INICIADA, the turning rate of its definition's *VELOCIDADGIRO per
    // tick (a full turn a second without one). 0.
    int Init(CUnidad* nuevaUnidad);
    // Drops the stops (the structures forget the soldier) and the route, then the base's End.
    void End() override;
    int DarTipo() const override { return kTipoMovimientoUnidad; }
    CMovimientoUnidad* ComoMovimientoUnidad() override { return this; }
    // The base record, the ramp, fall and climb values, the stops and the route points. 0, or 1
    // for a missing archive or context, a failed step, a count the archive cannot hold or a
    // stop's wall section the map lacks (what was read of the lists is dropped then).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // --- per tick ---
    void ActualizarParado() override;
    // One step of the walk (see MovimientoUnidadAvance.cpp).
    void ActualizarAvance() override;
    void ActualizarGiro() override;
    void ActualizarEstado3() override {}
    // One tick of a flung soldier's fall.
    void ActualizarEstado4() override;

    // --- orders ---
    // A walk to the point on the wall section of that id (-1 the ground) along a planned route.
    // True, doing nothing, while climbing or to where it already stands on that section; false,
    // idle, when there is no way.
    bool MoverA(const TVector2D& punto, int32_t idMuralla) override;
    // Turning in place to the heading; refused while climbing.
    void Girar(float orientacion) override;
    // Refused while climbing; nothing for a dead soldier. The stops are kept.
    void Parar() override;
    // Flung along the unit direction, off the wall it dies on.
    void Despedir(const TVector2D& direccion) override;
    // The last route point, else the target point.
    const TVector2D* DarDestino() const override;
    // A walk along the points (two at least; one is a plain walk to it). The stops stay.
    void SeguirPuntos(const CLista<TVector2D>& puntos);
    // A walk to the point that ends climbing the ramp of the carrier of that troop.
    void SubirAContenedor(int32_t idTropa, const TVector2D& punto);

    // --- speed ramp, as the troop movement drives it ---
    // A ramp that ends (0 after a non-zero one) gives back the row's, troop's or own speed.
    void PonerAceleracion(float aceleracion);
    float DarAceleracion() const { return fAceleracion; }
    void PonerEspera(int32_t ticks) { nEspera = ticks; }
    int32_t DarEspera() const { return nEspera; }

    // --- climbing and stops ---
    // Climbing on or off with the height it goes to, registered with the structure of that id
    // (-1 none). Wall ladders, which keep their climbers, are not raised on walls yet.
    void PonerEscalada(bool valor, int32_t idEstructura, float altura);
    void PonerEscalada(bool valor) { PonerEscalada(valor, -1, fAlturaObjetivo); }
    bool EstaEscalando() const { return (nFlags & FLAG_MOVIMIENTO_ESCALADA) != 0; }
    void PonerAlturaObjetivo(float altura) { fAlturaObjetivo = altura; }
    float DarAlturaObjetivo() const { return fAlturaObjetivo; }
    // The stop's record is freed; the wall ladder it registered with would forget the soldier
    // (every registration with todas) once ladders are raised.
    void LiberarParada(TParadaRuta* parada, bool todas);
    void VaciarParadas(bool todas);
    // The wall ladder of the passage, or null.
    CEstructura* DarPaso() const;
    int32_t DarIdPaso() const { return nIdPaso; }
    void PonerIdPaso(int32_t id) { nIdPaso = id; }

    // --- path search masks ---
    // The definition's blocking cell flags with FLAG_NOPASABLE, and its terrain mask.
    uint32_t DarMascaraCasillas() const;
    uint32_t DarMascaraTerrenos() const;

    // --- fields ---
    void PonerGiroGradual(bool valor) {
        nFlags = valor ? nFlags | FLAG_MOVIMIENTO_GIRO_GRADUAL : nFlags & ~FLAG_MOVIMIENTO_GIRO_GRADUAL;
    }
    bool GiraGradualmente() const { return (nFlags & FLAG_MOVIMIENTO_GIRO_GRADUAL) != 0; }
    // The wall section of the last walk's target, -1 the ground.
    int32_t DarIdMurallaObjetivo() const { return idMurallaObjetivo; }
    // Whether the soldier's own order asked for a run.
    void PonerCorrer(bool valor) { bCorrer = valor ? 1 : 0; }
    bool EstaCorriendo() const { return bCorrer != 0; }
    uint32_t DarFlags() const { return nFlags; }
    CUnidad* DarUnidad() const { return pUnidad; }
    float DarPasoCaida() const { return fPasoCaida; }
    float DarDistanciaCaida() const { return fDistanciaCaida; }
    const CLista<TVector2D>& DarPuntosRuta() const { return lPuntosRuta; }
    const CLista<TParadaRuta*>& DarParadas() const { return lParadas; }

private:
    using TNodoPunto = TNodoLista<TVector2D>;

    // --- the walk tick (MovimientoUnidadAvance.cpp) ---
    // Whether a soldier that draws its weapon first still waits for it.
    bool EsperaArma() const;
    // One step towards the target; true when it arrived. *bloqueado: a wall-blocked cell.
    bool Avanzar(const TVector2D& direccion, bool* bloqueado);
    bool AvanzarEscalando(const TVector2D& direccion);
    bool AvanzarSuelo(const TVector2D& normal, const TVector2D& direccion, bool* bloqueado);
    bool PasoBloqueadoPorMuralla(const TVector2D& punto) const;
    // The soldier on the target: the next route point, a climb, or the walk's end.
    void LlegarAPunto(bool* reposoMostrado);
    // The next route point becomes the target; a climb starts when a stop is there. False when
    // the stop's structure is gone (the walk ends, the troop notes the soldier). A plan's first
    // climb registers with no structure of the troop's section.
    bool TomarSiguientePunto(bool planificando);
    bool EmpezarEscalada(bool planificando);
    float AlturaEscalada(const TParadaRuta& parada) const;
    // The structure of the troop movement's current section, -1 none.
    int32_t EstructuraTramoTropa() const;
    // The section the soldier follows: its row's, or the troop movement's without a row.
    const TTramoRuta* DarTramoUnidad() const;
    // The formation of the soldier's place in its troop, null without one.
    const CDefFormacion* DarFormacionUnidad() const;
    // The carrier troop behind the troop's carrier target, else the soldier's own.
    const CTropa* DarTropaContenedora() const;
    bool DebeMostrarReposo() const;
    // The heading rule along the step's direction.
    void Orientar(const TVector2D& direccion);
    bool OrientarEnEscalada(float angulo);
    bool OrientarEnFormacion(float angulo);
    void OrientarCarro(float angulo);
    void OrientarLibre(float angulo);
    float AjustarASeccion(float anterior, float nueva, float paso) const;
    bool EstaSobrePaso() const;
    void PonerOrientacionUnidad(float orientacion) const;
    // Stands at the point at its own height (climbs and falls).
    void ColocarEn3D(const TVector3& punto) const;
    // The speed ramp; may take the pose over (*poseLibre cleared).
    void ActualizarVelocidad(bool llegado, bool* poseLibre);
    // The wall section under the soldier as it walks over a joint.
    void ActualizarMuralla();
    bool EnOtraMurallaDeFila(const TVector2D& posicion) const;
    // The logic-map cell word at the point; 0 outside the map.
    uint32_t DarPalabraEn(const TVector2D& punto) const;

    // --- obstacles (MovimientoUnidadEvitar.cpp) ---
    void EvitarBloqueo(TVector2D* punto);
    bool CasillaBloqueada(const TVector2D& punto) const;
    TVector2D PasoFueraDeBloqueo(const TVector2D& desde, const TVector2D& paso) const;
    void RodearCasillaBloqueada();
    // A cell path to the target; its points go before the route. False when none.
    bool DesviarPorCasillas(uint32_t mascaraCasillas, uint32_t mascaraTerrenos);
    bool DebeRodearObstaculo(const CObstaculo* obstaculo, const TVector2D& punto) const;
    void RodearObstaculo(TVector2D* punto, const CObstaculo* obstaculo);
    void RodearCaja(TVector2D* punto, const CObstaculo* obstaculo);
    void RodearCirculo(TVector2D* punto, const CObstaculo* obstaculo);
    void CruzarEstructura(TVector2D* punto, const CEstructura* estructura) const;

    // --- routes (MovimientoUnidadRuta.cpp) ---
    // The target point, route points and stops of a walk; false when it must not start.
    bool PlanificarRuta(const TVector2D& punto, int32_t idMuralla);
    // The last leg's handler, again and again, until a leg adds no point; false when a leg
    // cannot be passed.
    bool RecorrerTramos(int32_t idDestino, CMuralla* destino);
    bool EmpezarRuta();
    void RutaEntreMurallas(const CMuralla* desde, const CMuralla* hasta, TNodoPunto* antesDe);
    CMuralla* RutaEntrarFortaleza(const CFortaleza* fortaleza, TNodoPunto* destino);
    void RutaPorAcceso(const TAccesoMuralla& acceso, int32_t idEstructura, TNodoPunto* destino);
    void RutaSalirFortaleza(const CFortaleza* fortaleza, const CMuralla* actual,
                            TNodoPunto* destino);
    void RutaSalirPorAcceso(const TAccesoMuralla& acceso, int32_t idEstructura,
                            TNodoPunto* destino);
    void RutaSubirMuralla(const CFortaleza* fortaleza, const CMuralla* hasta,
                          TNodoPunto* destino);
    void RutaBajarMuralla(const CFortaleza* fortaleza, const CMuralla* actual,
                          TNodoPunto* destino);
    const TAccesoMuralla* EscaleraCercana(const CFortaleza* fortaleza, const CMuralla* muralla,
                                          const TNodoPunto* destino) const;
    void InsertarPunto(const TVector2D& punto, TNodoPunto* antesDe);
    void AnyadirParada(const TVector2D& punto, CMuralla* muralla, int32_t idEstructura);

    // --- shared helpers ---
    CTropa* DarTropa() const;
    // The troop of that id when it has a carrier, else null.
    const CTropa* TropaConCarroDe(int32_t idTropa) const;
    // The player index of the soldier's troop, -1 without one.
    int32_t DarJugador() const;
    void VaciarPuntos();
    // The first route point becomes the target and leaves the list.
    void SacarPrimerPunto();
    // The idle pose, or the walk, on the soldier's body.
    void MostrarReposo() const;
    void MostrarAndar() const;
    // The game structure of that id, or null.
    CEstructura* BuscarEstructura(int32_t id) const;

    CUnidad* pUnidad = nullptr;
    float fAceleracion = 0.0f;
    float fAlturaObjetivo = 0.0f;
    float fPasoCaida = 0.0f;
    float fDistanciaCaida = 0.0f;
    int32_t nIdPaso = -1;
    int32_t nEspera = 0;
    uint32_t nFlags = 0;
    int32_t reservados[2] = {};
    CLista<TVector2D> lPuntosRuta;
    CLista<TParadaRuta*> lParadas;
    // Not saved: what the callers last asked of it.
    int32_t idMurallaObjetivo = -1;
    uint8_t bCorrer = 0;
};

// An empty soldier movement of the saved type (6); null for another type or when out of memory.
CMovimientoUnidad* CrearMovimientoUnidad(int32_t tipo);
