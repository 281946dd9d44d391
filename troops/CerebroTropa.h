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
    CEREBRO_OCUPADO = 0x10,  // sent on its way by an action; set until it is in position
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
    // The pause after a destination, the pursuit every 10 ticks, then the tick count grows.
    void Actualizar() override;
    int32_t DarTipo() const override { return kTipoCerebroTropa; }
    // The number the troop's save writes: its class's.
    virtual int32_t DarTipoCerebro() const { return kTipoCerebroTropa; }
    // Every field of the brain in one block, the route by id and its node by index. 0, 1 without
    // an archive or a context, for an unknown route, a node outside its route or a point count
    // beyond the bytes left, or the archive's error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Its troop hurt the victim: the alarm.
    void AvisarAgresion(const CTropa* victima) override;

    // True takes the attitude and drops the other one; false drops it. The new flag word.
    uint32_t PonerActitudOfensiva(bool valor = true);
    uint32_t PonerActitudDefensiva(bool valor = true);
    // Bit 0x8 follows the value.
    void PonerSinEnfrentamiento(bool valor);
    // Bit 0x10 follows the value.
    void PonerOcupado(bool valor) {
        flags = valor ? (flags | CEREBRO_OCUPADO) : (flags & ~CEREBRO_OCUPADO);
    }
    // The hold of a point (0x4) ends.
    void QuitarFlagOrden() { flags &= ~CEREBRO_MANTENER_PUNTO; }
    // Frees every destination point.
    void LimpiarObjetivos();
    // The destination of the troop's last move, in place of all others.
    void GuardarDestino(const TVector2D& punto, int32_t idMuralla);
    // One more destination after the current ones; the new count.
    int AnyadirDestino(const TVector2D& punto, int32_t idMuralla);
    // The troop reached the point: it leaves the patrol and the destinations, the path is no
    // longer new, and the pause after a destination starts.
    void PuntoAlcanzado(const TVector2D& punto, int32_t idMuralla);
    // A patrol towards the point starts, the point its first; it runs until stopped.
    void IniciarPatrulla(const TVector2D& punto, int32_t idMuralla);
    void TerminarPatrulla() { LimpiarPatrulla(); }
    // No patrol, no patrol points.
    void LimpiarPatrulla();
    bool EstaPatrullando() const { return patrullando != 0; }
    // The patrol's points, in order; a point within 0.001 of another is one point.
    void AnyadirPuntoPatrulla(const TVector2D& punto, int32_t idMuralla);
    void QuitarPuntoPatrulla(const TVector2D& punto);
    // The brain keeps the point (flag 0x4, 0x10 cleared) and forgets its destinations.
    void MantenerPunto(const TVector2D& punto, int32_t idMuralla);
    TVector2D DarPuntoMantenido() const { return puntoMantener; }
    int32_t DarMurallaMantenida() const { return idMurallaMantener; }
    // What the attack behaviour remembers of a target it lost: its id, whether it was the
    // ordered one, and where it was last seen.
    void RecordarPerseguido(int32_t id, bool conOrden, const TVector2D& punto, int32_t idMuralla);
    void OlvidarPerseguido();
    int32_t DarIdPerseguido() const { return idPerseguido; }
    // Whether it leads the troop along a route of its own, and the interruption of that route
    // (the value says why; the last one is kept).
    bool SigueRuta() const { return siguiendoRuta != 0; }
    void PonerSiguiendoRuta(bool valor) { siguiendoRuta = valor ? 1 : 0; }
    void InterrumpirRuta(int32_t valor);
    int32_t DarUltimaInterrupcion() const { return ultimaInterrupcion; }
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
    uint8_t siguiendoRuta = 0;
    int32_t ultimaInterrupcion = 0;
    int32_t avisosAtaque = 0;
    int32_t ultimoAvisoAtaque = 0;
    int32_t nEsperaPausa = 0;
};
