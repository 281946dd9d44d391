#pragma once
// The troop as the logic map sees it until the troops' own work lands: its formation extents, the
// special machine it carries and the siege tower it drives.
#include <cstdint>

#include "world/Ente.h"

class COcupacionTorreAsalto;

class CTropa : public CEnte {
public:
    int Init(CMundo* mundo) {
        int resultado = CEnte::Init(mundo);
        PonerTipo(TIPO_TROPA);
        return resultado;
    }
    int DarCodigoClase() const override { return 12; }

    // Current formation extents, in cells: width across the troop's local z axis, depth along x.
    float DarAnchoFormacion() const { return anchoFormacion; }
    float DarFondoFormacion() const { return fondoFormacion; }
    void PonerFormacion(float ancho, float fondo) {
        anchoFormacion = ancho;
        fondoFormacion = fondo;
    }
    // Id of its special machine unit, -1 when it carries none.
    int32_t DarIdMaquina() const { return idMaquina; }
    void PonerIdMaquina(int32_t id) { idMaquina = id; }

    // The siege tower it drives (not owned), or null.
    COcupacionTorreAsalto* DarOcupacion() const { return ocupacion; }
    void PonerOcupacion(COcupacionTorreAsalto* nueva) { ocupacion = nueva; }

private:
    COcupacionTorreAsalto* ocupacion = nullptr;
    float anchoFormacion = 0.0f;
    float fondoFormacion = 0.0f;
    int32_t idMaquina = -1;
};
