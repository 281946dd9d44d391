#pragma once
// A troop's brain: its attitude (offensive, defensive, holding a point, no automatic engagement)
// and the destinations it keeps for the troop. Target choice, alarms, hiding and route following
// land with the brain's own work; until then it keeps its flag word, the destinations asked, the
// point it holds, the points of a patrol it was given and whether its route was interrupted, and
// its per-tick step only counts ticks (the brain base's).
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "combat/Cerebro.h"

class CTropa;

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
    // Belongs to the troop from then on; defensive, no destination, no ticks. 0.
    virtual int Init(CTropa* nuevaTropa);
    // Releases the brain; harmless when repeated.
    virtual void End() { CCerebro::End(); }
    int32_t DarTipo() const override { return kTipoCerebroTropa; }
    // The number the troop's save writes: its class's.
    virtual int32_t DarTipoCerebro() const { return kTipoCerebroTropa; }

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
    // Forgets its destinations and targets.
    void LimpiarObjetivos() { numDestinos = 0; }
    // The destination of the troop's last move.
    void GuardarDestino(const TVector2D& punto, int32_t idMuralla);
    // One more destination after the current ones.
    void AnyadirDestino(const TVector2D& punto, int32_t idMuralla);
    // A patrol towards the point starts, the point its first; it runs until stopped.
    void IniciarPatrulla(const TVector2D& punto, int32_t idMuralla);
    void TerminarPatrulla();
    bool EstaPatrullando() const { return patrullando != 0; }
    // The patrol's points, in order; a point within 0.001 of another is one point.
    void AnyadirPuntoPatrulla(const TVector2D& punto, int32_t idMuralla);
    void QuitarPuntoPatrulla(const TVector2D& punto);
    struct TPuntoPatrulla {
        TVector2D punto;
        int32_t idMuralla = -1;
    };
    const CLista<TPuntoPatrulla>& DarPuntosPatrulla() const { return puntosPatrulla; }
    // The brain keeps the point (flag 0x4) and sends the troop back to it after a fight.
    void MantenerPunto(const TVector2D& punto, int32_t idMuralla);
    const TVector2D& DarPuntoMantenido() const { return puntoMantenido; }
    // Whether it leads the troop along a route of its own, and the interruption of that route
    // (the value says why; the last one is kept).
    bool SigueRuta() const { return siguiendoRuta != 0; }
    void PonerSiguiendoRuta(bool valor) { siguiendoRuta = valor ? 1 : 0; }
    void InterrumpirRuta(int32_t valor);
    int32_t DarUltimaInterrupcion() const { return ultimaInterrupcion; }
    // Its route runs in a closed loop back to the first point.
    bool TieneRutaCerrada() const { return false; }
    // The troop's route reached or dropped one of its waypoints, found a waypoint unreachable,
    // or took a new order. Until the brain keeps a route of its own, each is only counted, with
    // the last point told.
    void QuitarDestino(const TVector2D& punto, int32_t idMuralla) {
        Anotar(&avisosRuta.quitados, punto, idMuralla);
    }
    void PuntoInalcanzable(const TVector2D& punto, int32_t idMuralla) {
        Anotar(&avisosRuta.inalcanzables, punto, idMuralla);
    }
    void MarcarNuevaOrden() { avisosRuta.nuevasOrdenes++; }
    // An attack notice handed on to it (a carrier under attack tells the troops on its places).
    // Until the brain answers attacks itself, notices are only counted, the last value kept.
    void AvisarAtaque(int32_t valor) {
        avisosAtaque++;
        ultimoAvisoAtaque = valor;
    }
    int32_t DarAvisosAtaque() const { return avisosAtaque; }
    int32_t DarUltimoAvisoAtaque() const { return ultimoAvisoAtaque; }

    // The pause after a route was planned: the brain leaves the troop alone while it counts
    // down.
    int32_t DarEsperaPausa() const { return nEsperaPausa; }
    void PonerEsperaPausa(int32_t ticks) { nEsperaPausa = ticks; }

    uint32_t DarFlags() const { return flags; }
    CTropa* DarTropa() const { return tropa; }
    int32_t DarNumDestinos() const { return numDestinos; }
    const TVector2D& DarDestino() const { return destino; }
    int32_t DarMurallaDestino() const { return murallaDestino; }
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

    CTropa* tropa = nullptr;
    TAvisosRuta avisosRuta;
    uint32_t flags = CEREBRO_DEFENSIVO;
    int32_t numDestinos = 0;
    TVector2D destino;
    int32_t murallaDestino = -1;
    uint8_t patrullando = 0;
    uint8_t siguiendoRuta = 0;
    CLista<TPuntoPatrulla> puntosPatrulla;
    TVector2D puntoMantenido;
    int32_t murallaMantenida = -1;
    int32_t ultimaInterrupcion = 0;
    int32_t avisosAtaque = 0;
    int32_t ultimoAvisoAtaque = 0;
    int32_t nEsperaPausa = 0;
};
