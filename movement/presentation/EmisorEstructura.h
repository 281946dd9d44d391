#pragma once
// A structure's sound emitter: the ring of blows on it, the crackle of its fire (the intensity
// loop, which sounds while the structure burns whether or not it is seen) and its destruction.
#include <cstdint>

#include "movement/presentation/EmisorSonidosTropa.h"

class CEstructura;

class CEmisorEstructura final : public CEmisorSonidosTropa {
public:
    ~CEmisorEstructura() override;

    // The fire loop sounds while the structure burns and falls silent while it does not.
    void Actualizar() override;
    // The family's record between version marks; loading takes the context's structure.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void Morir() override;
    void RecibirGolpe() override;
    int32_t DarTipo() const override { return EMISOR_ESTRUCTURA; }
    void Intensidad(float intensidad) override;
    void ApagarIntensidad() override { QuitarSonidos(OPCION_SONIDO_INTENSIDAD); }

    // Belongs to the structure from then on, started afresh.
    void AsignarDuenyo(CEstructura* estructura);

private:
    CEstructura* DarEstructura() const;
    // On fire and still standing: a removed structure's fire is out of the game.
    bool Arde() const;
};
