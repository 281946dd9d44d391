#pragma once
// A troop's brain: its attitude (offensive, defensive, holding a point, no automatic engagement),
// the destination and patrol points it keeps for the troop, the pursuit of a lost target, the
// alarm it raises when its troop attacks another, and the state of the route it follows, all
// saved as one block.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/VectorDinamico.h"
#include "combat/Cerebro.h"

class CEnte;
class CRuta;
class CTropa;
struct TNodoRuta;

// A point the brain keeps: on the ground (idMuralla -1) or on a wall section.
struct TPuntoCerebro {
    float x = 0.0f;
    float z = 0.0f;
    int32_t idMuralla = -1;
};

// Brain flag bits.
enum : uint32_t {
    CEREBRO_OFENSIVO = 0x1,
    CEREBRO_DEFENSIVO = 0x2,
    CEREBRO_MANTENER_PUNTO = 0x4,
    CEREBRO_SIN_ENFRENTAMIENTO = 0x8,
    // A held position was given up; holding a point again clears it. Only saved.
    CEREBRO_POSICION_SOLTADA = 0x10,
};

// Brain type numbers of the brain factory.
constexpr int32_t kTipoCerebroTropa = 5;
constexpr int32_t kTipoCerebroFamiliar = 6;

class CCerebroTropa : public CCerebro {
public:
    ~CCerebroTropa() override { CCerebroTropa::End(); }
    // End, every field back to its reset value, the base initialised; the troop kept. 0.
    virtual int Init(CTropa* nuevaTropa);
    // Frees every kept point and releases the base; harmless when repeated.
    virtual void End();
    // One tick: targets, patrol, avoidance, route, the pause after a destination, pursuit,
    // flank, held point, then the tick count grows.
    void Actualizar() override;
    int32_t DarTipo() const override { return kTipoCerebroTropa; }
    // The number the troop's save writes: its class's.
    virtual int32_t DarTipoCerebro() const { return kTipoCerebroTropa; }
    // Every field of the brain in one block, the route by id and its node by index; a loaded
    // patrol plants its banners again. 0, 1 without an archive or a context, for an unknown
    // route, a node outside its route or a point count beyond the bytes left, or the archive's
    // error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Its troop hurt the victim: the alarm.
    void AvisarAgresion(const CTropa* victima) override;

    // True takes the attitude and drops the other one; false drops it. The new flag word.
    uint32_t PonerActitudOfensiva(bool valor = true);
    uint32_t PonerActitudDefensiva(bool valor = true);
    // Bit 0x8 follows the value.
    void PonerSinEnfrentamiento(bool valor);
    // An action sends the troop on its way (or is done with it): it engages nobody by itself
    // until it stands idle again, when the order controller gives the engagement back, also for
    // an action that ended early.
    void PonerOcupado(bool valor) { PonerSinEnfrentamiento(valor); }
    // The hold of a point (0x4) ends.
    void QuitarFlagOrden() { flags &= ~CEREBRO_MANTENER_PUNTO; }
    // The hold of a point ends by the player's order (0x4 cleared, 0x10 set).
    void SoltarPunto() { flags = (flags & ~CEREBRO_MANTENER_PUNTO) | CEREBRO_POSICION_SOLTADA; }
    // Frees every destination point and takes down the troop's banners.
    void LimpiarObjetivos();
    // The destination of the troop's last move, in place of all others.
    void GuardarDestino(const TVector2D& punto, int32_t idMuralla);
    // One more destination after the current ones; the new count.
    int AnyadirDestino(const TVector2D& punto, int32_t idMuralla);
    // The troop reached the point: it leaves the patrol and the destinations, the path is no
    // longer new, and the pause after a destination starts.
    void PuntoAlcanzado(const TVector2D& punto, int32_t idMuralla);
    // A new patrol from where the troop stands to the point.
    void IniciarPatrulla(const TVector2D& punto, int32_t idMuralla);
    void TerminarPatrulla() { LimpiarPatrulla(); }
    // No patrol, no patrol points, no banners.
    void LimpiarPatrulla();
    bool EstaPatrullando() const { return patrullando != 0; }
    // A passable point joins the patrol, starting one (from the troop's place) when none runs.
    // The new number of patrol points; 0 for an impassable point or a patrol that could not
    // start.
    int AnyadirPuntoPatrulla(const TVector2D& punto, int32_t idMuralla);
    // The point leaves the patrol; down to two points or fewer the patrol ends.
    void QuitarPuntoPatrulla(const TVector2D& punto, int32_t idMuralla);
    // The brain keeps the point (flag 0x4, 0x10 cleared) and forgets its destinations.
    void MantenerPunto(const TVector2D& punto, int32_t idMuralla);
    TVector2D DarPuntoMantenido() const { return puntoMantener; }
    int32_t DarMurallaMantenida() const { return idMurallaMantener; }
    // What the attack behaviour remembers of a target it lost: its id, whether it was the
    // ordered one, and where it was last seen.
    void RecordarPerseguido(int32_t id, bool conOrden, const TVector2D& punto, int32_t idMuralla);
    void OlvidarPerseguido();
    int32_t DarIdPerseguido() const { return idPerseguido; }
    TVector2D DarPuntoPerseguido() const { return puntoPerseguido; }
    // The attack behaviour ended an engagement: the troop marches on.
    void ReanudarMarcha();

