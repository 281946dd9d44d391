#pragma once
// The gate in a fortress wall. Nobody orders it: every seventh tick it looks at the troops near it,
// opens for one that may pass, stops one that may not in front of it, stays open while someone
// needs it and closes behind them. While open its cells are off the logic map; once broken it
// stays open for good. Each player remembers whether it was open when last seen (the kind byte of
// the view record), which the fortress's open-gate query reads.
#include <cstdint>

#include "base/Geometria.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"

class CCivilizacion;
class CFortaleza;
class CTropa;

// Save-game class code of a gate.
constexpr int kCodigoClasePuerta = 8;

// The hostility of a fortress's own structures (gates and roofs): none for a fortress without
// owner, nor for a civilization whose player is allied with the owner.
bool FortalezaHostilPara(const CFortaleza* fortaleza, const CCivilizacion* civilizacion);

class CPuerta : public CEstructura {
public:
    // At rest: closed, still, or opening and closing.
    enum TAnimacionPuerta : int32_t { REPOSO = 0, ABRIENDO = 1, CERRANDO = 2 };

    ~CPuerta() override { End(); }
    int DarCodigoClase() const override { return kCodigoClasePuerta; }
    int DarClaseEstructura() const override { return kCodigoClasePuerta; }
    using CEstructura::Init;
    // The structure's Init, then a closed gate at rest whose first check is seven ticks away; the
    // fortress is the one it had (PonerFortaleza). The fields are set whatever the base returned.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override;
    // The same in the given fortress.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, CFortaleza* nuevaFortaleza);
    // The structure's step, then the passage check every seventh tick while standing.
    void Actualizar() override;
    // A gate brought down opens at once and stays open.
    bool RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) override;
    bool EsHostilPara(const CCivilizacion* civilizacion) const override {
        return FortalezaHostilPara(fortaleza, civilizacion);
    }
    // Standing and, as the player last saw it, closed (-1: now).
    bool EstaEnPiePara(int jugador) const override {
        return CEstructura::EstaEnPiePara(jugador) && !EstaAbiertaPara(jugador);
    }
    // The record also takes the open byte; a change tells the player's civilizations.
    void ActualizarVistaJugador(int jugador) override;
    // A troop is sent two units out in front of the gate, or two behind it from inside a
    // fortress; others get the structure's answer.
    void DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const override;
    // The burning-gate fire, sized by the gate's steering box, in the gate's open or closed mode
    // as it changes.
    bool CrearEfectoFuego() override;
    // The drawn model of a gate seen by the local player rests fully open or fully closed.
    void PararAnimacion() override;
    // A closing that ends stamps the cells again.
    void AnimacionTerminada() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Out of its fortress's gate list and the map's lists.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarPuerta(this);
        }
    }

    // Whether the point lies in the gate's shape: the box of its steering half sizes around its
    // centre, turned by its angle.
    virtual bool ContienePunto(const TVector2D& punto) const {
        float x = DarAnchoRodeoX();
        float z = DarAnchoRodeoY();
        TVector2D esquinas[4] = {CrearVector2D(-x, -z), CrearVector2D(x, -z), CrearVector2D(x, z),
                                 CrearVector2D(-x, z)};
        for (TVector2D& esquina : esquinas) {
            esquina = esquina.Rotar(DarAngulo()).Sumar(DarCentro());
        }
        return PuntoEnPoligono2D(esquinas, 4, punto.x, punto.z);
    }

    // Start opening (closed at rest, or closing) and closing (open at rest); the passage check
    // calls them.
    void Abrir();
    void Cerrar();
    // The passage check: the first troop near the gate that needs it open opens it; none closes it.
    void ComprobarPaso();

    CFortaleza* DarFortaleza() const { return fortaleza; }
    void PonerFortaleza(CFortaleza* nueva) { fortaleza = nueva; }
    bool EstaAbierta() const { return abierta != 0; }
    // The open byte as the player last saw it (the kind byte of the player's view record); the
    // gate's own byte for a negative player.
    bool EstaAbiertaPara(int jugador) const {
        if (jugador < 0) {
            return EstaAbierta();
        }
        const TVistaEstructura* vista = DarVista(jugador);
        return vista && vista->byteTipo != 0;
    }
    int32_t DarAnimacionPuerta() const { return animacionPuerta; }
    int32_t DarCuentaAtras() const { return cuentaAtras; }
    // The open byte and a player's memory of it as they stand, with no cells touched: for callers
    // that lay out a fortress by hand.
    void PonerAbierta(bool valor) { abierta = valor ? 1 : 0; }
    void PonerAbiertaVista(int jugador, bool valor) {
        if (TVistaEstructura* vista = DarVistaPropia(jugador)) {
            vista->byteTipo = valor ? 1 : 0;
        }
    }

private:
    // The open byte changes: civilizations that read it live are told, and so are those that see
    // the gate now, through their view record.
    void CambiarAbierta(uint8_t valor);
    // The "ABRIR" animation from its start, or backwards from its end, and a burning gate's fire
    // in the mode it takes.
    void AnimarPuerta(bool haciaAtras, int32_t modoFuego);
    // The troops in the sectors around the gate work out again what they see through it.
    void RevisarVisionTropas(float radio);
    // Whether the troop asks the gate to open (step by step as the check walks the list); a troop
    // heading in that may not pass is stopped in front of a closed gate.
    bool PideAbrir(CTropa* tropa, bool abierta0) const;
    bool EnEstaFortaleza(const TVector2D& punto) const;
    bool VaHaciaDentro(const CTropa* tropa) const;
    bool VaHaciaFuera(const CTropa* tropa) const;

    CFortaleza* fortaleza = nullptr;
    uint8_t abierta = 0;
    int32_t cuentaAtras = 0;
    int32_t animacionPuerta = REPOSO;
};
