#pragma once
// What an explorer troop perceives around it: a list of the entities within its senses, refreshed
// by its troop. Until the combat work lands the list stays empty; it keeps the ranges it was
// given and saves an empty block.
#include <cstdint>

class CArchivo;
class CContextoSerializacion;
class CTropa;

class CPercepcionTropa {
public:
    // Belongs to the troop from then on, with its sensing factor and its two ranges. 0.
    [[nodiscard]] int Init(CTropa* nuevaTropa, float nuevoFactor, float nuevoRadioCerca,
                           float nuevoRadioLejos);
    void End() { tropa = nullptr; }
    // Refreshes the list: the refresh count grows.
    void Actualizar() { refrescos++; }
    // Its own block: empty. 0, or 1 when the archive fails.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    CTropa* DarTropa() const { return tropa; }
    float DarFactor() const { return factor; }
    float DarRadioCerca() const { return radioCerca; }
    float DarRadioLejos() const { return radioLejos; }
    uint32_t DarRefrescos() const { return refrescos; }

private:
    CTropa* tropa = nullptr;
    float factor = 0.0f;
    float radioCerca = 0.0f;
    float radioLejos = 0.0f;
    uint32_t refrescos = 0;
};