    // --- route following (CerebroTropaRuta.cpp) ---
    // The troop walks the route now (states 4 and 5).
    bool SigueRuta() const { return estadoRuta == 4 || estadoRuta == 5; }
    // A walk pauses (state 4 to 2, resumed later) or a node-by-node walk ends (5 to 0); parar
    // also stops the troop.
    void InterrumpirRuta(bool parar);
    // Takes the route from the troop's entry node. 0, or 1 without a route or an entry node.
    int SeguirRuta(CRuta* nueva, uint8_t direccion, float distancia, TVector2D* salidaPunto,
                   float* salidaAngulo, uint8_t* salidaLejos, uint8_t lejosPorDefecto,
                   const TVector2D* final);
    // The world's route of that name; 1 for no name or no such route.
    int SeguirRutaPorNombre(const char* nombre, uint8_t direccion, float distancia,
                            TVector2D* salidaPunto, float* salidaAngulo, uint8_t* salidaLejos);
    // Node by node from index desde to index hasta, then to the final point. 0, or 1 (state 0)
    // for a missing route or an index outside it.
    int SeguirRutaDesde(const TVector2D& final, CRuta* nueva, int32_t desde, int32_t hasta);
    void AbandonarRuta();
    // The point the troop heads for on its route; false when there is none.
    bool DarPuntoRuta(TVector2D* punto) const;
    // The next kind-1 node from the node in the direction, turning at the ends; null when the
    // walk comes back to the node (a one-node route).
    const TNodoRuta* SiguienteNodo(const TNodoRuta* desde, uint8_t direccion) const;
    void PonerLimiteDistancia(float nuevo);
    float DarLimiteDistancia() const { return limite; }
    bool LimiteAlcanzado() const { return limiteAlcanzado != 0; }
    // The run stopped at its limit has been dealt with.
    void OlvidarLimiteAlcanzado() { limiteAlcanzado = 0; }
    // A limited run is under way.
    bool HayLimiteActivo() const { return limiteActivo != 0; }
    // Stops the troop and holds the route until Reanudar; the previous stop flag.
    bool Detener();
    bool EstaDetenido() const { return detenido != 0; }
    bool Reanudar();
    // How a halted walk takes the route again: by approaching its entry point, by turning to it.
    // An escort or a convoy sets them before it lets its troop go on.
    void PonerArranqueRuta(bool aproximar, bool girar) {
        aproximando = aproximar ? 1 : 0;
        girando = girar ? 1 : 0;
    }
    bool DarAproximando() const { return aproximando != 0; }
    // Its route runs in a closed loop back to the first point.
    bool TieneRutaCerrada() const { return false; }
    // The troop's route dropped one of its waypoints: the matching destination goes (and the
    // pursuit memory when it was the pursued point). Unreachable points and new orders are only
    // counted, with the last point told.
    void QuitarDestino(const TVector2D& punto, int32_t idMuralla);
    void PuntoInalcanzable(const TVector2D& punto, int32_t idMuralla) {
        Anotar(&avisosRuta.inalcanzables, punto, idMuralla);
    }
    void MarcarNuevaOrden() { avisosRuta.nuevasOrdenes++; }
    // An attack notice handed on to it (a carrier under attack tells the troops on its places):
    // counted, the last value kept.
    void AvisarAtaque(int32_t valor) {
        avisosAtaque++;
        ultimoAvisoAtaque = valor;
    }
    int32_t DarAvisosAtaque() const { return avisosAtaque; }
    int32_t DarUltimoAvisoAtaque() const { return ultimoAvisoAtaque; }

