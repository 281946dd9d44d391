#pragma once
// An explorer troop of a fighting group: it is kept out of the reach of the group's enemies
// and, once safe, releases its falcon over an enemy or ground the side cannot see. The combat
// modes make one for each explorer at each step and drop it afterwards.
#include <cstdint>

class CArchivo;
class CCerebroIA;
class CContextoSerializacion;
class CTropa;
struct THuecoEnemigo;
struct TVector2D;

class CExploradorFamiliar {
public:
    // Keeps the brain; 1 when the id is no live troop, else 0 with the id kept.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, int32_t idTropa);
    // One decision: step away from threats, else release the falcon. Nothing, and the troop
    // forgotten, when it is no longer a live troop.
    void Actualizar(const THuecoEnemigo* huecos, int32_t numHuecos);
    void End() { idExplorador = -1; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t DarIdExplorador() const { return idExplorador; }
    // Where the falcon goes: the first enemy of the slots that the side does not see and that
    // stands outside closed forest; else the first unseen cell outside closed forest of the
    // last column that has one, in the box of the enemies grown by 10 (the square of half-side
    // 30 around the explorer without enemies). False when there is none.
    bool BuscarBlancoHalcon(const CTropa* explorador, const THuecoEnemigo* huecos,
                            int32_t numHuecos, TVector2D* blanco) const;

private:
    bool Apartarse(CTropa* explorador, const THuecoEnemigo* huecos, int32_t numHuecos);
    void UsarHabilidades(CTropa* explorador, const THuecoEnemigo* huecos, int32_t numHuecos);

    CCerebroIA* cerebro = nullptr;
    int32_t idExplorador = -1;
};
