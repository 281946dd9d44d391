#pragma once
// The body of the mounted archers with the turning shot: riders that draw at once, and that load
// and shoot into the sector where their target lies (ahead, right, left or behind) when their
// troop has the ability for it, on the move or standing.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoCaballeriaPartha = 6;

// Where the target lies seen from the rider.
enum TSectorDisparo : int32_t {
    SECTOR_DELANTE = 0,
    SECTOR_DCHA = 1,
    SECTOR_IZQ = 2,
    SECTOR_ATRAS = 3,
};

// The sector of a target in the direction a from a rider heading h (radians).
int32_t SectorDeDisparo(float a, float h);

class CCuerpoCaballeriaPartha : public CCuerpoUnidad {
public:
    CCuerpoCaballeriaPartha() : CCuerpoUnidad(kCuerpoCaballeriaPartha) {}

    using CCuerpoUnidad::Init;
    [[nodiscard]] int Init(const char* motor, CUnidad* nuevaUnidad, const TVector3& posicion,
                           float angulo, IEscenarioVisual* escenario, bool llevado) override;
    // The soldier body's save, then the sector, in one block.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    void PonerReposo() override;
    void PonerAndar() override;
    void DarMediaVuelta() override { MediaVueltaEnSitio(); }
    void GirarDerecha() override { GirarEnSitio(ANIM_GIRO_180_DCHA); }
    void GirarIzquierda() override { GirarEnSitio(ANIM_GIRO_180_IZQ); }
    void Frenar(bool conEspera) override { FrenarComun(conEspera); }
    void Enfundar() override { CambiarArma(ESTADO_CUERPO_ENFUNDAR); }
    void Desenfundar() override { CambiarArma(ESTADO_CUERPO_DESENFUNDAR); }
    void Golpear() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    void Disparar() override;
    // Loading also chooses the sector of the shot to come.
    void Cargar() override;
    void Descargar() override {}
    void Morir() override { MorirDePie(); }

    int32_t DarSector() const { return sector; }

protected:
    // Whether the troop turns its shots to the target: its ability "DISPARO_PARTHO" is active.
    virtual bool DisparoParthoActivo() const;

private:
    // Drawing (3) or sheathing (2) at once, back to the state it interrupted.
    void CambiarArma(int32_t nuevo);
    // A walk request is held back while the rider, engaged, brakes, draws, loads or shoots.
    bool RetieneAndar() const;
    void ElegirSector();
    // The shot or the load of the sector, by how the troop moves; requested: the shot that
    // ends a requested attack, standing or plain.
    TGesto Tiro(bool pedido) const;
    TGesto Carga() const;
    bool Moviendo() const;

    int32_t sector = SECTOR_DELANTE;
};
