#pragma once
// A soldier's behaviour: its fighting, chosen by its unit type's base. Until the combat work
// lands it picks no target and takes the damage it is dealt off the soldier's hit points.
#include <cstdint>

#include "combat/Comportamiento.h"

class CUnidad;
struct TDefHabilidad;

// Bits of a soldier behaviour's flag word that its body reads and writes.
enum : uint32_t {
    FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA = 0x2,  // the weapon is drawn
    FLAG_COMPORTAMIENTO_ARMA_CARGADA = 0x4,       // the weapon is loaded
    FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO = 0x20,    // a stroke is under way
    FLAG_COMPORTAMIENTO_OCUPADO = 0x200,          // busy with a move of its own
};

class CComportamientoUnidad : public CComportamiento {
public:
    using CComportamiento::CComportamiento;

    // Belongs to the soldier from then on. 0.
    [[nodiscard]] int Init(CUnidad* nuevaUnidad);
    // The display step the troop runs for its soldiers.
    void ActualizarPresentacion() {}
    // Damage of a kind from an entity (-1 none): the soldier's hit points fall by the amount.
    void RecibirDanyo(int32_t cantidad, int32_t tipoDanyo, int32_t idFuente);

    // Stops attacking its target.
    void DejarDeAtacar() { PonerIdObjetivo(-1); }
    // A burning machine's fire; 0 when it does not burn.
    int32_t DarFuego() const { return fuego; }
    void PonerFuego(int32_t nuevo) { fuego = nuevo; }
    // The soldier's hit points rise by the amount, up to its maximum.
    void Curar(int32_t cantidad);

    CUnidad* DarUnidad() const { return unidad; }

    // What the body tells of its gestures: the weapon is ready (drawn, loaded, the soldier
    // crouched), it was discharged, a stroke or shot is over. Until the soldier behaviour
    // lands each is only counted.
    virtual void ArmaPreparada() { armaPreparada++; }
    virtual void ArmaDescargada() { armaDescargada++; }
    virtual void GolpeTerminado() { golpeTerminado++; }
    int32_t DarAvisosArmaPreparada() const { return armaPreparada; }
    int32_t DarAvisosArmaDescargada() const { return armaDescargada; }
    int32_t DarAvisosGolpeTerminado() const { return golpeTerminado; }
    // The ability under way (null none): a thrown net ends it.
    const TDefHabilidad* DarHabilidad() const { return habilidad; }
    void PonerHabilidad(const TDefHabilidad* nueva) { habilidad = nueva; }

private:
    CUnidad* unidad = nullptr;
    int32_t armaPreparada = 0;
    int32_t armaDescargada = 0;
    int32_t golpeTerminado = 0;
    const TDefHabilidad* habilidad = nullptr;
    int32_t fuego = 0;
};
