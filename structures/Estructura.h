#pragma once
// The structure as the logic map sees it until the structures' own work lands: an attackable
// entity with hit points, what each player has seen of it, and a per-tick update.
#include <cstdint>

#include "base/Lista.h"
#include "defs/DefEstructura.h"
#include "world/Ente.h"

class CCivilizacion;

constexpr int kMaxJugadores = 16;
// The mark, in a player's view record, that the player has seen the structure.
constexpr int32_t kEstructuraVista = 2;
// State bit of a destroyed structure that leaves the map once its counter runs out.
constexpr uint32_t kEstadoEstructuraRetirable = 0x1;

class CEstructura : public CEnte {
public:
    int Init(CMundo* mundo) {
        int resultado = CEnte::Init(mundo);
        PonerTipo(TIPO_EA);
        return resultado;
    }
    int DarCodigoClase() const override { return 0; }
    // One logic step.
    virtual void Actualizar() {}
    // The civilization that owns it (null: nobody).
    CCivilizacion* DarCivilizacion() const override { return civilizacion; }
    void PonerCivilizacion(CCivilizacion* nueva) { civilizacion = nueva; }
    // The owner changes hands, as when the fortress around it does; kinds that react to a new
    // owner extend it.
    virtual void CambiarDuenyo(CCivilizacion* nueva) { civilizacion = nueva; }

    int32_t DarVida() const { return vida; }
    void PonerVida(int32_t nueva) { vida = nueva; }
    // Hit points rise by the amount, up to the definition's.
    void Curar(int32_t cantidad) {
        const int64_t maximo = definicion ? definicion->vida : vida;
        const int64_t sumada = static_cast<int64_t>(vida) + cantidad;
        vida = static_cast<int32_t>(sumada < maximo ? sumada : maximo);
    }
    // Its fire (0 when it does not burn) and the soldiers at work repairing it.
    int32_t DarFuego() const { return fuego; }
    void PonerFuego(int32_t nuevo) { fuego = nuevo; }
    int32_t DarNumTrabajadores() const { return numTrabajadores; }
    void PonerNumTrabajadores(int32_t numero) { numTrabajadores = numero; }
    // Hit points as the player knows them: the real value for -1 or while the player sees the
    // structure, else the value the player remembers.
    int32_t DarVidaVista(int jugador) const {
        if (!EsJugador(jugador) || EsVisiblePara(jugador)) {
            return vida;
        }
        return vistas[jugador].vidaRecordada;
    }
    int32_t DarEstadoVista(int jugador) const {
        return EsJugador(jugador) ? vistas[jugador].estado : 0;
    }
    void PonerVista(int jugador, int32_t estado, int32_t vidaRecordada) {
        if (EsJugador(jugador)) {
            vistas[jugador] = {estado, vidaRecordada};
        }
    }
    // The structure's definition; null until it has one.
    const void* DarDefinicion() const override { return definicion; }
    const TDefEstructura* DarDefEstructura() const { return definicion; }
    void PonerDefinicion(const TDefEstructura* nueva) { definicion = nueva; }
    // The footprint's centre point on the map.
    TVector2D DarCentro() const { return centro; }
    void PonerCentro(const TVector2D& nuevo) { centro = nuevo; }
    // The definition's half sizes of the box that movement steers around (0 = none given, or
    // no definition).
    float DarAnchoRodeoX() const { return definicion ? definicion->anchoRodeoX : 0.0f; }
    float DarAnchoRodeoY() const { return definicion ? definicion->anchoRodeoY : 0.0f; }
    // Id of its obstacle in the world's obstacle table; -1 when it has none.
    int32_t DarIdObstaculo() const { return idObstaculo; }
    void PonerIdObstaculo(int32_t id) { idObstaculo = id; }
    // Its state word and its first own counter: it leaves the world when the counter is 0 and
    // the state has kEstadoEstructuraRetirable.
    uint32_t DarEstado() const { return estado; }
    void PonerEstado(uint32_t nuevo) { estado = nuevo; }
    int32_t DarContador() const { return contador; }
    void PonerContador(int32_t nuevo) { contador = nuevo; }
    bool DebeRetirarse() const {
        return contador == 0 && (estado & kEstadoEstructuraRetirable) != 0;
    }
    // Whether the player's troops may take it as a target: it stands as the player knows it.
    bool EsAtacablePor(int jugador) const { return DarVidaVista(jugador) > 0; }
    // The ids of the troops that attack it, each once, in the order they came.
    void AnyadirAtacante(int32_t id) {
        if (!atacantes.Buscar(id)) {
            atacantes.Anyadir(id);
        }
    }
    void QuitarAtacante(int32_t id) { atacantes.QuitarNodo(atacantes.Buscar(id)); }
    const CLista<int32_t>& DarAtacantes() const { return atacantes; }
    // The definition keeps the structure on the map after it is destroyed.
    bool PermaneceAlDestruir() const { return permanece; }
    void PonerPermaneceAlDestruir(bool valor) { permanece = valor; }

private:
    struct TVistaJugador {
        int32_t estado = 0;
        int32_t vidaRecordada = 0;
    };
    static bool EsJugador(int jugador) { return jugador >= 0 && jugador < kMaxJugadores; }

    const TDefEstructura* definicion = nullptr;
    CCivilizacion* civilizacion = nullptr;
    int32_t vida = 0;
    int32_t fuego = 0;
    int32_t numTrabajadores = 0;
    int32_t idObstaculo = -1;
    uint32_t estado = 0;
    int32_t contador = 0;
    bool permanece = false;
    TVector2D centro;
    TVistaJugador vistas[kMaxJugadores] = {};
    CLista<int32_t> atacantes;
};