    // The alarm of an attack by this brain's troop on the entity: at most once every 15 ticks of
    // this brain, a troop victim's brain reacts.
    void NotificarAtaque(const CEnte* atacado);
    // The attacker hit this brain's troop: its allies within 5.0 (itself included) answer it.
    void ReaccionarAtaque(const CTropa* atacante);

    // The pause after a route was planned: the brain leaves the troop alone while it counts
    // down.
    int32_t DarEsperaPausa() const { return nEsperaPausa; }
    void PonerEsperaPausa(int32_t ticks) { nEsperaPausa = ticks; }

    uint32_t DarFlags() const { return flags; }
    CTropa* DarTropa() const { return tropa; }
    int32_t DarNumDestinos() const { return destinos.DarNumElementos(); }
    const TPuntoCerebro* DarPuntoDestino(int indice) const;
    // The last destination handed to it, kept after the points are cleared.
    const TVector2D& DarDestino() const { return ultimoDestino; }
    int32_t DarMurallaDestino() const { return murallaUltimoDestino; }
    int32_t DarNumPuntosPatrulla() const { return puntosPatrulla.DarNumElementos(); }
    const TPuntoCerebro* DarPuntoPatrulla(int indice) const;
    int32_t DarIndicePatrulla() const { return indicePatrulla; }
    bool DarCaminoNuevo() const { return caminoNuevo != 0; }
    void PonerCaminoNuevo(bool valor) { caminoNuevo = valor ? 1 : 0; }
    int32_t DarEsperaTrasDestino() const { return esperaTrasDestino; }
    uint32_t DarTickAviso() const { return tickAviso; }
    int32_t DarEstadoRuta() const { return estadoRuta; }
    CRuta* DarRuta() const { return ruta; }
    const TNodoRuta* DarNodo() const { return nodo; }
    int32_t DarNodoActual() const { return nodoActual; }
    int32_t DarNodoDestino() const { return nodoDestino; }
    bool VaAdelante() const { return adelante != 0; }
    // What the route told it.
    struct TAvisosRuta {
        int32_t quitados = 0;
        int32_t inalcanzables = 0;
        int32_t nuevasOrdenes = 0;
        TVector2D ultimoPunto;
        int32_t ultimaMuralla = -1;
    };
    const TAvisosRuta& DarAvisosRuta() const { return avisosRuta; }

private:
    void Anotar(int32_t* cuenta, const TVector2D& punto, int32_t idMuralla) {
        (*cuenta)++;
        avisosRuta.ultimoPunto = punto;
        avisosRuta.ultimaMuralla = idMuralla;
    }
    // Every field but the troop and the kept points at its reset value.
    void Reiniciar();
    // The pursued target again when it is a troop in sight, else a walk to where it was seen.
    void Perseguir();
    bool PuedePerseguir() const;

    // The steps of Actualizar that need the troop.
    void ActualizarTropa();

    // --- targets (CerebroTropaObjetivos.cpp) ---
    void ActualizarObjetivos();
    void ActualizarSinCombate();
    void ActualizarEnCombate();
    // The destination points or the patrol handed to the controller; whether the troop moved.
    bool MoverADestinos();
    bool MoverPatrulla();
    bool MoverADestinosPendientes();
    void BuscarObjetivo();
    bool PuedeEnfrentarse() const;
    void ElegirObjetivoAutomatico();
    // The nearest troop the troop may engage automatically; null when none.
    CTropa* ElegirTropaObjetivo(float radio) const;
    bool EsCandidata(const CTropa* otra, float distancia2, float radio) const;
    bool PasaFiltros(const CTropa* otra) const;
    // The first garrison or defence tower within the radius the troop may engage.
    CEnte* ElegirEstructuraObjetivo(float radio) const;
    void AtaqueSorpresa();
    void AtacarVoladoras();
    void SeguirManada();
    void EvitarEnemigos();
    bool DebeBuscarFlanco() const;
    void BuscarObjetivoFlanco();
    // The destination points are handed over again (the first as a move, the rest appended),
    // each with its banner.
    void ReplantarDestinos(int desde);

