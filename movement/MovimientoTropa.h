#pragma once
// A troop's movement object. It moves the whole formation: it holds the troop's route as a list
// of sections (waypoints, straights, turns, points and passages), the section the troop's body
// (its reference point) is on, the speeds, the blocking masks of its path searches, the final
// heading and the path object that spreads a search over several ticks. Each formation row
// follows the same route list with its own current section; the soldiers walk to their slots.
//
// A route is made of waypoints by IrA and refined leg by leg while the troop walks: each leg is
// asked of the logic map's path planners, and corners are rounded into turns so the formation
// wheels through them. Legs that change between the ground, a fortress and its walls go through
// the fortress's gates, member structures and ways up and down, and along the wall joints on top.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"
#include "map/TramoRuta.h"
#include "movement/Movimiento.h"

class CCamino;
class CFilaFormacion;
class CMuralla;
class CSegmentoMuralla;
class CTropa;

// Troop movement flag bits.
enum : uint32_t {
    FLAG_MOVIMIENTO_FRENANDO = 0x1,          // soldiers slow down before the end of a run
    FLAG_MOVIMIENTO_TRAMO_ENCONTRADO = 0x10,  // the last planned leg found its way
    FLAG_MOVIMIENTO_ORIENTAR_RUTA = 0x20,     // face the way of travel
    FLAG_MOVIMIENTO_ORIENTACION_FINAL = 0x40,  // take the final heading at the end of the route
    FLAG_MOVIMIENTO_VELOCIDAD_FIJA = 0x80,     // the speed stays as forced
    FLAG_MOVIMIENTO_REANUDAR_UNIDADES = 0x100,
    FLAG_MOVIMIENTO_TRAMO_TOMADO = 0x200,  // a section was just taken
    FLAG_MOVIMIENTO_RODEO = 0x800,
    FLAG_MOVIMIENTO_LADO_RODEO = 0x1000,
    FLAG_MOVIMIENTO_CAMINO_PLANIFICADO = 0x2000,  // the route holds a planned leg
    FLAG_MOVIMIENTO_GIRO_TERMINADO = 0x8000,      // a turn section has just been finished
    FLAG_MOVIMIENTO_PLANIFICAR = 0x10000,         // legs of the route are planned
    FLAG_MOVIMIENTO_PODAR = 0x20000,              // drop the passed sections before a waypoint
    FLAG_MOVIMIENTO_APROXIMACION = 0x40000,  // the request only approaches the goal
    FLAG_MOVIMIENTO_APROXIMACION_SUELO = 0x80000,  // the approach may stay on the ground
};

// A node of the route as its index in the list (a presence bool, then the index). Writing a node
// the list does not hold, or reading an index outside it, fails with 1.
void SerializarRefNodoTramo(CArchivo* archivo, int* resultado, TNodoTramo** nodo,
                            const CLista<TTramoRuta*>& lista);

// What Init sets.
constexpr uint32_t kFlagsMovimientoTropa =
    FLAG_MOVIMIENTO_ORIENTAR_RUTA | FLAG_MOVIMIENTO_PLANIFICAR | FLAG_MOVIMIENTO_PODAR;
// The terrain bit (BLOQUEADO) every troop's terrain mask carries.
constexpr uint32_t kMascaraTerrenoTropa = 0x100;

using CListaTramos = CLista<TTramoRuta*>;

class CMovimientoTropa : public CMovimiento {
public:
    CMovimientoTropa();
    ~CMovimientoTropa() override;

    // --- life cycle ---
    using CMovimiento::Init;
    // Belongs to the troop from then on: the starting speeds, flags and an empty path object.
    // 0, or 1 when out of memory.
    [[nodiscard]] int Init(CTropa* tropa);
    // Frees the route, with every reference into it, and empties the detour points.
    int Reiniciar();
    void End() override;

