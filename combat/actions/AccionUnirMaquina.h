#pragma once
// A troop boards the carrier of a machine troop (to crew it, for instance). It walks to the
// carrier's entry point, asking again every 13 ticks as the machine may move, and once close
// enough and the carrier is ready, is placed on the machine and taken in; the selection follows
// it into the machine.
#include <cstdint>

#include "combat/actions/Accion.h"

class COcupacionTorreAsalto;

// Steps.
enum : int32_t {
    PASO_UNIR_ACERCARSE = 0,
    PASO_UNIR_EMBARCAR = 1,
};

// Ticks between the moves to the carrier's entry point: the move is given again once more than
// this many have passed.
constexpr int32_t kEsperaUnirMaquina = 12;

class CAccionUnirMaquina : public CAccion {
public:
    ~CAccionUnirMaquina() override;

    // 0; Init's failure, or 1 (ended again) when the machine troop has no carrier, the carrier
    // is this troop's own, or it refuses the troop.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* maquina);
    // A troop left without a target is marked as standing outside.
    void End() override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarIdMaquina() const { return idMaquina; }
    int32_t DarMarcaTicks() const { return marcaTicks; }
    float DarRadioLlegada2() const { return radioLlegada2; }
    bool DarMantenerFormacion() const { return mantenerFormacion != 0; }

private:
    CTropa* DarMaquina() const;
    void IrAEntrada(const COcupacionTorreAsalto* carro);
    bool Pasos();
    void PasoAcercarse(CTropa* maquina, COcupacionTorreAsalto* carro);
    void Embarcar(CTropa* maquina, COcupacionTorreAsalto* carro);
    void SeguirSeleccion(CTropa* maquina);

    uint8_t mantenerFormacion = 0;
    int32_t idMaquina = -1;
    int32_t marcaTicks = 0;
    float radioLlegada2 = 0.0f;
};