    // --- patrol and held point (CerebroTropaPatrulla.cpp) ---
    void Patrullar();
    void VolverAPunto();
    bool IniciarPatrullaDesdeTropa(const TVector2D& punto, int32_t idMuralla);
    void PlantarPendonPatrulla(const TPuntoCerebro& punto);

    // --- route following (CerebroTropaRuta.cpp) ---
    void ActualizarRuta();
    void SeguirMovimiento();
    void ActualizarInicioRuta();
    void ActualizarRutaInterrumpida();
    void ActualizarEsperaNodo();
    void ActualizarMarchaRuta();
    void ActualizarNodoANodo();
    void ComprobarLimite();
    // The troop may take the route's next step: quiet controller, movable formation, no fight.
    bool PuedeAvanzarRuta() const;
    void LevantarMaquina();
    // Queues the nodes from desde in the direction up to the first with a wait; whether it
    // stopped at one.
    bool EncolarNodos(int32_t desde, bool haciaAdelante, const TVector2D* final);
    void ContinuarDesdeExtremo(int32_t n);
    // The heading and the point of the approach to the route's entry node.
    void PuntoAproximacion(const TVector2D& union_, uint8_t lejosPorDefecto, TVector2D* punto,
                           float* rumbo) const;
    TVector2D PuntoMovimiento() const;

    // The save steps: the counters and flags, a point vector, the route.
    void SerializarCampos(CArchivo* archivo, int* resultado);
    void SerializarPuntos(CArchivo* archivo, CVectorDinamico<TPuntoCerebro*>* puntos,
                          int* resultado);
    void SerializarRuta(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarLimite(CArchivo* archivo, int* resultado);

    CTropa* tropa = nullptr;
    uint8_t ordenCompleta = 0;
    uint8_t reservado = 0;
    uint8_t patrullando = 0;
    uint8_t caminoNuevo = 1;
    uint32_t flags = CEREBRO_DEFENSIVO;
    uint32_t tickEvitar = 0;
    int32_t esperaTrasDestino = 0;
    uint32_t tickAviso = 0;
    int32_t cuentaFlanco = 15;
    int32_t cuentaPersecucion = 10;
    int32_t cuentaBusqueda = 0;
    int32_t indicePatrulla = 0;
    int32_t idPerseguido = -1;
    TVector2D puntoPerseguido;
    int32_t idMurallaPerseguido = -1;
    uint8_t perseguirConOrden = 0;
    int32_t valorOrden = 0;
    CVectorDinamico<TPuntoCerebro*> puntosPatrulla;
    CVectorDinamico<TPuntoCerebro*> destinos;
    TVector2D puntoRetorno;
    TVector2D puntoMantener;
    int32_t idMurallaMantener = -1;
    int32_t estadoRuta = 0;
    int32_t idRuta = -1;
    CRuta* ruta = nullptr;
    TVector2D puntoFinal5;
    uint8_t finalPedido = 0;
    int32_t nodoDestino = -1;
    uint8_t adelante = 1;
    TVector2D ultimoObjetivoMov = {-1.0f, -1.0f};
    int32_t nodoActual = -1;
    const TNodoRuta* nodo = nullptr;
    uint8_t usarPuntoFinal = 0;
    TVector2D puntoFinal = {-1.0f, -1.0f};
    int32_t esperaRetomar = 0;
    int32_t esperaNodo = 0;
    uint8_t detenido = 0;
    uint8_t aproximando = 0;
    uint8_t girando = 0;
    uint8_t rebote = 0;
    uint8_t recalcularEntrada = 1;
    uint8_t limiteActivo = 0;
    float recorrido = 0.0f;
    float limite = 0.0f;
    TVector2D ultimaPosicion;
    uint8_t limiteAlcanzado = 0;

    TVector2D ultimoDestino;
    int32_t murallaUltimoDestino = -1;
    TAvisosRuta avisosRuta;
    int32_t avisosAtaque = 0;
    int32_t ultimoAvisoAtaque = 0;
    int32_t nEsperaPausa = 0;
};
