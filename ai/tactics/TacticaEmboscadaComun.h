#pragma once
// What the two ambush tactics share: one owned troop group that hides near enemies and strikes
// when one comes close, the group's sight taken again whenever its size changes, the waits and
// limits a script may set, and the strike with its relaunches while a fight lasts. The state
// machines, and the record's order, are each class's own.
#include <cstdint>
#include <memory>

#include "ai/groups/Batallon.h"  // the owned group, freed inline
#include "ai/tactics/Tactica.h"

class CTropa;

// A time a script gives in milliseconds as AI ticks, whenever a countdown is loaded with it.
constexpr int32_t TicksDeMilisegundos(int32_t milisegundos) { return milisegundos / 66; }

// Squared distance within which a hidden group strikes an enemy by default (8.5 cells).
constexpr float kDistanciaDeteccionEscondido = 72.25f;

// The states both ambushes number alike.
enum TFaseEmboscada : int32_t {
    FASE_EMBOSCADA_BUSCANDO = 1,  // walking its route, or waiting for enemies
    FASE_EMBOSCADA_DESPLEGANDO = 2,
    FASE_EMBOSCADA_OCULTA = 3,
    FASE_EMBOSCADA_CAMPO_ABIERTO = 4,
    FASE_EMBOSCADA_COMBATIENDO = 5,
};

class CTacticaEmboscadaComun : public CTactica {
public:
    ~CTacticaEmboscadaComun() override;

    // Nothing unless running: the group steps, then the step of the state while it has members.
    void Update() override;
    // When active: the group ended and freed, then the base.
    void End() override;
    void GetTropas(CLista<int32_t>* tropas) const override;
    bool ContieneTropa(int32_t idTropa) const override;
    // The group has a live troop.
    bool TieneTropas() const override;
    bool QuitarTropa(int32_t idTropa) override;
    // The group has an action and its controller is engaged.
    bool EstaCombatiendo() const override;
    // The group's accessible mean position; (0, 0) without a group.
    TVector2D GetPosicion() const override;
    // The waits (milliseconds), the attack limit and the squared strike distance, by name in
    // any letter case with a number. 0 always.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    void DebugDraw(IRenderContext* contexto) override;

    CBatallon* DarBatallon() const { return grupo.get(); }
    int32_t DarEstadoEmboscada() const { return estadoEmboscada; }
    int32_t DarCodigoTransicion() const { return codigo; }
    float DarRadioVision() const { return radioVision; }
    float DarRadioBusqueda() const { return radioBusqueda; }
    int32_t DarCuenta() const { return cuenta; }
    int32_t DarCuentaRelanzar() const { return cuentaRelanzar; }
    int32_t DarObjetivo() const { return objetivo; }
    int32_t DarAtaquesHechos() const { return ataquesHechos; }
    int32_t DarTiempoEscondido() const { return tiempoEscondido; }
    int32_t DarTiempoCombate() const { return tiempoCombate; }
    int32_t DarTiempoCampoAbierto() const { return tiempoCampoAbierto; }
    int32_t DarTiempoRelanzar() const { return tiempoRelanzar; }
    int32_t DarIntentosAtaque() const { return intentosAtaque; }
    float DarDistanciaDeteccion() const { return distanciaDeteccion; }

protected:
    // The script keyword of the wait after a fight, which each class names its own way.
    virtual const char* NombreTiempoCombate() const = 0;
    // Whether the stored target id lets a fight relaunch its strike.
    virtual bool ObjetivoRelanzable() const = 0;
    // The strike's way of making the group run.
    virtual void Correr() = 0;
    // The factor on the members' sight that gives the group's.
    virtual float FactorVision() const = 0;
    // Each state's step.
    virtual void PasoBuscando() = 0;
    virtual void PasoDesplegando() = 0;
    virtual void PasoOculto() = 0;
    virtual void PasoCampoAbierto() = 0;
    virtual void PasoCombatiendo() = 0;

    // Every field back to its first value; the group freed.
    void Reiniciar();
    // A new group on the world for the brain and civilization. 0, or 1 (no group kept).
    int CrearGrupo(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion);
    // The troop joins; the sight and the search radius grow to the group's. The live explorer
    // it is, or null.
    CTropa* AnyadirMiembro(int32_t idTropa);
    void Transicion(int32_t nuevoEstado, int32_t nuevoCodigo);
    // The group is engaged: fighting, the countdown loaded with the milliseconds.
    void EntrarEnCombate(int32_t nuevoCodigo, int32_t milisegundos);
    // The deployment done: the group stopped and defending, hidden for its wait.
    void Ocultarse();
    // Nowhere to hide: the group waits where it stands for the enemy to show its hand.
    void EsperarEnCampoAbierto();
    // One step in the open: engaged, the group fights (code 9); else the countdown runs down.
    // True once it is out and no enemy is within the search radius.
    bool CampoAbiertoDespejado();
    // The enemy nearest the group's mean position, the first of equals; null for none.
    const CTropa* EnemigoMasCercano(const CLista<int32_t>& enemigos) const;
    // The enemy troops within the search radius of the group's mean position.
    void BuscarEnemigos(CLista<int32_t>* enemigos) const;
    // The first of the enemies standing within the strike distance of some group troop.
    CTropa* EnemigoAlAlcance(const CLista<int32_t>& enemigos) const;
    // The group sent at the enemy, fighting (code 7): the fight's wait (twice the wait after a
    // fight), the first attack counted, the relaunch wait loaded, the search widened to the
    // sight.
    void Golpear(const CTropa& enemigo);
    // One fighting step while not engaged: both countdowns run down, then the target is struck
    // again while the fight's wait and the attacks last; a dead target spends the attacks.
    void PasoCombate();
    // The fight is over: its wait ran out or the attacks are spent, and no member has a target.
    bool CombateAcabado() const;
    // Counts the countdown down to 0; its new value.
    int32_t Descontar();
    void CargarCuenta(int32_t milisegundos) { cuenta = TicksDeMilisegundos(milisegundos); }
    // The record's head: the block step, the base record, the group's presence and record (a
    // load makes it and takes the civilization from the brain).
    [[nodiscard]] int SerializarCabecera(CArchivo* archivo, CContextoSerializacion* contexto);
    // Vision and search radius, member count, both countdowns, target and attacks made.
    void SerializarCombate(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    // The six script values in the order of their keywords.
    void SerializarParametros(CArchivo* archivo, CContextoSerializacion* contexto,
                              int* resultado);

    CCivilizacion* civilizacion = nullptr;
    std::unique_ptr<CBatallon> grupo;
    int32_t estadoEmboscada = FASE_EMBOSCADA_BUSCANDO;
    // The last transition taken, for debugging.
    int32_t codigo = 0;
    float radioVision = -1.0f;
    float radioBusqueda = -1.0f;
    int32_t numMiembros = 0;
    int32_t cuenta = 0;
    int32_t cuentaRelanzar = 0;
    int32_t objetivo = -1;
    int32_t ataquesHechos = 0;
    int32_t tiempoEscondido = 35000;
    // "TiempoEsperaReanudarRutaTrasCombate" or "TiempoEsperaAEstarSinEnemigos".
    int32_t tiempoCombate = 4000;
    int32_t tiempoCampoAbierto = 8000;
    int32_t tiempoRelanzar = 2000;
    int32_t intentosAtaque = 4;
    float distanciaDeteccion = kDistanciaDeteccionEscondido;
};