    // --- the base's operations ---
    // Ignored while the speed is fixed.
    void PonerVelocidad(float velocidad) override;
    void Parar() override;
    // Keeps the sections' occupant arrays up to date with the troop's id.
    void PonerMuralla(CMuralla* muralla) override;
    int DarTipo() const override { return TIPO_MOVIMIENTO_TROPA; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void ActualizarParado() override {}
    void ActualizarAvance() override;
    void ActualizarGiro() override;
    void ActualizarEstado3() override {}
    void ActualizarEstado4() override {}
    // Turning in place to the heading; the next leg is planned meanwhile.
    void Girar(float orientacion) override;
    // The destination of the current order.
    const TVector2D* DarDestino() const override { return &vDestino; }

    // --- masks, speeds and headings ---
    // The troop type's blocking cell flags, and its terrain mask with BLOQUEADO.
    void ActualizarMascaraCasillas();
    void ActualizarMascaraTerrenos();
    void PonerMascaraTerrenos(uint32_t mascara) { nMascaraTerrenos = mascara; }
    void PonerOrientacionFinal(float orientacion);
    void ForzarVelocidad(bool fijar, float velocidad);
    void RestaurarVelocidad();
    // The speed on turn sections: faster for narrow troops, slower for wide ones.
    float DarVelocidadArco() const;
    float DarRadioGiro() const;
    void PonerAnchoGiro(float ancho) { fAnchoGiro = ancho; }
    void PonerValorEscolta(float valor) { fValorEscolta = valor; }
    // The highest speed among the living soldiers' movements.
    float DarVelocidadMaximaUnidades() const;
    // With resetAceleracion the soldiers' ramps end; only while they slow down unless forzar.
    void RestaurarVelocidadesUnidades(bool resetAceleracion, bool forzar);

    // --- route queries ---
    void Reanudar();
    // Every row takes the body's section, unless it crosses a wall joint.
    void AsignarTramoFilas();
    int ContarTramosPendientes() const;
    // The n-th waypoint's point; (0, 0) when there is none.
    TVector2D DarPuntoParada(int n) const;
    // The n-th waypoint after the first node.
    const TTramoRuta* DarParada(int n) const;
    // A waypoint of the route within 0.001 of the point on both axes.
    bool HayParadaEn(const TVector2D& punto) const;
    void DarPuntoActual(TVector2D* punto) const;
    bool EsTramoActualRecto() const;
    bool HayFilaEnCurva() const;
    TNodoTramo* DarTramoCurvo(int n) const;
    void RecalcularTramoRecto();
    bool TieneTramoActual() const { return pTramoActual != nullptr; }
    // Whether the troop may be sent to the point.
    bool EsPuntoAccesible(const TVector2D& punto) const;
    bool EsFormacionMultiple() const;
    void PararSiAvanza();
    bool EstaAvanzando() const { return nEstado == MOVIMIENTO_AVANZANDO; }
    // The first slot of the laid-out formation, or the troop's position without rows.
    void DarCentroFormacion(TVector2D* punto) const;
    // The section it stands on is a gate.
    bool EstaEnPuerta() const;

    // --- following (each tick) ---
    // Moves the body one tick and takes the next section when done; whether the rows follow.
    bool AvanzarTramo();
    // Prepares the row (or the body, -1) for its current section.
    void PrepararTramoFila(int32_t fila);
    void AvanzarFilas();
    bool TodasLasFilasTerminadas() const;
    // Whether the section is the body's or a row's; *fila gets the first row on it (-1 none).
    bool EsTramoDeFila(const TNodoTramo* nodo, int32_t* fila) const;
    // Swaps places with an allied troop standing in the way on a wall.
    bool Intercambiar(const TVector2D& punto, bool intercambiar);
    void RepartirRetrasos();
    // A scattered row finished its last wall section: the body jumps to the next passage.
    void SaltarAlFinal();
    void TerminarRecorrido();

    // --- orders and route building ---
    // The move order; false when refused (the brain and the troop are told).
    bool IrA(const TVector2D& punto, int32_t idMuralla, bool forzar, bool metaTransitable);
    void NuevaRuta(const TVector2D& punto, int32_t idMuralla);
    void RutaDirecta(const TVector2D& punto, CMuralla* muralla);
    void AnyadirDestino(const TVector2D& punto, CMuralla* muralla);
    void IrVolando(const TVector2D& punto);
    bool PlanificarTramo();
    bool PlanificarTramoSuelo(TNodoTramo* inicio, TNodoTramo* meta);
    // Asks the path object for the next part of the way from s to g into the list.
    bool BuscarCamino(const TVector2D& s, const TVector2D& g, CListaTramos* salida,
                      bool* encontrado, uint8_t* cerrado);
    void RedondearEsquinas(CListaTramos* lista);
    void UnirCurvas(CListaTramos* lista);
    void PodarRecorrido();
    bool AnyadirParadaEnMuralla(const TVector2D& punto, int32_t idMuralla);
    void QuitarParada(const TVector2D& punto);

    // --- walls, fortresses and passages ---
    // The legs along walls, into and out of a fortress, up onto and down from its walls; each
    // inserts its sections before the goal node. False when the leg cannot be made.
    bool TramoAlongMurallas(TNodoTramo* inicio, TNodoTramo* meta);
    bool TramoEntrarFortaleza(TNodoTramo* inicio, TNodoTramo* meta);
    bool TramoSalirFortaleza(TNodoTramo* inicio, TNodoTramo* meta);
    bool TramoSubirMuralla(TNodoTramo* inicio, TNodoTramo* meta);
    bool TramoBajarMuralla(TNodoTramo* inicio, TNodoTramo* meta);
    // The sections over the chain of wall sections from a to b, in walking order (the list is
    // emptied first): along the joints, and through the accesses as passages.
    void TramosCadenaMurallas(CMuralla* a, CMuralla* b, CListaTramos* salida);
    // The body at a passage: climbs, descends or boards; true when it is done. A stop request
    // stops the movement; a done passage plans the next leg.
    bool PasarPaso();
    // Lays the rows along the wall joints around the troop and gives each row a section.
    void ReplanificarDesdeMuralla();
    // Its last steps, once the rows have their joints: each row gets a section carrying its joint,
    // those off the route a way in front of the body's section.
    void AsignarTramosFilasMuralla();
    // The joints the rows are laid along round the joint under the body: the route's joints
    // from the body on, up to three taken behind and, for fewer than two behind, some ahead.
    // Returns the joint's place in the list.
    int32_t DarUnionesAlrededor(CSegmentoMuralla* j0, CLista<CSegmentoMuralla*>* uniones) const;
    // Troops of the same type on the troop's wall section that it can take in hand it their
    // soldiers.
    void RepartirEnMuralla();
    // Whether some row stands on a joint of the section.
    bool HayFilaEnUnion(const CMuralla* muralla) const;
    // The row on the section whose centre is nearest the point and not nearer a neighbour's,
    // -1 none (and for a troop of one row).
    int32_t BuscarFilaEnUnion(const TVector2D& punto, const CMuralla* muralla) const;
    // The first row found near the section's straight joints, -1 none.
    int32_t BuscarFilaJuntoAMuralla(const CMuralla* muralla, const TVector2D& punto) const;
    // The section along the joint from f to t: a straight (a point record without joint when
    // they coincide) or, on a corner joint, a turn about its pivot.
    static TTramoRuta* CrearTramoUnion(CSegmentoMuralla* union_, const TVector2D& f,
                                       const TVector2D& t);

    // --- convoys ---
    int CopiarRuta(const CListaTramos* ruta, bool adelante, float distancia,
                   const TGirosLider& giros = {});
    void CopiarRutaNueva(const CListaTramos* ruta, bool adelante, float distancia);
    void ReemplazarRuta(const CListaTramos* ruta, bool adelante, float distancia,
                        const TGirosLider& giros);
    // A follower behind a leader that is in a turn keeps walking its own straight up to where
    // that turn starts (the copy starts in the turn) instead of jumping past the turn.
    void LlegarAlGiroDelLider(const TTramoRuta& propio, const TGirosLider& giros);
    void DesplazarExtremos(bool adelante, float distancia);
    TNodoTramo* BuscarTramoEquivalente(const TTramoRuta& tramo) const;

    // --- sections ---
    // A fresh record: every field 0 but the passage ids, -1.
    static TTramoRuta* CrearTramo(int32_t tipo, const TVector2D& inicio, const TVector2D& fin);
    // A straight from a to b, or a point record when they coincide.
    static TTramoRuta* CrearRecto(const TVector2D& a, const TVector2D& b);
    void LiberarTramo(TTramoRuta* tramo);
    void VaciarRuta();
    void VaciarLista(CListaTramos* lista);
    // The next straight ahead of the node, up to a waypoint or a wall joint; none clears it.
    void BuscarSiguienteRecto(TNodoTramo* nodo);

    // --- fields ---
    CTropa* DarTropa() const { return pTropa; }
    uint32_t DarFlags() const { return nFlags; }
    void PonerFlags(uint32_t flags) { nFlags = flags; }
    void AnotarGiroTerminado() { nFlags |= FLAG_MOVIMIENTO_GIRO_TERMINADO; }
    uint32_t DarMascaraCasillas() const { return nMascaraCasillas; }
    uint32_t DarMascaraTerrenos() const { return nMascaraTerrenos; }
    float DarOrientacionFinal() const { return fOrientacionFinal; }
    float DarVelocidadFija() const { return fVelocidadFija; }
    void PonerAceleracion(float aceleracion, float maxima) {
        fAceleracion = aceleracion;
        fVelocidadMaxima = maxima;
    }
    float DarAceleracion() const { return fAceleracion; }
    float DarTopeAceleracion() const { return fVelocidadMaxima; }
    void PonerAproximacion(float radio, float altura) {
        fRadioObjetivo = radio;
        fAlturaObjetivo = altura;
    }
    float DarRadioObjetivo() const { return fRadioObjetivo; }
    float DarAlturaObjetivo() const { return fAlturaObjetivo; }
    int32_t DarMurallaDestino() const { return nMurallaDestino; }
    CListaTramos& DarTramos() { return lTramos; }
    const CListaTramos& DarTramos() const { return lTramos; }
    TNodoTramo* DarTramoActual() const { return pTramoActual; }
    void PonerTramoActual(TNodoTramo* nodo) { pTramoActual = nodo; }
    TNodoTramo* DarTramoSiguienteRecto() const { return pTramoSiguienteRecto; }
    float DarRecorrido() const { return fRecorrido; }
    float DarLongitudTramo() const { return fLongitudTramo; }
    float DarAnguloGiro() const { return fAnguloGiro; }
    float DarCorreccion() const { return fCorreccion; }
    CSegmentoMuralla* DarUnionMuralla() const { return pUnionMuralla; }
    CMuralla* DarMurallaAuxiliar() const { return pMurallaAuxiliar; }
    const TContadoresCamino& DarContadores() const { return contadores; }
    CCamino* DarCamino() const { return pCamino; }
    // The passability class of its path searches and tests.
    TClaseMovimiento DarClase(bool peticion) const;
    bool EsGrande() const;

private:
    bool FormacionDesordenada() const;
    bool EsTransitable(const TVector2D& punto) const;
    // --- steps of the per-tick following ---
    bool TomarSiguienteTramo();
    bool AvanzarRecto(const TTramoRuta& tramo, bool pararAlFinal);
    bool AvanzarGiro(const TTramoRuta& tramo, const TTramoRuta* siguiente);
    bool AvanzarPunto();
    void TerminarRecto(const TTramoRuta& tramo);
    void MantenerNivel();
    void FrenarAlFinal(const TTramoRuta& tramo, bool pararAlFinal);
    bool PararAlFinalDe(const TNodoTramo* nodo) const;
    bool EnMurallaNormalMultiple() const;
    void PrepararCuerpo();
    void PrepararFila(CFilaFormacion* fila, int32_t indice);
    void LimitarVelocidadFila(int32_t fila, float factor);
    void ColocarUnidadesSinFila(const TVector2D& punto, float angulo);
    void PonerReposoUnidades();
    // The brain and the troop hear that the waypoint was reached or dropped.
    void AvisarParadaQuitada(const TTramoRuta& parada);
    // --- steps of route building ---
    bool EsMetaValida(const TVector2D& punto) const;
    // The first passable point from desde towards hacia, by half cells; desde when none is.
    TVector2D PuntoTransitableCercano(const TVector2D& desde, const TVector2D& hacia) const;
    static TTramoRuta* CrearParada(const TVector2D& punto, CMuralla* muralla);
    // False, the record freed, when out of memory.
    bool AnyadirAlFinal(TTramoRuta* tramo);
    static void AnyadirA(CListaTramos* lista, TTramoRuta* tramo);
    // Moves the list's sections into the route before the node (at the end when none); the
    // first one's node, null when none went in.
    TNodoTramo* InsertarListaAntes(CListaTramos* lista, TNodoTramo* antes);
    TNodoTramo* InsertarDespues(TNodoTramo* nodo, TTramoRuta* tramo);
    void QuitarNodo(TNodoTramo* nodo);
    TNodoTramo* UltimoNodoSeguido() const;
    static bool LlegaAParada(const TNodoTramo& nodo);
    bool EsNodoSeguido(const TNodoTramo* nodo) const;
    void InsertarFinDeTramo(TNodoTramo* nodo);
    bool PlanificarPierna(TNodoTramo* inicio, TNodoTramo* meta);
    bool UnExtremoEnFortaleza(const TVector2D& a, const TVector2D& b) const;
    bool TerminarPlanificacion();
    bool FallarTramo(TNodoTramo* j, const TTramoRuta& meta);
    void ReprepararSeguidores();
    void AlargarTramo(TNodoTramo* nodo);
    void UnirTramoNuevo(TNodoTramo* guardado);
    void ActualizarLongitudes(const TNodoTramo* nodo);
    bool FilasDetras(const TVector2D& punto, const TVector2D& direccion) const;
    void RedondearEsquina(TNodoTramo* p, TNodoTramo* a, TNodoTramo* b, float radio);
    void CopiarTramos(const CListaTramos* ruta);
    // --- steps of walls and passages ---
    enum TResultadoPaso { PASO_PENDIENTE, PASO_HECHO, PASO_PARAR };
    TResultadoPaso TratarPaso(const TTramoRuta& paso);
    TResultadoPaso Descender(const TTramoRuta& paso);
    TResultadoPaso Subir(const TTramoRuta& paso);
    bool PuedeSubirAPuerta(const CMuralla* puerta) const;
    void ColocarEnMuralla(CMuralla* muralla, const TVector2D& punto);
    // A ground path with the approach flag off, its sections inserted before the node.
    bool CaminoAcceso(const TVector2D& desde, const TVector2D& hasta, TNodoTramo* antes,
                      uint8_t* cerrado);
    TNodoTramo* InsertarPaso(const TAccesoMuralla& acceso, const TVector2D& inicio,
                             const TVector2D& fin, CMuralla* muralla, uint8_t cerrado,
                             TNodoTramo* antes);
    // The passage from the top down to the ground before the goal, reached along the walls.
    void BajarPorAcceso(TNodoTramo* inicio, TNodoTramo* meta, const TAccesoMuralla& acceso);
    TTramoRuta* UltimoTramoMurallas(TNodoTramo* inicio, TNodoTramo* meta);
    float AlargarCarrera(TTramoRuta** tramo, const TVector2D& punto);
    void AnyadirCarrera(TNodoTramo* meta, float resto);
    void DarUnionesRuta(CLista<CSegmentoMuralla*>* uniones) const;
    // Rows desde up or down to hasta (not included) each lead into the section of the row before.
    void EncadenarFilas(int32_t desde, int32_t hasta);
    // A row off the body's joint takes the first section ahead on its own joint.
    void TomarTramoDeUnion(int32_t fila);
    void AsignarTramoPropioFilas();
    // The first section from the node on (backwards when atras) carrying the joint, up to a
    // waypoint or the end of the route.
    TNodoTramo* BuscarTramoConUnion(TNodoTramo* desde, const CSegmentoMuralla* union_,
                                    bool atras) const;
    const CFortaleza* DarFortaleza(const TVector2D& punto) const;
    int32_t DarJugador() const;
    // --- steps of the save ---
    void SerializarPuntosRodeo(CArchivo* archivo, int* resultado);
    void SerializarRuta(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarCamino(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);

    uint32_t nFlags = 0;
    uint32_t nMascaraCasillas = 0;
    uint32_t nMascaraTerrenos = kMascaraTerrenoTropa;
    float fOrientacionFinal = 0.0f;
    float fAceleracion = 0.0f;
    float fVelocidadMaxima = 0.0f;
    float fVelocidadFija = 0.0f;
    float fRadioObjetivo = 0.0f;
    float fAlturaObjetivo = 0.0f;
    CTropa* pTropa = nullptr;
    TVector2D vDestino;
    int32_t nMurallaDestino = -1;
    CListaTramos lTramos;
    TNodoTramo* pTramoActual = nullptr;
    TVector2D vReservado1;
    TContadoresCamino contadores;
    TNodoTramo* pTramoSiguienteRecto = nullptr;
    float fFactorAvance = 0.5f;
    int32_t nAvances = 0;
    int32_t nTickProgreso = 0;
    CSegmentoMuralla* pUnionMuralla = nullptr;  // not owned
    CMuralla* pMurallaAuxiliar = nullptr;       // not owned
    TVector2D vReservado2;
    int32_t nIdEstructura = -1;
    CLista<TVector2D> lPuntosRodeo;
    int32_t nTickRodeo = 0;
    int32_t bRodeando = 0;
    float fAnchoGiro = -1.0f;
    float fValorEscolta = -1.0f;
    float fAnguloGiro = -1.0f;
    float fRecorrido = -1.0f;
    float fLongitudTramo = -1.0f;
    float fCorreccion = 0.0f;
    CCamino* pCamino = nullptr;  // owned
};
