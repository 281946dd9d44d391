#pragma once
// The soldier as the logic map and the world see it until the troops' own work lands: the cell it
// stands in, its troop, its definition, hit points and flags, its map obstacle, and the per-tick
// steps the world runs while it lives and while it dies.
#include <cstdint>

#include "world/Ente.h"

class CMapaVisibilidad;
class CTropa;
struct TDefUnidad;

// Soldier flags.
enum : uint32_t {
    FLAG_UNIDAD_MUERTE_TERMINADA = 0x4,  // a dying soldier whose death has played out
    FLAG_UNIDAD_MUERTA = 0x20,           // marked dead by the world's sweep
};

class CUnidad : public CEnte {
public:
    // Soldiers and critters start through this one entry, whatever they are held as.
    virtual int Init(CMundo* mundo) {
        int resultado = CEnte::Init(mundo);
        PonerTipo(TIPO_UNIDAD);
        return resultado;
    }
    int DarCodigoClase() const override { return kCodigoClaseUnidad; }
    const void* DarDefinicion() const override { return definicion; }

    // One logic step while it lives.
    virtual void Actualizar() {}
    // The reduced step while its death plays.
    virtual void ActualizarMoribundo() {}
    // How the local player sees it now, against the local civilization's map (null: none).
    virtual void ActualizarVisibilidad(const CMapaVisibilidad*, bool /*verTodo*/,
                                       bool /*verOcultas*/) {}

    // Leaves its troop and the entity table to play its death; the caller keeps it.
    void Retirar();
    // Damage through its behaviour: the hit points fall by the amount.
    void RecibirDanyo(int32_t cantidad) { vida -= cantidad; }
    // A centurion, medic or machine.
    bool EsEspecial() const;
    // Its definition makes it an obstacle that movement steers around.
    bool EsEsquivable() const;

    int32_t DarCasillaX() const { return casillaX; }
    int32_t DarCasillaY() const { return casillaY; }
    void PonerCasillaActual(int32_t x, int32_t y) {
        casillaX = x;
        casillaY = y;
    }
    CTropa* DarTropa() const { return tropa; }
    void PonerTropa(CTropa* nueva) { tropa = nueva; }
    const TDefUnidad* DarDefUnidad() const { return definicion; }
    void PonerDefUnidad(const TDefUnidad* nueva) { definicion = nueva; }
    int32_t DarVida() const { return vida; }
    void PonerVida(int32_t nueva) { vida = nueva; }
    uint32_t DarFlags() const { return flags; }
    void PonerFlags(uint32_t nuevos) { flags = nuevos; }
    int32_t DarIdObstaculo() const { return idObstaculo; }
    void PonerIdObstaculo(int32_t id) { idObstaculo = id; }

private:
    int32_t casillaX = 0;
    int32_t casillaY = 0;
    CTropa* tropa = nullptr;
    const TDefUnidad* definicion = nullptr;
    int32_t vida = 0;
    uint32_t flags = 0;
    int32_t idObstaculo = -1;
};
